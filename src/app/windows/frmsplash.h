#pragma once
// The splash window: shown from the first moment of start-up with a growing list
// of start-up steps, and again as the information window of the Help menu.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace tarnok {

// What the splash shows of the application object (its global settings and
// components), handed in by the shell (`splash_facts_of`): this library lies below it.
struct splash_facts
{
    std::string versie;
    bool v_isbestek = false;
    bool iscalc = false;
    bool isadmin = false;
    bool iskeet = false;
    bool iskeuringsplan = false;
    bool isvgplan = false;
    bool zpedit = false;        // the editor control library is present
    bool tarnokservice = false; // the maker's web-service component could be made
    bool visi = false;          // the VISI client started without an error text
};

class frmsplash : public QWidget
{
    Q_OBJECT
public:
    // Made with new: closing the window deletes it. Mode 1 is information mode,
    // anything else start-up mode. With facts (an application object exists) it
    // fills itself at once.
    explicit frmsplash(int mode = 0, const splash_facts* facts = nullptr);

    int startmode() const { return startmode_; }
    void vullen(const splash_facts& facts);
    // Adds a start-up step; the previous one gets " ok".
    void bezig(std::string_view step);
    void sluiten();

    // Configuration values of the build; empty hides them.
    void set_contact(const QString& telephone, const QString& web_address);
    // "Versie" passes through this when set.
    static void set_translator(std::function<std::string(const std::string&)> translate);

    QString steps() const;
    QString version_line() const;
    QString modules() const;
    // Which of the three component marks are visible.
    bool mark_visible(int mark) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int startmode_ = 0;
    bool was_active_ = false;
    QLabel* lblVersie_;
    QLabel* lblModules_;
    QPlainTextEdit* edtBezig_;
    QLabel* lblTelefoon_;
    QLabel* lblInternet_;
    QLabel* imgExit_;
    QFrame* marks_[3];
};

// The splash window of start-up while it is open (`varsplash`); empty otherwise.
extern QPointer<frmsplash> varsplash;

} // namespace tarnok

#pragma once
// The settings dialog `frmdefault` ("Eigenschappen van het programma"): the pages of the
// program's per-user settings for the shown user, and for an administrator the user
// chooser, the deletion of a user and the menu that gives one value to every user. The
// dialog is modal; the command bars are disabled while it is open, and at its close the
// logged-in user's settings are the program's again.

#include "app/settingsdialog/settings_page.h"

#include <QDialog>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace tarnok {

class application;

class frmdefault : public QDialog
{
    Q_OBJECT
public:
    frmdefault(application& app, std::vector<std::unique_ptr<settings_page>> pages,
               QWidget* parent = nullptr);
    ~frmdefault() override;

    // The opening; false, with nothing changed, while the active document window keeps a
    // cell editor open that cannot be closed.
    bool open_dialog();

    // Stores the value of `control` at once for every user: kind "dir" a folder field
    // (its text under the key of its property "tag"), "GrdReferentie" the reference list,
    // nothing a setting check box or colour swatch.
    void bewaarwaarde(const QString& tccontrol, QWidget& control);
    // The administrator's menu "Waarde toekennen aan alle gebruikers" for a control of
    // that kind; nothing for anyone else or without a kind.
    void RightClick(const QString& tccontrol, QWidget& control, QPoint at);

    // Shows and edits the settings of `user` (administrators).
    void choose_user(const std::string& user);
    // The delete button (`asked` false) or Ctrl+Delete in the user chooser.
    void delete_user(bool asked);
    // OK: the steps in their order; the dialog closes only for the logged-in user.
    void ok();

    application& app() const noexcept { return app_; }
    const std::string& logged_in_user() const noexcept { return logged_in_; }
    std::string shown_user() const;
    bool shows_logged_in_user() const;
    // A file force.net in the working folder or on the search path.
    bool force_net() const;
    // The folders page tells that the data folder text differs from the one in use.
    void set_datafolder_changed() { datafolder_changed_ = true; }
    // The reference documents edited on the explorer page, stored only by OK.
    std::vector<std::string> references;

    QListWidget* page_list() const noexcept { return lstOnderdelen_; }
    QComboBox* user_chooser() const noexcept { return cboGebruiker_; }
    // The page widget of a present page by its name; nullptr when not present.
    QWidget* page(const QString& name) const;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct present_page
    {
        settings_page* page;
        QWidget* widget;
    };

    void make_frame();
    void fill_users();
    void show_page(int row);
    void reload_controls();
    bool found_on_search_path(const char* name) const;

    application& app_;
    std::vector<std::unique_ptr<settings_page>> pages_;
    std::vector<present_page> present_;
    std::string logged_in_;
    bool opened_ = false;
    bool datafolder_changed_ = false;
    bool reinitialise_ = false;

    QListWidget* lstOnderdelen_ = nullptr;
    QLabel* lblOnderdeel_ = nullptr;
    QStackedWidget* pages_frame_ = nullptr;
    QComboBox* cboGebruiker_ = nullptr;
    QPushButton* cmdVerwijderen_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdAnnuleren_ = nullptr;
};

// True when the two folder texts name another folder: both trimmed, in upper case and
// without trailing separators, compared whole.
bool folder_text_changed(const std::string& typed, const std::string& in_use);

} // namespace tarnok

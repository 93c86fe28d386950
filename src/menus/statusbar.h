#pragma once
// `statusbar`: the main window's status bar of seven panels (message, save/print icon,
// module and view, insert/overwrite, Num Lock, Caps Lock, date), written through the
// panel numbers it records.

#include <QStatusBar>

#include <vector>

class QLabel;

namespace tarnok {

class statusbar : public QStatusBar
{
    Q_OBJECT
public:
    // `icons_folder` holds afdrukken.ico and opslaan.ico; missing files show no icon.
    explicit statusbar(QString icons_folder, QWidget* parent = nullptr);
    ~statusbar() override;

    // Makes the seven panels and records their numbers.
    void initpanels();

    int panelafdrukken = 2;
    int panelplaats = 3;
    int panelins = 4;

    int panel_count() const { return static_cast<int>(panels_.size()); }
    // 1-based; nullptr for a panel that was not made.
    QLabel* panel(int number) const;
    QString panel_text(int number) const;
    void set_panel_text(int number, const QString& text);

    // 2 the save icon, 1 the print icon, anything else none.
    void zeticon(int which);
    bool showing_icon() const { return icon_ != 0; }

    // The keyboard's lock state as far as it is known; lock keys typed in the program
    // toggle it.
    void set_lock_state(bool num_lock, bool caps_lock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString icons_folder_;
    std::vector<QLabel*> panels_;
    int icon_ = 0;
    bool num_ = false;
    bool caps_ = false;
};

} // namespace tarnok

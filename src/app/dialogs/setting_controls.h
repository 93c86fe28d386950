#pragma once
// The setting-bound controls of the settings dialog, `chkdefault` (check box) and
// `shpdefault` (colour swatch). Each is bound by its own name: a three-letter prefix
// ("chk", "shp", any case) and the name of a property of oapp.global; the name without its
// prefix is the key of the setting in group "algemeen" (chkIsAutoOpslaan: the property
// IsAutoOpslaan and the key "IsAutoOpslaan").

#include <QCheckBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QMenu;

namespace tarnok {

// The shortcut menu of a setting-bound control: one entry, "Waarde toekennen aan alle
// gebruikers", for an administrator (oapp.global.isbeheerder); nullptr for anyone else.
std::unique_ptr<QMenu> all_users_menu(QWidget& control);

class chkdefault : public QCheckBox
{
    Q_OBJECT
public:
    // Named `name`, checked as its property is (logical, or a number 0 or 1).
    explicit chkdefault(const QString& name, QWidget* parent = nullptr);
    // Checked again as its property is now (another user's settings were read).
    void load();

    // Only while the box itself is not hidden: the property takes the box's value, and the
    // setting is written for every user of the store, or else for oapp.global.username.
    void save(bool for_all_users);

    // What the menu entry for all users runs; the settings dialog may put its own store
    // operation here. Until then the box is saved for every user.
    std::function<void()> bewaarwaarde;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class shpdefault : public QWidget
{
    Q_OBJECT
public:
    // Named `name`, filled with the colour of its property.
    explicit shpdefault(const QString& name, QWidget* parent = nullptr);
    // Filled again with the colour of its property now.
    void load();

    // Windows colour numbers.
    long fillcolor() const noexcept { return fillcolor_; }
    long bordercolor() const noexcept { return bordercolor_; }
    // Fill and border become the colour; a white fill gets a light grey border (RGB 200,
    // 200, 200) so that the swatch stays visible.
    void setcolour(long colour);

    // The property takes the fill colour, and the setting is written for every user of
    // the store, or else for oapp.global.username.
    void save(bool for_all_users);

    // As for chkdefault.
    std::function<void()> bewaarwaarde;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click opens the colour chooser; a cancel keeps the colour.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    long fillcolor_ = 0;
    long bordercolor_ = 0;
};

} // namespace tarnok

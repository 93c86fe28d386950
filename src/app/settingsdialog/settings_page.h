#pragma once
// One page of the settings dialog: whether it is present, its controls, what it loads
// for the shown user and what it stores at the steps of OK. Check boxes and colour
// swatches placed directly on the page load and store themselves through the dialog.

#include <QString>

class QWidget;

namespace tarnok {

class application;
class frmdefault;

// The steps of OK after the setting controls stored themselves, in their order.
enum class ok_step {
    folders = 3,
    autosave,
    usage,
    updates,
    proxy,
    explorer_font,
    control_amount,
    settlement,
    references,
    bol_login,
    reed_login,
    visi,
    autocorrect,
    ini,
    appearance = 18,
};

class settings_page
{
public:
    virtual ~settings_page() = default;

    // The page's object name (`diverse`) and its caption in the page list ("Algemeen").
    virtual QString name() const = 0;
    virtual QString caption() const = 0;
    // A page that is not present is not made, loaded or stored.
    virtual bool present(const application&) const { return true; }
    // Makes the controls on `page`; a control that stores itself sits directly on it.
    virtual void make(QWidget& page, frmdefault& dialog) = 0;
    // What the page loads beyond its setting controls: at opening, and again for the
    // user chosen (`user_changed`).
    virtual void load(frmdefault&, bool user_changed) { (void)user_changed; }
    virtual void store(ok_step, frmdefault&) {}
};

} // namespace tarnok

#pragma once
// The calls a document window makes on the menu builder when its state changes: the
// builder never looks for changes itself. A window holds one; the program's own sends
// each call to the refresh of `goKelm` and does nothing while there is no builder.

#include "menus/file_menus.h"

#include <string>

namespace tarnok {

class menu_window;

class menu_protocol
{
public:
    virtual ~menu_protocol() = default;

    virtual void menusvisible(bool visible) = 0;
    virtual void menu_beeld(const menu_window& window) = 0;
    virtual void menu_bewerken(const menu_window& window) = 0;
    virtual void menu_bewerken_undo(const menu_window& window) = 0;
    virtual void menu_popup(const menu_window& window) = 0;
    virtual void toolbar_bestekdelen(const menu_window& window) = 0;
    virtual void toolbar_calculatie(const menu_window& window) = 0;
    virtual void knopaanpassen(const std::string& name, const menu_window& window) = 0;
    virtual void knoppen_kopierenplakken(const menu_window& window) = 0;
    virtual void toolbar_opmaak(bool enabled, const menu_window& window) = 0;
    virtual void toolbar_opmaak_font(const std::string& fontname) = 0;
    virtual void plaatstoolbars() = 0;
    // The modal-window guard: the bars go off while a modal window is open.
    virtual void isbestekactive() = 0;
    virtual void menu_bestand(const file_menu_window& window) = 0;
    virtual void menu_venster() = 0;
    virtual void toolbar_bestanden(int mode) = 0;
};

// The protocol on the program's menu builder.
menu_protocol& kelm_protocol();

} // namespace tarnok

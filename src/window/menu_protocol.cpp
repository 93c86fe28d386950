/*
 * Carries the menu and toolbar calls of document windows to one program-wide target. The single
 * object behind kelm_protocol() keeps no state of its own: each call tests the global it needs
 * afresh, so a window may take the reference before the builder exists and still hold it
 * afterwards. isbestekactive is the exception among the calls, going to gcStatehandler instead of
 * goKelm, so either global can be absent without stopping the calls that need the other.
 */
#include "window/menu_protocol.h"

#include "app/commands/state.h"
#include "menus/context_menu.h"
#include "menus/edit_menu.h"
#include "menus/format_menus.h"
#include "menus/kelm.h"
#include "menus/tab_bar.h"
#include "menus/toolbars.h"
#include "menus/view_menu.h"

namespace tarnok {

namespace {

class on_kelm final : public menu_protocol
{
public:
    void menusvisible(bool visible) override
    {
        if (goKelm) goKelm->menusvisible(visible);
    }
    void menu_beeld(const menu_window& w) override
    {
        // The tarnok:: prefix is needed here and below: inside the class the bare name finds the
        // member, which hides the free function of the same name.
        if (goKelm) tarnok::menu_beeld(*goKelm, &w);
    }
    void menu_bewerken(const menu_window& w) override
    {
        if (goKelm) tarnok::menu_bewerken(*goKelm, &w);
    }
    void menu_bewerken_undo(const menu_window& w) override
    {
        if (goKelm) tarnok::menu_bewerken_undo(*goKelm, w);
    }
    void menu_popup(const menu_window& w) override
    {
        if (goKelm) tarnok::menu_popup(*goKelm, w);
    }
    void toolbar_bestekdelen(const menu_window& w) override
    {
        if (goKelm) tarnok::toolbar_bestekdelen(*goKelm, w);
    }
    void toolbar_calculatie(const menu_window& w) override
    {
        if (goKelm) tarnok::toolbar_calculatie(*goKelm, true, &w);
    }
    void knopaanpassen(const std::string& name, const menu_window& w) override
    {
        if (goKelm) tarnok::knopaanpassen(*goKelm, name, w);
    }
    void knoppen_kopierenplakken(const menu_window& w) override
    {
        if (goKelm) tarnok::knoppen_kopierenplakken(*goKelm, w);
    }
    void toolbar_opmaak(bool enabled, const menu_window& w) override
    {
        if (goKelm) tarnok::toolbar_opmaak(*goKelm, enabled, &w);
    }
    void toolbar_opmaak_font(const std::string& fontname) override
    {
        if (goKelm) tarnok::toolbar_opmaak_font(*goKelm, fontname);
    }
    void plaatstoolbars() override
    {
        if (goKelm) goKelm->plaatstoolbars();
    }
    void isbestekactive() override
    {
        if (gcStatehandler) gcStatehandler->isbestekactive();
    }
    void menu_bestand(const file_menu_window& w) override
    {
        if (goKelm) tarnok::menu_bestand(*goKelm, true, w);
    }
    void menu_venster() override
    {
        if (goKelm) tarnok::menu_venster(*goKelm);
    }
    void toolbar_bestanden(int mode) override
    {
        if (goKelm) tarnok::toolbar_bestanden(*goKelm, mode);
    }
};

} // namespace

menu_protocol& kelm_protocol()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and every caller shares the one object.
    static on_kelm protocol;
    return protocol;
}

} // namespace tarnok

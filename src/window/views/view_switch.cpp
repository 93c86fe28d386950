/*
 * Sets the view flags in `locals` from fixed values, one branch per module name or view code;
 * filtering and redrawing stay with the caller. The two paths share state: a module switch stores
 * `fold_mode`, which the "inschrijfprijzen" code reads, and the "rompteksten" code flips
 * `toonrompteksten`, which later decides `fold_romp` for "BSTK" and "hoofd- en deficodes".
 */
#include "window/views/view_switch.h"

#include <string>

namespace tarnok::views {

namespace {

// A negative `calc` or `risico` leaves that flag as it was; `all` and `romp` are stored
// unconditionally, so `keep` must not be passed for them. `fold_vgplan` is left to the callers.
void view(tarnok::locals& l, int all, int romp, int calc, int risico)
{
    l.fold_all = all;
    l.fold_romp = romp;
    if (calc >= 0) l.fold_calc = calc;
    if (risico >= 0) l.fold_risico = risico;
}

constexpr int keep = -1;

} // namespace

void set_module_flags(tarnok::locals& l, std::string_view old_module, std::string_view new_module)
{
    if (old_module == new_module) return;
    if (new_module == "BSTK") {
        view(l, 1, l.toonrompteksten ? 5 : 1, 0, keep);
    } else if (new_module == "CALC") {
        view(l, 3, 1, 1, keep);
        l.fold_vgplan = 0;
    } else if (new_module == "ADMI") {
        view(l, 3, 3, 0, keep);
        l.fold_vgplan = 0;
    } else if (new_module == "PROJ" || new_module == "KEUR") {
        view(l, 3, 1, 0, keep);
    } else if (new_module == "VGPL") {
        view(l, 3, 1, 0, keep);
        l.fold_vgplan = 1;
    }
}

void switch_module(tarnok::locals& l, std::string_view module)
{
    // Copied before `fold_mode` is overwritten: otherwise old and new would compare equal and the
    // flags would stay unchanged.
    const std::string old = l.fold_mode;
    l.fold_mode = std::string(module);
    set_module_flags(l, old, module);
}

bool set_view_flags(tarnok::locals& l, std::string_view code)
{
    if (code == "hoofd- en deficodes") {
        view(l, 1, l.toonrompteksten ? 5 : 1, keep, 0);
    } else if (code == "bouwstoffen") {
        view(l, 2, 1, keep, 0);
    } else if (code == "inschrijfstaat") {
        view(l, 3, 1, keep, 0);
    } else if (code == "inschrijfprijzen") {
        view(l, 3, 2, l.fold_mode == "CALC" ? 1 : 0, 0);
    } else if (code == "rompteksten") {
        l.fold_all = 1;
        // The toggle goes by `fold_romp`, not by the old `toonrompteksten`: 1 or 7 becomes 5 with
        // the texts on, 5 becomes 1 with them off.
        l.toonrompteksten = l.fold_romp != 5;
        l.fold_romp = l.toonrompteksten ? 5 : 1;
        l.fold_risico = 0;
    } else if (code == "tarieven") {
        l.fold_calc = l.fold_calc == 0 ? 1 : 0;
    } else if (code == "gewijzigde inschrijfprijzen") {
        view(l, 3, 4, 0, 0);
    } else if (code == "risicoregeling raambestek") {
        view(l, 3, 5, 1, 2);
    } else if (code == "budgetten administratie") {
        view(l, 3, 6, 0, 0);
    } else if (code == "risicoregeling") {
        view(l, 3, 5, 0, 1);
    } else if (code == "weekrapport") {
        view(l, 3, 3, 0, 0);
    } else if (code == "maatregelen") {
        l.fold_vgplan = l.fold_vgplan == 0 ? 1 : 0;
        l.fold_risico = 0;
    } else if (code == "admiwerkbeschrijvingen") {
        view(l, 1, 7, keep, keep);
    } else {
        return false;
    }
    return true;
}

bool toggle_instructions(tarnok::locals& l, bool bracket_in_item_text)
{
    if (!l.showaanwijzing && !l.showaanwijzing2) {
        l.showaanwijzing = l.showaanwijzing2 = true;
    } else if (l.showaanwijzing && l.showaanwijzing2) {
        // With a bracket the cycle has three states: both on, second only, both off. Without one
        // it goes straight from both on to both off.
        l.showaanwijzing = false;
        l.showaanwijzing2 = bracket_in_item_text;
    } else {
        l.showaanwijzing = l.showaanwijzing2 = false;
    }
    return l.showaanwijzing;
}

} // namespace tarnok::views

/*
 * Copies the program's settings member by member into the grid's own struct, so a later change in
 * the source stays invisible to the grid until the copy is taken again. Members not assigned here,
 * such as cliptext and the two theme numbers, keep the value they had.
 */
#include "grid/document_window.h"

#include "app/settings/rawglobals.h"

namespace tarnok {

void take_program_settings(grid_globals& to, const rawglobals& g,
                           const std::vector<std::pair<std::string, std::string>>& acl)
{
    to.issap = g.issap;
    to.isvorda = g.isvorda;
    to.levprijzen = g.levprijzen;
    to.gereedmelden = g.gereedmelden;
    to.decimalenproductie = g.decimalenproductie;
    to.extelementnr = g.extelementnr;
    to.tari = g.tari;
    to.isbudget = g.isbudget;
    to.ismeldingoverschrijdingnv = g.ismeldingoverschrijdingnv;
    to.kolominkooppercentage = g.kolominkooppercentage;
    to.kolominkoopprijs = g.kolominkoopprijs;
    to.zpedit = g.zpedit;
    to.v_isbestek = g.v_isbestek;
    to.fclockedtext = g.fclockedtext;
    to.fcedittarieven = g.fcedittarieven;
    to.fctarieven = g.fctarieven;
    to.fcwerkpakket = g.fcwerkpakket;
    to.fcinschrijfprijzen = g.fcinschrijfprijzen;
    to.fckeuringsplan = g.fckeuringsplan;
    to.fcaanwijzing = g.fcaanwijzing;
    to.fclines = g.fclines;
    to.istariefbedragnietaanpassen = g.istariefbedragnietaanpassen;
    to.istarieftekstnietaanpassen = g.istarieftekstnietaanpassen;
    to.ishoeveelhedenonderbouwing3cijfers = g.ishoeveelhedenonderbouwing3cijfers;
    to.is00gelijkaan01 = g.is00gelijkaan01;
    to.defisel = g.defisel;
    to.regelsoort = g.regelsoort;
    to.autocorrectie = g.autocorrectie;
    // Replaces the earlier pairs, so a repeated call adds no duplicates. The parameter defaults to
    // an empty list: a call without pairs clears them, even when autocorrectie is on.
    to.acl = acl;
}

} // namespace tarnok

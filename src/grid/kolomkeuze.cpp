// The column chooser's list and its two ways of storing.
#include "grid/kolomkeuze.h"

#include "document/locals.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// Empty pieces are dropped, so a closing ";" or a doubled one adds no id: "postnr;;posttekst;"
// gives postnr and posttekst.
std::vector<std::string> ids_of(const std::string& list)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(';', start);
        // After the last ";" the piece runs to the end of the list; start then becomes size + 1
        // and the loop ends.
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool same(std::string_view a, std::string_view b)
{
    return text::same_nocase(a, b, text::trimming::none);
}

// The current record is the current screen line's.
void go_to_current_line(sheet& grid, schermmanager& scm)
{
    document_window& w = grid.window();
    w.select_table();
    const int n = scm.regelnummer();
    // Screen lines count from 1. With a number outside 1 to regelaantal the table stays on its
    // record, and the callers then go by that record.
    if (n >= 1 && n <= scm.regelaantal()) w.document_table().go(scm.regels[std::size_t(n)].recno);
}

// Joins the two caption halves: a first half ending in "-" loses the hyphen and is joined without
// a blank, any other gets a blank between.
std::string one_line_caption(const kolom& k)
{
    std::string caption = k.caption.value_or("");
    if (k.caption2) {
        if (caption.ends_with("-"))
            caption = caption.substr(0, caption.size() - 1) + *k.caption2;
        else
            caption += " " + *k.caption2;
    }
    // Tested on the joined text, since a phrase may be spread over both halves: "Prijs" and
    // "index" become "Prijs index", which is returned as "Prijsindex".
    if (caption.find("Deficode") != std::string::npos) return "Deficode";
    if (caption.find("Calc set") != std::string::npos) return "Calculatieset";
    if (caption.find("Prijs index") != std::string::npos) return "Prijsindex";
    return text::rtrim(caption);
}

void apply_again(sheet& grid, schermmanager& scm)
{
    document_window& w = grid.window();
    w.set_busy(true);
    scm.bitmapweg();
    // Must come before zethuidigeindeling, which works out the layout anew; kolommen_lijst
    // prepares its own call in the same way.
    grid.bestekdeel = "xx";
    grid.zethuidigeindeling();
    w.mypaint();
    w.set_busy(false);
}

} // namespace

std::vector<kolomkeuze_item> kolommen_lijst(sheet& grid, schermmanager& scm)
{
    go_to_current_line(grid, scm);
    grid.bestekdeel = "xx";
    grid.zethuidigeindeling(true);
    std::vector<kolomkeuze_item> out;
    // Layout 0 has no columns to offer, so the list stays empty.
    if (grid.indeling == 0) return out;
    const auto& base = grid.basiskolommen[std::size_t(grid.indeling)];
    const xbase::table& t = grid.window().document_table();
    const bool calculation_only = record_view(t).field_width("defi_inh") == 3;
    const grid_globals& g = grid.window().global;
    for (const std::string& id : ids_of(grid.kolommenalle)) {
        if (same(id, "uitklappen")) continue;
        // The order comes from kolommenalle, the caption from the layout's base columns. Slot 0 of
        // the base columns is passed over, and an id without a base column is left out.
        const kolom* column = nullptr;
        for (std::size_t i = 1; i < base.size() && !column; ++i)
            if (same(base[i]->id, id)) column = base[i].get();
        if (!column) continue;
        if (calculation_only && same(id, "postdeficode")) continue;
        bool shown = false;
        for (int i = 1; i <= grid.kolomaantal && !shown; ++i)
            shown = same(grid.kolom[std::size_t(i)]->id, id);
        // The two purchase columns need their global setting only while they are not shown. One
        // that is shown stays in the list, so it can still be switched off.
        if (!shown && same(id, "postperc1") && !g.kolominkooppercentage) continue;
        if (!shown && same(id, "postinkoopprijs") && !g.kolominkoopprijs) continue;
        out.push_back({column->id, one_line_caption(*column), shown,
                       same(id, "postnr") || same(id, "posttekst")});
    }
    return out;
}

void kolommen_ok(sheet& grid, schermmanager& scm, const std::vector<std::string>& checked)
{
    go_to_current_line(grid, scm);
    // The ids postnr and posttekst are stored as "postnr;posttekst;". With nothing checked the
    // stored choice becomes the empty string, as after a clear.
    std::string choice;
    for (const std::string& id : checked)
        choice += id + ";";
    locals& l = grid.window().getlocals();
    const bool tariff = record_view(grid.window().document_table()).part() == "80";
    // Part 80 goes before the module. Where no case fits, such as BSTK or ADMI with another
    // fold_romp than 2, 3 or 4, the pointer stays null and just the layout is renewed.
    std::string* target = nullptr;
    if (tariff)
        target = &l.kolommen80;
    else if (l.fold_mode == "CALC")
        target = &l.kolommencalc;
    else if (l.fold_mode == "ADMI" && l.fold_romp == 3)
        target = &l.kolommenadmi3;
    else if (l.fold_mode == "ADMI" && l.fold_romp == 2)
        target = &l.kolommenadmi2;
    else if (l.fold_mode == "ADMI" && l.fold_romp == 4)
        target = &l.kolommenadmi4;
    else if (l.fold_mode == "KEUR")
        target = &l.kolommenkeur;
    if (target) *target = choice;
    apply_again(grid, scm);
}

void kolommen_standaard(sheet& grid, schermmanager& scm)
{
    go_to_current_line(grid, scm);
    locals& l = grid.window().getlocals();
    const bool tariff = record_view(grid.window().document_table()).part() == "80";
    const std::string& mode = l.fold_mode;
    if (tariff) {
        l.kolommen80.clear();
        l.kolommen80breedte.clear();
    } else if (mode == "CALC") {
        l.kolommencalc.clear();
        l.kolommencalcbreedte.clear();
    } else if (mode == "BSTK") {
        // kolommen_ok keeps no choice for BSTK, so there are only widths to clear.
        l.kolommenbstkbreedte.clear();
    } else if (mode == "ADMI" && (l.fold_romp >= 2 && l.fold_romp <= 4)) {
        (l.fold_romp == 3   ? l.kolommenadmi3
         : l.fold_romp == 2 ? l.kolommenadmi2
                            : l.kolommenadmi4)
            .clear();
        // The three ADMI views have their own choices but share one set of widths, so resetting
        // one view resets the widths of the other two as well.
        l.kolommenadmibreedte.clear();
    } else if (mode == "VGPL") {
        l.kolommenvgplbreedte.clear();
    } else if (mode == "KEUR") {
        l.kolommenkeurbreedte.clear();
    }
    apply_again(grid, scm);
}

} // namespace tarnok

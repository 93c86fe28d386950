/*
 * Turns the texts the print dialog is opened with into a view and a kind, and derives the kind's
 * pages and title. `find_print_kind` reduces its argument with `kind_argument` and looks it up in
 * a fixed table; the element list is not in that table and is built by `element_kind` from the
 * whole argument. `arrange_pages` and `kind_title` then work from the entry found, the first with
 * facts about view and documents, the second with the options as they stand. Nothing here changes
 * after the table has been built, so calls do not affect each other.
 */
#include "print/dialog/print_kinds.h"

#include "platform/text/strings.h"
#include "print/dialog/plan_options.h"
#include "print/engine/settings.h"

namespace tarnok {

namespace {

using pages = std::vector<std::string>;

// Entries are filled by position, in the order of the line below. The three flags stand side by
// side, so swapping two still compiles and silently changes the pages. The kind text must be in
// lower case and unique, as the search compares exactly and stops at the first match; report names
// may repeat, as with "nacalculatie" and "nacalculatie2".
std::vector<print_kind> make_kinds()
{
    // kind, report name, own pages, family, cover, documents, layout only, action, title
    return {
        {"bestek", "Bestek", pages{"Bestek", page_bestek_layout}, 1, false, true, false, 1,
         "Bestek"},
        {"inschrijfstaat", "Inschrijvingsstaat", pages{"Inschrijvingsstaat"}, 1, false, false,
         false, 1, "Inschrijvingsstaat"},
        {"bouwstoffen", "Bouwstoffen", pages{"Bouwstoffen"}, 1, false, false, false, 1,
         "Bouwstoffen"},
        {"foutrapport", "", pages{}, 1, false, false, true, 1, "Foutrapport"},
        {"keuringsplan", "Kwaliteits- en keuringsplan", pages{"Keuringsplan"}, 1, false, false,
         false, 1, "Keuringsplan"},
        {"keuringsplanbestek", "Kwaliteits- en keuringsplan", pages{"Keuringsplan"}, 1, false,
         false, false, 1, "Keuringsplan"},
        {"vgplan", "Veiligheids- en gezondheidsplan", pages{"Veiligheids- en gezondheidsplan"}, 1,
         false, false, false, 5, "Veiligheids- en gezondheidsplan"},
        {"registratieformulieren", "Registratieformulieren", pages{"Registratieformulieren"}, 2,
         false, false, false, 6, "Registratieformulier"},
        {"calculatie", "Calculatie", pages{"Calculatie", "Calculatie-layout"}, 1, false, true,
         false, 1, "Begroting"},
        {"calculatievorad", "Calculatie", pages{"Calculatie", "Calculatie-layout"}, 1, false, true,
         false, 1, "Begroting"},
        {"vorda", "", pages{}, 3, false, false, true, 4, ""},
        {"tarieven", "Tarieven", pages{"Tarieven"}, 3, false, false, false, 4, "Tarieven"},
        {"tarievensamenvatting", "Tarievensamenvatting", pages{"Tarievensamenvatting"}, 3, false,
         false, false, 4, "Tarievensamenvatting"},
        {"samenvatting", "Samenvatting", pages{"Samenvatting"}, 3, false, false, false, 4,
         "Samenvatting"},
        {"budget", "Budgetten", pages{"Budgetten"}, 3, false, false, false, 4, "Budgetten"},
        {"controlecalc", "Controle calculatie", pages{"Controle calculatie"}, 3, false, false,
         false, 4, "Controle op correctheid calculatie"},
        {"dekking", "Dekkingsoverzicht", pages{"Dekkingsoverzicht"}, 3, false, false, false, 4,
         "Dekkingsoverzicht"},
        {"kostenoverzichtvorad", "Kostenoverzicht", pages{}, 3, false, false, true, 4,
         "Kostenoverzicht"},
        {"termijnstaat", "Termijnstaat", pages{"Termijnstaat"}, 2, true, false, false, 3,
         "Termijnstaat"},
        {"afrekenstaat", "Afrekenstaat", pages{"Staat van afrekening"}, 2, true, false, false, 3,
         "Afrekenstaat"},
        {"eindafrekening", "Eindafrekening", pages{"Eindafrekening"}, 2, true, false, false, 3,
         "Eindafrekening"},
        {"overzichttermijnen", "Overzicht termijnen", pages{"Overzicht betalingen"}, 2, true,
         false, false, 3, "Overzicht termijnen"},
        {"weekrapport", "Weekrapport", pages{"Weekrapport"}, 2, true, false, false, 3,
         "Weekrapport"},
        {"dagrapport", "Dagrapport", pages{"Dagrapport"}, 2, true, false, false, 3, "Dagrapport"},
        {"invullijst", "Invullijst", pages{"Invullijst"}, 2, true, false, false, 3, "Invullijst"},
        {"nacalculatie", "Nacalculatie", pages{"Nacalculatie"}, 2, false, false, false, 3,
         "Nacalculatie"},
        {"nacalculatie2", "Nacalculatie", pages{"Nacalculatie"}, 2, false, false, false, 3,
         "Nacalculatie"},
        {"inschrijfprijzen", "Inschrijfprijzen", pages{"Inschrijfprijzen"}, 2, true, false, false,
         3, "Inschrijfprijzen"},
        {"verschilanalyse", "Verschilanalyse inschrijfprijzen", pages{"Verschilanalyse"}, 2, true,
         false, false, 3, "Verschilanalyse inschrijfprijzen"},
        {"postenboek", "Postenboek", pages{"Postenboek"}, 2, true, false, false, 3, "Postenboek"},
        {"extradeclaraties", "Extra declaraties", pages{"Extra declaraties"}, 2, false, false,
         false, 3, "Extra declaraties"},
        {"risicobasis", "Basisgegevens risicoregeling", pages{"Basisgegevens risicoregeling"}, 2,
         false, false, false, 3, ""},
        {"risicoregeling", "Risicoregeling", pages{"Verrekening risicoregeling"}, 2, false, false,
         false, 3, "Risicoregeling"},
        {"risicoregelingraam", "Risicoregeling", pages{"Verrekening risicoregeling"}, 2, false,
         false, false, 3, "Risicoregeling"},
        {"admibudget", "", pages{"Budgetten"}, 2, false, false, false, 3, ""},
        {"kostenverdeling", "Kostenverdeling", pages{"Kostenverdeling"}, 2, true, false, false, 3,
         "Budgetten"},
    };
}

} // namespace

// Letter case and outer spaces do not count, so " PDF " gives `pdf`. An empty or unknown text
// means the plain print.
print_view view_of(std::string_view view)
{
    const std::string v = text::lower(text::alltrim(view));
    if (v == "preview") return print_view::preview;
    if (v == "pdf") return print_view::pdf;
    if (v == "pdfsend") return print_view::pdfsend;
    return print_view::print;
}

std::string kind_argument(std::string_view kind)
{
    std::string k = text::lower(text::alltrim(kind));
    // Tested before the cut, so only a blank argument becomes "bestek". A text that starts with
    // "|" ends up empty and matches no kind.
    if (k.empty()) return "bestek";
    // The part from the bar on is dropped: "Basiselementen|abc" becomes "basiselementen".
    if (const auto bar = k.find('|'); bar != std::string::npos) k.resize(bar);
    return k;
}

const print_kind* find_print_kind(std::string_view kind)
{
    // Built at the first call and never changed, so the returned pointers stay valid for the rest
    // of the program.
    static const std::vector<print_kind> kinds = make_kinds();
    const std::string k = kind_argument(kind);
    for (const print_kind& each : kinds)
        if (each.kind == k) return &each;
    // Null also for "basiselementen", so a caller must handle that kind before it searches here.
    return nullptr;
}

print_kind element_kind(std::string_view composite)
{
    print_kind k;
    k.kind = "basiselementen";
    k.report_name = "Elementen";
    // Put in lower case before the split, so the level is found whatever case the caller used.
    // Without a level the page gets the general caption below.
    const std::string level = split_element_kind(text::lower(composite)).level_name;
    k.own_pages = {level.empty() ? std::string("Stamgegevens elementen") : level_caption(level)};
    k.action = 7;
    return k;
}

std::string kind_title(const print_kind& k, const settings& options)
{
    // The first twelve characters cover both "keuringsplan" and "keuringsplanbestek".
    if (text::left(k.kind, 12) == "keuringsplan")
        return options.keur_toetsingsplan == 1 ? "Toetsingsplan" : "Keuringsplan";
    // A week report printed by day takes the day report's title, while its kind stays
    // "weekrapport".
    if (k.kind == "weekrapport" && options.a_weekrapportdag) return "Dagrapport";
    // The cost split is titled by the chosen print.
    if (k.kind == "kostenverdeling" && !options.a_kop.empty()) return options.a_kop;
    return k.title;
}

// The order of the result is the order of the pages: the kind's own, the two layout pages, then
// cover or documents. A "termijnstaat" gets its own page, the two layout pages and the cover.
std::vector<std::string> arrange_pages(const print_kind& k, const arrangement_inputs& in)
{
    // The element list has no layout pages at all, only its own.
    if (k.kind == "basiselementen") return k.own_pages;
    std::vector<std::string> shown = k.own_pages;
    shown.emplace_back(page_opmaak);
    shown.emplace_back(page_pagina);
    // A kind with this flag stops here: "foutrapport" has no own page and shows just the two
    // layout pages.
    if (k.layout_only) return shown;
    if (k.cover) shown.emplace_back(page_voorblad);
    const bool to_pdf = in.view == print_view::pdf || in.view == print_view::pdfsend;
    // `has_documents` comes last because calling it makes the dialog read the attachments. The
    // dialog later looks for this page in the result to decide whether to collect them, so a
    // "bestek" sent to PDF gets neither the page nor the collected documents.
    if (k.documents && !to_pdf && in.print_component && in.has_documents && in.has_documents())
        shown.emplace_back(page_documenten);
    return shown;
}

} // namespace tarnok

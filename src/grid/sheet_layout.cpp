// The choice of the current line's layout and columns, the column switch and lookup,
// scrolling and the colours.
#include "document/document_table.h"
#include "document/locals.h"
#include "grid/column_widths.h"
#include "grid/sheet.h"
#include "platform/gdi/fonts.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "viewctl/zpwindow_api.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdlib>

namespace tarnok {

namespace {

using document::field_text;

// Whether a column list (ids each followed by ";") keeps `id`: a case-blind search for
// the id followed by ";", so an entry that ends with the id keeps it too.
bool list_keeps(const std::string& list, std::string_view id)
{
    return text::lower_ascii(list).find(text::lower_ascii(id) + ";") != std::string::npos;
}

// Putting a ";" before both the list and the id makes only whole entries match: "postnr" is not
// found in "xpostnr;". The last entry must have its closing ";" to be found.
bool list_has_entry(const std::string& list, std::string_view id)
{
    return (";" + text::lower_ascii(list)).find(";" + text::lower_ascii(id) + ";") !=
           std::string::npos;
}

// The searches above look for the id with its ";", so a saved list "a;b" has to become "a;b;" or
// its last entry is lost. An empty list stays empty, which callers treat as nothing saved.
std::string with_final_semicolon(std::string list)
{
    if (!list.empty() && list.back() != ';') list += ';';
    return list;
}

// A closing ";" adds no entry, so "a;b;" gives two. An empty entry in the middle is kept: "a;;b"
// gives three.
std::vector<std::string> entries(const std::string& list)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The module list without the columns that `keep` refuses, in its order.
std::string filtered(const std::string& module, const auto& keep)
{
    std::string out;
    for (const std::string& id : entries(module))
        if (keep(id)) out += id + ";";
    return out;
}

// Compares whole ids without regard to case, so dropping "postdeelprijs" leaves "postdeelprijs2"
// in place.
std::string without(const std::string& list, std::initializer_list<std::string_view> ids)
{
    return filtered(list, [&](const std::string& id) {
        for (std::string_view drop : ids)
            if (text::same_nocase(id, drop, text::trimming::none)) return false;
        return true;
    });
}

std::string remove_entry(const std::string& list, std::string_view id)
{
    return without(list, {id});
}

// Reads only the first two characters, so a longer key such as "6010" gives 60.
int part_number(std::string_view part)
{
    if (part.size() < 2 || !std::isdigit((unsigned char)part[0]) ||
        !std::isdigit((unsigned char)part[1]))
        return -1;
    return (part[0] - '0') * 10 + (part[1] - '0');
}

// An exact match wins; a key that begins with "60" but is not in the table falls back to
// "regtekst". "6010" thus gives "regmeerminderwerk1" and "6099" gives "regtekst". An empty result
// leads to layout 0, which has no columns.
std::string layout_of_part(const std::string& key)
{
    static const std::pair<const char*, const char*> table[] = {
        {"05", "vrij1"},
        {"06", "vrij1"},
        {"10", "deel1"},
        {"11", "deel1"},
        {"21", "deel21"},
        {"22", "verkl"},
        {"23", "deel22"},
        {"27", "deel27"},
        {"29", "deel29"},
        {"30", "deel3"},
        {"32", "vrij2"},
        {"38", "vrij3"},
        {"39", "insvbl"},
        {"40", "insbiljet"},
        {"42", "vg1"},
        {"44", "vg2"},
        {"46", "vg3"},
        {"48", "vg4"},
        {"50", "bijdrage"},
        {"68", "kp"},
        {"80", "tarief"},
        {"60", "regkop"},
        {"6010", "regmeerminderwerk1"},
        {"6015", "regmeerminderwerk2"},
        {"6020", "regmeerminderwerk3"},
        {"6047", "regoverdracht"},
        {"6062", "reggrondwater"},
        {"6070", "regtekeningen"},
    };
    for (const auto& [part, layout] : table)
        if (key == part) return layout;
    if (key.starts_with("60")) return "regtekst";
    return {};
}

// The field's width decides, not its contents, so the answer is the same for every record of the
// table. A table without the field gives false.
bool calculation_only(const xbase::table& t)
{
    const int f = t.field_index("defi_inh");
    return f >= 0 && t.field(f).width == 3;
}

} // namespace

// Builds the full set of columns that the fold mode offers, before any saved choice is applied.
// Its order matters: the selections filter this list, so columns appear in the order written here.
std::string sheet::module_list(const locals& l, const xbase::table& t) const
{
    const grid_globals& g = window_.global;
    const bool uitraam = l.s_versie >= 2015 && (l.s_overeenkomst || l.s_deelopdracht);
    std::string list;
    auto add = [&](std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            list += std::string(id) + ";";
    };
    const std::string& mode = l.fold_mode;
    if (mode == "CALC") {
        add({"postnr", "postext", "posthoofdcode", "postdeficode", "postcalcset", "postwerkpakket",
             "posttekst"});
        if (g.issap) add({"postsapbo", "postsapactiv", "postsaptekst", "postsapdisp"});
        if (g.isvorda) add({"postartikelnr", "postcontractnr"});
        add({"posteenheid",      "posthvrtarief",   "posteenheidtari", "postaantaltarief",
             "postprodkader",    "postproductie",   "posthoeveelheid", "postcodehoeveelheid",
             "postprijs",        "postperc1",       "postinkoopprijs", "postperc2",
             "postverkoopprijs", "postbedrag",      "postkaleprijs",   "postkalekostprijs",
             "postkostprijs",    "postdeelprijs",   "postdeelprijs2",  "postwerksoort",
             "postprijsindex",   "posttariefsoort", "postkostentype"});
        if (g.levprijzen) add({"postleverancier", "postnaamleverancier"});
        add({"postbtw", "postvast"});
        if (uitraam) add({"postuitraam"});
    } else if (mode == "ADMI") {
        add({"postnr", "postext", "posttekst", "posteenheid", "posthoeveelheid",
             "postcodehoeveelheid"});
        // Each case extends the common start of the list; case 7 empties it first and builds its
        // own.
        switch (l.fold_romp) {
        case 2:
            add({"postadmiprijs", "postadmibedrag", "postprijs", "postbedrag", "postbtw"});
            break;
        case 3:
            add({"postcodegereed", "posttotaalverwerkt", "postpercverwerkt",
                 "posttotaalteverwerken", "posttotaalverwerkttot", "postverwerkt",
                 "postpercdagverwerkt", "postverwachting"});
            break;
        case 4:
            add({"postadmiprijs", "postgewijzigdeprijs"});
            break;
        case 5:
            add({"postadmibedrag"});
            if (l.fold_risico == 2) add({"rrdatum"});
            add({"rrproduct", "rrproductbedrag"});
            break;
        case 6:
            add({"postadmikostensoort", "postadmiprijs", "postadmibedrag", "postadmikostenperc"});
            break;
        case 7:
            list.clear();
            add({"postnr", "posthoofdcode", "postdeficode", "postext", "posttekst", "posteenheid",
                 "posthoeveelheid", "postcodehoeveelheid", "postinlichting", "postcodebouwstof"});
            break;
        default:
            break;
        }
    } else if (mode == "KEUR") {
        add({"postnr", "kpklaar", "kpvolgnummer", "posttekst", "kpactie", "kptijdstip",
             "kpfrequentie", "kpverslaglegging", "kpartikel", "kpafwijking", "kpcontroleerbaar",
             "kpcontrolehandeling", "kpopmerking"});
    } else if (mode == "VGPL") {
        add({"postnr", "posthoofdcode", "vgselect", "vgfase", "vgtype", "vgtekst", "vgdatum",
             "vgduur"});
    } else if (mode == "BSTK") {
        add({"postnr", "posthoofdcode", "postdeficode"});
        if (l.fold_vgplan == 1) add({"vgselect"});
        add({"posttekst", "posteenheid", "posthoeveelheid", "postcodehoeveelheid",
             "postinlichting", "postcodebouwstof"});
        if (uitraam) add({"postuitraam"});
    } else {
        add({"postnr", "posthoofdcode", "postdeficode", "posttekst", "posteenheid",
             "posthoeveelheid", "postcodehoeveelheid", "postinlichting", "postcodebouwstof"});
    }
    (void)t;
    return list;
}

// Chooses the columns for part "23": the module list is narrowed by the saved choice of the mode,
// or by a default when nothing is saved. The outcome is written back to the locals, so a default
// becomes the saved choice after the first call.
std::string sheet::items_selection(locals& l, const xbase::table& t)
{
    const std::string module = module_list(l, t);
    kolommenalle = module;
    const std::string& mode = l.fold_mode;
    auto keep_saved = [&](const std::string& saved) {
        // The filter walks the module list and only consults the saved one. Saved ids that the
        // mode no longer offers drop out, and the order in which they were saved has no effect.
        const std::string list = with_final_semicolon(saved);
        return filtered(module, [&](const std::string& id) { return list_keeps(list, id); });
    };
    std::string shown = module;
    // Stays null for the other fold_romp values; these use the default and save nothing.
    std::string* admi_saved = nullptr;
    if (mode == "ADMI") {
        if (l.fold_romp == 2) admi_saved = &l.kolommenadmi2;
        if (l.fold_romp == 3) admi_saved = &l.kolommenadmi3;
        if (l.fold_romp == 4) admi_saved = &l.kolommenadmi4;
    }
    if (mode == "CALC") {
        // With nothing saved, the specialised columns are taken out of the full list. The two code
        // columns also go when fold_all is 3 or the table is of the narrow kind.
        if (l.kolommencalc.empty()) {
            shown = without(module, {"postext",          "postcalcset",         "postwerkpakket",
                                     "postaantaltarief", "postcodehoeveelheid", "postdeelprijs2",
                                     "postdeelprijs",    "postkalekostprijs",   "postkostprijs",
                                     "postkaleprijs",    "posteenheidtari",     "posthvrtarief",
                                     "postprodkader",    "postperc1",           "postinkoopprijs",
                                     "postperc2",        "postverkoopprijs",    "postwerksoort",
                                     "postprijsindex",   "posttariefsoort",     "postkostentype",
                                     "postleverancier",  "postnaamleverancier", "postvast",
                                     "postartikelnr",    "postcontractnr"});
            if (l.fold_all == 3 || calculation_only(t))
                shown = without(shown, {"posthoofdcode", "postdeficode"});
        } else {
            shown = keep_saved(l.kolommencalc);
        }
    } else if (mode == "ADMI") {
        if (admi_saved && !admi_saved->empty())
            shown = keep_saved(*admi_saved);
        else
            shown = without(module, {"postext", "posttotaalverwerkttot", "postverwachting",
                                     "posttotaalteverwerken"});
    } else if (mode == "KEUR") {
        if (!l.kolommenkeur.empty()) shown = keep_saved(l.kolommenkeur);
    } else if (mode == "BSTK" && l.fold_all == 3) {
        shown =
            without(module, {"postdeficode", "vgselect", "postinlichting", "postcodebouwstof"});
        if (!kolomhoofdcode) shown = without(shown, {"posthoofdcode"});
    }
    // These modes keep a number and a text column whatever was saved. Each is put in front when
    // absent, so a list lacking both starts with "posttekst;postnr;".
    if (mode == "CALC" || mode == "ADMI" || mode == "KEUR") {
        if (!list_has_entry(shown, "postnr")) shown = "postnr;" + shown;
        if (!list_has_entry(shown, "posttekst")) shown = "posttekst;" + shown;
    }
    // Only the saved list loses postdeficode here; the list returned for this call is left as it
    // is.
    if (mode == "CALC")
        l.kolommencalc = calculation_only(t) ? remove_entry(shown, "postdeficode") : shown;
    if (admi_saved) *admi_saved = shown;
    if (mode == "KEUR") l.kolommenkeur = shown;
    if (mode == "BSTK") l.kolommenbstk = shown;
    if (mode == "VGPL") l.kolommenvgpl = module;
    // Done after the saving, so the column is hidden without being removed from the saved choice
    // and comes back when gereedmelden is on.
    if (mode == "ADMI" && !window_.global.gereedmelden)
        shown = remove_entry(shown, "postcodegereed");
    return shown;
}

// The same scheme for part "80": the module list filtered by kolommen80, or a default without
// three of its columns, and the result saved again.
std::string sheet::tariff_selection(locals& l)
{
    std::string module = "tariefcalcset;tariefnr;posttekst;posteenheid;tariefprijs;tariefperc;"
                         "tariefprijs2;tariefperc2;tariefperc3;tariefprijs3;tariefhoeveelheid;"
                         "tarieftotaal;";
    if (window_.global.isvorda) module += "tariefdatum;";
    kolommenalle = module;
    std::string shown;
    if (l.kolommen80.empty()) {
        shown = without(module, {"tariefperc2", "tariefperc3", "tariefprijs3"});
    } else {
        const std::string saved = with_final_semicolon(l.kolommen80);
        shown = filtered(module, [&](const std::string& id) { return list_keeps(saved, id); });
    }
    l.kolommen80 = shown;
    return shown;
}

// Gives a column's width in pixels. The standard width is replaced by the text width from the
// locals in BSTK mode, and for items a width saved for the mode goes before both.
double sheet::saved_width(const tarnok::kolom& k, bool items) const
{
    const locals& l = window_.getlocals();
    double width = k.breedte;
    if (l.fold_mode == "BSTK" && text::same_nocase(k.id, "posttekst", text::trimming::none) &&
        l.neembreedtetekstkolom)
        width = l.breedtetekstkolom * pixelspercm;
    if (!items) return width;
    const std::string* list = width_list(l, l.fold_mode);
    if (!list) return width;
    // The position found in the lowered copy is applied to the original list, which requires
    // lowering to keep the length unchanged.
    const std::size_t at = text::lower_ascii(*list).find(text::lower_ascii(k.id) + "=");
    if (at == std::string::npos) return width;
    const char* number = list->c_str() + at + k.id.size() + 1;
    // From "|posttekst=300" this reads 300 and stops at the first character that is not a digit.
    // Text without a number reads as 0, and any value under 10 falls back to the standard width.
    const long pixels = std::strtol(number, nullptr, 10);
    return pixels < 10 ? k.breedte : double(pixels);
}

// Makes the given layout current: collects its columns in display order, records them for the part
// and places them from left to right. An empty list shows all columns of the layout; otherwise the
// list decides which and in what order.
void sheet::apply_layout(int layout, const std::string& list, bool items, bool full)
{
    indeling = layout;
    kolomaantal = 0;
    // Slot 0 is a null filler, so that column numbers start at 1 as in the base columns.
    kolom.assign(1, nullptr);
    if (layout == 0) return;
    auto& base = basiskolommen[layout];
    const tarnok::indeling& lay = indelingen[layout];
    int text_position = 0;
    auto show = [&](int basis, double width) {
        // The sheet holds plain pointers to columns owned by basiskolommen. Number, width and
        // position are written into those shared objects, so showing a layout again overwrites
        // what an earlier call set.
        tarnok::kolom* k = base[basis].get();
        kolom.push_back(k);
        kolomaantal = int(kolom.size()) - 1;
        k->basisnr = basis;
        k->kolomnr = kolomaantal;
        k->width = width;
        if (basis == lay.tekstkolom) text_position = kolomaantal;
    };
    if (list.empty()) {
        for (int i = 1; i <= lay.aantalkolommen; ++i)
            show(i, base[i]->breedte);
    } else {
        // An entry that matches no column of the layout is passed over and leaves no gap in the
        // numbering.
        for (const std::string& entry : entries(list)) {
            for (int i = 1; i <= lay.aantalkolommen; ++i) {
                if (!text::same_nocase(base[i]->id, entry, text::trimming::none)) continue;
                show(i, saved_width(*base[i], items));
                break;
            }
        }
    }
    const locals& l = window_.getlocals();
    // In VGPL mode the sixth shown column takes the text position, whichever base column it is.
    if (items && l.fold_mode == "VGPL" && kolomaantal >= 6) text_position = 6;
    // Without the full step tekstkolom keeps the value of the previous layout, although the
    // columns have changed.
    if (full) tekstkolom = text_position;

    const xbase::table& t = window_.document_table();
    const int part = part_number(field_text(t, "bestekdeel"));
    if (part >= 0) {
        // The ruling reads these rows up to the first null, so the whole row is cleared before a
        // possibly shorter set is stored. At most 100 columns fit.
        auto& row = bestekdeelkolommen[std::size_t(part)];
        row.fill(nullptr);
        for (int i = 1; i <= kolomaantal && i <= 100; ++i)
            row[std::size_t(i)] = kolom[std::size_t(i)];
    }
    // Positions add up from 20: widths of 50 and 80 put the columns at 20 and 70, with the right
    // edge at 150.
    double x = 20;
    for (int i = 1; i <= kolomaantal; ++i) {
        kolom[std::size_t(i)]->x = x;
        x += kolom[std::size_t(i)]->width;
    }
}

// Switches to the layout for the current record and returns whether anything was set. An unchanged
// key returns false at once, so a caller that changed only the column choice must first set
// bestekdeel to some other value. With tngeenkop the columns change but the header, scroll bar and
// editing do not.
bool sheet::zethuidigeindeling(bool tngeenkop)
{
    window_.select_table();
    xbase::table& t = window_.document_table();
    locals& l = window_.getlocals();
    std::string key = field_text(t, "bestekdeel");
    // Part "60" is refined by the first two characters of indicatief: "10" there gives the key
    // "6010". If these are blank the key stays "60".
    if (key == "60") key += text::alltrim(text::left(field_text(t, "indicatief"), 2));
    if (key == bestekdeel) return false;
    bestekdeel = key;

    const std::string layout_id = layout_of_part(key);
    std::string list;
    bool items = false;
    if (key == "23") {
        list = items_selection(l, t);
        items = true;
    } else if (key == "27") {
        // These lists are fixed, with no saved choice; for fold_romp 6 a cost type column is added
        // and the last column is left out.
        list = l.fold_romp == 6 ? "decldatum;decltekst;decleenheid;declhoeveelheid;"
                                  "decladmikostensoort;declprijs;declbedrag;"
                                : "decldatum;decltekst;decleenheid;declhoeveelheid;declprijs;"
                                  "declbedrag;declbtw;";
    } else if (key == "80") {
        list = tariff_selection(l);
    }
    const int layout = layout_id.empty() ? 0 : indeling_index(layout_id);
    apply_layout(layout, list, items, !tngeenkop);
    if (layout == 0 || tngeenkop) return true;

    // The header step.
    xpixeltocol = window_.xpixeltocol;
    xpixeltocolbold =
        QFontMetrics(gdi::font(window_.fontname, l.fontsizeoverig, true), gdi::reference_device())
            .averageCharWidth();
    // The scroll bar comes before the header because it sets margelinks, which the header
    // subtracts from every position. It in turn needs the column positions from apply_layout.
    zethorizontalescrollbar();
    window_.menubewerk();
    kopafdrukken();
    kolomnr = tekstkolom;
    if (tekstkolom == 0) startedit("");
    return true;
}

// The edge is in the coordinates of the columns, without kantlijn or the scroll offset. It is 0
// when no columns are shown.
double sheet::rechterrand() const
{
    if (kolomaantal == 0) return 0;
    const tarnok::kolom* last = kolom[std::size_t(kolomaantal)];
    return last->x + last->width;
}

// Shows or hides the horizontal scroll bar, fits the vertical one to the remaining height and
// derives margelinks from the result.
void sheet::zethorizontalescrollbar()
{
    scroll_bar_state& h = window_.hscroll;
    scroll_bar_state& v = window_.vscroll;
    const int room = window_.width - v.width - kantlijn;
    const double right = rechterrand();
    // The bar goes only if more than 50 pixels remain beyond the last column. In a window of 1000
    // with a vertical bar of 20 and kantlijn 30 the room is 950, so a right edge of 900 still
    // shows it.
    if (room > right + 50) {
        h.visible = false;
        h.max = 0;
        h.value = 0;
        v.height = window_.height - v.top;
    } else {
        // With those numbers the maximum is 30 + 900 - 980 + 1000 = 950, and the steps are 475 and
        // 237.
        const int m = int(std::lround(kantlijn + right - (window_.width - v.width) + 1000));
        h.max = m;
        h.largechange = std::max(1, m / 2);
        h.smallchange = std::max(1, m / 4);
        // Keeps the user's scroll position where it still fits the new range, instead of jumping
        // back to the left.
        h.value = std::clamp(h.value, h.min, h.max);
        h.visible = true;
        v.height = window_.height - h.height - v.top;
    }
    margelinks = h.value;
}

// Finds a shown column by the start of its id, without regard to case; the leftmost match wins.
// Names that match no id get a second chance through the fixed words below. The result points to a
// shared base column and can be null.
tarnok::kolom* sheet::getkolom(std::string_view tckolom) const
{
    std::string name(tckolom);
    // The name is looked for inside this phrase, so any fragment of it, such as "bepalingen", is
    // replaced by "tekst".
    if (!name.empty() &&
        text::lower_ascii("werkbeschrijving,tekst bepalingen").find(text::lower_ascii(name)) !=
            std::string::npos)
        name = "tekst";
    const std::string wanted = text::lower_ascii(name);
    for (int i = 1; i <= kolomaantal; ++i) {
        tarnok::kolom* k = kolom[std::size_t(i)];
        // An empty name is a prefix of every id and so gives the first column; the empty test
        // after the loop is reached only when no columns are shown.
        if (text::lower_ascii(k->id).starts_with(wanted)) return k;
    }
    if (wanted.empty()) return nullptr;
    auto postnr = [&]() -> int {
        for (int i = 1; i <= kolomaantal; ++i)
            if (text::same_nocase(kolom[std::size_t(i)]->id, "postnr", text::trimming::none))
                return i;
        return 0;
    };
    // The test also accepts a fragment such as "hoofd". The answer is the column directly after
    // postnr, or null when postnr is absent or last.
    if (std::string("hoofdcode").find(wanted) != std::string::npos) {
        const int p = postnr();
        return p > 0 && p < kolomaantal ? kolom[std::size_t(p + 1)] : nullptr;
    }
    // Here the postnr column itself is returned.
    if (std::string("wpakket").find(wanted) != std::string::npos) {
        const int p = postnr();
        return p > 0 ? kolom[std::size_t(p)] : nullptr;
    }
    return nullptr;
}

// Changes the saved column choice for the current part and mode, then rebuilds the layout and
// repaints. An empty id resets the saved settings instead of switching one column.
void sheet::zetkolomaanuit(const std::string& tckolomid, bool tluit)
{
    window_.select_table();
    const xbase::table& t = window_.document_table();
    locals& l = window_.getlocals();
    const bool tariff = field_text(t, "bestekdeel") == "80";
    const std::string& mode = l.fold_mode;
    if (tckolomid.empty()) {
        if (tariff) {
            l.kolommen80.clear();
            l.kolommen80breedte.clear();
        } else if (mode == "CALC") {
            l.kolommencalc.clear();
            l.kolommencalcbreedte.clear();
        } else if (mode == "BSTK") {
            // Only the widths are reset in this mode, with the text column set again from its
            // width in centimetres; the choice of columns stays.
            l.kolommenbstkbreedte =
                "|posttekst=" + std::to_string(std::lround(l.breedtetekstkolom * pixelspercm));
        } else if (mode == "ADMI") {
            l.kolommenadmibreedte.clear();
        } else if (mode == "VGPL") {
            l.kolommenvgplbreedte.clear();
        } else if (mode == "KEUR") {
            l.kolommenkeur.clear();
            l.kolommenkeurbreedte.clear();
        }
    } else {
        // Some lists obey tluit, the others flip the column at each call and disregard it. If
        // neither pointer is set, no list changes but the sheet is still rebuilt.
        std::string* on_off = nullptr;
        std::string* toggle = nullptr;
        if (tariff)
            on_off = &l.kolommen80;
        else if (mode == "CALC")
            on_off = &l.kolommencalc;
        else if (mode == "KEUR")
            on_off = &l.kolommenkeur;
        else if (mode == "BSTK")
            toggle = &l.kolommenbstk;
        else if (mode == "ADMI" && l.fold_romp == 2)
            toggle = &l.kolommenadmi2;
        else if (mode == "ADMI" && (l.fold_romp == 3 || l.fold_romp == 7))
            toggle = &l.kolommenadmi3;
        else if (mode == "ADMI" && l.fold_romp == 4)
            toggle = &l.kolommenadmi4;
        if (on_off) {
            *on_off = remove_entry(with_final_semicolon(*on_off), tckolomid);
            if (!tluit) *on_off += tckolomid + ";";
        } else if (toggle) {
            const std::string list = with_final_semicolon(*toggle);
            *toggle = list_has_entry(list, tckolomid) ? remove_entry(list, tckolomid)
                                                      : list + tckolomid + ";";
        }
    }
    window_.set_busy(true);
    // No layout key can equal "xx", so the call below can't return early and takes up the changed
    // lists.
    bestekdeel = "xx";
    zethuidigeindeling();
    window_.mypaint();
    window_.set_busy(false);
}

// Moves the picture between tntop and tnbottom by one row, or by tnhoogte if given: upwards for a
// positive tnrichting, downwards otherwise. The bottom is limited to bestekbottom, and the left
// margin and vertical scroll bar stay out of the band.
void sheet::scrollen(int tntop, int tnbottom, int tnrichting, std::optional<int> tnhoogte)
{
    const int hoogte = tnhoogte.value_or(ypixeltorow);
    const int bottom = std::min(tnbottom, window_.bestekbottom);
    const bool up = tnrichting > 0;
    const int right = window_.width - window_.vscroll.width;
    // A QRect made from two points includes both, hence the - 1 on the right and bottom. Moving
    // down takes in 10 more pixels below.
    const QRect band(QPoint(kantlijn, tntop), QPoint(right - 1, (up ? bottom : bottom + 10) - 1));
    const bool was = window_.ignoreonpaint;
    window_.ignoreonpaint = true;
    viewctl::zpwindow* view = window_.view();
    viewctl::zpwindow_edit* edit = view ? view->edit() : nullptr;
    if (window_.global.zpedit && edit) {
        std::int32_t hwnd = std::int32_t(view->hWnd()), dx = 0, dy = up ? -hoogte : hoogte;
        // The edit control is given edges one past the last pixel, so a band that ends at 799 is
        // passed as 800.
        std::int32_t x1 = band.left(), y1 = band.top(), x2 = band.right() + 1,
                     y2 = band.bottom() + 1;
        edit->Scroll(hwnd, dx, dy, x1, y1, x2, y2);
    } else {
        // Pending updates are handled before the pixels move, as their areas refer to the old
        // position, and again afterwards for what the move uncovered. The flag is set during both.
        window_.update_window();
        if (gdi::device_context* d = dc()) d->scroll(band, 0, up ? -hoogte : hoogte);
        window_.update_window();
    }
    window_.ignoreonpaint = was;
}

// Handles pending updates with the paint flag set. The flag always ends as false, also when it was
// true before the call.
void sheet::updatewindow()
{
    window_.ignoreonpaint = true;
    window_.update_window();
    window_.ignoreonpaint = false;
}

// Sets the colours from the globals and the state of the document. It has to run again after a
// change of mode, read-only state or theme, since the results are stored.
void sheet::initkleur()
{
    const grid_globals& g = window_.global;
    const locals& l = window_.getlocals();
    kleurlocked = g.fclockedtext;
    kleuredit = window_.fcedittekst();
    kleurtarief = g.fctarieven;
    kleurtariefedit = g.fcedittarieven;
    kleurtariefgeenedit = g.fctarieven;
    kleurwerkpakket = g.fcwerkpakket;
    kleurinschrijfprijs = g.fcinschrijfprijzen;
    kleurkeuringsplan = g.fckeuringsplan;
    kleuraanwijzing = g.fcaanwijzing;
    kleurlijnen = g.fclines;
    const bool fixed = !l.s_tari_aut && (l.fold_mode == "BSTK" || l.fold_mode == "CALC");
    // Comes after the normal assignments because it overwrites them: in a locked document the
    // editable colours equal the locked one. The plain tariff, line and price colours keep their
    // own values.
    if (window_.readonly() || l.isreadonly || l.s_admin || fixed) {
        kleuredit = kleurtariefedit = kleurtariefgeenedit = kleurlocked;
        kleurwerkpakket = kleurkeuringsplan = kleurlocked;
    }
    // The header colours from the command bars' scheme by theme; the background's
    // components start at 0, 0, 40.
    int background = 111;
    if (g.visualtheme == 2 || g.visualtheme == 4)
        background = 1;
    else if (g.visualtheme == 7 && g.customtheme == 7)
        background = 3;
    else if (g.visualtheme == 7 && g.customtheme == 4)
        background = 2;
    const int line = g.visualtheme == 2 || g.visualtheme == 4 ? 4 : 114;
    int r = 0, gr = 0, b = 40;
    translatecolor(window_.scheme_colour(background), r, gr, b);
    // Packs the components with red in the lowest byte: 1, 2 and 3 give 1 + 512 + 196608 = 197121.
    kopachtergrond = r + gr * 256 + b * 65536;
    koplijnkleur = window_.scheme_colour(line);
}

} // namespace tarnok

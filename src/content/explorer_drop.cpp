// The document window's drop of an explorer entry: the source recognised by its alias and
// control, and each source's own insertion at the line under the drop point.

#include "content/explorer_drop.h"
#include "app/procedures/questions.h"
#include "content/rows_p.h"
#include "document/cost_split_row.h"
#include "document/document_table.h"
#include "document/risk_library.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace tarnok {

using content::field;

namespace {

// What the cases of one drop share. It holds references, so it must not outlive the call of
// `dragdrop` that builds it; `at_point` tells a real drop point from the caret position used in
// its place.
struct drop
{
    explorer_drop_window& w;
    explorer_source& src;
    clipboard_window& cw;
    xbase::table& doc;
    locals& l;
    bool at_point;
    int x = 0, y = 0;
};

std::string part_of(const xbase::table& t)
{
    return text::alltrim(field(t, "bestekdeel"));
}

std::string key_of(const xbase::table& t)
{
    return field(t, "indicatief");
}

// A full item row of part "23": the sixth key character is not blank.
bool full_item_row(const xbase::table& t)
{
    return part_of(t) == "23" && content::is_item(key_of(t));
}

// The number at the front of a node text: the text before its first blank, or for a text
// that begins with a blank up to the first blank from its third character on.
std::string front_number(const std::string& node)
{
    // " 5 Zand" gives "5": the search starts at the third character and finds the blank at 1, so
    // two characters are kept and trimmed. A text without a blank comes back whole.
    if (node.starts_with(" ")) {
        const std::size_t blank = text::at(" ", text::substr(node, 3));
        return text::alltrim(blank ? text::left(node, blank + 1) : node);
    }
    const std::size_t blank = text::at(" ", node);
    return blank ? text::left(node, blank - 1) : node;
}

bool contains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

// Appends the row and leaves the table on it, which `inspection_point` uses to set further
// columns. A column the table lacks is skipped.
void add_row(xbase::table& t, const std::string& part, const std::string& key,
             const std::vector<std::pair<const char*, xbase::value>>& values)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(part));
    t.set("indicatief", xbase::value(key));
    t.set("regelnr", xbase::value(1.0));
    for (const auto& [name, v] : values)
        if (t.has_field(name)) t.set(name, v);
}

// The deficode's position code of an item row, and whether the row is of that item.
std::string position_of(const xbase::table& t)
{
    return document::position_code(text::rtrim(key_of(t)));
}

// B: a deficode of the explorer's deficode list into the item it was opened for; false
// when the drop ends here, without the end steps.
bool deficode(drop& d)
{
    const std::string main = text::alltrim(d.src.hoofdcode());
    const std::string pos = d.src.defipos(), inh = d.src.defiinh();
    if (main.empty() || pos.empty() || inh.empty()) return false;
    xbase::table& t = d.doc;
    const int width = content::item_width(t);
    // With keys of seven characters the item number is followed by the flag "1", as in the rows
    // made by `show_item_choices`.
    std::string number = text::left(d.src.deficode_item(), 6);
    if (width == 7) number += "1";
    t.clear_filter();
    if (!document::seek_row(t, "23" + number)) return false;
    const std::string item_main = text::alltrim(field(t, "hoofdcode"));
    t.skip();
    if (t.eof()) return false;
    const std::string item = text::left(key_of(t), std::size_t(width));
    const auto in_item = [&] {
        return !t.eof() && !t.bof() && part_of(t) == "23" &&
               text::left(key_of(t), std::size_t(width)) == item;
    };
    // The caret's offset walks to the last row before the new position: the new row
    // comes right after it.
    const int height = d.w.line_height();
    // Worked through for positions 10, 20, 30 and a new 25: forward to 30 gives two lines, back to
    // 20 leaves one, and 20 is the remembered row. Rows with code "A" are stepped over on the way
    // back.
    int offset = 0;
    long remembered = 0;
    {
        const xbase::position_guard keep(t);
        while (in_item() && position_of(t) < pos) {
            offset += height;
            t.skip();
        }
        if (!in_item()) {
            offset -= height;
            t.skip(-1);
        }
        while (in_item() && (position_of(t) >= pos || field(t, "code_aanw") == "A")) {
            offset -= height;
            t.skip(-1);
        }
        remembered = t.bof() ? 0 : t.recno();
    }
    int button = d.src.button();
    // The item has another main code, so its own catalogue entries must have the same
    // two-character position. Without an open catalogue nothing fits and the drop is refused.
    if (item_main != main) {
        xbase::session& s = d.cw.session();
        bool fits = false;
        if (s.used("cat")) {
            xbase::table& cat = s.get("cat");
            const xbase::position_guard keep(cat);
            cat.set_order("cat_d");
            // The seek goes to the first digit of the position and the loop compares the second.
            cat.seek(xbase::value(text::padr(item_main, 6) + text::left(pos, 1)));
            for (; !cat.eof() && text::alltrim(field(cat, "hoofdcode")) == item_main &&
                   text::left(field(cat, "defi_pos"), 1) == text::left(pos, 1);
                 cat.skip())
                if (text::substr(field(cat, "defi_pos"), 2, 1) == text::substr(pos, 2, 1)) {
                    fits = true;
                    break;
                }
        }
        if (!fits) {
            xakkoord("U kunt deze deficode niet naar deze positie kopiëren.\rZie de catalogus.",
                     "Kopiëren", 64);
            return false;
        }
        d.src.set_button(2);
        button = 2;
    }
    // Ends with true, so nothing is inserted but the caller still runs the end steps.
    if (!content::is_item(item) || t.get("regelnr").as_number() == 0) return true;
    std::vector<long> other;
    // A main code ending in "99" skips this check, so existing rows at the position are left alone
    // and a repeated content is not refused.
    if (!main.ends_with("99")) {
        const xbase::position_guard keep(t);
        bool same = false;
        for (t.go_top(); !t.eof(); t.skip()) {
            if (part_of(t) != "23" || text::left(key_of(t), std::size_t(width)) != item) continue;
            if (position_of(t) != pos) continue;
            if (text::alltrim(field(t, "defi_inh")) == inh)
                same = true;
            else
                other.push_back(t.recno());
        }
        // The position already holds this content and nothing else, so there is nothing to change.
        if (same && other.empty()) return false;
    }
    undo_interface& undo = d.cw.getundo();
    // Content "03" at position "10" reads as "Deficode 3 positie 1 toevoegen".
    undo.nieuw("Deficode " + std::to_string(int(text::val(inh))) + " positie " +
               text::left(pos, 1) + " toevoegen");
    // `tverw_silent` takes no row, so the table is put on each one first.
    for (long r : other) {
        t.go(r);
        d.cw.tverw_silent();
    }
    undo.nieuweactie("NIEUWDEFICODE", "23", item + pos);
    bestek_content* content = d.w.content();
    // Content "03" gives "9" and "12" gives "99". The value is passed on when the content holds a
    // 9 or the button is not 1.
    const std::string own = inh.starts_with("0") ? "9" : "99";
    if (content) {
        if (contains(inh, "9"))
            content->addfromcatalogus(main, pos, inh, item, {}, own);
        else if (button == 1)
            content->addfromcatalogus(main, pos, inh, item);
        else {
            d.src.set_button(1);
            content->addfromcatalogus(main, pos, inh, item, {}, own);
        }
    }
    d.src.set_dragok(true);
    // Goes on from the remembered row to the first one at or past the new position. In the example
    // above that adds one line for 20, so the caret ends two lines down, on the new row.
    if (remembered > 0) {
        const xbase::position_guard keep(t);
        for (t.go(remembered); in_item() && position_of(t) < pos; t.skip())
            offset += height;
    }
    const auto [top, bottom] = d.w.text_area();
    int caret = d.y + offset;
    // Snaps to whole lines from the top: with top 20 and height 16, a caret at 75 becomes 68. The
    // limit below is the last line that fits entirely.
    caret = top + std::max(0, (caret - top) / height) * height;
    const int last = top + std::max(0, (bottom - height - top) / height) * height;
    if (caret > last) caret = last;
    d.cw.session().select(d.cw.alias());
    d.w.place_caret(caret);
    undo.nieuwafsluiten();
    d.w.set_noactivatecat(false);
    // Also false after an insertion, because the table selection, the caret and the undo step have
    // been finished here.
    return false;
}

// D: a catalogue main code as a new item.
void main_code(drop& d)
{
    std::string main, tekst;
    if (d.src.control() == "list") {
        const int row = d.src.list_index();
        main = text::alltrim(d.src.list_cell(row, 3));
        tekst = d.src.list_cell(row, 2);
    } else {
        const std::string node = d.src.nodx_text();
        const std::size_t blank = text::at(" ", node);
        main = text::alltrim(blank ? text::left(node, blank - 1) : node);
        if (main == "Deze") return;
        // Must run before the code is padded, as its length marks where the description starts:
        // after "2101" and two separating characters, at the seventh.
        tekst = text::alltrim(text::substr(node, text::len(main) + 3));
        // "2101" becomes "210199"; a code ending in "99" skips the catalogue year check below.
        main = text::padr(main, 6, U'9');
    }
    if (main.empty()) return;
    // Button 2 turns "210105" into "210199", whether the code came from the list or the tree.
    if (d.src.button() == 2) main = text::left(main, 4) + "99";
    const std::string number = text::alltrim(d.cw.getnewpostnr(false));
    if (number.empty()) return;
    if (main == "610501" && !number.starts_with("95")) {
        xakkoord("Het bestekspostnummer van een stelpost moet met \"95\" beginnen.", "Toevoegen",
                 64);
        return;
    }
    xbase::session& s = d.cw.session();
    if (!main.ends_with("99") && s.used("cat")) {
        xbase::table& cat = s.get("cat");
        std::string year;
        {
            const xbase::position_guard keep(cat);
            // Takes the year from the first record in `cat_t` order. The years are compared as
            // text, which works for four digits; an empty catalogue leaves an empty year that
            // sorts below them all.
            cat.set_order("cat_t");
            cat.go_top();
            if (!cat.eof()) year = text::left(field(cat, "jaarmaand"), 4);
        }
        // A 2010 document refuses a catalogue of "2015" and accepts one of "2010"; versions other
        // than those listed are not tested.
        const int v = d.l.s_versie;
        const char* refusal = nullptr;
        if (v >= 2015 && year < "2015")
            refusal =
                "Het is niet mogelijk een hoofdcode uit de RAW-catalogus 2010 toe te voegen.";
        else if (v == 2010 && year >= "2015")
            refusal =
                "Het is niet mogelijk een hoofdcode uit de RAW-catalogus 2015 toe te voegen.";
        else if (v == 2005 && year < "2005")
            refusal =
                "Het is niet mogelijk een hoofdcode uit de RAW-catalogus 2000 toe te voegen.";
        else if (v == 2000 && year >= "2005")
            refusal =
                "Het is niet mogelijk een hoofdcode uit de RAW-catalogus 2005 toe te voegen.";
        if (refusal) {
            xakkoord(refusal, "Toevoegen", 64);
            return;
        }
    }
    xbase::table& t = d.doc;
    undo_interface& undo = d.cw.getundo();
    undo.nieuw("Bestekspost " + number + " toevoegen");
    bool exists = false;
    {
        const xbase::position_guard keep(t);
        // An existing item hidden by the filter must count as well.
        t.clear_filter();
        exists = document::seek_row(t, "23" + text::padr(number, 6));
    }
    if (!d.l.s_admin && exists) {
        // "101015" passes 1 to `insertpost`, "101010" and shorter numbers pass 10.
        const bool follow_up = text::len(number) == 6 && text::substr(number, 6, 1) != "0";
        // Stays 1 when the window does not ask: the existing item then makes room. 2 deletes it to
        // put the new one in its place, and another answer drops the undo step begun above.
        int answer = 1;
        if (d.cw.ispostnummervragen())
            answer = d.w.omnummervraag("Bestekspostnummer " + number + " bestaat al.");
        if (answer == 1)
            d.cw.insertpost(number, follow_up ? 1 : 10);
        else if (answer == 2) {
            undo.nieuweactie("WISPOST", "23", number);
            const xbase::position_guard keep(t);
            t.clear_filter();
            for (t.go_top(); !t.eof(); t.skip())
                if (part_of(t) == "23" && key_of(t).starts_with(text::padr(number, 6))) t.remove();
        } else {
            undo.nieuwwissen();
            return;
        }
    }
    undo.nieuweactie("NIEUWPOST", "23", number);
    bestek_content* content = d.w.content();
    if (content) content->insertbestekspost(number, main, tekst);
    // The prefix names the heading to add; the undo action is recorded only when `addtussenhoofd`
    // returns true.
    for (const char* family : {"91", "95", "96"})
        if (number.starts_with(family) && content && content->addtussenhoofd(family))
            undo.nieuweactie("NIEUWPOST", "23", family);
    undo.nieuwafsluiten();
    d.cw.session().select(d.cw.alias());
    if (document::seek_row(t, "23" + text::padr(number, 6))) t.skip();
    d.w.redraw();
}

// E: a reference document's group, through the drop of lines.
void reference_document(drop& d)
{
    // Builds the group key that `oledragdrop` expects from the control the entry was dragged from,
    // with effect 2 for the info list so that only calculation lines of an item are taken.
    const std::string alias = d.src.currentalias();
    std::string key;
    int effect = 0;
    const std::string control = d.src.control();
    if (control == "list") {
        key = text::alltrim(d.src.list_cell(d.src.list_index(), 3));
        effect = 1;
    } else if (control == "info") {
        key = d.src.lvinfo_tag();
        effect = 2;
        // The set is padded to six characters because `fill_tariff` reads it by position: set "1"
        // becomes five blanks and a "1", followed by the number.
        if (key == "80")
            key = "80" + text::padl(text::alltrim(d.src.lvinfo_text()), 6) +
                  text::alltrim(d.src.lvinfo_subitem());
    } else {
        key = d.src.nodx_key();
        if (!key.empty()) key.pop_back();
        // Ten characters are cut to the part and six of the item number, which `item_group` takes
        // as a full item.
        if (key.starts_with("23") && text::len(key) == 10) key = text::left(key, 8);
        // The length tells `provision_level` what was dropped: "3021" is a level and brings the
        // question about what lies below, while "3021" filled with blanks to eight gives 0 and
        // takes that one key.
        if (d.src.nodx_expanded()) key = text::alltrim(key);
    }
    if (key.starts_with("80") && !full_item_row(d.doc)) return;
    bool& vast = d.w.lines().iscopyvastbepalingnr();
    // Restored here because `oledragdrop` saves the setting only after this function has changed
    // it, and so puts the changed value back.
    const bool was = vast;
    if (key.starts_with("30") && text::same_nocase(alias, "BESTEK1", text::trimming::both))
        vast = true;
    oledragdrop(d.w.lines(), alias + "|" + key, effect, d.at_point ? d.x : 0,
                d.at_point ? d.y : 0);
    vast = was;
}

// F: a work package of the management folder as a work-package line.
void work_package(drop& d)
{
    if (!full_item_row(d.doc)) return;
    const std::string node = d.src.nodx_text();
    const std::string number = front_number(node);
    // In "12 Zand   m3" the text runs from the character after the first blank to the end, unit
    // included, and the unit is taken from the last five characters.
    const std::string tekst = text::alltrim(text::substr(node, text::len(number) + 2));
    const std::string unit = text::alltrim(text::right(node, 5));
    add_row(d.doc, "23", text::left(key_of(d.doc), 6) + "CC",
            {{"wpakket", xbase::value(number)},
             {"aard_regel", xbase::value(std::string("W"))},
             {"tekst", xbase::value(tekst)},
             {"eenheid", xbase::value(unit)}});
    d.w.redraw();
    d.cw.set_changed();
}

// The target row's item and place for a tariff or element; empty when nothing goes in.
struct item_place
{
    std::string item;
    double line = 0;
    std::string wpakket;
};

std::optional<item_place> place_of(drop& d, bool element)
{
    xbase::table& t = d.doc;
    item_place p{text::left(key_of(t), 6), t.get("regelnr").as_number(),
                 t.has_field("wpakket") ? field(t, "wpakket") : std::string()};
    if (part_of(t) == "23" && p.line == 0) {
        if (!d.w.iscopytariefaspost() || (element && d.l.admi_isrisicoraam)) return std::nullopt;
        const std::string number = text::alltrim(d.cw.getnewpostnr(false));
        if (number.empty()) return std::nullopt;
        {
            const xbase::position_guard keep(t);
            if (document::seek_row(t, "23" + text::padr(number, 6))) d.cw.insertpost(number, 10);
        }
        p.item = text::padr(number, 6);
        return p;
    }
    if (!full_item_row(t)) return std::nullopt;
    return p;
}

struct element_entry
{
    std::string number, calcset, level, text;
};

// A tariff's description in its entry text: after the number, which ends within the first
// ten characters and is followed by blanks, or after the first blank of a longer one.
std::string tariff_description(const std::string& entry)
{
    // "1234    Zand" has its third blank at 7, so the text starts at 8 and is trimmed to "Zand".
    // An entry without a third blank is returned whole.
    const long first = text::at(" ", entry);
    if (first <= 10) {
        const long third = text::at(" ", entry, 3);
        return text::alltrim(third ? text::substr(entry, third + 1) : entry);
    }
    return text::alltrim(text::substr(entry, first + 1));
}

// G: a tariff as a build-up line.
void tariff(drop& d, const element_entry& e)
{
    const auto p = place_of(d, false);
    if (!p) return;
    xbase::table& t = d.doc;
    // Values used when the target row is not a calculation line, or when its table lacks the
    // column.
    double quantity = 0, norms = 1, frame = 1, hvr = 0;
    std::string norm;
    if (document::position_code(text::rtrim(key_of(t))) == "CC") {
        quantity = t.get("hoeveelhd").as_number();
        if (t.has_field("prod_norm")) norm = field(t, "prod_norm");
        if (t.has_field("aant_norm")) norms = t.get("aant_norm").as_number();
        if (t.has_field("prod_kader")) frame = t.get("prod_kader").as_number();
        if (t.has_field("hvrtarief")) hvr = t.get("hvrtarief").as_number();
    }
    d.src.getselection();
    d.cw.getcalc().addfromtarieven(e.calcset, e.level, e.number, p->item,
                                   tariff_description(e.text), quantity, p->line, p->wpakket, norm,
                                   norms, frame, hvr);
}

// Reads a column stored as number or as text alike and gives 0 for one the table lacks.
double number_of(const xbase::table& t, const char* name)
{
    if (!t.has_field(name)) return 0;
    const xbase::value v = t.get(name);
    return v.kind() == xbase::value_kind::number ? v.as_number() : text::val(v.as_string());
}

// The tariff numbers of the element's build-up components whose entry in the info list is
// checked: the list shows the components that exist and have a production or a quantity,
// in build-up order.
std::string checked_components(drop& d, const element_entry& e)
{
    master_data& data = d.w.data();
    const double set = text::val(e.calcset);
    xbase::table* pm = data.master_table("pm");
    if (!pm) return {};
    const xbase::position_guard keep(*pm);
    if (!data.zoekkoppeling(set, e.level, e.number)) return {};
    std::string chosen;
    int entry = 0;
    const std::string composite = text::rtrim(e.number);
    for (; !pm->eof() && text::rtrim(field(*pm, "wpakket")) == composite &&
           number_of(*pm, "calcset") == set && text::alltrim(field(*pm, "nivo")) == e.level;
         pm->skip()) {
        // The search for the component can move the link table, so its values are read first and
        // the table is put back afterwards.
        const long link = pm->recno();
        const std::string number = text::rtrim(field(*pm, "tarief"));
        const double production = number_of(*pm, "productie");
        const double quantity = number_of(*pm, "hoeveelhd");
        const std::string level = text::alltrim(field(*pm, "tnivo"));
        const bool exists =
            data.zoekelement(number_of(*pm, "tcalcset"), level.empty() ? "00" : level, number);
        pm->go(link);
        // Skipped without raising `entry`, which must stay equal to the position in the list: if
        // the second of three components has no production and no quantity, the third is entry 1.
        if (!exists || (production == 0 && quantity == 0)) continue;
        if (d.src.lvinfo_checked(entry)) chosen += number + "|";
        ++entry;
    }
    return chosen;
}

// H: an element as build-up lines.
void element(drop& d, const element_entry& e)
{
    const auto p = place_of(d, true);
    if (!p) return;
    // The choice travels through these two window members and not as an argument, so they must be
    // set before `addfromelement` is called.
    d.w.tarievenselectie() = false;
    if (d.w.verkennerlistview() && d.src.lvinfo_visible()) {
        d.w.tarievenselectie() = true;
        d.w.tarievengeselecteerd() = checked_components(d, e);
    }
    d.cw.getcalc().addfromelement(int(text::val(e.calcset)), e.level, e.number, p->item, p->line,
                                  e.text);
    d.w.redraw();
    d.cw.set_changed();
}

// J: an inspection point as an inspection row of the item.
void inspection_point(drop& d)
{
    xbase::table& t = d.doc;
    if (!d.l.iskeuringsplan || !full_item_row(t)) return;
    std::string number = d.src.nodx_key();
    if (!number.empty()) number.pop_back();
    number = text::alltrim(number);
    const std::string part = field(t, "bestekdeel"), key = key_of(t);
    {
        const xbase::position_guard keep(t);
        const long here = t.recno();
        // Looks from the current row in both directions through the rows with the same part and
        // key, which relies on these standing next to each other in the active order.
        for (int dir : {1, -1}) {
            t.go(here);
            while (!t.eof() && !t.bof() && field(t, "bestekdeel") == part && key_of(t) == key) {
                if (text::alltrim(field(t, "hoofdcode")) == number) {
                    xakkoord("Dit volgnummer bestaat al.", "", 64);
                    return;
                }
                t.skip(dir);
            }
        }
    }
    const std::string alias = text::lower_ascii(d.src.currentalias());
    xbase::session& s = d.cw.session();
    if (!s.used(alias)) return;
    xbase::table& plan = s.get(alias);
    const xbase::position_guard keep_plan(plan);
    plan.clear_filter();
    for (plan.go_top(); !plan.eof(); plan.skip())
        if (text::alltrim(field(plan, "volgnummer")) == number) break;
    if (plan.eof()) return;
    // The remark takes precedence; the description is used when it is blank.
    const std::string remark = text::rtrim(field(plan, "opmerking"));
    const bool opz = alias == "planopz";
    add_row(t, "23", text::left(key, 6) + "KP",
            {{"hoofdcode", xbase::value(opz ? number : field(plan, "volgnummer"))},
             {"tekstrtf", xbase::value(remark.empty() ? field(plan, "omschr") : remark)},
             {"aard_regel", xbase::value(std::string("4"))},
             {"code_aanw", xbase::value(std::string("9"))},
             {"kptijdstip", plan.get("tijdstip")},
             {"kpactie", plan.get("actie")}});
    // Writes to the row `add_row` has just appended; the guard on the document ended with its
    // block above, so the table still stands there.
    if (opz) {
        if (t.has_field("kpfreq")) t.set("kpfreq", plan.get("frequentie"));
        if (t.has_field("kpverslag")) t.set("kpverslag", plan.get("verslag"));
    }
    d.w.redraw();
    d.cw.set_changed();
}

// L: a cost centre as a cost-split row.
void cost_centre(drop& d)
{
    if (d.l.fold_mode != "ADMI" || d.l.fold_romp != 6) {
        xakkoord("Kostenverdelingsregels kunnen toegevoegd worden in 'Beeld - Kostenverdeling'.",
                 "Toevoegen", 64);
        return;
    }
    const std::string node = d.src.nodx_text();
    const std::string number = front_number(node);
    if (!document::add_cost_split_row(d.doc, number,
                                      text::alltrim(text::substr(node, text::len(number) + 1))))
        return;
    d.w.redraw();
    d.cw.set_changed();
}

element_entry list_entry(explorer_source& src, int row)
{
    // Four blanks after the number give the text the shape `tariff_description` cuts by its third
    // blank.
    const std::string number = text::alltrim(src.list_cell(row, 3));
    return {number, src.list_cell(row, 4), text::alltrim(src.list_cell(row, 5)),
            number + "    " + src.list_cell(row, 2)};
}

element_entry tree_entry(explorer_source& src)
{
    // The first six characters of the tag hold the set, the rest the number.
    const std::string tag = src.nodx_tag();
    return {text::substr(tag, 7), text::left(tag, 6), src.getparentnivo(), src.nodx_text()};
}

void element_source(drop& d, const element_entry& e)
{
    if (e.level == "00" && !d.l.level)
        tariff(d, e);
    else
        element(d, e);
}

// The case that fits the source; false when it ended the drop before the end steps.
bool run_case(drop& d)
{
    const std::string alias = text::upper_ascii(d.src.currentalias());
    const std::string caption = text::upper_ascii(d.src.caption());
    const std::string control = d.src.control();
    // Another form inserts nothing, but true lets the end steps run.
    if (!contains(text::upper_ascii(d.src.form_name()), "CATALOGUS")) return true;
    if (alias.empty()) return true;
    // Both lists share the alias "CAT" and differ by caption; a caption with both words counts as
    // the deficode list.
    if (alias == "CAT" && contains(caption, "DEFICODE")) {
        return deficode(d);
    } else if (alias == "CAT" && contains(caption, "CATALOGUS")) {
        main_code(d);
    } else if (alias.starts_with("BESTEK")) {
        reference_document(d);
    } else if (alias == "BHRPAKKET") {
        work_package(d);
    } else if (alias == "TARI" || alias == "PAKK") {
        if (control == "list") {
            // The first selected row goes in by itself and the loop below adds later selected
            // ones, so none is inserted twice. Without a selection the current row is used.
            int row = -1;
            for (int r = 0; r < d.src.list_count(); ++r)
                if (d.src.list_selected(r)) {
                    row = r;
                    break;
                }
            if (row < 0) row = d.src.list_index();
            if (row < 0) return true;
            element_source(d, list_entry(d.src, row));
            for (int r = row + 1; r < d.src.list_count(); ++r)
                if (d.src.list_selected(r)) element_source(d, list_entry(d.src, r));
        } else
            element_source(d, tree_entry(d.src));
    } else if (alias == "VGPLAN" || alias == "VGABOMA") {
        if (!d.l.isvgplan || part_of(d.doc) != "23") return true;
        // The library opened for this entry depends on the alias; after the insertion it is opened
        // again with false, whichever one was used.
        document::open_risk_library(d.cw.session(), d.w.lines().data_folder(), alias == "VGABOMA");
        if (bestek_content* content = d.w.content(); content && d.cw.session().used("vgplan")) {
            const std::string item = text::left(key_of(d.doc), 6);
            if (control == "list" && d.src.list_index() >= 0)
                content->addvgplanknelpunt(d.src.list_cell(d.src.list_index(), 1), item, {}, {},
                                           500);
            else if (control != "list") {
                std::string key = d.src.nodx_key();
                // The last character of the node key is the phase, the rest the key of the entry.
                // A list entry passes no phase.
                const std::string phase = key.empty() ? std::string() : key.substr(key.size() - 1);
                if (!key.empty()) key.pop_back();
                content->addvgplanknelpunt(key, item, {}, {}, 500, phase);
            }
        }
        d.w.redraw();
        d.cw.set_changed();
        document::open_risk_library(d.cw.session(), d.w.lines().data_folder(), false);
    } else if (alias == "PLANDIR" || alias == "PLANOPZ") {
        inspection_point(d);
    } else if (alias == "IMAG" && contains(caption, "IMAG")) {
        if (control != "list" && contains(key_of(d.doc), "CC")) {
            d.cw.getcalc().setimagtijdnorm(front_number(d.src.nodx_text()));
            d.cw.set_changed();
        }
    } else if (alias == "KOSTPLAATS") {
        cost_centre(d);
    }
    return true;
}

} // namespace

void dragdrop(explorer_drop_window& w, explorer_source& source,
              std::optional<std::pair<int, int>> at, int ruler_height)
{
    drop_window& lw = w.lines();
    clipboard_window& cw = lw.clipboard();
    xbase::session& s = cw.session();
    // The drag string is consumed by every drop, inserted or refused.
    const std::string dragdata = w.dragdata();
    w.dragdata().clear();
    // Runs on each return below, the refusals included, so the window cannot keep the flag that is
    // set further down.
    struct end_guard
    {
        explorer_drop_window& w;
        ~end_guard() { w.set_noactivatecat(false); }
    } end{w};
    if (!s.used(cw.alias())) return;
    int x = 0, y = w.caret_top();
    if (at) {
        x = at->first;
        y = at->second - ruler_height;
    }
    if (cw.testforeditobject()) return;
    locals& l = cw.window_locals();
    if (l.isreadonly) {
        xakkoord("Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.", "", 64);
        return;
    }
    const std::string alias = text::upper_ascii(source.currentalias());
    const bool elements = alias == "TARI" || alias == "PAKK";
    // With administration active three kinds of drop still pass: tariffs and elements while
    // `fold_risico` is 2, a window with `bestekswijziging` on, and cost centres.
    if (!(l.fold_risico == 2 && elements) && l.s_admin && !w.bestekswijziging() &&
        alias != "KOSTPLAATS") {
        xakkoord("Administratie is actief. U kunt dit bestek niet wijzigen.", "", 64);
        return;
    }
    if (!l.s_tari_aut) {
        xakkoord("Dit bestek is gefixeerd.", "", 64);
        return;
    }
    // A drag of document lines wins over the explorer entry and needs none of the preparation
    // below.
    if (!dragdata.empty()) {
        oledragdrop(lw, dragdata, 0, x, y);
        return;
    }
    w.tarievenselectie() = false;
    w.set_noactivatecat(true);
    cw.finish_edit();
    cw.clear_selection();
    if (at) {
        lw.verplaatsen(y, x);
        w.prepare_line();
    }
    xbase::table& doc = s.select(cw.alias());
    drop d{w, source, cw, doc, l, bool(at), x, y};
    // False leaves the table and window as the case left them; `deficode` has then done its own
    // finishing or has refused.
    if (!run_case(d)) return;
    s.select(cw.alias());
    if (l.bestektree) lw.refresh_structure(0);
    lw.activate();
    w.tarievenselectie() = false;
    w.tarievengeselecteerd().clear();
}

} // namespace tarnok

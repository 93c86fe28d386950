// The copy command of a document window: the row selection copied into the program's
// clipboard table, handed to other programs as RAW text, or freed (cut and delete).

#include "content/program_clipboard.h"
#include "app/datafolder/temp_tables.h"
#include "app/procedures/questions.h"
#include "content/references.h"
#include "content/rows_p.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <set>
#include <vector>

namespace tarnok {

using content::field;

namespace {

// A table without the column counts as having nothing selected, so the loops below can ask this of
// any document table.
bool selected(const xbase::table& t)
{
    return t.has_field("selected") && t.get("selected").as_logical();
}

// Columns the table lacks are passed over, which lets free_row name them all for every kind of
// document table.
void set_text(xbase::table& t, const char* name, const std::string& value)
{
    if (t.has_field(name)) t.set(name, xbase::value(value));
}

// The paragraphs whose head and first line a cut keeps: the fixed opening paragraphs.
bool fixed_paragraph(const xbase::table& t, const locals& l)
{
    // With s_nota set no paragraph is fixed, whatever its number.
    if (l.s_nota) return false;
    const std::string part = field(t, "bestekdeel");
    const std::string paragraph = text::left(field(t, "indicatief"), 2);
    // Two-character strings are compared as text, which gives number order as long as both have
    // two digits. In part "10" with version 2005, "07" is kept and "08" is not; before 2005
    // everything up to "11" is kept.
    if (part == "11") return paragraph <= "06";
    if (part == "10") return paragraph <= (l.s_versie >= 2005 ? "07" : "11");
    if (part == "21") return paragraph <= "02";
    return false;
}

// Only the first six characters of the key count, so every row of a fixed item matches. The
// padding lets a short number meet its entry: "91" becomes "91    ". In a calculation-only table
// the one fixed item is 919990.
bool fixed_tail_item(const std::string& key, const locals& l, bool calculation_only)
{
    const std::string number = text::left(key, 6);
    if (calculation_only) return number == "919990";
    static const std::set<std::string> fixed = {"91    ", "918870", "918880", "919990",
                                                "929990", "939990", "949990"};
    return fixed.count(text::padr(number, 6)) > 0;
    (void)l;
}

bool calculation_only_table(const xbase::table& t)
{
    // A defi_inh column three wide marks the calculation-only table. The has_field test stands
    // first, so the width is read only from a column that exists.
    return t.has_field("defi_inh") && t.field(t.require_field("defi_inh")).width == 3;
}

// The buffer made anew from the selected rows, with every column of the document.
void write_buffer(clipboard_window& w, xbase::table& doc)
{
    xbase::session& s = w.session();
    // The previous buffer goes before the new one is made, so rows of two copies never mix.
    delrawcopytemp(&s);
    // Before the start-up set the temp tables' paths there is no buffer to write.
    if (_rawcopytemp.empty()) return;
    write_copy_buffer(s, doc, _rawcopytemp + ".dbf");
    w.checkkopiebuffer(w.alias(), w.window_locals().s_versie);
    // Making and checking the buffer works with a second table, so the document is selected again
    // before going on.
    s.select(w.alias());
    // The marker is set last, once the table it announces exists. On the early return above, the
    // clipboard keeps the empty text copy_rows gave it.
    w.set_clipboard_text("9999999999999");
}

// The item families a removal touches: a heading's own number; for an item its zero
// item and the follow-up items after it.
void collect_items(xbase::table& doc, std::vector<std::string>& removed,
                   std::vector<std::string>& families)
{
    // Both lists keep the order of first meeting and hold a number once, though an item has many
    // rows. Items 101012 and 101013 leave families 101010, 101012, 101013: the zero item is added
    // ahead of the follow-up, and recompute_families relies on that order.
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        if (!selected(doc) || field(doc, "bestekdeel") != "23") continue;
        const std::string number = text::left(field(doc, "indicatief"), 6);
        if (text::alltrim(number).empty()) continue;
        auto add = [](std::vector<std::string>& list, const std::string& n) {
            if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
        };
        if (content::is_item(number)) {
            add(removed, number);
            add(families, text::left(number, 5) + "0");
        }
        add(families, number);
    }
}

// The record is blanked, not deleted, so record numbers stay valid during and after the loop that
// calls this. The columns set directly at the end, without set_text, must exist in the table.
void free_row(xbase::table& doc)
{
    for (const char* name :
         {"bestekdeel", "indicatief", "tekst", "hoofdcode", "defi_inh", "eenheid", "code_hvh",
          "code_aanw", "aard_regel", "opmaakcode", "versie_rb"})
        set_text(doc, name, "");
    doc.set("regelnr", xbase::value(0.0));
    doc.set("hoeveelhd", xbase::value(0.0));
    doc.set("selected", xbase::value(false));
}

void recompute_families(clipboard_window& w, const std::vector<std::string>& families)
{
    calc_interface& calc = w.getcalc();
    for (std::size_t i = 0; i < families.size(); ++i) {
        if (!content::is_item(families[i])) continue;
        std::size_t last = i;
        // The range runs on until the next family whose sixth character is "0". With 101010,
        // 101012, 101013, 101020 the first call covers 101010 to 101013, and 101020 begins a range
        // of its own.
        while (last + 1 < families.size() && text::substr(families[last + 1], 6, 1) != "0")
            ++last;
        calc.inschrijfprijzenrefresh(families[i], families[last], true, "", true);
    }
    // The totals are recalculated once, after the prices of all the families are refreshed.
    calc.recalcall();
}

bool any_calculation_line(xbase::table& doc)
{
    // The guard puts the current row back on both ways out. The caller has cleared the filter by
    // now, so hidden calculation lines count too.
    const xbase::position_guard keep(doc);
    for (doc.go_top(); !doc.eof(); doc.skip())
        if (field(doc, "bestekdeel") == "23" &&
            document::position_code(text::rtrim(field(doc, "indicatief"))) == "CC")
            return true;
    return false;
}

// The selected rows freed, in one undo step; the fixed rows stay.
void remove_selection(clipboard_window& w, xbase::table& doc, const std::string& start_part)
{
    locals& l = w.window_locals();
    undo_interface& journal = w.getundo();
    // The step opened here stays open until nieuwafsluiten at the end, so the reference changes
    // further down are undone together with the cut. The cut itself is recorded before any row
    // changes.
    journal.nieuw("Selectie wissen");
    journal.nieuweactie("KNIPPOST", "", "");
    const std::string selstart = w.selstart();
    // A selection key is two characters of part, six of number, then the position: in "23101010CC"
    // the ninth and tenth are "CC", a calculation line.
    const bool from_line = text::substr(selstart, 9, 2) == "CC";
    // These answers come from the row the table stands on, so they are taken before the loops
    // below move it.
    const bool keep_paragraph = fixed_paragraph(doc, l);
    const bool in_tail = field(doc, "bestekdeel") == "23" && !from_line;
    const bool calc_only = calculation_only_table(doc);
    // Without the filter, selected rows that are hidden from view are freed as well.
    doc.clear_filter();
    if (keep_paragraph || in_tail)
        for (doc.go_top(); !doc.eof(); doc.skip()) {
            if (!selected(doc)) continue;
            if (keep_paragraph && doc.get("regelnr").as_number() <= 1) {
                if (doc.get("regelnr").as_number() == 1) set_text(doc, "tekst", "");
                doc.set("selected", xbase::value(false));
            } else if (in_tail && field(doc, "bestekdeel") == "23" &&
                       fixed_tail_item(field(doc, "indicatief"), l, calc_only)) {
                doc.set("selected", xbase::value(false));
            }
        }
    // The anchor: the row before the first one in scope.
    long anchor = 0;
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        if (selected(doc)) break;
        anchor = doc.recno();
    }
    std::vector<std::string> removed, families;
    if (start_part == "23") {
        // The numbers must be gathered before the rows are freed, since freeing blanks them.
        collect_items(doc, removed, families);
        if (text::substr(selstart, 9, 2) == "00")
            for (const std::string& item : removed)
                w.getcalc().opslagelementencheck(item);
    }
    for (doc.go_top(); !doc.eof(); doc.skip())
        if (selected(doc)) free_row(doc);
    for (doc.go_top(); !doc.eof(); doc.skip())
        if (doc.has_field("selected") && selected(doc)) doc.set("selected", xbase::value(false));
    if (anchor > 0) {
        doc.go(anchor);
        doc.skip();
    } else {
        doc.go_top();
    }
    // When nothing follows the anchor the step runs off the end, and the last row becomes the
    // current one.
    if (doc.eof()) doc.go_bottom();
    const long current = doc.recno();
    // Prices are refreshed only when iscalcauto is 2 and a calculation line is left somewhere in
    // the document.
    if (start_part == "23" && l.iscalcauto == 2 && any_calculation_line(doc))
        recompute_families(w, families);
    if (start_part == "23" && !from_line) {
        // One variable serves all the items, so the question about the stars is put at most once
        // for the whole removal. A cut that began on a calculation line skips this, and references
        // stay as they are.
        int ask = verwijzing_vragen;
        for (const std::string& item : removed)
            verwijzingenomnummeren(doc, journal, item, "******", ask);
    }
    if (current <= doc.reccount()) doc.go(current);
    w.selstart().clear();
    w.selend().clear();
    w.redraw();
    w.structure_changed();
    journal.nieuwafsluiten();
}

} // namespace

xbase::table& write_copy_buffer(xbase::session& s, xbase::table& doc,
                                const std::filesystem::path& file)
{
    {
        // The inner block ends the guard before the buffer is opened, so the document is back on
        // its row by then. Filter and order are off for the copy: hidden selected rows come along,
        // in physical order.
        const xbase::position_guard keep(doc);
        doc.clear_filter();
        doc.set_order("");
        xbase::copy_options rows;
        rows.condition = [&doc] { return selected(doc); };
        xbase::copy_to(doc, file, rows);
    }
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    return s.open(file, "_rawcopytemp", exclusive);
}

void copy_rows(clipboard_window& w, const std::string& type)
{
    xbase::session& s = w.session();
    if (!s.used(w.alias())) return;
    locals& l = w.window_locals();
    // This refusal concerns the cut alone and comes before the clipboard is touched.
    if (!l.s_tari_aut && type == "X") {
        xakkoord("Dit bestek is gefixeerd.", "", 64);
        return;
    }
    w.hide_caret();
    // The destructor shows the caret again on every return below, the early ones included.
    struct caret_back
    {
        clipboard_window& w;
        ~caret_back() { w.show_caret(); }
    } caret{w};
    // Selected text within a line goes before selected rows: it is handled by tekstkopieren, and
    // no row is touched.
    if (w.sellength() != 0 && (type == "C" || type == "X")) {
        w.tekstkopieren(type == "X");
        return;
    }
    // The clipboard is emptied before the remaining checks, so a copy that stops at one of them
    // leaves no old text to paste. A delete empties it as well.
    w.set_clipboard_text("");
    w.clear_cliptext();
    xbase::table& doc = s.select(w.alias());
    if (!doc.has_field("selected")) return;
    // Without a begun selection myselect is called to make one. For "U" it is not, and only rows
    // already marked are taken.
    if (w.selstart().empty() && type != "U") w.myselect(type != "C");
    const std::string part = field(doc, "bestekdeel");
    if ((text::alltrim(field(doc, "indicatief")).empty() && type != "U") || part == "22") return;
    w.statusbar(type == "del" ? "Bezig met verwijderen van selectie"
                : type == "C" ? "Bezig met kopiëren selectie"
                              : "Bezig met knippen selectie");
    // A delete skips the count and the buffer, so the rows of an earlier copy stay in the table.
    if (type != "del") {
        long count = 0;
        {
            const xbase::position_guard keep(doc);
            doc.clear_filter();
            // A count: the physical order is the quick one.
            doc.set_order("");
            for (doc.go_top(); !doc.eof(); doc.skip())
                count += selected(doc);
        }
        if (count == 0) return;
        if (type == "U")
            w.copy_raw_text();
        else
            write_buffer(w, doc);
        s.select(w.alias());
    }
    const bool removal = type == "X" || type == "del";
    std::string refusal;
    // The refusal comes after the copying: a cut in a read-only document still leaves its rows in
    // the buffer, and only the removal is dropped.
    if (removal && l.isreadonly)
        refusal = "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.";
    else if (removal && l.s_admin)
        refusal = "Administratie is actief. U kunt dit bestek niet wijzigen.";
    if (!refusal.empty()) xakkoord(refusal, "Knippen", 64);
    if (!removal || !refusal.empty()) {
        w.clear_selection();
        return;
    }
    // The part where the selection began decides which follow-up work is done; the part of the
    // current row stands in when there is no start key.
    const std::string start_part = text::left(w.selstart(), 2);
    remove_selection(w, doc, start_part.empty() ? part : start_part);
}

} // namespace tarnok

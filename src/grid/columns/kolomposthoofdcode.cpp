/*
 * Edits one cell that serves two purposes, chosen by fold_mode: in KEUR it holds the sequence
 * number of a line, elsewhere the main code of an item. A changed sequence number is checked for
 * duplicates within its item and written to the matching lines. A main code rebuilds the item: the
 * old rows are noted, the new item is inserted, and the old rows are blanked after that succeeds.
 * startedit sets nieuw and nieuwepostnr, on which storing and escape depend.
 */
#include "app/procedures/questions.h"
#include "document/bestek.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/typed_item.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/item_columns.h"
#include "grid/document_window.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <vector>

namespace tarnok {

using columns::row;

namespace {

// A main code of the open catalogue begins so.
bool in_catalogue(document_window& w, const std::string& prefix)
{
    // Without an open catalogue the answer is false, so a code not ending in 99 then counts as
    // unknown.
    xbase::table* cat = w.catalogue();
    if (!cat || !cat->has_field("hoofdcode")) return false;
    xbase::position_guard keep(*cat);
    // The filter is lifted so that codes outside the current selection are found too.
    cat->clear_filter();
    for (cat->go_top(); !cat->eof(); cat->skip())
        if (cat->get("hoofdcode").as_string().starts_with(prefix)) return true;
    return false;
}

// A chosen catalogue line's code, padded with nines to six characters.
std::string picked_code(const std::string& line)
{
    // A line with 6101, a blank and a description gives 6101, which becomes 610199.
    std::string code = text::alltrim(line);
    if (const auto blank = code.find(' '); blank != std::string::npos) code.resize(blank);
    return text::padr(text::left(code, 6), 6, U'9');
}

// Up to two characters make a heading, so 12 is one and 12.1 is not; an empty code counts as a
// heading too.
bool sub_heading(const std::string& code)
{
    return text::len(text::alltrim(code)) <= 2;
}

} // namespace

kolomposthoofdcode::kolomposthoofdcode()
{
    editlengte = 6;
    editkarakters = "0123456789";
    uitlijnen = 1;
}

std::optional<bool> kolomposthoofdcode::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    if (l.s_admin) return false;
    const row r(w);
    if (l.fold_mode == "KEUR") return r.position == "KP" || nieuw;
    if (columns::administration_module(l)) return false;
    return r.item_row() && r.six_characters() && !r.special_tail() && !r.item.starts_with("96");
}

void kolomposthoofdcode::startedit(std::string_view word)
{
    kolom::startedit(word);
    geenundo = true;
    // Cleared at each start, or store_main_code would work on the item number of an earlier edit.
    nieuwepostnr.clear();
    editkarakters = id == "kpvolgnummer" ? ".0123456789" : "0123456789";
    if (!parent) return;
    if (word == "nieuwkpregel") {
        nieuw = gewijzigd = true;
        afdruk.clear();
        bewaar.clear();
        return;
    }
    document_window& w = parent->window();
    const row r(w);
    // An item without a main code is treated as new, and its number is kept because
    // store_main_code prefers it to the number under the caret.
    if (r.item_row() && text::alltrim(record_view(w.document_table()).text("hoofdcode")).empty()) {
        nieuwepostnr = r.item;
        nieuw = gewijzigd = true;
        bewaar.clear();
        zetmessage("Voer de gewenste hoofdcode in; Toets <F3> voor het hoofdcode-overzicht");
    }
}

void kolomposthoofdcode::opslaan()
{
    if (!parent) return;
    if (parent->window().getlocals().fold_mode == "KEUR")
        store_sequence_number();
    else
        store_main_code();
}

void kolomposthoofdcode::store_sequence_number()
{
    document_window& w = parent->window();
    xbase::table& t = w.document_table();
    const std::string typed = text::alltrim(afdruk);
    const record_view r(t);
    if (!nieuw) {
        const bool was_heading = sub_heading(r.text("hoofdcode"));
        // Headings and sequence numbers cannot turn into each other: 12 to 12.1 is refused, and so
        // is 12.1 to 12.
        if (!was_heading && sub_heading(typed)) {
            xakkoord("Dit volgnummer mag niet in een tussenhoofd veranderd worden", "", 64);
            escape();
            return;
        }
        if (was_heading && !sub_heading(typed)) {
            xakkoord("Dit tussenhoofd mag niet in een volgnummer veranderen", "", 64);
            escape();
            return;
        }
    }
    if (nieuw) {
        // A new line belongs to the item, wherever the caret stood when it was opened.
        const std::string refused = document::write_new_point(t, r.item(), typed);
        if (!refused.empty()) {
            xakkoord(refused, "", 64);
            escape();
            return;
        }
    } else {
        const long reference = t.recno();
        const std::string part = r.part(), ind = r.indicatief();
        bool duplicate = false;
        {
            // Searches forward and then backward from the edited line, stopping at the first
            // record of another part or item. This relies on the lines of one item standing next
            // to each other.
            xbase::position_guard keep(t);
            t.clear_filter();
            for (t.go(reference), t.skip(); !t.eof() && !duplicate; t.skip()) {
                const record_view o(t);
                if (o.part() != part || o.indicatief() != ind) break;
                duplicate = o.text("hoofdcode") == typed;
            }
            t.go(reference);
            for (t.skip(-1); !t.bof() && !duplicate; t.skip(-1)) {
                const record_view o(t);
                if (o.part() != part || o.indicatief() != ind) break;
                duplicate = o.text("hoofdcode") == typed;
            }
        }
        if (duplicate) {
            xakkoord("Dit volgnummer bestaat al.", "", 64);
            escape();
            return;
        }
        // Read after the guard has closed, when the table is back on the edited line.
        const std::string wpakket = r.text("wpakket"), code = r.text("hoofdcode");
        std::vector<long> same;
        {
            // The matching lines are collected before the first write, so that changing hoofdcode
            // cannot upset the walk.
            xbase::position_guard keep(t);
            for (t.go_top(); !t.eof(); t.skip()) {
                const record_view o(t);
                if (o.part() == part && o.indicatief() == ind && o.text("wpakket") == wpakket &&
                    o.text("hoofdcode") == code)
                    same.push_back(t.recno());
            }
        }
        for (long n : same) {
            t.go(n);
            t.set("hoofdcode", typed);
            t.set("wpakket", typed);
        }
        t.go(reference);
    }
    w.zetpositie();
    w.mypaint();
    huidigerecordgezet = true;
}

void kolomposthoofdcode::store_main_code()
{
    document_window& w = parent->window();
    xbase::table& t = w.document_table();
    const row r(w);
    if (!r.item_row() || (text::rtrim(afdruk) == text::rtrim(bewaar) && !nieuw)) return;
    std::string code = text::alltrim(afdruk);
    std::string message;
    bool refused = false;
    // A code under six characters is refused without a message: an existing item gets its old code
    // back, a new one goes on to the catalogue.
    if (text::len(code) < 6) {
        refused = true;
    } else if (!code.ends_with("99") && !in_catalogue(w, code)) {
        message = "Deze hoofdcode bestaat niet";
        // Sets where the catalogue opens: 610777 becomes 6107 if some code begins so, otherwise
        // 61.
        code = in_catalogue(w, text::left(code, 4)) ? text::left(code, 4) : text::left(code, 2);
    } else if (code == "610501" && !r.item.starts_with("95")) {
        message = "Het bestekspostnummer van een stelpost moet met \"95\" beginnen.";
    }
    if (!message.empty()) xakkoord(message, "Toevoegen", 48);
    if (refused || !message.empty()) {
        if (!nieuw) {
            afdruk = bewaar;
            w.afdrukken_regel();
            return;
        }
        const std::string chosen = w.catalogusmodal("cat", code, {});
        if (text::alltrim(chosen).empty()) {
            escape();
            return;
        }
        code = picked_code(chosen);
    }
    const std::string item = nieuwepostnr.empty() ? r.item : nieuwepostnr;
    undo_interface& journal = w.getundo();
    if (!nieuw) {
        journal.disabled = false;
        journal.nieuw("Andere hoofdcode kiezen");
        journal.nieuweactie("DIVERSE", "23", item);
        journal.nieuwafsluiten();
    }
    // The item's rows as they are, to be removed once the new item stands.
    std::vector<long> old_rows;
    {
        // Noted before the insert, since afterwards old and new rows would share the same item
        // number.
        xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip()) {
            const record_view o(t);
            if (o.part() == "23" && o.item() == item) old_rows.push_back(t.recno());
        }
    }
    bestek* b = w.getbestek();
    const bool built = b && b->insertbestekspost(item, code, "");
    if (!built) {
        // A refused insert leaves the item as it was.
        escape();
        afdruk = bewaar;
        if (parent->scm) parent->scm->verversen();
        huidigerecordgezet = true;
        opgeslagen = false;
        w.mypaint();
        return;
    }
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        // Goes by record number, so the insert must leave those numbers valid. Blanking comes
        // last, so a refused insert does not reach it.
        for (long n : old_rows) {
            t.go(n);
            t.blank();
        }
    }
    // With the old rows blank, the seek finds the new item, and the skip moves to the row after
    // the one found.
    if (document::seek_row(t, "23" + item)) t.skip();
    w.zetpositie();
    w.mypaint();
    huidigerecordgezet = opgeslagen = true;
}

void kolomposthoofdcode::escape()
{
    if (!parent) return;
    document_window& w = parent->window();
    // In KEUR mode escape touches no journal and just repaints: the whole window for a new line,
    // otherwise the line itself.
    if (w.getlocals().fold_mode == "KEUR") {
        if (nieuw)
            w.mypaint();
        else
            w.afdrukken_regel();
        return;
    }
    const row r(w);
    if (!nieuw || r.position != "00") return;
    // With nieuw cleared, a second escape returns early and does not undo another action. The
    // journal is enabled before the undo is asked of it.
    nieuw = gewijzigd = false;
    w.getundo().disabled = false;
    w.getundo().undo_last_and_forget();
    huidigerecordgezet = true;
}

void kolomposthoofdcode::afdrukken(int y)
{
    if (!parent || !parent->scherm_eerste) return;
    document_window& w = parent->window();
    const row r(w);
    const std::string code = record_view(w.document_table()).text("hoofdcode");
    if (r.item_row() && r.ind.size() >= 6 && r.ind[5] != ' ') {
        kolom::afdrukken(y);
        columns::draw(*this, y, text::left(code, 6));
    } else if (r.position == "KP" && r.regelnr == 1) {
        kolom::afdrukken(y);
        columns::draw(*this, y, code);
    }
}

} // namespace tarnok

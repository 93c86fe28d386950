// Storing a typed item number: a new item or heading, or another number for an item.
#include "app/procedures/questions.h"
#include "document/admi.h"
#include "document/bestek.h"
#include "document/document_table.h"
#include "document/head_record.h"
#include "document/locals.h"
#include "document/typed_item.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/item_columns.h"
#include "grid/document_window.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using columns::row;

namespace {

bool head_row(const record_view& r, bool variations_only)
{
    return r.part() == "23" && r.regelnr() == 0 && r.position() == "00" &&
           (!variations_only || r.text("versie_rb") == "*");
}

// The head row after `recno` in the order, 0 when none.
long next_head(xbase::table& t, long recno, bool variations_only)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    t.go(recno);
    // The loop starts with a skip, so the row at recno is not itself returned.
    for (t.skip(); !t.eof(); t.skip())
        if (head_row(record_view(t), variations_only)) return t.recno();
    return 0;
}

std::string pad2(int n)
{
    // Keeps two places, 7 becoming "07", so that a number built from it stays six characters long.
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The settlement code an item gets when it stops being a sub-item.
std::string main_item_code(const xbase::table& t, const std::string& entry)
{
    const record_view r(t);
    // Only unit GLD outside the 95 range gives "N": with GLD, "123450" gets "N" and "951000" gets
    // "V".
    return text::upper(r.text("eenheid")) == "GLD" && !entry.starts_with("95") ? "N" : "V";
}

bool has_cost_split(xbase::table& t, const std::string& item)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view r(t);
        // Only "FF" rows with an empty versie_rb count; the split of a marked row does not block a
        // variation.
        if (r.part() == "23" && text::rtrim(r.item()) == text::rtrim(item) &&
            r.position() == "FF" && r.text("versie_rb").empty())
            return true;
    }
    return false;
}

} // namespace

// Works in three stages: check the entry and settle clashes with used numbers, finish a refusal or
// a renumbering, and only then write a new item. An existing number is moved inside the first
// stage by omnummer. Every way out that changes nothing must drop the undo step opened near the
// top, or an empty step would stay behind.
bool kolompostnr::store_item()
{
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    undo_interface& journal = w.getundo();
    bestek* content = w.getbestek();
    const bool renumbering = !nieuw;
    const std::string typed = text::alltrim(afdruk);
    const std::string old = text::alltrim(bewaar);

    std::string entry = document::item_entry(afdruk);

    std::string message;
    // Separate from message: omnummer result 2 sets this without a text, so the entry is rolled
    // back like any refusal but no box is shown.
    bool refused = false;
    if (renumbering && l.s_admin) {
        // The administration keeps its rows under the old number: no renumbering then.
        message = "Administratie is actief. U kunt dit bestek niet wijzigen.";
    } else {
        message = document::item_entry_refusal(t, l, w.getadmi().bestekswijziging, entry,
                                               renumbering, old, typed);
        afdruk = entry;
    }
    journal.disabled = false;
    // Drops the step opened by the typing, so that the store is undone under its own name.
    journal.nieuwwissen();
    journal.nieuw("Bestekspost " + entry + (renumbering ? " omnummeren" : " toevoegen"));

    // With a nine-wide indicatief the item key has one more character after the number. It is
    // taken from the current row for lookups and is "1" for a newly written item.
    const bool notice = record_view(t).field_width("indicatief") == 9;
    // Lookups and omnummer move the table, so the edited row is remembered by record number and
    // updated after each successful move.
    long edited = t.recno();
    std::string nota_key;
    bool moved = false;
    // The item moved to the entry by the window's renumbering: a sub-item gets the code
    // "I", a main item loses it. False when cancelled (the buffer shows the old number).
    auto renumber = [&](const std::string& key, bool to_sub_item) {
        t.go(edited);
        // Result 1 means moved, 2 refused, and anything else cancelled. On 2 the lambda still
        // returns true, leaving the rollback to the common refusal block below.
        const int result = w.omnummer(false, afdruky, old, entry, key, false);
        if (result == 1) {
            edited = t.recno();
            moved = true;
            const bool included = record_view(t).text("code_hvh") == "I";
            if (content && to_sub_item && !included) content->setcodehvh(entry, "I");
            if (content && !to_sub_item && included)
                content->setcodehvh(entry, main_item_code(t, entry));
            if (to_sub_item) w.afdrukken_regel();
        } else if (result == 2) {
            refused = true;
        } else {
            journal.nieuwwissen();
            afdruk = bewaar;
            return false;
        }
        return true;
    };
    if (message.empty()) {
        // When the number was typed on a text line the work shifts to the head record, so that
        // edited and the old key refer to the head.
        if (renumbering && record_view(t).regelnr() > 0 && go_head_record(t)) edited = t.recno();
        if (notice) nota_key = std::string(1, record_view(t).ind(7));
        if (renumbering) {
            const std::string old6 = text::left(record_view(t).indicatief(), 6);
            const int answer = w.omnummervraag("Bestekspost " + old +
                                               " verplaatsen of kopiëren naar " + entry + "?");
            if (answer == 2) {
                // The drop's paste records its own step; this one would stay empty.
                journal.nieuwwissen();
                // The payload is alias, part with old number, and target, split by bars: moving
                // 123450 to 200010 gives "|23123450|200010" after the alias.
                w.oledragdrop(t.alias() + "|23" + old6 + "|" + entry);
                huidigerecordgezet = true;
                return true;
            }
            if (answer != 1) {
                journal.nieuwwissen();
                t.go(edited);
                w.afdrukken_regel();
                afdruk = bewaar;
                return false;
            }
        }
        const bool six = text::len(text::rtrim(entry)) == 6;
        const long found = document::first_item_head(t, entry + nota_key, l.s_admin);
        // The lookup may hit the very item being renumbered; that is no clash, and retyping its
        // number falls through without a move.
        const bool own = found == edited && renumbering;
        if (found && l.s_admin) {
            message = "Dit bestekspostnummer is al gebruikt voor een bestekswijziging.";
        } else if (found && !own && [&] {
                       xbase::position_guard keep(t);
                       t.go(found);
                       return text::rtrim(record_view(t).item()) == text::rtrim(entry);
                   }()) {
            // With the extra key character a number may occur twice. A new entry is told so if the
            // next head has the same number too; otherwise the user is sent to the menu.
            if (six && notice) {
                message =
                    !renumbering &&
                            [&] {
                                const long next = next_head(t, found, false);
                                if (!next) return false;
                                xbase::position_guard keep(t);
                                t.go(next);
                                return text::rtrim(record_view(t).item()) == text::rtrim(entry);
                            }()
                        ? "Bestekspost komt al 2 keer voor."
                        : "Voeg de wijzigingstekst toe met behulp van het menu.";
            } else if (six) {
                bool free = false;
                // Raises characters 4 and 5 and keeps the rest: for "123450" it tries "123460",
                // "123470" and so on up to "123990". If they are already "99" the loop does not
                // run and the entry is refused. The search only shows that room exists; the number
                // found is not passed on.
                for (int n = int(text::val(text::substr(entry, 4, 2))) + 1; n <= 99 && !free; ++n)
                    free = !document::first_item_head(
                        t, text::left(entry, 3) + pad2(n) + text::substr(entry, 6, 1), false);
                if (!free) {
                    message = "Bestekspost is al gebruikt en er zijn geen vrije nummers meer.";
                } else {
                    t.go(edited);
                    // Both calls pass the entry as old and new number, as the clash is on that
                    // number. A new item is placed one row lower than the cell, hence the added
                    // row height.
                    const int result = renumbering
                                           ? w.omnummer(false, afdruky, entry, entry, {}, false)
                                           : w.omnummer(true, afdruky + parent->ypixeltorow, entry,
                                                        entry, {}, true);
                    if (result == 1) {
                        edited = t.recno();
                        moved = true;
                        if (record_view(t).text("code_hvh") == "I" && content)
                            content->setcodehvh(entry, main_item_code(t, entry));
                        w.afdrukken_regel();
                    } else if (result == 2) {
                        message = " Postnummer is al gebruikt";
                    } else {
                        // Cancelled: the step goes and the buffer is emptied, and true is returned
                        // so that no refusal follows.
                        journal.nieuwwissen();
                        t.go(edited);
                        afdruk.clear();
                        return true;
                    }
                }
            } else if (!notice) {
                message = "Tussenpost is al gebruikt. Kies een ander nummer.";
            }
        } else if (six && entry[5] != '0') {
            // A sixth character other than "0" makes a sub-item: "123451" is one, "123450" is not.
            // Testing six first keeps entry[5] within the string. When renumbering, the edited row
            // is passed along; a new entry passes 0.
            message = document::sub_item_refusal(t, entry, nota_key, renumbering ? edited : 0);
            if (message.empty() && renumbering && text::rtrim(entry) != old) {
                if (!renumber({}, true)) return true;
            }
        } else if (renumbering && text::rtrim(entry) != old) {
            // Main items and short headings end here; unlike the sub-item call this passes the
            // nota key and lets an "I" code be replaced.
            if (!renumber(nota_key, false)) return true;
        }
    }
    // The checks above may have left the table elsewhere; what follows must act on the edited row.
    t.go(edited);
    if (!message.empty() || refused) {
        journal.nieuwwissen();
        if (!message.empty()) xakkoord(message, "", 48);
        // A refused new entry ends the pending variation and is painted away, while an existing
        // item gets its old number back in the cell.
        if (nieuw) {
            w.getadmi().bestekswijziging = false;
            w.mypaint();
        } else {
            afdruk = bewaar;
            w.afdrukken_regel();
        }
        return false;
    }
    if (renumbering) {
        // Retyping the number the item has changes nothing and leaves no step.
        if (!moved) journal.nieuwwissen();
        if (l.bestektree) w.bijwerken_structuur();
        return true;
    }

    // Recorded before any row is written, under the entry's number.
    journal.nieuweactie("NIEUWPOST", "23", entry);
    const std::string key = notice ? "1" : "";
    const std::string number = text::rtrim(entry);
    admi& administration = w.getadmi();
    if (administration.bestekswijziging) {
        // Checked before anything is written, so the refusal only has to drop the step and end the
        // variation mode.
        if (has_cost_split(t, number)) {
            journal.nieuwwissen();
            xakkoord("Bestekspost " + number +
                         " heeft een kostenverdeling.\n"
                         "Daardoor is het niet mogelijk een bestekswijziging toe te voegen.",
                     "", 48);
            administration.bestekswijziging = false;
            w.mypaint();
            return false;
        }
        document::write_variation_item(t, number, key);
        w.zetpositie();
        administration.bestekswijziging = false;
        w.execute("myChangeView('inschrijfprijzen')");
    } else if (text::len(number) <= 4) {
        // Up to four characters is a heading, "1234" for example; longer numbers are written as
        // items. A missing content object counts as a failed addition.
        if (!content || !content->addtussenhoofd(number)) {
            // Nothing was added: the step goes, and the entry ends as a refusal would.
            journal.nieuwwissen();
            w.mypaint();
            return false;
        }
        w.zetpositie();
    } else {
        document::write_new_item(t, number, key);
        w.zetpositie();
    }
    if (content) {
        content->legeregelsinvoegen();
        if (w.global.issap) content->setbedrijfsonderdeel();
    }
    administration.bestekswijziging = false;
    if (parent->scm) {
        // The refresh comes first, so that the row is looked up in the renewed screen content.
        parent->scm->verversen();
        parent->scm->zoekregel();
    }
    huidigerecordgezet = true;
    if (l.bestektree) w.bijwerken_structuur();
    return true;
}

} // namespace tarnok

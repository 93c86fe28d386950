// Build-up lines and work packages deleted from an item, and an item's build-up saved as a
// new work-package element of the master data.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "document/row_plain_text.h"
#include "document/undo_interface.h"
#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

std::string one_line(std::string s)
{
    // Line breaks are taken out, not replaced by a space, so that the text fits in a question.
    return text::alltrim(text::chrtran(s, "\r\n", ""));
}

bool in_list(const std::string& list, const std::string& code)
{
    // The commas around list and code make only whole entries match: with "00,CC" the code "C" is
    // not found. The empty code is refused beforehand, because in an empty list ",," would match.
    return !code.empty() && ("," + list + ",").find("," + code + ",") != std::string::npos;
}

// The number of the next work package of a main code after `last`, the highest one
// existing; empty when the sequence is used up.
std::string next_package_number(const std::string& main, const std::string& last)
{
    // Padding with zeros lets a plain main code be read as a full package number: "123456" becomes
    // "123456000", has no E in seventh place, and so leads to "123456E01". After "123456E07" comes
    // "123456E08".
    const std::string padded = text::padr(last, 9, U'0');
    if (text::substr(padded, 7, 1) != "E") return main + "E01";
    const int n = static_cast<int>(text::val(text::right(padded, 2)));
    if (n <= 0) return main + "E99";
    // Two digits are all there is, so after E99 the sequence is used up.
    if (n >= 99) return {};
    return main + "E" + text::padl(std::to_string(n + 1), 2, U'0');
}

} // namespace

void calc::delete_rows(table& t, const std::vector<long>& rows)
{
    // Rows are given by record number, which stays valid while others are deleted. The table is
    // left on the last deleted row, so the caller has to move it.
    for (long r : rows) {
        t.go(r);
        // The fields are emptied before the record is marked deleted, so nothing of the old line,
        // its key fields included, stays behind in it.
        t.blank();
        t.remove();
    }
    elements_count_ = -1;
}

void calc::record_delete(const std::string& caption, const std::string& item)
{
    // Must be called before the rows are deleted, while the item's build-up is still whole. The
    // step covers the whole item, not the one line. A window without a journal records nothing.
    if (undo_interface* undo = window_->undo()) {
        undo->nieuw(caption);
        undo->nieuweactie("WISCC", "23", item);
        undo->nieuwafsluiten();
    }
}

void calc::follow_build_up(bool after_delete)
{
    // Without automatic calculation (value 2) or a level, the item's price is left as it is.
    if (l_.iscalcauto != 2 && !l_.level) return;
    undo_interface* journal = window_->undo();
    // The journal is silent while the price is taken over, so that this adds no steps of its own
    // to the one for the deletion. The earlier state is put back, not simply switched on, because
    // the journal may have been disabled already.
    const bool was = journal && journal->disabled;
    if (journal) journal->disabled = true;
    prijsovernemen(0, false, true, after_delete);
    if (journal) journal->disabled = was;
}

void calc::after_line_delete(bool tariff_line, const std::string& number)
{
    // The item's price is brought up to date before the surcharges are calculated, and the screen
    // is repainted after both. `number` is used for a tariff line only.
    follow_build_up(true);
    berekenkramelopslagen();
    if (tariff_line) recalcopslagelemententarief(number);
    window_->repaint();
    window_->set_changed();
    window_->zetpositie();
}

void calc::deltarief()
{
    table& t = s_.select(alias_);
    if (t.eof() || !is_build_up_line(t)) return;
    // "O" is a surcharge element. It gets another question and, after deletion, no recalculation
    // of surcharges by tariff number.
    const bool element = trimmed_text(t, "aard_regel") == "O";
    const std::string number = text::alltrim(t.get("hoofdcode").as_string());
    const std::string question =
        element ? "Opslagelement " + one_line(document::row_plain_text(t)) + " verwijderen?"
                : "Tarief " + number + " verwijderen?";
    if (!window_->ask_yes_no(question, "Verwijderen")) return;
    record_delete(question, item_of(t));
    const long line = t.recno();
    const std::string ind = t.get("indicatief").as_string();
    // The row above is where the cursor goes afterwards, as the line itself will be gone. 0 stands
    // for no row above.
    t.skip(-1);
    const long above = t.bof() ? 0 : t.recno();
    t.go(line);
    // The line's continuation rows, those with the same `indicatief` and a `regelnr` above 1, go
    // with it. All are collected before any is deleted, because blanking a row removes the very
    // fields this loop tests.
    std::vector<long> rows{line};
    for (t.skip(1);
         !t.eof() && part(t) == "23" && t.get("indicatief").as_string() == ind && regelnr(t) > 1;
         t.skip(1))
        rows.push_back(t.recno());
    delete_rows(t, rows);
    if (above != 0)
        t.go(above);
    else
        t.go_top();
    after_line_delete(!element, number);
}

void calc::delwerkpakket()
{
    table& t = s_.select(alias_);
    if (t.eof()) return;
    const std::string code = text::alltrim(t.get("wpakket").as_string());
    // A line outside any package has no code, and nothing happens.
    if (code.empty()) return;
    if (!window_->ask_yes_no("Werkpakket " + code + " verwijderen?", "Verwijderen")) return;
    record_delete("Werkpakket " + code + " wissen", item_of(t));
    const std::string ind = t.get("indicatief").as_string();
    // A package is an unbroken run of rows with the same `indicatief` and package code. The same
    // code in another item does not belong to it.
    const auto in_package = [&] {
        return part(t) == "23" && t.get("indicatief").as_string() == ind &&
               text::alltrim(t.get("wpakket").as_string()) == code;
    };
    // The cursor may stand anywhere in the package, so first walk up to the row just above it. If
    // the package starts at the top of the table there is no such row, and the collecting starts
    // from the top.
    while (!t.bof() && in_package())
        t.skip(-1);
    const long above = t.bof() ? 0 : t.recno();
    if (above != 0)
        t.skip(1);
    else
        t.go_top();
    std::vector<long> rows;
    for (; !t.eof() && in_package(); t.skip(1))
        rows.push_back(t.recno());
    delete_rows(t, rows);
    if (above != 0)
        t.go(above);
    else
        t.go_top();
    after_line_delete(false, {});
}

void calc::bewaarwerkpakket()
{
    table& t = s_.select(alias_);
    const std::string title = "Werkpakket bewaren";
    // A package can only be made from an item with a full six-character number.
    if (t.eof() || text::substr(t.get("indicatief").as_string(), 6, 1) == " " ||
        text::len(item_of(t)) < 6) {
        window_->inform("De cursor moet voor een bestekspost staan om een werkpakket toe te "
                        "voegen...",
                        title, 16);
        return;
    }
    // Both tables are written to: `tari` gets the element and `pm` its links. Without either one
    // nothing is started.
    table* tari = data_.master_table("tari");
    table* pm = s_.find("pm");
    if (!tari || !pm) {
        window_->inform("De stamgegevens van de elementen zijn niet geopend.", title, 16);
        return;
    }
    // Puts the document back on the user's row on each early return below. The filter is cleared
    // so that hidden lines of the item are saved too.
    xbase::position_guard keep(t);
    t.clear_filter();
    const std::string item = item_of(t);
    t.set_order("zp1");
    // The first row of the item supplies code, level, unit and quantity; the walk over its lines
    // also starts from here.
    if (!t.seek(value(part(t) + text::left(t.get("indicatief").as_string(), 6)))) return;
    window_->status("Aanmaken werkpakket : ");
    const std::string main = text::alltrim(t.get("hoofdcode").as_string());
    // An item without a level counts as level "01".
    const std::string level = trimmed_text(t, "nivo").empty() ? "01" : trimmed_text(t, "nivo");
    const std::string unit = trimmed_text(t, "eenheid");
    const double item_quantity = numeric(t, "hoeveelhd");
    const double set = l_.calcset;

    // The plain main code is used if no element has it yet; only then is no sequence number
    // needed.
    std::string number = main;
    if (data_.zoekelement(set, level, main, false)) {
        std::string last = main;
        xbase::position_guard keep_tari(*tari);
        order_scope order(*tari, "tari_c");
        // The walk starts from the record that zoekelement found, so `tari` must not be moved in
        // between. Other levels are passed over without ending the walk. With 123456, E01 and E02
        // present, `last` ends at 123456E02 and the new number is 123456E03.
        const std::string prefix = text::left(main, 6);
        for (; !tari->eof() && numeric(*tari, "calcset") == set &&
               trimmed_text(*tari, "nummer").starts_with(prefix);
             tari->skip(1))
            if (level_of(*tari) == level) last = trimmed_text(*tari, "nummer");
        number = next_package_number(main, last);
    }
    // The candidate is looked up once more, so that an existing element does not get a double. The
    // main code needs no second look, as it was just found to be absent. Nothing has been written
    // yet.
    if (number.empty() || (number != main && data_.zoekelement(set, level, number, false))) {
        window_->status("");
        window_->inform("Er is geen volgnummer meer vrij voor een werkpakket van " + main +
                            "; er is niets bewaard.",
                        title, 48);
        return;
    }

    std::string description;
    std::vector<long> lines;
    for (t.skip(1); !t.eof() && part(t) == "23" && item_of(t) == item; t.skip(1)) {
        const std::string pos = position(t);
        // Positions outside the configured list are plain text and make up the description. Of the
        // others only real build-up lines count; package heads are left out.
        if (!in_list(settings_.regelsoort, pos)) {
            // Items inserted from the catalogue keep their text in the rich text only.
            std::string s = text::alltrim(text::left(document::row_plain_text(t), 50));
            // Line breaks disappear and braces become spaces, so each row gives one line of plain
            // text.
            s = text::chrtran(text::chrtran(s, "\r\n", ""), "{}", "  ");
            if (!text::alltrim(s).empty()) description += s + "\r\n";
        } else if (is_build_up_line(t) && !is_package_head(t)) {
            lines.push_back(t.recno());
        }
    }

    // The members are filled by position below, so their order must match that list. Everything is
    // read into memory before the first write.
    struct link
    {
        double set, production, frame, reference, quantity, factor;
        std::string level, number;
    };
    std::vector<link> links;
    int free = 0;
    for (long r : lines) {
        t.go(r);
        const double lset = numeric(t, "calcset");
        const std::string lnumber = trimmed_text(t, "hoofdcode"), llevel = level_of(t);
        // A tariff that is not in the master data cannot be linked. It is counted for the message
        // at the end and left out of the package.
        if (!data_.zoekelement(lset, llevel, lnumber, false)) {
            ++free;
            continue;
        }
        // getproductie takes no row, so the document table has to be selected and on this line
        // after the search in the master data.
        s_.select(alias_);
        t.go(r);
        links.push_back(
            {lset, getproductie(), numeric(t, "prod_kader"), numeric(t, "hvrtarief"),
             numeric(t, "hoeveelhd"),
             text::round(text::val(text::substr(t.get("tekst").as_string(), 52, 8)) / 10000, 2),
             llevel, lnumber});
    }

    // The element and its link rows go in together: a failed write takes back what it wrote.
    long element_row = 0;
    std::vector<long> link_rows;
    try {
        tari->append_blank();
        element_row = tari->recno();
        tari->set("calcset", set);
        tari->set("nummer", number);
        set_if(*tari, "opmerking", description);
        tari->set("eenheid_c", unit);
        tari->set("hoeveelhd", item_quantity);
        set_if(*tari, "elementsoo", "01");
        tari->set("nivo", level);
        tari->flush();
        for (const link& l : links) {
            pm->append_blank();
            // Noted directly after the append, so that a failure in one of the fields below still
            // finds this row in the list.
            link_rows.push_back(pm->recno());
            pm->set("calcset", set);
            pm->set("nivo", level);
            // `wpakket` points to the new element; `tcalcset`, `tnivo` and `tarief` together point
            // to the tariff it uses.
            pm->set("wpakket", number);
            pm->set("tcalcset", l.set);
            pm->set("tnivo", l.level);
            pm->set("tarief", l.number);
            pm->set("hoeveelhd", l.quantity);
            pm->set("productie", l.production);
            set_if(*pm, "prod_kader", l.frame);
            set_if(*pm, "hvrtarief", l.reference);
            set_if(*pm, "omr_factor", l.factor);
            set_if(*pm, "elementsoo", "01");
            set_if(*pm, "elementso2", "01");
        }
        pm->flush();
    } catch (const xbase::error&) {
        // The links are removed before the element. If the clean-up itself fails, that error is
        // swallowed so that the user still gets the message.
        try {
            for (long r : link_rows) {
                pm->go(r);
                pm->remove();
            }
            if (element_row != 0) {
                tari->go(element_row);
                tari->remove();
            }
        } catch (const xbase::error&) {
        }
        window_->status("");
        window_->inform("Het werkpakket " + number +
                            " kon niet in de stamgegevens worden "
                            "bewaard.",
                        title, 16);
        return;
    }

    const std::string rn = "\r\n";
    // The element is kept even when no tariff could be linked. If all lines were free tariffs,
    // this message is shown and not the one about finding none.
    if (free > 0)
        window_->inform("Het werkpakket is aangemaakt, maar het programma" + rn + "heeft " +
                            std::to_string(free) + " vrije tarieven aangetroffen!" + rn +
                            "Tarieven die niet worden gevonden in het tarievenbestand" + rn +
                            "worden niet toegevoegd aan een werkpakket.",
                        title, 48);
    else if (links.empty())
        window_->inform("Het werkpakket is aangemaakt, maar het programma" + rn +
                            "heeft geen tarieven aangetroffen!" + rn +
                            "Tarieven die niet worden gevonden in het tarievenbestand" + rn +
                            "worden niet toegevoegd aan een werkpakket.",
                        title, 48);
    // Shown with a point after the main code: "123456E03" becomes "123456.E03".
    window_->status("Werkpakket " + text::left(number, 6) + "." + text::substr(number, 7, 3) +
                    " aangemaakt");
    // The document is back on the user's row before the window opens the new element.
    keep.restore();
    window_->open_element(set, number, level);
    window_->packages_changed();
}

} // namespace tarnok

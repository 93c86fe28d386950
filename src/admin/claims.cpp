// Extra claims (part "27") and discounts (part "29"): adding and deleting an entry, its
// lines of a statement and their sums, and the completed flag of an item.

#include "admin/admi_object.h"

#include "admin/table_lock_p.h"
#include "app/datafolder/records.h"
#include "app/procedures/questions.h"
#include "document/claim_rows.h"
#include "document/document_table.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// Maps the entry kind to the part code that each row carries in `bestekdeel`. Adding, deleting and
// reporting go through this one mapping, so a row stored as a claim is also found again as a
// claim.
const char* part_of(bool claim)
{
    return claim ? "27" : "29";
}

std::string part_text(const xbase::table& t)
{
    return text::alltrim(t.get("bestekdeel").as_string());
}

// Characters 7 and 8 of `indicatief`, after the six of the date key. The padding makes a shorter
// value give blanks, which do not equal the "00" that `report_entries` asks for.
std::string position_of(const xbase::table& t)
{
    return text::substr(text::padr(t.get("indicatief").as_string(), 8), 7, 2);
}

// The description of a statement line: the plain text on one line.
std::string one_line(const std::string& rich)
{
    // Line ends are dropped without a space in their place, so the last word of one line joins the
    // first of the next. What is left is cut at 100 characters.
    std::string plain = rtf::rtf2tekst(rich);
    std::string out;
    for (char c : plain)
        if (c != '\r' && c != '\n') out += c;
    return text::left(out, 100);
}

// Skips a column the table does not have, so the same code serves tables with different sets of
// columns.
void set_if(xbase::table& t, std::string_view field, const xbase::value& v)
{
    if (t.has_field(field)) t.set(field, v);
}

} // namespace

void admi_object::addextradeclaratie()
{
    add_entry(true);
}

void admi_object::addkorting()
{
    add_entry(false);
}

bool admi_object::add_entry(bool claim)
{
    if (view_.testforeditobject() || l_.isreadonly) return false;
    // Only a claim can take the folder's date, and only with `s_admin` set and that date filled
    // in. A discount starts from today.
    text::date day = claim && l_.s_admin && !l_.fold_datum.empty() ? l_.fold_datum : today();
    // A closed period takes nothing more: the entry goes to the first open day.
    if (xbase::table* a = s_.find(admi_alias())) {
        const period_records& periods = records_.of(*a);
        const period_record* last = periods.find(periods.last_fixed());
        // With a last fixed period ending 31 March, an entry for 20 March moves to 1 April; one
        // for 5 April keeps its date.
        if (last && !last->end.empty() && day <= last->end) day = last->end + 1;
    }
    const std::string key = document::claim_key(day);
    const std::string part = part_of(claim);
    xbase::table& t = document();
    {
        // The lock spans both the search for the next sequence number and the two appends. Taken
        // later, it would let two users find the same number for one date.
        const detail::table_lock lock(t);
        if (!lock.held()) {
            xakkoord("Het bestek is in gebruik bij een andere gebruiker. Probeer het later "
                     "opnieuw.",
                     "", 48);
            return false;
        }
        const int sequence = document::next_claim_sequence(t, part, key);
        // The number has to fit the three characters of `wpakket` that `delete_entry` compares, so
        // 999 is the last one for a date.
        if (sequence > 999) {
            xakkoord(std::string("Er kunnen geen ") + (claim ? "extra declaraties" : "kortingen") +
                         " meer op deze datum worden toegevoegd.",
                     "", 48);
            return false;
        }
        const std::string number = document::claim_sequence_text(sequence);
        // An entry starts as two rows: `regelnr` 0, the heading that `report_entries` passes over,
        // and `regelnr` 1, the line whose amount is summed. Only the second gets a VAT code.
        for (double line : {0.0, 1.0}) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(part));
            t.set("indicatief", xbase::value(key + "00"));
            t.set("wpakket", xbase::value(number));
            t.set("regelnr", xbase::value(line));
            t.set("btw", xbase::value(line == 0 ? 0.0 : 1.0));
            set_if(t, "volgnr", xbase::value(double(sequence)));
        }
    }
    // The view is refreshed after the block above has ended, so the table lock is no longer held
    // while the user starts typing.
    view_.zetpositie();
    view_.redraw_all();
    host_.set_ischanged(true);
    view_.edit_first_column();
    return true;
}

void admi_object::delextradeclaratie()
{
    delete_entry(true);
}

void admi_object::delkorting()
{
    delete_entry(false);
}

// Removes the rows that share part, date key and sequence number with the current row. The checks
// and the question come first; nothing is changed until the user has answered "J".
void admi_object::delete_entry(bool claim)
{
    xbase::table& t = document();
    const std::string part = part_of(claim);
    if (part_text(t) != part || text::alltrim(t.get("indicatief").as_string()).empty()) return;
    const std::string key = text::left(t.get("indicatief").as_string(), 6);
    // A key that is no date (an entry brought in from elsewhere) lies in no period.
    const text::date day = document::claim_key_date(key);
    if (!day.empty() && istermijnlocked(day.dtos(), "notalk")) {
        xakkoord(std::string(claim ? "Deze extra declaratie" : "Deze korting") +
                     " zit in een afgesloten termijn. U kunt binnen deze termijn\r"
                     "geen gegevens meer wijzigen of toevoegen. \r"
                     "Met menukeuze Bestand - Eigenschappen kunt u termijnen verwijderen",
                 "Verwijderen", 64);
        return;
    }
    if (xakkoord(claim ? "Extra declaratie verwijderen?" : "Korting verwijderen?", "Verwijderen",
                 36) != "J")
        return;
    // Part, key and sequence are copied out of the row before the pointer moves, because both
    // walks below compare other rows with them.
    const std::string sequence = text::left(t.get("wpakket").as_string(), 3);

    // Where the caret goes: the row the view shows before the entry.
    long before = 0;
    {
        // This walk uses the view's own order and filter, so the row found is one the user can
        // see. The guard puts the pointer back, and `before` stays 0 when the entry comes first.
        const xbase::position_guard keep(t);
        while (!t.bof() && part_text(t) == part &&
               text::left(t.get("indicatief").as_string(), 6) == key &&
               text::left(t.get("wpakket").as_string(), 3) == sequence)
            t.skip(-1);
        before = t.bof() ? 0 : t.recno();
    }
    {
        // Rows the view hides belong to the entry all the same.
        const xbase::position_guard keep(s_, {host_.name()});
        const detail::table_lock lock(t);
        t.clear_filter();
        t.set_order(document::tag_zp1);
        // The record numbers are gathered first and the rows cleared afterwards, so the walk
        // through the order does not run over rows that are being changed.
        std::vector<long> rows;
        // The seek lands on the first row of the part and date. Other entries of that date lie in
        // the same run, so the sequence number is tested per row and does not end the loop.
        if (document::seek_row(t, part + key))
            for (; !t.eof() && part_text(t) == part &&
                   text::left(t.get("indicatief").as_string(), 6) == key;
                 t.skip())
                if (text::left(t.get("wpakket").as_string(), 3) == sequence)
                    rows.push_back(t.recno());
        for (long n : rows) {
            // `clearrec` is given the session and no row number, so the row must be made current
            // first.
            t.go(n);
            clearrec(s_);
        }
    }
    rows_removed(t, before);
}

void admi_object::initreportdeclaraties(bool tlalles, claim_sums& sums, xbase::table* report)
{
    report_entries(true, tlalles, sums, report);
}

void admi_object::initreportkortingen(bool tlalles, claim_sums& sums, xbase::table* report)
{
    report_entries(false, tlalles, sums, report);
}

// Here the sums are dropped. What remains are the rows in `_rawtemp`, if that table is open, and
// for claims the VAT totals kept in the object.
void admi_object::initreportdeclaraties(bool tlalles)
{
    claim_sums sums;
    report_entries(true, tlalles, sums, s_.find("_rawtemp"));
}

void admi_object::initreportkortingen(bool tlalles)
{
    claim_sums sums;
    report_entries(false, tlalles, sums, s_.find("_rawtemp"));
}

// One pass serves two uses. With `tlalles` every line dated up to `enddatum` goes to the report
// and `sums` is left alone; without it the amounts are summed and only lines from `startdatum` on
// are reported.
void admi_object::report_entries(bool claim, bool tlalles, claim_sums& sums, xbase::table* report)
{
    xbase::table* found = s_.find(host_.name());
    if (!found) found = s_.find("zp");
    if (!found) return;
    xbase::table& t = *found;
    // These totals are members and outlive the call, so they are cleared here. `sums` is added to
    // as it comes in, so the caller must pass it zeroed.
    if (claim) tmdeclbtwhoog = tmdeclbtwlaag = tmdeclbtwnul = 0;
    const std::string part = part_of(claim);
    const int decimals = l_.admi_hoevdecimalen;
    const xbase::position_guard keep(t);
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip()) {
        if (part_text(t) != part || t.get("regelnr").as_number() < 1 || position_of(t) != "00")
            continue;
        const text::date day = document::claim_key_date(t.get("indicatief").as_string());
        if (day.empty() || day > enddatum) continue;
        const double quantity = t.get("hoeveelhd").as_number();
        // A discount has no price of its own: its quantity is the amount.
        const double price = claim ? t.get("prijs").as_number() : 1.0;
        bool line = tlalles;
        if (!tlalles) {
            if (t.get("regelnr").as_number() == 1) {
                // The quantity is rounded before it is multiplied. With one decimal, 2.26 at 10.00
                // counts as 2.3 and gives 23.00.
                const double amount = text::round(text::round(quantity, decimals) * price, 2);
                const int vat = int(t.get("btw").as_number());
                double& before = claim ? sums.totextradeclaraties : sums.totkortingen;
                double& upto = claim ? sums.tmextradeclaraties : sums.tmkortingen;
                // For a period of 1 to 30 April, 100 on 20 March and 50 on 10 April give 100
                // before the period and 150 up to its end.
                if (day < startdatum) before += amount;
                upto += amount;
                if (claim && vat == 2) tmdeclbtwlaag += amount;
                if (claim && vat == 3) tmdeclbtwnul += amount;
            }
            line = day >= startdatum;
        }
        // Tested after the summing, so a call without a report table still fills the sums.
        if (!line || !report) continue;
        report->append_blank();
        set_if(*report, "bestekdeel", xbase::value(part));
        set_if(*report, "indicatief", xbase::value(text::rtrim(t.get("indicatief").as_string())));
        set_if(*report, "regelnr", xbase::value(t.get("regelnr").as_number() - 1));
        set_if(*report, "decltekst", xbase::value(one_line(t.get("tekstrtf").as_string())));
        set_if(*report, "eenheid", t.get("eenheid"));
        set_if(*report, "hoeveelhd", xbase::value(quantity));
        set_if(*report, "eh_prijs", xbase::value(price));
        set_if(*report, "bedrag", xbase::value(text::round(quantity * price, 2)));
        set_if(*report, "btw", t.get("btw"));
        set_if(*report, "wpakket", t.get("wpakket"));
    }
}

// Turns the flag of the current record over and gives the record before it the same value. Any
// value other than 1 becomes 1.
void admi_object::setafgerond()
{
    xbase::table& t = document();
    if (!t.has_field("afgerond") || t.eof()) return;
    const double flag = t.get("afgerond").as_number() == 1 ? 0.0 : 1.0;
    const long current = t.recno();
    t.set("afgerond", xbase::value(flag));
    t.skip(-1);
    // On the first record the step back reaches the beginning of the table, and only the record
    // itself is changed.
    if (!t.bof()) t.set("afgerond", xbase::value(flag));
    t.go(current);
    view_.knopaanpassen("mnuAfgerond");
    view_.redraw_line();
}

} // namespace tarnok

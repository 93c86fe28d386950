/*
 * Prints the body rows of the progress statement, the final account and the period overview. The
 * record lines `termijnregel` and `afrekenregel` take the current row and split on `bestekdeel`:
 * "27" and "29" go out as claims and discounts, other parts as items or headings. The total and
 * amount lines print what the caller hands them, in the columns the record lines use. In a record
 * line the columns come first and the fitted text last, because a text that wraps moves y down.
 * Bold is shared state on the print control, so a function that switches it on must see it
 * switched off again.
 */
#include "print/layouts/statement_lines.h"

#include "app/procedures/amounts.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"

namespace tarnok {

using namespace admi_rules;

namespace {

// A text shorter than the prefix is simply no match, because `substr` from 0 stops at the end of
// the text; an empty prefix matches everything.
bool begins(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool begins_any(std::string_view s, std::initializer_list<std::string_view> prefixes)
{
    for (std::string_view p : prefixes)
        if (begins(s, p)) return true;
    return false;
}

void plain(vsview& s)
{
    // `summary_row` leaves bold on for its text and relies on this call at the end of
    // `termijnregel` to end it.
    s.fontbold(false);
    s.fontunderline(false);
}

// The claim or discount text: the claim's own text where the table has it.
std::string claim_text(const print_job& job, const print_row& row)
{
    // Without a claim text column in the print table the row's ordinary text stands in, so the
    // line is not left without a caption.
    return prepared(job.rawtemp.has_decltekst ? row.decltekst : row.tekst, 100);
}

// The head row of a discount in the full layout: date and amount (column 3).
void discount_head(print_job& job, const print_row& row)
{
    // In claim and discount rows `indicatief` supplies the date, where an item row has its number.
    text_at_stop(job, 1, claim_date(row.indicatief));
    right_in(job, 3, maakgetal(row.bedrag));
}

// The head row of an extra claim in the full layout: date, unit, quantity, price, amount
// and VAT code (`vat_stop` 7).
void claim_head(print_job& job, const print_row& row, const print_document_values& v)
{
    text_at_stop(job, 1, claim_date(row.indicatief));
    text_at_stop(job, 3, row.eenheid);
    right_in(job, 4, maakgetal(row.hoeveelhd, false, v.admi_hoevdecimalen));
    right_in(job, 5, maakgetal(row.eh_prijs, false, v.prijs_decimals));
    right_in(job, 6, maakgetal(row.bedrag));
    if (job.options.a_btw == 1) vat_code(job, 7, row.btw);
}

// The settlement code of an item, with "*" for framework status 2 and up in a sub-order
// or an agreement of catalogue year 2015 or later.
std::string code_with_framework(const print_row& row, const print_document_values& v)
{
    std::string code = row.code_hvh;
    // A sub-order gets the star whatever its year, an agreement only from 2015: status 2 in an
    // agreement of 2014 prints the bare code, in one of 2015 the code with "*".
    if ((v.s_deelopdracht || (v.s_overeenkomst && v.s_versie >= 2015)) && row.inraam >= 2)
        code += "*";
    return code;
}

// The text of an item or heading: styled, cut (52 characters for the tail-cost line),
// fitted on two lines; `suffix` follows the cut.
void item_text(print_job& job, const print_row& row, const std::string& text, bool statement,
               const std::string& suffix = {})
{
    std::string t = text;
    // The search below is case sensitive and runs after this upper-casing, so a heading in
    // capitals keeps the limit of 50.
    if (heading_style(job, row.indicatief)) t = text::upper(t);
    const long limit =
        statement && t.find("Uitvoeringskosten, algemene kosten") != std::string::npos ? 52 : 50;
    // The suffix is added after the cut, so a long text cannot push the percentage off.
    two_line_fit(job, prepared(t, limit) + suffix);
}

// One item or heading in the full layout. A row blank at position 6 of its number has no
// quantities, so it prints its number and text and skips the columns in between.
void full_statement_row(print_job& job, const print_row& row, const std::string& text,
                        const print_document_values& v)
{
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    const std::string number = text::left(row.indicatief, 6);
    const bool variation = row.versie_rb == "*";
    const bool tail_92_94 = begins_any(number, {"92", "93", "94"});
    // In a sub-order these tail numbers (91 to 94 and 96, not 95) have a percentage as their
    // price. It leaves column 9 empty and goes behind the text instead.
    const bool percentage_tail = v.s_deelopdracht && begins_any(number, {"91", "92", "93", "94", "96"});
    number_column(job, row, variation && row.bestekdeel == "23");
    std::string suffix;
    if (!blank_at(row.indicatief, 6)) {
        // Tail costs 92 to 94 outside a sub-order are counted in money, so the currency takes the
        // place of the unit.
        text_at_stop(job, 3, tail_92_94 && !v.s_deelopdracht ? v.valuta_short : row.eenheid);
        // Code "O" hides the quantity behind a mask of asterisks; the administered quantities in
        // columns 7 and 8 still print.
        right_in(job, 4, row.code_hvh == "O" ? "******,**" : maakgetal(row.hoeveelhd));
        if (row.bestekdeel != "26" && !variation)
            text_at_stop(job, 5, tail_92_94 ? std::string("N") : code_with_framework(row, v));
        if (row.gereed && job.gereedmelden) text_at_stop(job, 6, "G");
        // Only a real overrun counts: with 100 in the contract, a total of 100 stays normal and
        // 101 turns both administered quantities bold. Bold ends before the price so that the rest
        // of the row is not affected.
        const bool dik = o.a_overdik == 1 && row.admitot > row.hoeveelhd;
        if (dik) s.fontbold(true);
        right_in(job, 7, maakgetal(row.admihvh, false, v.admi_hoevdecimalen));
        right_in(job, 8, maakgetal(row.admitot, false, v.admi_hoevdecimalen));
        if (dik) s.fontbold(false);
        if (!percentage_tail) right_in(job, 9, maakgetal(row.eh_prijs, false, v.prijs_decimals));
        right_in(job, 10, maakgetal(row.bedrag));
        if (o.a_btw == 1) vat_code(job, 11, row.btw);
    }
    // This tests position 5 where the columns test position 6, so the percentage is decided apart
    // from the block above.
    if (percentage_tail && !blank_at(row.indicatief, 5))
        suffix = " (" + maakgetal(row.eh_prijs, false, v.prijs_decimals) + "%)";
    item_text(job, row, text, true, suffix);
}

void summary_row(print_job& job, const print_row& row, const std::string& text)
{
    vsview& s = job.printcontrol;
    // Positions count from 1, so this drops the two characters of the part: "051200" gives "1200".
    const std::string grouped = text::substr(row.postnr, 3);
    text_at_stop(job, 1, grouped);
    right_in(job, 3, maakgetal(row.bedrag));
    std::string t = text;
    // A number shorter than the configured digits is a group heading. With the setting at 4, "12"
    // prints bold in capitals and "1200" in normal type.
    if (long(text::len(text::alltrim(grouped))) < job.options.a_samenvattingcijfers) {
        s.fontbold(true);
        t = text::upper(t);
    }
    // The fixed caption replaces the row's own text, also when that was just put in capitals; the
    // bold of a heading stays.
    if (begins_any(text::substr(row.postnr, 3, 2), {"92", "93", "94"}))
        t = "Uitvoeringskosten, algemene kosten, winst & risico";
    else
        t = prepared(t, 50);
    two_line_fit(job, t);
}

} // namespace

// Without a current row nothing is printed and no style is touched, so the early return needs no
// clean-up.
void termijnregel(print_job& job)
{
    const print_row* row = job.rawtemp.row();
    if (!row) return;
    const print_document_values v = job.document_values();
    const bool summary = job.options.a_samenvatting == 1;
    const std::string text =
        currency_placeholder(row->tekst, text::left(row->indicatief, 6), v.valuta_short);
    vsview& s = job.printcontrol;
    if (row->bestekdeel == "29" || row->bestekdeel == "27") {
        // Only the first row of a claim or discount carries date and amounts; its further rows add
        // text alone, which keeps an amount from appearing twice.
        if (row->regelnr == 0) {
            if (!summary && row->bestekdeel == "29") {
                discount_head(job, *row);
            } else if (!summary) {
                claim_head(job, *row, v);
            } else if (row->bestekdeel == "27") {
                // The summary's grouped number is the part followed by the claim's key.
                text_at_stop(job, 1, claim_date(text::substr(row->postnr, 3)));
                // Column 6 is also where `termijnregeltotaal` puts the total of part "27",
                // whichever layout is in use.
                right_in(job, 6, maakgetal(row->bedrag));
            }
        }
        two_line_fit(job, claim_text(job, *row));
    } else if (summary) {
        summary_row(job, *row, text);
    } else {
        full_statement_row(job, *row, text, v);
    }
    plain(s);
}

void termijnregeltotaal(print_job& job, const std::string& tekst, const bedrag_of_streep& bedrag,
                        const std::string& deel)
{
    // These columns must follow the rows above the total: 6 from `claim_head`, 3 from
    // `discount_head`, 3 from `summary_row` and 10 from `full_statement_row`. The part is tested
    // before the layout.
    const int k = deel == "27" ? 6 : deel == "29" ? 3 : job.options.a_samenvatting == 1 ? 3 : 10;
    text_at_stop(job, 2, tekst);
    amount_or_rule(job, bedrag, k, true);
    job.printcontrol.fontbold(false);
}

void termijnbedragregel(print_job& job, const std::string& tekst, const bedrag_of_streep& voor,
                        const bedrag_of_streep& in, const bedrag_of_streep& tm, bool nul_tonen)
{
    text_at_stop(job, 1, tekst);
    amount_or_rule(job, voor, 2, false, nul_tonen);
    amount_or_rule(job, in, 3, false, nul_tonen);
    // The amount up to the period is printed as given; it is not added up here from the other two.
    amount_or_rule(job, tm, 4, false, nul_tonen);
}

// Unlike `termijnregel` this has no summary layout and treats tail costs as ordinary items.
void afrekenregel(print_job& job)
{
    const print_row* row = job.rawtemp.row();
    if (!row) return;
    const print_row& R = *row;
    const print_document_values v = job.document_values();
    vsview& s = job.printcontrol;
    const std::string text =
        currency_placeholder(R.tekst, text::left(R.indicatief, 6), v.valuta_short);
    if (R.bestekdeel == "29" || R.bestekdeel == "27") {
        if (R.regelnr == 0) {
            if (R.bestekdeel == "29")
                discount_head(job, R);
            else
                claim_head(job, R, v);
        }
        two_line_fit(job, prepared(R.decltekst, 100));
    } else {
        number_column(job, R, false);
        if (!blank_at(R.indicatief, 6)) {
            text_at_stop(job, 3, R.eenheid);
            right_in(job, 4, R.code_hvh == "O" ? "******,**" : maakgetal(R.hoeveelhd));
            if (R.bestekdeel != "26" && R.versie_rb != "*")
                text_at_stop(job, 5, code_with_framework(R, v));
            if (R.gereed && job.gereedmelden) text_at_stop(job, 6, "G");
            right_in(job, 7, maakgetal(R.admihvh, false, v.admi_hoevdecimalen));
            right_in(job, 8, maakgetal(R.eh_prijs, false, v.prijs_decimals));
            // The sign chooses the column: 250 goes to column 9 as more work, -250 to column 10 as
            // less work. Zero falls in column 10, and the value is passed on with its sign.
            right_in(job, R.bedrag > 0 ? 9 : 10, maakgetal(R.bedrag));
            text_at_stop(job, 11, R.c10perc);
            if (job.options.a_btw == 1) vat_code(job, 12, R.btw);
        }
        item_text(job, R, text, false);
    }
    plain(s);
}

void afrekenregeltotaal(print_job& job, const std::string& tekst, const bedrag_of_streep& meer,
                        const bedrag_of_streep& minder, const std::string& deel)
{
    const bool claims = deel == "27" || deel == "29";
    const int k = deel == "27" ? 6 : deel == "29" ? 3 : 9;
    text_at_stop(job, 2, tekst);
    if (claims) {
        // Claims and discounts have one amount column, so both amounts are added: 500 and -120
        // give 380. A dash in `minder` counts as 0, while a dash in `meer` prints the rule and
        // leaves `minder` out.
        amount_or_rule(job,
                       meer.streep ? meer : bedrag_of_streep(meer.value + (minder.streep ? 0 : minder.value)),
                       k, true);
    } else {
        // Columns 9 and 10 match the split by sign in `afrekenregel`.
        amount_or_rule(job, meer, k, true);
        amount_or_rule(job, minder, k + 1, true);
    }
    job.printcontrol.fontbold(false);
}

void afrekenbedragregel(print_job& job, const std::string& tekst, const bedrag_of_streep& bedrag,
                        int kolom, bool nul_tonen)
{
    text_at_stop(job, 1, tekst);
    amount_or_rule(job, bedrag, kolom, false, nul_tonen);
}

void overzichttermijnregel(print_job& job, int type, const std::string& tekst, double nummer,
                           const std::string& vantm, const overzicht_bedragen& b, bool vet,
                           bool /*streep*/)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    const double x1 = r.calcx(r.tabs23(1));
    auto at = [&](double x, const std::string& t) {
        s.currentx(x);
        s.text(text::rtrim(t));
    };
    if (type == 1) {
        s.fontbold(true);
        at(x1, tekst);
        s.fontbold(false);
        // Both offsets are measured after bold is off, so they are the same on every period line.
        // They leave six digits' width for the year and four for the number.
        at(x1 + s.gettextw("999999"), text::ltrim(maakgetal(nummer, true, 0)));
        at(x1 + s.gettextw("9999999999"), vantm);
    } else {
        s.fontbold(vet);
        at(x1, tekst);
        s.fontbold(false);
    }
    if (type == 1 || type == 2) {
        // The order here is the order of columns 2 to 7.
        const double amounts[] = {b.subtotaal, b.staart, b.meerwerk, b.wijzigingen, b.declaraties,
                                  b.kortingen};
        double sum = 0;
        for (int i = 0; i < 6; ++i) {
            right_in(job, i + 2, maakgetal(amounts[i]));
            // The total is worked out here and not taken from the caller. Discounts are added like
            // the rest, so they lower it only when they come in negative: 1000, 50, 200, 0, 30 and
            // -80 give 1200.
            sum += amounts[i];
        }
        right_in(job, 8, maakgetal(sum));
    } else {
        right_in(job, 8, maakgetal(nummer));
    }
    s.fontbold(false);
}

} // namespace tarnok

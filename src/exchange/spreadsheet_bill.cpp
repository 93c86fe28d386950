/*
 * Reads the first sheet of a workbook into an estimate table, turning its rows into headings,
 * items and, in the build-up layout, element lines below an item. fill_spreadsheet_bill does the
 * work for both imp_excel functions: it empties the target, settles the layout and goes through
 * the sheet from top to bottom, remembering the last item because an element line names none
 * itself. One imp_excel fills a new estimate and sets its currency, the other fills a table of an
 * open session and looks up element numbers. Both read the sheet before they touch a table, so an
 * unreadable workbook changes nothing there.
 */
#include "exchange/spreadsheet_bill.h"

#include "exchange/kpd_read.h"
#include "exchange/material_list.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "app/settings/recent_files.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <cmath>
#include <cstdio>

namespace tarnok::estimates {

using kpd::put_number;
using kpd::put_text;

namespace {

constexpr const char* importing = "Importeren Excel-sheet";

// Gives null both for an empty cell and for a column beyond the end of a short row, so callers
// need no length check. The pointer refers into the row and lives no longer than it.
const office::sheet_cell* cell_at(const std::vector<office::sheet_cell>& row, std::size_t column)
{
    return column < row.size() && !row[column].empty ? &row[column] : nullptr;
}

// A text column: a number as its shortest text.
std::string text_of(const std::vector<office::sheet_cell>& row, std::size_t column)
{
    const office::sheet_cell* c = cell_at(row, column);
    if (!c) return {};
    if (c->is_text) return c->text;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", c->number);
    return buf;
}

// Column A: a number as the text of its whole value, a text without blanks.
std::string number_cell(const std::vector<office::sheet_cell>& row)
{
    const office::sheet_cell* c = cell_at(row, 0);
    if (!c) return {};
    if (c->is_text) return text::alltrim(c->text);
    char buf[32];
    // The fraction is cut off first, because the format alone would round: 100200.9 gives
    // "100200". A number cell has no leading zeros, so 010010 entered as a number arrives here as
    // the five digits "10010".
    std::snprintf(buf, sizeof buf, "%.0f", std::trunc(c->number));
    return buf;
}

// A number column: a number unchanged, a text as the number its first characters form.
double value_of(const std::vector<office::sheet_cell>& row, std::size_t column)
{
    const office::sheet_cell* c = cell_at(row, column);
    if (!c) return 0;
    return c->is_text ? text::val(text::alltrim(c->text)) : c->number;
}

// Accepts one to four or exactly six digits that are not all zero: "12" and "100101" pass, "10010"
// and "0000" do not. Rows that fail can still be element lines.
bool is_item_number(const std::string& n)
{
    const std::size_t len = n.size();
    if (len == 0 || len == 5 || len > 6) return false;
    for (const char ch : n)
        if (ch < '0' || ch > '9') return false;
    return n.find_first_not_of('0') != std::string::npos;
}

std::string part_of(const xbase::table& t)
{
    return text::rtrim(t.get("bestekdeel").as_string());
}

// Step 3: everything but the part titles, the header lines and the document's description
// and number go.
void empty_target(xbase::table& t)
{
    // The order in force is set aside while rows are removed and packed, and put back afterwards.
    const std::string order = t.order();
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = part_of(t);
        const std::string key = t.get("indicatief").as_string();
        // Parts are compared as text. A row of part "23" with a filled key goes, while one with a
        // blank key is kept as the title of its part.
        const bool drop =
            (part >= "05" && !text::rtrim(key).empty()) ||
            (part == "00" && key.starts_with("20")) ||
            (part == "03" && (key.starts_with("000001") || key.starts_with("000002")));
        if (drop) t.remove();
    }
    t.pack();
    t.set_order(order);
}

// Only ever makes the field wider: a table without the field, or with 12 or more already, is left
// alone. It runs before the rows are written so that longer element codes fit.
void widen_hoofdcode(xbase::table& t)
{
    const int i = t.field_index("hoofdcode");
    if (i < 0) return;
    xbase::field_def hc = t.field(i);
    if (hc.width >= 12) return;
    hc.width = 12;
    t.alter_field("hoofdcode", hc);
}

// The part-23 rows of `number` (filled to six) deleted; whether there were any.
bool drop_earlier(xbase::table& t, const std::string& number)
{
    // Filling to six keeps "12" from matching "120000". As only the start of the key is compared,
    // an item's build-up lines disappear together with its own rows.
    const std::string six = text::padr(number, 6);
    const std::string order = t.order();
    t.set_order("");
    bool found = false;
    for (t.go_top(); !t.eof(); t.skip())
        if (part_of(t) == "23" && t.get("indicatief").as_string().starts_with(six)) {
            t.remove();
            found = true;
        }
    if (found) t.pack();
    t.set_order(order);
    return found;
}

// append_row must leave the table on the new row, because btw is put there separately.
void write_row(xbase::table& t, const imported_row& r, double btw)
{
    append_row(t, r);
    put_number(t, "btw", btw);
}

std::string unit_of(const std::string& unit)
{
    return text::alltrim(text::left(unit, 4));
}

} // namespace

void refuse_workbook(const std::string& file)
{
    xakkoord(padnaaminkorten(file, 30) + "\rDit rekenblad kan niet worden gelezen.", "Openen", 48);
}

// Empties the target at once, so the sheet has to be read successfully beforehand. The options
// come by value because build_up may be switched on here for this sheet alone.
spreadsheet_bill_read fill_spreadsheet_bill(xbase::table& t, const office::sheet& sheet,
                                            spreadsheet_bill_options o)
{
    spreadsheet_bill_read out;
    empty_target(t);
    widen_hoofdcode(t);
    // A heading "nummer" in the second column of the first row marks the build-up layout, even if
    // the caller did not ask for it. The test is exact as to case.
    if (!o.build_up && !sheet.rows.empty() && text_of(sheet.rows.front(), 1) == "nummer")
        o.build_up = true;
    // Columns of text, unit, quantity, price and amount by layout.
    const std::size_t text_col = o.build_up ? 2 : 1, unit_col = text_col + 1,
                      quantity_col = unit_col + 1, price_col = 5, amount_col = 6;
    // Element lines attach to the last six-digit item and use its quantity. A shorter heading
    // number in between does not reset either value.
    std::string last_item;
    double item_quantity = 0;
    const double rows = static_cast<double>(sheet.rows.size());
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        if (o.step) o.step(static_cast<double>(r + 1), rows);
        const auto& row = sheet.rows[r];
        const std::string number = number_cell(row);
        if (is_item_number(number)) {
            // When a number occurs twice the earlier rows are dropped and the later ones stay,
            // with a line in the log.
            if (drop_earlier(t, number))
                out.log += "Post " + number +
                           " komt meerdere keren voor. Slechts één post is ingelezen.\r\n";
            const std::string item_text = text_of(row, text_col);
            const std::string unit = unit_of(text_of(row, unit_col));
            imported_row head;
            head.key = text::padr(number, 6) + "00";
            if (number.size() == 6) {
                last_item = number;
                const double quantity = text::round(value_of(row, quantity_col), 2);
                const double price = text::round(value_of(row, price_col), 2);
                item_quantity = quantity;
                const std::string upper = text::upper(unit);
                // The last item with a currency as its unit decides for the whole estimate; other
                // units leave the choice as it was.
                if (upper == "EUR") out.euro = true;
                if (upper == "GLD") out.euro = false;
                // Column 4 holds the code only in the plain layout; with a build-up the quantity
                // stands there, so no code is read from it.
                std::string code =
                    o.build_up ? std::string()
                               : text::upper(text::left(text::alltrim(text_of(row, 4)), 1));
                const bool in_money = upper == "EUR" || upper == "GLD";
                if (code.empty()) code = unit.empty() || in_money ? "N" : o.defaultcode_aanw;
                // A euro item keeps no quantity; its amount stands in the amount column.
                const double amount = quantity == 0 && in_money
                                          ? text::round(value_of(row, amount_col), 2)
                                          : quantity * price;
                // A quantity of 2.5 at 10 gives an amount of 25. With quantity 0, unit "EUR" and
                // 250 in the amount column the amount is 250; with another unit it would be 0.
                head.tekst = head_text(item_text, amount);
                head.eenheid = unit;
                head.hoeveelhd = quantity;
                head.code_hvh = code;
                write_row(t, head, 1);
                head.regelnr = 1;
                head.tekst = text::left(item_text, 50);
                write_row(t, head, 1);
            } else {
                head.tekst = text::rtrim(text::left(item_text, 50));
                write_row(t, head, 0);
                head.regelnr = 1;
                write_row(t, head, 0);
            }
            continue;
        }
        const std::string element = text::rtrim(text_of(row, 1));
        // Rows above the first item have nothing to attach to and are skipped, as are rows without
        // an element and rows that are not items in the plain layout.
        if (!o.build_up || element.empty() || last_item.empty()) continue;
        imported_row line;
        line.key = last_item + "CC";
        line.regelnr = 1;
        line.tekst = fit(text_of(row, 2), 50);
        line.hoofdcode = element;
        // The code is looked up as read and, failing that, with five blanks in front. Only a hit
        // on the second try replaces hoofdcode, by the stored number with its leading blanks; with
        // no hit at all the code stays as the sheet has it.
        if (o.element && !o.element(element)) {
            if (const auto stored = o.element("     " + element))
                line.hoofdcode = text::rtrim(*stored);
        }
        line.eenheid = unit_of(text_of(row, 3));
        line.hoeveelhd = value_of(row, 4);
        line.prijs = value_of(row, 5);
        line.has_prijs = true;
        // An item quantity of 100 with 4 on the line gives a production of 25; a line quantity of
        // 0 gives 0 instead of a division by zero. The item quantity was rounded to two decimals,
        // the line quantity was not.
        const double production = line.hoeveelhd == 0 ? 0 : item_quantity / line.hoeveelhd;
        line.prod_norm = text::alltrim(text::str(production, 20, o.decimalenproductie));
        append_row(t, line);
    }
    if (t.has_tag("zp1")) t.set_order("zp1");
    return out;
}

bool imp_excel(const estimate_context& c, document_host& window, tarnok::locals& l,
               const std::string& file,
               const std::function<void(const std::string&, const std::string&)>& memo)
{
    zetmessage("Bezig met het importeren van een Excel-sheet");
    // Reading comes before the new estimate is set up, so that a refused file leaves nothing half
    // made.
    const auto sheet = office::read_first_sheet(file, nullptr);
    if (!sheet) {
        zetmessage("");
        refuse_workbook(file);
        return false;
    }
    imported_estimate f(c, window, l, importing);
    f.set_options(false, false);
    spreadsheet_bill_options o;
    o.defaultcode_aanw = c.defaultcode_aanw;
    o.decimalenproductie = c.decimalenproductie;
    // The callback holds a reference to f, so the options must not be used once f is gone.
    o.step = [&f](double done, double total) { f.step(done, total); };
    const spreadsheet_bill_read read = fill_spreadsheet_bill(f.doc(), *sheet, o);
    if (!read.log.empty() && memo) memo("Inlezen Excel-sheet", read.log);
    // The guilder branch also sets the rate to 1; for the euro the existing rate is left as it is.
    if (read.euro) {
        l.valuta_short = "EUR";
        l.valuta_long = "euro";
        l.valuta_sign = "EUR";
    } else {
        l.valuta_short = "gld";
        l.valuta_long = "gulden";
        l.valuta_sign = "f";
        l.valuta_koers = 1.0;
    }
    l.valuta_decimals = 2;
    f.finish();
    return true;
}

bool imp_excel(xbase::session& s, const std::string& alias, const std::string& file,
               double calcset, master_data& data)
{
    zetmessage("Bezig met het importeren van een Excel-sheet");
    const auto sheet = office::read_first_sheet(file, nullptr);
    if (!sheet) {
        zetmessage("");
        return false;
    }
    spreadsheet_bill_options o;
    // Here the build-up layout is taken for granted, whatever the first row says. The log and the
    // currency that come back are not used.
    o.build_up = true;
    o.step = [](double done, double total) { progress(done, total, importing); };
    o.element = [&data, calcset](const std::string& number) -> std::optional<std::string> {
        if (!data.zoekelement(calcset_argument(calcset), "00", number)) return std::nullopt;
        // The element table stands on the element found.
        const xbase::table* tari = data.master_table("tari");
        // Returns the number as the table stores it; if the table is absent or at its end, the
        // number asked for is returned, which still counts as found.
        return tari && !tari->eof() ? tari->get("nummer").as_string() : number;
    };
    {
        xbase::position_guard keep(s);
        fill_spreadsheet_bill(s.select(alias), *sheet, o);
    }
    zetmessage("");
    progress(1, 1, "");
    return true;
}

bool exchange_outside_readers::imp_excel(xbase::session& s, const std::string& alias,
                                         const std::string& file, double calcset,
                                         master_data& data)
{
    // The qualification is needed: inside the class the plain name finds this member first, and
    // with the same arguments it would call itself without end.
    return estimates::imp_excel(s, alias, file, calcset, data);
}

} // namespace tarnok::estimates

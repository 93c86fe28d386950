/*
 * Writes what was typed in a cell to the document table, together with what has to follow from it:
 * the head row (`regelnr` 0) before an item's first text line (`regelnr` 1), further rows of the
 * same key, and the recalculation. The functions start from the current record of `t`, so the
 * caller must have it on the row that was edited. Walks that lead to writes gather record numbers
 * first, so that a changed field cannot disturb the walk. Price work is handed to calc_interface,
 * after the row holds the new value where the calculation reads it there. A refused entry shows in
 * the result, as a message or as false.
 */
#include "document/typed_cells.h"

#include "document/admi_item_records.h"
#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/head_record.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <initializer_list>
#include <vector>

namespace tarnok::document {

namespace {

// A column that the table lacks, or one that holds no number, reads as 0, so callers need no test
// of their own.
double number(const xbase::table& t, std::string_view field)
{
    const int f = t.field_index(field);
    if (f < 0) return 0;
    const xbase::value v = t.get(f);
    return v.kind() == xbase::value_kind::number ? v.as_number() : 0;
}

bool item_text_line(const xbase::table& t)
{
    return position_code(t.get("indicatief").as_string()) == "00" &&
           t.get("regelnr").as_number() == 1;
}

bool currency(const std::string& unit)
{
    const std::string u = text::upper(text::alltrim(unit));
    return u == "EUR" || u == "GLD";
}

} // namespace

// On an item starting with 9 whose `indicatief` ends in "00", a unit that is not blank becomes
// EUR: "st" at "91001000" gives "EUR". A blank stays empty, so a unit can still be removed. Other
// units keep their case.
std::string typed_unit(std::string_view typed, std::string_view indicatief)
{
    std::string unit = text::rtrim(typed);
    const std::string upper = text::upper(text::alltrim(unit));
    if (upper == "EURO" || upper == "EUR" ||
        (!upper.empty() && indicatief.starts_with("9") && text::rtrim(indicatief).ends_with("00")))
        unit = "EUR";
    return unit;
}

void store_unit(xbase::table& t, const std::string& unit)
{
    const std::string part = field_text(t, "bestekdeel");
    const std::string ind = t.get("indicatief").as_string();
    const std::string item = text::left(ind, 6);
    if (part == "23" && item_text_line(t)) {
        std::string code = field_text(t, "code_hvh");
        // A money item has no quantity: code "V" with quantity 12 becomes "N" and 0, and the
        // head's price becomes 1. "N" and "A" are both valid for money and stay.
        if (unit == "EUR" && code != "N" && code != "A") code = "N";
        const double quantity = unit == "EUR" ? 0 : number(t, "hoeveelhd");
        // A sixth character other than '0' marks a sub-item. This comes after the money rule
        // because "I" has to win over "N".
        if (text::len(text::rtrim(item)) == 6 && item[5] != '0') code = "I";
        {
            // The block ends the guard before the writes below, which belong to the text line and
            // not to the head.
            xbase::position_guard keep(t);
            if (go_head_record(t) && t.get("regelnr").as_number() == 0) {
                t.set("eenheid", unit);
                t.set("code_hvh", code);
                t.set("hoeveelhd", quantity);
                if (unit == "EUR") t.set("prijs", 1);
            }
        }
        t.set("code_hvh", code);
        t.set("hoeveelhd", quantity);
    } else if (part == "23") {
        // On the other rows of part 23, removing the unit also clears code and quantity; a first
        // unit gives "L" where no code was set.
        if (unit.empty()) {
            t.set("code_hvh", std::string());
            t.set("hoeveelhd", 0);
        } else if (field_text(t, "code_hvh").empty()) {
            t.set("code_hvh", "L");
        }
    }
    t.set("eenheid", unit);
}

void store_budget_unit(xbase::table& t, const std::string& unit)
{
    auto replace = [&] {
        if (field_text(t, "eenheid") == unit) return;
        t.set("eenheid", unit);
        // Padding to 65 makes both column ranges exist. "%" blanks columns 51 to 60, another unit
        // blanks 61 to 65.
        const std::string tekst = text::padr(t.get("tekst").as_string(), 65);
        t.set("tekst", unit == "%" ? text::stuff(tekst, 51, 10, text::space(10))
                                   : text::stuff(tekst, 61, 5, text::space(5)));
    };
    replace();
    if (!item_text_line(t)) return;
    t.skip(-1);
    if (!t.bof() && t.get("regelnr").as_number() == 0) replace();
}

void store_claim_price(xbase::table& t, admi& a, double price)
{
    t.set("prijs", price);
    a.recalcbudget();
}

// Quantity times price has to give the amount. 150 at quantity 4 in "m2" gives price 37.5; with a
// currency unit or quantity 0 it becomes quantity 150 at price 1.
void store_claim_amount(xbase::table& t, admi& a, double amount)
{
    const double q = number(t, "hoeveelhd");
    if (!currency(field_text(t, "eenheid")) && q != 0) {
        t.set("prijs", amount / q);
    } else {
        t.set("prijs", 1);
        t.set("hoeveelhd", amount);
    }
    a.recalcbudget();
}

void store_discount_amount(xbase::table& t, double amount)
{
    t.set("prijs", 1);
    t.set("hoeveelhd", amount);
}

// Rows that already hold the value are not written again. The head is recognised as the record
// directly before with `regelnr` 0; at the top of the table there is none.
void store_with_head(xbase::table& t, std::string_view field, const xbase::value& v, bool head_too)
{
    if (t.get(field) != v) t.set(field, v);
    if (!head_too) return;
    xbase::position_guard keep(t);
    t.skip(-1);
    if (!t.bof() && t.get("regelnr").as_number() == 0 && t.get(field) != v) t.set(field, v);
}

void store_vat_code(xbase::table& t, double code)
{
    const std::string ind = t.get("indicatief").as_string();
    // Just an item whose sixth character is '0' passes its code on to the head; a sub-item changes
    // its own line alone.
    const bool full_item = item_text_line(t) && text::len(text::rtrim(text::left(ind, 6))) == 6 &&
                           ind.size() >= 6 && ind[5] == '0';
    store_with_head(t, "btw", xbase::value(code), full_item);
}

void store_settlement_code(xbase::table& t, const std::string& code)
{
    store_with_head(t, "code_hvh", xbase::value(code), item_text_line(t));
}

// Head and first text line choose from the settlement codes, which depend on year, unit and kind
// of document; other rows choose from the quantity codes. For "m2" on a main item the answer is
// "V", "N" in 1990 and "V", "N", "A" in 2012, before the `s_open` and `s_minder` rules.
std::vector<std::string> settlement_choices(const xbase::table& t, const locals& l)
{
    auto text_of = [&t](std::string_view field) {
        const int f = t.field_index(field);
        if (f < 0) return std::string();
        const xbase::value v = t.get(f);
        return v.kind() == xbase::value_kind::character ? v.as_string() : std::string();
    };
    const std::string indicatief = text_of("indicatief");
    const std::string item = text::left(indicatief, 6);
    const std::string unit = text::upper(text::rtrim(text_of("eenheid")));
    const long line = long(number(t, "regelnr"));
    const bool money = unit.find("GLD") != std::string::npos ||
                       unit.find("EUR") != std::string::npos || item.starts_with("9");
    const int year = l.jaarversie;
    // The comparison leaves out '0' and a blank, so a number still incomplete is treated as a main
    // item.
    const bool sub = item.size() == 6 && item[5] > '0';
    std::vector<std::string> a;
    // The order of the cases counts: sub-items and 95 come before the year and money rules, which
    // would otherwise also catch a 95 item, as it starts with 9.
    if ((line == 0 || line == 1) && position_code(indicatief) == "00") {
        if (sub)
            a = {"I"};
        else if (item.starts_with("95"))
            a = {"V"};
        else if (year < 1995 && (unit.find("GLD") != std::string::npos || item.starts_with("9")))
            a = {"N"};
        else if (year < 1995)
            a = {"V", "N"};
        else if (year >= 2010 && money)
            a = {"N"};
        else if (money)
            a = {"N", "A"};
        else
            a = {"V", "N", "A"};
        // For an agreement or nota from 2005 on, the list built above is replaced, a sub-item's
        // "I" included; otherwise "O" is added to it.
        if (l.s_open) {
            if ((l.s_overeenkomst || l.s_nota) && year >= 2005) {
                a = {year >= 2015 ? "F" : "O"};
                if (item.starts_with("95")) a.push_back("V");
            } else {
                a.push_back("O");
            }
        }
        // Runs last: from 2015 it replaces whatever stands in the list, also the "F" of the block
        // above.
        if (l.s_minder && !sub) {
            if (year >= 2015)
                a = {"V", "N", "A", "M"};
            else
                a.push_back("M");
        }
    } else {
        a = {"L", "T"};
        if (year >= 2000) a.push_back("I");
    }
    return a;
}

void store_rule_switch(xbase::table& t)
{
    // A switch between "H" and blank; another code, such as "L", also turns into "H".
    const bool rule = text::alltrim(t.get("code_hvh").as_string()) == "H";
    t.set("code_hvh", xbase::value(std::string(rule ? " " : "H")));
}

namespace {

// A date cell's buffer with the blanks the mask leaves between day, month and year dashed.
std::string dashed_date(std::string_view buffer)
{
    std::string s = text::rtrim(std::string(buffer));
    // "12 05 2024" becomes "12-05-2024". A buffer shorter than a position is left alone there.
    for (std::size_t at : {std::size_t(2), std::size_t(5)})
        if (s.size() > at && s[at] == ' ') s[at] = '-';
    return s;
}

} // namespace

std::string whole_typed_date(std::string_view buffer)
{
    // A buffer that gives no date comes back as an empty string, which store_schedule_start uses
    // to tell a half-typed date.
    const text::date d = text::date::from_dmy(dashed_date(buffer));
    return d.empty() ? std::string() : d.dmy();
}

namespace {

// The value on the row and on its head row, the record before it whatever the filter.
void store_on_row_and_head(xbase::table& t, const std::string& field, const xbase::value& v)
{
    if (!t.has_field(field)) return;
    t.set(field, v);
    const xbase::position_guard keep(t);
    t.clear_filter();
    // The record before is written without a look at its `regelnr`, unlike in store_with_head, so
    // the caller must stand on a row that directly follows its head.
    t.skip(-1);
    if (!t.bof() && !t.eof()) t.set(field, v);
}

} // namespace

void store_registration_date(xbase::table& t, std::string_view column, std::string_view typed)
{
    const auto set = [&t](const char* field, const std::string& v) {
        if (t.has_field(field)) t.set(field, xbase::value(v));
    };
    // `jaarmaand` holds the year in characters 1 to 4 and the rest in 5 and 6, and padding keeps
    // those places when it is short. From "202407", year 2025 gives "202507" and week 12 gives
    // "202412".
    const std::string period =
        text::padr(t.has_field("jaarmaand") ? field_text(t, "jaarmaand") : std::string(), 6);
    const std::string entered = text::alltrim(std::string(typed));
    if (column == "regjaar") {
        set("jaarmaand", text::padr(entered, 4) + text::substr(period, 5, 2));
        return;
    }
    if (column == "regweek") {
        set("jaarmaand", text::left(period, 4) + entered);
        return;
    }
    std::string date = dashed_date(typed);
    // A two-digit year gets its century: "05-03-24" becomes "05-03-2024". Other lengths are stored
    // as they were typed.
    if (text::len(date) == 8) date = text::left(date, 6) + "20" + text::right(date, 2);
    set(column == "regdatum2" ? "regdatum2" : "regdatum1", date);
}

namespace {

// The rows of part 60 whose key is `key`, in file order.
std::vector<long> entry_rows(xbase::table& t, const std::string& key)
{
    std::vector<long> out;
    const xbase::position_guard keep(t);
    // Rows hidden by a filter count too: they could hold the new number, and they have to move
    // along with the old one.
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (field_text(t, "bestekdeel") == "60" && field_text(t, "indicatief") == key)
            out.push_back(t.recno());
    return out;
}

} // namespace

std::string store_entry_number(xbase::table& t, std::string_view typed)
{
    const std::string number = text::left(text::alltrim(std::string(typed)), 6);
    const std::string old_key = field_text(t, "indicatief");
    if (text::val(number) == 0) return {};
    // The first two characters of the key stay and the number fills up from the left: "AB000100"
    // with 25 typed becomes "AB250000". A number of 0, or one giving the same key, changes nothing
    // and brings no message.
    const std::string new_key = text::left(text::left(old_key, 2) + number + "000000", 8);
    if (new_key == old_key) return {};
    // Tested before the first write: once two entries share a key, their rows can no longer be
    // told apart.
    if (!entry_rows(t, new_key).empty())
        return "Dit nummer komt in dit formulier al voor. Kies een ander nummer.";
    const long here = t.recno();
    // The list is complete before the first key changes, and rows are reached by record number, so
    // rewriting a key cannot make the loop miss one.
    for (long rec : entry_rows(t, old_key)) {
        t.go(rec);
        t.set("indicatief", xbase::value(new_key));
    }
    t.go(here);
    return {};
}

bool store_schedule_start(xbase::table& t, std::string_view typed)
{
    const std::string kept = text::alltrim(std::string(typed));
    const std::string date = whole_typed_date(typed);
    // "-  -" is what trimming leaves of an empty mask; it clears the date. Anything else that
    // gives no whole date is refused, with the row unchanged.
    if (date.empty() && !kept.empty() && kept != "-  -") return false;
    store_on_row_and_head(t, "vgdatum", xbase::value(date));
    return true;
}

void store_schedule_days(xbase::table& t, std::string_view typed)
{
    // The conversion to long drops decimals: 3.7 is stored as 3.
    store_on_row_and_head(
        t, "vgduur", xbase::value(double(long(text::val(text::alltrim(std::string(typed)))))));
}

void store_alternative_number(xbase::table& t, std::string_view typed)
{
    t.set("postext", xbase::value(text::rtrim(typed)));
}

std::string store_line_discipline(xbase::table& t, std::string_view typed)
{
    // Refused before anything is written. Without the column `sapdisp` a filled entry is accepted
    // but not stored.
    if (text::alltrim(typed).empty()) return "Discipline moet ingevuld zijn";
    if (t.has_field("sapdisp")) t.set("sapdisp", xbase::value(text::rtrim(typed)));
    return {};
}

void store_company_unit(xbase::table& t, calc_interface& calc, const std::string& unit)
{
    // An unchanged unit stops here, which spares the full recalculation at the end.
    if (!t.has_field("sapbo") || text::rtrim(t.get("sapbo").as_string()) == unit) return;
    t.set("sapbo", xbase::value(unit));
    {
        const xbase::position_guard keep(t);
        // The partner row lies before a first text line and after a head, so the pair stays alike
        // whichever of the two was edited.
        t.skip(long(number(t, "regelnr")) == 1 ? -1 : 1);
        if (!t.eof() && !t.bof()) t.set("sapbo", xbase::value(unit));
    }
    calc.recalcall();
}

namespace {

admi_item risk_item_of(const xbase::table& t)
{
    return {text::left(t.get("indicatief").as_string(), 6),
            t.has_field("versie_rb") ? field_text(t, "versie_rb") : std::string()};
}

} // namespace

void store_plan_text(xbase::table& t, std::string_view field, std::string_view typed)
{
    if (t.has_field(field)) t.set(field, xbase::value(text::rtrim(std::string(typed))));
}

bool store_form_amount(xbase::table& t, double amount)
{
    // Rounding comes before the limits, so 9999999.996 counts as 10000000.00 and is refused. The
    // limits are what ten characters hold with two decimals: 9999999.99 and -999999.99. The amount
    // takes columns 51 to 60 of `tekst`.
    const double a = text::round(amount, 2);
    if (a >= 10000000.0 || a < -999999.99) return false;
    t.set("tekst", xbase::value(text::stuff(text::padr(t.get("tekst").as_string(), 60), 51, 10,
                                            text::str(a, 10, 2))));
    return true;
}

std::string quantity_refusal(const locals& l, double quantity)
{
    // Zero is allowed, and with `s_calc` on a negative quantity passes too.
    if (!l.s_calc && (l.s_isbstk || l.s_overeenkomst) && quantity < 0)
        return "De hoeveelheid resultaatsverplichting mag niet negatief zijn.";
    return {};
}

bool store_row_quantity(xbase::table& t, calc_interface& calc, double old_quantity,
                        double quantity)
{
    calc.sethoeveelheid(t, old_quantity, quantity, {});
    const std::string position = position_code(t.get("indicatief").as_string());
    if (t.get("regelnr").as_number() != 1 || (position != "00" && position != "CC") ||
        !t.has_field("excelname"))
        return false;
    // A typed quantity ends the row's tie to a name in the workbook. The result is true for such a
    // row even when the name was already empty.
    t.set("excelname", std::string());
    return true;
}

void store_risk_date(xbase::table& t, std::string_view typed)
{
    if (t.has_field("rrdatum")) t.set("rrdatum", xbase::value(text::rtrim(typed)));
}

// A "CC" row keeps the product itself; other rows keep it in the `admi` table under item number
// and version. Without that table nothing is stored for them.
void store_row_risk_product(xbase::table& t, xbase::table* admi, const std::string& code)
{
    if (position_code(t.get("indicatief").as_string()) == "CC") {
        if (t.has_field("rrproduct")) t.set("rrproduct", xbase::value(code));
    } else if (admi) {
        store_risk_product(*admi, risk_item_of(t), code);
    }
}

void store_row_risk_amount(xbase::table& t, xbase::table* admi, double amount)
{
    if (field_text(t, "bestekdeel") == "23" &&
        position_code(t.get("indicatief").as_string()) == "CC" &&
        t.get("regelnr").as_number() == 1) {
        if (t.has_field("rrbedrag")) t.set("rrbedrag", xbase::value(amount));
    } else if (admi) {
        store_risk_amount(*admi, risk_item_of(t), amount);
    }
}

void store_norm_figure(xbase::table& t, calc_interface& calc, std::string_view field, double value)
{
    // Set first, so that the tariff call finds the new figure in the row.
    t.set(field, xbase::value(value));
    calc.sethvhtarief();
}

bool letter_norm(const std::string& norm)
{
    const std::string n = text::alltrim(norm);
    return n == "P" || n == "N" || n == "T" || n == "L";
}

void store_line_production(xbase::table& t, calc_interface& calc, locals& l,
                           const std::string& typed, const std::function<void()>& select)
{
    // A decimal comma is accepted: "12,5" is passed on as "12.5". `select` runs after the
    // calculation calls wherever `t` is used further; keep that order.
    calc.setproductie(text::strtran(typed, ",", "."));
    select();
    // Outside a "W" row the typed production touches just this line's tariff.
    if (text::alltrim(t.get("aard_regel").as_string()) != "W") {
        calc.sethvhtarief();
        return;
    }
    // The price is taken over once at the end, not per line.
    const int automatic = l.iscalcauto;
    l.iscalcauto = 0;
    const long head = t.recno();
    const std::string ind = t.get("indicatief").as_string(),
                      package = t.get("wpakket").as_string();
    std::vector<long> lines;
    // The walk starts at the package row and stops at the first row of another part, item or
    // package, so it counts on the package's rows lying together in the current order.
    for (; !t.eof(); t.skip()) {
        if (text::alltrim(t.get("bestekdeel").as_string()) != "23" ||
            t.get("indicatief").as_string() != ind || t.get("wpakket").as_string() != package)
            break;
        if (letter_norm(t.get("prod_norm").as_string())) lines.push_back(t.recno());
    }
    // Lines are visited by record number, so it does not matter where the calculation leaves the
    // table.
    for (long line : lines) {
        t.go(line);
        calc.sethvhtarief();
        select();
    }
    t.go(head);
    // The setting is put back before prijsovernemen runs, so that call no longer sees the
    // temporary 0.
    l.iscalcauto = automatic;
    if (automatic == 2) calc.prijsovernemen(0, false, false, false);
    select();
    t.go(head);
}

void store_line_surcharge(xbase::table& t, calc_interface& calc, std::string_view field,
                          double percentage)
{
    t.set(field, xbase::value(percentage));
    // The surcharge elements are found by `hoofdcode` here, while a list tariff goes by
    // `indicatief` plus `wpakket`.
    calc.recalcopslagelemententarief(text::rtrim(t.get("hoofdcode").as_string()));
}

namespace {

// After a list tariff changed: its surcharge elements and, asked, the items' tender prices.
void list_tariff_changed(xbase::table& t, calc_interface& calc, bool refresh_prices)
{
    const std::string key =
        text::alltrim(t.get("indicatief").as_string() + t.get("wpakket").as_string());
    calc.recalcopslagelemententarief(key);
    // The two bounds span the whole range of six-digit item numbers.
    if (refresh_prices) calc.inschrijfprijzenrefresh("000000", "999999", true, key, true);
}

} // namespace

void store_list_surcharge(xbase::table& t, calc_interface& calc, std::string_view field,
                          double percentage, bool refresh_prices)
{
    t.set(field, xbase::value(percentage));
    list_tariff_changed(t, calc, refresh_prices);
}

// A price typed in column 2 or 3 is turned back into the percentage that yields it; in another
// column it becomes the tariff itself. A base of 0 gives no percentage and leaves the field alone,
// but the recalculation still runs.
void store_list_price(xbase::table& t, calc_interface& calc, int column, double price, double base,
                      bool project_tariffs, bool refresh_prices)
{
    if (column == 3) {
        // The third percentage works on top of the first two: base 100 with `perc1` 10 and `perc2`
        // 0 gives 110, so price 121 stores 10.
        const double b = base * (1 + number(t, "perc1") / 100) * (1 + number(t, "perc2") / 100);
        if (b != 0) t.set("perc3", xbase::value(text::round((price / b - 1) * 100, 5)));
    } else if (column == 2) {
        if (base != 0) t.set("perc1", xbase::value(text::round((price / base - 1) * 100, 5)));
    } else {
        t.set("hoeveelhd", xbase::value(price));
        // Without project tariffs the price is also marked as the row's own: "1" in `code_aanw` is
        // what own_price_switch_of reads.
        if (!project_tariffs) {
            t.set("prijs", xbase::value(price));
            t.set("code_aanw", xbase::value(std::string("1")));
        }
    }
    list_tariff_changed(t, calc, refresh_prices);
}

namespace {

// The master price of the tariff: the element's, or the last supplier price of the
// tariff's supplier when supplier prices are on.
double master_price(master_data& data, bool supplier_prices, double set, const std::string& level,
                    const std::string& number, const std::string& supplier)
{
    const auto raw = [](const xbase::table& t, const char* field) {
        const int f = t.field_index(field);
        return f >= 0 && t.get(f).kind() == xbase::value_kind::character ? t.get(f).as_string()
                                                                         : std::string();
    };
    // Read from the record "tari" stands on, so the element must have been looked up first, as
    // own_price_switch_of does with zoekelement.
    double price = data.master_table("tari")->get("bedrag").as_number();
    if (!supplier_prices || supplier.empty()) return price;
    if (xbase::table* lev = data.master_table("levprijs")) {
        const xbase::position_guard keep(*lev);
        // The loop runs to the end on purpose of the result: of several matching supplier prices
        // the last one counts, and with no match the element's price stays.
        for (lev->go_top(); !lev->eof(); lev->skip()) {
            if (lev->get("calcset").as_number() == set &&
                text::left(raw(*lev, "nivo"), 2) == level &&
                text::rtrim(raw(*lev, "nummer")) == number &&
                text::rtrim(raw(*lev, "lev")) == supplier)
                price = lev->get("bedrag").as_number();
        }
    }
    return price;
}

std::string list_number(const xbase::table& t)
{
    return text::rtrim(t.get("indicatief").as_string() + t.get("wpakket").as_string());
}

} // namespace

// Works out the switch without writing to `t`; store_own_price_switch carries it out. No value
// means the master price was needed but could not be had, so there is nothing to switch to.
std::optional<own_price_switch> own_price_switch_of(xbase::table& t, const locals& l,
                                                    master_data& data, bool supplier_prices)
{
    const std::string number = list_number(t);
    const std::string level = text::left(t.get("nivo").as_string(), 2);
    const double set = t.get("calcset").as_number();
    own_price_switch s;
    s.from_master = l.tarieveninbestek == 1 || l.tarieveninbestek == 2;
    const bool own = text::alltrim(t.get("code_aanw").as_string()) == "1";
    // `s.own` is the state after the switch, the opposite of the mark on the row.
    s.own = !own;
    // A master price is needed just for the way back from an own price to the master's.
    if (s.from_master && own) {
        if (!l.s_tari_aut || !data.zoekelement(set, level, number)) return std::nullopt;
        s.master_price = master_price(data, supplier_prices, set, level, number,
                                      text::rtrim(t.get("levnr").as_string()));
    }
    return s;
}

void store_own_price_switch(xbase::table& t, const locals& l, calc_interface& calc,
                            const own_price_switch& s)
{
    // Switching to an own price keeps the present figure in `hoeveelhd` as its start; switching
    // back replaces it when tariffs come from the master.
    if (s.own) {
        t.set("code_aanw", xbase::value(std::string("1")));
    } else {
        t.set("code_aanw", xbase::value(std::string()));
        if (s.from_master) t.set("hoeveelhd", xbase::value(s.master_price));
    }
    const std::string number = list_number(t);
    calc.recalcopslagelemententarief(number);
    if (l.iscalcauto == 2) calc.inschrijfprijzenrefresh("000000", "999999", false, number, false);
}

void follow_typed_sub_item(calc_interface& calc, const locals& l, int row)
{
    if (l.iscalcauto == 2 || l.level) calc.prijsovernemenrvp(row, false, true, true);
}

bool store_line_price(xbase::table& t, bool sale, double price, double tariff_price)
{
    // A sale price builds on the cost price: tariff 50 with `perc1` 10 gives 55, so sale price 66
    // stores 20 in `perc2`. A cost price of 60 stores 20 in `perc1`. With a base of 0 nothing is
    // stored.
    const double base = sale ? tariff_price * (1 + number(t, "perc1") / 100) : tariff_price;
    if (base == 0) return false;
    t.set(sale ? "perc2" : "perc1", xbase::value(text::round((price / base - 1) * 100, 3)));
    return true;
}

namespace {

std::string raw_text(const xbase::table& t, std::string_view field)
{
    const int f = t.field_index(field);
    if (f < 0) return {};
    const xbase::value v = t.get(f);
    return v.kind() == xbase::value_kind::character ? v.as_string() : std::string();
}

// Every row of `t` from the top for which `take` holds gets the work kind.
template <class Take> void set_work_kind(xbase::table& t, double kind, const Take& take)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    std::vector<long> hits;
    for (t.go_top(); !t.eof(); t.skip())
        if (take()) hits.push_back(t.recno());
    for (long rec : hits) {
        t.go(rec);
        t.set("werksoort", xbase::value(kind));
    }
}

} // namespace

// The typed figure goes to the row and its partner first, so that the sum below already includes
// it. The items 929990, 939990 and 949990 then get their share of that sum.
void store_expected(xbase::table& t, double typed, double total)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set("verwacht", xbase::value(typed));
    t.skip(number(t, "regelnr") == 1 ? -1 : 1);
    if (!t.bof() && !t.eof()) t.set("verwacht", xbase::value(typed));
    double expected = 0;
    std::vector<long> tails;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string ind = raw_text(t, "indicatief");
        if (text::rtrim(raw_text(t, "bestekdeel")) != "23" || position_code(ind) != "00" ||
            number(t, "regelnr") != 0)
            continue;
        const std::string item = item_number(ind);
        if (item == "929990" || item == "939990" || item == "949990") tails.push_back(t.recno());
        // Counted once per main item, on its head: sub-items (sixth character not '0') and the 9
        // items stay out of the sum.
        if (item.size() >= 6 && item[5] == '0' && !item.starts_with("9"))
            expected += number(t, "verwacht");
    }
    // No share can be worked out of a zero total; the three items then keep what they had.
    if (total == 0) return;
    for (long head : tails) {
        t.go(head);
        // With 2000 expected, `admibedrag` 50 and total 1000, the share is 2000 * 50 / 1000 = 100.
        // The row after the head gets the same figure.
        const double share = text::round(expected * number(t, "admibedrag") / total, 3);
        t.set("verwacht", xbase::value(share));
        t.skip();
        if (!t.eof()) t.set("verwacht", xbase::value(share));
    }
}

bool store_work_kind(xbase::table& t, double kind)
{
    const std::string part = text::rtrim(raw_text(t, "bestekdeel"));
    const std::string ind = raw_text(t, "indicatief");
    const std::string position = position_code(ind);
    const long regelnr = long(number(t, "regelnr"));
    // The row itself gets the kind in any case; false means that no other rows were considered.
    t.set("werksoort", xbase::value(kind));
    if (part == "23" && position == "00" && regelnr == 1) {
        const std::string prefix = text::left(text::rtrim(text::left(ind, 6)), 5);
        set_work_kind(t, kind, [&] {
            const std::string i = raw_text(t, "indicatief");
            const std::string p = position_code(i);
            return text::rtrim(raw_text(t, "bestekdeel")) == "23" &&
                   item_number(i).starts_with(prefix) && number(t, "regelnr") <= 1 &&
                   (p == "00" || p == "CC");
        });
        return true;
    }
    // A work package passes its kind to the first lines with the same `indicatief` and package,
    // and leaves the item's other packages alone.
    if (part == "23" && position == "CC" && text::rtrim(raw_text(t, "aard_regel")) == "W") {
        const std::string package = raw_text(t, "wpakket");
        set_work_kind(t, kind, [&] {
            return text::rtrim(raw_text(t, "bestekdeel")) == "23" &&
                   raw_text(t, "indicatief") == ind && number(t, "regelnr") == 1 &&
                   raw_text(t, "wpakket") == package;
        });
        return true;
    }
    return false;
}

bool store_fixed_mark(xbase::table& t)
{
    const xbase::value mark = t.get("vast");
    // The new state comes from the current row alone and then goes to head, first line and the
    // other matching rows, so rows that differed end up alike. A mark that is not a logical value
    // counts as not fixed.
    const bool fixed = !(mark.kind() == xbase::value_kind::logical && mark.as_logical());
    const xbase::position_guard keep(t);
    const std::string ind = t.get("indicatief").as_string();
    std::vector<long> rows;
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("indicatief").as_string() == ind && t.get("regelnr").as_number() <= 1)
            rows.push_back(t.recno());
    for (long row : rows) {
        t.go(row);
        t.set("vast", fixed);
    }
    return fixed;
}

void store_link_name(xbase::table& t, const std::string& name)
{
    t.set("excelname", name);
}

// The item number decides what `value` means: a unit price, or a percentage of a total. The amount
// is worked out first and then stored through the route for administration or for calculation.
// False leaves the table unchanged.
bool store_item_price(xbase::table& t, const locals& l, calc_interface& calc,
                      const std::string& item, const std::string& unit, double value,
                      bool administration)
{
    auto starts = [&](std::initializer_list<const char*> prefixes) {
        for (const char* p : prefixes)
            if (item.starts_with(p)) return true;
        return false;
    };
    xbase::position_guard keep(t);
    // Quantity, percentage and amount are handled from the head row; the guard returns to the
    // edited line.
    go_head_record(t);
    const double q = t.get("hoeveelhd").as_number();
    double amount = 0;
    bool from_total = false;
    // An item 99 counts as a percentage unless its unit is "st": 5 over totals of 8000 and 2000
    // gives 500.
    if (item.starts_with("99") && text::lower(text::alltrim(unit)) != "st") {
        amount = text::round((l.s_totaal + l.s_subtot) / 100 * value, 2);
    } else if (q != 0 && !starts({"91", "92", "93", "94", "96"})) {
        // The price is rounded by way of the cents of the total: 2.333 at quantity 4 gives 9.33,
        // then 2.3325, with two decimals 2.33, and so the amount 9.32.
        const double price = text::round(text::round(value * q, 2) / q, l.prijs_decimals);
        amount = text::round(price * q, 2);
        if (amount > 9999999.99) return false;
    } else if (value != 0 && item >= "91" && !item.starts_with("96")) {
        amount =
            text::round((l.fold_mode == "ADMI" ? l.s_totaaladmi : l.s_totaal) / 100 * value, 2);
        from_total = true;
    }
    if (administration) {
        // 92, 93, 94 and 96 keep the typed value as a percentage; 91 does so in a `s_deelopdracht`
        // document or an agreement from 2015 on. For other items 0 wipes an earlier percentage.
        const bool agreement_2015 = (l.s_overeenkomst || l.s_deelopdracht) && l.jaarversie >= 2015;
        const bool pct = starts({"92", "93", "94", "96"}) ||
                         (item.starts_with("91") && (l.s_deelopdracht || agreement_2015));
        t.set("admiperc", pct ? value : 0.0);
        calc.setinschrijfbedragadmi(t, amount);
    } else {
        const bool pct = starts({"99", "96"}) || (item.starts_with("9") && from_total);
        calc.storepercentage(t, pct ? value : 0.0);
        // Lives until the end of the block, around the amount call; the percentage is stored
        // before it begins.
        const typed_entry entered(calc);
        calc.setinschrijfbedrag(t, amount);
    }
    return true;
}

void store_item_amount(xbase::table& t, calc_interface& calc, double amount, bool administration)
{
    xbase::position_guard keep(t);
    go_head_record(t);
    const double price = t.get("prijs").as_number();
    // Without a quantity, one is derived from the price first: amount 150 at price 37.5 gives 4.
    // With price 0 there is nothing to divide by, and the amount is stored alone.
    if (t.get("hoeveelhd").as_number() == 0 && price != 0)
        calc.sethoeveelheid(t, 0, text::round(amount / price, 2), {});
    if (administration) {
        // An amount typed directly replaces one that came from a percentage, so the percentage is
        // cleared before the amount is set.
        t.set("admiperc", 0.0);
        calc.setinschrijfbedragadmi(t, amount);
    } else {
        t.set("calcperc", 0.0);
        const typed_entry entered(calc);
        calc.setinschrijfbedrag(t, amount);
    }
}

} // namespace tarnok::document

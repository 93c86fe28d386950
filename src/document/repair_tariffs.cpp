// The tariff steps of a repair: the tariff list completed from the calculation lines,
// the tariff structure of the Kramel mode, tariffs taken from the master data, the
// tariff quantities and the tender prices.
#include "app/procedures/questions.h"
#include "document/repair_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <filesystem>

namespace tarnok::repair {

namespace {

std::string trimmed(const xbase::table& t, const char* field)
{
    return text::alltrim(t.get(field).as_string());
}

// A calculation line that stands for a tariff: line 1, not a work package, a number not
// ending in "99".
bool tariff_candidate(const run& r)
{
    if (!r.calculation_line() || r.regelnr() != 1) return false;
    if (r.t.get("aard_regel").as_string() == "W") return false;
    const std::string number = trimmed(r.t, "hoofdcode");
    return !number.empty() && !number.ends_with("99");
}

// A tariff number split as the list keeps it: the width of indicatief, then the rest.
struct tariff_number
{
    std::string number, base, rest;
};

// With a field width of 6, "12345678" gives base "123456" and rest "78", and "1234" gives "1234"
// padded with two spaces and an empty rest. The padding keeps what follows the base in a seek key
// at a fixed place.
tariff_number split_number(const run& r, const std::string& number)
{
    const long n = r.t.field(r.t.field_index("indicatief")).width;
    return {number, text::padr(text::left(number, n), n), text::substr(number, n + 1)};
}

// The key joins the values add_list_row stores in bestekdeel, indicatief, versie_rb and wpakket:
// with width 6, number "12345678" is sought as "80123456078". The call changes both the order and
// the current row. After a hit the table stands on the list row; after a miss the caller must
// return to its own row.
bool find_list_row(run& r, const tariff_number& n)
{
    r.t.set_order(r.cfg.multi_layer ? "zp5" : "zp1");
    return r.t.seek("80" + n.base + "0" + text::alltrim(n.rest));
}

// The number is formatted 20 wide and then stripped on the left: 12.5 with two decimals reads
// "12.50".
std::string price_text(double price, int decimals)
{
    return text::ltrim(text::str(price, 20, decimals));
}

// A field the master table lacks counts as 0.
double element_number(const xbase::table& tari, const char* field)
{
    return tari.has_field(field) ? tari.get(field).as_number() : 0;
}

bool numeric_field(const xbase::table& t, const char* field)
{
    const int i = t.field_index(field);
    return i >= 0 && (t.field(i).type == xbase::field_type::numeric ||
                      t.field(i).type == xbase::field_type::floating);
}

// Whether the current calculation line is followed in zp1 order by a deeper line.
bool followed_by_deeper(run& r)
{
    if (!r.t.has_field("level")) return false;
    const long here = r.t.recno();
    const double level = r.t.get("level").as_number();
    r.t.set_order("zp1");
    r.t.go(here);
    r.t.skip();
    const bool deeper = !r.t.eof() && r.t.get("level").as_number() > level;
    r.t.go(here);
    return deeper;
}

// The price a new list row gets: the line's own, another line's of the same tariff, or
// the master data's; `ex` the price excluding surcharge.
void list_price(run& r, const std::string& number, double& price, double& ex)
{
    xbase::table& t = r.t;
    price = ex = t.get("prijs").as_number();
    if (price != 0) return;
    const long here = t.recno();
    // The loop does not stop at a hit, so the last priced line in the current order decides: with
    // lines at 0, 12 and 15 the price is 15.
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() == "23" && r.position() == "CC" && trimmed(t, "hoofdcode") == number &&
            t.get("prijs").as_number() != 0)
            price = t.get("prijs").as_number();
    }
    // The master data lookup reads calcset and nivo from the line itself, so the table has to be
    // back on it.
    t.go(here);
    ex = price;
    if (price != 0) return;
    if (!r.sv.data.zoekelement(t.get("calcset").as_number(), trimmed(t, "nivo"), number)) return;
    t.go(here);
    const xbase::table* tari = r.sv.s.find("tari");
    if (!tari) return;
    price = element_number(*tari, "bedrag");
    ex = element_number(*tari, "bedragex");
    // With a numeric opslag, bedrag 11 and bedragex 10 give price 11 and ex 10. Without such a
    // field, or with bedragex 0, both are 11.
    if (!numeric_field(*tari, "opslag") || ex == 0) ex = price;
}

// Appends a list row for the current calculation line and returns to that line. In a list row
// hoeveelhd holds the price excluding surcharge.
void add_list_row(run& r, const tariff_number& n, bool second_pass)
{
    xbase::table& t = r.t;
    const long line = t.recno();
    double price = 0, ex = 0;
    list_price(r, n.number, price, ex);
    t.go(line);
    // The text and the copied values are collected before append_blank, which makes the empty new
    // row current. Line breaks are dropped, so the list text is a single line.
    const std::string text = text::strtran(text::strtran(r.plain(), "\r", ""), "\n", "");
    const xbase::value unit = t.get("eenheid"), calcset = t.get("calcset"), nivo = t.get("nivo");
    t.append_blank();
    t.set("bestekdeel", "80");
    t.set("indicatief", n.base);
    t.set("versie_rb", "0");
    t.set("wpakket", n.rest);
    t.set("tekstrtf", text);
    t.set("eenheid", unit);
    t.set("hoeveelhd", ex);
    t.set("perc1", 0.0);
    t.set("regelnr", 1);
    t.set("calcset", calcset);
    t.set("nivo", nivo);
    t.set("code_aanw", "1");
    t.set("levnr", "");
    r.line("Tarief " + n.number + " " + text + " toegevoegd." +
           (second_pass ? std::string() : " Bedrag: " + price_text(price, r.cfg.prijs_decimals)));
    t.go(line);
}

// Adds the tariffs still lacking and, in the first pass, reports lines whose price differs from
// the list. The list can name one tariff several times: with lines at 10 and 12, the first adds a
// row of 10, and the second finds that row and is reported with 12.
void work_list(run& r, const std::vector<long>& list, bool second_pass)
{
    xbase::table& t = r.t;
    for (long rec : list) {
        t.go(rec);
        const tariff_number n = split_number(r, trimmed(t, "hoofdcode"));
        const std::string item = r.item();
        const double prijs = t.get("prijs").as_number();
        // Sought again although the caller found it missing, because an earlier line in this list
        // may have added the row meanwhile.
        if (!find_list_row(r, n)) {
            t.go(rec);
            add_list_row(r, n, second_pass);
        }
        if (find_list_row(r, n) && !second_pass && t.get("hoeveelhd").as_number() != prijs) {
            r.line("Post " + item + " Tarief " + n.number +
                   " heeft een afwijkend bedrag: " + price_text(prijs, r.cfg.prijs_decimals));
        }
    }
}

} // namespace

// Collects the lines without a list row first and adds rows afterwards, so the search is finished
// before the table grows. The caller's order is put back at the end, since the searches change it.
void tariff_list(run& r)
{
    xbase::table& t = r.t;
    const std::string order = t.order();
    t.set_order("zp1");
    r.section("Tarieflijst bijwerken:");
    std::vector<long> missing;
    for (long rec : r.rows()) {
        t.go(rec);
        if (!tariff_candidate(r)) continue;
        if (!find_list_row(r, split_number(r, trimmed(t, "hoofdcode")))) missing.push_back(rec);
    }
    if (r.cfg.multi_layer) {
        std::vector<long> first, second;
        for (long rec : missing) {
            // Lines without a deeper line below them are handled first. A tariff that occurs in
            // both groups therefore gets its row and price from such a line, and the second pass
            // finds it present.
            t.go(rec);
            (followed_by_deeper(r) ? second : first).push_back(rec);
        }
        work_list(r, first, false);
        work_list(r, second, true);
    } else {
        work_list(r, missing, false);
    }
    t.set_order(order);
}

// Looks up the tariffs of calculation lines and list rows in the master data and takes over the
// number and calcset found there. The configured set is tried first, then its subsets of soort
// "C", so a hit in the configured set wins. Without a subsets file that set is the only one
// searched, and a tariff not found stays as it is.
void tariff_structure(run& r)
{
    xbase::table& t = r.t;
    std::vector<double> sets{r.cfg.calcset};
    std::error_code ec;
    const std::filesystem::path subsets = r.cfg.data_folder / "subsets.dbf";
    if (std::filesystem::is_regular_file(subsets, ec)) {
        xbase::session s;
        xbase::table& sub = s.open(subsets, "subsets");
        for (sub.go_top(); !sub.eof(); sub.skip())
            if (sub.get("nummer").as_number() == r.cfg.calcset &&
                text::alltrim(sub.get("soort").as_string()) == "C")
                sets.push_back(text::val(sub.get("subset").as_string()));
    }
    auto find = [&](const std::string& level, const std::string& number) -> const xbase::table* {
        for (double set : sets)
            if (r.sv.data.zoekelement(set, level, number, true)) return r.sv.s.find("tari");
        return nullptr;
    };
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.calculation_line() && t.get("aard_regel").as_string() != "W") {
            if (const xbase::table* e = find(trimmed(t, "nivo"), trimmed(t, "hoofdcode"))) {
                // The lookup may have moved the document's table, so the row is made current again
                // before it is written.
                t.go(rec);
                t.set("hoofdcode", text::alltrim(e->get("nummer").as_string()));
                t.set("calcset", e->get("calcset"));
            }
        } else if (r.part() == "80" && !text::alltrim(r.indicatief()).empty()) {
            // The inverse of split_number: indicatief "123456" and wpakket "78" give "12345678"
            // again.
            const std::string number = text::alltrim(r.indicatief()) + trimmed(t, "wpakket");
            if (const xbase::table* e = find(trimmed(t, "nivo"), number)) {
                // The number found may have another length than the old one, so it is divided anew
                // over the two fields.
                const tariff_number n =
                    split_number(r, text::alltrim(e->get("nummer").as_string()));
                const xbase::value set = e->get("calcset");
                t.go(rec);
                t.set("indicatief", n.base);
                t.set("wpakket", n.rest);
                t.set("calcset", set);
            }
        }
    }
}

// For a tariff found in the master data, the matching list rows are removed, bewaartariefinbestek2
// is called with the master values, and then the calculation line is compared and changed where
// needed. A line whose tariff is not found keeps its values and its list row.
void tariffs_from_master_data(run& r)
{
    xbase::table& t = r.t;
    const std::string order = t.order();
    t.set_order("zp1");
    zetmessage("Tarieven gelijk maken aan tarieven in stambestand");
    r.section("Tarieven gelijk maken aan tarieven in stambestand:");
    for (long rec : r.rows()) {
        t.go(rec);
        if (!tariff_candidate(r)) continue;
        zetmessage("Bezig met : " + r.item());
        const tariff_number n = split_number(r, trimmed(t, "hoofdcode"));
        const double set = t.get("calcset").as_number();
        const std::string level = trimmed(t, "nivo");
        if (!r.sv.data.zoekelement(set, level, n.number)) continue;
        const xbase::table* tari = r.sv.s.find("tari");
        if (!tari) continue;
        const double price = element_number(*tari, "bedrag");
        // Without a numeric opslag field the price serves for both amounts and the surcharge is 0.
        const bool with_surcharge = numeric_field(*tari, "opslag");
        const double ex = with_surcharge ? element_number(*tari, "bedragex") : price;
        const double surcharge = with_surcharge ? element_number(*tari, "opslag") : 0;
        // A memo opmerking takes precedence over omschrijf; an opmerking of another type is
        // ignored.
        const std::string master_text =
            tari->has_field("opmerking") &&
                    tari->field(tari->field_index("opmerking")).type == xbase::field_type::memo
                ? text::alltrim(tari->get("opmerking").as_string())
                : text::alltrim(tari->get("omschrijf").as_string());
        const std::string master_unit = text::alltrim(tari->get("eenheid_c").as_string());

        // Number, level and calcset must agree, so list rows of the same number in another set or
        // level remain. The inner loop leaves the line, hence the return to rec below.
        for (long other : r.rows()) {
            t.go(other);
            if (r.part() == "80" && text::alltrim(r.indicatief()) == text::alltrim(n.base) &&
                trimmed(t, "wpakket") == text::alltrim(n.rest) && trimmed(t, "nivo") == level &&
                t.get("calcset").as_number() == set)
                t.remove();
        }
        r.sv.calc.bewaartariefinbestek2(n.number, master_text, master_unit, ex, price, surcharge,
                                        set, level, false);
        t.go(rec);
        // Line breaks become spaces and trailing ones are cut, so the return that is written after
        // the master text below does not count in a later comparison.
        const std::string own = text::rtrim(text::chrtran(r.plain(), "\r\n", "  "));
        const std::string unit = trimmed(t, "eenheid");
        if (own.starts_with(master_text) && unit.starts_with(master_unit)) continue;
        const double current = t.get("prijs").as_number();
        // The old values enter the report line here, before the fields are overwritten; the new
        // ones are added afterwards.
        std::string line = "post " + r.item() + " tarief: " + own +
                           " bedrag: " + text::str(current, 10, 2) +
                           " eenheid: " + t.get("eenheid").as_string();
        t.set("tekstrtf", master_text + "\r");
        t.set("eenheid", master_unit);
        t.set("prijs", price);
        line += "  veranderd in: " + master_text + " bedrag: " + text::str(price, 10, 2) +
                " eenheid: " + t.get("eenheid").as_string();
        r.line(line);
    }
    t.set_order(order);
}

// Recalculates hoeveelhd for the rows of part "23" in position "CC". The filter goes first, so
// that rows() covers the whole document. A result of 2.3456 is stored as 2.35, or as 2.346 when
// three decimals are set.
void tariff_quantities(run& r)
{
    xbase::table& t = r.t;
    t.clear_filter();
    const int decimals = r.cfg.hoeveelheden3cijfers ? 3 : 2;
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() != "23" || r.position() != "CC") continue;
        const double quantity = r.sv.calc.berekenhvhtarief(t);
        t.go(rec);
        t.set("hoeveelhd", text::round(quantity, decimals));
    }
}

// Runs when iscalcauto is 2 or the document has several layers, over the whole span of six-digit
// numbers; otherwise the step does nothing.
void tender_prices(run& r)
{
    if (r.cfg.iscalcauto == 2 || r.cfg.multi_layer)
        r.sv.calc.inschrijfprijzenrefresh("000000", "999999", false, "", false);
}

} // namespace tarnok::repair

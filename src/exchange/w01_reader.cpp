/*
 * Reads an estimate of another calculation program from two kinds of fixed-column text: W01
 * records, written straight into the document, and a printed listing, answered as a vector of
 * rows. Both walk the lines once and depend on their order, because an item or package line sets
 * the state that the lines after it are filed under. For W01 the texts, units and production norms
 * of the tariff lines come later, from a callback left in the engine steps that the import
 * returns, since they need the tariffs and the item quantities.
 */
#include "exchange/w01_reader.h"

#include "exchange/kpd_read.h"

#include "document/calc_interface.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <map>

namespace tarnok::estimates {

// The comma becomes the decimal point, so "12,50" gives 12.5. A point for thousands would be taken
// as a decimal one; columns that may hold it go through `digits_without_points` first.
double getkommagetal(const std::string& text)
{
    return text::val(text::strtran(text, ",", "."));
}

namespace {

// Columns count from 1 and both ends belong to the range: 2 to 5 is the four-character record
// code.
std::string col(const std::string& line, long from, long to)
{
    return columns(line, from, to);
}

double number_at(const std::string& line, long from, long to)
{
    return getkommagetal(col(line, from, to));
}

bool is_item_key(const std::string& key)
{
    return key.size() == 8 && key.substr(6) == "00";
}

// Such a unit means that the quantity column holds money; `item` then moves that figure to the
// amount.
bool has_amount_unit(const std::string& unit)
{
    const std::string u = text::upper(unit);
    return u.find("GLD") != std::string::npos || u.find("EUR") != std::string::npos;
}

// The part-"05" rows of the general data: the title, and lines 0 to 2 under "01000000".
std::vector<imported_row> general_data_head(const std::string& third)
{
    std::vector<imported_row> out;
    auto add = [&](const char* key, double line, std::string text) {
        imported_row r;
        r.part = "05";
        r.key = key;
        r.regelnr = line;
        r.tekst = std::move(text);
        out.push_back(std::move(r));
    };
    add("01", 0, "Algemene gegevens.");
    add("01000000", 0, "Algemene gegevens");
    add("01000000", 1, "\r");
    if (!third.empty()) add("01000000", 2, third);
    return out;
}

class w01_reader
{
public:
    w01_reader(imported_estimate& f, const std::vector<std::string>& lines) : f_(f), lines_(lines)
    {
    }

    void run()
    {
        // Rows with a blank key stay; all others go before the first insert.
        f_.delete_rows([](const std::string& key) { return !text::rtrim(key).empty(); });
        f_.set_options(false, false);
        for (const imported_row& r : general_data_head("WERK GEGEVENS:"))
            f_.insert(r);
        xbase::table& t = f_.doc();
        // The field's width decides how many columns `package_start` takes as the package code.
        package_width_ = t.has_field("wpakket") ? t.field(t.require_field("wpakket")).width : 12;
        long done = 0;
        for (const std::string& line : lines_) {
            f_.step(static_cast<double>(++done), static_cast<double>(lines_.size()));
            const std::string code = col(line, 2, 5);
            if (code == "1020") work(line);
            else if (code == "5030") tariff(line);
            else if (code == "5050") package_start(line);
            else if (code == "5070") package_line(line);
            else if (code == "5090") tariff_line(line);
            else if (code == "7030") item(line);
        }
        // The lambda captures nothing and `label_lines` is static, so the callback can run after
        // this reader is gone.
        f_.engine.before_refresh = [](xbase::table& doc, calc_interface& calc) {
            label_lines(doc, calc);
        };
        f_.engine.refresh_prices = true;
    }

private:
    void work(const std::string& line)
    {
        const double width =
            f_.doc().field(f_.doc().require_field("tekst")).width;
        const std::pair<const char*, std::string> texts[] = {
            {"Werknummer: ", text::rtrim(col(line, 7, 12))},
            {"Werknaam: ", text::rtrim(col(line, 13, 82))},
            {"Locatie: ", text::rtrim(col(line, 83, 102))},
            {"Omschrijving: ", text::rtrim(col(line, 103, 152)) + text::rtrim(col(line, 153, 202))},
            {"Aanbesteding: ", text::rtrim(col(line, 253, 272))},
        };
        double n = 3;
        for (const auto& [label, value] : texts) {
            imported_row r;
            r.part = "05";
            r.key = "01000000";
            r.regelnr = n++;
            // Label and value together are cut to the width of `tekst`.
            r.tekst = text::left(label + value, static_cast<long>(width));
            f_.insert(r);
        }
    }

    void tariff(const std::string& line)
    {
        // Tariffs are gathered for the engine; the document gets no row here.
        f_.engine.tariffs.push_back({text::alltrim(col(line, 7, 16)),
                                     text::rtrim(col(line, 37, 86)),
                                     text::alltrim(col(line, 109, 112)),
                                     number_at(line, 113, 124)});
    }

    void package_start(const std::string& line)
    {
        item_ = text::alltrim(col(line, 18, 23));
        // With a width of 12 this reads columns 28 to 39.
        package_ = text::rtrim(col(line, 28, 28 + package_width_ - 1));
    }

    void package_line(const std::string& line)
    {
        // Kept for the 5090 records that follow, whose quantities are multiples of it.
        package_quantity_ = number_at(line, 57, 69);
        imported_row r;
        r.key = text::padr(item_, 6) + "CC";
        r.regelnr = 1;
        // "W" marks the package's own row; `label_lines` passes over it when it looks up tariffs.
        r.aard_regel = "W";
        r.wpakket = package_;
        r.tekst = text::rtrim(col(line, 7, 56));
        r.hoeveelhd = package_quantity_;
        r.eenheid = text::alltrim(col(line, 70, 73));
        f_.insert(r);
    }

    void tariff_line(const std::string& line)
    {
        const double figure = number_at(line, 20, 29), divisor = number_at(line, 30, 38);
        // Zero in either column gives 0 and avoids the division. With figure 2, divisor 8 and a
        // package quantity of 100, the production is 0.25 and the line's quantity 25.
        const double production = figure != 0 && divisor != 0 ? figure / divisor : 0;
        imported_row r;
        r.key = text::padr(item_, 6) + "CC";
        r.regelnr = 1;
        r.hoofdcode = text::alltrim(col(line, 11, 16));
        r.wpakket = package_;
        r.hoeveelhd = package_quantity_ * production;
        f_.insert(r);
    }

    void item(const std::string& line)
    {
        const std::string number = text::alltrim(col(line, 7, 12));
        const std::string item_text = text::rtrim(col(line, 47, 96));
        double quantity = number_at(line, 160, 172);
        const std::string unit = text::alltrim(col(line, 173, 176));
        const std::string kind = text::upper(text::alltrim(col(line, 207, 207)));
        if (text::len(number) < 6) {
            imported_row r;
            r.key = text::padr(number, 6) + "00";
            r.tekst = item_text;
            r.eenheid = unit;
            r.hoeveelhd = quantity;
            r.code_hvh = kind;
            f_.insert(r);
            r.regelnr = 1;
            f_.insert(r);
            return;
        }
        double amount = number_at(line, 181, 193);
        // A quantity of 5000 with unit EUR becomes an amount of 5000 and a quantity of 0.
        if (has_amount_unit(unit)) {
            amount = quantity;
            quantity = 0;
        }
        f_.insert_item(number, item_text, amount, unit, quantity, kind);
    }

    // Text and unit of every tariff line from its tariff, and its production norm.
    static void label_lines(xbase::table& doc, calc_interface& calc)
    {
        // Quantities are gathered in a pass of their own, because the rows are visited by record
        // number and a head may stand after its lines.
        std::map<std::string, double> item_quantity;
        for (long n = 1; n <= doc.reccount(); ++n) {
            doc.go(n);
            if (doc.deleted() || text::rtrim(doc.get("bestekdeel").as_string()) != "23") continue;
            const std::string key = doc.get("indicatief").as_string();
            if (is_item_key(key) && doc.get("regelnr").as_number() == 0)
                item_quantity[key.substr(0, 6)] = doc.get("hoeveelhd").as_number();
        }
        for (long n = 1; n <= doc.reccount(); ++n) {
            doc.go(n);
            if (doc.deleted() || text::rtrim(doc.get("bestekdeel").as_string()) != "23") continue;
            const std::string key = doc.get("indicatief").as_string();
            if (!key.ends_with("CC") || text::alltrim(doc.get("aard_regel").as_string()) == "W")
                continue;
            tariff_results found;
            const double price = calc.gettariefbedrag(nullptr, &found);
            // Puts the table back on record n, wherever the lookup left it, so that the text and
            // unit land on the right row.
            doc.go(n);
            put_line_text(doc, element_text(found.tekst, price));
            kpd::put_text(doc, "eenheid", found.eenheid);
            const double own = doc.get("hoeveelhd").as_number();
            const double of_item = item_quantity[key.substr(0, 6)];
            // An item without a head row reads as 0 from the map, and its lines then get no norm.
            // For an item quantity of 100 and an own quantity of 30 the norm is 3.333.
            if (own != 0 && of_item != 0) {
                calc.setproductie(text::str(text::round(of_item / own, 3), 8, 3));
                doc.go(n);
            }
        }
    }

    // Both are references: the import and the lines must outlive the reader.
    imported_estimate& f_;
    const std::vector<std::string>& lines_;
    // A package or tariff record before any 5050 belongs to the start value.
    std::string item_ = "100000", package_;
    // Set by a 5070 record and used by the 5090 records after it, so the package line has to come
    // first.
    double package_quantity_ = 0;
    long package_width_ = 12;
};

std::string digits_without_points(const std::string& s)
{
    return text::strtran(s, ".", "");
}

} // namespace

std::optional<estimate_engine_steps> implorvikcalc4(const estimate_context& c,
                                                    document_host& window, tarnok::locals& l,
                                                    const std::string& file)
{
    // Read before the import is set up, so that a file that cannot be read is refused with the
    // document's rows still in place.
    const auto lines = text_lines(file, 1000, false);
    if (!lines) {
        refuse_estimate(file);
        return std::nullopt;
    }
    imported_estimate f(c, window, l, "Importeren Lorvik-calculatie");
    w01_reader(f, *lines).run();
    f.finish();
    // The engine is a member of `f`, so it needs an explicit move, and `finish` must be done with
    // it first.
    return std::move(f.engine);
}

// The part up to the tender date line becomes general data. After it, the filled columns tell what
// a line is, and the order of the tests matters: heading, item, further text, package, tariff
// line. A line that fits none of them is dropped.
std::vector<imported_row> listing_rows(const std::vector<std::string>& listing)
{
    std::vector<imported_row> out = general_data_head({});
    // Without the tender date line this stays at the end: the whole listing is then general data
    // and the second loop does nothing.
    std::size_t first = listing.size();
    for (std::size_t i = 0; i < listing.size(); ++i)
        if (listing[i].find("datum aanbesteding (dd/mm/jj)...") != std::string::npos) {
            first = i + 1;
            break;
        }
    double general_line = 2;
    for (std::size_t i = 0; i < first && i < listing.size(); ++i) {
        imported_row r;
        r.part = "05";
        r.key = "01000000";
        r.regelnr = general_line++;
        r.tekst = text::alltrim(listing[i]) + "\r";
        out.push_back(std::move(r));
    }
    // Items get numbers of their own, counted in tens from the last heading: after heading 1010
    // this is 101000 and the next item is 101010.
    long running = 100000;
    std::string item, package;
    double text_line = 1, package_quantity = 0;
    auto head_and_text = [&](const std::string& number, const std::string& text,
                             double quantity, const std::string& unit, const std::string& code) {
        imported_row r;
        r.key = text::padr(number, 6) + "00";
        r.tekst = text;
        r.hoeveelhd = quantity;
        r.eenheid = unit;
        r.code_hvh = code;
        out.push_back(r);
        r.regelnr = 1;
        out.push_back(r);
        item = text::padr(number, 6);
        text_line = 1;
    };
    for (std::size_t i = first; i < listing.size(); ++i) {
        // The tests look no further than column 130, so anything beyond it cannot turn a text line
        // into something else.
        const std::string line = text::left(listing[i], 130);
        const auto blank = [&](long from, long to) {
            return text::alltrim(col(line, from, to)).empty();
        };
        const auto above_zero = [&](long from, long to) {
            return text::val(text::alltrim(col(line, from, to))) > 0;
        };
        if (col(line, 83, 83) == "%") continue;
        // Column 6 tells the two apart: blank after a number is a heading, filled is an item.
        if (above_zero(1, 5) && blank(6, 6)) {
            const std::string number = text::alltrim(col(line, 1, 6));
            head_and_text(number, text::alltrim(col(line, 8, 57)), 0, "", "");
            running = static_cast<long>(text::val(text::padr(number, 6, U'0')));
        } else if (above_zero(1, 5)) {
            running += 10;
            head_and_text(text::padl(std::to_string(running), 6), col(line, 8, 57),
                          getkommagetal(digits_without_points(col(line, 85, 97))),
                          text::alltrim(col(line, 99, 102)), "V");
        } else if (!blank(8, 57) && blank(58, 130)) {
            imported_row r;
            // Text before the first heading or item goes under the running number, 100000.
            r.key = (item.empty() ? text::padl(std::to_string(running), 6) : item) + "00";
            r.regelnr = ++text_line;
            r.tekst = text::rtrim(col(line, 8, 57));
            out.push_back(std::move(r));
        } else if (above_zero(8, 13) && blank(70, 84)) {
            package = text::alltrim(col(line, 8, 13));
            imported_row r;
            r.key = item + "CC";
            r.regelnr = 1;
            r.aard_regel = "W";
            r.wpakket = package + "001";
            r.tekst = text::rtrim(col(line, 14, 63));
            r.hoeveelhd = getkommagetal(col(line, 85, 97));
            r.eenheid = text::alltrim(col(line, 99, 102));
            // Kept for tariff lines that state no production.
            package_quantity = r.hoeveelhd;
            out.push_back(std::move(r));
        } else if (above_zero(8, 13)) {
            const std::string code = col(line, 8, 12);
            imported_row r;
            r.key = item + "CC";
            r.regelnr = 1;
            // A "1" goes in after the third character: 12345 becomes 123145.
            r.hoofdcode = text::alltrim(text::left(code, 3) + "1" + text::substr(code, 4));
            r.wpakket = package + "001";
            // The figure in columns 71 to 80 goes into the text times 100, in eight places: 12,50
            // is written as 1250.
            r.tekst = fit(col(line, 14, 33), 35) +
                      text::str(text::round(getkommagetal(col(line, 71, 80)) * 100, 0), 8, 0) +
                      text::space(22);
            r.hoeveelhd = getkommagetal(digits_without_points(col(line, 55, 65)));
            r.eenheid = text::alltrim(col(line, 67, 70));
            // Stored as the W01 reader stores it: the line's production norm, and the
            // persons as its number of units.
            r.aant_norm = getkommagetal(col(line, 34, 42));
            double production = getkommagetal(col(line, 46, 52));
            // A missing production is derived from the package: quantity 100 over a line quantity
            // of 30 gives 3.33. A line quantity of 0 leaves it at 0.
            if (production == 0 && r.hoeveelhd != 0)
                production = text::round(package_quantity / r.hoeveelhd, 2);
            r.prod_norm = text::str(production, 8, 3);
            out.push_back(std::move(r));
        }
    }
    return out;
}

} // namespace tarnok::estimates

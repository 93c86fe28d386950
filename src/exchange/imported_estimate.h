#pragma once
// What every reader of another package's estimate shares: the rows it writes into part 23
// of the window's new document (head and text row per item, one row per build-up line),
// the settings it leaves, undo recording off while it runs, and what it hands to the
// calculation engine that the window makes after it (tariffs for the document's list,
// the tender prices worked out from the build-up).

#include "platform/xbase/session.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {
class calc_interface;
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::estimates {

struct estimate_context
{
    xbase::session& session;
    std::string defaultcode_aanw = "V";
    int decimalenproductie = 5;
    // `oapp.global.isundo`: off while a reader runs; null where there is none.
    bool* isundo = nullptr;
    // What a read passed over, one line each.
    std::function<void(const std::string&)> log{};
};

struct imported_row
{
    std::string part = "23";
    std::string key; // indicatief
    double regelnr = 0;
    std::string tekst, eenheid, code_hvh, hoofdcode, aard_regel, wpakket, prod_norm, postext;
    double hoeveelhd = 0, aant_norm = 0;
    double prijs = 0, calcbedrag = 0;
    bool has_prijs = false, has_calcbedrag = false;
    // The text the window shows (`tekstrtf`); empty: taken from `tekst` by the row's kind.
    std::string shown;
    // Further numeric columns by name.
    std::vector<std::pair<std::string, double>> numbers{};
};

// The engine's part, done by the window once it has made the engine.
struct estimate_engine_steps
{
    struct tariff
    {
        std::string code, text, unit;
        double price = 0;
    };
    std::vector<tariff> tariffs;
    bool refresh_prices = false;
    // Production norms given through the engine: the row and its norm.
    std::vector<std::pair<long, std::string>> productions;
    // A reader's own step on the document table once the tariffs are kept, before the
    // tender prices.
    std::function<void(xbase::table& document, calc_interface& calc)> before_refresh;

    bool apply(xbase::session& s, const std::string& alias, calc_interface& calc) const;
};

// "Dit bestand is geen leesbare begroting." under the file's shortened path.
void refuse_estimate(const std::string& file);

// The text filled or cut to `width` characters.
std::string fit(const std::string& text, long width);
// An item's head-row text: the text in 50 characters, the amount in positions 51 to 60.
std::string head_text(const std::string& text, double amount);
// An element line's text: the text in 35 characters, the price in cents in 36 to 43.
std::string element_text(const std::string& text, double price);
// "fl", "gld", "eur" and "euro" (any case) as "EUR"; other units unchanged.
std::string currency_unit(const std::string& unit);
// A build-up line's `tekst` and the description the window shows of it: the first 35
// characters of an element line (its price follows), 50 of a work package's.
void put_line_text(xbase::table& t, const std::string& tekst);
// A row appended to a document table with the fields it has of `r`.
void append_row(xbase::table& t, const imported_row& r);
// A number with a decimal comma or point; what is not a number reads as 0.
double number_of(const std::string& text);

// A table of another package read whole, opened read-only and shared under a scratch
// alias that is closed again; nothing is made beside it.
struct foreign_rows
{
    std::vector<std::string> fields; // in lower case
    std::vector<std::vector<xbase::value>> rows;

    bool has(std::string_view field) const { return index(field) >= 0; }
    int index(std::string_view field) const;
    // A field's text (null and other kinds: empty) and number (a text read as one).
    std::string text(const std::vector<xbase::value>& row, std::string_view field) const;
    double number(const std::vector<xbase::value>& row, std::string_view field) const;
};
// Nothing when the table cannot be opened or lacks one of `needed`.
std::optional<foreign_rows> read_foreign(xbase::session& s, const std::string& file,
                                         std::initializer_list<const char*> needed);

// The lines of a text file in code page 1252, each cut to `width` characters; a last line
// without a line end is kept only with `keep_last`. Nothing when the file cannot be read.
std::optional<std::vector<std::string>> text_lines(const std::string& file, long width,
                                                   bool keep_last = true);
// Characters `from` to `to` (counted from 1) of a line, blanks where it is short.
std::string columns(const std::string& line, long from, long to);

// An item's values as both Lorvik readers take them: the amount from quantity and unit
// price first, then an item numbered from 9 at quantity 1 without unit, and one in euros
// at quantity 1 in "EUR"; a heading without quantity, unit and code.
struct lorvik_item
{
    std::string number, text, unit, code;
    double quantity = 0, price = 0, amount = 0;
    bool heading = false;
};
void settle(lorvik_item& item);

class imported_estimate
{
public:
    imported_estimate(const estimate_context& c, document_host& window, tarnok::locals& l,
                      std::string caption);
    ~imported_estimate();
    imported_estimate(const imported_estimate&) = delete;
    imported_estimate& operator=(const imported_estimate&) = delete;

    xbase::table& doc() { return t_; }
    tarnok::locals& settings() { return l_; }
    const estimate_context& context() const { return c_; }

    // The part-23 rows whose key `drop` names deleted, the table packed.
    void delete_rows(const std::function<bool(const std::string& key)>& drop);
    // `hoofdcode` 12 wide at least, `prod_norm` and `aant_norm` present.
    void widen_columns();
    // The tariff options every reader sets; with `calc_columns` the calculation columns,
    // with `calc_module` also the fold state that opens the calculation module.
    void set_options(bool calc_columns, bool calc_module);

    void insert(const imported_row& r);
    // Head and text row of an item or heading `number` (filled to six, then "00").
    void insert_item(const std::string& number, const std::string& text, double amount,
                     const std::string& unit, double quantity, const std::string& code,
                     const std::string& hoofdcode = {}, const std::string& postext = {});
    // A settings record of part "03" (or a header line) with `value`, made when missing.
    void set_record(const std::string& part, const std::string& key, const std::string& value);
    // Whether part 23 holds an item or heading of that number.
    bool has_item(const std::string& number);
    void step(double done, double total);
    // The current record on the third row of part 23 (the first item).
    void to_first_item();
    // The settings written; the table stays selected.
    void finish();

    estimate_engine_steps engine;

private:
    const estimate_context& c_;
    document_host& w_;
    tarnok::locals& l_;
    xbase::table& t_;
    std::string caption_;
    bool undo_was_ = true;
};

} // namespace tarnok::estimates

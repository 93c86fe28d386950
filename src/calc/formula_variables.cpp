/*
 * Translates a line's formula between its stored form, with "[P...]" and "{identifier}"
 * references, and the dialogs' form, with numbered placeholders and a list of keys, and writes the
 * dialogs' choices to the document. The n-th key belongs to "<n>", so text and list must change
 * together. A key is turned into a row by searching part "23" for the first match. The storing
 * functions write the link fields and the quantity and then pass the change to the engine; they
 * return to their row by record number between steps, because the work in between visits other
 * rows.
 */
#include "calc/formula_variables.h"

#include "calc/calc.h"
#include "calc/formula.h"
#include "calc/rows_p.h"
#include "document/document_table.h"
#include "document/properties_lists.h"
#include "document/row_plain_text.h"
#include "platform/files/properties.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>

namespace tarnok::formula {

using namespace calc_rows;

namespace {

// Visits the rows of part "23" in main order until `f` answers true; the position stays.
template <class F> void each_line(xbase::table& t, F&& f)
{
    // The guard also covers the early returns, so callers may search from the middle of their own
    // work on a row.
    const xbase::position_guard keep(t);
    t.set_order(document::tag_zp1);
    if (!document::seek_row(t, "23")) return;
    for (; !t.eof() && part(t) == "23"; t.skip())
        if (f()) return;
}

bool is_package(const xbase::table& t)
{
    return trimmed_text(t, "aard_regel") == "W";
}

// The key of the row that carries the identifier, or empty.
std::string key_of_identifier(xbase::table& doc, const std::string& id)
{
    std::string key;
    each_line(doc, [&] {
        if (trimmed_text(doc, "hiddenid") != id) return false;
        const std::string item = item_of(doc);
        // Both key forms start with a letter and the item number; row_of() cuts them apart at
        // fixed places, which relies on item numbers of six characters.
        if (position(doc) == "CC")
            key = (is_package(doc) ? "M" + item + trimmed_text(doc, "wpakket")
                                   : "T" + item + trimmed_text(doc, "hoofdcode"));
        else
            key = "W" + item;
        return true;
    });
    return key;
}

std::string placeholder(std::size_t n)
{
    // The closing bracket keeps numbers apart when replacing: "<1>" does not match within "<10>".
    return "<" + std::to_string(n) + ">";
}

std::string dutch(double v, int decimals)
{
    return text::alltrim(text::maakgetal(v, true, decimals));
}

// A sub-item's quantity row: its head row (just above) takes the same quantity.
void to_head_row(xbase::table& t, const std::string& item, double quantity)
{
    // The step back follows the table order in force. The tests on item and line number keep the
    // quantity from landing on a row that is not this item's head.
    const xbase::position_guard keep(t);
    t.skip(-1);
    if (!t.bof() && item_of(t) == item && t.get("regelnr").as_number() == 0)
        t.set("hoeveelhd", quantity);
}

} // namespace

display to_display(xbase::table& doc, const std::string& formule, const std::string& main_item)
{
    display d;
    std::string f = text::rtrim(formule);
    // Gives a key its number, counted from 1, and reuses the number of a key already listed, so a
    // variable used twice appears once.
    auto number_of = [&](const std::string& key) {
        auto at = std::find(d.keys.begin(), d.keys.end(), key);
        if (at == d.keys.end()) {
            d.keys.push_back(key);
            return d.keys.size();
        }
        return static_cast<std::size_t>(at - d.keys.begin()) + 1;
    };
    for (std::size_t open = f.find('['); open != std::string::npos; open = f.find('[', open)) {
        const std::size_t close = f.find(']', open);
        if (close == std::string::npos) break;
        const std::string p = placeholder(number_of(f.substr(open + 1, close - open - 1)));
        f.replace(open, close - open + 1, p);
        open += p.size();
    }
    // Parameters were numbered in the first pass, so they come before lines whatever their place
    // in the text: "{A}*[Ph]" becomes "<2>*<1>" with "Ph" as the first key.
    for (std::size_t open = f.find('{'); open != std::string::npos; open = f.find('{', open)) {
        const std::size_t close = f.find('}', open);
        if (close == std::string::npos) break;
        const std::string key = key_of_identifier(doc, f.substr(open + 1, close - open - 1));
        const std::string p = key.empty() ? std::string() : placeholder(number_of(key));
        f.replace(open, close - open + 1, p);
        open += p.size();
    }
    d.text = f;
    if (d.text.empty() && d.keys.empty() && !main_item.empty()) {
        d.keys.push_back("W" + main_item);
        d.text = "<1>";
    }
    return d;
}

std::optional<long> row_of(xbase::table& doc, const std::string& key)
{
    // One letter and a six-character item number are the least a key can hold; the code after them
    // is empty for a "W" key.
    if (key.size() < 7) return std::nullopt;
    const char kind = key.front();
    const std::string item = key.substr(1, 6);
    const std::string code = key.substr(7);
    std::optional<long> found;
    each_line(doc, [&] {
        if (item_of(doc) != item) return false;
        // An item is represented by its head row, line number 0, and a build-up line by its row
        // with line number 1; other rows of the same item are passed over.
        const bool head = position(doc) == "00" && numeric(doc, "regelnr") == 0;
        const bool line = position(doc) == "CC" && numeric(doc, "regelnr") == 1;
        if ((kind == 'W' && head) ||
            (kind == 'T' && line && !is_package(doc) && trimmed_text(doc, "hoofdcode") == code) ||
            (kind == 'M' && line && is_package(doc) && trimmed_text(doc, "wpakket") == code))
            found = doc.recno();
        return found.has_value();
    });
    return found;
}

shown_variable describe(xbase::table& doc, const std::string& key)
{
    shown_variable v;
    if (key.empty()) return v;
    // A parameter has no row, so its value comes from the document's parameter list; the first
    // entry of that name counts.
    if (key.front() == 'P') {
        v.description = key.substr(1);
        for (const keyed_entry& e : read_parameters(doc))
            if (text::rtrim(e.kenmerk) == v.description) {
                v.value = e.inhoud;
                break;
            }
        return v;
    }
    const std::optional<long> row = row_of(doc, key);
    // A key whose row is gone shows as an empty description and value.
    if (!row) return v;
    const xbase::position_guard keep(doc);
    doc.go(*row);
    if (key.front() == 'W') {
        v.description = key.substr(1, 6) + "  " + text::alltrim(document::row_plain_text(doc));
        v.value = dutch(numeric(doc, "hoeveelhd"), 2);
    } else {
        v.description = key.substr(7) + "  " + text::left(build_up_description(doc), 50);
        v.value = dutch(numeric(doc, "hoeveelhd"), 3);
    }
    return v;
}

double compute(const std::string& text, const std::vector<std::string>& values, int decimals)
{
    std::string f = text::strtran(text, ",", ".");
    // Values arrive as shown to the user, so their decimal commas become points here. A
    // placeholder without a value stays in the text and makes it invalid, giving 0.
    for (std::size_t i = 0; i < values.size(); ++i)
        f = text::strtran(f, placeholder(i + 1), text::strtran(text::rtrim(values[i]), ",", "."));
    return value_of(std::move(f), decimals);
}

std::string to_stored(xbase::table& doc, const std::string& text,
                      const std::vector<std::string>& keys)
{
    std::string f = text::alltrim(text);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        std::string reference;
        if (key.front() == 'P') {
            reference = "[" + key + "]";
        } else if (const std::optional<long> row = row_of(doc, key)) {
            const xbase::position_guard keep(doc);
            doc.go(*row);
            std::string id = trimmed_text(doc, "hiddenid");
            // This writes to the referenced row at once, before the formula itself is stored, and
            // does so for every listed line, even one the text does not mention.
            if (id.empty()) {
                id = text::left(text::upper(files::new_guid()), 32);
                doc.set("hiddenid", id);
            }
            reference = "{" + id + "}";
        } else {
            continue;
        }
        f = text::strtran(f, placeholder(i + 1), reference);
    }
    return f;
}

std::string without_variable(const std::string& text, std::size_t index, std::size_t count)
{
    std::string f = text::strtran(text, placeholder(index + 1), "<0>");
    // Runs upward so that each number is free before it is reused: removing index 1 of 3 from
    // "<1>+<2>*<3>" gives "<1>+<0>*<3>" and then "<1>+<0>*<2>". The caller must drop the same
    // entry from its keys.
    for (std::size_t n = index + 2; n <= count; ++n)
        f = text::strtran(f, placeholder(n), placeholder(n - 1));
    return f;
}

std::string main_item_above(xbase::table& doc)
{
    const xbase::position_guard keep(doc);
    doc.set_order(document::tag_zp1);
    // Goes upward past sub-items and other parts until a main item turns up; the guard puts the
    // position back.
    for (; !doc.bof() && !doc.eof(); doc.skip(-1)) {
        const std::string item = item_of(doc);
        if (part(doc) == "23" && item.size() == 6 && item[5] == '0') return item;
    }
    return {};
}

void store_formula(xbase::table& t, long row, calc& engine, const formula_choice& c)
{
    t.go(row);
    const double old = t.get("hoeveelhd").as_number();
    const std::string stored = c.by_ratio ? std::string() : to_stored(t, c.text, c.keys);
    double result = old;
    // By ratio, untied or with an empty formula there is nothing to compute, and the line keeps
    // its old quantity.
    if (!stored.empty() && c.tied) {
        std::vector<std::string> values;
        // Computes with the values as displayed, so an item's quantity enters with two decimals
        // and a build-up line's with three.
        for (const std::string& key : c.keys) values.push_back(describe(t, key).value);
        result = compute(c.text, values, c.decimals);
    }
    t.go(row);
    t.set("formule", stored);
    // The stored code is the decimals plus one, the form decimals_of() reads back: 2 decimals are
    // stored as "3".
    t.set("formulea", std::to_string(c.decimals + 1));
    // "N" is the mark on which informative_quantity() leaves the quantity alone. The formula just
    // stored is cleared too, since a line that is not tied must not follow one.
    if (!c.tied) {
        t.set("excelname", "N");
        t.set("formule", "");
    }
    t.set("hoeveelhd", result);
    const std::string pos = position(t);
    const std::string item = item_of(t);
    // Line number 1 at position "00" is the item's quantity row. For a sub-item the head row is
    // brought in line first, then the engine is called with the quantity row current again.
    if (pos == "00" && t.get("regelnr").as_number() == 1) {
        if (item.size() == 6 && item[5] != '0') to_head_row(t, item, result);
        t.go(row);
        engine.sethoeveelheid(t, result, result, {});
    } else if (pos == "CC") {
        // Always carried on, also when the result did not change.
        engine.sethoeveelheid(t, -1, result, {});
        t.go(row);
        engine.carry_on_line(t);
    } else if (c.tied) {
        t.set("excelname", "");
    }
    t.go(row);
}

std::string informative_formula_text(bool tied, bool by_ratio, const std::string& formula,
                                     int rounding)
{
    if (!tied) return "N";
    std::string f = by_ratio ? std::string() : text::alltrim(formula);
    // Two decimals need no mark, being the default of informative_quantity(). By ratio only the
    // mark remains: "|2" means by ratio with one decimal.
    if (rounding == 0) f += "|1";
    if (rounding == 1) f += "|2";
    return f;
}

void store_informative_formula(xbase::table& t, long row, calc& engine, const std::string& stored,
                               double quantity)
{
    t.go(row);
    const double old = t.get("hoeveelhd").as_number();
    t.set("excelname", stored);
    t.set("hoeveelhd", quantity);
    // Rows other than an item's quantity row are finished here: link and quantity are stored, and
    // the engine is not called.
    if (position(t) != "00" || t.get("regelnr").as_number() != 1) return;
    const std::string item = item_of(t);
    if (!is_main_item(item)) to_head_row(t, item, quantity);
    t.go(row);
    engine.sethoeveelheid(t, old, quantity, {});
}

void store_production_formula(xbase::table& t, long row, calc& engine, const std::string& formula)
{
    t.go(row);
    const std::string f = text::alltrim(formula);
    const double production =
        f.empty() ? engine.getproductie() : informative_quantity(f, {}, 0, 0, 0);
    t.go(row);
    t.set("excelname", f);
    engine.setproductie(engine.production_norm(production));
    t.go(row);
    engine.carry_on_line(t);
    t.go(row);
}

} // namespace tarnok::formula

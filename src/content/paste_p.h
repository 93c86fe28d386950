#pragma once
// The paste's own state: the prepared rows held in memory (every column of the table
// they came from), the group being settled, and what the group rules share.

#include "content/program_clipboard.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tarnok::paste {

// Rows of one column layout; character values are kept without trailing blanks.
struct row_set
{
    std::vector<xbase::field_def> fields;
    std::map<std::string, int> index; // lower-case names
    std::vector<std::vector<xbase::value>> rows;

    // Where part, key and line number stand (-1: absent), made with `index` by read_rows:
    // every rule reads them for every row.
    int part_column = -1, key_column = -1, line_column = -1;

    bool has(const std::string& name) const { return index.count(name) > 0; }
    std::string str(std::size_t r, const std::string& name) const;
    std::string str_at(std::size_t r, int column) const { return text_at(r, column); }
    // The same without a copy, valid while the row's value stays.
    const std::string& text_at(std::size_t r, int column) const;
    double num_at(std::size_t r, int column) const;
    double num(std::size_t r, const std::string& name) const;
    void set(std::size_t r, const std::string& name, const xbase::value& v);
    int width(const std::string& name) const;
};

// Reads the visible rows of `t` (its filter lifted) into a set of its layout.
row_set read_rows(xbase::table& t);
// Sorts by part, key and line number.
void sort_rows(row_set& rows);

// A row's fields of interest.
inline const std::string& part(const row_set& g, std::size_t r)
{
    return g.text_at(r, g.part_column);
}
inline const std::string& key(const row_set& g, std::size_t r)
{
    return g.text_at(r, g.key_column);
}
inline double line(const row_set& g, std::size_t r)
{
    return g.num_at(r, g.line_column);
}
// The position: the last two characters of the key at the set's key width.
std::string position(const row_set& g, std::size_t r);
bool head(const row_set& g, std::size_t r); // position "00", line 0

// Removes the rows `drop` answers true for.
template <class F> void drop_rows(row_set& g, F drop)
{
    std::vector<std::vector<xbase::value>> kept;
    for (std::size_t r = 0; r < g.rows.size(); ++r)
        if (!drop(r)) kept.push_back(std::move(g.rows[r]));
    g.rows = std::move(kept);
}

// A refusal or a cancelled question inside a group: the paste ends there.
struct refused
{
};

struct context
{
    context(clipboard_window& window, xbase::table& d, tarnok::locals& settings, paste_args a)
        : w(window), doc(d), l(settings), args(std::move(a))
    {
    }
    clipboard_window& w;
    xbase::table& doc;
    tarnok::locals& l;
    paste_args args;
    long target = 0;           // the record the paste started on
    bool from_notice = false;  // the rows came from a notice of information
    bool from_raw = false;     // the rows were read from RAW text
    bool buffer_saved = false; // `_rawcopytemp2` holds the buffer to put back
    bool renumbered_heading = false;
    bool kept_numbers = false;
    std::string landing;     // part + key of the group's first row
    std::string set_package; // item + work package + main code the group set, for the caret
    std::vector<std::string> pasted_items; // six-digit numbers of the last group's texts
    std::set<std::string> pasted_tariffs;  // "calcset|code|level" with their price changed
    // The tariff rows of part 80 that came with the pasted rows, for the closing check.
    struct tariff
    {
        double calcset = 0;
        std::string code, level;
        double price = 0;
    };
    std::vector<tariff> came_tariffs;

    bool notice() const;           // the target is a notice of information
    bool calculation_only() const; // the target is a calculation-only document
    int doc_key_width() const;
};

// The rules of the group kinds; each renumbers, checks and adapts `g` in place, or throws
// `refused`.
void number_items(context& c, row_set& g);
void remove_replaced_items(context& c, row_set& g);
void adapt_items(context& c, row_set& g);
void item_quantities(context& c, const row_set& g);
void number_lines(context& c, row_set& g);
void number_plan_rows(context& c, row_set& g);
void settle_tariffs(context& c, row_set& g);
void number_provisions(context& c, row_set& g);
void remove_replaced_provisions(context& c, row_set& g);

// Part-23 quantity codes of the prepared rows.
void quantity_codes(context& c, row_set& rows);
// Keys widened to or narrowed from the notice width.
void notice_keys(context& c, row_set& rows);

// The question "Bij het kopiëren wordt/worden …" about `count` existing rows; false when
// not answered "J".
bool overwrite_agreed(const std::string& one, const std::string& many, const std::string& number,
                      int count);
// The live document rows of part + exact key (trailing blanks ignored).
int existing_heads(context& c, const row_set& g, bool provisions);
bool doc_has(context& c, const std::string& part_key, bool head_only = false);

// Number helpers on six-digit item numbers.
std::string plus(const std::string& number, int step, int width = 6);

} // namespace tarnok::paste

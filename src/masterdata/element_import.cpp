/*
 * Turns the rows of a sheet into records of `tari`. The heading row is first mapped to field names
 * and column positions; each later row is then converted cell by cell, checked and only then
 * written, so a row that does not fit leaves no half-filled record. The seek by set, level and
 * number decides between updating and appending, and leaves `tari` on the record that the price
 * lookup and the writes then use. The surcharge is always worked out from the gross and net price.
 * A scope object takes the filter off for the run and puts it back on every way out.
 */
#include "masterdata/element_import.h"

#include "app/procedures/progress.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "platform/office/workbook_reader.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarnok {

using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

// Headings that differ from their field are translated, so `brutoprijs` lands in `bedragex`; any
// other heading passes unchanged and the caller drops it when `tari` has no such field.
std::string field_for(const std::string& column)
{
    static const std::map<std::string, std::string> renamed = {{"eenheid", "eenheid_c"},
                                                               {"brutoprijs", "bedragex"},
                                                               {"nettoprijs", "bedrag"},
                                                               {"tariefsrt", "type"},
                                                               {"omschrijf", "opmerking"}};
    const auto it = renamed.find(column);
    return it == renamed.end() ? column : it->second;
}

// Month names become their numbers, then day-month-year; also year-month-day as the .xls
// reader gives a date cell.
text::date date_from(const office::sheet_cell& cell)
{
    if (cell.empty) return {};
    // A number is a day count from 30 December 1899: 1 is 31 December 1899 and 45292 is 1 January
    // 2024.
    if (!cell.is_text) return text::date::from_ymd(1899, 12, 30) + std::llround(cell.number);
    std::string s = text::alltrim(cell.text);
    static const char* const months[][2] = {
        {"jan", "01"}, {"feb", "02"}, {"mar", "03"}, {"mrt", "03"}, {"apr", "04"},
        {"may", "05"}, {"mei", "05"}, {"jun", "06"}, {"jul", "07"}, {"aug", "08"},
        {"sep", "09"}, {"oct", "10"}, {"okt", "10"}, {"nov", "11"}, {"dec", "12"}};
    std::string lower = text::lower(s);
    // Dutch and English abbreviations both count: "3-mei-2024" becomes "3-05-2024". The search
    // copy is rebuilt after a replacement because the text has become one character shorter and
    // later positions would no longer match.
    for (const auto& m : months)
        if (const auto at = lower.find(m[0]); at != std::string::npos) {
            s.replace(at, 3, m[1]);
            lower = text::lower(s);
        }
    // Hyphens at positions 5 and 8 mark "2024-05-03" as year first; "03-05-2024" has them at 3 and
    // 6 and falls through to day first.
    if (text::len(s) == 10 && text::substr(s, 5, 1) == "-" && text::substr(s, 8, 1) == "-")
        return text::date::from_ymd(int(text::val(text::left(s, 4))),
                                    int(text::val(text::substr(s, 6, 2))),
                                    int(text::val(text::right(s, 2))));
    return text::date::from_dmy(text::chrtran(s, "/.", "--"));
}

bool numeric_kind(field_type t)
{
    return t == field_type::numeric || t == field_type::floating || t == field_type::integer ||
           t == field_type::double_ || t == field_type::currency;
}

// The cell as a value of the field; none when it does not fit.
std::optional<value> value_for(const xbase::field_def& f, const office::sheet_cell& cell)
{
    if (f.type == field_type::date) {
        // An empty cell is a valid empty date, while a filled cell that yields no date makes the
        // row unfit.
        if (cell.empty) return value(text::date());
        const text::date d = date_from(cell);
        if (d.empty()) return std::nullopt;
        return value(d);
    }
    if (numeric_kind(f.type)) {
        double v = cell.number;
        if (cell.is_text) {
            const std::string t = text::alltrim(cell.text);
            // A decimal comma is not in the accepted set, so "12,50" is refused instead of being
            // cut off at 12.
            if (t.find_first_not_of("0123456789.-+eE") != std::string::npos) return std::nullopt;
            v = text::val(t);
        }
        if (f.type == field_type::numeric || f.type == field_type::floating) {
            // The width counts the sign and the decimal point too: with width 8 and 2 decimals,
            // 12345.67 fits and -12345.67 does not.
            if (static_cast<int>(text::len(text::alltrim(text::str(v, 40, f.decimals)))) > f.width)
                return std::nullopt;
        }
        return value(v);
    }
    if (f.type == field_type::logical) {
        // Text other than these four marks counts as false; a logical field never makes a row
        // unfit.
        const std::string t = text::upper(text::alltrim(cell.is_text ? cell.text : ""));
        return value(cell.is_text ? (t == "T" || t == "J" || t == "Y" || t == "1")
                                  : cell.number != 0);
    }
    // A number meant for a text field loses its decimals when whole, so 1200 becomes "1200", while
    // 1.5 becomes "1.500000".
    std::string t = cell.is_text
                        ? cell.text
                        : text::alltrim(text::str(cell.number, 40,
                                                  cell.number == std::floor(cell.number) ? 0 : 6));
    // Trailing blanks do not count towards the width, and only fields of type character are
    // limited here.
    if (f.type == field_type::character && static_cast<int>(text::len(text::rtrim(t))) > f.width)
        return std::nullopt;
    return value(t);
}

// Without a `calcsets` table only set 0 exists. The scan leaves that table's record pointer where
// it was.
bool set_exists(xbase::session& s, double calcset)
{
    table* sets = s.find("calcsets");
    if (!sets) return calcset == 0;
    xbase::position_guard keep(*sets);
    for (sets->go_top(); !sets->eof(); sets->skip(1))
        if (number_of(*sets, "nummer") == calcset) return true;
    return false;
}

// Puts back the element table's filter and closes the progress window however the
// import ends.
class import_scope
{
public:
    // The filter is copied in the initializer list, before the body clears it; the other way round
    // there would be nothing left to restore.
    explicit import_scope(table& t) : t_(t), filter_(t.filter()) { t_.clear_filter(); }
    // Each step has its own try block: an exception must not leave a destructor, and a filter that
    // cannot be put back must not keep the progress window open. `tari` ends on its first record,
    // not on the one it had before.
    ~import_scope()
    {
        try {
            if (filter_) t_.set_filter(filter_);
            t_.go_top();
        } catch (...) {
        }
        try {
            progress(1, 1);
        } catch (...) {
        }
    }
    import_scope(const import_scope&) = delete;
    import_scope& operator=(const import_scope&) = delete;

private:
    table& t_;
    std::function<bool()> filter_;
};

} // namespace

// Rows are written one by one without a rollback, so those taken before an exception stay. A row
// without a number counts neither as taken nor as skipped.
import_result import_element_sheet(xbase::session& s, const office::sheet& sheet)
{
    import_result r;
    table& tari = s.get("tari");
    std::map<std::string, std::size_t> columns;
    if (!sheet.rows.empty())
        for (std::size_t c = 0; c < sheet.rows[0].size(); ++c) {
            const office::sheet_cell& head = sheet.rows[0][c];
            if (!head.is_text) continue;
            const std::string field = field_for(text::lower(text::alltrim(head.text)));
            // When two headings lead to the same field, such as `eenheid` and `eenheid_c`,
            // `emplace` keeps the leftmost column.
            if (tari.has_field(field)) columns.emplace(field, c);
        }
    // Tested before the filter is touched, so a refusal leaves the table's filter and position
    // alone.
    if (!columns.count("calcset") || !columns.count("nummer")) {
        r.refusal = "Het werkblad heeft geen kolom calcset of nummer; er is niets ingelezen.";
        return r;
    }
    const import_scope restore(tari);
    const long rows = static_cast<long>(sheet.rows.size());
    for (long n = 1; n < rows; ++n) {
        if (n % 50 == 0) progress(double(n), double(rows), "Importeren Excel-sheet Tarieven");
        const auto& row = sheet.rows[n];
        // Gives null both for a field without a column and for a row that ends before that column.
        const auto cell = [&](const std::string& field) -> const office::sheet_cell* {
            const auto it = columns.find(field);
            return it == columns.end() || it->second >= row.size() ? nullptr : &row[it->second];
        };
        const office::sheet_cell* number_cell = cell("nummer");
        std::string number;
        if (number_cell && !number_cell->empty)
            number =
                number_cell->is_text ? number_cell->text : text::str(number_cell->number, 40, 0);
        number = text::alltrim(text::strtran(number, "\t", ""));
        if (number.empty()) continue;
        std::map<std::string, value> values;
        bool fits = true;
        // Cells past the end of a short row stay out of `values`, so an existing element keeps
        // what it has in those fields.
        for (const auto& [field, c] : columns) {
            if (c >= row.size()) continue;
            const std::optional<value> v = value_for(tari.field(tari.field_index(field)), row[c]);
            if (!v) {
                fits = false;
                break;
            }
            values.emplace(field, *v);
        }
        const office::sheet_cell* level_cell = cell("nivo");
        std::string level =
            level_cell && !level_cell->empty
                ? text::alltrim(level_cell->is_text ? level_cell->text
                                                    : text::str(level_cell->number, 40, 0))
                : std::string();
        // A level of 1 becomes "01", and a missing or empty one "00".
        level = text::padl(level, 2, U'0');
        const double set = values.count("calcset") ? values.at("calcset").as_number() : 0;
        if (!fits || text::len(level) > 2 || text::len(number) > 22 || !set_exists(s, set)) {
            ++r.skipped;
            continue;
        }
        // The cleaned number and level replace the raw cells, so the stored key is the one sought
        // below; a level cell 1 would otherwise be sought as "01" but stored as "1".
        values["nummer"] = value(number);
        values["nivo"] = value(level);
        const bool found = seek_element(tari, {set, level, number});
        // The sheet's price goes first, then the stored one, then 0 for a new element. A sheet
        // with only a net price of 110 for an element with gross 100 thus gives a surcharge of 10.
        const auto price = [&](const char* field) {
            const auto it = values.find(field);
            if (it != values.end()) return it->second.as_number();
            return found ? number_of(tari, field) : 0.0;
        };
        const double surcharge = derived_surcharge(price("bedragex"), price("bedrag"));
        // Tested before anything is appended, so a refused row leaves no blank record behind.
        if (!surcharge_in_range(surcharge)) {
            ++r.skipped;
            continue;
        }
        if (!found) {
            // These starting values go in first, so a column of the sheet for the same field
            // overrides them.
            tari.append_blank();
            for (const auto& [field, v] : std::map<std::string, value>{{"elementsoo", value("00")},
                                                                       {"korting", value(0)},
                                                                       {"factor", value(0)},
                                                                       {"hoeveelhd", value(0)}})
                if (tari.has_field(field)) tari.set(field, v);
        }
        for (const auto& [field, v] : values)
            tari.set(field, v);
        // Comes after the row's own values, so a percentage in an `opslag` column gives way to the
        // one that matches the prices.
        tari.set("opslag", value(surcharge));
        ++r.taken;
    }
    tari.flush();
    return r;
}

} // namespace tarnok

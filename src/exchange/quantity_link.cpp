/*
 * Keeps the path of a workbook in the document's own rows and brings quantities from that
 * workbook's defined names into the document. Storing cuts the path into pieces and reading joins
 * them again, so both work with the same piece length. An update first gathers the record numbers
 * to treat, then reads the workbook once, then handles the rows one by one and recalculates at the
 * end. Problems with single rows end up in the log and do not stop the run; a missing or
 * unreadable workbook ends it before a row is changed.
 */
#include "exchange/quantity_link.h"

#include "document/calc_interface.h"
#include "platform/office/workbook_names.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <cstdio>
#include <system_error>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t piece = 65;

bool path_row(const xbase::table& t)
{
    return text::alltrim(t.get("bestekdeel").as_string()) == "02" &&
           text::rtrim(t.get("indicatief").as_string()) == "excel";
}

std::string trimmed(const xbase::table& t, const char* field)
{
    return text::alltrim(t.get(field).as_string());
}

// Two decimals, a decimal comma, no thousands separator.
std::string comma2(double x)
{
    // A small negative such as -0.004 prints as "-0.00", so the sign is taken off before the point
    // becomes a comma.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    std::string s = buf;
    if (s == "-0.00") s = "0.00";
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// A link row: an item's line 0 or 1 of position "00" with "0" as the item number's sixth
// character, or a build-up line.
bool link_row(const xbase::table& t)
{
    if (trimmed(t, "excelname").empty()) return false;
    const std::string key = t.get("indicatief").as_string();
    // The position is the seventh and eighth character of the key: "123450CC" is a build-up line,
    // "12345000" an item whose sixth character is "0", and "12345600" is refused for its "6". A
    // shorter key gets an empty position and is no link row.
    const std::string position = key.size() >= 8 ? key.substr(6, 2) : std::string();
    if (position == "CC") return true;
    const double line = t.get("regelnr").as_number();
    return position == "00" && key.size() >= 6 && key[5] == '0' && (line == 0 || line == 1);
}

} // namespace

std::string linked_workbook(xbase::table& t)
{
    const long at = t.recno();
    std::string path;
    // The pieces are joined untrimmed, because a blank at the edge of a piece can belong to the
    // path; only the whole is trimmed.
    for (t.go_top(); !t.eof(); t.skip())
        if (path_row(t)) path += t.get("tekst").as_string().substr(0, piece);
    if (at >= 1 && at <= t.reccount()) t.go(at);
    return text::alltrim(path);
}

void store_linked_workbook(xbase::table& t, const std::string& path)
{
    if (text::alltrim(path).empty()) return;
    // The old rows go first, since the new ones carry the same key and would otherwise be joined
    // to them. A path of 150 characters gives rows of 65, 65 and 20. The table is left on the last
    // row added, not on the caller's record.
    for (t.go_top(); !t.eof(); t.skip())
        if (path_row(t)) t.remove();
    for (std::size_t from = 0; from < path.size() && !text::alltrim(path.substr(from)).empty();
         from += piece) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("02")));
        t.set("indicatief", xbase::value(std::string("excel")));
        t.set("tekst", xbase::value(path.substr(from, piece)));
    }
}

quantity_link_result update_linked_quantities(xbase::table& t, calc_interface& calc,
                                              const fs::path& workbook, bool all)
{
    quantity_link_result result;
    std::error_code ec;
    // The form with an error code reports a path that cannot be examined as no regular file
    // instead of throwing.
    if (workbook.empty() || !fs::is_regular_file(workbook, ec)) {
        result.missing = workbook.string() + "\nDeze excel-sheet bestaat niet.";
        return result;
    }
    const long start = t.recno();
    // Record numbers are collected before anything changes, because the loop below moves the table
    // itself. For a single row only a filled excelname counts; the position test of link_row is
    // not applied.
    std::vector<long> rows;
    if (all) {
        for (t.go_top(); !t.eof(); t.skip())
            if (link_row(t)) rows.push_back(t.recno());
    } else if (!t.eof() && !trimmed(t, "excelname").empty()) {
        rows.push_back(start);
    }

    // Without rows to treat the workbook is not opened at all, but the recalculation below still
    // runs.
    if (!rows.empty()) {
        // One read of the workbook: its names with the values they refer to.
        std::string error;
        const std::optional<office::workbook_names> book =
            office::read_workbook_names(workbook, &error);
        if (!book) {
            result.failure = error;
            if (start >= 1 && start <= t.reccount()) t.go(start);
            return result;
        }
        for (const long r : rows) {
            t.go(r);
            const std::string name = trimmed(t, "excelname");
            const std::string item = t.get("indicatief").as_string().substr(0, 6);
            // `checkname`: a name equal without regard to case, its reference not broken.
            const office::workbook_name* known = office::find_name(*book, name);
            if (!known || known->reference.find("#REF!") != std::string::npos) {
                t.set("excelname", xbase::value(std::string()));
                result.log += "Post " + item + " Naam " + name +
                              " is ongeldig; koppeling is verwijderd.\r";
                continue;
            }
            const double* number = std::get_if<double>(&known->value);
            if (known->not_valid || !number) {
                result.log += "Post " + item + " Naam " + name + " Hoeveelheid is niet geldig.\r";
                continue;
            }
            if (t.get("regelnr").as_number() == 0) {
                t.skip();
                if (t.eof()) continue;
            }
            const double old = t.get("hoeveelhd").as_number();
            // The comparison is exact while the text has two decimals: going from 2 to 2.001 is
            // logged as "van 2,00 in 2,00". An equal value is not logged but is still handed to
            // sethoeveelheid.
            if (old != *number)
                result.log += "Post " + item + " Hoeveelheid is gewijzigd van " + comma2(old) +
                              " in " + comma2(*number) + ".\r";
            calc.sethoeveelheid(t, old, *number, "");
        }
    }
    calc.recalcall();
    if (start >= 1 && start <= t.reccount()) t.go(start);
    return result;
}

} // namespace tarnok

/*
 * Converts between the text notation for fields and field_def, and reads or patches a few header
 * bytes of a table file on disk. The parser checks only the form of the text; name lengths, widths
 * and duplicates are checked by make_layout when a layout is built. The header functions share no
 * state: each opens the file for itself and works at fixed offsets, low byte first. Reading and
 * code-page writing throw on failure, while the record-count repair returns an outcome.
 */
#include "platform/xbase/dbf_format.h"

#include "platform/text/strings.h"
#include "platform/xbase/dbf_layout.h"
#include "platform/xbase/error.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace xbase {

namespace {

[[noreturn]] void bad_list(std::string_view item)
{
    throw error(err_syntax, "Syntax error in field list: '" + std::string(item) + "'.");
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Cuts the list at semicolons and consumes each item from the left: "amt N(8,2) null" gives the
// name "amt", kind N, width 8, decimals 2 and nullable true. Blank items are skipped, so a
// trailing semicolon is harmless and an empty list gives an empty vector.
std::vector<field_def> parse_field_list(std::string_view list)
{
    std::vector<field_def> out;
    while (!list.empty()) {
        std::size_t semi = list.find(';');
        std::string_view item = trim(list.substr(0, semi));
        // The npos test is needed because npos + 1 wraps to 0, which would take the same list
        // again without end.
        list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
        if (item.empty()) continue;
        field_def f;
        std::size_t sp = item.find(' ');
        if (sp == std::string_view::npos) bad_list(item);
        f.name = std::string(item.substr(0, sp));
        std::string_view rest = trim(item.substr(sp + 1));
        if (rest.empty()) bad_list(item);
        const char t = text::upper_ascii(rest[0]);
        if (std::string_view("CNFLDMIYTBG").find(t) == std::string_view::npos) bad_list(item);
        f.type = static_cast<field_type>(t);
        rest.remove_prefix(1);
        rest = trim(rest);
        if (!rest.empty() && rest[0] == '(') {
            std::size_t close = rest.find(')');
            if (close == std::string_view::npos) bad_list(item);
            std::string inner(rest.substr(1, close - 1));
            int w = 0, d = 0;
            // Only the width is required: "10" converts one number and leaves d at 0, "8,2"
            // converts two. The copy in inner supplies the ending zero that sscanf needs and a
            // string_view lacks.
            if (std::sscanf(inner.c_str(), "%d,%d", &w, &d) < 1) bad_list(item);
            f.width = w;
            f.decimals = d;
            rest = trim(rest.substr(close + 1));
        }
        // "ok L" arrives here with nothing left and keeps width 0, which make_layout turns into 1.
        if (!rest.empty()) {
            if (text::lower_ascii(rest) == "null")
                f.nullable = true;
            else
                bad_list(item);
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::string to_string(const field_def& f)
{
    std::string s = f.name + " " + static_cast<char>(f.type);
    switch (f.type) {
    case field_type::character:
        s += "(" + std::to_string(f.width) + ")";
        break;
    case field_type::numeric:
    case field_type::floating:
        s += "(" + std::to_string(f.width);
        if (f.decimals) s += "," + std::to_string(f.decimals);
        s += ")";
        break;
    // A double is always 8 bytes wide, so its parentheses appear only to carry decimals. The other
    // fixed-width kinds are written as a bare letter.
    case field_type::double_:
        if (f.decimals)
            s += "(" + std::to_string(f.width) + "," + std::to_string(f.decimals) + ")";
        break;
    default:
        break;
    }
    if (f.nullable) s += " null";
    return s;
}

header_info read_header(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw error(err_file_not_found, "File '" + file.string() + "' does not exist.");
    std::ifstream in(file, std::ios::binary);
    unsigned char h[32];
    if (!in.read(reinterpret_cast<char*>(h), 32))
        throw error(err_not_a_table, "Not a table: " + file.string());
    header_info i;
    i.version = h[0];
    i.last_update_year = h[1] + 1900;
    // A stored 124 gives 2024 and stays; a stored 5 gives 1905 and becomes 2005.
    if (i.last_update_year < 1980) i.last_update_year += 100; // two-digit years of old tools
    i.last_update_month = h[2];
    i.last_update_day = h[3];
    // The top byte is made unsigned before its shift, since a value of 0x80 or more would
    // otherwise move into the sign bit of an int.
    i.record_count = static_cast<long>(h[4] | (h[5] << 8) | (h[6] << 16) |
                                       (static_cast<std::uint32_t>(h[7]) << 24));
    i.header_length = h[8] | (h[9] << 8);
    i.record_length = h[10] | (h[11] << 8);
    i.table_flags = h[28];
    i.code_page = h[29];
    i.file_size = std::filesystem::file_size(file, ec);
    return i;
}

void write_code_page(const std::filesystem::path& file, std::uint8_t code_page)
{
    // Opening for reading as well keeps the contents: output mode alone would truncate the table
    // to nothing. This mode does not create a file that is absent.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) throw error(err_access_denied, "File access is denied: " + file.string()).naming(file);
    f.seekp(29);
    f.put(static_cast<char>(code_page));
    if (!f) throw error(err_write_failed, "Error writing to file " + file.string());
}

repair_result repair_record_count(const std::filesystem::path& file)
{
    repair_result r;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        r.what = repair_result::not_found;
        return r;
    }
    auto size = std::filesystem::file_size(file, ec);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) {
        r.what = repair_result::cannot_open;
        return r;
    }
    unsigned char h[12];
    if (!f.read(reinterpret_cast<char*>(h), 12)) {
        r.what = repair_result::bad_header;
        return r;
    }
    long stored = static_cast<long>(h[4] | (h[5] << 8) | (h[6] << 16) |
                                    (static_cast<std::uint32_t>(h[7]) << 24));
    int header_length = h[8] | (h[9] << 8);
    int record_length = h[10] | (h[11] << 8);
    // Must come before the division below, which would otherwise divide by zero.
    if (record_length == 0) {
        r.what = repair_result::bad_header;
        return r;
    }
    // Whole records only: a torn last record (or the end-of-file mark) is not one.
    const auto body = size > static_cast<std::uintmax_t>(header_length)
                          ? size - static_cast<std::uintmax_t>(header_length)
                          : 0;
    // With a size of 1130, a header of 129 and records of 100 bytes, the body is 1001 bytes and
    // the count 10; the odd byte is dropped.
    long count = static_cast<long>(body / static_cast<std::uintmax_t>(record_length));
    r.count = count;
    if (count == stored) {
        r.what = repair_result::correct;
        return r;
    }
    unsigned char c[4] = {static_cast<unsigned char>(count & 0xFF),
                          static_cast<unsigned char>((count >> 8) & 0xFF),
                          static_cast<unsigned char>((count >> 16) & 0xFF),
                          static_cast<unsigned char>((count >> 24) & 0xFF)};
    // The read left the position at 12, and a stream open both ways needs a seek between reading
    // and writing. Only the four count bytes change.
    f.seekp(4);
    f.write(reinterpret_cast<char*>(c), 4);
    r.what = f ? repair_result::repaired : repair_result::cannot_open;
    return r;
}

} // namespace xbase

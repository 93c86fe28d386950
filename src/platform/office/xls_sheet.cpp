#include "platform/office/xls_sheet_p.h"

#include "platform/office/biff_records_p.h"
#include "platform/office/xlsx_stream_p.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

namespace office::detail {

namespace {

enum class date_kind { none, date, datetime, time };

// A number format's kind by the letters it holds, as the callers have always had it.
date_kind kind_of_format(const std::string& code)
{
    bool y = false, m = false, d = false, h = false, s = false;
    for (const char c : code) {
        switch (c | 0x20) {
        case 'y':
            y = true;
            break;
        case 'm':
            m = true;
            break;
        case 'd':
            d = true;
            break;
        case 'h':
            h = true;
            break;
        case 's':
            s = true;
            break;
        default:
            break;
        }
    }
    if (y && m && d && h) return date_kind::datetime;
    if ((y && m) || (m && d)) return date_kind::date;
    if ((h && m) || (m && s)) return date_kind::time;
    return date_kind::none;
}

// The whole days of a serial number; a number outside an int's range counts as none.
int whole_days(double serial)
{
    if (!(serial >= double(INT_MIN) && serial < 2147483648.0)) return INT_MIN;
    return int(std::floor(serial));
}

// The day `count` of the workbook's date system, counted day by day from its first
// (1900-01-01, or 1904-01-02) with every fourth year a leap year.
std::string date_text(int count, bool date1904)
{
    constexpr int before_month[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    const long long start_year = date1904 ? 1904 : 1900;
    long long t = (date1904 ? 1 : 0) + (count > 1 ? (long long)count - 1 : 0);
    long long year = start_year + 4 * (t / 1461);
    t %= 1461;
    if (t >= 366) {
        t -= 366;
        year += 1 + t / 365;
        t %= 365;
    }
    const bool leap = year % 4 == 0;
    int month = 11;
    while (month > 0 && t < before_month[month] - (leap || month < 2 ? 0 : 1))
        --month;
    const long long day = t - (before_month[month] - (leap || month < 2 ? 0 : 1)) + 1;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02lld", year, month + 1, day);
    return text;
}

// The part of a day past midnight, to the nearest second.
std::string time_text(double fraction)
{
    const double seconds = 86400.0 * fraction;
    const long secs = seconds >= 0 && seconds <= 86400.0 ? std::lround(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", secs / 3600, secs % 3600 / 60,
                  secs % 60);
    return text;
}

// What a workbook's globals say that a sheet's cells need.
struct workbook_globals
{
    struct listed
    {
        std::string name;
        std::size_t offset = 0; // of the sheet's BOF in the stream
    };
    std::vector<listed> sheets;
    std::vector<std::uint16_t> xf_formats;      // each XF's number format
    std::map<std::uint16_t, date_kind> formats; // the workbook's own date and time formats
    bool date1904 = false;
    biff_version version = biff_version::biff8;
    byte_chars narrow = byte_chars::latin1;
    std::string pool; // the shared strings one after another
    std::vector<std::size_t> ends;

    date_kind kind_of_xf(std::uint16_t xf) const
    {
        if (xf >= xf_formats.size()) return date_kind::none;
        const std::uint16_t f = xf_formats[xf];
        if (f >= 14 && f <= 17) return date_kind::date;
        if ((f >= 18 && f <= 21) || (f >= 45 && f <= 47)) return date_kind::time;
        if (f == 22) return date_kind::datetime;
        const auto found = formats.find(f);
        return found == formats.end() ? date_kind::none : found->second;
    }
    // A string of the version's form from `at`, its length in `length_size` bytes: BIFF8's
    // goes on over the record's CONTINUE records after a flags byte of its own there.
    std::string text(const record& r, std::size_t& at, int length_size) const
    {
        if (version == biff_version::biff5) return byte_string(r.view(), at, length_size, narrow);
        if (length_size == 1) return counted_string(r.view(), at, 1);
        return continued_string(r, at, narrow);
    }
    std::optional<std::string_view> shared(std::uint32_t i) const
    {
        if (i >= ends.size()) return std::nullopt;
        const std::size_t from = i == 0 ? 0 : ends[i - 1];
        return std::string_view(pool).substr(from, ends[i] - from);
    }
};

// The shared strings of an SST record with its CONTINUE records, as many as it holds.
void read_shared_strings(const record& r, workbook_globals& g)
{
    const std::uint32_t count = r.view().u32(4);
    std::size_t at = 8;
    for (std::uint32_t i = 0; i < count && at < r.view().size; ++i) {
        g.pool += continued_string(r, at, g.narrow);
        if (g.pool.size() > max_shared_bytes || g.ends.size() >= max_shared_strings)
            throw biff_damaged{};
        g.ends.push_back(g.pool.size());
    }
}

// How a workbook's one-byte characters read by its code page. BIFF8's are its own whatever
// the code page says, BIFF5's are in it: Windows-1252 where it names none, one that is
// neither 1252, ASCII nor 850 is refused rather than read as other letters.
byte_chars narrow_of(const workbook_records& wb)
{
    const auto page = std::find_if(wb.records.begin(), wb.records.end(),
                                   [](const record& r) { return r.type == biff::codepage; });
    if (page == wb.records.end())
        return wb.version == biff_version::biff5 ? byte_chars::cp1252 : byte_chars::latin1;
    const std::uint16_t code = page->view().u16(0);
    if (code == 0x04E4 || code == 0x8001) return byte_chars::cp1252;
    if (wb.version == biff_version::biff8) return byte_chars::latin1;
    if (code == 0x0352) return byte_chars::cp850;
    if (code == 0x016F) return byte_chars::cp1252;
    throw biff_damaged{};
}

workbook_globals read_globals(const workbook_records& wb)
{
    workbook_globals g;
    g.version = wb.version;
    g.narrow = narrow_of(wb);
    // BIFF5 counts a number format's length in one byte, BIFF8 in two.
    const int format_length = g.version == biff_version::biff5 ? 1 : 2;
    for (const record& r : wb.records) {
        const bytes b = r.view();
        switch (r.type) {
        case biff::boundsheet: {
            std::size_t at = 6;
            std::string name = g.text(r, at, 1);
            g.sheets.push_back({std::move(name), b.u32(0)});
            break;
        }
        case biff::datemode:
            g.date1904 = b.u16(0) != 0;
            break;
        case biff::format: {
            std::size_t at = 2;
            const date_kind k = kind_of_format(g.text(r, at, format_length));
            if (k != date_kind::none) g.formats.emplace(b.u16(0), k);
            break;
        }
        case biff::xf:
            g.xf_formats.push_back(b.u16(2));
            break;
        case biff::sst:
            if (g.ends.empty()) read_shared_strings(r, g);
            break;
        default:
            break;
        }
    }
    return g;
}

// The cells of a sheet as its records place them: each row as wide as the sheet so far
// until the sheet's extent is known, so that a far place costs no more than the sheet up
// to it.
class cell_gatherer
{
public:
    explicit cell_gatherer(const workbook_globals& g) : g_(g) {}

    // A place a record names, with or without a value; throws past the cells a sheet may
    // hold.
    void touch(std::uint16_t row, std::uint16_t column)
    {
        if (++touched_ > max_cells) throw biff_damaged{};
        height_ = std::max<std::size_t>(height_, std::size_t(row) + 1);
        width_ = std::max<std::size_t>(width_, std::size_t(column) + 1);
    }
    void put(std::uint16_t row, std::uint16_t column, sheet_cell cell)
    {
        touch(row, column);
        text_bytes_ += cell.text.size();
        if (text_bytes_ > max_text_bytes) throw biff_damaged{};
        if (rows_.size() <= row) rows_.resize(std::size_t(row) + 1);
        std::vector<sheet_cell>& line = rows_[row];
        if (line.size() <= column) {
            // As wide as the sheet so far at once: the row is that wide in the end.
            const std::size_t wide = std::max<std::size_t>(column + 1u, width_);
            made_ += wide - line.size();
            if (made_ > max_cells) throw biff_damaged{};
            line.resize(wide);
        }
        line[column] = std::move(cell);
    }
    void number(std::uint16_t row, std::uint16_t column, std::uint16_t xf, double v)
    {
        const date_kind k = g_.kind_of_xf(xf);
        if (k == date_kind::none) return put(row, column, {false, false, {}, v, {}, false});
        const int days = whole_days(v);
        const double fraction = days == INT_MIN ? 0 : v - double(days);
        std::string text =
            k == date_kind::time ? time_text(fraction) : date_text(days, g_.date1904);
        if (k == date_kind::datetime) text += " " + time_text(fraction);
        put(row, column, {true, false, std::move(text), 0, {}, false});
    }
    // A logical, or a formula's stored number: as it stands, whatever the cell's format.
    void plain(std::uint16_t row, std::uint16_t column, double v)
    {
        put(row, column, {false, false, {}, v, {}, false});
    }
    void text(std::uint16_t row, std::uint16_t column, std::string t)
    {
        put(row, column, {true, false, std::move(t), 0, {}, false});
    }
    void error(std::uint16_t row, std::uint16_t column, std::uint8_t code)
    {
        put(row, column, {true, false, error_text(code), 0, {}, true});
    }

    sheet finish()
    {
        if (height_ * width_ > max_cells) throw biff_damaged{};
        rows_.resize(height_);
        for (auto& line : rows_)
            line.resize(width_);
        sheet out;
        out.rows = std::move(rows_);
        return out;
    }

private:
    const workbook_globals& g_;
    std::vector<std::vector<sheet_cell>> rows_;
    std::size_t height_ = 0, width_ = 0, touched_ = 0, made_ = 0, text_bytes_ = 0;
};

// An RK number: a 30-bit integer or the high half of a double, either perhaps in
// hundredths.
double rk_value(std::uint32_t rk)
{
    double v = 0;
    if (rk & 0x02) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t high = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &high, 8);
    }
    return rk & 0x01 ? v / 100.0 : v;
}

sheet read_cells(const std::vector<std::uint8_t>& stream, std::size_t offset,
                 const workbook_globals& g)
{
    record_reader records(stream, offset);
    if (records.next().type != biff::bof) throw biff_damaged{};
    cell_gatherer cells(g);
    // A formula whose text result comes in the STRING record after it.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> string_for;
    int depth = 1; // charts and other objects nest substreams of their own
    while (true) {
        const record r = records.next();
        const bytes b = r.view();
        if (r.type == biff::bof) ++depth;
        if (r.type == biff::eof && --depth == 0) return cells.finish();
        if (depth != 1) continue;
        if (r.type == biff::string && string_for) {
            std::size_t at = 0;
            cells.text(string_for->first, string_for->second, g.text(r, at, 2));
        }
        if (r.type != biff::shrfmla && r.type != biff::array && r.type != biff::table)
            string_for.reset();
        switch (r.type) {
        case biff::number:
            cells.number(b.u16(0), b.u16(2), b.u16(4), b.f64(6));
            break;
        case biff::rk:
            cells.number(b.u16(0), b.u16(2), b.u16(4), rk_value(b.u32(6)));
            break;
        case biff::mulrk: {
            // Row, first column, six bytes a cell, the last column.
            if (b.size < 12) throw biff_damaged{};
            std::uint16_t column = b.u16(2);
            for (std::size_t at = 4; at + 6 <= b.size - 2; at += 6, ++column)
                cells.number(b.u16(0), column, b.u16(at), rk_value(b.u32(at + 2)));
            break;
        }
        case biff::labelsst: {
            const auto t = g.shared(b.u32(6));
            if (!t) throw biff_damaged{};
            cells.text(b.u16(0), b.u16(2), std::string(*t));
            break;
        }
        case biff::label:
        case biff::rstring: {
            std::size_t at = 6;
            cells.text(b.u16(0), b.u16(2), g.text(r, at, 2));
            break;
        }
        case biff::boolerr:
            if (b.u8(7))
                cells.error(b.u16(0), b.u16(2), b.u8(6));
            else
                cells.plain(b.u16(0), b.u16(2), b.u8(6) ? 1 : 0);
            break;
        case biff::blank:
            cells.touch(b.u16(0), b.u16(2));
            break;
        case biff::mulblank: {
            if (b.size < 6) throw biff_damaged{};
            std::uint16_t column = b.u16(2);
            for (std::size_t at = 4; at + 2 <= b.size - 2; at += 2, ++column)
                cells.touch(b.u16(0), column);
            break;
        }
        case biff::formula: {
            const std::uint16_t row = b.u16(0), column = b.u16(2);
            if (b.u16(12) != 0xFFFF) {
                cells.plain(row, column, b.f64(6));
            } else if (b.u8(6) == 0) {
                cells.touch(row, column);
                string_for.emplace(row, column);
            } else if (b.u8(6) == 1) {
                cells.plain(row, column, b.u8(8) ? 1 : 0);
            } else if (b.u8(6) == 2) {
                cells.error(row, column, b.u8(8));
            } else {
                cells.text(row, column, {});
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

xls_outcome read_xls_sheet(const std::filesystem::path& file, const std::string& name, sheet& out)
{
    try {
        const std::vector<std::uint8_t> stream = workbook_stream(file);
        const workbook_globals g = read_globals(globals(stream));
        if (g.sheets.empty())
            return name.empty() ? xls_outcome::no_sheets : xls_outcome::no_such_sheet;
        const auto chosen =
            name.empty()
                ? g.sheets.begin()
                : std::find_if(g.sheets.begin(), g.sheets.end(),
                               [&](const workbook_globals::listed& s) { return s.name == name; });
        if (chosen == g.sheets.end()) return xls_outcome::no_such_sheet;
        out = read_cells(stream, chosen->offset, g);
        return xls_outcome::read;
    } catch (const biff_damaged&) {
        return xls_outcome::unreadable;
    }
}

} // namespace office::detail

/*
 * Gathers cells in memory and writes them as a BIFF8 .xls with a single worksheet. `text` and
 * `number` only append to `cells_`; all checking, ordering and encoding waits for `save`. It sorts
 * the cells, keeps one value for each place, turns them into records and pools their texts, then
 * nests two layers: `workbook` builds the record stream and `compound` wraps it in the sectors of
 * a compound document. Stream offsets, string indexes and sector numbers must agree across these
 * steps, so their order matters. The result goes to a ".part" file that is renamed into place.
 */
#include "platform/office/xls_writer.h"

#include "platform/text/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

namespace office {

namespace {

using bytes = std::vector<std::uint8_t>;

constexpr std::size_t max_record = 8224; // data bytes of one BIFF8 record
constexpr std::size_t sector = 512;
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::uint32_t free_sector = 0xFFFFFFFF;
constexpr std::uint32_t fat_sector = 0xFFFFFFFD;
constexpr std::uint32_t difat_sector = 0xFFFFFFFC;
constexpr std::uint32_t no_stream = 0xFFFFFFFF;

// Little-endian whatever the host; bits above the low 16 are dropped, which `put32` and
// `put64`-style callers rely on when passing halves.
void put16(bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Overwrites four bytes already in `b`, so the place must have been written before.
void set32(bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void record(bytes& out, std::uint16_t type, const bytes& data)
{
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// `decode_utf8` moves `at` on, as the loop has no step of its own. A character past 0xFFFF becomes
// a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
std::u16string utf16(std::string_view s)
{
    std::u16string out;
    for (std::size_t at = 0; at < s.size();) {
        char32_t c = text::decode_utf8(s, at);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// A string of the shared-string table and of sheet names: Unicode, no rich text.
bytes unicode_string(const std::u16string& s, bool short_length)
{
    bytes b;
    if (short_length)
        b.push_back(static_cast<std::uint8_t>(s.size()));
    else
        put16(b, static_cast<std::uint32_t>(s.size()));
    // Flags byte: the characters follow as 16-bit units. The length before it counts those units,
    // not bytes.
    b.push_back(0x01);
    for (char16_t c : s)
        put16(b, c);
    return b;
}

bytes bof(std::uint16_t kind)
{
    bytes b;
    put16(b, 0x0600);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x00000006);
    return b;
}

void globals_fixed(bytes& out)
{
    record(out, 0x0809, bof(0x0005));
    record(out, 0x0042, {0xB0, 0x04}); // code page: UTF-16
    record(out, 0x003D,
           {0, 0, 0, 0, 0x00, 0x40, 0x00, 0x20, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 0x02});
    bytes font = {0xC8, 0, 0, 0, 0xFF, 0x7F, 0x90, 0x01, 0, 0, 0, 0, 0, 0};
    const bytes name = unicode_string(u"Arial", true);
    font.insert(font.end(), name.begin(), name.end());
    for (int i = 0; i < 4; ++i)
        record(out, 0x0031, font);
    const bytes style_xf = {0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0,    0,
                            0, 0, 0, 0, 0,    0,    0,    0, 0xC0, 0x20};
    // The sixteenth XF, so index 15, the one `save` puts in each cell. Its two changed bytes make
    // it a cell format based on style 0 instead of a style; adding or dropping an XF before it
    // would shift that index.
    bytes cell_xf = style_xf;
    cell_xf[4] = 0x01;
    cell_xf[5] = 0x00;
    for (int i = 0; i < 15; ++i)
        record(out, 0x00E0, style_xf);
    record(out, 0x00E0, cell_xf);
    record(out, 0x0293, {0x00, 0x80, 0x00, 0xFF}); // style "Normal"
}

// The shared strings in records of at most max_record bytes; a string is never split.
void shared_strings(bytes& out, const std::vector<std::u16string>& strings, std::uint32_t uses)
{
    // The table opens with two counts: all uses by cells, then the distinct strings.
    bytes data;
    put32(data, uses);
    put32(data, static_cast<std::uint32_t>(strings.size()));
    std::uint16_t type = 0x00FC;
    for (const auto& s : strings) {
        const bytes b = unicode_string(s, false);
        // Tested before the string is added, so a new record starts between strings. With 8000
        // bytes gathered, a string of 200 units takes 403 more, passes 8224, and opens a CONTINUE
        // record.
        if (data.size() + b.size() > max_record) {
            record(out, type, data);
            data.clear();
            type = 0x003C; // CONTINUE
        }
        data.insert(data.end(), b.begin(), b.end());
    }
    record(out, type, data);
}

// The workbook stream: globals with the sheet's offset filled in, then the sheet.
bytes workbook(const std::string& sheet_name, const std::vector<bytes>& cell_records,
               const std::vector<std::u16string>& strings, std::uint32_t uses, int rows,
               int columns)
{
    bytes out;
    globals_fixed(out);
    bytes sheet = {0, 0, 0, 0, 0, 0};
    const bytes name = unicode_string(utf16(sheet_name), true);
    sheet.insert(sheet.end(), name.begin(), name.end());
    // Taken before the record is appended: its type and size fill four bytes, and the sheet's
    // offset is the first field after them.
    const std::size_t offset_at = out.size() + 4;
    record(out, 0x0085, sheet);
    shared_strings(out, strings, uses);
    record(out, 0x000A, {});
    // Only now is the place of the sheet's BOF known, so nothing may be inserted between this line
    // and that record.
    set32(out, offset_at, static_cast<std::uint32_t>(out.size()));

    record(out, 0x0809, bof(0x0010));
    bytes dim;
    put32(dim, 0);
    // The extent gives the first row and column and one past the last: cells up to C9 give 9 rows
    // and 3 columns, an empty sheet 0 and 0.
    put32(dim, static_cast<std::uint32_t>(rows));
    put16(dim, 0);
    put16(dim, static_cast<std::uint32_t>(columns));
    put16(dim, 0);
    record(out, 0x0200, dim);
    record(out, 0x023E, {0xB6, 0x06, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const auto& r : cell_records)
        out.insert(out.end(), r.begin(), r.end());
    record(out, 0x000A, {});
    // A stream below 4096 bytes would belong in the mini stream: padded instead.
    if (out.size() < 4096) out.resize(4096, 0);
    return out;
}

// The compound document holding one stream named "Workbook".
bytes compound(const bytes& stream)
{
    const std::uint32_t data_sectors =
        static_cast<std::uint32_t>((stream.size() + sector - 1) / sector);
    // The FAT also lists its own sectors and the DIFAT's, so its size depends on itself; the loop
    // repeats until both counts hold still. With 127 data sectors, one FAT sector makes 129 in
    // total, which needs two; two make 130, which still fit.
    std::uint32_t fat = 1, difat = 0;
    for (;;) {
        const std::uint32_t total = data_sectors + 1 + fat + difat;
        const std::uint32_t need_fat = (total + 127) / 128;
        // The header names the first 109 FAT sectors; each DIFAT sector names 127 more and keeps
        // its last slot for a link.
        const std::uint32_t need_difat = need_fat > 109 ? (need_fat - 109 + 126) / 127 : 0;
        if (need_fat == fat && need_difat == difat) break;
        fat = need_fat;
        difat = need_difat;
    }
    // Sectors are numbered from 0 after the header: data, directory, FAT, DIFAT. The parts must be
    // appended in this same order below.
    const std::uint32_t dir = data_sectors;
    const std::uint32_t first_fat = dir + 1;
    const std::uint32_t first_difat = first_fat + fat;
    const std::uint32_t total = first_difat + difat;

    // One entry per sector, naming the next in its chain; entries beyond the last sector stay
    // free.
    std::vector<std::uint32_t> table(static_cast<std::size_t>(fat) * 128, free_sector);
    for (std::uint32_t i = 0; i < data_sectors; ++i)
        table[i] = i + 1 < data_sectors ? i + 1 : end_of_chain;
    table[dir] = end_of_chain;
    for (std::uint32_t i = 0; i < fat; ++i)
        table[first_fat + i] = fat_sector;
    for (std::uint32_t i = 0; i < difat; ++i)
        table[first_difat + i] = difat_sector;

    bytes out;
    out.reserve(sector * (1 + total));
    for (std::uint8_t b : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})
        out.push_back(b);
    out.resize(24, 0);
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    // Sector sizes as powers of two: 2^9 is 512 bytes, 2^6 is 64 for mini sectors.
    put16(out, 9);
    put16(out, 6);
    out.resize(out.size() + 6, 0);
    put32(out, 0); // directory sectors (version 3: 0)
    put32(out, fat);
    put32(out, dir);
    put32(out, 0);
    put32(out, 4096);
    put32(out, end_of_chain); // no mini FAT
    put32(out, 0);
    put32(out, difat ? first_difat : end_of_chain);
    put32(out, difat);
    // These 109 slots bring the header to exactly 512 bytes, so sector 0 starts right after it.
    for (std::uint32_t i = 0; i < 109; ++i)
        put32(out, i < fat ? first_fat + i : free_sector);

    const std::size_t body = out.size();
    out.insert(out.end(), stream.begin(), stream.end());
    out.resize(body + static_cast<std::size_t>(data_sectors) * sector, 0);

    // Directory: the root and the stream, two empty entries.
    const auto entry = [&](std::u16string name, std::uint8_t type, std::uint32_t child,
                           std::uint32_t start, std::uint32_t size) {
        bytes e;
        for (char16_t c : name)
            put16(e, c);
        e.resize(64, 0);
        // Length in bytes with the closing zero: "Workbook" gives 18, an unused entry 0.
        put16(e, name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 1) * 2));
        e.push_back(type);
        e.push_back(1); // black
        put32(e, no_stream);
        put32(e, no_stream);
        put32(e, child);
        // Zeros up to the start sector; with the three numbers after it an entry is 128 bytes, and
        // four fill the directory's one sector.
        e.resize(116, 0);
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out.insert(out.end(), e.begin(), e.end());
    };
    // Child 1 is the directory index of the "Workbook" entry, so that entry must come second. The
    // root has no start sector as there is no mini stream.
    entry(u"Root Entry", 5, 1, end_of_chain, 0);
    entry(u"Workbook", 2, no_stream, 0, static_cast<std::uint32_t>(stream.size()));
    entry(u"", 0, no_stream, 0, 0);
    entry(u"", 0, no_stream, 0, 0);

    for (std::uint32_t v : table)
        put32(out, v);
    for (std::uint32_t d = 0; d < difat; ++d) {
        for (std::uint32_t i = 0; i < 127; ++i) {
            // Carries on where the header's 109 slots end: the second DIFAT sector begins with FAT
            // sector number 236.
            const std::uint32_t n = 109 + d * 127 + i;
            put32(out, n < fat ? first_fat + n : free_sector);
        }
        put32(out, d + 1 < difat ? first_difat + d + 1 : end_of_chain);
    }
    return out;
}

} // namespace

xls_writer::xls_writer(std::string sheet_name) : sheet_(std::move(sheet_name)) {}

void xls_writer::text(int row, int column, std::string_view utf8)
{
    cells_.push_back({row, column, true, std::string(utf8), 0});
}

void xls_writer::number(int row, int column, double value)
{
    cells_.push_back({row, column, false, {}, value});
}

bool xls_writer::save(const std::filesystem::path& file) const
{
    std::vector<cell> cells = cells_;
    // Stable, so values set for the same place keep the order of their calls, which the merging
    // below depends on.
    std::stable_sort(cells.begin(), cells.end(), [](const cell& a, const cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // The last value set of a cell counts.
    std::vector<cell> unique;
    for (auto& c : cells) {
        if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column)
            unique.back() = c;
        else
            unique.push_back(c);
    }
    int rows = 0, columns = 0;
    std::map<std::u16string, std::uint32_t> index;
    std::vector<std::u16string> strings;
    std::uint32_t uses = 0;
    std::vector<bytes> records;
    for (const auto& c : unique) {
        // Skipped only after the merging, so an empty text set last blanks an earlier value. It is
        // also skipped before the range check and does not widen the sheet.
        if (c.is_text && c.text.empty()) continue; // a blank cell: readers refuse empty strings
        // The BIFF8 grid of 65536 rows by 256 columns; one cell outside fails the save before a
        // file is opened.
        if (c.row < 0 || c.row > 65535 || c.column < 0 || c.column > 255) return false;
        rows = std::max(rows, c.row + 1);
        columns = std::max(columns, c.column + 1);
        bytes data;
        put16(data, static_cast<std::uint32_t>(c.row));
        put16(data, static_cast<std::uint32_t>(c.column));
        put16(data, 15); // the cell format
        bytes r;
        if (c.is_text) {
            std::u16string s = utf16(c.text);
            if (s.size() > 32767) s.resize(32767);
            // A text seen before keeps its first index: "a", "b", "a" give 0, 1, 0, with two
            // strings and three uses.
            auto [at, added] = index.try_emplace(s, static_cast<std::uint32_t>(strings.size()));
            if (added) strings.push_back(s);
            ++uses;
            put32(data, at->second);
            record(r, 0x00FD, data);
        } else {
            // The double's bit pattern, low half first as the NUMBER record wants it.
            std::uint64_t bits;
            std::memcpy(&bits, &c.number, sizeof bits);
            put32(data, static_cast<std::uint32_t>(bits));
            put32(data, static_cast<std::uint32_t>(bits >> 32));
            record(r, 0x0203, data);
        }
        records.push_back(std::move(r));
    }
    const bytes doc = compound(workbook(sheet_, records, strings, uses, rows, columns));

    // A sibling in the same directory, so the rename stays on one file system; `file` itself is
    // touched only by that rename.
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(doc.data()),
                  static_cast<std::streamsize>(doc.size()));
        if (!out) {
            // Closed before removal, since Windows normally refuses to delete an open file.
            out.close();
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (!ec) return true;
    std::filesystem::remove(part, ec);
    return false;
}

} // namespace office

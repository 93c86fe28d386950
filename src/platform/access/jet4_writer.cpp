/*
 * Builds a complete Jet 4 database in memory as one string of pages, then writes it out in one go.
 * Rows are encoded and packed on pages first, because the number of pages decides where the
 * indexes, usage maps and long values lie. Pointers to long values are therefore made relative to
 * the first such page, remembered, and moved once that page's number is known. Only then are the
 * pages rendered, in the same order in which they were numbered. A change to that order has to be
 * made in both places, or the pointers lead to the wrong page.
 */
#include "platform/access/jet4_writer.h"

#include "platform/access/jet4_bytes.h"
#include "platform/access/jet4_header.h"
#include "platform/access/jet4_index.h"
#include "platform/access/jet4_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace jet4 {

namespace {

using namespace detail;

constexpr std::size_t data_header = 14; // type, 1, free space, owner, stamp, row count
// The longest row that fits an empty page, beside the header and the row's own two-byte offset:
// 4080 bytes on a page of 4096.
constexpr std::size_t max_row = page_size - data_header - 2;
// Counted in bytes as stored, after any compression.
constexpr std::size_t max_inline_memo = 1024;
constexpr std::size_t usage_bitmap_min = 64;

// A page of rows stacked from its end, first row last.
struct row_page
{
    std::uint32_t owner = 0; // the table's definition page, or "LVAL"
    std::vector<bytes> rows;
    // The sum of the rows' sizes. Whoever adds a row adds its size here too, since fits and render
    // rely on it.
    std::size_t used = 0;

    // Readers address a row by one byte.
    bool fits(std::size_t n) const
    {
        // Counts the offset entry the new row would need as well as its bytes.
        return rows.size() < 255 && data_header + 2 * (rows.size() + 1) + used + n <= page_size;
    }

    bytes render() const
    {
        bytes p(page_size, '\0');
        p[0] = 1;
        p[1] = 1;
        put16(p, 2, static_cast<std::uint32_t>(page_size - data_header - 2 * rows.size() - used));
        put32(p, 4, owner);
        put16(p, 12, static_cast<std::uint32_t>(rows.size()));
        // Only starts are stored, as a row ends where the one before it starts. On a page of 4096,
        // rows of 100 and 50 bytes start at 3996 and 3946.
        std::size_t end = page_size;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            end -= rows[i].size();
            std::memcpy(&p[end], rows[i].data(), rows[i].size());
            put16(p, data_header + 2 * i, static_cast<std::uint32_t>(end));
        }
        return p;
    }
};

// The long values' pages. They come after all others, so pointers to them are made
// from 0 and moved once the number of their first page is known.
struct layout
{
    std::vector<row_page> lval;
    // Set by make after the usage maps are laid out. Until then the pointers count from page 0.
    std::uint32_t first_lval = 0;

    // Gives the page's place in lval shifted left by eight, with the row's number in the low byte:
    // the third row of the second page is 0x102. The value may be at most max_row bytes, which is
    // not tested here, because a fresh page is taken to hold it.
    std::uint32_t add_long_value(const bytes& v)
    {
        if (lval.empty() || !lval.back().fits(v.size())) lval.push_back({0x4c41564c, {}, 0});
        lval.back().rows.push_back(v);
        lval.back().used += v.size();
        return (static_cast<std::uint32_t>(lval.size() - 1) << 8) |
               static_cast<std::uint32_t>(lval.back().rows.size() - 1);
    }
};

// Yes/no counts as fixed although it takes no bytes in the row, so it gets no entry among the
// variable offsets.
bool fixed(kind k)
{
    return k != kind::text && k != kind::memo;
}
std::size_t fixed_size(kind k)
{
    switch (k) {
    case kind::yes_no: // its value is its bit in the row's null mask
        return 0;
    case kind::byte:
        return 1;
    case kind::integer:
        return 2;
    case kind::long_integer:
        return 4;
    default:
        return 8;
    }
}
unsigned char type_code(kind k)
{
    switch (k) {
    case kind::yes_no:
        return 0x01;
    case kind::byte:
        return 0x02;
    case kind::integer:
        return 0x03;
    case kind::long_integer:
        return 0x04;
    case kind::currency:
        return 0x05;
    case kind::real:
        return 0x07;
    case kind::date_time:
        return 0x08;
    case kind::text:
        return 0x0a;
    case kind::memo:
        return 0x0c;
    }
    return 0;
}

struct column_place
{
    std::size_t number, var_index, fixed_offset;
};

// Gives fixed columns their byte offset and variable ones their rank. A long integer, a text and
// an integer get offset 0, rank 0 and offset 4, with fixed_total 6 and vars 1. Both the rows and
// the table definition are made from this, which keeps them in agreement.
std::vector<column_place> places(const table& t, std::size_t& fixed_total, std::size_t& vars)
{
    std::vector<column_place> out;
    fixed_total = vars = 0;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const kind k = t.columns[i].type;
        out.push_back({i, fixed(k) ? 0 : vars, fixed(k) ? fixed_total : 0});
        if (fixed(k))
            fixed_total += fixed_size(k);
        else
            ++vars;
    }
    return out;
}

// Text as Jet 4 stores it: compressed (one byte a character after FF FE) when every
// character fits in one byte, else UCS-2.
bytes stored_text(const std::string& s)
{
    const bytes wide = ucs2(s);
    bytes narrow = "\xff\xfe";
    for (std::size_t i = 0; i < wide.size(); i += 2) {
        // A character beyond one byte, or a NUL, makes the whole text wide; the two forms are not
        // mixed.
        if (wide[i + 1] != 0 || wide[i] == 0) return wide;
        narrow += wide[i];
    }
    // An empty text stays empty rather than becoming a bare FF FE.
    return wide.empty() ? wide : narrow;
}

// Counts the bytes that are not UTF-8 continuation bytes, so "é" counts once. This matches the
// units ucs2 makes, where a four-byte character also becomes one.
std::size_t characters(const std::string& s)
{
    std::size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xc0) != 0x80) ++n;
    return n;
}

// Where a pointer to a long-value page sits, to be moved once those pages have numbers:
// in a data row (`long_value` false: offset in the row) or at the head of a long value.
struct pointer_at
{
    bool long_value;
    // For a long value this is not an offset but its own relative pointer, as add_long_value
    // returned it.
    std::size_t at;
};

// A memo's field: the text inline after its 12 bytes when short (and `inline_ok`), else on
// long-value pages (one row, or a chain of rows for a text longer than a page holds).
bytes memo_field(const bytes& text, layout& l, std::vector<pointer_at>& pointers,
                 std::size_t field_at, bool inline_ok)
{
    bytes f;
    if (inline_ok && text.size() <= max_inline_memo) {
        // The top bits of the length tell the three forms apart: 0x80000000 for inline, 0x40000000
        // for a single long-value row, neither for a chain.
        add32(f, static_cast<std::uint32_t>(text.size()) | 0x80000000u);
        add32(f, 0);
        add32(f, 0);
        return f + text;
    }
    if (text.size() <= max_row) {
        add32(f, static_cast<std::uint32_t>(text.size()) | 0x40000000u);
        add32(f, l.add_long_value(text));
    } else {
        // Each part names the one after it, so the chain is laid from its end.
        constexpr std::size_t part = max_row - 4;
        std::uint32_t next = 0;
        // Rounds up. With parts of 4076 bytes, a text of 9000 takes 3 parts, the last of 848
        // bytes.
        const std::size_t parts = (text.size() + part - 1) / part;
        for (std::size_t i = parts; i-- > 0;) {
            bytes r;
            add32(r, next);
            r += text.substr(i * part, part);
            // The last part keeps a 0 that means the end and must not be moved. The value itself
            // cannot tell, since a relative pointer of 0 also names the first row of the first
            // long-value page.
            const bool names_next = i + 1 < parts;
            next = l.add_long_value(r);
            if (names_next) pointers.push_back({true, next});
        }
        add32(f, static_cast<std::uint32_t>(text.size()));
        add32(f, next);
    }
    add32(f, 0);
    // The pointer follows the four bytes of length, so field_at has to be the row's size at the
    // moment the field is appended.
    pointers.push_back({false, field_at + 4});
    return f;
}

struct encoded_row
{
    bytes data;
    std::vector<pointer_at> pointers;
};

void put_fixed(bytes& r, std::size_t at, const table& t, const column& c, const std::string& v)
{
    switch (c.type) {
    case kind::byte:
        r[at] = static_cast<char>(whole(t, c, v, 0, 255));
        return;
    case kind::integer:
        put16(r, at, static_cast<std::uint32_t>(whole(t, c, v, INT16_MIN, INT16_MAX)));
        return;
    case kind::long_integer:
        put32(r, at, static_cast<std::uint32_t>(whole(t, c, v, INT32_MIN, INT32_MAX)));
        return;
    default:
        break;
    }
    // Eight-byte kinds share one path: currency as an integer, dates and reals as the bits of a
    // double, written low half first.
    std::uint64_t u = 0;
    if (c.type == kind::currency) {
        u = static_cast<std::uint64_t>(money(t, c, v));
    } else {
        const double d = c.type == kind::date_time ? jet_date(t, c, v) : real(t, c, v);
        std::memcpy(&u, &d, 8);
    }
    put32(r, at, static_cast<std::uint32_t>(u));
    put32(r, at + 4, static_cast<std::uint32_t>(u >> 32));
}

// Lays a row out as the column count, the fixed values, the variable values, their offsets in
// reverse, their count and the null mask. A long integer and the text "ab" give 2 + 4 + 4 bytes,
// then end 10, offset 6, count 1 and a mask of 0x03, 17 bytes in all.
encoded_row encode(const table& t, const std::vector<value>& row, layout& l, bool inline_memos)
{
    std::size_t fixed_total = 0, vars = 0;
    const auto place = places(t, fixed_total, vars);
    if (row.size() != t.columns.size())
        throw refusal(t.name, {},
                      "Een rij van tabel " + t.name + " heeft " + std::to_string(row.size()) +
                          " waarden voor " + std::to_string(t.columns.size()) + " kolommen.");
    encoded_row out;
    bytes& r = out.data;
    add16(r, static_cast<std::uint32_t>(t.columns.size()));
    const std::size_t fixed_at = r.size();
    // Room for the fixed values is kept whether or not they are null, as their offsets are the
    // same in every row; a null leaves zeros.
    r.resize(r.size() + fixed_total, '\0');
    std::vector<std::uint32_t> offsets;
    bytes nulls((t.columns.size() + 7) / 8, '\0');
    const auto mark = [&nulls](std::size_t i) {
        nulls[i / 8] = static_cast<char>(nulls[i / 8] | (1 << (i % 8)));
    };
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const column& c = t.columns[i];
        const value& v = row[i];
        if (c.type == kind::yes_no) {
            if (yes(t, c, v)) mark(i);
            continue;
        }
        // A set bit means the column has a value.
        if (v) mark(i);
        if (fixed(c.type)) {
            if (v) put_fixed(r, fixed_at + place[i].fixed_offset, t, c, *v);
            continue;
        }
        // Recorded before the null test, because each variable column needs an entry. A null one
        // starts where the next begins and so has no length.
        offsets.push_back(static_cast<std::uint32_t>(r.size()));
        if (!v) continue;
        if (c.type == kind::text) {
            if (characters(*v) > static_cast<std::size_t>(c.length))
                throw refusal(t.name, c.name,
                              "De tekst in kolom " + c.name + " van tabel " + t.name +
                                  " is langer dan " + std::to_string(c.length) + " tekens.");
            r += stored_text(*v);
            continue;
        }
        r += memo_field(stored_text(*v), l, out.pointers, r.size(), inline_memos);
    }
    if (vars) {
        add16(r, static_cast<std::uint32_t>(r.size())); // end of data
        for (std::size_t i = offsets.size(); i-- > 0;)
            add16(r, offsets[i]);
        add16(r, static_cast<std::uint32_t>(vars));
    }
    r += nulls;
    return out;
}

// The widest value of a row, to name in a refusal.
std::string widest_column(const table& t, const std::vector<value>& row)
{
    std::size_t widest = 0, n = 0;
    // Compares the sizes of the texts as given, not as stored; of equals the last one wins.
    for (std::size_t i = 0; i < row.size() && i < t.columns.size(); ++i)
        if (row[i] && row[i]->size() >= n) n = row[i]->size(), widest = i;
    return t.columns.empty() ? std::string() : t.columns[widest].name;
}

// A row on one page: memos inline where the row still fits, else all of them on
// long-value pages. The inline try is made aside, so a refused layout leaves nothing.
encoded_row encode_fitting(const table& t, const std::vector<value>& row, layout& l)
{
    layout aside;
    encoded_row r = encode(t, row, aside, true);
    // The first try counts only if it made no long values, since any it did make went to aside and
    // its pointers would lead nowhere.
    if (r.data.size() <= max_row && aside.lval.empty()) return r;
    // Encodes again into the real layout. Five memos of 1000 stored bytes would take 5060 inline,
    // too much for a page, so all five move out and leave 12 bytes each. If the first try did fit,
    // short memos stay inline and only the long ones move.
    r = encode(t, row, l, r.data.size() <= max_row);
    if (r.data.size() <= max_row) return r;
    const std::string c = widest_column(t, row);
    throw refusal(t.name, c,
                  "Een rij van tabel " + t.name + " is te breed voor een pagina (kolom " + c +
                      ").");
}

bytes definition_page(const table& t, bool system, std::size_t rows, std::uint32_t used_map,
                      std::uint32_t free_map, const std::vector<index_place>& indexes)
{
    std::size_t fixed_total = 0, vars = 0;
    const auto place = places(t, fixed_total, vars);
    bytes p(63, '\0');
    p[0] = 2;
    p[1] = 1;
    put32(p, 16, static_cast<std::uint32_t>(rows));
    p[40] = system ? 0x53 : 0x4e;
    put16(p, 41, static_cast<std::uint32_t>(t.columns.size()));
    put16(p, 43, static_cast<std::uint32_t>(vars));
    put16(p, 45, static_cast<std::uint32_t>(t.columns.size()));
    put32(p, 47, static_cast<std::uint32_t>(t.indexes.size()));
    put32(p, 51, static_cast<std::uint32_t>(t.indexes.size()));
    put32(p, 55, used_map);
    put32(p, 59, free_map);
    // The order of the parts is fixed: counts per index, the columns' 25-byte entries, their
    // names, then the index definitions.
    p += index_counts(t, indexes);
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const column& c = t.columns[i];
        bytes b(25, '\0');
        b[0] = static_cast<char>(type_code(c.type));
        put16(b, 5, static_cast<std::uint32_t>(i));
        put16(b, 7, static_cast<std::uint32_t>(place[i].var_index));
        put16(b, 9, static_cast<std::uint32_t>(i));
        if (!fixed(c.type)) put16(b, 11, 0x0409);
        // Fixed length, may be null; a yes/no is never null.
        b[15] = static_cast<char>(c.type == kind::yes_no ? 0x01 : fixed(c.type) ? 0x03 : 0x02);
        put16(b, 21, static_cast<std::uint32_t>(place[i].fixed_offset));
        // Lengths are in bytes, so a text of 50 characters gives 100. A yes/no is listed as 1
        // although it takes no room in the row.
        put16(b, 23,
              static_cast<std::uint32_t>(c.type == kind::text ? 2 * std::size_t(c.length)
                                         : c.type == kind::memo
                                             ? 0
                                             : std::max<std::size_t>(1, fixed_size(c.type))));
        p += b;
    }
    for (const column& c : t.columns) {
        const bytes n = ucs2(c.name);
        add16(p, static_cast<std::uint32_t>(n.size()));
        p += n;
    }
    p += index_definitions(t, indexes);
    add16(p, 0xffff);
    if (p.size() > page_size)
        throw refusal(t.name, {},
                      "De tabel " + t.name +
                          " heeft te veel kolommen en indexen voor een pagina.");
    // Both figures use the length before padding, so they must be set before the page is resized.
    // The size test above keeps the subtraction from wrapping.
    put16(p, 2, static_cast<std::uint32_t>(page_size - p.size()));
    put32(p, 8, static_cast<std::uint32_t>(p.size() - 8));
    p.resize(page_size, '\0');
    return p;
}

table catalogue(const std::vector<table>& tables)
{
    table cat{"MSysObjects",
              {{"Id", kind::long_integer},
               {"ParentId", kind::long_integer},
               {"Name", kind::text, 128},
               {"Type", kind::long_integer},
               {"Flags", kind::long_integer},
               // Readers bind the objects' properties; none here.
               {"LvProp", kind::memo}},
              {}};
    // The tables container's id, as Access numbers it.
    const std::string tables_folder = std::to_string(0x0f000001);
    // The catalogue lists itself first. Its id 2 is the page of its own definition.
    cat.rows.push_back(
        {"2", tables_folder, "MSysObjects", "1", std::to_string(INT32_MIN + 2), std::nullopt});
    // A table's id is also its definition page: the first user table has id 3 and lies on page 3.
    // This holds only while make places the tables in this same order. A name over 128 characters
    // is refused when the row is encoded.
    for (std::size_t i = 0; i < tables.size(); ++i)
        cat.rows.push_back(
            {std::to_string(3 + i), tables_folder, tables[i].name, "1", "0", std::nullopt});
    return cat;
}

// A type 0 usage map: the first page it covers, then a bit per page. It is one row, so
// it covers what a row's bits count.
bytes usage_map(const std::string& owner, std::uint32_t first, std::size_t count)
{
    // With rows of at most 4080 bytes, 4075 remain for bits, so one map covers up to 32600 pages.
    if (5 + (count + 7) / 8 > max_row)
        throw refusal(owner, {},
                      "De tabel " + owner + " beslaat te veel pagina's voor één bestand.");
    bytes m(1 + 4 + std::max(usage_bitmap_min, (count + 7) / 8), '\0');
    put32(m, 1, first);
    // Bit i stands for page first + i, lowest bit first: a count of 10 gives the bytes ff 03. A
    // count of 0 leaves the map empty.
    for (std::size_t i = 0; i < count; ++i)
        m[5 + i / 8] = static_cast<char>(m[5 + i / 8] | (1 << (i % 8)));
    return m;
}

} // namespace

std::string make(const std::vector<table>& user_tables, const header& h)
{
    std::string file = header_page(h);
    // Tables are checked before any row is encoded, so the later steps can count on valid columns
    // and indexes.
    for (const table& t : user_tables) {
        if (t.columns.empty() || t.columns.size() > 255)
            throw refusal(t.name, {}, "De tabel " + t.name + " moet 1 tot 255 kolommen hebben.");
        for (const column& c : t.columns)
            if (c.type == kind::text && (c.length < 1 || c.length > 255))
                throw refusal(t.name, c.name,
                              "Tekstkolom " + c.name + " van tabel " + t.name +
                                  " moet 1 tot 255 tekens lang zijn.");
        check_indexes(t);
    }
    // The catalogue must come first: position t in this list gives definition page 2 + t
    // throughout.
    std::vector<table> all{catalogue(user_tables)};
    all.insert(all.end(), user_tables.begin(), user_tables.end());

    // Page 0 the header, page 1 the database's own usage map, then a definition page per
    // table (the catalogue on page 2, where readers look for it), the tables' data pages,
    // their indexes' pages, the usage maps' page(s), and last the long values.
    layout l;
    std::vector<std::vector<row_page>> data(all.size());
    // Per table, page and row: where its pointers to long values sit.
    std::vector<std::vector<std::vector<std::vector<std::size_t>>>> in_rows(all.size());
    std::vector<std::uint32_t> in_long_values;
    for (std::size_t t = 0; t < all.size(); ++t) {
        const auto owner = static_cast<std::uint32_t>(2 + t);
        for (const auto& row : all[t].rows) {
            encoded_row r = encode_fitting(all[t], row, l);
            auto& pages = data[t];
            // Only the last page is tried, so rows stay in their given order across pages. The
            // index building below depends on that.
            if (pages.empty() || !pages.back().fits(r.data.size())) {
                pages.push_back({owner, {}, 0});
                in_rows[t].emplace_back();
            }
            // The size has to be read before the row's bytes are moved away.
            pages.back().used += r.data.size();
            pages.back().rows.push_back(std::move(r.data));
            // A row without pointers gets an empty entry too, so in_rows keeps the same page and
            // row numbers as data.
            in_rows[t].back().emplace_back();
            for (const pointer_at& p : r.pointers)
                if (p.long_value)
                    in_long_values.push_back(static_cast<std::uint32_t>(p.at));
                else
                    in_rows[t].back().back().push_back(p.at);
        }
    }
    // With two user tables the definitions take pages 2 to 4 and the first data page is 5.
    std::uint32_t next = 2 + static_cast<std::uint32_t>(all.size());
    std::vector<std::uint32_t> first_data(all.size());
    for (std::size_t t = 0; t < all.size(); ++t) {
        // A table without rows takes no page, and its first page is then the number the next table
        // starts at.
        first_data[t] = next;
        next += static_cast<std::uint32_t>(data[t].size());
    }
    // The indexes' pages follow the data pages, each index's leaves first and its root last.
    std::vector<std::vector<index_tree>> trees(all.size());
    std::vector<std::vector<std::uint32_t>> first_index(all.size());
    for (std::size_t t = 0; t < all.size(); ++t) {
        if (all[t].indexes.empty()) continue;
        // Addresses come out in the order of the table's rows, so the k-th address belongs to the
        // k-th row.
        std::vector<row_address> rows;
        for (std::size_t pg = 0; pg < data[t].size(); ++pg)
            for (std::size_t row = 0; row < data[t][pg].rows.size(); ++row)
                rows.push_back({first_data[t] + static_cast<std::uint32_t>(pg),
                                static_cast<std::uint32_t>(row)});
        for (const index& x : all[t].indexes) {
            trees[t].push_back(build_index(all[t], x, rows));
            first_index[t].push_back(next);
            next += static_cast<std::uint32_t>(trees[t].back().page_count());
        }
    }
    // Usage maps: two rows per table (its pages, and its pages with room: none), and one
    // per index (its pages).
    row_page maps{0, {}, 0};
    std::vector<row_page> map_pages;
    // Returns the final pointer to the map's row. The page being filled is not yet in map_pages,
    // so the number of full pages gives its place after next, and next must stay unchanged from
    // here on.
    const auto add_map = [&](const std::string& owner, std::uint32_t first, std::size_t count) {
        const bytes m = usage_map(owner, first, count);
        if (!maps.fits(m.size())) {
            map_pages.push_back(maps);
            maps = {0, {}, 0};
        }
        maps.rows.push_back(m);
        maps.used += m.size();
        return ((next + static_cast<std::uint32_t>(map_pages.size())) << 8) |
               static_cast<std::uint32_t>(maps.rows.size() - 1);
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> map_rows;
    std::vector<std::vector<index_place>> index_places(all.size());
    for (std::size_t t = 0; t < all.size(); ++t) {
        // Called on its own line so that the map of used pages comes before the one of pages with
        // room.
        const std::uint32_t used = add_map(all[t].name, first_data[t], data[t].size());
        map_rows.emplace_back(used, add_map(all[t].name, first_data[t], 0));
        for (std::size_t i = 0; i < trees[t].size(); ++i) {
            const std::size_t count = trees[t][i].page_count();
            // The root is the index's last page: three pages from page 20 put it on 22.
            index_places[t].push_back({add_map(all[t].name, first_index[t][i], count),
                                       first_index[t][i] + static_cast<std::uint32_t>(count) - 1,
                                       trees[t][i].entries});
        }
    }
    // The page still being filled is added only now, and must be before the long values are
    // numbered.
    map_pages.push_back(maps);
    l.first_lval = next + static_cast<std::uint32_t>(map_pages.size());
    // Adds the first long-value page to the page part and leaves the row's byte alone. With
    // first_lval 30, 0x102 becomes 0x1f02: page 31, row 2. Moving a pointer twice would shift it
    // twice.
    const auto move_pointer = [&l](bytes& b, std::size_t at) {
        std::uint32_t p = 0;
        for (std::size_t i = 4; i-- > 0;)
            p = (p << 8) | static_cast<unsigned char>(b[at + i]);
        put32(b, at, p + (l.first_lval << 8));
    };
    for (std::size_t t = 0; t < all.size(); ++t)
        for (std::size_t pg = 0; pg < data[t].size(); ++pg)
            for (std::size_t row = 0; row < data[t][pg].rows.size(); ++row)
                for (std::size_t at : in_rows[t][pg][row])
                    move_pointer(data[t][pg].rows[row], at);
    // Here p is still relative, so it indexes lval directly. The pointer to the next part is the
    // first four bytes of that row.
    for (std::uint32_t p : in_long_values)
        move_pointer(l.lval[p >> 8].rows[p & 0xff], 0);

    // Page numbers start at 0, so the first number after the last long-value page is also the
    // count of pages.
    const std::uint32_t total = l.first_lval + static_cast<std::uint32_t>(l.lval.size());
    // Page 1 marks every page of the file as used, itself and the header included. As this is a
    // single map, its limit on pages holds for the whole file.
    row_page global{0, {usage_map(all.front().name, 0, total)}, 0};
    global.used = global.rows[0].size();
    // From here on pages are appended in the order they were numbered. All pointers must have been
    // moved by now, because render copies the rows.
    file += global.render();
    for (std::size_t t = 0; t < all.size(); ++t)
        file += definition_page(all[t], t == 0, all[t].rows.size(), map_rows[t].first,
                                map_rows[t].second, index_places[t]);
    for (const auto& pages : data)
        for (const row_page& p : pages)
            file += p.render();
    for (std::size_t t = 0; t < all.size(); ++t)
        for (std::size_t i = 0; i < trees[t].size(); ++i)
            for (const bytes& p :
                 render_index(trees[t][i], first_index[t][i], static_cast<std::uint32_t>(2 + t)))
                file += p;
    for (const row_page& p : map_pages)
        file += p.render();
    for (const row_page& p : l.lval)
        file += p.render();
    return file;
}

void write(const std::filesystem::path& file, const std::vector<table>& tables, const header& h)
{
    // The content is complete before the file is opened, so a refusal leaves an existing file as
    // it was.
    const std::string b = make(tables, h);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after flushing
    // catches those as well.
    if (!out.flush())
        throw std::runtime_error("Het bestand " + file.string() + " kan niet worden geschreven.");
}

} // namespace jet4

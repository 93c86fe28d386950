#include "platform/access/jet4_index.h"

#include "platform/access/jet4_values.h"

#include <algorithm>
#include <cstring>

namespace jet4::detail {

namespace {

// An index page: its header, a bit per byte of the entries marking where each ends, then
// the entries.
constexpr std::size_t mask_at = 0x1b;
constexpr std::size_t entries_at = 0x1e0;
constexpr std::size_t room = page_size - entries_at;
constexpr std::size_t most_keys = 10;
constexpr std::size_t pointer_size = 4; // data page (3 bytes) and row, most significant first

std::size_t column_number(const table& t, const std::string& name)
{
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].name == name) return i;
    return t.columns.size();
}

void add_big_endian(bytes& b, std::uint64_t v, int n)
{
    for (int i = n; i-- > 0;)
        b += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A value's bytes in the order its values sort, ascending: whole numbers most significant
// byte first with the sign bit turned over; a double (and a date) the same when positive,
// every bit turned over when negative.
bytes key_value(const table& t, const column& c, const std::string& v)
{
    bytes b;
    switch (c.type) {
    case kind::byte:
        add_big_endian(b, static_cast<std::uint64_t>(whole(t, c, v, 0, 255)), 1);
        break;
    case kind::integer:
        add_big_endian(
            b, static_cast<std::uint16_t>(whole(t, c, v, INT16_MIN, INT16_MAX)) ^ 0x8000u, 2);
        break;
    case kind::long_integer:
        add_big_endian(
            b, static_cast<std::uint32_t>(whole(t, c, v, INT32_MIN, INT32_MAX)) ^ 0x80000000u, 4);
        break;
    case kind::currency:
        add_big_endian(b, static_cast<std::uint64_t>(money(t, c, v)) ^ (1ull << 63), 8);
        break;
    default: {
        double d = c.type == kind::date_time ? jet_date(t, c, v) : real(t, c, v);
        if (d == 0) d = 0; // one zero, not two
        std::uint64_t u = 0;
        std::memcpy(&u, &d, 8);
        add_big_endian(b, d < 0 ? ~u : u ^ (1ull << 63), 8);
    }
    }
    return b;
}

struct entry
{
    bytes data; // the key, then where the row lies
    bool has_null = false;
    std::size_t row = 0;
};

std::string values_of(const table& t, const std::vector<std::size_t>& columns, std::size_t row)
{
    std::string out;
    for (std::size_t c : columns) {
        if (!out.empty()) out += ", ";
        const value& v = t.rows[row][c];
        out += v ? "\"" + *v + "\"" : std::string("leeg");
    }
    return out;
}

std::string names_of(const table& t, const std::vector<std::size_t>& columns)
{
    std::string out;
    for (std::size_t c : columns)
        out += (out.empty() ? "" : ", ") + t.columns[c].name;
    return out;
}

std::vector<std::size_t> key_columns(const table& t, const index& x)
{
    std::vector<std::size_t> out;
    for (const index_key& k : x.keys)
        out.push_back(column_number(t, k.column));
    return out;
}

// The index's entries in the order the index keeps them, its rules checked on the way.
std::vector<entry> sorted_entries(const table& t, const index& x,
                                  const std::vector<row_address>& rows)
{
    const std::vector<std::size_t> columns = key_columns(t, x);
    const bool no_nulls = x.primary || x.required;
    std::vector<entry> out;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        entry e{{}, false, r};
        bool all_null = true;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const column& c = t.columns[columns[k]];
            const value& v = t.rows[r][columns[k]];
            const bool up = x.keys[k].ascending;
            if (c.type == kind::yes_no) {
                // Yes (-1) before no (0), in one byte and never null.
                e.data += static_cast<char>(yes(t, c, v) == up ? 0x00 : 0xff);
                all_null = false;
                continue;
            }
            if (!v) {
                if (no_nulls)
                    throw refusal(
                        t.name, c.name,
                        "De kolom " + c.name + " van tabel " + t.name + " is leeg in rij " +
                            std::to_string(r + 1) +
                            (x.primary
                                 ? ", maar hoort bij de primaire sleutel " + x.name + "."
                                 : ", en de index " + x.name + " laat geen lege waarde toe."));
                e.data += static_cast<char>(up ? 0x00 : 0xff);
                e.has_null = true;
                continue;
            }
            all_null = false;
            bytes b = key_value(t, c, *v);
            if (!up)
                for (char& ch : b)
                    ch = static_cast<char>(~ch);
            e.data += static_cast<char>(up ? 0x7f : 0x80);
            e.data += b;
        }
        if (x.ignore_nulls && all_null) continue;
        add_big_endian(e.data, (rows.at(r).page << 8) | rows.at(r).row, pointer_size);
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(),
              [](const entry& a, const entry& b) { return a.data < b.data; });
    if (x.unique || x.primary)
        for (std::size_t i = 1; i < out.size(); ++i) {
            const entry& a = out[i - 1];
            const entry& b = out[i];
            if (a.has_null || b.has_null ||
                a.data.compare(0, a.data.size() - pointer_size, b.data, 0,
                               b.data.size() - pointer_size) != 0)
                continue;
            const auto [first, second] = std::minmax(a.row, b.row);
            throw refusal(t.name, t.columns[columns.front()].name,
                          "De rijen " + std::to_string(first + 1) + " en " +
                              std::to_string(second + 1) + " van tabel " + t.name +
                              " hebben in kolom " + names_of(t, columns) + " dezelfde waarde (" +
                              values_of(t, columns, first) + "), en de unieke index " + x.name +
                              " laat dat niet toe.");
        }
    return out;
}

// Entries laid on pages in their order, each page as full as it holds; `extra` bytes are
// added to each entry once pages have numbers.
std::vector<std::vector<bytes>> packed(std::vector<bytes> entries, std::size_t extra)
{
    std::vector<std::vector<bytes>> pages(1);
    std::size_t used = 0;
    for (bytes& e : entries) {
        if (used + e.size() + extra > room && !pages.back().empty()) {
            pages.emplace_back();
            used = 0;
        }
        used += e.size() + extra;
        pages.back().push_back(std::move(e));
    }
    return pages;
}

bytes page_of(bool leaf, std::uint32_t owner, std::uint32_t prev, std::uint32_t next,
              const std::vector<bytes>& entries)
{
    bytes p(page_size, '\0');
    p[0] = leaf ? 0x04 : 0x03;
    p[1] = 0x01;
    put32(p, 4, owner);
    put32(p, 8, prev);
    put32(p, 12, next);
    std::size_t at = 0;
    for (const bytes& e : entries) {
        std::memcpy(&p[entries_at + at], e.data(), e.size());
        at += e.size();
        p[mask_at + at / 8] = static_cast<char>(p[mask_at + at / 8] | (1 << (at % 8)));
    }
    put16(p, 2, static_cast<std::uint32_t>(room - at));
    return p;
}

} // namespace

std::size_t index_tree::page_count() const
{
    std::size_t n = 0;
    for (const auto& level : levels)
        n += level.size();
    return n;
}

void check_indexes(const table& t)
{
    for (const index& x : t.indexes) {
        if (x.keys.empty() || x.keys.size() > most_keys)
            throw refusal(t.name, {},
                          "De index " + x.name + " van tabel " + t.name + " heeft " +
                              std::to_string(x.keys.size()) +
                              " kolommen; een index heeft er 1 tot 10.");
        for (const index_key& k : x.keys) {
            const std::size_t n = column_number(t, k.column);
            if (n == t.columns.size())
                throw refusal(t.name, k.column,
                              "De index " + x.name + " van tabel " + t.name + " noemt de kolom " +
                                  k.column + ", die de tabel niet heeft.");
            const kind type = t.columns[n].type;
            if (type == kind::text)
                // Text sorts in the index by Access's own collation, which is not written
                // here: an index in another order would mislead every reader that seeks in it.
                throw refusal(
                    t.name, k.column,
                    "De index " + x.name + " van tabel " + t.name + " staat op kolom " + k.column +
                        ", een tekstkolom: het programma schrijft geen indexen op tekst.");
            if (type == kind::memo)
                throw refusal(t.name, k.column,
                              "De index " + x.name + " van tabel " + t.name + " staat op kolom " +
                                  k.column + ", een memokolom, die in geen index kan staan.");
        }
    }
}

index_tree build_index(const table& t, const index& x, const std::vector<row_address>& rows)
{
    std::vector<entry> sorted = sorted_entries(t, x, rows);
    index_tree tree;
    tree.entries = sorted.size();
    std::vector<bytes> leaves;
    for (entry& e : sorted)
        leaves.push_back(std::move(e.data));
    tree.levels.push_back(packed(std::move(leaves), 0));
    while (tree.levels.back().size() > 1) {
        std::vector<bytes> up;
        for (const auto& page : tree.levels.back())
            up.push_back(page.back());
        tree.levels.push_back(packed(std::move(up), 4));
    }
    return tree;
}

std::vector<bytes> render_index(const index_tree& tree, std::uint32_t first, std::uint32_t owner)
{
    std::vector<std::uint32_t> level_first;
    std::uint32_t n = first;
    for (const auto& level : tree.levels) {
        level_first.push_back(n);
        n += static_cast<std::uint32_t>(level.size());
    }
    std::vector<bytes> out;
    for (std::size_t l = 0; l < tree.levels.size(); ++l) {
        const auto& level = tree.levels[l];
        std::uint32_t child = l > 0 ? level_first[l - 1] : 0;
        for (std::size_t i = 0; i < level.size(); ++i) {
            std::vector<bytes> entries = level[i];
            if (l > 0)
                for (bytes& e : entries)
                    add_big_endian(e, child++, 4);
            const auto number = static_cast<std::uint32_t>(level_first[l] + i);
            out.push_back(page_of(l == 0, owner, i > 0 ? number - 1 : 0,
                                  i + 1 < level.size() ? number + 1 : 0, entries));
        }
    }
    return out;
}

bytes index_counts(const table& t, const std::vector<index_place>& places)
{
    bytes b;
    for (std::size_t i = 0; i < t.indexes.size(); ++i) {
        add32(b, 0);
        add32(b, static_cast<std::uint32_t>(places[i].entries));
        add32(b, 0);
    }
    return b;
}

bytes index_definitions(const table& t, const std::vector<index_place>& places)
{
    bytes b;
    for (std::size_t i = 0; i < t.indexes.size(); ++i) {
        const index& x = t.indexes[i];
        add32(b, 0);
        for (std::size_t k = 0; k < most_keys; ++k) {
            const bool used = k < x.keys.size();
            add16(b,
                  used ? static_cast<std::uint32_t>(column_number(t, x.keys[k].column)) : 0xffff);
            b += static_cast<char>(used && x.keys[k].ascending ? 0x01 : 0x00);
        }
        add32(b, places[i].used_map);
        add32(b, places[i].root);
        add32(b, 0);
        b += static_cast<char>((x.unique || x.primary ? 0x01 : 0) | (x.ignore_nulls ? 0x02 : 0) |
                               (x.required ? 0x08 : 0));
        b.append(5, '\0');
    }
    for (std::size_t i = 0; i < t.indexes.size(); ++i) {
        add32(b, 0);
        add32(b, static_cast<std::uint32_t>(i));
        add32(b, static_cast<std::uint32_t>(i)); // the index entry above that it is
        b += '\0';
        add32(b, 0xffffffffu); // no foreign key
        add32(b, 0);
        b += '\0';
        b += '\0';
        b += static_cast<char>(t.indexes[i].primary ? 0x01 : 0x00);
        add32(b, 0);
    }
    for (const index& x : t.indexes) {
        const bytes n = ucs2(x.name);
        add16(b, static_cast<std::uint32_t>(n.size()));
        b += n;
    }
    return b;
}

} // namespace jet4::detail

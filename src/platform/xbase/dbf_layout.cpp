/*
 * Translates between the bytes of a table file and the program's types: a header to a table_layout
 * and back, and single fields of a record to a value and back. make_layout computes offsets from
 * field definitions and parse_layout rebuilds them from a stored header; both end with
 * index_names, so that find can use its hash table. The record functions then work on a raw buffer
 * of record_length bytes that the caller supplies. Null marks lie apart from the field's own
 * bytes, so storing a value in a nullable field takes both encode and set_null.
 */
#include "platform/xbase/dbf_layout.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

namespace xbase::detail {

namespace {

constexpr int backlink_size = 263;

[[noreturn]] void not_a_table()
{
    throw error(err_not_a_table, "Not a table.");
}

[[noreturn]] void bad_structure(const std::string& what)
{
    throw error(err_invalid_structure, "Invalid field definition: " + what);
}

using text::lower_ascii;

// Reads four bytes, lowest first, whatever the alignment: 2C 01 00 00 gives 300. The last byte is
// cast before shifting to keep it out of an int's sign bit.
std::uint32_t get_u32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put_u32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
}

// Starts at the highest byte and shifts the earlier ones up, in unsigned arithmetic so that a
// negative number's top bit moves without trouble.
std::int64_t get_i64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<std::int64_t>(v);
}

void put_i64(std::uint8_t* p, std::int64_t s)
{
    auto v = static_cast<std::uint64_t>(s);
    for (int i = 0; i < 8; ++i, v >>= 8)
        p[i] = v & 0xFF;
}

bool known_type(char t)
{
    return std::string_view("CNFLDMIYTBG").find(t) != std::string_view::npos;
}

// The kinds the older variant may hold; make_layout refuses the others there, and as_older_field
// maps them beforehand.
bool older_type(char t)
{
    return std::string_view("CNFLDM").find(t) != std::string_view::npos;
}

// A field's usual form, "-123.45" of at most 15 digits: the digits as a whole number
// and a power of ten are both exact doubles, so that their quotient is the correctly
// rounded value, the same double from_chars gives, without its general parsing.
bool plain_decimal(const char* b, const char* e, double& out)
{
    static constexpr double pow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = b < e && *b == '-';
    if (negative) ++b;
    std::uint64_t digits = 0;
    int count = 0, decimals = -1;
    for (; b < e; ++b) {
        // Characters below '0' wrap to large unsigned numbers, so the single test d < 10 accepts
        // digits alone.
        const unsigned d = static_cast<unsigned char>(*b) - '0';
        if (d < 10) {
            digits = digits * 10 + d;
            ++count;
            if (decimals >= 0) ++decimals;
        } else if (*b == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    // Rejects a lone sign or point as well as text too long to be exact. Since decimals never
    // exceeds count, this also keeps the index into pow10 within its 16 entries.
    if (count == 0 || count > 15) return false;
    // "-123.45" arrives here with digits 12345 and decimals 2: 12345 / 100 is 123.45, negated on
    // the next line.
    const double v = static_cast<double>(digits) / pow10[decimals < 0 ? 0 : decimals];
    out = negative ? -v : v;
    return true;
}

// Strips the padding, tries plain_decimal, then from_chars for longer or unusual forms, and
// text::val last. A field of blanks or zero bytes reads as 0.
double parse_number(const std::uint8_t* p, int width)
{
    const char* b = reinterpret_cast<const char*>(p);
    const char* e = b + width;
    while (b < e && *b == ' ')
        ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\0'))
        --e;
    if (b == e) return 0.0;
    // from_chars does not accept a leading plus sign.
    if (*b == '+') ++b;
    if (double d; plain_decimal(b, e, d)) return d;
    double d = 0.0;
    auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc()) {
        // A number with a decimal comma or a lone sign: what val() reads of it.
        return text::val(std::string_view(b, e - b));
    }
    return d;
}

// str(x, width, decimals) for the common case of a value that fits with all its
// decimals, without building a string; false leaves the rest to text::str.
bool format_number(double x, int width, int decimals, char* out)
{
    static constexpr double pow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9 || !std::isfinite(x)) return false;
    double scaled = std::fabs(x) * pow10[decimals];
    // Below this bound a double still holds whole numbers exactly, so the digits taken from it are
    // exact too.
    if (scaled >= 1e15) return false;
    double whole = std::nearbyint(scaled);
    // A value already at the field's precision needs no rounding; any other goes through
    // text::round, which settles halves as decimal text would.
    if (std::fabs(scaled - whole) > whole * 1e-14 + 1e-9) {
        scaled = std::fabs(text::round(x, decimals)) * pow10[decimals];
        whole = std::nearbyint(scaled);
    }
    // A negative value that rounds to nothing gets no sign: -0.001 with two decimals becomes
    // "0.00".
    const bool negative = x < 0 && whole > 0;
    auto s = static_cast<std::uint64_t>(whole);
    char buf[32];
    int n = 0;
    for (int i = 0; i < decimals; ++i, s /= 10)
        buf[n++] = static_cast<char>('0' + s % 10);
    if (decimals > 0) buf[n++] = '.';
    // Runs at least once, so that 0.5 is written with a zero before the point.
    do {
        buf[n++] = static_cast<char>('0' + s % 10);
        s /= 10;
    } while (s > 0);
    if (negative) buf[n++] = '-';
    if (n > width) return false;
    std::memset(out, ' ', width - n);
    for (int i = 0; i < n; ++i)
        out[width - 1 - i] = buf[i];
    return true;
}

} // namespace

// A result of 0 means that the kind has no fixed width and the definition's own width counts. Memo
// and general fields differ by variant: ten digits of text in the older one, a four-byte number in
// the other.
int fixed_width(field_type type, table_variant variant)
{
    switch (type) {
    case field_type::logical:
        return 1;
    case field_type::date:
        return 8;
    case field_type::memo:
    case field_type::general:
        return variant == table_variant::older ? 10 : 4;
    case field_type::integer:
        return 4;
    case field_type::currency:
    case field_type::datetime:
    case field_type::double_:
        return 8;
    default:
        return 0;
    }
}

namespace {

// ASCII capitals of eight bytes at once made small; other bytes stay as they are.
std::uint64_t lower_word(std::uint64_t w) noexcept
{
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // With the high bits cleared, the additions below cannot carry into the next byte: the largest
    // sum is 0x7F + 0x3F = 0xBE.
    const std::uint64_t low7 = w & ~highs;
    const std::uint64_t from_a = low7 + (0x80 - 'A') * ones;     // high bit: at least 'A'
    const std::uint64_t past_z = low7 + (0x80 - 'Z' - 1) * ones; // high bit: past 'Z'
    // 'A' (0x41) plus 0x3F just reaches 0x80, while 'Z' (0x5A) plus 0x25 stops at 0x7F, so only
    // 'A' to 'Z' keep a mark. The ~w term drops bytes that were above 0x7F.
    const std::uint64_t capitals = from_a & ~past_z & ~w & highs;
    // Shifting the mark 0x80 right by two gives 0x20, the bit that separates a capital from its
    // small letter.
    return w | (capitals >> 2);
}

// A name folded to lower case into two words; false for one too long to be a field's.
bool fold_name(std::string_view name, table_layout::name_key& key) noexcept
{
    if (name.size() > 16) return false;
    // Read straight from the name in overlapping loads (the overlap holds the same bytes
    // twice): words read back from a buffer just copied into stall the processor, and
    // every field read by name passes here.
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t lo = 0, hi = 0;
    if (n >= 8) {
        std::memcpy(&lo, p, 8);
        if (n > 8) {
            std::memcpy(&hi, p + n - 8, 8);
            // For a name of 10 bytes the load took bytes 2 to 9; shifting right by 48 bits leaves
            // bytes 8 and 9 at the bottom and zeros above. This counts on a little-endian host.
            hi >>= (16 - n) * 8;
        }
    } else if (n >= 4) {
        std::uint32_t a = 0, b = 0;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        // For 6 bytes, a holds bytes 0 to 3 and b bytes 2 to 5; moved up by 16 bits, b repeats
        // bytes 2 and 3 in their own places.
        lo = a | std::uint64_t(b) << ((n - 4) * 8);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            lo |= std::uint64_t(static_cast<unsigned char>(p[i])) << (i * 8);
    }
    key.lo = lower_word(lo);
    key.hi = lower_word(hi);
    return true;
}

std::size_t name_hash(const table_layout::name_key& key, std::size_t mask) noexcept
{
    // The high bits of a product depend on every byte of the name.
    const std::uint64_t h = (key.lo ^ (key.hi * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    // The shift leaves 24 bits, more than the mask of the largest table index_names builds, 65536
    // slots.
    return static_cast<std::size_t>(h >> 40) & mask;
}

} // namespace

// Returns the field's position, or -1. The hash table is used only when it matches the number of
// fields; otherwise the fields are walked, as happens while make_layout is still adding them.
// Renaming a field without calling index_names again leaves the old name in the table, since the
// count stays equal.
int table_layout::find(std::string_view name) const noexcept
{
    name_key key;
    if (name_keys.size() == fields.size() && !name_slots.empty() && fold_name(name, key)) {
        const std::size_t mask = name_slots.size() - 1;
        // The search ends at an empty slot, and there is always one because index_names keeps at
        // least half of the slots free.
        for (std::size_t s = name_hash(key, mask);; s = (s + 1) & mask) {
            const int i = name_slots[s];
            if (i < 0) return -1;
            // Zero padding makes "ab" and "ab\0" one key: the length tells them apart.
            if (name_keys[i] == key && fields[i].def.name.size() == name.size()) return i;
        }
    }
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    const char first = name.empty() ? '\0' : up(name.front());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& n = fields[i].def.name;
        if (n.size() == name.size() && (n.empty() || up(n.front()) == first) &&
            name_equal(n, name))
            return static_cast<int>(i);
    }
    return -1;
}

// Builds into local vectors and stores them only at the end. The early returns leave both members
// empty, which sends find to its walk.
void table_layout::index_names()
{
    name_keys.clear();
    name_slots.clear();
    // Slots hold field positions as 16-bit signed numbers, with -1 for an empty slot.
    if (fields.size() > 0x7FFF) return;
    std::vector<name_key> keys(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fold_name(fields[i].def.name, keys[i])) return;
    std::size_t size = 8;
    // The size stays a power of two so that size - 1 works as a mask: 5 fields get 16 slots.
    while (size < 2 * fields.size())
        size *= 2;
    std::vector<std::int16_t> slots(size, -1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Of two fields with one name (a damaged file) the first is found, as by the walk.
        for (std::size_t s = name_hash(keys[i], size - 1);; s = (s + 1) & (size - 1)) {
            const int j = slots[s];
            if (j < 0) {
                slots[s] = static_cast<std::int16_t>(i);
                break;
            }
            if (keys[j] == keys[i] && fields[j].def.name.size() == fields[i].def.name.size())
                break;
        }
    }
    name_keys = std::move(keys);
    name_slots = std::move(slots);
}

// Rewrites a definition into a kind the older variant has, in place. False means there is no
// counterpart, as for a general field, though the null and autoincrement marks are already cleared
// by then.
bool as_older_field(field_def& f)
{
    f.nullable = false;
    f.autoincrement = false;
    switch (f.type) {
    case field_type::integer:
        // Eleven characters hold the longest 32-bit value, -2147483648.
        f = {f.name, field_type::numeric, 11, 0};
        break;
    case field_type::currency:
        f = {f.name, field_type::numeric, 20, 4};
        break;
    case field_type::double_:
        f = {f.name, field_type::numeric, 20, f.decimals};
        break;
    case field_type::datetime:
        f = {f.name, field_type::character, 14, 0};
        break;
    case field_type::general:
        return false;
    case field_type::memo:
        // Zero here lets make_layout fill in the width of its variant.
        f.width = 0;
        break;
    default:
        break;
    }
    return true;
}

// Checks the definitions and lays the fields end to end. With name C(10), amt N(8,2) and ok L the
// offsets are 1, 11 and 19 and the record is 20 bytes; the header takes 32 + 3 * 32 + 1 = 129
// bytes, or 392 with the back link. Throws on the first definition it cannot accept.
table_layout make_layout(std::span<const field_def> fields, table_variant variant)
{
    table_layout l;
    l.variant = variant;
    // Byte 0 of a record is its deletion mark, so the first field starts at 1.
    int offset = 1;
    int nulls = 0;
    for (const auto& in : fields) {
        field_layout f;
        f.def = in;
        f.def.name = lower_ascii(in.name);
        char t = static_cast<char>(in.type);
        if (f.def.name.empty() || f.def.name.size() > 10) bad_structure("name '" + in.name + "'");
        if (!known_type(t)) bad_structure(f.def.name + " kind");
        if (variant == table_variant::older && !older_type(t))
            bad_structure(f.def.name + " kind in the older variant");
        if (variant == table_variant::older && in.nullable)
            bad_structure(f.def.name + " null in the older variant");
        if (l.find(f.def.name) >= 0) bad_structure("duplicate " + f.def.name);
        if (int w = fixed_width(in.type, variant)) {
            f.def.width = w;
            // A double keeps its decimals in the definition although they do not affect its eight
            // stored bytes.
            if (in.type != field_type::double_) f.def.decimals = 0;
        }
        if (in.type == field_type::currency) f.def.decimals = 4;
        if (in.type == field_type::character) {
            f.def.decimals = 0;
            if (f.def.width < 1 || f.def.width > 254) bad_structure(f.def.name + " width");
        }
        if (in.type == field_type::numeric || in.type == field_type::floating) {
            // A number with decimals needs room for a digit and the point: N(8) allows up to 6
            // decimals.
            if (f.def.width < 1 || f.def.width > 20 || f.def.decimals < 0 ||
                (f.def.decimals > 0 && f.def.decimals > f.def.width - 2))
                bad_structure(f.def.name + " width");
        }
        if (in.type == field_type::memo || in.type == field_type::general) l.has_memo = true;
        f.offset = offset;
        offset += f.def.width;
        // Null bits are numbered over the nullable fields alone, not over all fields.
        if (in.nullable) f.null_bit = nulls++;
        l.fields.push_back(std::move(f));
    }
    if (fields.empty()) bad_structure("no fields");
    if (nulls > 0) {
        l.nullflags_offset = offset;
        // One bit for each nullable field, rounded up to bytes: 8 fields need 1 byte, 9 need 2.
        // These bytes follow the last field and have a descriptor of their own, counted below.
        l.nullflags_width = (nulls + 7) / 8;
        offset += l.nullflags_width;
    }
    l.record_length = offset;
    int descriptors = static_cast<int>(l.fields.size()) + (nulls > 0 ? 1 : 0);
    l.header_length = 32 + 32 * descriptors + 1;
    if (variant == table_variant::older) {
        l.version = l.has_memo ? 0xF5 : 0x03;
        l.flags = 0;
    } else {
        l.header_length += backlink_size;
        l.version = 0x30;
        l.flags = l.has_memo ? 0x02 : 0x00;
    }
    l.index_names();
    return l;
}

// Rebuilds the layout from header bytes, which must include the whole header. Offsets are summed
// from the widths, not taken from the descriptors, and the sum is checked against the record
// length at the end. Anything inconsistent throws instead of giving a partial layout.
table_layout parse_layout(std::span<const std::uint8_t> b)
{
    if (b.size() < 32 + 1) not_a_table();
    table_layout l;
    l.version = b[0];
    switch (l.version) {
    case 0x02: // FoxBASE
    case 0x03:
    case 0x83:
    case 0x8B:
    case 0xF5:
    case 0xFB:
        l.variant = table_variant::older;
        break;
    case 0x30:
    case 0x31:
    case 0x32:
        l.variant = table_variant::visual_foxpro;
        break;
    default:
        not_a_table();
    }
    l.flags = b[28];
    l.code_page = b[29];
    l.header_length = b[8] | (b[9] << 8);
    l.record_length = b[10] | (b[11] << 8);
    // 33 bytes are the fixed part plus the terminator, and 2 are the deletion mark plus one byte
    // of data.
    if (l.header_length < 33 || l.record_length < 2) not_a_table();
    if (b.size() < static_cast<std::size_t>(std::min(l.header_length, 33))) not_a_table();

    int offset = 1;
    int nulls = 0;
    std::size_t pos = 32;
    bool terminated = false;
    while (pos + 32 <= std::min<std::size_t>(b.size(), l.header_length)) {
        const std::uint8_t* d = &b[pos];
        if (d[0] == 0x0D) {
            terminated = true;
            break;
        }
        char t = static_cast<char>(d[11]);
        std::string name;
        for (int i = 0; i < 11 && d[i]; ++i)
            name.push_back(static_cast<char>(d[i]));
        if (name.empty()) not_a_table();
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                not_a_table();
        int width = d[16];
        int decimals = d[17];
        // Recognized by its kind and not by its name. It takes up space in the record but does not
        // become one of the fields.
        if (t == '0') { // _NullFlags
            if (width < 1) not_a_table();
            l.nullflags_offset = offset;
            l.nullflags_width = width;
            offset += width;
            pos += 32;
            continue;
        }
        if (!known_type(t)) not_a_table();
        if (t == 'C') {
            // For character fields the decimals byte is the high half of the width: 0x2C and 0x01
            // make 300. Such widths can be read, although make_layout accepts no more than 254.
            width = d[16] | (d[17] << 8);
            decimals = 0;
        }
        if (width < 1) not_a_table();
        field_layout f;
        f.def.name = lower_ascii(name);
        f.def.type = static_cast<field_type>(t);
        f.def.width = width;
        f.def.decimals = decimals;
        if (l.variant == table_variant::visual_foxpro) {
            f.def.nullable = (d[18] & 0x02) != 0;
            f.def.autoincrement = (d[18] & 0x0C) == 0x0C;
        }
        if ((t == 'M' || t == 'G') && width != 4 && width != 10) not_a_table();
        if ((t == 'M' || t == 'G')) l.has_memo = true;
        f.offset = offset;
        if (f.def.nullable) f.null_bit = nulls++;
        offset += width;
        l.fields.push_back(std::move(f));
        pos += 32;
    }
    // The terminator may take the header's last byte (no room for another descriptor).
    if (!terminated && pos < std::min<std::size_t>(b.size(), l.header_length) && b[pos] == 0x0D)
        terminated = true;
    // A header running past the end of the file, one that ends inside the descriptors (no
    // terminator within it), or descriptors that do not add up to the record length are
    // damaged beyond reading: read anyway, they give another table.
    if (b.size() < static_cast<std::size_t>(l.header_length)) not_a_table();
    if (!terminated) not_a_table();
    // Visual FoxPro keeps its back link after the terminator: a shorter header puts the
    // records at another place than their writer did.
    if (l.variant == table_variant::visual_foxpro &&
        static_cast<std::size_t>(l.header_length) < pos + 1 + backlink_size)
        not_a_table();
    if (l.fields.empty()) not_a_table();
    if (offset != l.record_length) not_a_table();
    // Without this check is_null could look beyond the flag bytes.
    if (nulls > 0 && l.nullflags_width * 8 < nulls) not_a_table();
    if (nulls > 0 && l.nullflags_offset < 0) not_a_table();
    l.index_names();
    return l;
}

void put_count_and_date(std::uint8_t* h, long record_count)
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The year is counted from 1900, so 2024 is stored as 124, the form read_header expects.
    h[1] = static_cast<std::uint8_t>(tm.tm_year % 256);
    h[2] = static_cast<std::uint8_t>(tm.tm_mon + 1);
    h[3] = static_cast<std::uint8_t>(tm.tm_mday);
    put_u32(h + 4, static_cast<std::uint32_t>(record_count));
}

// The inverse of parse_layout for the parts a layout holds. The buffer starts as zeros, so name
// padding, unused bytes and the back link need no further writing.
std::vector<std::uint8_t> build_header(const table_layout& l, long record_count)
{
    std::vector<std::uint8_t> h(l.header_length, 0);
    h[0] = l.version;
    put_count_and_date(h.data(), record_count);
    h[8] = l.header_length & 0xFF;
    h[9] = (l.header_length >> 8) & 0xFF;
    h[10] = l.record_length & 0xFF;
    h[11] = (l.record_length >> 8) & 0xFF;
    h[28] = l.flags;
    h[29] = l.code_page;
    std::size_t pos = 32;
    auto descriptor = [&](std::string_view name, char type, int offset, int width, int decimals,
                          std::uint8_t flags) {
        std::uint8_t* d = &h[pos];
        // Stops at 10 characters so that the eleventh byte stays zero and ends the name.
        for (std::size_t i = 0; i < name.size() && i < 10; ++i) {
            d[i] = static_cast<std::uint8_t>(text::upper_ascii(name[i]));
        }
        d[11] = static_cast<std::uint8_t>(type);
        put_u32(d + 12, static_cast<std::uint32_t>(offset));
        if (type == 'C') {
            d[16] = width & 0xFF;
            d[17] = (width >> 8) & 0xFF;
        } else {
            d[16] = static_cast<std::uint8_t>(width);
            d[17] = static_cast<std::uint8_t>(decimals);
        }
        d[18] = flags;
        pos += 32;
    };
    for (const auto& f : l.fields) {
        std::uint8_t flags = 0;
        if (l.variant == table_variant::visual_foxpro) {
            if (f.def.nullable) flags |= 0x02;
            // Binary (no code-page translation): general fields only; other tools hand a
            // memo with it back as bytes.
            if (f.def.type == field_type::general) flags |= 0x04;
        }
        descriptor(f.def.name, static_cast<char>(f.def.type), f.offset, f.def.width,
                   f.def.decimals, flags);
    }
    if (l.nullflags_offset >= 0)
        descriptor("_NullFlags", '0', l.nullflags_offset, l.nullflags_width, 0, 0x05);
    // Here pos is just past the last descriptor, the one byte that make_layout adds for the
    // terminator.
    h[pos] = 0x0D;
    return h;
}

// Prepares a record as not deleted, with every field empty and none null. Spaces suit the
// text-like fields; the binary kinds are zeroed, as spaces would read as numbers.
void blank_record(const table_layout& l, std::uint8_t* rec)
{
    std::memset(rec, ' ', l.record_length);
    for (const auto& f : l.fields) {
        switch (f.def.type) {
        case field_type::integer:
        case field_type::currency:
        case field_type::datetime:
        case field_type::double_:
            std::memset(rec + f.offset, 0, f.def.width);
            break;
        case field_type::memo:
        case field_type::general:
            if (f.def.width == 4) std::memset(rec + f.offset, 0, 4);
            break;
        case field_type::logical:
            rec[f.offset] = 'F';
            break;
        default:
            break;
        }
    }
    // Left as spaces (0x20), each flag byte would have bit 5 set and mark a field as null.
    if (l.nullflags_offset >= 0) std::memset(rec + l.nullflags_offset, 0, l.nullflags_width);
}

// Returns the block number in either form, four binary bytes or decimal text: "       123" gives
// 123. Blank text gives 0, and so does text with any other character in it.
std::uint32_t memo_block(const field_layout& f, const std::uint8_t* rec)
{
    const std::uint8_t* p = rec + f.offset;
    if (f.def.width == 4) return get_u32(p);
    std::uint32_t n = 0;
    for (int i = 0; i < f.def.width; ++i) {
        if (p[i] >= '0' && p[i] <= '9')
            n = n * 10 + (p[i] - '0');
        else if (p[i] != ' ' && p[i] != 0)
            return 0;
    }
    return n;
}

void put_memo_block(const field_layout& f, std::uint8_t* rec, std::uint32_t block)
{
    std::uint8_t* p = rec + f.offset;
    if (f.def.width == 4) {
        put_u32(p, block);
        return;
    }
    std::memset(p, ' ', f.def.width);
    if (block == 0) return;
    // Formatted aside because snprintf adds an ending zero, which would fall on the byte after the
    // field. The largest 32-bit number has 10 digits and fills an older memo field exactly.
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%u", block);
    std::memcpy(p + f.def.width - n, buf, n);
}

bool is_null(const table_layout& l, const field_layout& f, const std::uint8_t* rec)
{
    if (f.null_bit < 0 || l.nullflags_offset < 0) return false;
    // Null bit 9 is bit 1 of the second flag byte.
    return (rec[l.nullflags_offset + f.null_bit / 8] >> (f.null_bit % 8)) & 1;
}

// Does nothing for a field without a null bit. The field's own bytes stay as they are either way.
void set_null(const table_layout& l, const field_layout& f, std::uint8_t* rec, bool null)
{
    if (f.null_bit < 0 || l.nullflags_offset < 0) return;
    std::uint8_t& b = rec[l.nullflags_offset + f.null_bit / 8];
    std::uint8_t bit = static_cast<std::uint8_t>(1u << (f.null_bit % 8));
    b = null ? (b | bit) : (b & ~bit);
}

// The null flag is looked at first, since a null field's bytes still hold something. Memo and
// general fields give an empty string here: the record has only their block number, which
// memo_block reads.
value decode(const table_layout& l, const field_layout& f, const std::uint8_t* rec)
{
    if (f.null_bit >= 0 && is_null(l, f, rec)) return value();
    const std::uint8_t* p = rec + f.offset;
    switch (f.def.type) {
    case field_type::character:
        return value(
            text::from_cp1252(std::string_view(reinterpret_cast<const char*>(p), f.def.width)));
    case field_type::numeric:
    case field_type::floating:
        return value(parse_number(p, f.def.width));
    case field_type::logical: {
        char c = static_cast<char>(p[0]);
        // Everything else, a blank or '?' included, counts as false.
        return value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case field_type::date:
        return value(text::date::from_dtos(std::string_view(reinterpret_cast<const char*>(p), 8)));
    case field_type::integer:
        // Goes through a signed 32-bit type so that FF FF FF FF reads as -1 and not as 4294967295.
        return value(static_cast<double>(static_cast<std::int32_t>(get_u32(p))));
    case field_type::currency:
        // Currency is a whole number of ten-thousandths: 123450 reads as 12.345.
        return value(static_cast<double>(get_i64(p)) / 10000.0);
    case field_type::double_: {
        double d;
        std::memcpy(&d, p, 8); // little-endian host
        return value(d);
    }
    case field_type::datetime: {
        auto jd = static_cast<std::int32_t>(get_u32(p));
        auto ms = get_u32(p + 4);
        if (jd <= 0) return value(text::datetime());
        text::date d = text::date::from_julian(jd);
        // Rounds to the nearest second: 3599999 ms gives 3600.
        int secs = static_cast<int>((ms + 500) / 1000);
        // 86399700 ms rounds to 86400, which is already the next day, so it is held at the day's
        // last second.
        if (secs >= 86400) secs = 86399;
        return value(text::datetime(d, secs));
    }
    default:
        return value(std::string());
    }
}

// Writes the bytes of one field and leaves its null flag alone. The numeric, integer and currency
// cases check the range before writing, so an overflow leaves the old bytes standing.
void encode(const field_layout& f, std::uint8_t* rec, const value& v)
{
    std::uint8_t* p = rec + f.offset;
    const int w = f.def.width;
    switch (f.def.type) {
    case field_type::character: {
        std::string b = text::to_cp1252(v.as_string());
        // Measured after conversion, because the width counts code-page bytes. Longer text is cut
        // to the width without an error, shorter text is padded with spaces.
        std::size_t n = std::min<std::size_t>(b.size(), w);
        std::memcpy(p, b.data(), n);
        std::memset(p + n, ' ', w - n);
        return;
    }
    case field_type::numeric:
    case field_type::floating: {
        double x = v.as_number();
        if (format_number(x, w, f.def.decimals, reinterpret_cast<char*>(p))) return;
        std::string s = text::str(x, w, f.def.decimals);
        // An asterisk in the result or a wrong length means that the number does not fit the
        // field.
        if (s.find('*') != std::string::npos || s.size() != static_cast<std::size_t>(w))
            throw error(err_numeric_overflow,
                        "Numeric overflow. Data was lost (" + f.def.name + ").");
        std::memcpy(p, s.data(), w);
        return;
    }
    case field_type::logical:
        p[0] = v.as_logical() ? 'T' : 'F';
        return;
    case field_type::date: {
        text::date d = v.kind() == value_kind::datetime ? v.as_datetime().day() : v.as_date();
        std::string s = d.dtos();
        std::memcpy(p, s.data(), 8);
        return;
    }
    case field_type::integer: {
        double x = std::round(v.as_number());
        // Checked before the cast, since converting a double outside the target's range is
        // undefined.
        if (x < -2147483648.0 || x > 2147483647.0)
            throw error(err_numeric_overflow,
                        "Numeric overflow. Data was lost (" + f.def.name + ").");
        put_u32(p, static_cast<std::uint32_t>(static_cast<std::int32_t>(x)));
        return;
    }
    case field_type::currency: {
        // Rounding is needed because the product may fall just below the whole number, and the
        // cast would cut it down by one.
        double x = std::round(v.as_number() * 10000.0);
        if (std::fabs(x) > 9.2e18)
            throw error(err_numeric_overflow,
                        "Numeric overflow. Data was lost (" + f.def.name + ").");
        put_i64(p, static_cast<std::int64_t>(x));
        return;
    }
    case field_type::double_: {
        double x = v.as_number();
        std::memcpy(p, &x, 8);
        return;
    }
    case field_type::datetime: {
        text::datetime t =
            v.kind() == value_kind::date ? text::datetime(v.as_date(), 0) : v.as_datetime();
        if (t.empty()) {
            // decode reads a day number of 0 as an empty datetime, so eight zero bytes survive the
            // round trip.
            std::memset(p, 0, 8);
            return;
        }
        put_u32(p, static_cast<std::uint32_t>(t.day().julian()));
        put_u32(p + 4, static_cast<std::uint32_t>(t.seconds_of_day()) * 1000u);
        return;
    }
    default:
        // Memo and general fields end here; a memo's block number is stored with put_memo_block.
        throw error(err_type_mismatch, "Operator/operand type mismatch.");
    }
}

bool name_equal(std::string_view a, std::string_view b)
{
    return text::same_nocase_ascii(a, b);
}

} // namespace xbase::detail

#pragma once
// Internal: the layout of a table file (header, field descriptors, record layout) and
// the encoding of field values in a record.

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xbase::detail {

struct field_layout
{
    field_def def;
    int offset = 0;    // in the record, after the deleted flag
    int null_bit = -1; // bit of _NullFlags, -1 without
};

struct table_layout
{
    table_variant variant = table_variant::older;
    std::uint8_t version = 0x03;
    std::uint8_t code_page = code_page_1252;
    std::uint8_t flags = 0;
    std::vector<field_layout> fields; // without _NullFlags
    int nullflags_offset = -1;
    int nullflags_width = 0;
    int header_length = 0;
    int record_length = 0;
    bool has_memo = false;
    // The fields' names folded into fixed keys, and a hashed table of them, so that a
    // look-up by name does not walk every field; filled by `index_names`.
    struct name_key
    {
        std::uint64_t lo = 0, hi = 0;
        bool operator==(const name_key&) const = default;
    };
    std::vector<name_key> name_keys;
    std::vector<std::int16_t> name_slots;

    int find(std::string_view name) const noexcept; // -1 when absent
    // After the fields are complete; a layout without it finds by walking the fields.
    void index_names();
};

// Layout for new fields (widths filled in, names lower case). Throws
// `err_invalid_structure` (1112) for what the variant cannot hold (a kind, a width, null
// in the older variant, a duplicate name).
table_layout make_layout(std::span<const field_def> fields, table_variant variant);
// Parses a header read from a file; `bytes` may be longer than the header (shorter: the
// header runs past the end of the file). Throws `err_not_a_table` (15), also for a header
// without its terminator or a record length that is not the sum of the fields.
table_layout parse_layout(std::span<const std::uint8_t> bytes);
// The header bytes (descriptors, terminator, backlink) with the count and today's date.
std::vector<std::uint8_t> build_header(const table_layout& layout, long record_count);
// Bytes 1-7: date of last update and record count.
void put_count_and_date(std::uint8_t* header, long record_count);

// A blank record: not deleted, blanks, binary zeros, null flags of null-allowed fields
// clear.
void blank_record(const table_layout& layout, std::uint8_t* rec);

// Memo block number in a memo field (0: none) and back.
std::uint32_t memo_block(const field_layout& f, const std::uint8_t* rec);
void put_memo_block(const field_layout& f, std::uint8_t* rec, std::uint32_t block);

bool is_null(const table_layout& layout, const field_layout& f, const std::uint8_t* rec);
void set_null(const table_layout& layout, const field_layout& f, std::uint8_t* rec, bool null);

// Value of a field that is not a memo (memo and general give their block's text
// elsewhere). Null only when the null flag says so.
value decode(const table_layout& layout, const field_layout& f, const std::uint8_t* rec);
// Stores a non-null value of a non-memo field. Throws `err_type_mismatch` (9) for the
// wrong kind, `err_numeric_overflow` (39) for a number that does not fit.
void encode(const field_layout& f, std::uint8_t* rec, const value& v);

// A field as the older variant holds it: no null, I as N(11), Y as N(20,4), B as N(20),
// T as C(14) (yyyymmddhhmmss); false for a general field, which it cannot hold. Memo
// widths are left to the variant (0).
bool as_older_field(field_def& f);

// The fixed width of a kind (0 when the definition gives it).
int fixed_width(field_type type, table_variant variant);

// Names (of fields, tags, aliases) compared as xBase does: without regard to ASCII case.
bool name_equal(std::string_view a, std::string_view b);

} // namespace xbase::detail

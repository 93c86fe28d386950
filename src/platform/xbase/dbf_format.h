#pragma once
// The on-disk facts of an xBase table: the two variants the data uses, field
// definitions, and the header facts of a file (for inspection and record-count repair).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// older: FoxBASE/FoxPro 2.x (0x03, 0xF5 with an .fpt memo file), kinds C N L D M (F read).
// visual_foxpro: 0x30/0x31, also F I Y T B G, null-allowed fields, 263-byte backlink.
enum class table_variant { older, visual_foxpro };

// Field kinds by their letter in the file.
enum class field_type : char {
    character = 'C',
    numeric = 'N',
    floating = 'F',
    logical = 'L',
    date = 'D',
    memo = 'M',
    integer = 'I',
    currency = 'Y',
    datetime = 'T',
    double_ = 'B',
    general = 'G', // read-only: its bytes as a string
};

struct field_def
{
    std::string name; // at most 10 characters; compared without regard to case
    field_type type = field_type::character;
    int width = 0; // 0: the kind's fixed width (L 1, D 8, M 10 or 4, I 4, Y T B 8)
    int decimals = 0;
    bool nullable = false;      // Visual FoxPro only
    bool autoincrement = false; // read from Visual FoxPro files; not maintained on append

    bool operator==(const field_def&) const = default;
};

// A field list made from text such as "name C(10); amt N(8,2); ok L; notes M null".
// Throws `err_syntax` (10) on a malformed item. For tests and tools.
std::vector<field_def> parse_field_list(std::string_view list);
// The same notation for one field: "amt N(8,2)".
std::string to_string(const field_def& f);

// Code-page mark of byte 29: the tables' Windows-1252.
inline constexpr std::uint8_t code_page_1252 = 0x03;

struct header_info
{
    std::uint8_t version = 0;   // byte 0
    std::uint8_t code_page = 0; // byte 29
    std::uint8_t table_flags = 0;
    int last_update_year = 0, last_update_month = 0, last_update_day = 0;
    long record_count = 0; // as the header states it
    int header_length = 0;
    int record_length = 0;
    std::uintmax_t file_size = 0;
};

// Reads the first 32 bytes of a table file. Throws `err_file_not_found` (1) or
// `err_not_a_table` (15, shorter than a header).
header_info read_header(const std::filesystem::path& file);

// Rewrites the byte-29 code-page mark without converting any data.
void write_code_page(const std::filesystem::path& file, std::uint8_t code_page);

// Record-count repair of a table no one has open: the count of whole records that file
// size, header length and record length give, (size - header) / record length
// truncated, written at offset 4 when it differs from the stored one. A record length
// of 0 is a damaged header.
struct repair_result
{
    enum outcome { repaired, correct, not_found, cannot_open, bad_header } what = bad_header;
    long count = 0; // the actual count (repaired, correct)
};
repair_result repair_record_count(const std::filesystem::path& file);

} // namespace xbase

#pragma once
// Internal: an .xls's workbook stream (the compound file read through libgsf) and its BIFF5
// (Excel 5.0/95, and BIFF7, which reads the same) or BIFF8 (Excel 97-2003) records, each
// with its CONTINUE records joined on. Every read is checked against what the
// stream holds; one past it throws `biff_damaged`.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace office::detail {

struct biff_damaged
{
};

// The record types the readers know.
namespace biff {
inline constexpr std::uint16_t bof = 0x0809, eof = 0x000A, filepass = 0x002F, boundsheet = 0x0085,
                               supbook = 0x01AE, externsheet = 0x0017, name = 0x0018,
                               continued = 0x003C, codepage = 0x0042, datemode = 0x0022,
                               format = 0x041E, xf = 0x00E0, sst = 0x00FC, labelsst = 0x00FD,
                               label = 0x0204, rstring = 0x00D6, number = 0x0203, rk = 0x027E,
                               mulrk = 0x00BD, boolerr = 0x0205, blank = 0x0201, mulblank = 0x00BE,
                               formula = 0x0006, string = 0x0207, shrfmla = 0x04BC, array = 0x0221,
                               table = 0x0236;
} // namespace biff

// A record's data, read within its size.
struct bytes
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::uint8_t u8(std::size_t at) const
    {
        if (at >= size) throw biff_damaged{};
        return data[at];
    }
    std::uint16_t u16(std::size_t at) const { return std::uint16_t(u8(at) | (u8(at + 1) << 8)); }
    std::uint32_t u32(std::size_t at) const { return u16(at) | std::uint32_t(u16(at + 2)) << 16; }
    double f64(std::size_t at) const;
};

void append_utf8(std::string& out, std::uint32_t c);

// How the one-byte characters of a string read: the high byte left out (BIFF8's own), or
// in the workbook's code page where it says so (BIFF5's strings are all in it).
enum class byte_chars { latin1, cp1252, cp850 };

// `count` characters from `at`: one byte each or UTF-16LE; `at` moves past them.
std::string chars(const bytes& b, std::size_t& at, std::size_t count, bool high_bytes,
                  byte_chars narrow = byte_chars::latin1);

// The text Excel shows for an error code ("#DIV/0!").
const char* error_text(std::uint8_t code);

// A string with its length in `length_size` bytes, then the flags byte, then the characters.
std::string counted_string(const bytes& b, std::size_t& at, int length_size);
// BIFF5's form: the length in `length_size` bytes, then a byte a character; no flags byte.
std::string byte_string(const bytes& b, std::size_t& at, int length_size, byte_chars narrow);

struct record
{
    std::uint16_t type = 0;
    // Where each joined CONTINUE record's data begins: a string's characters split there go
    // on after a flags byte of their own.
    std::vector<std::size_t> continues;
    // The data: in the stream itself, or joined with its CONTINUE records here.
    const std::uint8_t* in_stream = nullptr;
    std::size_t size = 0;
    std::vector<std::uint8_t> joined;
    bytes view() const
    {
        return continues.empty() ? bytes{in_stream, size} : bytes{joined.data(), joined.size()};
    }
};

// The records of a stream one after another, from `at`; a record read lives as long as the
// stream.
class record_reader
{
public:
    record_reader(const std::vector<std::uint8_t>& stream, std::size_t at)
        : stream_(stream), at_(at)
    {
    }
    // The next record with its CONTINUE records; throws past the stream's end.
    record next();

private:
    const std::vector<std::uint8_t>& stream_;
    std::size_t at_;
};

// A string split over CONTINUE boundaries, as the shared strings and a formula's text
// store it: `at` moves on past it and its rich-text runs and extension.
std::string continued_string(const record& r, std::size_t& at, byte_chars narrow);

// The root's workbook stream ("Workbook", else Excel 95's "Book"); throws when the file is
// no compound file or has neither. The stream's size is what its sectors hold, never more
// than the file.
std::vector<std::uint8_t> workbook_stream(const std::filesystem::path& file);

enum class biff_version { biff5, biff8 };

struct workbook_records
{
    biff_version version = biff_version::biff8;
    std::vector<record> records;
};

// The globals' records up to their EOF; throws for a stream that is no BIFF5 or BIFF8
// workbook or is encrypted.
workbook_records globals(const std::vector<std::uint8_t>& stream);

} // namespace office::detail

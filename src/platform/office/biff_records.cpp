/*
 * Opens an .xls workbook stream through libgsf, cuts it into BIFF records and decodes the strings
 * inside them to UTF-8. Control runs from the file to a byte vector, then through a record reader
 * that joins continuation records, and ends in the list of workbook globals. The string readers
 * share one cursor convention: `at` is passed by reference and stands just past what was read.
 * Reads go through bounds-checked accessors, and damaged input surfaces as a single exception
 * type. Uncontinued records point into the stream vector, so that vector must outlive them.
 */
#include "platform/office/biff_records_p.h"

#include "platform/text/cp1252.h"
#include "platform/text/cp850.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <system_error>

namespace office::detail {

double bytes::f64(std::size_t at) const
{
    // The second test catches an offset so large that adding 8 wraps round to a small number and
    // would pass the first.
    if (at + 8 > size || at + 8 < at) throw biff_damaged{};
    double v = 0;
    // Copied rather than cast, because a double in a record may start at any offset and need not
    // be aligned.
    std::memcpy(&v, data + at, 8);
    return v;
}

void append_utf8(std::string& out, std::uint32_t c)
{
    // The ranges give one to four bytes. U+20AC, for example, takes the third branch and becomes
    // E2 82 AC.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

namespace {

// One character from `at`, which moves past it; `i` counts a surrogate pair as two.
void one_char(std::string& out, const bytes& b, std::size_t& at, std::size_t& i, std::size_t count,
              bool high_bytes, byte_chars narrow)
{
    // One-byte characters below 0x80 are the same in all three readings, so only the upper half
    // goes through a code page table. With `latin1` the byte value is itself the code point: 0xE9
    // becomes U+00E9.
    if (!high_bytes) {
        const std::uint8_t c = b.u8(at++);
        const char one = char(c);
        if (narrow == byte_chars::cp1252 && c >= 0x80) {
            text::append_from_cp1252(out, std::string_view(&one, 1));
        } else if (narrow == byte_chars::cp850 && c >= 0x80) {
            out += text::from_cp850(std::string_view(&one, 1));
        } else {
            append_utf8(out, c);
        }
        return;
    }
    std::uint32_t c = b.u16(at);
    at += 2;
    // A high surrogate is joined only when the string's count still has room for its partner, so
    // the last character never reads beyond the string. D83D followed by DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = U+1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
        const std::uint32_t low = b.u16(at);
        if (low >= 0xDC00 && low < 0xE000) {
            at += 2;
            // The count is in UTF-16 units, so the second half of the pair is taken off the
            // caller's loop here.
            ++i;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    append_utf8(out, c);
}

} // namespace

std::string chars(const bytes& b, std::size_t& at, std::size_t count, bool high_bytes,
                  byte_chars narrow)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        one_char(out, b, at, i, count, high_bytes, narrow);
    return out;
}

std::string counted_string(const bytes& b, std::size_t& at, int length_size)
{
    // Any `length_size` other than 1 is read as a two-byte length.
    const std::size_t count = length_size == 1 ? b.u8(at) : b.u16(at);
    at += std::size_t(length_size);
    // Only the lowest bit of the flags byte is used: set means two bytes a character.
    const bool high = b.u8(at++) & 1;
    return chars(b, at, count, high);
}

std::string byte_string(const bytes& b, std::size_t& at, int length_size, byte_chars narrow)
{
    const std::size_t count = length_size == 1 ? b.u8(at) : b.u16(at);
    at += std::size_t(length_size);
    return chars(b, at, count, false, narrow);
}

const char* error_text(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    // Codes outside the list read as #N/A too.
    default:
        return "#N/A";
    }
}

record record_reader::next()
{
    // Reads a header without moving `at_`. It is false both when fewer than four bytes are left
    // and when the announced data would run past the stream, so a caller may use the data once it
    // returns true.
    const auto header = [&](std::size_t at, std::uint16_t& type, std::size_t& size) {
        if (at + 4 > stream_.size()) return false;
        type = std::uint16_t(stream_[at] | (stream_[at + 1] << 8));
        size = std::size_t(stream_[at + 2] | (stream_[at + 3] << 8));
        return at + 4 + size <= stream_.size();
    };
    record r;
    if (!header(at_, r.type, r.size)) throw biff_damaged{};
    r.in_stream = stream_.data() + at_ + 4;
    // The cursor moves past the data first, so the loop below peeks at the following record and
    // leaves it in place when it is no continuation.
    at_ += 4 + r.size;
    std::uint16_t type = 0;
    std::size_t size = 0;
    while (header(at_, type, size) && type == biff::continued) {
        // Data is copied only once a first continuation turns up. A plain record stays a view on
        // the stream.
        if (r.continues.empty()) r.joined.assign(r.in_stream, r.in_stream + r.size);
        // The break is noted before appending. A record of 100 bytes with continuations of 50 and
        // 20 gets breaks at 100 and 150.
        r.continues.push_back(r.joined.size());
        const auto* more = stream_.data() + at_ + 4;
        r.joined.insert(r.joined.end(), more, more + size);
        at_ += 4 + size;
    }
    return r;
}

std::string continued_string(const record& r, std::size_t& at, byte_chars narrow)
{
    const bytes b = r.view();
    const std::size_t count = b.u16(at);
    const std::uint8_t flags = b.u8(at + 2);
    at += 3;
    std::size_t runs = 0, extension = 0;
    // The optional counts stand between the flags and the characters, the run count before the
    // extension size. The data they describe follows the characters and is skipped at the end.
    if (flags & 0x08) {
        runs = b.u16(at);
        at += 2;
    }
    if (flags & 0x04) {
        extension = b.u32(at);
        at += 4;
    }
    bool high = flags & 0x01;
    // Finds the first break at or after `at`, so breaks in earlier strings are passed over. A
    // break exactly where the characters begin still counts, since a flags byte stands there as
    // well.
    auto next_break = std::upper_bound(r.continues.begin(), r.continues.end(), at - 1);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // Characters split over a CONTINUE go on after a flags byte of their own.
        if (next_break != r.continues.end() && at >= *next_break) {
            // Being past the break means a character straddled it, which the format does not
            // allow.
            if (at != *next_break) throw biff_damaged{};
            // The width may change at a break: a string can begin with one byte a character and go
            // on with two.
            high = b.u8(at++) & 0x01;
            ++next_break;
        }
        one_char(out, b, at, i, count, high, narrow);
    }
    const std::size_t skip = runs * 4 + extension;
    // The `min` keeps the subtraction from wrapping when `at` is already past the end.
    if (skip > b.size - std::min(at, b.size)) throw biff_damaged{};
    at += skip;
    return out;
}

std::vector<std::uint8_t> workbook_stream(const std::filesystem::path& file)
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    std::error_code ec;
    const std::uintmax_t file_size = std::filesystem::file_size(file, ec);
    if (ec) throw biff_damaged{};
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(file.c_str(), &error);
    if (error) g_error_free(error);
    if (!input) throw biff_damaged{};
    error = nullptr;
    GsfInfile* ole = gsf_infile_msole_new(input, &error);
    if (error) g_error_free(error);
    g_object_unref(input);
    if (!ole) throw biff_damaged{};
    // A workbook saved for Excel 97 and 95 alike holds both: the newer is read.
    const auto child_named = [&](const char* name) -> GsfInput* {
        for (int i = 0; i < gsf_infile_num_children(ole); ++i) {
            const char* child = gsf_infile_name_by_index(ole, i);
            if (child && g_ascii_strcasecmp(child, name) == 0)
                return gsf_infile_child_by_index(ole, i);
        }
        return nullptr;
    };
    GsfInput* stream = child_named("Workbook");
    if (!stream) stream = child_named("Book");
    g_object_unref(ole);
    if (!stream) throw biff_damaged{};
    const gsf_off_t size = gsf_input_size(stream);
    // Checked before the buffer is allocated, so a damaged size entry cannot ask for more memory
    // than the file has bytes.
    if (size < 0 || std::uintmax_t(size) > file_size) {
        g_object_unref(stream);
        throw biff_damaged{};
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
    const bool read = out.empty() || gsf_input_read(stream, out.size(), out.data()) != nullptr;
    g_object_unref(stream);
    if (!read) throw biff_damaged{};
    return out;
}

workbook_records globals(const std::vector<std::uint8_t>& stream)
{
    workbook_records out;
    record_reader records(stream, 0);
    while (true) {
        record r = records.next();
        const bytes b = r.view();
        // BIFF5 or BIFF8, and the workbook globals.
        if (out.records.empty()) {
            // The first record must be a BOF whose second word is 5, the mark of the globals.
            // Later records skip this test because the list is no longer empty.
            if (r.type != biff::bof || b.u16(2) != 0x0005) throw biff_damaged{};
            if (b.u16(0) == 0x0500)
                out.version = biff_version::biff5;
            else if (b.u16(0) != 0x0600)
                throw biff_damaged{};
        }
        if (r.type == biff::filepass) throw biff_damaged{};
        // Noted before the record is moved into the list. The EOF record itself is kept, and a
        // stream that ends without one makes `next` throw.
        const bool last = r.type == biff::eof;
        out.records.push_back(std::move(r));
        if (last) return out;
    }
}

} // namespace office::detail

#include "platform/text/cp1252.h"

#include "platform/text/strings.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace text {

namespace {

// Code points of 0x80-0x9F; the five positions Windows leaves undefined keep their
// C1 control code point so that every byte survives a round trip.
constexpr char16_t high_block[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// UTF-8 form of every byte 0x80-0xFF: length and up to three bytes.
struct utf8_form
{
    std::uint8_t size;
    char bytes[3];
};

constexpr std::array<utf8_form, 128> make_forms()
{
    std::array<utf8_form, 128> forms{};
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char32_t c = b < 0xA0 ? high_block[b - 0x80] : static_cast<char32_t>(b);
        utf8_form& f = forms[b - 0x80];
        if (c < 0x800) {
            f.size = 2;
            f.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            f.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            f.size = 3;
            f.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            f.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            f.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return forms;
}

constexpr std::array<utf8_form, 128> forms = make_forms();

// cp1252 byte of a non-ASCII code point, 0 when there is none.
unsigned char byte_of(char32_t c)
{
    if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
    switch (c) {
    case 0x81:
        return 0x81;
    case 0x8D:
        return 0x8D;
    case 0x8F:
        return 0x8F;
    case 0x90:
        return 0x90;
    case 0x9D:
        return 0x9D;
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x017D:
        return 0x8E;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x017E:
        return 0x9E;
    case 0x0178:
        return 0x9F;
    default:
        return 0;
    }
}

} // namespace

std::size_t ascii_prefix(std::string_view s)
{
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ULL) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

void append_from_cp1252(std::string& out, std::string_view bytes)
{
    const std::size_t run = ascii_prefix(bytes);
    if (run == bytes.size()) {
        out.append(bytes);
        return;
    }
    // Grow once to the worst case, write through a pointer, then cut back.
    const std::size_t base = out.size();
    out.resize(base + run + (bytes.size() - run) * 3);
    char* p = out.data() + base;
    std::memcpy(p, bytes.data(), run);
    p += run;
    for (std::size_t i = run; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *p++ = static_cast<char>(b);
        } else {
            const utf8_form& f = forms[b - 0x80];
            p[0] = f.bytes[0];
            p[1] = f.bytes[1];
            p[2] = f.bytes[2];
            p += f.size;
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string from_cp1252(std::string_view bytes)
{
    std::string out;
    append_from_cp1252(out, bytes);
    return out;
}

std::string to_cp1252(std::string_view utf8)
{
    const std::size_t run = ascii_prefix(utf8);
    if (run == utf8.size()) return std::string(utf8);
    std::string out(utf8.size(), '\0'); // never longer than the UTF-8 form
    char* p = out.data();
    std::memcpy(p, utf8.data(), run);
    p += run;
    for (std::size_t i = run; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            *p++ = static_cast<char>(b);
            ++i;
            continue;
        }
        const unsigned char c = byte_of(decode_utf8(utf8, i));
        *p++ = c ? static_cast<char>(c) : '?';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

bool fits_cp1252(std::string_view utf8)
{
    for (std::size_t i = ascii_prefix(utf8); i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        if (byte_of(decode_utf8(utf8, i)) == 0) return false;
    }
    return true;
}

} // namespace text

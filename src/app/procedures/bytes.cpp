/*
 * Converts numbers to and from little-endian byte strings and reads hexadecimal text. The byte
 * readers share one loop that stops at the end of its input, so the missing bytes of a short or
 * empty string count as zero.
 */
#include "app/procedures/bytes.h"

namespace tarnok {

namespace {

std::uint64_t little_endian(std::string_view bytes, std::size_t count)
{
    std::uint64_t n = 0;
    // Through unsigned char first: where char is signed, a byte of 0x80 or more would otherwise
    // spread its sign over the higher bits.
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i)
        n |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return n;
}

} // namespace

std::string num2word(std::uint32_t number)
{
    number &= 0xFFFF;
    return {static_cast<char>(number % 256), static_cast<char>(number / 256)};
}

std::string num2dword(std::int64_t number)
{
    // -1 becomes 4294967295, four bytes of 0xFF.
    if (number < 0) number += 4294967296LL;
    const auto n = static_cast<std::uint32_t>(number);
    return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
            static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
}

std::uint32_t buf2word(std::string_view two_bytes)
{
    return static_cast<std::uint32_t>(little_endian(two_bytes, 2));
}

std::uint32_t str2word(std::string_view two_bytes)
{
    return buf2word(two_bytes);
}

std::uint32_t buf2dword(std::string_view four_bytes)
{
    return static_cast<std::uint32_t>(little_endian(four_bytes, 4));
}

std::uint64_t binstrtoint(std::string_view bytes)
{
    return little_endian(bytes, 8);
}

// Stops at the first character that is no digit: "1F" and "1Fh" both give 31, an empty text gives
// 0.
std::uint64_t hex2dec(std::string_view digits)
{
    std::uint64_t n = 0;
    for (char c : digits) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            break;
        n = n * 16 + static_cast<std::uint64_t>(v);
    }
    return n;
}

} // namespace tarnok

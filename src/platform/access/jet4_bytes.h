#pragma once
// The little-endian fields of a Jet 4 file's pages, shared by the writer's parts.

#include <cstddef>
#include <cstdint>
#include <string>

namespace jet4::detail {

constexpr std::size_t page_size = 4096;

using bytes = std::string;

inline void put16(bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}
inline void put32(bytes& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}
inline void add16(bytes& b, std::uint32_t v)
{
    b.resize(b.size() + 2);
    put16(b, b.size() - 2, v);
}
inline void add32(bytes& b, std::uint32_t v)
{
    b.resize(b.size() + 4);
    put32(b, b.size() - 4, v);
}

// UTF-8 to UCS-2 little endian; characters outside the first plane become "?".
bytes ucs2(const std::string& s);

} // namespace jet4::detail

#pragma once
// Deflate of whole members, private to the archive layer. A member is compressed in
// chunks over several threads into one raw deflate stream that any reader takes as a
// single member.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zipfile::detail {

struct deflated
{
    std::vector<unsigned char> data; // raw deflate stream
    std::uint64_t size = 0;          // bytes before compression
    std::uint32_t crc = 0;
};

// The file's bytes as one raw deflate stream at the fastest level; nothing when the file
// cannot be read whole.
std::optional<deflated> deflate_file(const std::filesystem::path& file);

} // namespace zipfile::detail

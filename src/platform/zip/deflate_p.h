#pragma once
// Deflate and inflate of whole members, private to the archive layer. A member is
// compressed in chunks over several threads into one raw deflate stream that any
// reader takes as a single member; a member is inflated whole in memory and its CRC
// checked before anything is written.

#include <cstdint>
#include <filesystem>
#include <memory>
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

// Memory for a whole inflated member, asked of the system in large pages where it gives
// them: touching tens of megabytes of fresh small pages costs more than inflating them.
class member_buffer
{
public:
    explicit member_buffer(std::size_t size);
    ~member_buffer();
    member_buffer(const member_buffer&) = delete;
    member_buffer& operator=(const member_buffer&) = delete;

    unsigned char* data() const { return data_; }
    bool valid() const { return data_ != nullptr; }

private:
    void* mapping_ = nullptr;
    std::size_t length_ = 0;
    unsigned char* data_ = nullptr;
};

// Inflates a raw deflate stream that must give exactly `size` bytes with CRC `crc`;
// nothing when the stream is damaged, shorter or longer, or the CRC does not hold.
std::unique_ptr<member_buffer> inflate_checked(const std::vector<unsigned char>& in,
                                               std::uint64_t size, std::uint32_t crc);

} // namespace zipfile::detail

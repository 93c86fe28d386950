#pragma once
// Texts passed by address to system calls and read back from such addresses: `PChar`
// holds a zero-terminated copy of a text in a block of its own, and the mem*2str
// procedures read the text a call left at an address.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tarnok {

// The 8-bit text at `address` up to its terminating zero byte; empty for a null address.
std::string memchar2str(const void* address);
// The 16-bit text at `address`, as bytes, up to its terminating zero character (two zero
// bytes at an even offset).
std::string memwchar2str(const void* address);
// The bytes at `address` up to the first occurrence of `terminator`, which is left out.
std::string mem2str(const void* address, std::string_view terminator);

class PChar
{
public:
    PChar() = default;
    explicit PChar(std::string_view text) { setValue(text); }
    PChar(const PChar&) = delete;
    PChar& operator=(const PChar&) = delete;
    ~PChar() { ReleaseString(); }

    // Releases the block held and stores the text with one zero character appended.
    void setValue(std::string_view text);
    // The block's address; null when there is none.
    const char* GetAddr() const noexcept { return block_.get(); }
    // The whole block, its zero character included; empty when there is none.
    std::string getValue() const;
    std::size_t getAllocSize() const noexcept { return size_; }
    void ReleaseString() noexcept;

private:
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
};

} // namespace tarnok

#include "app/procedures/memory_text.h"

#include <cstring>
#include <new>

namespace tarnok {

std::string memchar2str(const void* address)
{
    if (!address) return {};
    return std::string(static_cast<const char*>(address));
}

std::string memwchar2str(const void* address)
{
    if (!address) return {};
    const auto* p = static_cast<const char*>(address);
    std::size_t n = 0;
    // Only a whole zero character ends the text: a zero high byte followed by a zero low
    // byte of the next character (U+0041 U+0100) is text.
    while (p[n] != 0 || p[n + 1] != 0)
        n += 2;
    return std::string(p, n);
}

std::string mem2str(const void* address, std::string_view terminator)
{
    if (!address || terminator.empty()) return {};
    const auto* p = static_cast<const char*>(address);
    // Byte by byte, so that a terminator is found wherever it lies and nothing past it is
    // read.
    std::size_t n = 0;
    while (std::memcmp(p + n, terminator.data(), terminator.size()) != 0)
        ++n;
    return std::string(p, n);
}

void PChar::setValue(std::string_view text)
{
    ReleaseString();
    const std::size_t size = text.size() + 1;
    block_.reset(new (std::nothrow) char[size]);
    if (!block_) return;
    std::memcpy(block_.get(), text.data(), text.size());
    block_[text.size()] = '\0';
    size_ = size;
}

std::string PChar::getValue() const
{
    if (!block_) return {};
    return std::string(block_.get(), size_);
}

void PChar::ReleaseString() noexcept
{
    block_.reset();
    size_ = 0;
}

} // namespace tarnok

#pragma once
// Internal: an FPT memo file: a 512-byte header (next free block, block size) and
// blocks holding an 8-byte block header (kind, length) and the memo's bytes. A dBASE III
// .dbt file (512-byte blocks, texts ended by 0x1A) is read and appended to as well.

#include "platform/xbase/table_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace xbase::detail {

class memo_file
{
public:
    static constexpr int default_block_size = 64;

    // Opens; throws 41 when it is missing or its header is unreadable.
    memo_file(const std::filesystem::path& path, bool writable);
    // Creates (truncates) an empty memo file.
    static void create(const std::filesystem::path& path, int block_size = default_block_size);

    // The bytes of the memo at `block`; empty for block 0 and for a block outside the
    // file or with a length running past its end (a damaged pointer).
    std::string read(std::uint32_t block) const;
    // Stores `bytes` and returns the block: the old block when the new text fits in
    // the blocks it took, else new blocks at the end. Empty text gives block 0.
    std::uint32_t write(std::uint32_t old_block, std::string_view bytes);

    int block_size() const noexcept { return block_size_; }
    std::uint32_t next_free() const noexcept { return next_free_; }
    void sync() { file_.sync(); }

private:
    std::uint32_t blocks_for(std::size_t length) const;
    std::uint32_t write_dbt(std::string_view bytes);
    table_file file_;
    bool dbt_ = false;
    int block_size_ = default_block_size;
    std::uint32_t next_free_ = 0;
};

} // namespace xbase::detail

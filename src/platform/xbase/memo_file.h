#pragma once
// Internal: an FPT memo file: a 512-byte header (next free block, block size) and
// blocks holding an 8-byte block header (kind, length) and the memo's bytes. A dBASE III
// .dbt file (512-byte blocks, texts ended by 0x1A) is read and appended to as well.
// In shared use new blocks are handed out under the memo file's header lock (the table's
// lock scheme, see table_file.h), from the next free block as the file holds it, so that
// two users never receive the same blocks. In single use new blocks gather in memory and
// reach the file in one write: at flush(), which the table calls before any record that
// points at them is written, when they pass a megabyte, and at the end.

#include "platform/xbase/table_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xbase::detail {

class memo_file
{
public:
    static constexpr int default_block_size = 64;
    static constexpr int min_block_size = 33;

    // Opens; throws `err_memo_damaged` (41) when it is missing or its header is unreadable
    // or damaged (a block size below the least, a next free block past the end of the
    // file: a wrong block size or a file cut short).
    // Reads are served from bytes read ahead, in shared use too: every writer puts a memo
    // in new blocks past the end of the file, never over blocks that were there (pack and
    // zap need the file alone), so bytes once read stay what they were; a block past what
    // was read is read anew.
    memo_file(const std::filesystem::path& path, bool writable, bool shared = false);
    // Creates (truncates) an empty memo file; a block size below the least is stored as that.
    static void create(const std::filesystem::path& path, int block_size = default_block_size);
    ~memo_file();
    memo_file(memo_file&&) = default;

    // The bytes of the memo at `block`; empty for block 0 and for a block past the end of
    // the file or with a length running past it (a damaged pointer). Throws
    // `err_memo_damaged` (41) for a block inside the header or whose own header is no memo
    // block's (a block size that is not the one the memos were written with).
    std::string read(std::uint32_t block) const;
    // Stores `bytes` in new blocks at the end and returns the first; the blocks of a text
    // it replaces stay as they are until the pack, so that a write cut short leaves the
    // old text whole. Empty text gives block 0. Throws 109 when the header lock of a
    // shared file cannot be had.
    std::uint32_t write(std::string_view bytes);

    int block_size() const noexcept { return block_size_; }
    std::uint32_t next_free() const noexcept { return next_free_; }
    // Writes the gathered blocks and the header.
    void flush();
    void sync()
    {
        flush();
        file_.sync();
    }

private:
    std::uint32_t blocks_for(std::size_t length) const;
    std::uint32_t stored_next_free() const;
    std::uint32_t append_blocks(const std::vector<unsigned char>& buf);
    void write_next_free();
    bool read_from_window(std::uint64_t offset, std::string& out) const;
    void forget_window() const;
    std::filesystem::path path_;
    table_file file_;
    bool dbt_ = false;
    bool shared_ = false;
    int block_size_ = default_block_size;
    std::uint32_t next_free_ = 0;
    // Blocks from `pending_start_` on, not yet in the file.
    std::vector<unsigned char> pending_;
    std::uint32_t pending_start_ = 0;
    // Memos are read in one read of the bytes from the first one asked on: memos written
    // one after another are read with one call, not one each.
    struct read_window
    {
        std::mutex guard; // tags are built over threads
        std::uint64_t start = 0;
        std::vector<unsigned char> bytes;
    };
    std::unique_ptr<read_window> window_;
};

} // namespace xbase::detail

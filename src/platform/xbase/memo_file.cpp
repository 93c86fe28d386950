#include "platform/xbase/memo_file.h"

#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace xbase::detail {

namespace {

constexpr int header_size = 512;
constexpr std::size_t pending_limit = 1024 * 1024;

std::uint32_t get_be32(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void put_be32(unsigned char* p, std::uint32_t v)
{
    p[0] = (v >> 24) & 0xFF;
    p[1] = (v >> 16) & 0xFF;
    p[2] = (v >> 8) & 0xFF;
    p[3] = v & 0xFF;
}

// A block header's kind: 0 picture, 1 text, 2 object. Anything else is the middle of
// some memo's bytes.
bool memo_block_kind(const unsigned char* block)
{
    return get_be32(block) <= 2;
}

[[noreturn]] void memo_invalid(const std::filesystem::path& p)
{
    throw error(err_memo_damaged, "Memo file " + p.string() + " is missing or is invalid.");
}

} // namespace

memo_file::memo_file(const std::filesystem::path& path, bool writable, bool shared)
    : path_(path), file_([&] {
          try {
              return table_file(path, writable);
          } catch (const error&) {
              memo_invalid(path);
          }
      }()),
      shared_(shared), window_(std::make_unique<read_window>())
{
    unsigned char h[8];
    if (file_.read_at(0, h, 8) != 8) memo_invalid(path);
    dbt_ = text::lower_ascii(path.extension().string()) == ".dbt";
    if (dbt_) {
        block_size_ = 512;
    } else {
        block_size_ = (h[6] << 8) | h[7];
        // FoxPro writes block sizes of 1 to 32 as multiples of 512 and only larger ones in
        // bytes: a smaller field is damage, and block numbers read by it point anywhere.
        if (block_size_ < min_block_size) memo_invalid(path);
        // Blocks handed out reach the file before the header counts them: a header that
        // counts blocks past the end was read with another block size or cut short.
        const std::uint64_t end_block = (file_.size() + block_size_ - 1) / block_size_;
        if (get_be32(h) > end_block) memo_invalid(path);
    }
    next_free_ = stored_next_free();
}

memo_file::~memo_file()
{
    try {
        flush();
    } catch (...) {
        // A failing disk at close cannot be reported from a destructor.
    }
}

void memo_file::flush()
{
    if (pending_.empty()) return;
    forget_window();
    file_.write_at(static_cast<std::uint64_t>(pending_start_) * block_size_, pending_.data(),
                   pending_.size());
    pending_.clear();
    write_next_free();
}

std::uint32_t memo_file::stored_next_free() const
{
    unsigned char h[4] = {};
    file_.read_at(0, h, 4);
    std::uint64_t next =
        dbt_ ? (h[0] | (h[1] << 8) | (h[2] << 16) | (static_cast<std::uint32_t>(h[3]) << 24))
             : get_be32(h);
    const std::uint64_t min_next = (header_size + block_size_ - 1) / block_size_;
    const std::uint64_t end_block = (file_.size() + block_size_ - 1) / block_size_;
    // A header that lags behind the file must not let new memos overwrite old ones.
    return static_cast<std::uint32_t>(std::max({next, min_next, end_block}));
}

void memo_file::create(const std::filesystem::path& path, int block_size)
{
    table_file f = table_file::create(path);
    std::vector<unsigned char> h(header_size, 0);
    block_size = std::clamp(block_size, min_block_size, 0xFFFF);
    put_be32(h.data(), static_cast<std::uint32_t>((header_size + block_size - 1) / block_size));
    h[6] = (block_size >> 8) & 0xFF;
    h[7] = block_size & 0xFF;
    f.write_at(0, h.data(), h.size());
}

std::uint32_t memo_file::blocks_for(std::size_t length) const
{
    return static_cast<std::uint32_t>((length + 8 + block_size_ - 1) / block_size_);
}

std::string memo_file::read(std::uint32_t block) const
{
    if (block == 0) return {};
    if (!pending_.empty() && block >= pending_start_) {
        const std::size_t at = static_cast<std::size_t>(block - pending_start_) * block_size_;
        if (at + 8 > pending_.size()) return {};
        const std::uint32_t length = get_be32(pending_.data() + at + 4);
        if (at + 8 + length > pending_.size()) return {};
        return std::string(reinterpret_cast<const char*>(pending_.data() + at + 8), length);
    }
    std::uint64_t offset = static_cast<std::uint64_t>(block) * block_size_;
    if (dbt_) {
        const std::uint64_t size = file_.size();
        if (offset < header_size || offset >= size) return {};
        std::string s(static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, 1 << 20)),
                      '\0');
        s.resize(file_.read_at(offset, s.data(), s.size()));
        if (auto end = s.find('\x1A'); end != std::string::npos) s.resize(end);
        return s;
    }
    if (offset < header_size) memo_invalid(path_);
    if (std::string s; read_from_window(offset, s)) return s;
    // Header and a short text come in one read: most memos are lines of a few words. A
    // read past the end comes back short, so only a longer memo needs the file's size
    // (a damaged length must not ask for more than there is).
    unsigned char first[512];
    const auto got = file_.read_at(offset, first, sizeof first);
    if (got < 8) return {};
    if (!memo_block_kind(first)) memo_invalid(path_);
    std::uint32_t length = get_be32(first + 4);
    const std::size_t have = std::min<std::size_t>(length, got - 8);
    if (have < length && offset + 8 + length > file_.size()) return {};
    std::string s(length, '\0');
    std::memcpy(s.data(), first + 8, have);
    if (have < length &&
        file_.read_at(offset + 8 + have, s.data() + have, length - have) != length - have)
        return {};
    return s;
}

bool memo_file::read_from_window(std::uint64_t offset, std::string& out) const
{
    if (!window_) return false;
    constexpr std::size_t window_size = 64 * 1024;
    std::lock_guard lock(window_->guard);
    auto& w = *window_;
    const auto holds = [&](std::uint64_t from, std::uint64_t count) {
        return from >= w.start && from + count <= w.start + w.bytes.size();
    };
    if (!holds(offset, 8)) {
        w.bytes.resize(window_size);
        w.start = offset;
        w.bytes.resize(file_.read_at(offset, w.bytes.data(), w.bytes.size()));
        if (!holds(offset, 8)) return false;
    }
    const unsigned char* at = w.bytes.data() + (offset - w.start);
    if (!memo_block_kind(at)) memo_invalid(path_);
    const std::uint32_t length = get_be32(at + 4);
    // A longer memo, or one past the bytes read, takes the road with its checks.
    if (!holds(offset, 8 + static_cast<std::uint64_t>(length))) return false;
    out.assign(reinterpret_cast<const char*>(at + 8), length);
    return true;
}

void memo_file::forget_window() const
{
    if (!window_) return;
    std::lock_guard lock(window_->guard);
    window_->bytes.clear();
}

std::uint32_t memo_file::write(std::string_view bytes)
{
    if (bytes.empty()) return 0;
    forget_window();
    std::vector<unsigned char> buf;
    if (dbt_) {
        // dBASE III never reuses blocks: every text goes to the end, ended by two 0x1A.
        buf.assign(bytes.begin(), bytes.end());
        buf.push_back(0x1A);
        buf.push_back(0x1A);
        buf.resize((buf.size() + block_size_ - 1) / block_size_ * block_size_, 0);
        return append_blocks(buf);
    }
    if (!shared_ && bytes.size() >= pending_limit) {
        // A long memo goes to the file as it is, after the blocks gathered before it.
        flush();
        const std::uint32_t block = next_free_;
        const std::uint32_t blocks = blocks_for(bytes.size());
        const std::uint64_t offset = static_cast<std::uint64_t>(block) * block_size_;
        unsigned char head[8];
        put_be32(head, 1);
        put_be32(head + 4, static_cast<std::uint32_t>(bytes.size()));
        file_.write_at(offset, head, sizeof head);
        file_.write_at(offset + 8, bytes.data(), bytes.size());
        // Whole blocks, so that the file length stays a multiple of the block size.
        const std::size_t tail = static_cast<std::size_t>(blocks) * block_size_ - 8 - bytes.size();
        const std::vector<unsigned char> zeros(tail, 0);
        if (tail) file_.write_at(offset + 8 + bytes.size(), zeros.data(), tail);
        next_free_ += blocks;
        write_next_free();
        return block;
    }
    if (!shared_) {
        // Straight into the gathered blocks, as append_blocks would put them: a memo is
        // not copied twice on the way.
        if (pending_.empty()) pending_start_ = next_free_;
        const std::uint32_t block = next_free_;
        const std::uint32_t blocks = blocks_for(bytes.size());
        const std::size_t at = pending_.size();
        pending_.resize(at + static_cast<std::size_t>(blocks) * block_size_, 0);
        put_be32(pending_.data() + at, 1);
        put_be32(pending_.data() + at + 4, static_cast<std::uint32_t>(bytes.size()));
        std::memcpy(pending_.data() + at + 8, bytes.data(), bytes.size());
        next_free_ += blocks;
        if (pending_.size() >= pending_limit) flush();
        return block;
    }
    buf.resize(8 + bytes.size());
    put_be32(buf.data(), 1);
    put_be32(buf.data() + 4, static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buf.begin() + 8);
    // Never over the old text, even where the new one would fit its blocks: a writer killed
    // inside that write leaves the new head before the old tail, read as one memo. Whole
    // blocks, so that the file length stays a multiple of the block size.
    buf.resize(static_cast<std::size_t>(blocks_for(bytes.size())) * block_size_, 0);
    return append_blocks(buf);
}

std::uint32_t memo_file::append_blocks(const std::vector<unsigned char>& buf)
{
    const std::uint64_t header = table_file::header_lock_offset;
    if (shared_ && !file_.lock_region(header, 1, true))
        throw error(err_record_locked, "Memo file header is in use by another user.");
    struct unlock_at_end
    {
        table_file* f;
        ~unlock_at_end()
        {
            if (f) f->unlock_region(table_file::header_lock_offset, 1);
        }
    } unlock{shared_ ? &file_ : nullptr};
    if (!shared_ && !dbt_) {
        if (pending_.empty()) pending_start_ = next_free_;
        const std::uint32_t block = next_free_;
        pending_.insert(pending_.end(), buf.begin(), buf.end());
        next_free_ += static_cast<std::uint32_t>(buf.size() / block_size_);
        if (pending_.size() >= pending_limit) flush();
        return block;
    }
    const std::uint32_t block = shared_ ? stored_next_free() : next_free_;
    // The text first, then the header: a writer that dies between them leaves only
    // blocks that nothing points at.
    file_.write_at(static_cast<std::uint64_t>(block) * block_size_, buf.data(), buf.size());
    next_free_ = block + static_cast<std::uint32_t>(buf.size() / block_size_);
    write_next_free();
    return block;
}

void memo_file::write_next_free()
{
    unsigned char h[4];
    if (dbt_) {
        for (int i = 0; i < 4; ++i)
            h[i] = static_cast<unsigned char>((next_free_ >> (8 * i)) & 0xFF);
    } else {
        put_be32(h, next_free_);
    }
    file_.write_at(0, h, 4);
}

} // namespace xbase::detail

#include "platform/zip/deflate_p.h"

#include <libdeflate.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace zipfile::detail {

namespace {

// Chunks large enough that the 32 KB each one reads again as its dictionary costs little,
// small enough to keep every thread busy on a table of a few megabytes.
constexpr std::size_t chunk_size = 512 * 1024;
constexpr std::size_t window = 32 * 1024;
constexpr unsigned max_threads = 8;

struct chunk
{
    std::vector<unsigned char> out;
    std::uint32_t crc = 0;
    bool ok = false;
};

bool read_at(int fd, unsigned char* to, std::size_t n, off_t at)
{
    while (n > 0) {
        const ssize_t got = ::pread(fd, to, n, at);
        if (got <= 0) return false;
        to += got;
        n -= static_cast<std::size_t>(got);
        at += got;
    }
    return true;
}

class chunk_deflater
{
public:
    chunk_deflater()
    {
        // The fastest level: tables of blank-padded records shrink well at any level,
        // and a save waits for it.
        ok_ = deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~chunk_deflater()
    {
        if (ok_) deflateEnd(&z_);
    }
    chunk_deflater(const chunk_deflater&) = delete;
    chunk_deflater& operator=(const chunk_deflater&) = delete;

    // Compresses bytes [begin, end) of the file, primed with the window before them, so
    // that the chunks' outputs laid end to end are one stream: each but the last ends
    // on a byte boundary with a sync flush, the last with the final block.
    void run(int fd, std::uint64_t begin, std::uint64_t end, bool last, chunk& c)
    {
        if (!ok_ || deflateReset(&z_) != Z_OK) return;
        const std::size_t dictionary =
            static_cast<std::size_t>(std::min<std::uint64_t>(begin, window));
        const std::size_t length = static_cast<std::size_t>(end - begin);
        in_.resize(dictionary + length);
        if (!read_at(fd, in_.data(), in_.size(), static_cast<off_t>(begin - dictionary))) return;
        if (dictionary > 0 &&
            deflateSetDictionary(&z_, in_.data(), static_cast<uInt>(dictionary)) != Z_OK)
            return;
        c.crc = libdeflate_crc32(0, in_.data() + dictionary, length);
        c.out.resize(deflateBound(&z_, static_cast<uLong>(length)) + 16);
        z_.next_in = in_.data() + dictionary;
        z_.avail_in = static_cast<uInt>(length);
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        std::size_t produced = 0;
        for (;;) {
            z_.next_out = c.out.data() + produced;
            z_.avail_out = static_cast<uInt>(c.out.size() - produced);
            const int rc = deflate(&z_, flush);
            produced = c.out.size() - z_.avail_out;
            if (rc == Z_STREAM_END || (rc == Z_OK && !last && z_.avail_out > 0)) break;
            if (rc != Z_OK && rc != Z_BUF_ERROR) return;
            c.out.resize(c.out.size() * 2);
        }
        c.out.resize(produced);
        c.ok = true;
    }

private:
    z_stream z_{};
    bool ok_ = false;
    std::vector<unsigned char> in_;
};

struct file_descriptor
{
    int fd;
    ~file_descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::optional<deflated> deflate_file(const std::filesystem::path& file)
{
    file_descriptor f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st
    {
    };
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const std::size_t count = std::max<std::size_t>(1, (size + chunk_size - 1) / chunk_size);
    std::vector<chunk> chunks(count);

    std::atomic<std::size_t> next{0};
    auto work = [&]() noexcept {
        try {
            chunk_deflater deflater;
            for (std::size_t i; (i = next++) < count;) {
                const std::uint64_t begin = i * chunk_size;
                deflater.run(f.fd, begin, std::min<std::uint64_t>(size, begin + chunk_size),
                             i + 1 == count, chunks[i]);
            }
        } catch (...) {
            next = count; // out of memory: the chunks left unmade fail the member
        }
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto helpers = std::min<std::size_t>({count, hardware, max_threads}) - 1;
    std::vector<std::jthread> threads;
    try {
        for (std::size_t t = 0; t < helpers; ++t)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those running and this one share the chunks.
    }
    work();
    threads.clear();

    deflated result;
    result.size = size;
    std::size_t total = 0;
    for (auto& c : chunks) {
        if (!c.ok) return std::nullopt;
        total += c.out.size();
    }
    result.data.reserve(total);
    for (std::size_t i = 0; i < count; ++i) {
        auto& c = chunks[i];
        result.data.insert(result.data.end(), c.out.begin(), c.out.end());
        const std::uint64_t length = std::min<std::uint64_t>(size - i * chunk_size, chunk_size);
        result.crc = i == 0 ? c.crc
                            : static_cast<std::uint32_t>(
                                  crc32_combine(result.crc, c.crc, static_cast<z_off_t>(length)));
    }
    return result;
}

} // namespace zipfile::detail

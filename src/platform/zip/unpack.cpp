#include "platform/zip/archive.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <set>
#include <system_error>
#include <thread>

namespace zipfile {

namespace fs = std::filesystem;

namespace {

// Members unpacked at the same time: each holds an open archive, a file and a buffer.
constexpr unsigned max_workers = 4;
constexpr std::size_t buffer_size = 256 * 1024;

struct archive_handle
{
    zip_t* za = nullptr;
    explicit archive_handle(const fs::path& archive, int flags)
    {
        int error = 0;
        za = zip_open(archive.c_str(), ZIP_RDONLY | flags, &error);
    }
    ~archive_handle()
    {
        if (za) zip_discard(za);
    }
    archive_handle(const archive_handle&) = delete;
    archive_handle& operator=(const archive_handle&) = delete;
};

bool is_link(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

bool write_all(int fd, const char* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, bytes, n);
        if (w <= 0) return false;
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

enum class member_state { planned, refused, written, failed, no_room, not_writable };

bool out_of_room()
{
    return errno == ENOSPC || errno == EDQUOT;
}

bool may_not_write()
{
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

struct member
{
    zip_uint64_t index = 0;
    std::string name;
    std::uint64_t size = 0; // as its headers say
    fs::path target;
    member_state state = member_state::planned;
};

// Streams one member to its file; the library checks size and CRC at its end, and a
// stream that runs past the size its headers give stops there.
bool copy_member(zip_t* za, const member& m, int fd, std::vector<char>& buf)
{
    zip_file_t* zf = zip_fopen_index(za, m.index, 0);
    if (!zf) return false;
    bool ok = true;
    std::uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        written += static_cast<std::uint64_t>(n);
        if (written > m.size || !write_all(fd, buf.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    if (zip_fclose(zf) != 0) ok = false;
    return ok && written == m.size;
}

void unpack_member(zip_t* za, member& m, std::vector<char>& buf)
{
    const int fd =
        ::open(m.target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Only a file or link already there is passed over; no handle or no room fails.
        m.state = errno == EEXIST   ? member_state::refused
                  : out_of_room()   ? member_state::no_room
                  : may_not_write() ? member_state::not_writable
                                    : member_state::failed;
        return;
    }
    errno = 0;
    bool ok = copy_member(za, m, fd, buf);
    bool full = !ok && out_of_room();
    if (::close(fd) != 0) {
        ok = false;
        full = full || out_of_room();
    }
    m.state = ok ? member_state::written : full ? member_state::no_room : member_state::failed;
    if (!ok) {
        std::error_code ec;
        fs::remove(m.target, ec);
    }
}

// Each member is a file of its own, so a few are unpacked side by side, each worker over
// its own open archive; the first failure stops them all, and a member no worker took
// fails as well.
void unpack_members(const fs::path& archive, std::vector<member*>& jobs)
{
    if (jobs.empty()) return;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&]() noexcept {
        try {
            // A worker without a handle of its own leaves its share to the others.
            archive_handle a(archive, 0);
            if (!a.za) return;
            std::vector<char> buf(buffer_size);
            for (std::size_t i; !failed && (i = next++) < jobs.size();) {
                unpack_member(a.za, *jobs[i], buf);
                if (jobs[i]->state != member_state::written &&
                    jobs[i]->state != member_state::refused)
                    failed = true;
            }
        } catch (...) {
            failed = true; // out of memory
        }
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto helpers = std::min<std::size_t>({jobs.size(), hardware, max_workers}) - 1;
    std::vector<std::jthread> pool;
    try {
        for (std::size_t t = 0; t < helpers; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those running and this one share the members.
    }
    work();
    pool.clear();
    for (member* m : jobs)
        if (m->state == member_state::planned) m->state = member_state::failed;
}

// The members in archive order, refused or to be written; false when the archive cannot
// be read or asks more than `limits`.
bool plan_members(zip_t* za, const fs::path& folder, const unpack_limits& limits,
                  std::vector<member>& plan)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.members) return false;
    std::uint64_t total = 0;
    std::set<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        member m;
        m.index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(za, m.index, ZIP_FL_ENC_GUESS);
        if (!raw) return false;
        m.name = raw;
        // A name given twice keeps its first member, whichever worker comes first.
        if (!plain_member_name(m.name) || is_link(za, m.index) || !names.insert(m.name).second) {
            m.state = member_state::refused;
            plan.push_back(std::move(m));
            continue;
        }
        zip_stat_t st;
        if (zip_stat_index(za, m.index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
        m.size = st.size;
        total += m.size;
        if (m.size > limits.total_size || total > limits.total_size) return false;
        m.target = folder / fs::u8path(m.name);
        plan.push_back(std::move(m));
    }
    return true;
}

} // namespace

bool looks_like_zip(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<char, 2> sig{};
    return in.read(sig.data(), sig.size()) && sig[0] == 'P' && sig[1] == 'K';
}

bool plain_member_name(const std::string& name)
{
    if (name.empty() || name == ".") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return name.find("..") == std::string::npos;
}

unpack_result unpack_all(const fs::path& archive, const fs::path& folder,
                         const unpack_limits& limits)
{
    unpack_result result;
    if (!looks_like_zip(archive)) return result; // not_zip
    result.status = unpack_status::damaged;
    std::vector<member> plan;
    {
        archive_handle a(archive, ZIP_CHECKCONS);
        if (!a.za || !plan_members(a.za, folder, limits, plan)) return result;
    }
    std::vector<member*> jobs;
    for (member& m : plan)
        if (m.state == member_state::planned) jobs.push_back(&m);
    unpack_members(archive, jobs);

    bool ok = true, full = false, barred = false;
    for (const member& m : plan) {
        if (m.state == member_state::refused) result.refused.push_back(m.name);
        if (m.state == member_state::written) result.files.push_back(m.target);
        full = full || m.state == member_state::no_room;
        barred = barred || m.state == member_state::not_writable;
        ok = ok && (m.state == member_state::written || m.state == member_state::refused);
    }
    if (barred) result.status = unpack_status::not_writable;
    if (full) result.status = unpack_status::no_room;
    if (ok) {
        result.status = unpack_status::ok;
        return result;
    }
    for (const fs::path& f : result.files) {
        std::error_code ec;
        fs::remove(f, ec);
    }
    result.files.clear();
    return result;
}

} // namespace zipfile

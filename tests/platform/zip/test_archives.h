#pragma once
// Hostile archives made at run time, and a forked child to unpack them in, so that its
// peak memory and the folder it writes can be measured apart from the test's own.

#include <gtest/gtest.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zip_test {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

struct zip_member
{
    std::string name;
    std::string bytes;
    std::uint64_t zeros = 0; // instead of bytes: this many zero bytes, never held in memory
};

// An archive of deflated members written by libzip itself. Zero members are read from a
// sparse file, so a member of a gigabyte costs the test neither memory nor disk.
inline void write_archive(const fs::path& file, const std::vector<zip_member>& members)
{
    fs::remove(file);
    int err = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    std::vector<fs::path> sparse;
    for (const auto& m : members) {
        zip_source_t* src = nullptr;
        if (m.zeros > 0) {
            sparse.push_back(file.string() + "." + std::to_string(sparse.size()) + ".zeros");
            const int fd = ::open(sparse.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(m.zeros)), 0);
            ::close(fd);
            src = zip_source_file(za, sparse.back().c_str(), 0, -1);
        } else {
            src = zip_source_buffer(za, m.bytes.data(), m.bytes.size(), 0);
        }
        ASSERT_NE(src, nullptr);
        const zip_int64_t i = zip_file_add(za, m.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << m.name;
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);
    }
    ASSERT_EQ(zip_close(za), 0);
    for (const auto& s : sparse)
        fs::remove(s);
}

// Changes the first member's CRC and uncompressed size in its local and central headers
// alike, so that the archive stays consistent and only the member's data tells.
inline std::string with_first_member_headers(std::string bytes, std::uint32_t crc_xor,
                                             std::int64_t size_delta)
{
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    const std::size_t end = bytes.size() - 22; // no archive comment
    EXPECT_EQ(bytes.substr(end, 4), "PK\x05\x06");
    const std::size_t central = u32(end + 16);
    EXPECT_EQ(bytes.substr(central, 4), "PK\x01\x02");
    EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
    for (auto [crc_at, size_at] :
         {std::pair<std::size_t, std::size_t>{14, 22}, {central + 16, central + 24}}) {
        put(crc_at, u32(crc_at) ^ crc_xor);
        put(size_at, static_cast<std::uint32_t>(u32(size_at) + size_delta));
    }
    return bytes;
}

// Lowers the limit of file handles so that exactly one more can be opened: the gaps
// below the highest handle are filled first.
inline void leave_one_file_handle()
{
    int highest = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(e.path().filename().string()));
    int fd = 0;
    while ((fd = ::open("/dev/null", O_RDONLY)) >= 0 && fd <= highest) {
    }
    ::close(fd);
    const rlimit one{static_cast<rlim_t>(fd + 1), static_cast<rlim_t>(fd + 1)};
    ::setrlimit(RLIMIT_NOFILE, &one);
}

// The bytes of all files below `folder` (0 when it is gone). A file that goes while it is
// being counted counts nothing: its size call then answers -1.
inline std::uintmax_t folder_bytes(const fs::path& folder)
{
    std::uintmax_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code size_ec;
        if (!it->is_regular_file(size_ec)) continue;
        const std::uintmax_t size = it->file_size(size_ec);
        if (!size_ec) total += size;
    }
    return total;
}

struct child_run
{
    std::string report;         // what the child wrote
    std::uintmax_t peak_kb = 0; // its peak resident memory from the start of `body`
    std::uintmax_t peak_folder_bytes = 0;
};

inline std::uintmax_t status_kb(const char* field)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stoull(line.substr(std::string(field).size()));
    return 0;
}

// Runs `body` in a forked child while the parent watches the size of `watched`. The child's
// peak memory counts from just before `body`, less what it held then.
inline child_run in_child(const fs::path& watched, const std::function<std::string()>& body)
{
    int out[2];
    if (::pipe(out) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::uintmax_t before = status_kb("VmRSS:");
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception ") + e.what();
        }
        report = std::to_string(status_kb("VmHWM:") - before) + " " + report;
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    child_run run;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        run.peak_folder_bytes = std::max(run.peak_folder_bytes, folder_bytes(watched));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        run.report.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.report;
    std::istringstream s(run.report);
    s >> run.peak_kb;
    std::getline(s >> std::ws, run.report);
    static int runs = 0;
    const std::string n = std::to_string(++runs);
    ::testing::Test::RecordProperty("peak_kb_" + n, std::to_string(run.peak_kb));
    ::testing::Test::RecordProperty("peak_folder_bytes_" + n,
                                    std::to_string(run.peak_folder_bytes));
    return run;
}

} // namespace zip_test

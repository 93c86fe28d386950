// Hostile .xlsx workbooks of a few kilobytes, made here with libzip: each is read in a child
// process under a memory bound and refused with the reader's message, the resident memory
// the read adds small.
#include "platform/office/workbook_reader.h"

#include "tests/platform/office/named_workbook.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr long peak_limit_kb = 300 * 1024;

std::string sheet_with(const std::string& reference)
{
    return "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"" +
           reference.substr(reference.find_first_of("0123456789")) + "\"><c r=\"" + reference +
           "\"><v>2</v></c></row>";
}

office_test::workbook_spec one_sheet(const std::string& rows)
{
    office_test::workbook_spec w;
    w.sheets.push_back({"Blad1", rows, {}});
    return w;
}

// A member made by libzip from a callback, so that 1.5 GiB of text never sits in memory.
bool write_with_huge_strings(const fs::path& file, zip_uint64_t size)
{
    auto members = office_test::members_of(one_sheet(sheet_with("B2")));
    int e = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    if (!za) return false;
    for (const auto& [name, data] : members)
        if (name != "xl/sharedStrings.xml")
            zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), 0);
    struct state
    {
        zip_uint64_t size = 0, done = 0;
        zip_error_t error{};
    };
    static state s;
    s.size = size;
    s.done = 0;
    zip_error_init(&s.error);
    const auto produce = [](void*, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            s.done = 0;
            return zip_int64_t(0);
        case ZIP_SOURCE_READ: {
            const zip_uint64_t n = std::min(len, s.size - s.done);
            std::memset(data, 'a', n);
            if (s.done == 0 && n >= 12) std::memcpy(data, "<sst><si><t>", 12);
            s.done += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            return zip_int64_t(0);
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            return zip_int64_t(sizeof(zip_stat_t));
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s.error, data, len);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return zip_int64_t(0);
        }
    };
    zip_source_t* src = zip_source_function(za, produce, nullptr);
    const zip_int64_t i = zip_file_add(za, "xl/sharedStrings.xml", src, 0);
    if (i < 0) return zip_discard(za), false;
    zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
    return zip_close(za) == 0;
}

// The worksheet's uncompressed size in its central directory entry set to `size`.
bool declare_sheet_size(const fs::path& file, std::uint32_t size)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string name = "xl/worksheets/sheet1.xml";
    bool found = false;
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4))
        if (bytes.compare(at + 46, name.size(), name) == 0) {
            std::memcpy(&bytes[at + 24], &size, 4);
            found = true;
        }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return found;
}

struct outcome
{
    std::string error; // the reader's message, or what went wrong in the child
    long peak_kb = 0;  // resident memory the read added at its peak
};

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long status_kb(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

// Reads `file` in a child bounded to 1 GiB and returns its message and the resident memory
// the read added at its peak (the child starts with what the test program holds).
outcome read_in_child(const fs::path& file)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {"geen pijp", 0};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts from here
        const long start_kb = status_kb("VmRSS");
        constexpr long bound_kb = 1024 * 1024;
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reserves terabytes of address space: watch the resident size instead.
        std::thread([start_kb] {
            for (;;) {
                std::ifstream statm("/proc/self/statm");
                long pages = 0, resident = 0;
                statm >> pages >> resident;
                if (resident * (sysconf(_SC_PAGESIZE) / 1024) - start_kb > bound_kb) _exit(3);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }).detach();
#else
        const rlimit bound{bound_kb * 1024, bound_kb * 1024};
        setrlimit(RLIMIT_AS, &bound);
#endif
        std::string error, message;
        try {
            const auto sheet = office::read_first_sheet(file, &error);
            message = sheet ? "gelezen" : error;
        } catch (const std::exception& e) {
            message = std::string("uitzondering: ") + e.what();
        }
        message = std::to_string(status_kb("VmHWM") - start_kb) + "\n" + message;
        [[maybe_unused]] const ssize_t n = write(pipe_fds[1], message.data(), message.size());
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, std::size_t(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"het kind eindigde met " + std::to_string(status) + " (geheugengrens?)", 0};
    const std::size_t line = message.find('\n');
    return {message.substr(line + 1), std::stol(message.substr(0, line))};
}

} // namespace

TEST(xlsx_reader, hostile_workbooks_are_refused_within_bounded_memory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    struct hostile
    {
        const char* why;
        std::function<bool(const fs::path&)> make;
    };
    const hostile cases[] = {
        {"the sheet's last cell spans a sheet of 17 billion cells",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("XFD1048576")));
         }},
        {"a column past XFD",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("AAAAAA1")));
         }},
        {"a column whose number overflows",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("ZZZZZZZZZZ1")));
         }},
        {"a row past 1,048,576",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("A1048577")));
         }},
        {"a member declaring 0xF0000000 bytes",
         [](const fs::path& f) {
             return office_test::write_workbook(f, one_sheet(sheet_with("B2"))) &&
                    declare_sheet_size(f, 0xF0000000u);
         }},
        {"shared strings inflating to 1.5 GiB",
         [](const fs::path& f) { return write_with_huge_strings(f, zip_uint64_t(3) << 29); }},
    };
    for (const hostile& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path file = root / "vijandig.xlsx";
        ASSERT_TRUE(c.make(file));
        EXPECT_LT(fs::file_size(file), 2u << 20);
        const outcome o = read_in_child(file);
        EXPECT_EQ(o.error, "Het bestand " + file.string() + " is geen leesbaar Excel-bestand.");
        EXPECT_LT(o.peak_kb, peak_limit_kb);
    }

    // The bounds leave a sheet with its far cells within them as it was.
    const fs::path sound = root / "goed.xlsx";
    ASSERT_TRUE(office_test::write_workbook(
        sound, one_sheet("<row r=\"3\"><c r=\"XFD3\"><v>7</v></c></row>"
                         "<row r=\"100\"><c r=\"B100\" t=\"inlineStr\"><is><t>x</t></is></c>"
                         "</row>")));
    std::string error;
    const auto sheet = office::read_first_sheet(sound, &error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->rows.size(), 100u);
    ASSERT_EQ(sheet->rows[0].size(), 16384u);
    EXPECT_EQ(sheet->rows[2][16383].number, 7);
    EXPECT_EQ(sheet->rows[99][1].text, "x");
}

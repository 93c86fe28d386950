#pragma once
// The estimate window of the save-as roads with the writers of other packages' files
// registered, the program's engine pricing the lines, the
// master data of the sample folder (with what a case adds entered through the master-data
// windows) looked up by the program's own lookup, and the fixed-width fields of the
// expected records.

#include "estimate_fixture.h"
#include "tests/masterdata/calcset_entry.h"
#include "tests/masterdata/element_entry.h"

#include "exchange/estimate_writers.h"
#include "platform/text/cp1252.h"

#include <sys/resource.h>

#include <csignal>

namespace writer_fixture {

using namespace estimate_fixture;

class writer_window : public priced_window
{
public:
    using priced_window::priced_window;
    tarnok::calc_interface* calc() override { return &pricing(); }
    void zetmessage(const std::string& t) override { status.push_back(t); }
    std::vector<std::string> status;
};

// Text left-aligned in a field, and right-aligned.
inline std::string l(const std::string& s, long width)
{
    return text::padr(s, width);
}
inline std::string r(const std::string& s, long width)
{
    return text::padl(s, width);
}
inline std::string blank(long width)
{
    return text::space(width);
}

inline std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> out(1);
    for (const char c : line)
        if (c == separator)
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// The file's lines from code page 1252, each of which must end in CR LF.
inline std::vector<std::string> lines_of(const fs::path& file)
{
    const std::string bytes = bytes_of(file);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF in " << file;
        if (end == std::string::npos) break;
        out.push_back(text::from_cp1252(bytes.substr(start, end - start)));
        start = end + 2;
    }
    return out;
}

// While it lives no file may grow beyond `bytes`: a write past it fails.
class file_size_limit
{
public:
    explicit file_size_limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~file_size_limit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

class writers : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        tarnok::estimates::register_estimate_writers([this] {
            tarnok::estimates::estimate_settings s = tarnok::estimate_settings_of(app());
            s.now = now;
            return s;
        });
    }
    void TearDown() override
    {
        for (const char* name : tarnok::estimates::estimate_writer_names)
            tarnok::unregister_format(name);
        estimate_window::TearDown();
    }

    // Weg.bst opened in `w` without items, the master tables open beside it.
    void open(writer_window& w)
    {
        opened(w);
        open_master_tables(w);
    }

    writer_window window() { return writer_window(docs, data, temp, "pc1#anna"); }

    // The moment the writers' files are stamped with; empty: the clock's. Fixed where two
    // writes in the same second are what is checked.
    text::datetime now{};

    void save_as(writer_window& w, const std::string& name)
    {
        w.dialog_answers.push_back((docs / name).string());
        tarnok::savebestekas(w);
    }
};

} // namespace writer_fixture

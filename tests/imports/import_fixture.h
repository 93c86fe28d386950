/*
 * Gives the import tests a private data folder for each test, so that they can write freely and
 * compare whole files or single rows afterwards. The fixture copies the samples, opens the tables
 * in one session and builds the lookup and the import environment on that session. Its row readers
 * move the cursors of those shared tables. Beside it stand helpers that write input files, hold a
 * table from a second process and make a lookup fail at a chosen call.
 */
#pragma once
// A copy of the sample data folder with the shared element, build-up and set tables open
// under their program aliases, the element lookup over them and a scripted prompter.

#include "imports/import_env.h"
#include "masterdata/data.h"
#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/error.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace imports_test {

namespace fs = std::filesystem;

inline std::string bytes_of(const fs::path& file)
{
    // Binary mode keeps the bytes as they are. A missing file gives an empty string, not an error,
    // so comparing two missing files succeeds.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path& file, const std::string& content)
{
    // The stream is a temporary that closes at the end of the statement, so the content has been
    // written out when the function returns.
    std::ofstream(file, std::ios::binary) << content;
}

// The text written in the code page of the suppliers' files.
inline void write_cp1252(const fs::path& file, const std::string& utf8)
{
    write_file(file, text::to_cp1252(utf8));
}

// Another process holding a table open in shared use until the guard goes.
class held_elsewhere
{
public:
    explicit held_elsewhere(const fs::path& file)
    {
        // One pipe reports that the child has the table open, the other tells it to stop. Each
        // side closes the ends it does not use. Had the child kept its copy of the write end of
        // `release`, its own read would not see the pipe close.
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            auto t = xbase::table::open(file);
            char c = 'x';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char c;
        // Blocks until the child has opened the table. Without this wait a test could start its
        // import before the table is held.
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        release_ = release[1];
    }
    ~held_elsewhere()
    {
        ::close(release_);
        // Closing the pipe ends the child's read and with it the process. Waiting for it here
        // means the table is free again once the guard is gone.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

// A fixed-width line: each text at its 1-based column, counted in characters.
inline std::string columns(const std::vector<std::pair<int, std::string>>& at)
{
    std::string line;
    for (const auto& [column, value] : at) {
        // Pads up to the column before the text: with "10" at 1 and "x" at 8 the line is first
        // widened to 7. A later text that overlaps an earlier one replaces its characters.
        // Counting characters keeps "ë" at one column, as it is one byte in cp1252.
        if (static_cast<long>(text::len(line)) < column - 1) line = text::padr(line, column - 1);
        line = text::stuff(line, column, static_cast<long>(text::len(value)), value);
    }
    return line;
}

// The lookup of the program that fails at its n-th call, as a failed read would.
class failing_lookup : public tarnok::master_data
{
public:
    failing_lookup(tarnok::master_data& real, int fail_at) : real_(real), left_(fail_at) {}
    bool zoekelement(tarnok::calcset_argument set, std::string_view level, std::string_view number,
                     std::optional<bool> external) override
    {
        // A count of 1 fails at the first call and 2 at the second. Calls after the failure pass
        // through again, and a start of 0 does not fail. zoekkoppeling() is not counted.
        if (--left_ == 0) throw xbase::error(xbase::err_write_failed, "schijf vol");
        return real_.zoekelement(set, level, number, external);
    }
    bool zoekkoppeling(tarnok::calcset_argument set, std::string_view level,
                       std::string_view number) override
    {
        return real_.zoekkoppeling(set, level, number);
    }

private:
    tarnok::master_data& real_;
    int left_;
};

class import_fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
        fs::create_directories(temp_);
        open_shared();
    }
    // Closes the tables while the folder still exists; dir_ is declared first, so it is destroyed
    // last and removes the folder then.
    void TearDown() override { s_.close_all(); }

    void open_shared()
    {
        s_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        s_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        s_.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
    }

    xbase::table& tari() { return s_.get("tari"); }
    xbase::table& pm() { return s_.get("pm"); }

    // The rows of a set as "field=value|..." texts of the named fields, in file order.
    std::vector<std::string> rows(const std::string& alias, double set,
                                  const std::vector<std::string>& fields)
    {
        xbase::table& t = s_.get(alias);
        // The set table has no calcset field and identifies its rows by nummer, so both kinds of
        // table can be read here.
        const char* key = t.has_field("calcset") ? "calcset" : "nummer";
        std::vector<std::string> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || t.get(key).as_number() != set) continue;
            std::string line;
            for (const std::string& f : fields) {
                const xbase::value v = t.get(f);
                line += f + "=";
                switch (v.kind()) {
                case xbase::value_kind::number: {
                    std::ostringstream o;
                    o << v.as_number();
                    line += o.str();
                    break;
                }
                case xbase::value_kind::character:
                    line += text_of(v.as_string());
                    break;
                case xbase::value_kind::logical:
                    line += v.as_logical() ? "T" : "F";
                    break;
                case xbase::value_kind::date:
                    line += v.as_date().dtos();
                    break;
                // A null, or a kind not named above, leaves nothing after the "=".
                default:
                    break;
                }
                line += "|";
            }
            out.push_back(line);
        }
        return out;
    }
    static std::string text_of(const std::string& s)
    {
        std::string t = s;
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        return t;
    }
    // Every live row of a set with all its fields' raw bytes, to show it untouched.
    std::vector<std::string> raw_rows(const std::string& alias, double set)
    {
        xbase::table& t = s_.get(alias);
        std::vector<std::string> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || t.get("calcset").as_number() != set) continue;
            std::string line;
            // The raw bytes of a memo field are a pointer into the memo file, so the text is
            // compared instead.
            for (int f = 0; f < t.field_count(); ++f)
                line += t.field(f).type == xbase::field_type::memo ? t.get(f).as_string()
                                                                   : std::string(t.raw(f));
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::map<std::string, std::string> table_files()
    {
        std::map<std::string, std::string> out;
        for (const char* f : {"_element.dbf", "_element.fpt", "_element.cdx", "_koppeling.dbf",
                              "_koppeling.fpt", "_koppeling.cdx"})
            out[f] = bytes_of(data_ / f);
        return out;
    }
    QTemporaryDir dir_;
    const fs::path root_ = fs::path(dir_.path().toStdString());
    const fs::path data_ = root_ / "data";
    const fs::path temp_ = root_ / "temp";
    xbase::session s_;
    bool external_ = false;
    // The function reads external_ at the moment of the call, so a test can switch it after the
    // lookup has been built. The session and the folder must be declared above the lookup, and the
    // lookup above env_.
    tarnok::data lookup_{s_, data_, [this] { return external_; }};
    tarnok::import_env env_{s_, lookup_, data_, temp_};
    ui::scripted_prompter prompter_;
    ui::scoped_prompter installed_{prompter_};
};

} // namespace imports_test

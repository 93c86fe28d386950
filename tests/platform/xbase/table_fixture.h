/*
 * Gives a gtest case a private folder and short ways to build, open and inspect tables in it.
 * SetUp() fixes the folder in dir_, file() turns a name into a path there, and make() and python()
 * place their files through it, so TearDown() removes them with the folder. make() closes its
 * table before it returns the path; a test then opens that path itself, with open_exclusive() or
 * table::open. bytes_of() and walk() look at the result from two sides, the raw file and the
 * navigation.
 */
#pragma once
// A fresh temporary folder per test and a few helpers to build small tables.

#include "platform/xbase/error.h"
#include "platform/xbase/table.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace xbase_test {

class temp_folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test and process id make the name, so test processes running side by side do not
        // meet in one folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("xbase_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        // A run that died before TearDown() can leave a folder under a process id that is used
        // again; create_directories() alone would keep its old files.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

    // A table with the given fields and rows (one vector of values per row).
    std::filesystem::path make(const std::string& name, const std::string& fields,
                               const std::vector<std::vector<xbase::value>>& rows = {},
                               xbase::table_variant variant = xbase::table_variant::older)
    {
        auto p = file(name);
        xbase::table::create(p, xbase::parse_field_list(fields), variant);
        if (!rows.empty()) {
            xbase::open_options o;
            o.mode = xbase::open_mode::exclusive;
            auto t = xbase::table::open(p, o);
            for (const auto& r : rows) {
                t->append_blank();
                // Values go in by position; a row shorter than the field list leaves its last
                // fields blank.
                for (std::size_t i = 0; i < r.size(); ++i)
                    t->set(static_cast<int>(i), r[i]);
            }
        }
        return p;
    }

    static std::unique_ptr<xbase::table> open_exclusive(const std::filesystem::path& p,
                                                        std::vector<xbase::tag_def> tags = {})
    {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        o.tags = std::move(tags);
        return xbase::table::open(p, o);
    }

    static std::string bytes_of(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write_bytes(const std::filesystem::path& p, const std::string& b)
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << b;
    }
    // Runs a script with Debian's python3 (where python3-dbf and dbfread live) and
    // returns what it printed, errors included.
    std::string python(const std::string& script)
    {
        auto p = file("script.py");
        write_bytes(p, script);
        std::string out;
        FILE* f = popen(("/usr/bin/python3 " + p.string() + " 2>&1").c_str(), "r");
        if (!f) return out;
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
        return out;
    }

    // Record numbers of the visible records in the current order.
    static std::vector<long> walk(xbase::table& t)
    {
        std::vector<long> r;
        // Ends at eof, so a caller must go() to a record before it writes one.
        for (t.go_top(); !t.eof(); t.skip())
            r.push_back(t.recno());
        return r;
    }

    // Returns 0 when nothing is thrown; an exception of another type passes through and fails the
    // test.
    template <class F> static int error_number(F&& f)
    {
        try {
            f();
        } catch (const xbase::error& e) {
            return e.number();
        }
        return 0;
    }

    std::filesystem::path dir_;
};

} // namespace xbase_test

#pragma once
// A data folder and a temp folder in a fresh temporary directory, tables made with the
// engine, the sample data folder copied in on demand, and a scripted prompter.

#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "sample_data_lock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace datafolder_test {

namespace fs = std::filesystem;
using xbase::value;

class datafolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        data_ = root_ / "data";
        temp_ = root_ / "temp";
        fs::create_directories(data_);
        fs::create_directories(temp_);
    }
    void TearDown() override { session_.close_all(); }

    void copy_sample()
    {
        sample_data_lock lock;
        fs::copy(SAMPLE_DATA_DIR, data_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // A table in the data folder from a field list ("a C(4); n N(6)") and rows of values.
    fs::path make(const std::string& stem, const std::string& fields,
                  const std::vector<std::vector<value>>& rows = {},
                  xbase::table_variant variant = xbase::table_variant::visual_foxpro)
    {
        fs::path file = data_ / (stem + ".dbf");
        xbase::table::create(file, xbase::parse_field_list(fields), variant);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        auto t = xbase::table::open(file, o);
        for (const auto& row : rows) {
            t->append_blank();
            for (std::size_t i = 0; i < row.size(); ++i)
                t->set(static_cast<int>(i), row[i]);
        }
        t->flush();
        return file;
    }

    // One index.dbf row: file, tag, key, filter, condition, unique. Hand-made: index.dbf
    // comes with the data folder and the program only reads it.
    struct definition
    {
        std::string file, tag, key, filter = {}, condition = {};
        bool unique = false;
        std::string type = {};
    };
    void make_index(const std::vector<definition>& defs)
    {
        std::vector<std::vector<value>> rows;
        for (const auto& d : defs)
            rows.push_back({d.file, d.file + " oms", d.key, d.tag, d.type, d.unique, d.filter,
                            d.condition, d.tag + " oms"});
        make("index",
             "file C(12); file_oms C(40); index C(160); tag C(10); type C(20); unique L; "
             "filter C(120); condition C(80); index_oms C(50)",
             rows);
    }

    std::unique_ptr<xbase::table> open(const std::string& stem, bool exclusive = false)
    {
        xbase::open_options o;
        if (exclusive) o.mode = xbase::open_mode::exclusive;
        return xbase::table::open(data_ / (stem + ".dbf"), o);
    }
    std::string field_decl(const std::string& stem, const std::string& field)
    {
        auto t = open(stem);
        int i = t->field_index(field);
        return i < 0 ? std::string("missing") : xbase::to_string(t->field(i));
    }
    std::vector<std::string> field_names(const std::string& stem)
    {
        std::vector<std::string> names;
        auto t = open(stem);
        for (const auto& f : t->fields())
            names.push_back(f.name);
        return names;
    }
    // Values of one field over the live records, in file order.
    std::vector<value> column(const std::string& stem, const std::string& field)
    {
        auto t = open(stem);
        std::vector<value> out;
        for (long n = 1; n <= t->reccount(); ++n) {
            t->go(n);
            if (!t->deleted()) out.push_back(t->get(field));
        }
        return out;
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_, data_, temp_;
    xbase::session session_;
    ui::scripted_prompter prompter_;
    ui::scoped_prompter installed_{prompter_};
};

inline std::string file_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every index file of a folder, by name, with its bytes.
inline std::map<std::string, std::string> index_files(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".cdx" || e.path().extension() == ".CDX")
            out[e.path().filename().string()] = file_bytes(e.path());
    return out;
}

// Cuts an index file short, as a crash in the middle of writing it would.
inline void damage(const fs::path& cdx)
{
    fs::resize_file(cdx, fs::file_size(cdx) / 2 + 100);
}

inline std::string trimmed(const value& v)
{
    std::string s = v.as_string();
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace datafolder_test

#pragma once
// A working folder with a copy of the sample data folder's index definitions, documents
// as the program makes them (a new document of a template the new-document dialog offers,
// a client's 2010 bestek read in) or, for rows no writer of the program makes, built with
// the engine from a field list and rows, and a recording window.

#include "../content/received_bestek.h"

#include "app/datafolder/index_rebuild.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "platform/files/folders.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace document_test {

namespace fs = std::filesystem;
using xbase::value;

// The window as the operations see it; records what they asked of it.
class recording_host : public tarnok::fixed_document_host
{
public:
    recording_host()
    {
        alias = "_TESTDOC1";
        original = "/tmp/voorbeeld.bst";
    }
    std::vector<std::string> calls;
    std::vector<std::string> installed_fonts{"Arial", "Times New Roman"};
    bool blocks = false;

    bool font_installed(std::string_view n) const override
    {
        for (const auto& f : installed_fonts)
            if (f == n) return true;
        return false;
    }
    void sheet_startedit(std::string_view column) override
    {
        calls.push_back("startedit " + std::string(column));
    }
    void scm_verversen() override { calls.push_back("verversen"); }
    bool editor_blocks() override { return blocks; }
};

// A row given by field names, in the order of `fields`; the others stay blank.
inline std::vector<value> row_values(const std::vector<xbase::field_def>& fields,
                                     const std::map<std::string, value>& values)
{
    std::vector<value> out(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (auto it = values.find(fields[i].name); it != values.end()) out[i] = it->second;
    return out;
}

class document_folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        data_ = root_ / "data";
        work_ = root_ / "temp";
        fs::create_directories(data_);
        fs::create_directories(work_);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
        settings_.data_folder = data_;
        previous_data_ = files::data_folder();
        files::set_data_folder(data_);
        host_.temporary = (work_ / "_testdoc1").string();
    }
    void TearDown() override
    {
        session_.close_all();
        files::set_data_folder(previous_data_);
    }

    fs::path working_copy() const { return fs::path(host_.temporary + ".bst"); }
    // The sample folder's RAW catalogue of `year` in the data folder, as the content
    // object opens it for a document of that year.
    void sample_catalogue(const std::string& year)
    {
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            if (!fs::exists(data_ / ("cat" + year + ext)))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / ("cat" + year + ext),
                              data_ / ("cat" + year + ext));
    }

    // The working copy from a field list and rows (values in field order; a row may be
    // shorter), opened exclusively under the window's name.
    xbase::table& make_document(const std::vector<xbase::field_def>& fields,
                                const std::vector<std::vector<value>>& rows)
    {
        fill_table(working_copy(), fields, rows);
        return open_document();
    }
    // The working copy from rows given by field names, with the document table's tags;
    // selected.
    xbase::table& indexed_document(const std::vector<xbase::field_def>& fields,
                                   const std::vector<std::map<std::string, value>>& rows)
    {
        std::vector<std::vector<value>> values;
        for (const auto& r : rows)
            values.push_back(row_values(fields, r));
        make_document(fields, values);
        tarnok::indexbst(session_, tarnok::index_folders{data_, {}});
        return session_.select(host_.alias);
    }
    // The working copy opened shared again, as direct access opens it, with the window's
    // view filter `scope` set as the window sets it.
    xbase::table& share_with_view_filter(const std::string& scope)
    {
        session_.close(host_.alias);
        xbase::open_options o;
        o.mode = xbase::open_mode::shared;
        xbase::table& t = session_.open(working_copy(), host_.alias, o);
        t.set_order("zp1");
        tarnok::document::set_view_filter(t, scope);
        t.go_top();
        return t;
    }
    // The new document "Nieuw bestek" makes of the sample data folder's template `name`,
    // started as its window starts it; opened exclusively in the order of its keys, selected.
    xbase::table& new_document(const std::string& name = "2015 bestek.zps")
    {
        session_.close(host_.alias);
        started_document::new_of_template(name, SAMPLE_DATA_DIR, working_copy());
        open_document().set_order(tarnok::document::tag_zp1);
        return session_.select(host_.alias);
    }
    // The same of a client's 2010 bestek read in and started.
    xbase::table& received_2010_document()
    {
        session_.close(host_.alias);
        received_2010_bestek(working_copy());
        open_document().set_order(tarnok::document::tag_zp1);
        return session_.select(host_.alias);
    }
    xbase::table& open_document()
    {
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        return session_.open(working_copy(), host_.alias, o);
    }
    static void fill_table(const fs::path& file, const std::vector<xbase::field_def>& fields,
                           const std::vector<std::vector<value>>& rows)
    {
        xbase::table::create(file, fields, xbase::table_variant::older);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        auto t = xbase::table::open(file, o);
        for (const auto& row : rows) {
            t->append_blank();
            for (std::size_t i = 0; i < row.size(); ++i)
                if (!row[i].is_null()) t->set(static_cast<int>(i), row[i]);
        }
        t->flush();
    }
    static std::string bytes_from(const fs::path& file, std::size_t offset)
    {
        std::ifstream in(file, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return offset < all.size() ? all.substr(offset) : std::string();
    }
    // The live rows' values of one field, in file order.
    static std::vector<value> column(xbase::table& t, const std::string& field)
    {
        std::vector<value> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted()) out.push_back(t.get(field));
        }
        return out;
    }
    static std::string field_decl(const xbase::table& t, const std::string& field)
    {
        int i = t.field_index(field);
        return i < 0 ? std::string("missing") : xbase::to_string(t.field(i));
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_, data_, work_, previous_data_;
    tarnok::document_settings settings_;
    recording_host host_;
    xbase::session session_;
};

} // namespace document_test

// A bestek saved as a KPD bestek database by the window's writer: the file written
// through the source "oaccess" (the SQLite driver standing in for an Access driver that
// writes) and opened again as a new document; a machine without a writing driver gets
// the message and no file.

#include "window_fixture.h"

#include "../exchange/gbb_writer_fixture.h"

#include "document/file_formats.h"
#include "exchange/gbb_writer.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace window_test;
using namespace gbb_writer_fixture;

class kpd_save_test : public window_fixture
{
protected:
    // The registry layer lies under the test's own configuration folder.
    void SetUp() override
    {
        window_fixture::SetUp();
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        data_ = root_ / "data";
        fs::create_directories(data_);
        write_gbb(data_ / "export.gbb", template_tables());
        oaccess_driver(sqlite_driver);
    }
    void TearDown() override
    {
        window_fixture::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // `Driver` of the user's data source "oaccess".
    static void oaccess_driver(const std::string& driver)
    {
        registry::store().write_string(registry::hive::current_user,
                                       "Software\\ODBC\\ODBC.INI\\oaccess", "Driver", driver);
    }

    void open(const fs::path& p)
    {
        // The window's own question on a document of a catalogue before 2010.
        prompts_.answer(ui::button::yes);
        app_->doform("bestek1", {p.string()});
    }

    // The writer the save-as calls for a chosen ".gbb" (the central file dialog offers no
    // such extension), as it is registered; the template lies in the test's own data
    // folder for the length of the call only.
    bool save_as(const fs::path& target)
    {
        const tarnok::format_call* writer = tarnok::find_format("exp_gwwbestek");
        EXPECT_NE(writer, nullptr);
        if (!writer) return false;
        tarnok::rawglobals& g = *app_->global;
        const std::string data = g.datadirectory;
        g.datadirectory = data_.string();
        const bool written = (*writer)(*active(), target.string());
        g.datadirectory = data;
        return written;
    }

    // The item rows of the active window in its order: key, line, text, unit, quantity.
    std::vector<std::string> items()
    {
        std::vector<std::string> out;
        xbase::table& t = app_->session().select(active()->name());
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            if (text::rtrim(t.get("bestekdeel").as_string()) != "23") continue;
            std::string tekst = text::rtrim(t.get("tekst").as_string());
            if (t.has_field("tekstrtf")) tekst += t.get("tekstrtf").as_string();
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + "|" +
                          text::str(t.get("regelnr").as_number()) + "|" + tekst + "|" +
                          text::rtrim(t.get("eenheid").as_string()) + "|" +
                          text::str(t.get("hoeveelhd").as_number(), 12, 2));
        }
        return out;
    }

    fs::path data_;
};

TEST_F(kpd_save_test, a_bestek_saved_as_gbb_opens_again_with_its_items)
{
    const fs::path source = docs_ / "werk.gbb";
    write_gbb(source, full_bestek());
    open(source);
    ASSERT_NE(active(), nullptr);
    tarnok::frmbestek* first = active();
    const auto before = items();
    ASSERT_FALSE(before.empty());

    const fs::path target = docs_ / "uit.gbb";
    EXPECT_TRUE(save_as(target));
    ASSERT_EQ(prompts_.questions.size(), 1u) << "only the catalogue question of the open";
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(first->originalfilename(), "NIEUW: werk") << "the document keeps its name";

    open(target);
    ASSERT_NE(active(), first);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: uit");
    EXPECT_EQ(items(), before);
}

// MDB Tools' driver, or none: the message, and an earlier file stays as it was.
TEST_F(kpd_save_test, without_a_writing_driver_the_save_as_writes_nothing)
{
    const fs::path source = docs_ / "werk.gbb";
    write_gbb(source, full_bestek());
    open(source);
    ASSERT_NE(active(), nullptr);
    const fs::path target = docs_ / "uit.gbb";
    {
        std::ofstream(target) << "eerder";
    }
    for (const std::string driver :
         {std::string("/usr/lib/x86_64-linux-gnu/odbc/libmdbodbc.so"), std::string()}) {
        SCOPED_TRACE(driver);
        oaccess_driver(driver);
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok); // the message
        EXPECT_FALSE(save_as(target));
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text, tarnok::kpd::no_writing_driver);
        std::ifstream in(target);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), "eerder");
    }
}

} // namespace

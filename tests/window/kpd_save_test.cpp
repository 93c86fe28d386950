// A bestek saved as a KPD bestek database by the window's writer, as a user without an ODBC
// source saves it: the program's own Jet 4 writer filling the data folder's shipped
// template, the file opened again as a new document through libmdb; a driver of another
// database in "oaccess" gets the message and no file.

#include "kpd_save_fixture.h"

#include "../exchange/gbb_fixture.h"

#include "document/file_formats.h"
#include "exchange/gbb_writer.h"
#include "platform/access/jet4_tables.h"
#include "platform/access/jet4_writer.h"
#include "platform/files/folders.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace window_test;

class kpd_save_test : public kpd_save_fixture
{
protected:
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
            // A file keeps its headings in capitals.
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            const double regelnr = t.get("regelnr").as_number();
            if (key.ends_with("   00")) tekst = text::upper(tekst);
            out.push_back(key + "|" + text::str(regelnr) + "|" + tekst + "|" +
                          text::rtrim(t.get("eenheid").as_string()) + "|" +
                          text::str(t.get("hoeveelhd").as_number(), 12, 2));
        }
        return out;
    }

    // The text lines of each key joined, with the unit and quantity of its first: the file
    // keeps runs of lines of 50, and a fill-in field past the first 50 characters starts a
    // line of its own, so only the division into lines may change.
    static std::vector<std::string> joined(const std::vector<std::string>& rows)
    {
        std::vector<std::string> out;
        std::string key;
        for (const std::string& r : rows) {
            const std::size_t bar = r.find('|');
            const std::size_t line = r.find('|', bar + 1);
            const std::size_t text_end = r.find('|', line + 1);
            const std::string here = r.substr(0, bar);
            const std::string text = r.substr(line + 1, text_end - line - 1);
            const bool head = text::alltrim(r.substr(bar + 1, line - bar - 1)) == "0";
            if (!out.empty() && here == key && !head)
                out.back().insert(out.back().find('|', out.back().find('|') + 1), " " + text);
            else
                out.push_back(here + "|" + text + r.substr(text_end));
            key = head ? std::string() : here;
        }
        return out;
    }
};

TEST_F(kpd_save_test, a_bestek_saved_as_gbb_opens_again_with_its_items)
{
    const fs::path source = sample("voorbeeld");
    open(source);
    ASSERT_NE(active(), nullptr);
    tarnok::frmbestek* first = active();
    const auto before = items();
    ASSERT_FALSE(before.empty());

    const fs::path target = docs_ / "uit.gbb";
    EXPECT_TRUE(save_as(target));
    EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(first->originalfilename(), source.string()) << "the document keeps its name";

    open(target);
    ASSERT_NE(active(), first);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: uit");
    EXPECT_EQ(joined(items()), joined(before));
}

// The writer leaves out the one-time costs heading, which the other package keeps of its
// own; the window's open puts it back from the data folder's standard tail items, as it
// gives any document that lacks it.
TEST_F(kpd_save_test, the_one_time_costs_heading_comes_back_when_the_gbb_is_opened)
{
    const auto heading = [this] {
        std::vector<std::string> rows;
        for (const std::string& r : items())
            if (r.starts_with("91    00|"))
                rows.push_back("91    00|" + text::alltrim(r.substr(9, r.find('|', 9) - 9)));
        return rows;
    };
    const std::vector<std::string> both{"91    00|0", "91    00|1"};
    open(sample("voorbeeld"));
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(heading(), both);
    const fs::path target = docs_ / "uit.gbb";
    ASSERT_TRUE(save_as(target));
    open(target);
    ASSERT_EQ(active()->originalfilename(), "NIEUW: uit");
    EXPECT_EQ(heading(), both);
}

// A driver of another database (PostgreSQL's by its file; the SQLite one by its file or its
// name, without the INI switch that lets the stand-in write): the message, and an earlier
// file stays as it was.
TEST_F(kpd_save_test, without_a_writing_driver_the_save_as_writes_nothing)
{
    open(sample("voorbeeld"));
    ASSERT_NE(active(), nullptr);
    const fs::path target = docs_ / "uit.gbb";
    {
        std::ofstream(target) << "eerder";
    }
    for (const std::string& driver : {std::string("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so"),
                                      std::string("SQLite3"), gbb_fixture::sqlite_driver}) {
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

// A template put in the data folder whose column cannot hold what the document gives it:
// the refusal names table and column in one sentence, and an earlier file stays as it was.
TEST_F(kpd_save_test, a_template_it_cannot_fill_is_refused_and_the_file_stays)
{
    auto tables = accessdb::read_tables(data_ / "export.gbb");
    ASSERT_TRUE(tables);
    const auto ini = std::find_if(tables->begin(), tables->end(),
                                  [](const jet4::table& t) { return t.name == "Ini"; });
    ASSERT_NE(ini, tables->end());
    for (jet4::column& c : ini->columns)
        if (c.name == "setting") c.length = 2;
    jet4::write(data_ / "export.gbb", *tables);
    open(sample("voorbeeld"));
    ASSERT_NE(active(), nullptr);
    const fs::path target = docs_ / "uit.gbb";
    std::ofstream(target) << "eerder";
    prompts_.answer(ui::button::ok); // the message
    EXPECT_FALSE(save_as(target));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    const std::string& said = prompts_.questions[0].text;
    EXPECT_NE(said.find("Het KPD-bestand is niet geschreven: "), std::string::npos) << said;
    EXPECT_NE(said.find("kolom setting van tabel Ini"), std::string::npos) << said;
    EXPECT_EQ(said.back(), '.') << said;
    EXPECT_EQ(said.find(".."), std::string::npos) << said;
    std::ifstream in(target);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "eerder");
}

// A program folder without the common-dialog control: "Opslaan als..." asks through the
// plain save box, which offers ".gbb" while the template lies in the data folder.
class kpd_save_box_test : public kpd_save_test
{
protected:
    void SetUp() override
    {
        kpd_save_test::SetUp();
        // The sample data folder, with the template beside its files.
        for (const auto& e : fs::directory_iterator(SAMPLE_DATA_DIR))
            if (!fs::exists(data_ / e.path().filename()))
                fs::create_symlink(e.path(), data_ / e.path().filename());
        app_->global->datadirectory = data_.string();
        files::set_data_folder(data_);
        app_->global->comdlg32 = false;
    }
    void TearDown() override
    {
        files::set_data_folder(SAMPLE_DATA_DIR);
        kpd_save_test::TearDown();
    }
    // "Opslaan als..." of the active window, the box answered with `typed` in its entry
    // `entry` (from 1).
    void save_through_menu(const std::string& typed, int entry = 1)
    {
        prompts_.file_requests.clear();
        prompts_.answer_file(ui::file_choice{typed, entry});
        ASSERT_TRUE(active()->methods().run("savebestekas").has_value());
    }
    // The sample bestek of the 2010 catalogue, which the bestek module keeps (an older one
    // goes to another module, whose box offers no ".gbb").
    void open_2010(const std::string& as = "Voorbeeldbestek")
    {
        open(sample("Voorbeeldbestek", as));
    }
    static std::vector<std::string> entries(const ui::file_request& r)
    {
        std::vector<std::string> out;
        for (const auto& f : r.filters)
            out.push_back(f.first + " " + f.second);
        return out;
    }
};

TEST_F(kpd_save_box_test, the_plain_save_box_writes_a_gbb_that_opens_again)
{
    open_2010();
    ASSERT_NE(active(), nullptr);
    tarnok::frmbestek* first = active();
    const auto before = items();
    ASSERT_FALSE(before.empty());

    // Typed in capitals: a listed extension stays as typed.
    save_through_menu((docs_ / "Uit.GBB").string());
    ASSERT_EQ(prompts_.file_requests.size(), 1u);
    const ui::file_request& r = prompts_.file_requests[0];
    EXPECT_EQ(r.title, "Opslaan als");
    EXPECT_EQ(r.name_caption, "Opslaan als:");
    EXPECT_EQ(r.name, "*.bst");
    EXPECT_EQ(r.folder, docs_.string());
    // The shipped data folder carries the estimate's template too.
    EXPECT_EQ(entries(r), (std::vector<std::string>{"BST *.bst", "RSX *.rsx", "ZSX *.zsx",
                                                    "GBB *.gbb", "GCB *.gcb", "SMT *.smt"}));
    ASSERT_TRUE(fs::exists(docs_ / "Uit.GBB"));
    EXPECT_FALSE(fs::exists(docs_ / "Uit.bst"));
    EXPECT_EQ(first->originalfilename(), (docs_ / "Voorbeeldbestek.bst").string())
        << "the document keeps its name";
    // The file says catalogue 2005, as far as the KPD years go, and the release of the 2010
    // catalogue: opened again it is a 2010 bestek, without the question of older ones, in
    // the bestek module, every item with its options and sub-items.
    const std::size_t asked = prompts_.questions.size();
    app_->doform("bestek1", {(docs_ / "Uit.GBB").string()});
    ASSERT_NE(active(), first);
    EXPECT_EQ(prompts_.questions.size(), asked);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: Uit");
    EXPECT_EQ(active()->window_locals().s_versie, 2010);
    EXPECT_EQ(active()->window_locals().fold_mode, "BSTK");
    EXPECT_EQ(items(), before);
    EXPECT_GE(before.size(), 8u);
}

// What the box offers by the templates of the data folder and the installation's spreadsheet
// switch ("[module] xlsinbestek=1"); with the common-dialog control the central dialog asks,
// which lists no ".gbb".
TEST_F(kpd_save_box_test, the_box_offers_the_kpd_kinds_whose_template_is_there)
{
    struct offer
    {
        bool gbb, gcb, xls, comdlg32;
        std::vector<std::string> entries;
    };
    const std::vector<offer> cases = {
        {false, false, false, false, {"BST *.bst", "RSX *.rsx", "ZSX *.zsx", "SMT *.smt"}},
        {true,
         true,
         true,
         false,
         {"BST *.bst", "RSX *.rsx", "ZSX *.zsx", "XLS *.xls", "GBB *.gbb", "GCB *.gcb",
          "SMT *.smt"}},
        {true, true, false, true, {}},
    };
    int opened = 0;
    for (const offer& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gbb << c.gcb << c.xls << c.comdlg32);
        fs::remove(data_ / "export.gbb");
        fs::remove(data_ / "export.gcb");
        if (c.gbb) shipped_template();
        if (c.gcb) std::ofstream(data_ / "export.gcb") << "sjabloon";
        start_with_settings({.ini = c.xls ? "[module]\nxlsinbestek=1\n" : ""});
        app_->global->datadirectory = data_.string();
        app_->global->comdlg32 = c.comdlg32;
        open_2010("werk" + std::to_string(++opened));
        ASSERT_NE(active(), nullptr);
        prompts_.file_requests.clear();
        prompts_.answer_file(std::nullopt);
        ASSERT_TRUE(active()->methods().run("savebestekas").has_value());
        ASSERT_EQ(prompts_.file_requests.size(), 1u);
        const ui::file_request& r = prompts_.file_requests[0];
        if (c.comdlg32) {
            EXPECT_EQ(r.title, "Bestek opslaan als");
            for (const auto& f : r.filters)
                EXPECT_EQ(f.second.find("gbb"), std::string::npos) << f.second;
        } else {
            EXPECT_EQ(entries(r), c.entries);
        }
    }
}

// A ".gbb" typed where the box does not offer it takes the chosen entry's extension; a
// driver that writes no Access files gets the message and no file.
TEST_F(kpd_save_box_test, no_gbb_without_template_or_writing_driver)
{
    open_2010();
    ASSERT_NE(active(), nullptr);

    oaccess_driver("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");
    prompts_.questions.clear();
    prompts_.answer(ui::button::ok); // the message
    save_through_menu((docs_ / "geen.gbb").string());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, tarnok::kpd::no_writing_driver);
    EXPECT_FALSE(fs::exists(docs_ / "geen.gbb"));
    EXPECT_EQ(active()->originalfilename(), (docs_ / "Voorbeeldbestek.bst").string());

    oaccess_driver("");
    fs::remove(data_ / "export.gbb");
    prompts_.questions.clear();
    save_through_menu((docs_ / "bestek.gbb").string());
    EXPECT_FALSE(fs::exists(docs_ / "bestek.gbb"));
    EXPECT_TRUE(fs::exists(docs_ / "bestek.bst")) << "saved as a document of its own";
    EXPECT_EQ(active()->originalfilename(), (docs_ / "bestek.bst").string());
}

} // namespace

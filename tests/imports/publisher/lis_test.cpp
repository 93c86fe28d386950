/*
 * Builds the five fixed-width .lis files in a folder under root_, runs imp_mis on them and
 * compares the rows it leaves in _element and _koppeling, read as tari and pm. The contents sit in
 * files_, which SetUp fills and run writes to disk just before the import, so a test changes the
 * input by editing that map. The lis tests call the importer directly with the fixture's
 * environment. lis_command derives from the same fixture but gives the tables to the program's own
 * session, and starts the import by its command text.
 */
#include "../import_fixture.h"

#include "../../menus/gui_app.h"
#include "app/shell/application.h"
#include "imports/publisher/publisher_imports.h"
#include "masterdata/calcsets.h"
#include "platform/files/folders.h"
#include "program/parts/imports.h"

#include <QMainWindow>

#include <cstdlib>

namespace imports_test {
namespace {

// Keys take 18 characters in the files; the columns after them are found by position, so an
// unpadded key would shift the rest of the line.
std::string key(const std::string& k)
{
    return text::padr(k, 18);
}

class lis : public import_fixture
{
protected:
    void SetUp() override
    {
        import_fixture::SetUp();
        fs::create_directories(folder_);
        // Column 10 tells headings (1, 2) from entries (4). The heading 1 0 becomes number 10, and
        // its entries fill up to nine characters with a counter: K1, P1 and XX get 100000001,
        // 100000002 and 100000003.
        files_["gwwtab.lis"] = {
            columns({{1, "1 0"}, {10, "1"}, {11, "  Hoofdstuk tien  "}}),
            columns({{10, "4"}, {11, key("K1")}}),
            columns({{10, "4"}, {11, key("P1")}}),
            columns({{10, "4"}, {11, key("XX")}}),
            columns({{1, "20"}, {10, "2"}, {11, "Twintig"}}),
            columns({{10, "4"}, {11, key("K2")}}),
            // Under a heading number of nine characters an entry is the heading itself.
            columns({{1, "123456789"}, {10, "1"}, {11, "Vol"}}),
            columns({{10, "4"}, {11, key("P3")}}),
        };
        // After the key come nine characters of quantity, three of unit and the description. K1's
        // quantity of 10 is divided by those of its lines to give productie: 10 / 3 = 3.333 for P1
        // and 10 / 5 = 2 for P2.
        files_["gwwkop.lis"] = {
            key("K1") + "       10m2 Samengesteld een",
            key("K2") + "        2st Met onderdeel",
            key("C1") + "        1st Onderdeel",
        };
        // Owner, component and quantity. K1 has two priced lines, K2 uses the composite C1, and C1
        // is itself made of P3 and P4, so its price has to be worked out from its own lines. ZZ is
        // defined nowhere and must be dropped.
        files_["gwwspc.lis"] = {
            key("K1") + key("P1") + " " + "         3",
            key("K1") + key("P2") + " " + "         5",
            key("K2") + key("C1") + " " + "         2",
            key("K2") + key("ZZ") + " " + "         1",
            key("C1") + key("P3") + " " + "         3",
            key("C1") + key("P4") + " " + "         4",
        };
        // Price in nine characters, two for a wage code, three for the unit, then the description.
        // P2 has the wage code 01, so its price comes from gwwuur.lis: 45.5 and not the 99 in its
        // line.
        files_["gwwprg.lis"] = {
            key("P1") + "      7.5  m3 Zand  ",
            key("P2") + "       9901uurGrondwerker",
            key("P3") + "       10  st Band",
            key("P4") + "      2.5  st Lijm",
        };
        // The code 01 stands here twice, to show that the first line wins: 45.5, not 99.
        files_["gwwuur.lis"] = {"01   45.5", "01   99"};
    }
    void write_files()
    {
        for (const auto& [name, lines] : files_) {
            std::string content;
            for (const std::string& l : lines)
                content += l + "\r\n";
            write_file(folder_ / name, content);
        }
    }
    bool run(double set)
    {
        write_files();
        // The user picks gwwtab.lis alone; the other four files are expected beside it in the same
        // folder.
        prompter_.answer_file(ui::file_choice{(folder_ / "gwwtab.lis").string()});
        return tarnok::imp_mis(env_, set);
    }
    std::vector<std::string> backups(const std::string& stem)
    {
        std::vector<std::string> out;
        for (int n = 1; n <= 10; ++n)
            if (fs::exists(data_ / (stem + ".ba" + std::to_string(n))))
                out.push_back("ba" + std::to_string(n));
        return out;
    }
    const fs::path folder_ = root_ / "lis";
    std::map<std::string, std::vector<std::string>> files_;
};

TEST_F(lis, entries_price_lines_and_composites_become_elements_tariffs_and_links)
{
    ASSERT_TRUE(run(0));
    // The rows come in the order of creation: a tariff follows the first element that uses it, and
    // C1 comes after its parts P3 and P4, whose prices it needs.
    EXPECT_EQ(
        rows("tari", 0, {"nivo", "nummer", "kop", "opmerking", "eenheid_c", "hoeveelhd", "bedrag",
                         "pr_intern"}),
        (std::vector<std::string>{
            "nivo=01|nummer=10|kop=1|opmerking=Hoofdstuk tien|eenheid_c=|hoeveelhd=0|bedrag=0|"
            "pr_intern=0|",
            "nivo=01|nummer=100000001|kop=0|opmerking=Samengesteld een|eenheid_c=m2|"
            "hoeveelhd=10|bedrag=0|pr_intern=0|",
            "nivo=00|nummer=000000000001|kop=0|opmerking=Zand|eenheid_c=m3|hoeveelhd=0|"
            "bedrag=7.5|pr_intern=7.5|",
            // Wage code 01: the first wage line of that code.
            "nivo=00|nummer=000000000002|kop=0|opmerking=Grondwerker|eenheid_c=uur|"
            "hoeveelhd=0|bedrag=45.5|pr_intern=45.5|",
            "nivo=01|nummer=100000002|kop=0|opmerking=Zand|eenheid_c=m3|hoeveelhd=1|bedrag=0|"
            "pr_intern=0|",
            // A key in neither file: the line before's description, quantity and unit.
            "nivo=01|nummer=100000003|kop=0|opmerking=Zand|eenheid_c=m3|hoeveelhd=1|bedrag=0|"
            "pr_intern=0|",
            "nivo=01|nummer=20|kop=1|opmerking=Twintig|eenheid_c=|hoeveelhd=0|bedrag=0|"
            "pr_intern=0|",
            "nivo=01|nummer=200000001|kop=0|opmerking=Met onderdeel|eenheid_c=st|hoeveelhd=2|"
            "bedrag=0|pr_intern=0|",
            "nivo=00|nummer=000000000003|kop=0|opmerking=Band|eenheid_c=st|hoeveelhd=0|"
            "bedrag=10|pr_intern=10|",
            "nivo=00|nummer=000000000004|kop=0|opmerking=Lijm|eenheid_c=st|hoeveelhd=0|"
            "bedrag=2.5|pr_intern=2.5|",
            // The composite C1: 10 x 3 + 2.5 x 4.
            "nivo=00|nummer=000000000005|kop=0|opmerking=Onderdeel|eenheid_c=st|hoeveelhd=0|"
            "bedrag=40|pr_intern=40|",
            "nivo=01|nummer=123456789|kop=1|opmerking=Vol|eenheid_c=|hoeveelhd=0|bedrag=0|"
            "pr_intern=0|"}));
    // P1 once a tariff, twice linked; ZZ is in no file and links nothing.
    EXPECT_EQ(rows("pm", 0, {"nivo", "wpakket", "tnivo", "tarief", "hoeveelhd", "productie"}),
              (std::vector<std::string>{
                  "nivo=01|wpakket=100000001|tnivo=00|tarief=000000000001|hoeveelhd=3|"
                  "productie=3.333|",
                  "nivo=01|wpakket=100000001|tnivo=00|tarief=000000000002|hoeveelhd=5|"
                  "productie=2|",
                  "nivo=01|wpakket=100000002|tnivo=00|tarief=000000000001|hoeveelhd=1|"
                  "productie=1|",
                  "nivo=01|wpakket=200000001|tnivo=00|tarief=000000000005|hoeveelhd=2|"
                  "productie=1|"}));
    EXPECT_EQ(prompter_.notices.back(), "! Klaar met importeren misset...");
    EXPECT_EQ(prompter_.file_requests.at(0).title, "Kies een Elsevier-bestand");
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(text::lower(pm().order()), "pmn");
    // A second run replaces the set with the same rows.
    const auto first = raw_rows("tari", 0);
    ASSERT_TRUE(run(0));
    EXPECT_EQ(raw_rows("tari", 0), first);
}

TEST_F(lis, ten_runs_keep_nine_backups_the_newest_first)
{
    std::string previous_ba1;
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(run(0)) << i;
        // Each run moves the older backups up by one, so the ba1 of run nine must be the ba2 of
        // run ten.
        if (i == 9) previous_ba1 = bytes_of(data_ / "_element.ba1");
    }
    const std::vector<std::string> nine = {"ba1", "ba2", "ba3", "ba4", "ba5",
                                           "ba6", "ba7", "ba8", "ba9"};
    EXPECT_EQ(backups("_element"), nine);
    EXPECT_EQ(backups("_koppeling"), nine);
    EXPECT_EQ(bytes_of(data_ / "_element.ba2"), previous_ba1);
    EXPECT_FALSE(fs::exists(data_ / "_element.fpt.ba1"));
}

TEST_F(lis, a_missing_file_changes_nothing)
{
    const auto before = table_files();
    fs::remove(folder_ / "gwwspc.lis");
    // run writes whatever files_ holds, so the entry has to go from the map; removing the file
    // alone would not last.
    files_.erase("gwwspc.lis");
    prompter_.answer(ui::button::ok);
    EXPECT_FALSE(run(0));
    EXPECT_EQ(prompter_.questions.back().text,
              "Het bestand gwwspc.lis ontbreekt of kan niet gelezen worden.");
    EXPECT_EQ(table_files(), before);
    EXPECT_TRUE(backups("_element").empty());
    // The dialog cancelled: false, nothing asked.
    prompter_.answer_file(std::nullopt);
    EXPECT_FALSE(tarnok::imp_mis(env_, 0));
}

TEST_F(lis, a_table_another_process_holds_changes_nothing)
{
    const auto before = table_files();
    {
        held_elsewhere other(data_ / "_element.dbf");
        prompter_.answer(ui::button::ok);
        EXPECT_FALSE(run(0));
    }
    EXPECT_NE(prompter_.questions.back().text.find("_element is in gebruik bij een andere"),
              std::string::npos)
        << prompter_.questions.back().text;
    // No backup either: the import has to find out that the table is held before it copies
    // anything.
    EXPECT_TRUE(backups("_element").empty());
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(text::lower(tari().order()), "tari_n");
    EXPECT_EQ(pm().mode(), xbase::open_mode::shared);
    EXPECT_EQ(table_files(), before);
}

// The command the program binds, as a caller names it: the program's own session, lookup
// and data folder, the set from its argument.
class lis_command : public lis, with_gui
{
protected:
    void SetUp() override
    {
        lis::SetUp();
        // Frees the tables that the fixture's session holds, as the program's own session opens
        // the same files below.
        s_.close_all();
        if (const char* old = std::getenv("XDG_CACHE_HOME")) old_cache_ = old;
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        old_data_ = files::data_folder();
        files::set_data_folder(data_);
        {
            // Set 2 made and ticked active as the set window's "Nieuw" and "Actief" store it.
            auto sets = xbase::table::open(data_ / "calcsets.dbf");
            // The table closes at the end of this block, before the program's session opens it.
            tarnok::append_new_set(*sets);
            // The command text in the test names set 2, so the new set has to get that number.
            ASSERT_EQ(sets->get("nummer").as_number(), 2.0);
            tarnok::store_set_active(*sets, true);
        }
        xbase::session& s = app_.session();
        s.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        s.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        s.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
        app_.data = std::make_shared<tarnok::data>(s, data_);
        tarnok::register_imports(app_);
    }
    void TearDown() override
    {
        // The tables are closed before the base fixture tears down, and the process-wide cache
        // variable and data folder are put back for the tests that follow.
        app_.session().close_all();
        if (old_cache_.empty())
            ::unsetenv("XDG_CACHE_HOME");
        else
            ::setenv("XDG_CACHE_HOME", old_cache_.c_str(), 1);
        files::set_data_folder(old_data_);
        lis::TearDown();
    }
    std::vector<std::string> numbers(double set)
    {
        xbase::table& t = app_.session().get("tari");
        std::vector<std::string> out;
        // Goes by record number rather than by the index, which gives the order in which the
        // import added the rows.
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && t.get("calcset").as_number() == set)
                out.push_back(t.get("nivo").as_string() + " " + text_of(t.get("nummer").as_string()));
        }
        return out;
    }
    // window_ has to come first, as app_ takes a reference to it when it is built.
    QMainWindow window_;
    tarnok::application app_{window_, root_};
    std::string old_cache_;
    fs::path old_data_;
};

TEST_F(lis_command, imp_mis_replaces_the_set_its_argument_names)
{
    const auto other = numbers(0);
    write_files();
    prompter_.answer_file(ui::file_choice{(folder_ / "gwwtab.lis").string()});
    const auto done = app_.commands().run("imp_mis(2)");
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(*done, commandbar::argument(true));
    EXPECT_EQ(numbers(2),
              (std::vector<std::string>{"01 10", "01 100000001", "00 000000000001",
                                        "00 000000000002", "01 100000002", "01 100000003",
                                        "01 20", "01 200000001", "00 000000000003",
                                        "00 000000000004", "00 000000000005", "01 123456789"}));
    EXPECT_EQ(numbers(0), other);
    EXPECT_EQ(app_.session().get("tari").mode(), xbase::open_mode::shared);
    EXPECT_EQ(text::lower(app_.session().get("pm").order()), "pmn");
    EXPECT_TRUE(fs::exists(data_ / "_element.ba1")) << "the backups of the data folder";
    // No file chosen: false, the set as it was.
    const auto imported = numbers(2);
    prompter_.answer_file(std::nullopt);
    // A cancelled choice still gives a value, false, and not an empty optional.
    EXPECT_EQ(app_.commands().run("imp_mis(2)"), commandbar::argument(false));
    EXPECT_EQ(numbers(2), imported);
}

} // namespace
} // namespace imports_test

// A drawing's quantities on the real window: a RAW link file opened as a new document on
// its type document, a drawing read into the open document from the Insert menu, and the
// renumbered items written back by the menu's write-back. The drawing database is a SQLite
// stand-in reached through the source "oaccess", whose driver here is the SQLite one; and a
// Jet 4 file from the program's own Jet 4 writer, read through libmdb when the source has no
// driver.

#include "program_menus_fixture.h"
#include "typed_cell.h"

#include "../exchange/gbb_fixture.h"

#include "document/locals.h"
#include "platform/access/jet4_writer.h"
#include "platform/odbc/connection.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_drawing : public program_menus_test
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        program_menus_test::SetUp();
        registry::store().write_string(registry::hive::current_user,
                                       "Software\\ODBC\\ODBC.INI\\oaccess", "Driver",
                                       gbb_fixture::sqlite_driver);
        start_with_settings({.ini = "[kpd]\nelkstuurprogramma=1\n"});
    }
    void TearDown() override
    {
        program_menus_test::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }

    std::string connection(const fs::path& db) const
    {
        return "Driver={" + gbb_fixture::sqlite_driver + "};Database=" + db.string();
    }

    // `stem`.raw with one block and `stem`.mdb with rows of item number, quantity, factor,
    // identity, handle, main code and text.
    fs::path drawing(const std::string& stem, const std::string& kind, const std::string& type,
                     const std::vector<std::vector<odbc::value>>& rows)
    {
        std::ofstream(docs_ / (stem + ".raw"), std::ios::binary)
            << "Bestek\\catalogus\r\nSoort," << kind << "\r\nMap," << docs_.string() << "\r\nNaam,"
            << type << "\r\n";
        odbc::connection c(connection(docs_ / (stem + ".mdb")));
        c.execute("CREATE TABLE RawTekening (postnr VARCHAR(6), hoeveelheid DOUBLE, factor "
                  "DOUBLE, raw_id INTEGER, handle VARCHAR(10), hoofdcode VARCHAR(6), tekst "
                  "VARCHAR(50), orgpostnummer VARCHAR(10), besteknummer VARCHAR(10))");
        for (const auto& r : rows)
            c.execute("INSERT INTO RawTekening VALUES (?, ?, ?, ?, ?, ?, ?, '', 'B')", r);
        return docs_ / (stem + ".raw");
    }

    std::vector<std::string> postnrs(const fs::path& db) const
    {
        odbc::connection c(connection(db));
        std::vector<std::string> out;
        for (const auto& r :
             c.query("SELECT handle, postnr FROM RawTekening ORDER BY handle").rows)
            out.push_back(std::get<std::string>(r[0]) + "=" + std::get<std::string>(r[1]));
        return out;
    }

    // Item rows (numbers below 9) of the window as "number/line quantity link".
    std::vector<std::string> items(tarnok::frmbestek& w)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                !text::alltrim(t.get("indicatief").as_string()).empty() &&
                !t.get("indicatief").as_string().starts_with("9"))
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + "/" +
                              text::str(t.get("regelnr").as_number(), 1) + " " +
                              text::alltrim(text::str(t.get("hoeveelhd").as_number(), 10, 2)) +
                              " " + text::rtrim(t.get("postext").as_string()));
        return out;
    }
};

TEST_F(frmbestek_drawing, a_link_file_opens_as_its_type_document_with_the_drawn_quantities)
{
    // The type document: items 100100 and 200100 from the catalogue.
    make_document("typebestek", {}, new_bestek_template, [](const fs::path& bst) {
        write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("100100", "711020", {});
            c.insertbestekspost("200100", "711020", {});
        });
    });
    const fs::path link = drawing("tekening", "Bestek", "typebestek",
                                  {{"100100", 2.5, 2.0, std::int64_t{31}, "h1", "", ""},
                                   {"100100", 1.0, 1.0, std::int64_t{32}, "h2", "", ""}});
    app_->doform("bestek1", {link.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->originalfilename(), "NIEUW: tekening");
    EXPECT_EQ(items(*w), (std::vector<std::string>{"10010000/0 6.00 ", "10010000/1 6.00 32",
                                                   "10010010/1 0.00 ", "20010000/0 0.00 ",
                                                   "20010000/1 0.00 ", "20010010/1 0.00 "}));
    EXPECT_TRUE(w->window_locals().rawacadingelezen);
}

TEST_F(frmbestek_drawing, a_link_file_without_its_database_opens_the_empty_template)
{
    std::ofstream(docs_ / "los.raw", std::ios::binary) << "Bestek\\catalogus\r\n";
    prompts_.answer(ui::button::ok);
    app_->doform("bestek1", {(docs_ / "los.raw").string()});
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              (docs_ / "los.mdb").string() + "\rDit bestand bestaat niet.");
    EXPECT_EQ(prompts_.questions[0].title, "Inlezen RAW-Autocad");
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->originalfilename(), "NIEUW: los");
    EXPECT_TRUE(items(*w).empty());
    EXPECT_FALSE(w->window_locals().rawacadingelezen);
}

TEST_F(frmbestek_drawing, the_insert_menu_reads_a_drawing_and_writes_renumbered_items_back)
{
    tarnok::frmbestek& w = open();
    const fs::path link =
        drawing("plan", "catalogus", "",
                {{"010001", 4.0, 1.0, std::int64_t{1}, "h1", "", ""},
                 {"010001", 1.0, 1.0, std::int64_t{2}, "h2", "", ""},
                 {"010002", 3.0, 1.0, std::int64_t{3}, "h3", "", ""},
                 // From the catalogue, free, and unknown to it.
                 {"020010", 8.0, 1.0, std::int64_t{4}, "h4", "711010", ""},
                 {"030010", 2.0, 1.0, std::int64_t{5}, "h5", "711099", "Vrij getekend"},
                 {"040010", 2.0, 1.0, std::int64_t{6}, "h6", "719999x", ""}});
    prompts_.answer_file(ui::file_choice{link.string()});
    app_->commands().run("gcStatehandler.execute2('bestek.invoegenrawautocad')");
    // The catalogue's main code comes with its text and the deficodes 10/01 and 20/01.
    EXPECT_EQ(items(w),
              (std::vector<std::string>{
                  "01000100/0 5.00 ", "01000100/1 5.00 2", "01000100/2 0.00 ", "01000110/1 0.00 ",
                  "01000120/1 0.00 ", "01000200/0 3.00 ", "01000200/1 3.00 3", "01000212/1 0.00 ",
                  "02001000/0 8.00 ", "02001000/1 8.00 4", "02001000/2 0.00 ", "02001010/1 0.00 ",
                  "02001020/1 0.00 ", "03001000/0 2.00 ", "03001000/1 2.00 5"}));
    EXPECT_EQ(w.window_locals().invoegbestandautocad, link.string());
    EXPECT_TRUE(w.window_locals().rawacadingelezen);

    // Each item renumbered to the number of the one after it by the renumber command.
    for (const auto& [from, to] : {std::pair{"010002", "010003"}, std::pair{"010001", "010002"}}) {
        go_row(w, "23", std::string(from) + "00", 1);
        EXPECT_EQ(w.omnummer(true, 0, from, to), 1) << from;
    }
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_TRUE(app_->commands().run("exp_rawacad()").has_value());
    EXPECT_EQ(postnrs(docs_ / "plan.mdb"),
              (std::vector<std::string>{"h1=010002", "h2=010002", "h3=010003", "h4=020010",
                                        "h5=030010", "h6=040010"}));
}

std::string read_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A computer without a writing driver: the Jet file is read through libmdb; the write-back
// is refused and the file stays as it was.
TEST_F(frmbestek_drawing, without_a_driver_a_jet_drawing_is_read_and_not_written)
{
    registry::store().write_string(registry::hive::current_user,
                                   "Software\\ODBC\\ODBC.INI\\oaccess", "Driver", "");
    // Items 100100 and 100200 from the catalogue, 4 typed as the quantity of each.
    tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
        c.insertbestekspost("100100", "711020", {});
        c.insertbestekspost("100200", "711020", {});
    });
    for (const char* item : {"10010000", "10020000"}) {
        go_row(w, "23", item, 0);
        click_and_type(w, recno_of(w, "23", item, 1), "posthoeveelheid", "4");
    }
    xbase::table& t = table(w);
    t.go(recno_of(w, "23", "10020000", 1));
    ASSERT_EQ(t.get("hoeveelhd").as_number(), 4);
    std::ofstream(docs_ / "jet.raw", std::ios::binary)
        << "Bestek\\catalogus\r\nSoort,catalogus\r\nMap," << docs_.string() << "\r\nNaam,\r\n";
    using jet4::kind;
    jet4::write(docs_ / "jet.mdb",
                {{"RawTekening",
                  {{"postnr", kind::text, 6},
                   {"hoeveelheid", kind::real},
                   {"factor", kind::real},
                   {"raw_id", kind::long_integer},
                   {"handle", kind::text, 10},
                   {"hoofdcode", kind::text, 6},
                   {"tekst", kind::text, 50},
                   {"vgdatum", kind::date_time}},
                  {{"100100", "2.004", "1", "1", "h1", "", "", "2061-01-05"},
                   {"10100", "3.004", "1", "2", "h2", "", "", std::nullopt},
                   {"100200", std::nullopt, "1", "3", "h3", "", "", std::nullopt}}}});
    const std::string before = read_bytes(docs_ / "jet.mdb");
    prompts_.answer_file(ui::file_choice{(docs_ / "jet.raw").string()});
    app_->commands().run("gcStatehandler.execute2('bestek.invoegenrawautocad')");
    // 2.004 and 3.004 rounded per row; "10100" is 100100 without its second digit; a null
    // quantity empties the item; the undrawn items of the document stay as they were.
    EXPECT_EQ(items(w), (std::vector<std::string>{
                            "01000100/0 0.00 ", "01000100/1 0.00 ", "01000100/2 0.00 ",
                            "01000110/1 0.00 ", "01000120/1 0.00 ", "01000200/0 0.00 ",
                            "01000200/1 0.00 ", "01000212/1 0.00 ", "10010000/0 5.00 ",
                            "10010000/1 5.00 2", "10010010/1 0.00 ", "10020000/0 0.00 ",
                            "10020000/1 0.00 3", "10020010/1 0.00 "}));
    EXPECT_EQ(w.window_locals().invoegbestandautocad, (docs_ / "jet.raw").string());

    prompts_.answer(ui::button::ok);
    app_->commands().run("exp_rawacad()");
    ASSERT_FALSE(prompts_.questions.empty());
    EXPECT_EQ(prompts_.questions.back().text,
              "De tekeningdatabase kan op deze computer niet worden bijgewerkt: er is geen "
              "ODBC-stuurprogramma voor Access-bestanden ingesteld.");
    EXPECT_EQ(read_bytes(docs_ / "jet.mdb"), before);
}

} // namespace

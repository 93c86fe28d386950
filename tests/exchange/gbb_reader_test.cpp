// The GBB reader on its own, as the older line layout it writes (before the window turns
// it into rich text): settings, titles with tabs, comments and notes, the item lines of
// the file's deficodes, the tender form and the header lines.

#include "gbb_fixture.h"
#include "gbb_jet_fixture.h"

#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/gbb_reader.h"
#include "exchange/gbb_writer.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

namespace {

using namespace gbb_fixture;

struct line
{
    std::string key;
    double regelnr = 0;
    std::string tekst, eenheid, code_hvh, code_aanw, aard_regel, opmaakcode, jaarmaand, excelname;
    double hoeveelhd = 0;
    int inspring = 0;
};

class gbb_reader_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root_ = dir_.path().toStdString();
        fresh_document();
    }

    // An empty document table from the bestek template, as the window opens it.
    void fresh_document()
    {
        session_.close_all();
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dbstk") + ext),
                          root_ / (std::string("WERK") + ext),
                          fs::copy_options::overwrite_existing);
        session_.open(root_ / "WERK.dbf", "WERK", {.mode = xbase::open_mode::exclusive});
        host_.alias = "WERK";
        host_.temporary = (root_ / "WERK").string();
    }

    // Through the SQLite stand-in over ODBC, or as a Jet 4 file through libmdb.
    enum class via { odbc, libmdb };

    bool read(const gbb_tables& tables, via way = via::odbc)
    {
        const fs::path file = root_ / "bestek.gbb";
        fs::remove(file);
        if (way == via::odbc)
            write_gbb(file, tables);
        else
            gbb_jet_fixture::write_gbb(file, tables);
        return read_file(file, way == via::odbc ? sqlite_driver : std::string());
    }

    bool read_file(const fs::path& file, const std::string& driver)
    {
        tarnok::kpd::kpd_context c{session_};
        c.temp_folder = root_;
        c.driver = driver;
        c.any_driver = true;
        c.frmmemo = [this](const std::string& caption, const std::string& text) {
            memo_ = caption + "\n" + text;
        };
        return tarnok::kpd::imp_gwwbestek(c, host_, locals_, file.string());
    }

    std::vector<line> rows(const std::string& part, const std::string& key = {})
    {
        std::vector<line> out;
        xbase::table& t = session_.get("WERK");
        t.set_order("");
        auto f = [&t](const char* name) {
            return t.has_field(name) ? t.get(name).as_string() : std::string();
        };
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(f("bestekdeel")) == part && f("indicatief").rfind(key, 0) == 0)
                out.push_back({text::rtrim(f("indicatief")), t.get("regelnr").as_number(),
                               text::rtrim(f("tekst")), text::rtrim(f("eenheid")),
                               text::rtrim(f("code_hvh")), text::rtrim(f("code_aanw")),
                               text::rtrim(f("aard_regel")), text::rtrim(f("opmaakcode")),
                               text::rtrim(f("jaarmaand")), text::rtrim(f("excelname")),
                               t.get("hoeveelhd").as_number(),
                               static_cast<int>(t.get("inspring").as_number())});
        return out;
    }

    std::vector<std::string> document_rows()
    {
        return gbb_jet_fixture::all_rows(session_.get("WERK"));
    }

    QTemporaryDir dir_;
    fs::path root_;
    xbase::session session_;
    tarnok::fixed_document_host host_;
    tarnok::locals locals_{session_, host_, tarnok::document_settings{}};
    ui::scripted_prompter prompts_;
    ui::scoped_prompter guard_{prompts_};
    std::string memo_;
};

TEST_F(gbb_reader_test, settings_titles_and_notes_in_the_line_layout)
{
    ASSERT_TRUE(read(bestek_2005()));
    EXPECT_EQ(locals_.fontsizeoverig, 10);
    EXPECT_EQ(locals_.fontsize23, 8);
    EXPECT_EQ(host_.size, 10) << "the window's font size";
    EXPECT_EQ(locals_.valuta_short, "EUR");
    const auto type = rows("00", "10");
    ASSERT_EQ(type.size(), 1u);
    EXPECT_EQ(type[0].eenheid, "2005");
    EXPECT_EQ(type[0].opmaakcode, "B");
    EXPECT_TRUE(rows("00", "20").size() == 6u) << "three header lines under 41-43 and 51-53";
    EXPECT_TRUE(memo_.empty()) << memo_;

    // Chapter row with the tab text, title row with the page break, body lines with their
    // line ends, the dots gone, the comment with "@", the note under "OB" from line 10.
    const auto chapter = rows("11", "01");
    ASSERT_GE(chapter.size(), 5u);
    EXPECT_EQ(chapter[0].key, "01");
    EXPECT_EQ(chapter[0].tekst, "2520");
    EXPECT_EQ(chapter[1].key, "01000000");
    EXPECT_EQ(chapter[1].tekst, "OMSCHRIJVING");
    EXPECT_EQ(chapter[1].opmaakcode, "1");
    EXPECT_EQ(chapter[2].tekst, "Het werk\r");
    EXPECT_EQ(chapter[2].jaarmaand, "200601");
    EXPECT_EQ(chapter[3].tekst, "\n") << "a line of dots loses them";
    EXPECT_EQ(chapter[4].tekst, "@Opmerking\n");
    const auto note = rows("11", "010000OB");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].regelnr, 10);
    EXPECT_EQ(note[0].tekst, "Een notitie\n");
    // Deel 0 without tabs: the title in both rows.
    const auto part0 = rows("10", "01");
    ASSERT_GE(part0.size(), 2u);
    EXPECT_EQ(part0[0].tekst, "ALGEMEEN");
}

TEST_F(gbb_reader_test, item_lines_from_the_chosen_deficodes)
{
    ASSERT_TRUE(read(bestek_2005()));
    // A 60-character text: two lines, the second a continuation of kind 9 without the
    // row's code or release.
    const auto own = rows("23", "22001000");
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].regelnr, 0);
    EXPECT_EQ(own[0].aard_regel, "9");
    EXPECT_EQ(own[1].tekst, std::string(50, 'x') + "\n");
    EXPECT_EQ(own[1].eenheid, "m3");
    EXPECT_EQ(own[1].hoeveelhd, 40);
    EXPECT_EQ(own[1].code_aanw, "");
    EXPECT_EQ(own[1].aard_regel, "0");
    EXPECT_EQ(own[1].jaarmaand, "200510");
    EXPECT_EQ(own[2].tekst, std::string(10, 'x') + "\n");
    EXPECT_EQ(own[2].aard_regel, "9");
    EXPECT_EQ(own[2].jaarmaand, "");
    EXPECT_EQ(own[2].eenheid, "");

    const auto choice = rows("23", "22001001");
    ASSERT_EQ(choice.size(), 2u);
    EXPECT_EQ(choice[0].regelnr, 3);
    EXPECT_EQ(choice[0].code_aanw, "1");
    EXPECT_DOUBLE_EQ(choice[0].hoeveelhd, 9999999.99);
    EXPECT_EQ(choice[1].regelnr, 4);

    const auto formula = rows("23", "22001002");
    ASSERT_EQ(formula.size(), 1u) << "the comment row is not read";
    EXPECT_EQ(formula[0].hoeveelhd, 80);
    EXPECT_EQ(formula[0].excelname, "<hr>*2|2");

    const auto sub = rows("23", "22001100");
    ASSERT_EQ(sub.size(), 2u);
    for (const line& l : sub) {
        EXPECT_EQ(l.eenheid, "m2");
        EXPECT_EQ(l.hoeveelhd, 12.5);
        EXPECT_EQ(l.code_hvh, "V");
    }
    EXPECT_EQ(rows("23", "95001000")[0].code_hvh, "V");
    const auto eenmalig = rows("23", "91001000");
    EXPECT_EQ(eenmalig[0].code_hvh, "N");
    EXPECT_EQ(eenmalig[0].hoeveelhd, 0);
    // A heading gets its second row with the short text.
    const auto heading = rows("23", "22    00");
    ASSERT_EQ(heading.size(), 2u);
    EXPECT_EQ(heading[1].tekst, "GRONDWERK");
}

TEST_F(gbb_reader_test, the_tender_form_and_its_regulations)
{
    gbb_tables t = bestek_2005();
    t["Inschrijvingsbiljet"].rows.push_back(
        {"030", "overeenkomstig de bepalingen van " + std::string(45, 'R') + "STAART", "1465",
         ""});
    t["Inschrijvingsbiljet"].rows.push_back({"040", "ter uitvoering van het werk", "0000", ""});
    ASSERT_TRUE(read(t));
    const auto r3 = rows("03", "000003");
    ASSERT_EQ(r3.size(), 1u);
    EXPECT_EQ(r3[0].hoeveelhd, 2000);
    EXPECT_EQ(text::left(r3[0].tekst, 5), "Ander");
    EXPECT_EQ(text::substr(r3[0].tekst, 21, 40), std::string(40, 'R'));
    // The rest of the name goes to "03000004" (whose first ten characters the settings
    // object's save then gives the project code).
    EXPECT_EQ(rows("03", "000004").size(), 1u);
    // Lines numbered across the rows; the first of a row takes its kind and code, the
    // second line of the long row none once other regulations are known.
    const auto form = rows("40", "00000000");
    ASSERT_EQ(form.size(), 5u);
    EXPECT_EQ(form[0].code_aanw, "1");
    EXPECT_EQ(form[0].aard_regel, "0");
    EXPECT_EQ(form[3].regelnr, 4);
    EXPECT_EQ(form[3].aard_regel, "");
    EXPECT_EQ(text::substr(form[4].tekst, 15, 1), "{") << form[4].tekst;
}

// The same files as Jet 4 databases, the way a real KPD file is read when the data source
// has no writing driver: libmdb gives memos, and quantities as numbers, not texts. The
// document comes out row for row as through the stand-in.
TEST_F(gbb_reader_test, a_jet_file_through_libmdb_reads_as_the_stand_in)
{
    struct variant
    {
        const char* why;
        std::function<void(gbb_tables&)> change;
    };
    const variant cases[] = {
        {"a 2005 bestek", [](gbb_tables&) {}},
        {"guilders", [](gbb_tables& t) { t["Ini"].rows.erase(t["Ini"].rows.begin() + 2); }},
        {"an older catalogue year", [](gbb_tables& t) { t["Ini"].rows[0][1] = "199510"; }},
        {"the older layout through vrijegedeeltes",
         [](gbb_tables& t) {
             t.erase("Vrij1Titel");
             t["vrijegedeeltes"] = {{"deel", "tab", "tekst"},
                                    {{"0", "", "Vrije tekst vooraf"}, {"9", "", "Nergens"}}};
         }},
        {"a notice of information",
         [](gbb_tables& t) {
             t["Ini"].rows[1][1] = "Nota van Inlichtingen";
             t["Verklaring"] = {{"par", "titel", "tekst"}, {{"01", "VERKLARING", "Tekst"}}};
         }},
        {"other tender regulations and a long memo",
         [](gbb_tables& t) {
             t["Inschrijvingsbiljet"].rows.push_back(
                 {"030", "overeenkomstig de bepalingen van " + std::string(45, 'R') + "STAART",
                  "1465", ""});
             t["1Paragraaf"].rows.push_back({"01", "030", "S", std::string(3000, 'L')});
         }},
    };
    // Rows outside the tender form (parts 39 and 40): the reader puts the file's form in
    // place of the template's.
    const auto outside_form = [](const std::vector<std::string>& rows) {
        return std::count_if(rows.begin(), rows.end(), [](const std::string& r) {
            return !r.starts_with("bestekdeel=39") && !r.starts_with("bestekdeel=40");
        });
    };
    for (const variant& c : cases) {
        SCOPED_TRACE(c.why);
        gbb_tables t = bestek_2005();
        c.change(t);
        fresh_document();
        const auto template_rows = outside_form(document_rows());
        memo_.clear();
        ASSERT_TRUE(read(t, via::odbc));
        const auto stand_in = document_rows();
        const std::string stand_in_memo = memo_;
        fresh_document();
        memo_.clear();
        ASSERT_TRUE(read(t, via::libmdb));
        EXPECT_GT(outside_form(stand_in), template_rows + 5) << "the bestek was read";
        EXPECT_EQ(document_rows(), stand_in);
        EXPECT_EQ(memo_, stand_in_memo);
    }
    // The quantity formula on a number column: 40 becomes 80 at one decimal.
    const auto formula = rows("23", "22001002");
    ASSERT_EQ(formula.size(), 1u);
    EXPECT_EQ(formula[0].hoeveelhd, 80);
    EXPECT_EQ(formula[0].excelname, "<hr>*2|2");
}

// What libmdb cannot take as a database: the message, and no copy left in the temp folder.
// The cut files are one that the program's own writer wrote from the data folder's
// template.
TEST_F(gbb_reader_test, a_broken_jet_file_gets_the_message_and_leaves_nothing)
{
    const fs::path written = root_ / "geschreven.gbb";
    {
        tarnok::kpd::kpd_context c{session_};
        c.temp_folder = root_;
        c.data_folder = SAMPLE_DATA_DIR;
        ASSERT_TRUE(tarnok::kpd::exp_gwwbestek(c, host_, locals_, written.string()));
    }
    std::ifstream in(written, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(whole.size(), 3 * 4096u);
    const std::pair<const char*, std::string> cases[] = {
        {"cut after its catalogue's definition", whole.substr(0, 3 * 4096)},
        {"cut inside the header page", whole.substr(0, 1000)},
        {"empty", ""},
        {"a text file renamed", "Dit is gewoon tekst.\r\n"},
    };
    const fs::path file = root_ / "fout.gbb";
    for (const auto& [why, content] : cases) {
        SCOPED_TRACE(why);
        fresh_document();
        const auto document = document_rows();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        std::set<fs::path> before;
        for (const auto& e : fs::directory_iterator(root_))
            before.insert(e.path());
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(read_file(file, ""));
        ASSERT_FALSE(prompts_.questions.empty());
        EXPECT_NE(
            prompts_.questions.back().text.find("Dit bestand is geen leesbare KPD-database."),
            std::string::npos)
            << prompts_.questions.back().text;
        std::set<fs::path> after;
        for (const auto& e : fs::directory_iterator(root_))
            after.insert(e.path());
        EXPECT_EQ(after, before);
        EXPECT_EQ(document_rows(), document) << "the template's rows only";
    }
}

} // namespace

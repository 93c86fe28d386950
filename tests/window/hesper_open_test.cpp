// Hesper estimates (DCR tables) opened through the real open: self-numbered and
// RAW-structured files, the tail cases, the rounding item, build-up with work packages and
// the rows that would make the tree endless; tables that cannot be read open nothing.

#include "estimate_open_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using namespace estimate_test;
using xbase::value;

const char* const dcr_fields = "b_nivon N(2); b_vlgn1 N(6); b_vlgn2 N(6); b_bgkd2 C(20); "
                               "b_hfdkd C(10); b_omsch C(60); b_eenhd C(6); b_hoeve N(12,3); "
                               "b_totrg N(14,2); b_prijs N(12,3)";

struct dcr
{
    double level, parent, seq;
    std::string code, package, text, unit;
    double quantity, total, price;
};

class hesper_open_test : public estimate_open_test
{
protected:
    fs::path write(const std::string& stem, const std::vector<dcr>& rows,
                   xbase::table_variant variant = xbase::table_variant::older)
    {
        const fs::path folder = docs_ / "hesper";
        fs::create_directories(folder);
        std::vector<std::vector<value>> values;
        for (const dcr& r : rows)
            values.push_back({r.level, r.parent, r.seq, r.code, r.package, r.text, r.unit,
                              r.quantity, r.total, r.price});
        const fs::path file = folder / (stem + ".dcr");
        write_table(file, dcr_fields, values, variant);
        return file;
    }
    const doc_row& head(const std::string& number)
    {
        rows_ = rows(text::padr(number, 6) + "00");
        if (rows_.empty()) throw std::runtime_error("no item " + number);
        return rows_.front();
    }
    std::vector<doc_row> rows_;
};

// A self-numbered estimate: items from 100010, the tail cases by their descriptions and
// codes, "%" and guilders, the rounding item, and the build-up below an item.
TEST_F(hesper_open_test, a_self_numbered_estimate_opens_as_a_new_estimate)
{
    const fs::path file = write(
        "werk", {
                    {0, 0, 1, "100", "", "Grondwerk", "m3", 3, 100, 0},
                    {1, 1, 2, "E1", "", "Graafmachine", "U", 6, 63, 10.5},
                    {1, 1, 3, "WP1", "X", "Werkpakket bestrating", "m2", 4, 16, 0},
                    {2, 3, 4, "E2", "", "Klinkers", "st", 8, 16, 2},
                    {2, 3, 3, "E3", "", "Zichzelf als ouder", "st", 1, 1, 1},
                    {1, 1, 5, "E4", "", "Zonder hoeveelheid", "st", 0, 0, 7},
                    {0, 0, 10, "200", "", "Opslag", "%", 5, 50, 0},
                    {0, 0, 11, "xyz", "", "Algemene kosten bouwplaats", "", 1, 30, 0},
                    {0, 0, 12, "", "", "UITVOERINGSKOSTEN", "", 1, 40, 0},
                    {0, 0, 13, "", "", "Winst en risico", "", 1, 20, 0},
                    {0, 0, 14, "", "", "Stelpost asfalt", "", 1, 500, 0},
                    {0, 0, 15, "9801", "", "Leges", "", 1, 11, 0},
                    {0, 0, 16, "9802", "", "Bijdrage waterschap", "", 1, 12, 0},
                    {0, 0, 17, "91", "", "Bouwplaats", "ls", 1, 70, 0},
                    {0, 0, 18, "300", "", "In guldens", "gld", 2, 20, 0},
                    {0, 0, 19, "400", "", "Lus", "m", 1, 5, 0},
                    {1, 19, 19, "E5", "", "Eigen ouder", "m", 1, 5, 5},
                });
    open(file);
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: werk");
    // In table order; the window's open adds its closing items after them.
    const auto numbers = items();
    const std::vector<std::string> read{"100010", "100020", "939990", "929990", "949990",
                                        "95",     "950010", "96",     "960010", "960020",
                                        "800010", "100030", "100040", "918870"};
    ASSERT_GE(numbers.size(), read.size());
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + read.size()), read);

    // 100 over 3: 3 x 33.33, the cent to 918870.
    const doc_row& grond = head("100010");
    EXPECT_EQ(grond.tekst.substr(50), "     99.99");
    EXPECT_EQ(grond.eenheid, "m3");
    EXPECT_EQ(grond.code_hvh, "V") << "the user's default quantity code";
    EXPECT_EQ(rows_.at(1).tekst, "Grondwerk\r");
    EXPECT_DOUBLE_EQ(head("918870").hoeveelhd, 0.01);
    EXPECT_EQ(head("918870").tekst.substr(50), "      0.01");
    EXPECT_EQ(head("918870").eenheid, "");

    const auto percent = head("100020");
    EXPECT_EQ(percent.hoeveelhd, 0);
    EXPECT_EQ(percent.eenheid, "EUR");
    const auto general = head("939990");
    EXPECT_EQ(general.tekst.substr(0, 16), "Algemene kosten\r");
    EXPECT_EQ(general.code_hvh, "N");
    EXPECT_EQ(general.eenheid, "EUR");
    EXPECT_EQ(head("929990").tekst.substr(0, 18), "Uitvoeringskosten\r");
    EXPECT_EQ(head("949990").tekst.substr(0, 16), "Winst en risico\r");
    EXPECT_EQ(head("95").tekst.substr(0, 8), "STELPOST");
    EXPECT_EQ(head("95").code_hvh, "");
    EXPECT_EQ(head("950010").eenheid, "EUR");
    EXPECT_EQ(head("96").tekst.substr(0, 9), "BIJDRAGEN");
    EXPECT_EQ(head("960020").tekst.substr(0, 20), "Bijdrage waterschap\r");
    EXPECT_EQ(head("800010").code_hvh, "N");
    EXPECT_EQ(head("800010").eenheid, "ls");
    EXPECT_EQ(head("100030").eenheid, "EUR") << "guilders";
    EXPECT_TRUE(rows("950010CC").empty());
    EXPECT_TRUE(rows("960010CC").empty());

    // The build-up: an element, the work package with its own element, a line without
    // quantity; the row that names its own package is left out.
    const auto build = rows("100010CC");
    ASSERT_EQ(build.size(), 4u);
    EXPECT_EQ(build[0].hoofdcode, "E1");
    EXPECT_EQ(build[0].eenheid, "u") << "units in lower case";
    EXPECT_EQ(build[0].tekst, text::padr("Graafmachine\r", 35) + "    1050");
    EXPECT_EQ(build[0].prod_norm, "     0.50000");
    EXPECT_EQ(build[0].regelnr, 1);
    EXPECT_EQ(build[0].shown, "Graafmachine") << "the description the window shows";
    EXPECT_EQ(build[1].shown, "Werkpakket bestrating");
    EXPECT_EQ(build[1].aard_regel, "W");
    EXPECT_EQ(build[1].wpakket, "WP1");
    EXPECT_EQ(build[1].hoofdcode, "");
    EXPECT_EQ(build[1].prod_norm, "");
    EXPECT_EQ(build[1].tekst, text::padr("Werkpakket bestrating\r", 50) + "     16.00");
    EXPECT_EQ(build[2].hoofdcode, "E2");
    EXPECT_EQ(build[2].wpakket, "WP1");
    EXPECT_EQ(build[2].prod_norm, "     0.50000") << "the package's 4 over the element's 8";
    EXPECT_EQ(build[3].hoofdcode, "E4");
    EXPECT_EQ(build[3].prod_norm, "");
    EXPECT_TRUE(rows("100040CC").empty()) << "a row that is its own parent is no build-up";

    // The settings the reader wrote, read by the window.
    const tarnok::locals& l = active()->window_locals();
    EXPECT_EQ(l.tarieveninbestek, 2);
    EXPECT_TRUE(l.s_tari_aut);
}

// A RAW-structured estimate: the item numbers from the codes, headings without build-up,
// the template's tail items replaced.
TEST_F(hesper_open_test, a_raw_structured_estimate_keeps_its_item_numbers)
{
    const fs::path file = write("raw", {
                                           {0, 0, 1, "22", "", "Grondwerk", "", 0, 0, 0},
                                           {1, 1, 9, "E9", "", "Onder kop", "u", 1, 1, 1},
                                           {0, 0, 2, "220010", "", "Ontgraven", "m3", 10, 250, 0},
                                           {1, 2, 3, "E1", "", "Kraan", "u", 5, 200, 40},
                                           {0, 0, 4, "9     ", "", "Staartposten", "", 0, 0, 0},
                                           {0, 0, 5, "929990", "", "Uitvoering", "EUR", 1, 40, 0},
                                       });
    open(file);
    ASSERT_NE(active(), nullptr);
    const auto numbers = items();
    ASSERT_GE(numbers.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 4),
              (std::vector<std::string>{"22", "220010", "9", "929990"}));
    EXPECT_TRUE(rows("22    CC").empty()) << "a heading has no build-up";
    const auto build = rows("220010CC");
    ASSERT_EQ(build.size(), 1u);
    EXPECT_EQ(build[0].prod_norm, "     2.00000");
    EXPECT_EQ(head("929990").eenheid, "EUR");
    EXPECT_EQ(head("220010").code_hvh, "V") << "RAW items take the default code";
}

// The engine's part after the open: the tender prices from the build-up; the settings
// rows the window reads.
TEST_F(hesper_open_test, tender_prices_come_from_the_build_up)
{
    const fs::path file =
        write("prijs", {
                           {0, 0, 1, "1", "", "Item", "m2", 10, 999, 0},
                           {1, 1, 2, "E1", "", "Arbeid", "u", 5, 0, 40},
                       });
    open(file);
    ASSERT_NE(active(), nullptr);
    // 5 hours of 40 for 10 m2: 20 a unit, 200 in all.
    const doc_row& item = head("100010");
    EXPECT_NEAR(item.calcbedrag, 200, 0.005);
}

// Tables that are no readable estimate: the message, no window, nothing left in the temp
// folder; a FoxPro table of another version byte is read all the same, and stays as it is.
TEST_F(hesper_open_test, an_unreadable_table_opens_nothing)
{
    const fs::path folder = docs_ / "hesper";
    fs::create_directories(folder);
    struct refused
    {
        const char* why;
        std::function<fs::path()> make;
    };
    const refused cases[] = {
        {"text under the name",
         [&] {
             std::ofstream(folder / "tekst.dcr") << "Dit is geen tabel\r\n";
             return folder / "tekst.dcr";
         }},
        {"a field missing",
         [&] {
             write_table(folder / "mist.dcr", "b_nivon N(2); b_omsch C(20)", {{0.0, "Iets"}});
             return folder / "mist.dcr";
         }},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path file = c.make();
        prompts_.answer(ui::button::ok);
        open(file);
        EXPECT_EQ(active(), nullptr);
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_NE(prompts_.questions[0].text.find("\rDit bestand is geen leesbare begroting."),
                  std::string::npos)
            << prompts_.questions[0].text;
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
        prompts_.questions.clear();
    }

    const fs::path fox = write("fox", {{0, 0, 1, "1", "", "Item", "m2", 1, 10, 0}},
                               xbase::table_variant::visual_foxpro);
    open(fox);
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(items().front(), "100010");
}

} // namespace

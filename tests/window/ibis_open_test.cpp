// IBIS estimates opened through the real open: the control characters of the estimate
// table, build-up lines with their divisors, norms and rounding lines, the descriptions of
// the text table, the general data; and the estimate table alone.

#include "estimate_open_fixture.h"

#include "exchange/ibis_reader.h"

#include <gtest/gtest.h>

namespace {

using namespace estimate_test;
using xbase::value;

// The fixture writes small tables to disk, opens the estimate table through the window's own open,
// and reads the outcome back with rows(), items() and record(). The tables must therefore be on
// disk, and any message answered in advance, before open() is called.
class ibis_open_test : public estimate_open_test
{
protected:
    // Creating a folder that already exists does nothing, so each write and each open can call
    // this without caring which comes first.
    fs::path folder()
    {
        fs::create_directories(docs_ / "ibis");
        return docs_ / "ibis";
    }
    // Joins the rows of part "80" into one string of key|text; pieces, so that a single search can
    // count a code or show that it is absent.
    std::string tariff_list()
    {
        std::string list;
        for (const doc_row& r : rows("", "80"))
            list += r.key + "|" + r.tekst + ";";
        return list;
    }
};

TEST_F(ibis_open_test, the_control_characters_and_the_companion_tables)
{
    const char* fields = "cstuurk C(1); cmiddelk C(12); ctekst C(60); ceenheid C(6); "
                         "fhoeveel N(12,3); fcurrhoev N(12,3); fdeelfakt N(8,2); "
                         "fprysext N(12,3); ftotprys N(12,2); cpostaard C(1)";
    // The arguments stand in the column order of `fields`; write_table receives bare values, so a
    // column moved in one must move in the other.
    auto row = [](const char* control, const char* code, const char* text, const char* unit,
                  double quantity, double current, double divisor, double price, double total,
                  const char* kind) {
        return std::vector<value>{control, code,    text,  unit,  quantity,
                                  current, divisor, price, total, kind};
    };
    // A "#" row starts an item, and the blank-controlled rows after it are that item's build-up,
    // so the row order matters. "!" and "*" rows give the headings 22 and 91.
    write_table(folder() / "B0001.ibi", fields,
                {
                    row("!", "22", "Grondwerk", "", 0, 0, 0, 0, 0, ""),
                    row("#", "220010", "Ontgraven", "m3", 30, 0, 0, 0, 500, "V"),
                    row(" ", "T1", "Graafmachine", "u", 2, 12, 4, 10, 60, "V"),
                    row(" ", "T2", "Zand", "m3", 1, 3, 1, 1.333, 4.10, "V"),
                    row(" ", "T2", "Zand duurder", "m3", 1, 3, 1, 2, 6, "V"),
                    row(" ", "", "Zonder code", "st", 1, 1, 1, 5, 5, "V"),
                    row(" ", "T3", "", "st", 1, 1, 1, 5, 5, "V"),
                    row("=", "T5", "Genegeerd", "st", 1, 1, 1, 5, 5, "V"),
                    row("#", "92", "Overgeslagen", "", 1, 0, 0, 0, 10, "N"),
                    row("*", "91", "Staart", "", 0, 0, 0, 0, 0, ""),
                    row("#", "910010", "Bouwplaats", "ls", 1, 0, 0, 0, 100, "N"),
                    row(" ", "T4", "Nul", "st", 1, 0, 0, 3, 0, "N"),
                });
    const std::string seventy = "Het ontgraven van de sleuf tot op de aangegeven diepte met "
                                "afvoer {x}";
    // Both the "A" row and the second "B" row carry the same item number, to show that only the
    // first "B" row supplies the description.
    write_table(folder() / "W0001.ibi", "ctype C(1); cbstkkode C(12); mmemo M",
                {{"A", "220010", "Niet deze"},
                 {"B", "220010", seventy + "\r\n" + "Tien tekst"},
                 {"B", "220010", "Tweede, niet gebruikt"}},
                xbase::table_variant::visual_foxpro);
    // The identifiers vary in case and one has blanks around it, yet " omschr " and "alg06" must
    // still be recognised.
    write_table(folder() / "G0001.ibi", "cident C(10); cantwoord C(60)",
                {{" omschr ", "Rioolvervanging"},
                 {"ALG01", "IB-77"},
                 {"alg06", "Utrecht"},
                 {"KOPREGEL", "Kop van de begroting"},
                 {"ANDERS", "Niet gebruikt"}});
    // Only the B table is named here; the W and G tables with the same number have to be found
    // from it.
    open(folder() / "B0001.ibi");
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: B0001");

    // Only the first four are compared, since the open may add items of its own after those read.
    const auto numbers = items();
    ASSERT_GE(numbers.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 4),
              (std::vector<std::string>{"22", "220010", "91", "910010"}))
        << "92 skipped, = ignored";
    EXPECT_EQ(rows("910010")[0].eenheid, "") << "an item of 91 has no unit";
    EXPECT_EQ(rows("22001000")[0].tekst, text::padr("Ontgraven\r", 50) + "    500.00");

    // The description: 70 characters wrapped in two, then the second paragraph; braces
    // as blanks, outer blanks gone.
    std::vector<std::string> further;
    for (const doc_row& r : rows("22001000"))
        if (r.regelnr >= 2) {
            further.push_back(r.tekst);
            EXPECT_EQ(r.aard_regel, "9");
            EXPECT_EQ(r.hoofdcode, "999999");
        }
    EXPECT_EQ(further, (std::vector<std::string>{
                           "Het ontgraven van de sleuf tot op de aangegeven",
                           "diepte met afvoer  x", "Tien tekst"}));

    // Five lines: T1, T2, its rounding line, the dearer T2 and the line without code. T3, which
    // has no description, and the "=" row T5 leave nothing.
    const auto build = rows("220010CC");
    ASSERT_EQ(build.size(), 5u);
    // 12 over 4 is 3, two units make 6; the item's 30 over 3 gives the norm "10.".
    EXPECT_EQ(build[0].hoofdcode, "T1");
    EXPECT_EQ(build[0].hoeveelhd, 6);
    EXPECT_EQ(build[0].aant_norm, 2);
    EXPECT_EQ(build[0].prod_norm, "10.");
    EXPECT_EQ(build[0].prijs, 10);
    // 3 x 1.333 rounds to 4.00 against 4.10: a rounding line of 0.10 follows.
    EXPECT_EQ(build[1].hoofdcode, "T2");
    // The rounding line takes its line's code with 99 added. The dearer T2 has none, as 3 x 2
    // equals its total of 6.
    EXPECT_EQ(build[2].hoofdcode, "T299");
    EXPECT_EQ(build[2].tekst, "Afrondingsverschil");
    EXPECT_NEAR(build[2].prijs, 0.10, 1e-9);
    EXPECT_EQ(build[2].eenheid, "EUR");
    EXPECT_EQ(build[3].hoofdcode, "T2");
    EXPECT_EQ(build[4].hoofdcode, "999999");
    // T4 has a current quantity and a divisor of 0, so neither its quantity nor the norm, the
    // item's 1 over 0, can come from a plain division.
    const auto zero = rows("910010CC");
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].hoeveelhd, 0);
    EXPECT_EQ(zero[0].prod_norm, "0.") << "a line without quantity carries norm 0";

    // The tariff list: T2 once, with its first price; no code ending in 99.
    const std::string list = tariff_list();
    EXPECT_NE(list.find("T1"), std::string::npos) << list;
    // One occurrence proves two things: the second T2 is not listed again, and neither is T299,
    // which also contains "T2".
    EXPECT_EQ(text::occurs("T2", list), 1) << list;
    EXPECT_EQ(list.find("999999"), std::string::npos) << list;

    EXPECT_EQ(text::rtrim(record("03", "000001")), "Rioolvervanging");
    EXPECT_EQ(text::rtrim(record("03", "000030")), "Utrecht");
    EXPECT_EQ(text::rtrim(record("00", "20010000")), "Kop van de begroting");
    const tarnok::locals& l = active()->window_locals();
    // The answer to ALG01 is checked in the window's own settings, not in a document row as the
    // others are.
    EXPECT_EQ(l.besteknummer, "IB-77");
    EXPECT_EQ(l.prijs_decimals, 5);
    EXPECT_FALSE(l.calc_tarievenkoppelen);
}

// Without the text and general-data tables, and without the optional columns: quantity
// code "N", no divisor, the template's settings kept.
TEST_F(ibis_open_test, the_estimate_table_alone)
{
    write_table(folder() / "B0002.ibi",
                "cstuurk C(1); cmiddelk C(12); ctekst C(60); ceenheid C(6); fhoeveel N(12,3); "
                "fprysext N(12,3); ftotprys N(12,2)",
                {{"#", "220010", "Ontgraven", "m3", 10.0, 0.0, 100.0},
                 {" ", "T1", "Kraan", "u", 4.0, 25.0, 100.0}});
    open(folder() / "B0002.ibi");
    ASSERT_NE(active(), nullptr);
    const auto item = rows("22001000");
    // Two rows are the item alone; without a text table no description lines follow.
    ASSERT_EQ(item.size(), 2u);
    const auto build = rows("220010CC");
    ASSERT_EQ(build.size(), 1u);
    // With no current quantity to divide, the line's own 4 is its quantity and the count becomes
    // 1. The item's 10 over 4 gives 2.5, and 4 x 25 meets the total of 100, so no rounding line is
    // added.
    EXPECT_EQ(build[0].hoeveelhd, 4);
    EXPECT_EQ(build[0].aant_norm, 1);
    EXPECT_EQ(build[0].prod_norm, "2.5");
    EXPECT_EQ(text::rtrim(record("03", "000001")), "Voorbeeldwerk");
}

// An estimate table lacking a field the read needs: the message, no window.
TEST_F(ibis_open_test, a_table_without_its_fields_opens_nothing)
{
    write_table(folder() / "B0003.ibi", "cstuurk C(1); ctekst C(60)", {{"#", "Iets"}});
    // Queued before the open, because the message is asked while open() runs.
    prompts_.answer(ui::button::ok);
    open(folder() / "B0003.ibi");
    EXPECT_EQ(active(), nullptr);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("\rDit bestand is geen leesbare begroting."),
              std::string::npos);
    // A refused open must also leave no working files behind.
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
}

TEST(ibis_format_memo, paragraphs_and_breaks)
{
    using tarnok::estimates::format_memo;
    using lines = std::vector<std::string>;
    // The break falls after the last blank within the width, even though "aaa bbb" would just fit
    // in 7, and that blank stays on the line. The remaining 7 characters fit whole.
    EXPECT_EQ(format_memo("aaa bbb ccc", 7), (lines{"aaa ", "bbb ccc"}));
    // A word longer than the width has no blank to break at, so it is cut every 4 characters.
    EXPECT_EQ(format_memo("abcdefghij", 4), (lines{"abcd", "efgh", "ij"}));
    // A carriage return ends a paragraph, and one at the very end adds no empty line.
    EXPECT_EQ(format_memo("een\rtwee\r", 50), (lines{"een", "twee"}));
}

} // namespace

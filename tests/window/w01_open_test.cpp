// Lorvik calculations (W01) opened through the real open: the work data, the items, work
// packages and tariff lines, their texts and prices through the tariff list; and the
// older listing reader's rows.

#include "estimate_open_fixture.h"

#include "exchange/w01_reader.h"

#include <gtest/gtest.h>

namespace {

using namespace estimate_test;

// The map is taken by value, so setting column 2 leaves the caller's own untouched; a text the
// caller put at column 2 would be replaced by the record code.
std::string w01(const char* code, std::map<int, std::string> at)
{
    at[2] = code;
    return fixed_line(at);
}

class w01_open_test : public estimate_open_test
{
};

// The order of the records matters: 5050 names the item and the package code, 5070 gives that
// package its text and quantity, and the 5090 lines after it become its tariff rows. The code 4444
// record and the lone "x" stand in between to show that neither disturbs the package that follows.
TEST_F(w01_open_test, a_calculation_opens_with_its_packages_and_tariffs)
{
    const fs::path file = write_lines(
        docs_ / "lorvik" / "calc.w01",
        {
            w01("1020", {{7, "W123"}, {13, "Rioolwerk"}, {83, "Utrecht"}, {103, "Eerste helft"},
                            {153, "tweede helft"}, {253, "Openbaar"}}),
            w01("5030", {{7, "T100"}, {37, "Grondwerker"}, {109, "u"}, {113, "45,50"}}),
            w01("5030", {{7, "T200"}, {37, "Zand"}, {109, "m3"}, {113, "12,00"}}),
            w01("5090", {{11, "T200"}, {20, "1"}, {30, "1"}}),
            w01("7030", {{7, "220010"}, {47, "Ontgraven"}, {160, "100,00"}, {173, "m3"},
                            {181, "1.234,50"}, {207, "v"}}),
            w01("7030", {{7, "22"}, {47, "Grondwerk"}}),
            w01("7030", {{7, "910010"}, {47, "Stelpost"}, {160, "1500,00"}, {173, "EUR"},
                            {207, "N"}}),
            w01("4444", {{7, "onbekend"}}),
            "x",
            w01("5050", {{18, "220010"}, {28, "WP01"}}),
            w01("5070", {{7, "Ontgraven pakket"}, {57, "50,00"}, {70, "m3"}}),
            w01("5090", {{11, "T100"}, {20, "2"}, {30, "4"}}),
            w01("5090", {{11, "T200"}, {20, "3"}, {30, "0"}}),
            w01("7030", {{7, "999999"}, {47, "Zonder regeleinde"}}),
        },
        false);
    open(file);
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: calc");
    {
        // A stand-alone estimate in Dutch (21 % VAT): without the column a GAEB bill brings.
        xbase::table& t = app_->session().select(active()->name());
        EXPECT_EQ(t.field(t.require_field("defi_inh")).width, 3);
        EXPECT_FALSE(t.has_field("d831"));
    }

    std::vector<std::string> general;
    for (const doc_row& r : rows("01000000", "05"))
        general.push_back(r.tekst);
    // The two halves of the description, columns 103 and 153, are joined without a blank, hence
    // "helfttweede".
    EXPECT_EQ(general, (std::vector<std::string>{"Algemene gegevens", "\r", "WERK GEGEVENS:",
                                                 "Werknummer: W123", "Werknaam: Rioolwerk",
                                                 "Locatie: Utrecht",
                                                 "Omschrijving: Eerste helfttweede helft",
                                                 "Aanbesteding: Openbaar"}));

    const auto numbers = items();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "999999"), 0)
        << "the last line without a line end is lost";
    // A six-digit item number gets "00" appended as its row key: 220010 becomes 22001000. Its
    // build-up rows carry "CC" in the same place.
    const auto item = rows("22001000");
    ASSERT_EQ(item.size(), 2u);
    EXPECT_EQ(item[0].tekst.substr(0, 50), text::padr("Ontgraven", 50));
    EXPECT_EQ(item[0].hoeveelhd, 100);
    // The file has a lower-case "v"; the row holds it as a capital.
    EXPECT_EQ(item[0].code_hvh, "V");
    // An item in EUR keeps its amount in the text, right-aligned in ten places after the first 50,
    // and no quantity: 1500,00 becomes "   1500.00" and 0.
    const auto lump = rows("91001000");
    EXPECT_EQ(lump[0].tekst.substr(50), "   1500.00");
    EXPECT_EQ(lump[0].hoeveelhd, 0);
    // A number shorter than six digits is filled with blanks before the "00", so the heading "22"
    // has four blanks in its key.
    EXPECT_EQ(rows("22    00")[0].tekst, "Grondwerk") << "a heading keeps its text";

    const auto build = rows("220010CC");
    // One package row and its two tariff rows. The size is asserted first because the checks below
    // index all three.
    ASSERT_EQ(build.size(), 3u);
    EXPECT_EQ(build[0].aard_regel, "W");
    EXPECT_EQ(build[0].wpakket, "WP01");
    EXPECT_EQ(build[0].hoeveelhd, 50);
    // 50 x 2 / 4; text and unit from the tariff, the norm 100 over 25.
    EXPECT_EQ(build[1].hoofdcode, "T100");
    EXPECT_EQ(build[1].wpakket, "WP01");
    EXPECT_EQ(build[1].hoeveelhd, 25);
    // The price follows the 35-place tariff text as whole cents, right-aligned in eight places:
    // 45,50 becomes "    4550".
    EXPECT_EQ(build[1].tekst, text::padr("Grondwerker", 35) + "    4550");
    EXPECT_EQ(build[1].eenheid, "u");
    EXPECT_EQ(text::alltrim(build[1].prod_norm), "4.000");
    // 50 x 3 / 0 has no result, so the row stays with quantity 0 and adds nothing to the item's
    // price.
    EXPECT_EQ(build[2].hoeveelhd, 0) << "divisor 0";
    EXPECT_EQ(build[2].tekst, text::padr("Zand", 35) + "    1200");
    // The item priced from its build-up through the tariff list: 25 x 45.50 over 100 m3
    // is 11.375, to the cent 11.38 a unit.
    EXPECT_NEAR(item[0].calcbedrag, 1138, 0.005);
    // A tariff record before any package belongs to the start value, without quantity.
    const auto early = rows("100000CC");
    // This is the 5090 record for T200 that stands before the 5050 record. Its factors 1 and 1
    // have no package quantity to work on, so the quantity is 0.
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].hoeveelhd, 0);
}

TEST(w01_numbers, decimal_comma_without_thousands)
{
    using tarnok::estimates::getkommagetal;
    EXPECT_EQ(getkommagetal("  1500,00"), 1500);
    // A point is taken as the decimal sign and reading ends at the comma, so the result is 1.234
    // and not 1234.5. The listing reader below differs: it reads "1.500,5" as 1500.5.
    EXPECT_EQ(getkommagetal("1.234,50"), 1.234);
    // Text without a number gives 0, as an empty one does, rather than an error.
    EXPECT_EQ(getkommagetal("geen"), 0);
    EXPECT_EQ(getkommagetal(""), 0);
}

// The older listing reader: general data up to the tender date, then each line by the
// first rule that holds.
TEST(w01_listing, lines_become_rows_by_their_rule)
{
    // The line with the tender date ends the general data; the "22" after it is already a heading.
    // The last line, with "%" in column 83, yields no row at all.
    const std::vector<std::string> listing{
        "  Werk 12   ",
        "datum aanbesteding (dd/mm/jj)... 01/02/03",
        fixed_line({{1, "22"}, {8, "Grondwerk"}}),
        fixed_line({{1, "1"}, {6, "x"}, {8, "Ontgraven"}, {85, "1.500,5"}, {99, "m3"}}),
        fixed_line({{8, "met afvoer"}}),
        fixed_line({{8, "100200"}, {14, "Pakket graven"}, {85, "12,5"}, {99, "m3"}}),
        fixed_line({{8, "12345"}, {14, "Kraan"}, {34, "2"}, {46, "1,5"}, {55, "2.000,25"},
                    {67, "u"}, {71, "45,5"}, {83, "x"}}),
        fixed_line({{8, "12346"}, {14, "Schop"}, {55, "5"}, {67, "u"}, {71, "1"}}),
        fixed_line({{8, "12345"}, {14, "Procent"}, {83, "%"}}),
    };
    const auto rows = tarnok::estimates::listing_rows(listing);
    std::vector<std::string> seen;
    // Each row is flattened to one string so that a mismatch shows whole rows. The trimming takes
    // blanks but leaves the "\r" that ends a general text, which the expected rows therefore
    // contain.
    for (const auto& r : rows)
        seen.push_back(r.part + "|" + r.key + "|" + text::rtrim(r.tekst) + "|" +
                       text::alltrim(text::str(r.hoeveelhd, 12, 2)) + "|" + r.hoofdcode + "|" +
                       r.wpakket);
    // The heading and the item each come out twice, while the continuation "met afvoer" comes once
    // under the item's key with quantity 0. Position 1 under heading 22 becomes 22001000. Package
    // 100200 becomes 100200001, which its tariff rows repeat, and tariff 12345 gets a 1 after its
    // third digit: 123145.
    const std::vector<std::string> expected{
        "05|01|Algemene gegevens.|0.00||",
        "05|01000000|Algemene gegevens|0.00||",
        "05|01000000|\r|0.00||",
        "05|01000000|Werk 12\r|0.00||",
        "05|01000000|datum aanbesteding (dd/mm/jj)... 01/02/03\r|0.00||",
        "23|22    00|Grondwerk|0.00||",
        "23|22    00|Grondwerk|0.00||",
        "23|22001000|Ontgraven|1500.50||",
        "23|22001000|Ontgraven|1500.50||",
        "23|22001000|met afvoer|0.00||",
        "23|220010CC|Pakket graven|12.50||100200001",
        "23|220010CC|" + text::padr("Kraan", 35) + "    4550|2000.25|123145|100200001",
        "23|220010CC|" + text::padr("Schop", 35) + "     100|5.00|123146|100200001",
    };
    EXPECT_EQ(seen, expected);
    // The production as read, else the package's quantity over the line's: 12,5 / 5.
    ASSERT_EQ(rows.size(), expected.size());
    // Counted from the end, which is valid only because the size was asserted just before.
    const auto& kraan = rows[rows.size() - 2];
    EXPECT_EQ(kraan.prod_norm, "   1.500");
    EXPECT_EQ(kraan.aant_norm, 2);
    EXPECT_EQ(rows.back().prod_norm, "   2.500");
}

} // namespace

/*
 * Checks two spreadsheet importers, one for tariffs and one for work packages, by writing an .xls
 * file from rows in the code, importing it into set 0 and comparing the rows. sheet makes the
 * file, run queues the file choice and the button for the closing message and calls the importer,
 * and of_level picks the rows of tariffs (00) or packages (01). The order of the two imports
 * matters: packages link to tariffs already in the set, so grouped_sample_tariffs runs first where
 * links and prices are expected.
 */
#include "import_fixture.h"

#include "imports/tariff_imports.h"
#include "platform/office/xls_writer.h"

namespace imports_test {
namespace {

// A row of cells by column letter: a text, or a number when it is one.
using sheet_line = std::vector<std::pair<char, std::string>>;

class rvld : public import_fixture
{
protected:
    fs::path sheet(const std::string& name, const std::vector<sheet_line>& lines)
    {
        office::xls_writer w;
        for (int r = 0; r < static_cast<int>(lines.size()); ++r)
            for (const auto& [column, value] : lines[r]) {
                char* end = nullptr;
                const double n = std::strtod(value.c_str(), &end);
                // A value counts as a number when strtod uses up the whole text: 001 becomes 1,
                // while m1 stays text. The empty text is ruled out first, since strtod would stop
                // at its end as well and yield 0.
                if (!value.empty() && end && *end == 0)
                    w.number(r, column - 'A', n);
                else
                    w.text(r, column - 'A', value);
            }
        const fs::path file = root_ / name;
        EXPECT_TRUE(w.save(file));
        return file;
    }
    // Both importers end with one message, after success as after failure, so a button is queued
    // in either case.
    bool run(bool (*importer)(const tarnok::import_env&, double), const fs::path& file)
    {
        prompter_.answer_file(ui::file_choice{file.string()});
        prompter_.answer(ui::button::ok);
        return importer(env_, 0);
    }
    std::string message() const { return prompter_.questions.back().text; }
    std::vector<std::string> of_level(const std::string& level, const std::vector<std::string>& f)
    {
        std::vector<std::string> out;
        // The filter looks at the start of the row text, so nivo has to be the first field in f.
        for (const std::string& r : rows("tari", 0, f))
            if (r.starts_with("nivo=" + level + "|")) out.push_back(r);
        return out;
    }
    std::string today() const { return text::date::today().dtos(); }
    // Tariffs T 100 (45), T 200 (99.75) and T 300 (17.95) as the tariff sheet brings them in:
    // the group and the product number make "T    100".
    void grouped_sample_tariffs()
    {
        // The number is the group in five characters followed by the product, so T and 100 give T,
        // four blanks and 100.
        const std::vector<sheet_line> tariffs = {
            {{'A', "Waterbedrijf Hessendam"}},
            {{'A', "hfdgrp"}, {'B', "produkt"}},
            {{'A', "T"}, {'B', "100"}, {'C', "Graven"}, {'E', "45"}},
            {{'A', "T"}, {'B', "200"}, {'C', "Leggen"}, {'E', "99.75"}},
            {{'A', "T"}, {'B', "300"}, {'C', "Aanvullen"}, {'E', "17.95"}},
        };
        ASSERT_TRUE(run(tarnok::imp_rvldtarieven, sheet("tarieven.xls", tariffs)));
    }
    const std::vector<std::string> fields_ = {"nivo",       "nummer",   "kop",   "opmerking",
                                              "eenheid_c",  "bedrag",   "btw_code",
                                              "prijsindex", "type",     "hoeveelhd", "datum"};
};

// F gives btw_code (Laag 2, g 1, X or nothing 0), H prijsindex, J type, and a J in column N makes
// a heading. A row without a group is skipped and a repeated number keeps its first row. The group
// is cut to five characters: 123456 and 7 give 123457.
const std::vector<sheet_line> tariff_sheet = {
    {{'A', "Waterbedrijf Hessendam"}},
    {{'A', " hfdgrp "}, {'B', "produkt"}},
    {{'A', "12"}, {'B', "345"}, {'C', "Buis"}, {'D', "m1"}, {'E', "12.5"}, {'F', "Laag"},
     {'H', "7"}, {'J', "3"}},
    {{'A', "10"}, {'B', "1"}, {'C', "Groep tien"}, {'N', "J"}},
    {{'B', "99"}, {'C', "zonder groep"}},
    {{'A', "12"}, {'B', "345"}, {'C', "Tweede keer"}},
    {{'A', "10"}, {'B', "2"}, {'C', "Arbeid"}, {'D', "uur"}, {'E', "40"}, {'F', "g"},
     {'J', "1"}},
    {{'A', "123456"}, {'B', "7"}, {'C', "Lange groep"}, {'E', "1"}, {'F', "X"}},
};

TEST_F(rvld, tariff_sheet_replaces_the_sets_tariffs_in_group_order)
{
    const auto packages_before = of_level("01", fields_);
    ASSERT_TRUE(run(tarnok::imp_rvldtarieven, sheet("tarieven.xls", tariff_sheet)));
    EXPECT_EQ(message(), "Klaar met het importeren van de Waterbedrijf Hessendam tarieven");
    const std::string d = "datum=" + today() + "|";
    EXPECT_EQ(of_level("00", fields_),
              (std::vector<std::string>{
                  "nivo=00|nummer=10   1|kop=1|opmerking=Groep tien|eenheid_c=|bedrag=0|"
                  "btw_code=0|prijsindex=0|type=0|hoeveelhd=0|" + d,
                  "nivo=00|nummer=10   2|kop=0|opmerking=Arbeid|eenheid_c=uur|bedrag=40|"
                  "btw_code=1|prijsindex=0|type=1|hoeveelhd=0|" + d,
                  "nivo=00|nummer=12   345|kop=0|opmerking=Buis|eenheid_c=m1|bedrag=12.5|"
                  "btw_code=2|prijsindex=7|type=3|hoeveelhd=0|" + d,
                  "nivo=00|nummer=123457|kop=0|opmerking=Lange groep|eenheid_c=|bedrag=1|"
                  "btw_code=0|prijsindex=0|type=0|hoeveelhd=0|" + d}));
    EXPECT_EQ(of_level("01", fields_), packages_before);
}

TEST_F(rvld, a_sheet_without_header_row_or_no_sheet_changes_nothing)
{
    const auto before = table_files();
    std::vector<sheet_line> no_header = tariff_sheet;
    // Takes out the row with hfdgrp and produkt; the tariff rows stay, so the refusal is due to
    // the header alone.
    no_header.erase(no_header.begin() + 1);
    ASSERT_FALSE(run(tarnok::imp_rvldtarieven, sheet("tarieven.xls", no_header)));
    EXPECT_EQ(message(), "Het gekozen bestand bevat geen gegevens die ingelezen kunnen worden.");
    // The same message also covers a file that is no workbook, here with the other importer.
    write_file(root_ / "kapot.xls", "geen werkmap");
    ASSERT_FALSE(run(tarnok::imp_rvldwerkpakketten, root_ / "kapot.xls"));
    EXPECT_EQ(message(), "Het gekozen bestand bevat geen gegevens die ingelezen kunnen worden.");
    EXPECT_EQ(table_files(), before);
}

const std::vector<sheet_line> package_sheet = {
    {{'B', " stuklijst "}},
    // A component before the first package belongs to none.
    {{'M', "T"}, {'N', "100"}, {'Q', "1"}},
    {{'A', "W1"}, {'B', "001"}, {'C', "Sleuf"}, {'D', "m1"}, {'F', "L"}, {'G', "3"}, {'I', "4"},
     {'M', "T"}, {'N', "100"}, {'Q', "0.5"}},
    {{'M', "T"}, {'N', "200"}, {'Q', "3"}},
    // The same component again: neither row nor amount.
    {{'M', "T"}, {'N', "100"}, {'Q', "9"}},
    // Not a tariff of the set: skipped.
    {{'M', "X"}, {'N', "1"}, {'Q', "1"}},
    {{'A', "W1"}, {'B', "001"}, {'M', "T"}, {'N', "300"}, {'Q', "1"}},
    {{'A', "W1"}, {'B', "002"}, {'C', "Zonder"}, {'M', "T"}, {'N', "999"}, {'Q', "0"}},
    {{'A', "W2"}, {'B', "1"}, {'C', "Nul"}, {'M', "T"}, {'N', "100"}, {'Q', "0"}},
};

TEST_F(rvld, package_sheet_links_the_sets_tariffs_and_sums_their_prices)
{
    grouped_sample_tariffs();
    const auto tariffs_before = of_level("00", fields_);
    ASSERT_TRUE(run(tarnok::imp_rvldwerkpakketten, sheet("pakketten.xls", package_sheet)));
    EXPECT_EQ(message(), "Klaar met het importeren van de Waterbedrijf Hessendam werkpakketten");
    const std::string d = "datum=" + today() + "|";
    const std::vector<std::string> f = {"nivo", "nummer",   "kop",      "opmerking",  "eenheid_c",
                                        "bedrag", "bedragex", "btw_code", "prijsindex", "type",
                                        "hoeveelhd"};
    EXPECT_EQ(of_level("01", f),
              (std::vector<std::string>{
                  "nivo=01|nummer=W1|kop=1|opmerking=|eenheid_c=|bedrag=0|bedragex=0|"
                  "btw_code=0|prijsindex=0|type=0|hoeveelhd=0|",
                  // 0.5 x 45 + 3 x 99.75 + 1 x 17.95, unrounded.
                  "nivo=01|nummer=W1   1|kop=0|opmerking=Sleuf|eenheid_c=m1|bedrag=339.7|"
                  "bedragex=339.7|btw_code=2|prijsindex=3|type=4|hoeveelhd=1|",
                  "nivo=01|nummer=W1   2|kop=0|opmerking=Zonder|eenheid_c=|bedrag=0|"
                  "bedragex=0|btw_code=0|prijsindex=0|type=0|hoeveelhd=1|",
                  // "W2" begins with no "W1": a heading of its own.
                  "nivo=01|nummer=W2|kop=1|opmerking=|eenheid_c=|bedrag=0|bedragex=0|"
                  "btw_code=0|prijsindex=0|type=0|hoeveelhd=0|",
                  "nivo=01|nummer=W2   1|kop=0|opmerking=Nul|eenheid_c=|bedrag=0|bedragex=0|"
                  "btw_code=0|prijsindex=0|type=0|hoeveelhd=1|"}));
    // productie is one divided by the quantity: 0.5 gives 2 and 3 gives 0.333333. For a quantity
    // of 0 it stays 0 instead of being divided. T 999 is no tariff of the set, so the package
    // Zonder has no link.
    EXPECT_EQ(rows("pm", 0, {"wpakket", "tarief", "hoeveelhd", "productie"}),
              (std::vector<std::string>{
                  "wpakket=W1   1|tarief=T    100|hoeveelhd=0.5|productie=2|",
                  "wpakket=W1   1|tarief=T    200|hoeveelhd=3|productie=0.333333|",
                  "wpakket=W1   1|tarief=T    300|hoeveelhd=1|productie=1|",
                  "wpakket=W2   1|tarief=T    100|hoeveelhd=0|productie=0|"}));
    EXPECT_EQ(of_level("00", fields_), tariffs_before);
}

TEST_F(rvld, packages_before_their_tariffs_get_no_build_up_and_no_price)
{
    // No sample tariffs are loaded here, so none of the components is found: the packages come in
    // with price 0 and without links in pm.
    ASSERT_TRUE(run(tarnok::imp_rvldwerkpakketten, sheet("pakketten.xls", package_sheet)));
    EXPECT_TRUE(rows("pm", 0, {"wpakket"}).empty());
    for (const std::string& r : of_level("01", {"nivo", "bedrag"}))
        EXPECT_EQ(r, "nivo=01|bedrag=0|");
}

// The header row is the first that either column names; the rows above it are dropped.
TEST_F(rvld, the_header_row_is_found_by_either_column)
{
    struct header
    {
        const char* why;
        sheet_line row;
    };
    // In each case one cell is recognised and the other is not. The first shows that case and
    // trailing text do not matter, the second that blanks around the name do not.
    const header cases[] = {
        {"group column alone, begun with its name", {{'A', "HfdGrp nr"}, {'B', "nummer"}}},
        {"product column alone, with blanks", {{'A', "groep"}, {'B', "  Produkt "}}},
    };
    std::vector<std::string> first;
    for (const header& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<sheet_line> lines = tariff_sheet;
        // The header is replaced while it is still at index 1; the insert after it moves
        // everything down by one.
        lines[1] = c.row;
        // Above the header a row that would be a tariff.
        lines.insert(lines.begin(), sheet_line{{'A', "99"}, {'B', "1"}, {'C', "Boven de kop"}});
        // Each pass replaces the tariffs of the pass before, so the expected rows are the same
        // four. A row for 99 and 1 would mean that the import took in what lies above the header.
        ASSERT_TRUE(run(tarnok::imp_rvldtarieven, sheet("tarieven.xls", lines)));
        const auto got = of_level("00", {"nivo", "nummer", "opmerking"});
        EXPECT_EQ(got, (std::vector<std::string>{"nivo=00|nummer=10   1|opmerking=Groep tien|",
                                                 "nivo=00|nummer=10   2|opmerking=Arbeid|",
                                                 "nivo=00|nummer=12   345|opmerking=Buis|",
                                                 "nivo=00|nummer=123457|opmerking=Lange groep|"}));
    }
}

// Quantities of three decimals: the sum keeps what rounding to cents would lose.
TEST_F(rvld, the_package_sum_is_not_rounded)
{
    grouped_sample_tariffs();
    // The exact sum is 5.97735 + 0.045 = 6.02235; rounded to cents it would be 6.02. The header in
    // capitals must be found as well.
    const std::vector<sheet_line> lines = {
        sheet_line{{'B', "STUKLIJST"}},
        sheet_line{{'A', "W1"}, {'B', "1"}, {'C', "Fijn"}, {'M', "T"}, {'N', "300"}, {'Q', "0.333"}},
        sheet_line{{'M', "T"}, {'N', "100"}, {'Q', "0.001"}}};
    ASSERT_TRUE(run(tarnok::imp_rvldwerkpakketten, sheet("pakketten.xls", lines)));
    // 0.333 x 17.95 + 0.001 x 45
    EXPECT_EQ(of_level("01", {"nivo", "nummer", "bedrag", "bedragex"}),
              (std::vector<std::string>{"nivo=01|nummer=W1|bedrag=0|bedragex=0|",
                                        "nivo=01|nummer=W1   1|bedrag=6.02235|bedragex=6.02235|"}));
}

} // namespace
} // namespace imports_test

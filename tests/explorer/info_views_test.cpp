/*
 * Checks the rows that the catalogue, element, supplier and risk views put in a pane, along with
 * the text wrapping, fill-in and number rules. A view function fills the pane from an environment
 * of session, globals, data and folder, and shown() flattens the pane rows into strings that are
 * compared whole. Selections go through pane_.selecteren, which changes the row images and leaves
 * the choice in globals_, the object the pane was built on. A test that draws several views
 * empties the pane's rows and columns between them, and sets currentalias before it selects.
 */
#include "app/settings/rawglobals.h"
#include "explorer/info_views.h"
#include "explorer/olelist.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"

#include "../masterdata/calcset_entry.h"
#include "../masterdata/element_entry.h"
#include "../masterdata/simple_entry.h"
#include "../plans/risk_entry.h"
#include "../shipped_tables.h"
#include "masterdata/forms/onderbouwing_page.h"
#include "tables.h"
#include "test_app.h"

namespace {

using explorer_test::cells;
using strings = std::vector<std::string>;
using treeview::report_view;

TEST(info_rules, wrapping_fill_ins_and_numbers)
{
    // Without a blank there is no place to break, so the text is cut at the width itself: 60
    // characters, then the remaining 5.
    const std::string sixty_five(65, 'x');
    EXPECT_EQ(tarnok::wrap_text(sixty_five, 60), (strings{std::string(60, 'x'), "xxxxx"}));
    EXPECT_EQ(tarnok::wrap_text("kort", 60), strings{"kort"});
    // "aaaa bbbb" is exactly 9 characters, yet the break falls after "aaaa": the blank has to lie
    // within the first 9 characters, and the last one there is at index 4. The rest, "bbbb cccc",
    // fits as a whole.
    EXPECT_EQ(tarnok::wrap_text("aaaa bbbb cccc", 9), (strings{"aaaa", "bbbb cccc"}));
    EXPECT_EQ(tarnok::wrap_text("aa\nbb cccccc", 9), (strings{"aa", "bb cccccc"}));
    EXPECT_EQ(tarnok::wrap_text("ëëëë ëëëë", 5), (strings{"ëëëë", "ëëëë"})); // characters
    // An open brace without a closing one gives a blank and five dots; the second blank in the
    // result is the text's own. Closed braces give as many dots as they hold stars, with a blank
    // on either side.
    EXPECT_EQ(tarnok::fill_in_marks("afvoeren naar {"), "afvoeren naar  .....");
    EXPECT_EQ(tarnok::fill_in_marks("lengte {***} m"), "lengte  ...  m");
    EXPECT_EQ(tarnok::fill_in_marks("   "), ".....");
    EXPECT_EQ(tarnok::nformat(12.345, 8, 2), "12,35");
    // With two decimals the number takes 10 characters and with one still 9, so it is rounded to a
    // whole number of 7. Nine digits cannot fit in 8 even without decimals and give stars; a
    // negative that rounds to zero loses its sign.
    EXPECT_EQ(tarnok::nformat(1234567.5, 8, 2), "1234568"); // the decimals give way
    EXPECT_EQ(tarnok::nformat(123456789, 8, 2), "********");
    EXPECT_EQ(tarnok::nformat(-0.004, 8, 2), "0,00");
}

// A base class, so that test_app() runs before the tables base and before the fixture's members,
// the pane among them. Bases are constructed in the order in which the fixture lists them; keep
// this one ahead of the tables.
struct app_first
{
    app_first() { test_app(); }
};

class info_views : public ::testing::Test, protected app_first, protected explorer_test::tables
{
protected:
    info_views() : globals_("ABCjan", {}), data_(s, folder) {}

    tarnok::info_env env() { return {s, globals_, data_, folder}; }

    // Per row: tag, mark and the texts of its columns from `first` on, joined by "|".
    strings shown(int first = 0) const
    {
        // The tag and the image come first even when `first` skips columns, so a row without
        // either starts with "::". With nine columns, shown(1) gives eight texts and seven bars.
        strings out;
        for (int i = 0; i < pane_.row_count(); ++i) {
            const auto* r = pane_.row_at(i);
            std::string line = report_view::tag(r) + ":" + report_view::image(r) + ":";
            for (int c = first; c < pane_.columnCount(); ++c)
                line += (c > first ? "|" : "") + report_view::text(r, c);
            out.push_back(line);
        }
        return out;
    }

    // Set 5 and its elements as a user enters them in the element windows: tariffs on level
    // 00, work packages on 01 built up from them. T4's quantity is typed while W1 has none
    // yet, so its production stays 0; W0's quantity goes after its build-up was typed; T3
    // is typed though no such element exists.
    void make_elements()
    {
        using col = tarnok::onderbouwing_page::column;
        using element_entry::component;
        copy_shipped_tables(folder, {"_element", "_koppeling", "nivo", "calcsets"});
        calcset_entry::enter_active_set(folder, 5);
        const auto tariff = [](const char* number, const char* remark, const char* price) {
            return element_entry::element{
                number, {{"opmerking", remark}, {"eenheid_c", "st"}, {"bedrag", price}}};
        };
        element_entry::enter_elements(folder, 5, "00",
                                      {tariff("T1", "Graafmachine", "10"),
                                       tariff("T2", "Buis", "4"), tariff("T4", "Zand", "7"),
                                       tariff("T5", "Nul", "3")});
        // Each build-up line gets "1" in col_kader and one further cell, either the production or
        // the quantity; the test data needs both ways of entry.
        const auto line = [](const char* number, int cell, const char* typed) {
            return component{5, "00", number, {{col::col_kader, "1"}, {cell, typed}}};
        };
        const auto package = [](const char* number, const char* remark, const char* quantity,
                                std::vector<component> build_up) {
            return element_entry::element{
                number,
                {{"opmerking", remark}, {"eenheid_c", "st"}, {"hoeveelhd", quantity}},
                std::move(build_up)};
        };
        element_entry::enter_elements(
            folder, 5, "01",
            {package("W1", "Riool leggen", "0", {line("T4", col::col_hoeveelheid, "3")}),
             package("W0", "Zonder hoeveelheid", "3", {line("T1", col::col_productie, "1")})});
        element_entry::change_element(folder, 5, "01", "W1", {{"hoeveelhd", "2"}});
        element_entry::change_element(folder, 5, "01", "W0", {{"hoeveelhd", "0"}});
        // Typed only now that W1 has quantity 2, so T2's quantity 5 gives a production of 2 / 5 =
        // 0,40. Done before the change above, it would stay 0 as T4's does.
        element_entry::extend_element(
            folder, 5, "01", "W1",
            {line("T1", col::col_productie, "2"), line("T2", col::col_hoeveelheid, "5"),
             line("T3", col::col_hoeveelheid, "1"), line("T5", col::col_hoeveelheid, "0")});
        s.open(folder / "_element.dbf", "tari");
        s.open(folder / "_koppeling.dbf", "pm");
        s.open(folder / "calcsets.dbf", "calcsets");
    }

    // The order of these members matters: pane_ takes the address of globals_, which therefore has
    // to be constructed before it and destroyed after it.
    tarnok::rawglobals globals_;
    tarnok::data data_;
    tarnok::olelist pane_{&globals_};
};

TEST_F(info_views, catalogue_main_code_with_marks_and_free_rows)
{
    make_catalogue();
    // A tag is two characters for the positions and two for the contents: 3001 is content 1 at
    // position 3, and 1234 in the next test is contents 3 and 4 at positions 1 and 2. Rows with an
    // empty tag carry no mark.
    tarnok::catalogue_view(pane_, env(), "221010");
    EXPECT_EQ(pane_.columnCount(), 9);
    // Contents 01 and 11 start checked (the first deficodes); "0-" carries no digits.
    EXPECT_EQ(shown(1), (strings{
                            "::||||||Ontgraven van grond|m3",
                            "::||||||Ontgraven van grond in den droge|",
                            "1001:checked:1||||||grondsoort: klei|",
                            "::||||||met keien|",
                            "1002:unchecked:2||||||grondsoort: zand|",
                            "::||||||Kies de grondsoort.|",
                            "1011:checked:1||||||grondsoort: veen|",
                            "1009:unchecked:9||||||.....|",
                            "3001:checked:||1||||in depot|",
                            "3003:unchecked:||3||||afvoeren over  ...  km|",
                            "::||||||naar een erkende verwerker  .....|",
                            "3009:unchecked:||9||||.....|",
                        }));
    // One mark per position: choosing 02 clears the other contents of position 1.
    pane_.currentalias = "CAT";
    pane_.selecteren(pane_.row_at(4));
    // The choice is a run of four-character tags without a separator, a new one going to the end.
    // 1001 and 1011 fell out with the click on 1002, while 3001 was marked from the start and
    // keeps its place in front.
    EXPECT_EQ(globals_.deficodesgeselecteerd, "30011002");
    pane_.selecteren(pane_.row_at(8)); // off
    EXPECT_EQ(globals_.deficodesgeselecteerd, "1002");
    pane_.selecteren(pane_.row_at(8)); // on again
    EXPECT_EQ(globals_.deficodesgeselecteerd, "10023001");
    pane_.selecteren(pane_.row_at(4));
    pane_.selecteren(pane_.row_at(8));
    EXPECT_EQ(globals_.deficodesgeselecteerd, ""); // none: differs from "XX"
}

TEST_F(info_views, catalogue_headings_two_positions_and_long_lines)
{
    make_catalogue();
    tarnok::catalogue_view(pane_, env(), "221020");
    EXPECT_EQ(shown(1)[1], "1234:unchecked:3|4|||||klei naar stort|");
    EXPECT_EQ(shown(1)[3], "1299:unchecked:9|9|||||.....|");
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::catalogue_view(pane_, env(), "221050");
    // Columns 7 and 8 alone, the text and the unit. The tag and the mark stand on the row with the
    // first 60 characters of the wrapped text.
    const strings rows = shown(7);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[1], "1001:checked:" + std::string(60, 'a') + "|");
    pane_.clear_rows();
    pane_.clear_columns();
    // The length of the code picks the level: six digits show the text of one main code, four list
    // the main codes below it, two the groups below that chapter.
    tarnok::catalogue_view(pane_, env(), "2210");
    EXPECT_EQ(shown(), (strings{"::221010|Ontgraven van grond|m3", "::221020|Afvoeren|gld",
                                "::221030|Alleen positie drie|m2", "::221040|Zonder deficodes|",
                                "::221050|Lange regel|"}));
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::catalogue_view(pane_, env(), "22");
    EXPECT_EQ(shown(), strings{"::2210|Ontgraven en aanvullen"});
    // With this setting off, the first deficode of a position starts unchecked; 3001 of 221010
    // started checked in the test above, where it was left as it was.
    globals_.iseerstedeficodes = false;
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::catalogue_view(pane_, env(), "221030");
    EXPECT_EQ(shown(1)[1], "3001:unchecked:||1||||drie een|");
}

TEST_F(info_views, element_build_up_and_part_prices)
{
    make_elements();
    ASSERT_TRUE(tarnok::element_view(pane_, env(), 5, "01", "W1"));
    // Rows come in order of number, not of entry. T3, which has no element, and T5, with quantity
    // 0, are left out, but T4 stays with production 0 and a part price of 0. The last column is
    // the price per unit of W1: T1 gives 10 / 2 = 5,00 and T2 gives 4 / 0,40 = 10,00.
    EXPECT_EQ(shown(), (strings{"T1:checked:|T1|Graafmachine|st|1,00|2,00|10,00|5,00",
                                "T2:checked:|T2|Buis|st|1,00|0,40|4,00|10,00",
                                "T4:checked:|T4|Zand|st|1,00|0,00|7,00|0,00"}));
    pane_.clear_rows();
    pane_.clear_columns();
    ASSERT_TRUE(tarnok::element_view(pane_, env(), 5, "01", "W0"));
    // W0's quantity is 0 now, so there is nothing to divide by: the line shows the full 3 x 10 =
    // 30,00 from the time the quantity was 3.
    EXPECT_EQ(shown(), strings{"T1:checked:|T1|Graafmachine|st|1,00|1,00|10,00|30,00"});
    pane_.clear_rows();
    pane_.clear_columns();
    EXPECT_FALSE(tarnok::element_view(pane_, env(), 5, "01", "ONBEKEND"));
    EXPECT_EQ(pane_.row_count(), 0);
}

TEST_F(info_views, supplier_prices_and_the_choice)
{
    make_elements();
    // The prices of two suppliers of T1 and one of T2 typed on the element window's supplier
    // page; only L1 is entered in the suppliers' window.
    copy_shipped_tables(folder, {"levprijs", "reken"});
    element_entry::supply_element(folder, 5, "00", "T1", {{"L1", "9.5"}, {"LX", "9"}});
    element_entry::supply_element(folder, 5, "00", "T2", {{"L1", "1"}});
    simple_entry::enter_row(folder, "frmleverancier",
                            {{"nummer", "L1"}, {"omschrijf", "Leverancier Een"}});
    globals_.levprijzen = false;
    tarnok::element_view(pane_, env(), 5, "00", "T1");
    EXPECT_EQ(pane_.columnCount(), 8); // the build-up view, empty
    globals_.levprijzen = true;
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::element_view(pane_, env(), 5, "00", "T1");
    // The standard price has an empty tag and starts checked. LX has a price but no entry among
    // the suppliers, so its number stands in for the name.
    ASSERT_EQ(shown(), (strings{":checked:|Standaardprijs|10,00",
                                "L1:unchecked:|Leverancier Een|9,50", "LX:unchecked:|LX|9,00"}));
    EXPECT_TRUE(pane_.selecteereen);
    pane_.currentalias = "TARI";
    pane_.selecteren(pane_.row_at(2));
    EXPECT_EQ(globals_.verkennerselect, "LX");
    // Both ":unchecked:" and "LX:checked:" are 11 characters, so the cut keeps just the tag and
    // the mark. Choosing a supplier takes the mark off the standard price.
    EXPECT_EQ(shown()[0].substr(0, 11), ":unchecked:");
    EXPECT_EQ(shown()[2].substr(0, 11), "LX:checked:");

    // Tables named in upper case, as a case-blind system wrote them, are the same tables.
    for (const char* stem : {"levprijs", "reken"}) {
        // Closed before the renaming, so that the next view has to find the files by name again
        // instead of reading on through an open table. The .cdx index is renamed along with its
        // .dbf.
        s.close(stem);
        for (const char* ext : {".dbf", ".cdx"})
            std::filesystem::rename(folder / (std::string(stem) + ext),
                                    folder / text::upper_ascii(std::string(stem) + ext));
    }
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::element_view(pane_, env(), 5, "00", "T1");
    // Drawn anew, the view marks the standard price again, although LX was chosen before.
    EXPECT_EQ(shown(), (strings{":checked:|Standaardprijs|10,00",
                                "L1:unchecked:|Leverancier Een|9,50", "LX:unchecked:|LX|9,00"}));
}

TEST_F(info_views, risk_memo_lines_and_main_codes)
{
    // Two risks entered in the sample's own library through its screen's stores, beside the
    // sample's risks: 4.1 with its first lines of text and two main codes, 4.2 with a third.
    copy_shipped_tables(folder, {"vgplan31", "vgplan32"});
    {
        xbase::table* risks = tarnok::document::open_risk_library(s, folder, false);
        xbase::table* links = tarnok::document::open_risk_links(s, folder, false);
        // Both pointers are dereferenced below, so the test stops here if either library failed to
        // open.
        ASSERT_TRUE(risks && links);
        ASSERT_TRUE(enter_risk(*risks, *links,
                               {"4.1",
                                "U",
                                {{"knelpunt", "Instorten\r\nvan de sleuf\r\n"},
                                 {"maatregel", "Talud"},
                                 {"verantw", "Uitvoerder"}},
                                {{"221010", "Ontgraven"}, {"221030", "Drie"}}}));
        ASSERT_TRUE(enter_risk(*risks, *links, {"4.2", "U", {}, {{"221020", "Anders"}}}));
        s.close("vgplan");
        s.close("vgplan32");
    }
    tarnok::risk_view(pane_, env(), "VGPLAN", "4.1U");
    // Each line of a memo gets its own row with the label on the first only, and the closing line
    // break adds no empty row. Empty fields keep their label row, and 221020 is absent because it
    // belongs to 4.2.
    EXPECT_EQ(shown(),
              (strings{"::Risico:|Instorten", "::|van de sleuf", "::Maatregel:|Talud",
                       "::Verantwoordelijke:|Uitvoerder", "::Overleggen:|", "::Opmerking:|",
                       "::Fase:|U", "::Hoofdcodes|221010  Ontgraven", "::|221030  Drie"}));
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::risk_view(pane_, env(), "VGPLAN", "U"); // a phase node
    EXPECT_EQ(pane_.row_count(), 0);
    EXPECT_EQ(pane_.columnCount(), 2);
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::risk_view(pane_, env(), "VGPLAN", "4.1*"); // a search result: any phase
    EXPECT_EQ(shown()[0], "::Risico:|Instorten");
}

} // namespace

#include "explorer/explorer_search.h"
#include "explorer/search_match.h"

#include "../app/sample_data_lock.h"
#include "../delivered_time_norms.h"
#include "../masterdata/calcset_entry.h"
#include "../masterdata/element_entry.h"
#include "../masterdata/simple_entry.h"
#include "../plans/retyped_row.h"
#include "../plans/risk_entry.h"
#include "../shipped_tables.h"
#include "explorer/document_copy.h"
#include "tables.h"
#include "writing_windows.h"

#include <chrono>

namespace {

using explorer_test::cells;
using strings = std::vector<std::string>;

TEST(pattern_match, asterisks_and_question_marks_over_characters)
{
    struct
    {
        const char* field;
        const char* text;
        bool hit;
    } cases[] = {
        {"ONTGRAVEN VAN GROND IN DEN DROGE", "GROND*DROGE", true},
        {"ONTGRAVEN VAN GROND IN DEN DROGE", "DROGE*GROND", false}, // order counts
        {"GRONDSOORT: ZAND", "GR?NDSOORT*ZAND", true},
        {"GRONDSOORT: ZAND", "GR?NDSOORT", false}, // no asterisk: "?" is a character
        {"GR?NDSOORT", "GR?NDSOORT", true},        // contained as typed
        {"FINANCIËLE ZAKEN", "FINANCI?LE*", true}, // one character, two bytes
        {"AB", "A*B*", true},                      // a star may stand for nothing
        {"AAAB", "*A*A*A*B", true},
        {"AAAA", "*A*A*A*B", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::contains_or_matches(c.field, c.text), c.hit)
            << c.field << " / " << c.text;
    EXPECT_TRUE(tarnok::pattern_match("ABC", "A?C"));
    EXPECT_FALSE(tarnok::pattern_match("ABCD", "A?C")); // the whole field
}

TEST(pattern_match, a_many_star_pattern_over_a_long_memo_is_quick)
{
    const std::string memo(200000, 'A');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(tarnok::contains_or_matches(memo, "*A*A*A*A*B"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(search_history, a_search_keeps_case_a_paste_does_not)
{
    strings h;
    tarnok::put_in_history(h, "KLEI", false);
    tarnok::put_in_history(h, "ZAND", false);
    tarnok::put_in_history(h, "KLEI", false);
    EXPECT_EQ(h, (strings{"KLEI", "ZAND"}));
    tarnok::put_in_history(h, "klei", false); // a search in other case adds one
    EXPECT_EQ(h, (strings{"klei", "KLEI", "ZAND"}));
    tarnok::put_in_history(h, "Zan", true); // a paste drops what begins with it, any case
    EXPECT_EQ(h, (strings{"Zan", "klei", "KLEI"}));
    tarnok::put_in_history(h, "KL", false); // later entries beginning with it go
    EXPECT_EQ(h, (strings{"KL", "Zan", "klei"}));
}

class explorer_search : public ::testing::Test, protected explorer_test::tables
{
protected:
    tarnok::search_outcome run(tarnok::search_choices c)
    {
        c.data_folder = folder;
        return tarnok::run_search(s, c);
    }
    static strings column(const tarnok::search_outcome& o, std::size_t i)
    {
        strings out;
        for (const auto& r : o.rows)
            out.push_back(r.at(i));
        return out;
    }
};

TEST_F(explorer_search, catalogue_cases)
{
    make_catalogue();
    struct
    {
        const char* why;
        const char* text;
        const char* in;
        const char* where;
        strings codes;
    } cases[] = {
        {"a main code once, whichever of its lines hold the text",
         "KLEI",
         "Omschrijving",
         "Gehele hoofdcodeteksten",
         {"221010", "221020", "221040"}},
        {"a pattern across a line",
         "GROND*ZAND",
         "Omschrijving",
         "Gehele hoofdcodeteksten",
         {"221010"}},
        {"titles only", "AFVOEREN", "Omschrijving", "Titels", {"221020"}},
        {"a title pattern", "A?VOEREN*", "Omschrijving", "Titels", {"221020"}},
        {"numbers that begin with the digits",
         "2210",
         "Nummer",
         "Titels",
         {"221010", "221020", "221030", "221040", "221050"}},
        {"one number", "22102", "Nummer", "Gehele hoofdcodeteksten", {"221020"}},
        {"nothing", "BETON", "Omschrijving", "Gehele hoofdcodeteksten", {}},
    };
    for (const auto& c : cases) {
        const auto o = run({.code = "CAT", .text = c.text, .zoeken_in = c.in, .waar = c.where});
        EXPECT_EQ(column(o, 0), c.codes) << c.why;
        EXPECT_EQ(column(o, 2), c.codes) << c.why;
    }
    const auto titled = run({.code = "CAT", .text = "STORT", .waar = "Gehele hoofdcodeteksten"});
    ASSERT_EQ(titled.rows.size(), 1u);
    // The title, not the line that matched; the guilder unit shown as euro.
    EXPECT_EQ(titled.rows[0][1], "Afvoeren  (EUR)");
    // Each hit titled by its main code's own row, whichever of its lines matched.
    for (const char* text : {"KLEI", "ONTGRAVEN*GROND"}) {
        tarnok::search_choices whole;
        whole.code = "CAT";
        whole.text = text;
        whole.waar = "Gehele hoofdcodeteksten";
        const auto hits = run(whole);
        strings titles;
        for (const auto& code : column(hits, 0)) {
            tarnok::search_choices own_row;
            own_row.code = "CAT";
            own_row.text = code;
            own_row.zoeken_in = "Nummer";
            own_row.waar = "Titels";
            const auto own = run(own_row);
            ASSERT_FALSE(own.rows.empty()) << code;
            titles.push_back(own.rows[0][1]);
        }
        EXPECT_EQ(column(hits, 1), titles) << text;
        EXPECT_FALSE(titles.empty()) << text;
    }
    const auto plain = run({.code = "CAT", .text = "ZONDER", .waar = "Titels"});
    EXPECT_EQ(column(plain, 1), strings{"Zonder deficodes"});
}

TEST_F(explorer_search, a_catalogue_before_2010_is_not_searched)
{
    make_catalogue("2005 Oude catalogus");
    const auto o = run({.code = "CAT", .text = "KLEI", .waar = "Gehele hoofdcodeteksten"});
    EXPECT_EQ(o.message, "Deze catalogus is niet beschikbaar in versie 8.");
    EXPECT_TRUE(o.rows.empty());
}

TEST_F(explorer_search, document_parts_in_their_stored_text)
{
    // The shipped sample: its description "Reconstructie Dorpsstraat" in the settings and
    // the tender cover, a paragraph in each general part, a declaration and a tender form
    // that name "het werk", items, and provisions as the provision command writes them (a
    // layout row above each title). One item's text retyped in the editor (rich text).
    const std::filesystem::path file = folder / "werk.bst";
    {
        sample_data_lock lock;
        explorer_test::write_document_file(
            SAMPLE_DATA_DIR, "voorbeeld", file, [](explorer_test::document_writers& w) {
                xbase::table& t = w.session.get("doc");
                ASSERT_TRUE(retype_row(t, "2301003000", "Proefsleuven graven in het werk", 1));
                // Laid by hand: a damaged document, a text row whose group has no head row;
                // no writer leaves one.
                t.append_blank();
                t.set("bestekdeel", "23");
                t.set("indicatief", "01004000");
                t.set("regelnr", 1.0);
                t.set("tekstrtf", "Werk zonder kop");
            });
    }
    ASSERT_NE(tarnok::make_document_copy(s, "BESTEK1", file), nullptr);
    // Deel 22 never (the rows of parts before 05 and of the tender parts 39 and 40 have no
    // head row of their own); a group without a head row gives nothing.
    const auto o = run({.code = "BESTEK1", .text = "WERK", .document_alias = "BESTEK1"});
    EXPECT_EQ(column(o, 0), (strings{"01", "010   ", "010010", "010030", "01.01", "01.01.01"}));
    EXPECT_EQ(column(o, 1),
              (strings{"OMSCHRIJVING VAN HET WERK", "Grondwerk", "Ontgraven van proefgrond",
                       "Proefsleuven", "WERKTERREIN", "TOEGANG"}));
    EXPECT_EQ(column(o, 2),
              (strings{"21010000", "23010   ", "23010010", "23010030", "30010100", "30010101"}));
    const auto described =
        run({.code = "BESTEK1", .text = "RECONSTRUCTIE", .document_alias = "BESTEK1"});
    EXPECT_EQ(column(described, 2), strings{"05010000"});
    // The stored rich text is searched with its markup: the retyped item's words lack
    // "\RTF1", its stored form has it; the sample's other rows are stored as plain text.
    const auto markup = run({.code = "BESTEK1", .text = "\\RTF1", .document_alias = "BESTEK1"});
    EXPECT_EQ(column(markup, 2), strings{"23010030"});
    EXPECT_EQ(column(markup, 1), strings{"Proefsleuven"});
}

TEST_F(explorer_search, master_tables_risks_and_time_norms)
{
    // Work kinds added in their window beside the sample's: two share a description.
    copy_shipped_tables(folder, {"werksrt", "vgplan31", "vgplan32"});
    for (const auto& [number, kind] :
         {std::pair{"12", "Riolering, gemengd"}, {"7", "Riolering, gemengd"}, {"3", "Verharding"}})
        simple_entry::enter_row(folder, "frmwerksoort", {{"nummer", number}, {"omschrijf", kind}});
    const auto kinds = run({.code = "WERKSRT", .text = "RIOLERING"});
    // One row for a shared description, with the lowest number (as a number).
    ASSERT_EQ(kinds.rows.size(), 1u);
    EXPECT_EQ(kinds.rows[0][0], "7");
    // Risks entered in the sample's own library through its screen's stores.
    {
        xbase::table* risks = tarnok::document::open_risk_library(s, folder, false);
        xbase::table* links = tarnok::document::open_risk_links(s, folder, false);
        ASSERT_TRUE(risks && links);
        ASSERT_TRUE(
            enter_risk(*risks, *links,
                       {"4.1",
                        "U",
                        {{"knelpunt", "Instorten van de kademuur  "}, {"maatregel", "Talud"}},
                        {}}));
        ASSERT_TRUE(enter_risk(
            *risks, *links,
            {"4.2", "U", {{"knelpunt", "Vallen"}, {"maatregel", "Kademuur afzetten"}}, {}}));
        s.close("vgplan");
        s.close("vgplan32");
    }
    EXPECT_EQ(column(run({.code = "VGPLAN", .text = "KADEMUUR", .waar = "Knelpunten"}), 0),
              strings{"4.1"});
    EXPECT_EQ(column(run({.code = "VGPLAN", .text = "KADEMUUR", .waar = "Maatregelen"}), 0),
              strings{"4.2"});
    const auto both =
        run({.code = "VGPLAN", .text = "KADEMUUR", .waar = "Knelpunten en maatregelen"});
    EXPECT_EQ(column(both, 0), (strings{"4.1", "4.2"}));
    ASSERT_FALSE(both.rows.empty());
    EXPECT_EQ(both.rows[0][1], "Instorten van de kademuur");
    EXPECT_TRUE(s.used("vgplan"));
    delivered_time_norms::deliver(
        folder,
        {{"102", "Straten van klinkers"}, {"101", "Ontgraven klinkerbed"}, {"9", "Graven"}});
    // The description even under "Nummer"; by number or by description.
    const auto norms = run({.code = "IMAG", .text = "KLINKER", .zoeken_in = "Nummer"});
    EXPECT_EQ(column(norms, 0), (strings{"101", "102"}));
    const auto sorted = run({.code = "IMAG", .text = "KLINKER", .sort = 1});
    EXPECT_EQ(column(sorted, 0), (strings{"101", "102"}));
    EXPECT_EQ(column(run({.code = "IMAG", .text = "GRAVEN", .sort = 1}), 0),
              (strings{"9", "101"}));
}

TEST_F(explorer_search, element_cases)
{
    // Elements entered in the element window: three of set 5 on level 00, one on level 02,
    // and one of set 6.
    copy_shipped_tables(folder, {"_element", "_koppeling", "nivo", "calcsets"});
    for (int set : {5, 6})
        calcset_entry::enter_active_set(folder, set);
    const auto e = [](const char* number, const char* remark, const char* price) {
        return element_entry::element{
            number, {{"opmerking", remark}, {"eenheid_c", "uur"}, {"bedrag", price}}};
    };
    element_entry::enter_elements(
        folder, 5, "00",
        {e("B31", "Kipper groot", "40"), e("B4", "Shovel", "55"), e("A1", "Zandkipper", "12.5")});
    element_entry::enter_elements(folder, 5, "02", {e("B32", "Kipper klein", "30")});
    element_entry::enter_elements(folder, 6, "00", {e("B33", "Kipper andere set", "1")});
    s.open(folder / "_element.dbf", "tari");
    struct
    {
        const char* why;
        tarnok::search_choices c;
        strings numbers;
        const char* waar;
    } cases[] = {
        {"part of the field",
         {.code = "TARI", .text = "KIPPER", .waar = "Gedeelte van het veld", .calcset = 5},
         {"A1", "B31", "B32"},
         "Gedeelte van het veld"},
        {"a star switches the whole field to part of it",
         {.code = "TARI", .text = "KIP*GROOT", .waar = "Heel veld", .calcset = 5},
         {"B31"},
         "Gedeelte van het veld"},
        {"the whole field",
         {.code = "TARI", .text = "SHOVEL", .waar = "Heel veld", .calcset = 5},
         {"B4"},
         "Heel veld"},
        {"the number's beginning",
         {.code = "TARI",
          .text = "B3",
          .zoeken_in = "Nummer",
          .waar = "Begin van het veld",
          .calcset = 5},
         {"B31", "B32"},
         "Begin van het veld"},
        {"the field's end",
         {.code = "TARI", .text = "KLEIN", .waar = "Eind van het veld", .calcset = 5},
         {"B32"},
         "Eind van het veld"},
        {"the selected group on its level",
         {.code = "TARI",
          .text = "KIPPER",
          .waar = "Gedeelte van het veld",
          .in_group = true,
          .level = "00",
          .group_number = "B3",
          .calcset = 5},
         {"B31"},
         "Gedeelte van het veld"},
        {"sorted by the composed description",
         {.code = "TARI",
          .text = "KIPPER",
          .waar = "Gedeelte van het veld",
          .calcset = 5,
          .sort = 1},
         {"B31", "B32", "A1"},
         "Gedeelte van het veld"},
    };
    for (const auto& c : cases) {
        const auto o = run(c.c);
        EXPECT_EQ(column(o, 0), c.numbers) << c.why;
        EXPECT_EQ(o.waar, c.waar) << c.why;
    }
    const auto one = run({.code = "TARI", .text = "SHOVEL", .waar = "Heel veld", .calcset = 5});
    ASSERT_EQ(one.rows.size(), 1u);
    EXPECT_EQ(one.rows[0],
              (strings{"B4", "Shovel,          55,00 / uur ", "B4", "     5", "00", "00"}));
}

} // namespace

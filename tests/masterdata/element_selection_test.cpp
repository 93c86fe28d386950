/*
 * Checks which elements a set of selection criteria takes, and the report that counts component
 * pairs occurring more than once in a build-up. The fixture enters a small group of elements whose
 * texts, dates, VAT codes and price indexes differ just enough to tell the criteria apart. Each
 * selection test fills an element_criteria, runs every element row through meets and compares the
 * resulting numbers. The report test reads the build-up table instead and compares the complete
 * text.
 */
#include "details_entry.h"
#include "sample_tables.h"

#include "masterdata/element_selection.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"

#include <set>

namespace masterdata_test {
namespace {

using tarnok::element_criteria;

class element_selection : public sample_tables
{
protected:
    void SetUp() override
    {
        sample_tables::SetUp();
        add("1", "Zand ophogen", 20260110, 3, 1);
        add("2", "BETONWERK storten", 20260115, 2, 4);
        add("25", "gewapend beton", 20260120, 3, 4);
        add("3", "Buis 4\" lang", 20260201, 1, 0);
        add("39", "Kabel", 20260301, 3, 0);
        add("4", "betonband", 20260401, 3, 4, 1);
        // Has the keyword "beton" but sits on level 01, so it must never turn up in a result for
        // level 00.
        details_entry::enter_element(s_, {0, "01", "27", {{"opmerking", "beton op niveau 01"}}});
    }
    // Entered as the element window enters it, the VAT code typed before the heading
    // switch, which takes no VAT code.
    void add(const std::string& number, const std::string& text, int ymd, int btw, int index,
             int kop = 0)
    {
        // The date arrives as a number such as 20260110 and is turned into the day-first text that
        // the window takes.
        details_entry::element e{0,
                                 "00",
                                 number,
                                 {{"opmerking", text},
                                  {"datum", text::date::from_dtos(std::to_string(ymd)).dmy()},
                                  {"btw_code", std::to_string(btw)},
                                  {"prijsindex", std::to_string(index)}}};
        // Added last because the values are typed in this order, and the VAT code has to be in
        // before the heading switch.
        if (kop) e.typed.emplace_back("kop", "1");
        details_entry::enter_element(s_, e);
    }
    // The numbers of set 0, level 00 that the criteria take, sample rows left out.
    std::set<std::string> taken(const element_criteria& c)
    {
        std::set<std::string> out;
        xbase::table& t = tari();
        for (t.go_top(); !t.eof(); t.skip(1)) {
            // The sample's own elements on this level start with T and are dropped here, so
            // expectations name only the rows that the fixture adds.
            const std::string n = text::rtrim(t.get("nummer").as_string());
            if (tarnok::meets(t, c) && !n.starts_with("T")) out.insert(n);
        }
        return out;
    }
};

TEST_F(element_selection, criteria_take_what_all_of_them_allow)
{
    struct row
    {
        const char* why;
        element_criteria c;
        std::set<std::string> expected;
    };
    const auto with = [](auto fill) {
        element_criteria c;
        fill(c);
        return c;
    };
    // Number bounds compare only as many characters as the bound has: with 2 to 3, number 25
    // counts as 2 and 39 as 3, so both are in, while 1 and 4 fall outside. The keyword is trimmed
    // and matched without regard to capitals. Element 4 is a heading with index 4, which is why
    // the price index case takes just 2 and 25, though the keyword does find it.
    const std::vector<row> cases = {
        {"keyword in any mix of capitals, anywhere, other level left out",
         with([](auto& c) { c.trefwoord = "  Beton "; }),
         {"2", "25", "4"}},
        {"a double quote matched as typed", with([](auto& c) { c.trefwoord = "4\""; }), {"3"}},
        {"number bounds over their own length: 2 to 3 takes 2x and 3x",
         with([](auto& c) {
             c.van_nummer = "2";
             c.tot_nummer = "3";
         }),
         {"2", "25", "3", "39"}},
        {"dates, both ends included",
         with([](auto& c) {
             c.van_datum = "15-01-2026";
             c.tot_datum = "01-02-2026";
         }),
         {"2", "25", "3"}},
        {"VAT code", with([](auto& c) { c.btw = 2; }), {"2"}},
        {"price index leaves headings out", with([](auto& c) { c.prijsindex = 4; }), {"2", "25"}},
        {"all criteria hold together",
         with([](auto& c) {
             c.trefwoord = "beton";
             c.btw = 3;
         }),
         {"25", "4"}},
        {"nothing matching", with([](auto& c) { c.trefwoord = "asfalt"; }), {}},
    };
    for (const auto& r : cases) {
        // Guards against a case that passes because its criteria were never recognised as filled
        // in.
        EXPECT_TRUE(r.c.any()) << r.why;
        EXPECT_EQ(taken(r.c), r.expected) << r.why;
    }
}

TEST_F(element_selection, one_bound_alone_is_no_criterion)
{
    element_criteria only_from;
    only_from.van_nummer = "2";
    element_criteria only_date;
    only_date.tot_datum = "01-02-2026";
    for (const auto& c : {only_from, only_date}) {
        EXPECT_FALSE(c.any());
        // All six added elements of level 00 come back, so a lone bound filters nothing. The
        // element on level 01 still stays out, as the level applies even when no criterion is set.
        EXPECT_EQ(taken(c).size(), 6u);
    }
}

TEST_F(element_selection, repeated_build_up_pairs_are_counted)
{
    // The sample already has W100 built up from T100 once on level 01, and a single row is no
    // duplicate.
    EXPECT_EQ(tarnok::dubbele_onderbouwingen(pm(), 0, "01"),
              "Geen dubbele onderbouwingen gevonden.");
    details_entry::enter_element(s_, {0, "02", "W100"}); // another level
    for (const auto& [level, quantity] :
         std::vector<std::pair<std::string, std::string>>{{"01", "1"}, {"01", "2"}, {"02", "2"}})
        details_entry::enter_build_up(
            s_, {0, level, "W100"},
            {{0, "00", "T100", {{tarnok::build_up_cell::quantity, quantity}}}});
    // The sample's row and the two added ones make 3. Their quantities differ, so only the pair of
    // composite and component counts. The one row on level 02 is neither added to this total nor
    // reported for its own level.
    EXPECT_EQ(tarnok::dubbele_onderbouwingen(pm(), 0, "01"),
              "tarief/werkpakket onderbouwing  aantal\r\n" + text::padr("W100", 22) + " " +
                  text::padr("T100", 22) + "         3\r\n");
    EXPECT_EQ(tarnok::dubbele_onderbouwingen(pm(), 0, "02"),
              "Geen dubbele onderbouwingen gevonden.");
}

} // namespace
} // namespace masterdata_test

// The document's tariff list: storing tariffs, typed unit prices, project tariffs, the
// clean-up, deleting a document tariff and taking a master price over.

#include "../document/calculation_properties_ok.h"
#include "calc_fixture.h"
#include "recording_window.h"

#include "document/locals.h"

#include <algorithm>

namespace calc_test {
namespace {

struct list_row
{
    // rows() trims these texts except indicatief, which keeps its padding so that tests can check
    // the field's full eight characters.
    std::string indicatief, wpakket, nivo, text, unit, code_aanw;
    double set, prijs, hoeveelhd, perc1;
};

class tariff_list : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        make_engine(&window);
    }
    // Collects the tariffs of the list, the rows of bestekdeel 80 that have a number, with the
    // index order switched off so that tests can count on the order in which rows were added. The
    // guard puts the document back on its record, so a test may call this between an action and a
    // check of the current row.
    std::vector<list_row> rows()
    {
        std::vector<list_row> out;
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.set_order("");
        for (t.go_top(); !t.eof(); t.skip(1)) {
            if (text::rtrim(t.get("bestekdeel").as_string()) != "80" ||
                text::rtrim(t.get("indicatief").as_string()).empty())
                continue;
            out.push_back({t.get("indicatief").as_string(),
                           text::rtrim(t.get("wpakket").as_string()),
                           text::rtrim(t.get("nivo").as_string()),
                           text::rtrim(t.get("tekstrtf").as_string()),
                           text::rtrim(t.get("eenheid").as_string()),
                           text::rtrim(t.get("code_aanw").as_string()),
                           t.get("calcset").as_number(), t.get("prijs").as_number(),
                           t.get("hoeveelhd").as_number(), t.get("perc1").as_number()});
        }
        return out;
    }
    // Counts the rows that rows() skips: bestekdeel 80 with an empty number.
    long header_rows()
    {
        long n = 0;
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()).empty())
                ++n;
        return n;
    }
    recording_window window;
};

// A number is stored in two fields, the first eight characters in indicatief and the rest in
// wpakket: A1234567BCDE becomes A1234567 and BCDE. Finding the row again has to join both, and the
// set belongs to the key while the level does not.
TEST_F(tariff_list, numbers_are_split_found_again_and_kept_per_set)
{
    calc().bewaartariefinbestek2("A1234567BCDE", "lang", "st", 10, 10, 0, 0.0, "00", false, "");
    calc().bewaartariefinbestek2("T100", "kort", "m2", 20, 20, 0, 0.0, "00", false, "");
    // A number ending in 99 is a free tariff, which the list does not keep.
    calc().bewaartariefinbestek2("T199", "vrij", "st", 30, 30, 0, 0.0, "00", false, "");
    auto r = rows();
    ASSERT_EQ(r.size(), 2u) << "a free tariff adds no row";
    EXPECT_EQ(r[0].indicatief, "A1234567");
    EXPECT_EQ(r[0].wpakket, "BCDE");
    EXPECT_EQ(r[1].indicatief, "T100    ");
    EXPECT_EQ(r[1].wpakket, "");
    EXPECT_EQ(r[1].code_aanw, "1");
    EXPECT_EQ(r[1].prijs, 20);
    EXPECT_EQ(r[1].hoeveelhd, 20);
    EXPECT_EQ(header_rows(), 2);

    // Found again by the full number: a second store changes the row, adds none.
    calc().bewaartariefinbestek2("A1234567BCDE", "lang", "st", 11, 11, 0, 0.0, "00", true, "");
    // Level 01 finds the row stored under level 00 and changes its price, but the row keeps its
    // level.
    calc().bewaartariefinbestek2("T100", "kort", "m2", 21, 21, 0, 0.0, "01", true, "");
    r = rows();
    ASSERT_EQ(r.size(), 2u) << "another level of the same set updates";
    EXPECT_EQ(r[0].prijs, 11);
    EXPECT_EQ(r[1].prijs, 21);
    EXPECT_EQ(r[1].nivo, "00");
    // The change flag is false, yet a row is added, because set 1 has no T100 to leave alone.
    calc().bewaartariefinbestek2("T100", "kort", "m2", 25, 25, 0, 1.0, "00", false, "");
    r = rows();
    ASSERT_EQ(r.size(), 3u) << "another set adds a row";
    EXPECT_EQ(r[2].set, 1);
    EXPECT_EQ(header_rows(), 2);

    // Entries are matched whole, blanks included: one carries the number trimmed and the other
    // padded to eight characters.
    const auto& log = window.journal.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "NIEUW80TARIEF 80 T100"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "DIVERSE 80 T100    "), log.end());
}

// The three figures of the longer call are the price without surcharge, the price with it and the
// percentage. With the option on, 100 and 10 are kept apart; with it off, 110 is stored with 0
// percent, so the surcharge is not counted twice.
TEST_F(tariff_list, the_take_over_option_decides_price_and_surcharge)
{
    struct row_case
    {
        const char* why;
        bool option, one_price;
        double prijs, perc1;
    };
    const row_case cases[] = {{"option on: price without surcharge", true, false, 100, 10},
                              {"option off: price with surcharge", false, false, 110, 0},
                              {"one price passed", true, true, 110, 0}};
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs an empty list, since a second store of E1 would find the first case's
        // row and leave its price alone.
        TearDown();
        fs::remove_all(data_);
        SetUp();
        settings_.tariefovernemenmetopslag = c.option;
        // SetUp has already made an engine, so it is made again once the option has its value for
        // this case.
        make_engine(&window);
        if (c.one_price)
            calc().bewaartariefinbestek("E1", "element", "st", 110);
        else
            calc().bewaartariefinbestek2("E1", "element", "st", 100, 110, 10, 0.0, "00", false,
                                         "");
        const auto r = rows();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].prijs, c.prijs);
        EXPECT_EQ(r[0].hoeveelhd, c.prijs);
        EXPECT_EQ(r[0].perc1, c.perc1);
    }
}

// The second store passes no change flag and meets a row that already has a text and a price, so
// 60 is dropped and 50 stays. The third passes true and replaces text, unit and price, but leaves
// the surcharge and the mark as they were.
TEST_F(tariff_list, storing_again_fills_only_what_is_empty_unless_asked_to_change)
{
    calc().bewaartariefinbestek("T100", "oud", "st", 50);
    type_list_surcharges(tariff_row("T100"), {{"perc1", 5.0}});
    // Clears the own-price mark that the first store set, so the last check can tell whether a
    // later store sets it again.
    follow_master_price("T100");
    calc().bewaartariefinbestek("T100", "", "", 60);
    auto r = rows();
    EXPECT_EQ(r[0].text, "oud");
    EXPECT_EQ(r[0].prijs, 50);
    calc().bewaartariefinbestek("T100", "nieuw", "m", 70, 0.0, "00", true, "");
    r = rows();
    EXPECT_EQ(r[0].text, "nieuw");
    EXPECT_EQ(r[0].unit, "m");
    EXPECT_EQ(r[0].prijs, 70);
    EXPECT_EQ(r[0].perc1, 5) << "perc1 is never changed by a store";
    EXPECT_EQ(r[0].code_aanw, "") << "nor the own-price mark";
}

TEST_F(tariff_list, a_typed_price_becomes_surcharge_or_document_price)
{
    for (bool as_surcharge : {true, false}) {
        SCOPED_TRACE(as_surcharge);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        add_item("220100", 10);
        add_tariff("T100", 100);
        const long line = add_line("220100", "T100", 2, {{"prijs", 100.0}});
        calc().settariefbedrag(at(line), 112.50, as_surcharge);
        const auto r = rows();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(number(line, "prijs"), 112.5);
        if (as_surcharge) {
            EXPECT_EQ(r[0].perc1, 12.5);
            EXPECT_EQ(r[0].prijs, 100);
        } else {
            EXPECT_EQ(r[0].perc1, 0);
            EXPECT_EQ(r[0].prijs, 112.5);
            EXPECT_EQ(r[0].hoeveelhd, 112.5);
            EXPECT_EQ(r[0].code_aanw, "1");
        }
        // The list row is written in the same table as the line, so the call has to move the
        // record and come back; rows() restores the position it found and does not disturb this
        // check.
        EXPECT_EQ(doc().recno(), line) << "back on the line";
    }
}

// A project tariff exists only while it differs from the master price, so storing 100 against a
// master price of 100 deletes the row instead of saving it.
TEST_F(tariff_list, project_tariffs_follow_the_difference_with_the_master_price)
{
    add_element("X100", 100, 100);
    // Project tariffs of project P1 chosen on the calculation page of the properties.
    calculation_properties_ok(doc(), locals(), calc(), master(), host_.original,
                              [](tarnok::calculation_properties& p) {
                                  p.project = true;
                                  p.s_projekt = "P1";
                              });
    const long rows_before = s_.get("ptari").reccount();
    // Answers the project price of X100, or nothing when the scan finds no such row, so a removed
    // tariff can be told from one priced 0.
    const auto project = [&]() -> std::optional<double> {
        xbase::table& p = s_.get("ptari");
        for (p.go_top(); !p.eof(); p.skip(1))
            if (text::rtrim(p.get("tarief").as_string()) == "X100")
                return p.get("bedrag").as_number();
        return std::nullopt;
    };
    calc().bewaartariefinproject(0, "00", "X100", 120);
    EXPECT_EQ(project(), 120.0) << "added";
    calc().bewaartariefinproject(0, "00", "X100", 130);
    EXPECT_EQ(project(), 130.0) << "changed";
    calc().bewaartariefinproject(0, "00", "X100", 100);
    EXPECT_EQ(project(), std::nullopt) << "equal to the master price: removed";
    calc().bewaartariefinproject(0, "00", "X199", 100);
    // The one extra record is the X100 row removed above: a deleted dbf record is skipped by the
    // scan but still counted by reccount. X199 therefore added none.
    EXPECT_EQ(s_.get("ptari").reccount(), rows_before + 1) << "a free tariff is never stored";
}

// The lines use T1X, and T2 at level 01. T1 stays because T1X begins with it; the list's T2 goes
// because its only use is at another level.
TEST_F(tariff_list, the_clean_up_keeps_prefixes_of_used_numbers_of_the_same_level)
{
    calc().bewaartariefinbestek("T1", "een", "st", 1);
    calc().bewaartariefinbestek("T2", "twee", "st", 2);
    add_item("220100", 10);
    // The drops enter T1X in the list; T2 of level 01 finds the list's T2 already there.
    add_line("220100", "T1X", 1);
    add_line("220100", "T2", 1, {{"nivo", "01"}});
    window.answers = {true};
    calc().tarievenlijstopschonen();
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(text::rtrim(r[0].indicatief), "T1") << "a prefix of a used number";
    EXPECT_EQ(text::rtrim(r[1].indicatief), "T1X");
    EXPECT_EQ(window.asked.front(),
              "Tarieven in dit bestek: Niet gebruikte tarieven verwijderen?");
    // Progress is reported before each of the three list rows is handled, so it ends at 2/3 and is
    // followed by "done".
    EXPECT_EQ(window.steps,
              (std::vector<std::string>{"0/3 Tarievenlijst opschonen", "1/3 Tarievenlijst opschonen",
                                        "2/3 Tarievenlijst opschonen", "done"}));
    EXPECT_EQ(window.statuses.front(), "Tarievenlijst opschonen");

    // T3 is used by no line, so after No the list holds T1, T1X and T3.
    window.answers = {false};
    calc().bewaartariefinbestek("T3", "drie", "st", 3);
    calc().tarievenlijstopschonen();
    EXPECT_EQ(rows().size(), 3u) << "No keeps everything";
}

// Use is judged per set. The line of set 1 brings its own list copy, so the T1 of set 0 may go
// even though the number occurs in the document. Once a line of set 0 exists, deleting is refused
// with a message that names the item.
TEST_F(tariff_list, a_document_tariff_in_use_by_its_own_set_is_not_deleted)
{
    add_item("220100", 10);
    add_line("220100", "T1", 1, {{"calcset", 1.0}});
    calc().bewaartariefinbestek("T1", "een", "st", 5, 0.0, "00", false, {});
    // The store has just appended the row of set 0, so it is the last record.
    at(doc().reccount());
    window.answers = {true};
    // Emptied so that the first entry checked below comes from the deletion and not from the drops
    // and stores before it.
    window.journal.log.clear();
    calc().delstamregel();
    auto left = rows();
    ASSERT_EQ(left.size(), 1u) << "a line of another set does not block";
    EXPECT_EQ(left[0].set, 1) << "the copy the line's drop entered stays";
    EXPECT_EQ(window.asked.back(), "Verwijderen: Stamregel van dit tarief T1 verwijderen?");
    EXPECT_EQ(window.journal.log.front(), "nieuw StamregelT1 wissen");

    // A line of set 0 enters its own copy.
    add_line("220100", "T1", 1);
    at(doc().reccount());
    // The drop adds both a line and a list row; these two checks make sure the last record is the
    // list row of set 0 before it is offered for deletion.
    ASSERT_EQ(doc().get("bestekdeel").as_string(), "80");
    ASSERT_EQ(doc().get("calcset").as_number(), 0);
    calc().delstamregel();
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(window.told.back(),
              "Verwijderen: Stamregel van dit tarief is nog in gebruik bij post 220100");
}

TEST_F(tariff_list, taking_the_master_price_over_answers_three_ways)
{
    // With two price decimals 100.004 counts as 100.00, so the list price of 100 is reported as
    // equal and no question is asked.
    add_element("X100", 100.004, 100);
    calculation_properties_ok(doc(), locals(), calc(), master(), host_.original,
                              [](tarnok::calculation_properties& p) { p.decimals = 2; });
    const long tariff = add_tariff("X100", 100);
    at(tariff);
    calc().tariefuitstam();
    EXPECT_EQ(window.told.back(),
              "Tariefprijs overnemen: De prijs is gelijk aan de prijs in de stamgegevens.");

    // 90 typed in the list's price cell.
    tarnok::document::store_list_price(at(tariff), calc(), 1, 90, 0, false, false);
    // Answers are used in order: No for the first call, Yes for the second.
    window.answers = {false, true};
    at(tariff);
    calc().tariefuitstam();
    EXPECT_EQ(number(tariff, "prijs"), 90) << "No changes nothing";
    EXPECT_EQ(window.asked.back(),
              "Tariefprijs overnemen: De prijs in de stamgegevens is "
              "100,00.\rMoet de tariefprijs in de begroting aangepast worden?");
    at(tariff);
    calc().tariefuitstam();
    EXPECT_EQ(number(tariff, "prijs"), 100);
    // Taking the price over fills both price fields, with the rounded 100 and not the master's
    // 100.004.
    EXPECT_EQ(number(tariff, "hoeveelhd"), 100);

    // T900 is in the document's list but was never added to the master data, which gives the third
    // outcome.
    at(add_tariff("T900", 1));
    calc().tariefuitstam();
    EXPECT_EQ(window.told.back(),
              "Tariefprijs overnemen: Dit tarief bestaat niet in de stamgegevens.");
}

// The search works from a build-up line as well as from a list row. It gets the full number
// without padding, so the twelve characters split over two fields are joined again.
TEST_F(tariff_list, items_using_a_tariff_are_searched_in_the_pane)
{
    add_item("220100", 10);
    at(add_line("220100", "T100", 1));
    calc().postenbijtarief();
    at(add_tariff("A1234567BCDE", 1));
    calc().postenbijtarief();
    EXPECT_EQ(window.searched, (std::vector<std::string>{"T100", "A1234567BCDE"}));
}

} // namespace
} // namespace calc_test

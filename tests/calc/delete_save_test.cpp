// Build-up lines and work packages deleted from an item; an item's build-up saved as a new
// work package of the master data.

#include "../document/adjusted_tender_prices.h"
#include "calc_fixture.h"
#include "recording_window.h"

#include "document/locals.h"
#include "window/editor/line_rows.h"

#include <sys/wait.h>
#include <unistd.h>

#include <map>

namespace calc_test {
namespace {

// Deletes build-up lines and work packages from a document, and saves an item's build-up as a new
// work package in the tables `tari` and `pm`. The engine commands under test take no row: a test
// puts the cursor on one with `at()` and then calls the command, so that order matters. Results
// are read back from the document, from the two master tables and from `window`, which supplies
// the answers to questions and records what was asked, told and opened. One test forks a second
// process to look at the saved tables from outside.
class delete_save : public calc_fixture
{
public:
    void SetUp() override
    {
        // The base fixture comes first: the engine is then made anew with `window`, so that its
        // questions and messages land where the tests read them.
        calc_fixture::SetUp();
        make_engine(&window);
    }
    // Counts rows whose `indicatief` equals the given text once trailing blanks are cut. The guard
    // puts the cursor back afterwards, so a check can stand between `at()` and a command.
    long count(const std::string& indicatief)
    {
        long n = 0;
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == indicatief) ++n;
        return n;
    }
    long packages(const std::string& code)
    {
        long n = 0;
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("wpakket").as_string()) == code) ++n;
        return n;
    }
    // A work package (level 01) entered as the element window enters one.
    void add_master(const std::string& number)
    {
        // ASSERT_NE needs a function returning void, and on failure it leaves this helper, not the
        // calling test. A result of 0 from `enter_element` counts as failure.
        ASSERT_NE(
            details_entry::enter_element(
                s_,
                {0, "01", number, {{"opmerking", "werkpakket " + number}, {"eenheid_c", "m3"}}}),
            0)
            << number;
    }
    // Gives a package's link rows as "tariff productie" with two decimals, for example "T100
    // 4.00". They come in the table's current order, and callers compare the whole list, so a
    // changed order fails as well as a missing or extra link.
    std::vector<std::string> links_of(const std::string& number)
    {
        std::vector<std::string> out;
        xbase::table& pm = s_.get("pm");
        xbase::position_guard keep(pm);
        for (pm.go_top(); !pm.eof(); pm.skip(1))
            if (text::rtrim(pm.get("wpakket").as_string()) == number)
                out.push_back(text::rtrim(pm.get("tarief").as_string()) + " " +
                              text::alltrim(text::str(pm.get("productie").as_number(), 10, 2)));
        return out;
    }
    recording_window window;
};

TEST_F(delete_save, a_tariff_line_goes_with_its_continuation_rows)
{
    adjust_tender_prices(doc(), locals(), calc(), master(), host_.original);
    const long head = add_item("220100", 1);
    const long line = add_line("220100", "T100", 2, {{"prijs", 45.0}});
    // Two rows of text under the line, as the editor's insert-row command adds them.
    for (const double after : {1, 2}) {
        // The cursor is put back on the tariff line before each insert, and again before the
        // prices are taken over.
        at(line);
        tarnok::line_rows::regelinvoegen(doc(), after, false);
    }
    at(line);
    calc().prijsovernemen(0, false, true, false);
    // Quantity 2 x price 45.00 = 90 on an item of quantity 1. Having a non-zero amount here is
    // what gives the later check for 0 its meaning.
    EXPECT_EQ(number(head, "calcbedrag"), 90);

    window.answers = {false};
    at(line);
    calc().deltarief();
    // The three are the tariff line and its two continuation rows, which carry the same
    // `indicatief`; the refusal must leave them all.
    EXPECT_EQ(count("220100CC"), 3) << "No keeps the line";
    EXPECT_EQ(window.asked.back(), "Verwijderen: Tarief T100 verwijderen?");

    window.answers = {true};
    // Emptied after the refused attempt, because the journal is compared as a whole below: an
    // entry left from the first call would fail it.
    window.journal.log.clear();
    at(line);
    calc().deltarief();
    EXPECT_EQ(count("220100CC"), 0);
    EXPECT_EQ(number(head, "calcbedrag"), 0) << "the item follows to 0";
    EXPECT_EQ(window.journal.log, (std::vector<std::string>{"nieuw Tarief T100 verwijderen?",
                                                            "WISCC 23 220100", "afsluiten"}));
}

TEST_F(delete_save, a_work_package_goes_and_another_stays)
{
    add_item("220100", 10);
    add_line("220100", "", 0, {{"aard_regel", "W"}, {"wpakket", "220101"}});
    add_line("220100", "T100", 1, {{"wpakket", "220101"}});
    // The second package differs from the first in its last character alone, so a match on a
    // shorter part of the code would take both. The cursor goes on this "W" row, and its two lines
    // must go with it.
    const long second = add_line("220100", "", 0, {{"aard_regel", "W"}, {"wpakket", "22010a"}});
    add_line("220100", "T100", 1, {{"wpakket", "22010a"}});
    add_line("220100", "T200", 1, {{"wpakket", "22010a"}});
    window.answers = {true};
    window.journal.log.clear();
    at(second);
    calc().delwerkpakket();
    EXPECT_EQ(packages("22010a"), 0);
    // The "W" row of 220101 and its one T100 line. The deleted package also had a T100 line, so
    // the tariff code alone cannot decide what goes.
    EXPECT_EQ(packages("220101"), 2);
    EXPECT_EQ(window.asked.back(), "Verwijderen: Werkpakket 22010a verwijderen?");
    EXPECT_EQ(window.journal.log.front(), "nieuw Werkpakket 22010a wissen");
}

TEST_F(delete_save, saving_numbers_the_new_package_after_the_existing_ones)
{
    struct row_case
    {
        const char* why;
        std::vector<std::string> existing;
        std::string expected, status;
    };
    // The main code is used first, then E01, E02 and so on: with E01 and E02 present the next is
    // E03. The status puts a point after the six-digit main code, which is why a package without a
    // suffix reads "711010.".
    const row_case cases[] = {
        {"two packages exist",
         {"711010", "711010E01", "711010E02"},
         "711010E03",
         "Werkpakket 711010.E03 aangemaakt"},
        {"only the main code", {"711010"}, "711010E01", "Werkpakket 711010.E01 aangemaakt"},
        {"nothing yet", {}, "711010", "Werkpakket 711010. aangemaakt"}};
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs fresh master data, or the package saved by the case before would count
        // as existing. `window` is a member and is not rebuilt, so the checks below look at its
        // last entries.
        TearDown();
        fs::remove_all(data_);
        SetUp();
        for (const auto& n : c.existing)
            add_master(n);
        const long head = add_item("220100", 12);
        // The link's `productie` comes from the norm, not from the line quantities 3 and 2: "T"
        // takes the 4 of `aant_norm`, giving 4.00, and "20" gives 20.00. Q199 gets no link and is
        // the one free tariff reported.
        add_line("220100", "T100", 3, {{"prod_norm", "T"}, {"aant_norm", 4}});
        add_line("220100", "T200", 2, {{"prod_norm", "20"}});
        add_line("220100", "Q199", 1);
        at(head);
        calc().bewaarwerkpakket();
        ASSERT_FALSE(window.opened.empty()) << "no package saved";
        EXPECT_EQ(window.opened.back(), c.expected + " 01");
        EXPECT_EQ(window.statuses.back(), c.status);
        EXPECT_EQ(links_of(c.expected), (std::vector<std::string>{"T100 4.00", "T200 20.00"}));
        ASSERT_FALSE(window.told.empty());
        EXPECT_NE(window.told.back().find("heeft 1 vrije tarieven aangetroffen!"),
                  std::string::npos);
        // The search also leaves `tari` on the element it finds; the reads below depend on that
        // position.
        ASSERT_TRUE(data_lookup_->zoekelement(0.0, "01", c.expected));
        xbase::table& tari = s_.get("tari");
        // The catalogue's text rows after the head, each cut at 50 characters, and the
        // default deficodes' rows; the filler row has no text.
        EXPECT_EQ(tari.get("opmerking").as_string(),
                  "Ontgraven van grond in den droge, volgens tekening\r\n"
                  "Verrekening naar het profiel van ontgraving.\r\n"
                  "grondsoort: klei\r\n"
                  "ontgraven grond in depot zetten binnen het werk\r\n")
            << "the item's text rows";
        // The item's own quantity, 12, is stored with the package.
        EXPECT_EQ(tari.get("hoeveelhd").as_number(), 12);
    }
}

// A link table with conversion factors takes each line's factor from its text, positions 52
// to 59 in ten-thousandths, where a package's drop puts its link's; a line without one
// gets 0.
TEST_F(delete_save, the_lines_factor_becomes_the_link_rows_conversion_factor)
{
    // Adding a field changes the table's structure, so `pm` is closed and reopened exclusively.
    // The order `pmn` has to be chosen again on the newly opened table.
    s_.close("pm");
    xbase::open_options exclusive;
    exclusive.mode = xbase::open_mode::exclusive;
    xbase::table& pm = s_.open(data_ / "_koppeling.dbf", "pm", exclusive);
    pm.add_field({"omr_factor", xbase::field_type::numeric, 10, 4});
    pm.set_order("pmn");
    // Hand-made: a factor on the sample package's link to T100, as the publishers'
    // packages bring one in (a package saved here only passes on what its lines carry).
    bool linked = false;
    for (pm.go_top(); !pm.eof(); pm.skip(1))
        if (text::rtrim(pm.get("wpakket").as_string()) == "W100" &&
            text::rtrim(pm.get("tarief").as_string()) == "T100") {
            pm.set("omr_factor", 2.5);
            linked = true;
        }
    // Stops here if the sample data has no link from W100 to T100, since the factor expected below
    // would then have no source.
    ASSERT_TRUE(linked);
    const long head = add_item("220100", 1);
    // The package's lines as its drop writes them, the factor in the line's text.
    add_line("220100", "W100", 1, {{"aard_regel", "W"}, {"nivo", "01"}});
    at(head);
    calc().bewaarwerkpakket();
    std::map<std::string, double> factors;
    for (pm.go_top(); !pm.eof(); pm.skip(1))
        if (text::rtrim(pm.get("wpakket").as_string()) == "711010")
            factors[text::rtrim(pm.get("tarief").as_string())] = pm.get("omr_factor").as_number();
    // The 2.5 travels through the line's text as 25000 ten-thousandths and comes back as 2.5.
    // T200's link was given no factor, so its new row holds 0.
    EXPECT_EQ(factors, (std::map<std::string, double>{{"T100", 2.5}, {"T200", 0}}));
}

TEST_F(delete_save, a_used_up_sequence_writes_nothing)
{
    add_master("711010");
    // E99 is the last two-digit number. E01 to E98 are not in use here, yet the save is refused:
    // numbering goes on from the highest suffix and does not fill gaps.
    add_master("711010E99");
    const long head = add_item("220100", 1);
    add_line("220100", "T100", 1);
    // Taken after the two packages are entered, so that a difference can come from the save alone.
    // Deleted records count too, so a row appended and then deleted would still show.
    const long elements = s_.get("tari").reccount(), links = s_.get("pm").reccount();
    at(head);
    calc().bewaarwerkpakket();
    EXPECT_EQ(s_.get("tari").reccount(), elements);
    EXPECT_EQ(s_.get("pm").reccount(), links);
    EXPECT_TRUE(window.opened.empty());
    ASSERT_FALSE(window.told.empty());
    EXPECT_EQ(window.told.back(), "Werkpakket bewaren: Er is geen volgnummer meer vrij voor een "
                                  "werkpakket van 711010; er is niets bewaard.");
}

// Another program holding the shared master tables open, in a process of its own, sees the
// new package once it reads them again.
TEST_F(delete_save, another_user_of_the_shared_tables_sees_the_new_package)
{
    // `ready` carries a byte from child to parent, `go` one from parent to child. Together they
    // force the order: child opens the tables, parent saves, child reads again.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: open both tables, wait for the save, read them again.
        int status = 1;
        // No exception may leave the child's branch, or the copied process would carry on inside
        // the test runner. The outcome travels as exit status: 0 both rows seen, 1 the exchange of
        // bytes failed, 2 a row missing, 3 an exception.
        try {
            // A session of its own, so the tables are opened afresh and not through the objects
            // copied by the fork.
            xbase::session other;
            xbase::table& tari = other.open(data_ / "_element.dbf", "tari");
            xbase::table& pm = other.open(data_ / "_koppeling.dbf", "pm");
            char c = 'r';
            if (write(ready[1], &c, 1) == 1 && read(go[0], &c, 1) == 1) {
                tari.refresh();
                pm.refresh();
                bool element = false, link = false;
                for (tari.go_top(); !tari.eof(); tari.skip(1))
                    element = element || text::rtrim(tari.get("nummer").as_string()) == "711010";
                for (pm.go_top(); !pm.eof(); pm.skip(1))
                    link = link || text::rtrim(pm.get("wpakket").as_string()) == "711010";
                status = element && link ? 0 : 2;
            }
        } catch (...) {
            status = 3;
        }
        // `_exit` skips destructors and exit handlers, which belong to the parent's fixture and
        // test runner.
        _exit(status);
    }
    char c = 0;
    // Blocks until the child has both tables open. Saving earlier would let the child find the
    // package on first opening, and `refresh` would not be tested.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const long head = add_item("220100", 1);
    add_line("220100", "T100", 1, {{"prod_norm", "10"}});
    at(head);
    calc().bewaarwerkpakket();
    EXPECT_EQ(write(go[1], &c, 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the package was not seen, 3: the tables failed";
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

TEST_F(delete_save, a_link_table_that_cannot_be_written_leaves_no_element_behind)
{
    s_.close("pm");
    xbase::open_options read_only;
    read_only.read_only = true;
    // The element table stays writable and just the links are read-only, so the save fails between
    // its two tables. Afterwards the element must not be found either, and no package may be
    // opened in the window.
    s_.open(data_ / "_koppeling.dbf", "pm", read_only).set_order("pmn");
    const long head = add_item("220100", 1);
    add_line("220100", "T100", 1, {{"prod_norm", "10"}});
    at(head);
    calc().bewaarwerkpakket();
    EXPECT_FALSE(data_lookup_->zoekelement(0.0, "01", "711010"));
    EXPECT_TRUE(window.opened.empty());
    ASSERT_FALSE(window.told.empty());
    EXPECT_EQ(window.told.back(), "Werkpakket bewaren: Het werkpakket 711010 kon niet in de "
                                  "stamgegevens worden bewaard.");
}

TEST_F(delete_save, saving_outside_an_item_is_refused)
{
    add_item("220100", 1);
    // An item does exist in the document, but the cursor stands on a heading: the cursor's row
    // decides, not whether there is something to save.
    at(add_heading("2201"));
    calc().bewaarwerkpakket();
    EXPECT_EQ(window.told.back(), "Werkpakket bewaren: De cursor moet voor een bestekspost staan "
                                  "om een werkpakket toe te voegen...");
}

} // namespace
} // namespace calc_test

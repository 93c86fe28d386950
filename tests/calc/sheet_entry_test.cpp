// Lines added in the sheet: free work packages numbered among the item's others, IMAG time
// norms applied to a tariff line, and the element behind a line.

#include "../delivered_time_norms.h"
#include "../document/calculation_properties_ok.h"
#include "../grid/exchange_document.h"
#include "../masterdata/details_entry.h"
#include "calc_fixture.h"
#include "recording_window.h"

#include "masterdata/build_up.h"
#include "window/views/view_switch.h"

#include <vector>

namespace {

using namespace calc_test;

// Tests for the commands that add or change lines from the sheet. Each command works on the row
// the document table stands on, so a test first places the caret with at(), runs the command, and
// then reads either the table or what the recording window took down.
class sheet_entry : public calc_fixture
{
protected:
    void SetUp() override
    {
        calc_fixture::SetUp();
        // The engine gets the address of the window member, so that entries, messages and journal
        // lines can be read back from it after a command.
        make_engine(&window_);
    }
    // The item's build-up lines in sheet order as "package code".
    std::vector<std::string> lines_of(const std::string& item)
    {
        std::vector<std::string> out;
        xbase::table& t = doc();
        // Callers go on reading the current row after this call, so the walk below must not leave
        // the table at its end.
        xbase::position_guard keep(t);
        t.set_order("zp1");
        // Only rows whose indicatief is the item followed by CC count. A head line has a blank
        // hoofdcode and so comes out with a trailing space, as in "000000001 "; the expected lists
        // need that space.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "CC")
                out.push_back(text::rtrim(t.get("wpakket").as_string()) + " " +
                              text::rtrim(t.get("hoofdcode").as_string()));
        return out;
    }
    // The item's text row.
    long recno_of_text(const std::string& item)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        // The text row is the one with the item followed by 00 in indicatief and regelnr 1.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "00" &&
                t.get("regelnr").as_number() == 1)
                return t.recno();
        // ADD_FAILURE does not stop the test: the caller carries on with record number 0, and the
        // item named here tells which lookup failed.
        ADD_FAILURE() << item;
        return 0;
    }
    // A work package's head line as the drop of its element writes it.
    long package(const std::string& item, const std::string& number)
    {
        // The number is passed where a tariff line has its code, with quantity 0. In lines_of such
        // a head shows as "220101 ", the number under wpakket and no hoofdcode.
        return add_line(item, number, 0, {{"aard_regel", "W"}});
    }
    // A free work package as the sheet's command adds it with the caret on `on_row`.
    long free_package(long on_row)
    {
        at(on_row);
        calc().addvrijwerkpakket();
        // The command leaves the table on the head line it added, so the current record number is
        // that of the new package.
        return doc().recno();
    }
    recording_window window_;
};

TEST_F(sheet_entry, a_free_package_takes_the_next_number_and_later_ones_move_up)
{
    struct row_case
    {
        const char* why;
        // May be true only together with with_packages, for without packages there is no first
        // package to stand on.
        bool caret_on_package_one; // else on the item's text row
        bool with_packages;
        std::vector<std::string> expected;
    };
    const std::vector<row_case> cases = {
        {"no packages yet", false, false, {"000000001 "}},
        {"after package 1: the old 2 becomes 3 with its line",
         true,
         true,
         {"000000001 ", "000000001 T1", "000000002 ", "000000003 ", "000000003 T2"}},
        {"on the item's text: first, both old ones move",
         false,
         true,
         {"000000001 ", "000000002 ", "000000002 T1", "000000003 ", "000000003 T2"}},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.why);
        // Every case starts from an empty table; otherwise the packages of the case before would
        // take part in the numbering.
        doc().zap();
        window_.journal.log.clear();
        add_item("010010", 5);
        long first = 0;
        if (c.with_packages) {
            // From the text row the first package becomes 000000001. The second is added with the
            // caret on the first and so becomes 000000002, each then getting one line of its own.
            first = free_package(recno_of_text("010010"));
            add_line("010010", "T1", 1, {{"wpakket", "000000001"}});
            free_package(first);
            add_line("010010", "T2", 1, {{"wpakket", "000000002"}});
        }
        // Building the packages above ran the same command and wrote to the journal as well; only
        // the call under test may be compared.
        window_.journal.log.clear();
        at(c.caret_on_package_one ? first : recno_of_text("010010"));
        calc().addvrijwerkpakket();
        EXPECT_EQ(lines_of("010010"), c.expected);
        // The same three entries are expected in each case: moving up later packages and their
        // lines adds none, even when two packages move.
        EXPECT_EQ(window_.journal.log,
                  (std::vector<std::string>{"nieuw Werkpakket toevoegen", "NIEUWTARIEF 23 010010",
                                            "afsluiten"}));
        // The table stands on the new head line, ready for its description.
        EXPECT_EQ(doc().get("aard_regel").as_string(), "W");
    }
}

TEST_F(sheet_entry, a_free_package_below_another_package_follows_the_nearest_free_one_above)
{
    add_item("010010", 5);
    free_package(recno_of_text("010010"));
    package("010010", "220101");
    // The caret stands in package 220101, which has no free number. The number is therefore taken
    // from 000000001 above it, giving 000000002, and the new head sorts before 220101 with its
    // line left as it was.
    const long line = add_line("010010", "T1", 1, {{"wpakket", "220101"}});
    at(line);
    calc().addvrijwerkpakket();
    EXPECT_EQ(lines_of("010010"),
              (std::vector<std::string>{"000000001 ", "000000002 ", "220101 ", "220101 T1"}));
}

TEST_F(sheet_entry, a_layered_free_package_names_itself_and_follows_the_last_sequence_number)
{
    add_item("010010", 5);
    add_line("010010", "T1", 1);
    calc().converteernaarlagen(false);
    // Without layers the command would write a flat head line, and the checks below would say
    // nothing about the layered form.
    ASSERT_TRUE(locals().level);
    xbase::table& t = doc();
    double last = 0;
    // Takes the greatest volgnr among the item's build-up lines. The loop ends past the last row,
    // so the caret has to be placed again before the command.
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "010010CC")
            last = std::max(last, t.get("volgnr").as_number());
    at(recno_of_text("010010"));
    calc().addvrijwerkpakket();
    // In layers the package carries its number in hoofdcode, and aard_regel stays blank where a
    // flat head line has W.
    EXPECT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "000000001");
    EXPECT_EQ(text::rtrim(t.get("aard_regel").as_string()), "");
    // The norm is stored as text, right-aligned in ten positions with five decimals. Only trailing
    // blanks are trimmed, so the leading ones are checked too.
    EXPECT_EQ(text::rtrim(t.get("prod_norm").as_string()), "   1.00000");
    EXPECT_EQ(t.get("level").as_number(), 0);
    EXPECT_EQ(t.get("status").as_number(), 1);
    EXPECT_EQ(t.get("volgnr").as_number(), last + 1);
}

TEST_F(sheet_entry, a_tail_item_of_a_framework_agreement_gets_no_free_package)
{
    open_document(read_exchange_document(dir_, framework_agreement_file(), "rsx"), &window_);
    add_item("910010", 1);
    at(recno_of_text("910010"));
    calc().addvrijwerkpakket();
    EXPECT_TRUE(lines_of("910010").empty());
    ASSERT_EQ(window_.told.size(), 1u);
    EXPECT_EQ(window_.told[0], "Tarief invoegen: In een raamovereenkomst of deelopdracht is "
                               "het niet mogelijk deze post te onderbouwen");
    // The refusal comes before the journal is opened, so not even an opening entry is left behind.
    EXPECT_TRUE(window_.journal.log.empty());
}

// Where the entry line opens and what the number column is handed.
TEST_F(sheet_entry, a_tariff_entry_opens_at_the_end_of_the_current_work_package)
{
    // The entry commands open nothing in another module, as the end of this test shows.
    tarnok::views::switch_module(locals(), "CALC");
    // Set 1 chosen on the calculation page of the document's properties.
    calculation_properties_ok(doc(), locals(), calc(), master(), host_.original,
                              [](tarnok::calculation_properties& p) { p.calcset = 1; });
    const long item = add_item("010010", 5);
    // Its alternative number typed in its text row.
    tarnok::document::store_alternative_number(at(head_text(item)), "A-12");
    const long loose = add_line("010010", "T0", 1);
    package("010010", "220101");
    const long first = add_line("010010", "T1", 1, {{"wpakket", "220101"}});
    const long last = add_line("010010", "T2", 1, {{"wpakket", "220101"}});
    package("010010", "330101");
    const long other = add_line("010010", "T3", 1, {{"wpakket", "330101"}});
    // The item's last row is the filler row the insertion put after its lines.
    ASSERT_TRUE(tarnok::document::seek_row(doc(), "23010010ZZ"));
    const long filler = doc().recno();
    struct place_case
    {
        const char* why;
        long caret;
        const char* wpakket;
        // Record number of the row under which the entry line is expected to open.
        long below;
    };
    // From T1 the entry goes below T2, the last line of the same package, and not directly below
    // the caret. In the last package no other package follows, so the place is the filler row
    // rather than T3.
    const std::vector<place_case> cases = {
        {"a line of package 220101", first, "220101", last},
        {"the item's text: below the lines outside packages", recno_of_text("010010"), "", loose},
        {"the last package", other, "330101", filler},
    };
    for (const place_case& c : cases) {
        SCOPED_TRACE(c.why);
        window_.entries.clear();
        at(c.caret);
        calc().addnieuwtarief();
        ASSERT_EQ(window_.entries.size(), 1u);
        const tarnok::sheet_entry_values& v = window_.entries[0];
        EXPECT_EQ(v.kind, "Tarief");
        EXPECT_EQ(v.item, "010010");
        EXPECT_EQ(v.wpakket, c.wpakket);
        EXPECT_EQ(v.calcset, "1");
        EXPECT_EQ(v.return_recno, c.caret);
        EXPECT_EQ(v.below_recno, c.below);
        // Opening an entry must not move the table: the caret's own row is still the current one.
        EXPECT_EQ(doc().recno(), c.caret);
    }
    // From the item's text row the entry is handed the item's alternative number.
    window_.entries.clear();
    at(recno_of_text("010010"));
    calc().addnieuwtarief();
    ASSERT_EQ(window_.entries.size(), 1u);
    EXPECT_EQ(window_.entries[0].postext, "A-12");

    window_.entries.clear();
    // The caret is inside package 220101, yet a new package belongs to no other: it is handed an
    // empty wpakket and goes below the item's last row.
    at(first);
    calc().addnieuwwerkpakket();
    ASSERT_EQ(window_.entries.size(), 1u);
    EXPECT_EQ(window_.entries[0].kind, "Werkpakket");
    EXPECT_EQ(window_.entries[0].wpakket, "");
    EXPECT_EQ(window_.entries[0].below_recno, filler);

    // Outside the calculation module nothing opens.
    window_.entries.clear();
    tarnok::views::switch_module(locals(), "BSTK");
    calc().addnieuwtarief();
    calc().addnieuwwerkpakket();
    EXPECT_TRUE(window_.entries.empty());
}

TEST_F(sheet_entry, a_layered_tariff_entry_becomes_a_child_after_the_lines_below_the_current_one)
{
    tarnok::views::switch_module(locals(), "CALC");
    add_item("010010", 5);
    calc().converteernaarlagen(false);
    ASSERT_TRUE(locals().level);
    // Composite A of B, F, C and G, C of D and E: the drop of A lays them in three layers,
    // in that order (the build-up's order: level, then number).
    for (const char* tariff : {"B", "D", "E", "F"})
        add_element(tariff, 1, 1);
    add_composite("C", {{"00", "D"}, {"00", "E"}});
    add_composite("G", {});
    add_composite("A", {{"00", "B"}, {"01", "C"}, {"00", "F"}, {"01", "G"}});
    at(recno_of_text("010010"));
    calc().addfromelement(0, "01", "A", "010010", 1, {});
    // Moves the table to the line with this code and returns its record number. The failure value
    // is 0L because both returns of the lambda must have one type.
    const auto layered = [this](const char* code) {
        xbase::table& t = doc();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "010010CC" &&
                text::rtrim(t.get("hoofdcode").as_string()) == code)
                return t.recno();
        ADD_FAILURE() << code;
        return 0L;
    };
    const long bare = layered("B");
    const long built = layered("C");
    const long deepest = layered("E");
    for (const auto& [code, level] : std::vector<std::pair<const char*, double>>{
             {"A", 0}, {"B", 1}, {"F", 1}, {"C", 1}, {"D", 2}, {"E", 2}, {"G", 1}})
        EXPECT_EQ(number(layered(code), "level"), level) << code;
    struct layer_case
    {
        const char* why;
        long caret;
        const char* wpakket;
        long below;
    };
    // The expected wpakket holds the new line's level and then its sequence number, each in three
    // positions. Counting A, B, F, C, D, E, G as 1 to 7, a child of B has level 2 and number 3. A
    // child of C comes after E, which is 6, and gets 7; from the item's rows the entry has level 0
    // and number 8.
    const std::vector<layer_case> cases = {
        {"no lines below it", bare, "  2  3", bare},
        {"two deeper lines below it", built, "  2  7", deepest},
        {"the item's own rows", recno_of_text("010010"), "  0  8", 0},
    };
    for (const layer_case& c : cases) {
        SCOPED_TRACE(c.why);
        window_.entries.clear();
        at(c.caret);
        calc().addnieuwtarief();
        ASSERT_EQ(window_.entries.size(), 1u);
        EXPECT_EQ(window_.entries[0].wpakket, c.wpakket);
        // A below of 0 means that the place is not checked for that case.
        if (c.below) {
            EXPECT_EQ(window_.entries[0].below_recno, c.below);
        }
    }
}

TEST_F(sheet_entry, an_imag_norm_sets_production_and_quantity_when_the_units_agree)
{
    // Delivered into the data folder; the engine opens it on its first norm.
    delivered_time_norms::deliver(data_, {{"12345AB", "Graafwerk", "STUK", 12},
                                          {"22222CD", "Maaien", "100M2", 15},
                                          {"33333EF", "Zonder norm", "STUK", 0}});
    struct norm_case
    {
        const char* why;
        const char* number;
        double item_quantity;
        const char* item_unit;
        const char* prod_norm; // empty: the line is unchanged
        double quantity;
        const char* message;
    };
    // A norm in minutes becomes production per hour, and the quantity is the item's quantity
    // divided by it. For 12 minutes per piece, 60 / 12 = 5.000 and 30 / 5 = 6.00; for 15 minutes
    // per 100M2, 60 / 15 = 4.000 and 10 are / 4 = 2.50. An unknown number changes nothing and
    // gives no message.
    const std::vector<norm_case> cases = {
        {"minutes per piece", "12345AB", 30, "st", "   5.000", 6.00, ""},
        {"minutes per 100 m2 on ares", "22222CD", 10, "are", "   4.000", 2.50, ""},
        {"another unit", "12345AB", 30, "m2", "", 0,
         "Eenheden van imag-tijdnorm en bestekspost zijn niet gelijk"},
        {"a norm of 0", "33333EF", 30, "st", "", 0,
         "De imag-tijdnorm is 0; de productie en de hoeveelheid zijn niet gewijzigd"},
        {"not in the table", "99999ZZ", 30, "st", "", 0, ""},
    };
    for (const norm_case& c : cases) {
        SCOPED_TRACE(c.why);
        doc().zap();
        window_.messages.clear();
        const long head = add_item("010010", c.item_quantity);
        tarnok::document::store_unit(at(head_text(head)), c.item_unit);
        // Starting with norm 77 and quantity 0 makes it visible when a refused norm has touched
        // the line after all.
        const long line = add_line("010010", "T1", 0, {{"prod_norm", "  77"}});
        at(line);
        calc().setimagtijdnorm(c.number);
        xbase::table& t = at(line);
        if (*c.prod_norm) {
            EXPECT_EQ(text::rtrim(t.get("prod_norm").as_string()), c.prod_norm);
            EXPECT_DOUBLE_EQ(t.get("hoeveelhd").as_number(), c.quantity);
            // The norm's number is spread over three fields: for 12345AB the text holds 12345 from
            // position 60, code_aanw holds A and aard_regel holds B.
            EXPECT_EQ(text::substr(t.get("tekst").as_string(), 60, 5), text::left(c.number, 5));
            EXPECT_EQ(t.get("code_aanw").as_string(), text::substr(c.number, 6, 1));
            EXPECT_EQ(text::rtrim(t.get("aard_regel").as_string()), text::substr(c.number, 7, 1));
        } else {
            EXPECT_EQ(text::rtrim(t.get("prod_norm").as_string()), "  77");
            EXPECT_EQ(t.get("hoeveelhd").as_number(), 0);
        }
        if (*c.message) {
            EXPECT_EQ(window_.messages, std::vector<std::string>{c.message});
        } else
            EXPECT_TRUE(window_.messages.empty());
    }
}

TEST_F(sheet_entry, time_norm_units_are_written_as_items_write_them)
{
    // Blanks around the unit and its case do not matter for the match, and text after 100m2 is
    // ignored. A unit without a counterpart, such as M3, comes back trimmed but otherwise as
    // written.
    EXPECT_EQ(tarnok::calc::converteenheid(" 100M2 "), "are");
    EXPECT_EQ(tarnok::calc::converteenheid("100m2x"), "are");
    EXPECT_EQ(tarnok::calc::converteenheid("Stuks"), "st");
    EXPECT_EQ(tarnok::calc::converteenheid(" M3 "), "M3");
    EXPECT_EQ(tarnok::calc::converteenheid(""), "");
}

TEST_F(sheet_entry, open_element_names_the_package_of_a_head_line_and_the_tariff_of_a_line)
{
    add_item("010010", 5);
    const long head = package("010010", "220101");
    const long line = add_line("010010", "T1", 1, {{"wpakket", "220101"}, {"nivo", "02"}});
    at(head);
    calc().openelement();
    at(line);
    calc().openelement();
    // What is opened is recorded as code and nivo. The head line gives its package number with 00;
    // the line gives its own tariff with its nivo 02, although it lies in the same package.
    EXPECT_EQ(window_.opened, (std::vector<std::string>{"220101 00", "T1 02"}));
}

} // namespace

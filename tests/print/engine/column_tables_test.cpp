/*
 * Checks the stops, named column indexes and margins that settabs computes for each print kind. A
 * test sets options, orientation or document values, calls settabs and reads the stops in
 * centimetres, comparing them with fixed positions or with the width left between the margins.
 * Stops run from 1 to iclose, the right edge of the last column, and a named index of 0 means the
 * table lacks that column. Repeated calls on one fixture matter too, because some kinds leave
 * earlier stops or indexes standing.
 */
#include "platform/ui/scripted_prompter.h"
#include "tests/print/engine/job_fixture.h"
#include "tests/print/layouts/agreement_document.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// Twips per centimetre: 1440 twips to the inch divided by 2.54. Page sizes and margins are in
// twips and the stops in centimetres, so every comparison between them passes through this factor.
constexpr double tpc = 566.9291338583;

struct tabs_fixture : job_fixture
{
    rawprint& r = job.raw;

    double printable_cm() const
    {
        return (s.pagewidth() - s.marginleft() - s.marginright()) / tpc;
    }
    std::vector<double> all_stops() const
    {
        std::vector<double> v;
        // Reads iclose at the moment of the call, so two results can be compared across settabs
        // calls even when the tables differ in length.
        for (int k = 1; k <= r.iclose; ++k)
            v.push_back(r.tabs23(k));
        return v;
    }
};

TEST(column_tables, a_fresh_job_sets_the_margins_and_the_usable_page_length)
{
    struct row
    {
        int voetaantal;
        int orientation;
    };
    for (const row& c : {row{0, 0}, row{2, 0}, row{3, 1}}) {
        tabs_fixture f;
        f.s.orientation(c.orientation);
        f.r.voetaantal = c.voetaantal;
        f.r.settabs();
        const double h = f.s.textheight();
        EXPECT_NEAR(f.s.margintop(), 1.3 * tpc, 1e-6);
        // The footer lines are taken out of the bottom margin: with two lines of 200 twips it
        // becomes 737 + 400 = 1137. The same amount comes off paginalengte, which also gives up a
        // fixed 600 twips.
        EXPECT_NEAR(f.s.marginbottom(), 1.3 * tpc + c.voetaantal * h, 1e-6) << c.voetaantal;
        EXPECT_NEAR(f.r.paginalengte,
                    f.s.pageheight() - 1.3 * tpc - 1.3 * tpc - c.voetaantal * h - 600, 1e-6);
        // The correction of the margin for the paper's width.
        const double nominal = (c.orientation ? 29.6 : 21) * tpc;
        // Half the difference between the nominal and the reported page width is taken off the
        // left margin. A page reported 100 twips narrower than nominal gets a left margin 50 twips
        // smaller.
        EXPECT_NEAR(f.s.marginleft(), tpc - (nominal - f.s.pagewidth()) / 2, 1e-6);
        EXPECT_EQ(f.r.tabs10(2), 1.5);
        EXPECT_EQ(f.r.tabs30(5), 2.5);
    }
}

// A stop of -1 stands for the printable width, which is known only once the margins are set; other
// values are exact centimetres. The budget and the variance analysis show tables that keep their
// own width, one without stretching and the other without shrinking.
TEST(column_tables, kinds_get_their_stops_fitted_or_not)
{
    struct row
    {
        const char* reason;
        std::function<void(tabs_fixture&)> set;
        int iclose;
        std::vector<std::pair<int, double>> stops_cm; // negative: fitted to the right margin
    };
    const row rows[] = {
        {"bestek shrunk in portrait",
         [](tabs_fixture& f) { f.r.fold_all = 1; },
         15,
         {{1, 0}, {15, -1}}},
        {"bestek stretched in landscape",
         [](tabs_fixture& f) {
             f.r.fold_all = 1;
             f.s.orientation(1);
         },
         15,
         {{1, 0}, {15, -1}}},
        {"budget starts at 0.1 and is not stretched",
         [](tabs_fixture& f) { f.options.afdruk = "budget"; },
         4,
         {{1, 0.1}, {2, 1.396}, {3, 11.842}, {4, 14.805}}},
        {"variance analysis is never shrunk",
         [](tabs_fixture& f) { f.options.afdruk = "verschilanalyse"; },
         12,
         {{12, 25.1}}},
        {"registration form 47 fits from 2 cm",
         [](tabs_fixture& f) { f.options.afdruk = "registratieformulieren"; },
         5,
         {{1, 2}, {5, 17}}},
        {"registration form 47 on narrow margins is shrunk",
         [](tabs_fixture& f) {
             f.options.afdruk = "registratieformulieren";
             // Two margins of 3 cm leave about 15 cm on a 21 cm page, less than the 17 cm at which
             // the form closes. Shrinking moves the closing stop but keeps the first at 2 cm.
             f.options.margelinks = f.options.margerechts = 3;
         },
         5,
         {{1, 2}, {5, -1}}},
    };
    for (const row& c : rows) {
        tabs_fixture f;
        c.set(f);
        f.r.settabs(f.options.afdruk == "registratieformulieren" ? "47" : "");
        EXPECT_EQ(f.r.iclose, c.iclose) << c.reason;
        for (auto [k, cm] : c.stops_cm)
            EXPECT_NEAR(f.r.tabs23(k), cm < 0 ? f.printable_cm() : cm, 1e-9)
                << c.reason << ", stop " << k;
    }
}

TEST(column_tables, the_bestek_table_keeps_its_proportions_and_indexes)
{
    for (bool l2015 : {false, true}) {
        tabs_fixture f;
        if (l2015) f.host.v = received_values(call_off_order_file(), f.host.v);
        f.r.fold_all = 1;
        f.r.settabs();
        // The whole table is scaled by one factor, so a column's fitted width is its own width
        // times that factor: 19 printable centimetres over 20.832 would make the 10 cm text column
        // about 9.12 cm. The 2015 layout is 0.13 cm wider in total, exactly what its one wider
        // column gains, from 0.37 to 0.5.
        const double total = l2015 ? 20.962 : 20.832;
        const double factor = f.printable_cm() / total;
        EXPECT_NEAR(f.r.tabs23(10) - f.r.tabs23(9), 10 * factor, 1e-9) << "the text column";
        EXPECT_NEAR(f.r.tabs23(13) - f.r.tabs23(12), (l2015 ? 0.5 : 0.37) * factor, 1e-9);
        EXPECT_EQ(f.r.ipostnr, 1);
        EXPECT_EQ(f.r.ihoofdcode, 2);
        EXPECT_EQ(f.r.idefi6, 8);
        EXPECT_EQ(f.r.i23tekst, 9);
        EXPECT_EQ(f.r.icodebouwstof, 14);
        EXPECT_EQ(f.r.iprijs, 0);
    }
}

// An absent completion column keeps its index with width 0, so the columns after it do not
// renumber. Widths are compared as ratios to the item-number column, because fitting multiplies
// both alike: 400 against 1300 stays 0.3077 on any page.
TEST(column_tables, the_completion_column_depends_on_reporting_and_the_2015_layout)
{
    struct row
    {
        const char* kind;
        int column;
        bool reporting, l2015;
        double width_before_fit;
    };
    const row rows[] = {
        {"dagrapport", 6, false, false, 0}, {"dagrapport", 6, true, false, 400},
        {"afreken", 6, false, false, 0},    {"afreken", 6, false, true, 400},
        {"termijn", 6, false, false, 0},    {"week", 6, true, false, 400},
        {"termijn", 5, false, true, 500}, // the quantity code in that layout
    };
    for (const row& c : rows) {
        tabs_fixture f;
        f.options.afdruk = c.kind;
        f.job.gereedmelden = c.reporting;
        // A framework agreement or a bestek of 2015.
        f.host.v = c.l2015 ? received_values(framework_agreement_file(), f.host.v)
                           : template_values("2015 bestek.zps", f.host.v);
        f.r.settabs();
        // Fitted tables start at 0: widths keep their proportion to the whole.
        double total = 0;
        for (int k = 1; k < f.r.iclose; ++k)
            total += f.r.tabs23(k + 1) - f.r.tabs23(k);
        const double width = f.r.tabs23(c.column + 1) - f.r.tabs23(c.column);
        EXPECT_NEAR(total, f.printable_cm(), 1e-9);
        if (c.width_before_fit == 0) {
            EXPECT_NEAR(width, 0, 1e-12) << c.kind;
        } else {
            // Compare against the item-number column, whose width is known.
            const double n = c.kind == std::string("dagrapport") ? 1300 : 1100;
            EXPECT_NEAR(width / (f.r.tabs23(2) - f.r.tabs23(1)), c.width_before_fit / n, 1e-9)
                << c.kind;
        }
    }
}

// Left-out columns get index 0 and the following ones move up. With item number, its extra column
// and the tax column all on, the extra column takes 2, the text becomes 3, the tax 9 and the
// closing stop 10; with none of them the text is 1 and the table closes at 7.
TEST(column_tables, calculation_columns_take_the_next_index_when_included)
{
    struct row
    {
        int postnr, postext, btw;
        std::vector<int>
            indexes; // ipostnr i23tekst ieenheid ihoeveelhd icode_hvh iprijs ibedrag ibtw
        int iclose;
    };
    const row rows[] = {
        {0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 0}, 7},
        {0, 0, 1, {0, 1, 2, 3, 4, 5, 6, 7}, 8},
        {1, 1, 1, {1, 3, 4, 5, 6, 7, 8, 9}, 10},
    };
    for (const row& c : rows) {
        tabs_fixture f;
        f.options.afdruk = "calculatie";
        f.options.c_postnr = c.postnr;
        f.options.c_postext = c.postext;
        f.options.c_btw = c.btw;
        // Production columns are switched off here since they would shift each index after the
        // unit. The fresh fixture below leaves them at their default, where item number, text and
        // unit put production at 4.
        f.options.c_tvproducties = 0;
        f.r.settabs();
        const std::vector<int> got{f.r.ipostnr,   f.r.i23tekst, f.r.ieenheid, f.r.ihoeveelhd,
                                   f.r.icode_hvh, f.r.iprijs,   f.r.ibedrag,  f.r.ibtw};
        EXPECT_EQ(got, c.indexes) << c.postnr << c.postext << c.btw;
        EXPECT_EQ(f.r.iclose, c.iclose);
        EXPECT_NEAR(f.r.tabs23(f.r.iclose), f.printable_cm(), 1e-9);
    }
    tabs_fixture f;
    f.options.afdruk = "calculatie";
    f.r.settabs();
    EXPECT_EQ(f.r.iproductie, 4) << "the default production column, after the unit";
    EXPECT_EQ(f.r.ipostext, 0);
}

// Uses one fixture throughout, since what survives from one settabs call to the next is the point.
// The German layout clears the quantity-code index, vorda2 replaces the stops but not the named
// indexes, and the remaining kinds change no stops at all.
TEST(column_tables, tender_schedules_and_unknown_kinds)
{
    tabs_fixture f;
    f.r.fold_all = 3;
    f.r.besteksoort = "B5";
    f.r.settabs();
    EXPECT_EQ(f.r.iclose, 9);
    EXPECT_EQ(f.r.ibedragminder, 8);
    EXPECT_EQ(f.r.icode_hvh, 5);

    f.options.c_duitselayout = 1;
    f.r.settabs();
    EXPECT_EQ(f.r.iclose, 7);
    EXPECT_EQ(f.r.icode_hvh, 0);
    EXPECT_EQ(f.r.ibedrag, 6);
    const auto kept = f.all_stops();

    // vorda2: column 17 has no width, and its stops coincide.
    f.options.afdruk = "vorda2";
    f.r.settabs();
    EXPECT_EQ(f.r.iclose, 18);
    EXPECT_EQ(f.r.tabs23(17), f.r.tabs23(18));
    EXPECT_EQ(f.r.ibedrag, 6) << "other kinds keep the named indexes";
    const auto vorda2 = f.all_stops();
    for (const char* unchanged : {"afrekenbtw", "onbekend"}) {
        f.options.afdruk = unchanged;
        // Takes the job out of layout 3, which built the tender tables above, so that the kind
        // alone decides whether the stops change.
        f.r.fold_all = 2;
        f.r.settabs();
        EXPECT_EQ(f.all_stops(), vorda2) << unchanged;
    }
    f.options.afdruk = "registratieformulieren";
    f.r.settabs("99");
    EXPECT_EQ(f.all_stops(), vorda2);
    // Shows that vorda2 really replaced the German stops; if it had not, the equalities above
    // would hold without proving anything.
    EXPECT_NE(kept, vorda2);
}

TEST(column_tables, margins_without_room_for_text_stop_the_job)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    // The answer is queued before settabs raises its message. The prompter is declared ahead of
    // the fixture, so it is still there while the fixture is being destroyed.
    prompter.answer(ui::button::ok);
    tabs_fixture f;
    // Margins of 15 and 14 cm leave 0.7 cm of an A4 page, about 397 twips, which is less than the
    // 600 that paginalengte gives up. Once the message is answered, paragraphs must print nothing
    // and must not start new pages in search of room.
    f.options.margeboven = 15;
    f.options.margeonder = 14;
    f.r.settabs();
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, "De marges laten geen ruimte voor tekst op de pagina.");
    f.s.startdoc();
    for (int i = 0; i < 3; ++i) {
        f.row(print_row{"21", "01010000", "Een regel"});
        f.r.paragraaf();
    }
    EXPECT_EQ(f.s.pagecount(), 1);
    EXPECT_TRUE(f.rich_lines(1).empty());
}

} // namespace
} // namespace tarnok

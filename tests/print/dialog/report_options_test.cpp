// The estimate reports in the print dialog without its window: the tariff breakdowns and
// the orientation they force, the summary's VAT boxes and the keys they share with the
// estimate, the budget title, the coverage overview, and each kind's action and title.

#include "print/dialog/print_dialog.h"
#include "print/engine/settings.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/print/dialog/written_bestek.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// A new document of the template, opened as its window opens it.
struct report_fixture
{
    memory_store store;
    written_bestek written;
    // Built from `written`, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    opened_bestek opened{written};
    bool issap = false;
    // The first name ends in blanks on purpose; the page is expected to show it without them.
    std::vector<std::pair<std::string, int>> sets = {{"Wegen 2026   ", 3}, {"Riolering", 7}};
    std::vector<preview_record> seen;

    report_fixture() { ensure_gui_app(); }

    // `issap` is copied here, so a test sets it before calling env(). `sets` is read through
    // `this` when the dialog asks for it, and each print adds a record to `seen`, so the fixture
    // must outlive the dialog.
    print_dialog_env env()
    {
        print_dialog_env e;
        e.document = &opened.view();
        e.store = &store;
        e.issap = issap;
        e.calcsets = [this] { return sets; };
        e.now = [] { return std::string("0900"); };
        e.viewpro = recording_viewpro(seen);
        return e;
    }
};

TEST(report_options, the_breakdown_list_grows_in_erp_mode_and_shows_digits_for_chapters)
{
    for (bool erp : {false, true}) {
        SCOPED_TRACE(erp);
        report_fixture f;
        f.issap = erp;
        print_dialog d(f.env(), "preview", "tarieven");
        ASSERT_TRUE(d.setup());
        const tariff_page& p = d.tariffs();
        // ERP mode adds three breakdowns, and the last caption changes with it, so the additions
        // reach the end of the list.
        ASSERT_EQ(p.breakdowns.size(), erp ? 21u : 18u);
        EXPECT_STREQ(p.breakdowns.back().caption, erp ? "Uitgesplitst naar materialen diensten en uren"
                                                      : "Uitgesplitst naar btw");
        EXPECT_EQ(p.breakdown, 0);
        EXPECT_FALSE(p.digits_shown);
        // The page puts an entry for all sets, number 9999, before the sets of the environment, so
        // a position in this list is one higher than in `sets`.
        EXPECT_EQ(p.calcsets, (std::vector<std::pair<std::string, int>>{
                                  {"Alle calculatiesets", 9999}, {"Wegen 2026", 3}, {"Riolering", 7}}));
        EXPECT_EQ(d.SETTINGS1.c_tariefcalcset, 9999);
    }
    report_fixture f;
    print_dialog d(f.env(), "preview", "tarieven");
    ASSERT_TRUE(d.setup());
    d.tariffs().choose_breakdown(3);
    EXPECT_TRUE(d.tariffs().digits_shown);
    EXPECT_EQ(d.SETTINGS1.c_tariefhoofdstuk, 2);
    // A digit count other than the 2 found above, so that the check after printing can tell a kept
    // value from a reset one.
    d.SETTINGS1.c_tariefhoofdstuk = 4;
    d.tariffs().choose_breakdown(4);
    EXPECT_FALSE(d.tariffs().digits_shown);
    // This is a position in the list, not a set number: 0 is all sets, 1 is Wegen 2026 and 2 is
    // Riolering, so the print receives number 7.
    d.tariffs().calcset = 2;
    d.afdrukken();
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.seen[0].options.c_tariefuitdraai, "tariefsoort");
    EXPECT_EQ(f.seen[0].options.c_tariefhoofdstuk, 4) << "the digit count stays as it was";
    EXPECT_EQ(f.seen[0].options.c_tariefcalcset, 7);
}

TEST(report_options, the_wide_breakdowns_force_landscape_and_store_it_for_the_next_report)
{
    // `chosen_landscape` is what the user left ticked and `printed` what the report must use. The
    // two are opposite in each row, so a print that simply kept the choice would fail.
    struct orientation_case
    {
        int breakdown;
        int chosen_landscape;
        int printed;
    };
    // The forcing works both ways: breakdowns 1, 10 and 13 turn portrait into landscape, while 0
    // and 2 turn landscape back into portrait.
    for (const orientation_case& c : std::vector<orientation_case>{
             {1, 0, 1}, {10, 0, 1}, {13, 0, 1}, {0, 1, 0}, {2, 1, 0}}) {
        SCOPED_TRACE(c.breakdown);
        report_fixture f;
        print_dialog d(f.env(), "preview", "tarieven");
        ASSERT_TRUE(d.setup());
        d.tariffs().choose_breakdown(c.breakdown);
        // Set after the breakdown is chosen, so the orientation checked below can only have been
        // forced by afdrukken(), not by choose_breakdown().
        d.SETTINGS1.landscape = c.chosen_landscape;
        d.SETTINGS1.c_groeperenopnummer = 1;
        d.afdrukken();
        EXPECT_EQ(f.seen[0].options.landscape, c.printed);
        EXPECT_EQ(f.seen[0].action, 4);
        EXPECT_EQ(f.seen[0].title, "Tarieven");
        // Numbers are stored as text with four decimals, so the comparison is with "1.0000" and
        // not "1".
        EXPECT_EQ(f.store.at("c_landscape"), c.printed ? "1.0000" : "0.0000");
        // Another kind of report, opened on the same store: the forced orientation is read back
        // there, because both kinds use one key for it.
        print_dialog next(f.env(), "preview", "samenvatting");
        ASSERT_TRUE(next.setup());
        EXPECT_EQ(next.SETTINGS1.landscape, c.printed);
        print_dialog again(f.env(), "preview", "tarieven");
        ASSERT_TRUE(again.setup());
        EXPECT_EQ(again.SETTINGS1.c_groeperenopnummer, 1) << "ticked again next time";
    }
}

TEST(report_options, the_summarys_vat_boxes_untick_each_other_and_share_the_estimates_keys)
{
    report_fixture f;
    print_dialog d(f.env(), "preview", "samenvatting");
    ASSERT_TRUE(d.setup());
    // A reference to the dialog's own settings, so what btw_ticked changes is also what
    // afdrukken() prints and stores.
    settings& o = d.SETTINGS1;
    EXPECT_EQ(o.samenvattingtussenhoofden, 1);
    EXPECT_EQ(o.c_btw, 0);
    o.c_btw = 1;
    // Called after the box has its new value. The second argument says which box was clicked,
    // false for `c_btw` and true for `c_btwverdelen`; the other box is cleared only when the
    // clicked one is now on.
    btw_ticked(o, false);
    o.c_btwverdelen = 1;
    btw_ticked(o, true);
    EXPECT_EQ(o.c_btw, 0) << "only the spreading stays ticked";
    EXPECT_EQ(o.c_btwverdelen, 1);
    o.c_btw = 1;
    btw_ticked(o, false);
    EXPECT_EQ(o.c_btwverdelen, 0);
    o.c_btw = 0;
    btw_ticked(o, false);
    EXPECT_EQ(o.c_btwverdelen, 0) << "unticking changes nothing else";
    o.c_btw = 1;
    o.c_totaalinclbtw = 1;
    d.afdrukken();
    EXPECT_EQ(f.seen[0].options.budgettitel, "Samenvatting");
    EXPECT_EQ(f.seen[0].title, "Samenvatting");

    print_dialog estimate(f.env(), "preview", "calculatie");
    ASSERT_TRUE(estimate.setup());
    EXPECT_EQ(estimate.SETTINGS1.c_btw, 1) << "the BTW column of the set algemeen";
    EXPECT_EQ(estimate.SETTINGS1.c_totaalinclbtw, 1);
    // Now the other direction: a box ticked in the estimate must come back in the summary.
    estimate.SETTINGS1.c_staartverdelen = 1;
    estimate.afdrukken();
    print_dialog summary(f.env(), "preview", "samenvatting");
    ASSERT_TRUE(summary.setup());
    EXPECT_EQ(summary.SETTINGS1.c_staartverdelen, 1);
    // "(none)" is what the store double answers here for a key that was not written, which keeps
    // it apart from a title stored as empty text.
    EXPECT_EQ(f.store.at("budgettitel"), "(none)") << "the summary's title is not stored";
}

TEST(report_options, an_empty_budget_title_is_stored_and_comes_back_empty)
{
    report_fixture f;
    print_dialog d(f.env(), "preview", "budget");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.SETTINGS1.budgettitel, "Budget");
    EXPECT_TRUE(d.SETTINGS1.samenvatting);
    d.SETTINGS1.budgettitel = "";
    d.SETTINGS1.samenvatting = false;
    d.SETTINGS1.samenvattingcijfers = 3;
    d.afdrukken();
    EXPECT_EQ(f.seen[0].options.budgettitel, "");
    EXPECT_EQ(f.seen[0].title, "Budgetten");
    // The key is present with an empty value. The next dialog must take that as the user's choice
    // and not fall back to the default title Budget.
    EXPECT_EQ(f.store.at("budgettitel"), "");
    // A bool is stored in the same number format, here under a key that differs from the field
    // name `samenvatting`.
    EXPECT_EQ(f.store.at("budgetsamenvatting"), "0.0000");
    print_dialog again(f.env(), "preview", "budget");
    ASSERT_TRUE(again.setup());
    EXPECT_EQ(again.SETTINGS1.budgettitel, "");
    EXPECT_FALSE(again.SETTINGS1.samenvatting);
    EXPECT_EQ(again.SETTINGS1.samenvattingcijfers, 3);
}

TEST(report_options, the_coverage_overview_prints_landscape_and_keeps_the_stored_orientation)
{
    report_fixture f;
    print_dialog d(f.env(), "preview", "dekking");
    ASSERT_TRUE(d.setup());
    EXPECT_EQ(d.SETTINGS1.a_postext, 0);
    d.SETTINGS1.a_postext = 1;
    d.SETTINGS1.landscape = 0;
    d.afdrukken();
    const settings& o = f.seen[0].options;
    // Landscape is forced only in the options handed to the print. The store keeps the 0 the user
    // chose, unlike the tariff report, which stores the orientation it forces.
    EXPECT_EQ(o.landscape, 1);
    EXPECT_EQ(o.c_kop, "Dekkingsoverzicht");
    // The dialog's `a_postext` reaches the print as `c_postext`.
    EXPECT_EQ(o.c_postext, 1);
    EXPECT_EQ(f.store.at("c_landscape"), "0.0000");
}

TEST(report_options, each_report_has_its_pages_title_and_stored_keys)
{
    // `pages` lists only what comes before the two layout pages, which the loop appends. An empty
    // `key` means that no stored key of its own is checked for the kind.
    struct kind_case
    {
        std::string kind;
        std::vector<std::string> pages;
        std::string title;
        std::string key;
    };
    const std::vector<kind_case> cases = {
        {"tarievensamenvatting", {"Tarievensamenvatting"}, "Tarievensamenvatting", ""},
        {"controlecalc", {"Controle calculatie"}, "Controle op correctheid calculatie",
         "c_controletotaal"},
        {"kostenoverzichtvorad", {}, "Kostenoverzicht", ""},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.kind);
        report_fixture f;
        print_dialog d(f.env(), "preview", c.kind);
        ASSERT_TRUE(d.setup());
        std::vector<std::string> pages = c.pages;
        pages.insert(pages.end(), {"Kop- en voettekst", "Pagina-instelling"});
        EXPECT_EQ(d.pages(), pages);
        if (c.kind == "tarievensamenvatting") {
            // The opposite default from the samenvatting kind, which opens with this option at 1.
            EXPECT_EQ(d.SETTINGS1.samenvattingtussenhoofden, 0);
            EXPECT_EQ(d.SETTINGS1.c_tarsamen1, 1);
        }
        // Set for each kind to keep the loop simple, but looked up in the store only where the row
        // names a key.
        d.SETTINGS1.c_controletotaal = 1;
        d.afdrukken();
        EXPECT_EQ(f.seen[0].action, 4);
        EXPECT_EQ(f.seen[0].title, c.title);
        EXPECT_EQ(f.store.at("c_IsDatumAfdrukken"), "1.0000") << "layout family 3";
        if (!c.key.empty()) {
            EXPECT_EQ(f.store.at(c.key), "1.0000");
        }
    }
}

} // namespace
} // namespace tarnok

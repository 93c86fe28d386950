/*
 * Checks how switching module or choosing a view changes the five view flags of a locals object,
 * with no table opened. Each case starts from a fresh locals whose flags hold a marker value,
 * applies one switch, and compares a snapshot of all five flags with the expected one. A marker
 * still present afterwards shows that the switch left that flag alone. Switches whose result
 * depends on earlier presses are run repeatedly on the same locals.
 */
#include "window/views/view_switch.h"

#include "document/fixed_document_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct flags
{
    // This order is the one every expected value below is written in, so {3, 1, 1, 9, 0} reads all
    // 3, romp 1, calc 1, risico untouched, vgplan 0.
    int all, romp, calc, risico, vgplan;
    bool operator==(const flags&) const = default;
};
flags of(const tarnok::locals& l)
{
    // Positional, and all five are ints: swapping two of them still compiles but compares the
    // wrong flags.
    return {l.fold_all, l.fold_romp, l.fold_calc, l.fold_risico, l.fold_vgplan};
}

class view_switch : public ::testing::Test
{
protected:
    // The switch's starting module, its view flags at a value no switch sets, so that a case
    // sees each flag the switch sets.
    tarnok::locals fresh(const std::string& mode)
    {
        tarnok::locals l(session_, host_, settings_);
        l.fold_mode = mode;
        l.fold_all = 9;
        l.fold_romp = 9;
        l.fold_calc = 9;
        l.fold_risico = 9;
        l.fold_vgplan = 9;
        return l;
    }
    xbase::session session_;
    tarnok::fixed_document_host host_;
    tarnok::document_settings settings_;
};

TEST_F(view_switch, a_new_module_sets_its_flags_and_the_same_module_keeps_them)
{
    struct case_
    {
        const char* to;
        bool skeleton;
        flags after;
    };
    // The skeleton setting matters on entering BSTK: romp becomes 5 with it and 1 without. BUDG
    // sets none of the five flags.
    const case_ cases[] = {
        {"BSTK", false, {1, 1, 0, 9, 9}}, {"BSTK", true, {1, 5, 0, 9, 9}},
        {"CALC", false, {3, 1, 1, 9, 0}}, {"ADMI", false, {3, 3, 0, 9, 0}},
        {"PROJ", false, {3, 1, 0, 9, 9}}, {"KEUR", false, {3, 1, 0, 9, 9}},
        {"VGPL", false, {3, 1, 0, 9, 1}}, {"BUDG", false, {9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        auto l = fresh("XXXX");
        l.toonrompteksten = c.skeleton;
        tarnok::views::set_module_flags(l, "XXXX", c.to);
        EXPECT_EQ(of(l), c.after);

        // From and to are equal here, so even a module that has flags of its own must leave all
        // five nines standing.
        auto same = fresh(c.to);
        tarnok::views::set_module_flags(same, c.to, c.to);
        EXPECT_EQ(of(same), (flags{9, 9, 9, 9, 9}));
    }
}

TEST_F(view_switch, view_codes_set_the_flags_they_name)
{
    struct case_
    {
        const char* code;
        const char* mode;
        int romp_before, calc_before;
        flags after;
        bool changes;
    };
    // Some results depend on the state before: rompteksten swaps romp between 1 and 5, tarieven
    // swaps calc between 0 and 1, and inschrijfprijzen gives calc 1 in CALC but 0 in BSTK.
    const case_ cases[] = {
        {"hoofd- en deficodes", "BSTK", 9, 9, {1, 1, 9, 0, 9}, true},
        {"bouwstoffen", "BSTK", 9, 9, {2, 1, 9, 0, 9}, true},
        {"inschrijfstaat", "BSTK", 9, 9, {3, 1, 9, 0, 9}, true},
        {"inschrijfprijzen", "CALC", 9, 9, {3, 2, 1, 0, 9}, true},
        {"inschrijfprijzen", "BSTK", 9, 9, {3, 2, 0, 0, 9}, true},
        {"rompteksten", "BSTK", 1, 9, {1, 5, 9, 0, 9}, true},
        {"rompteksten", "BSTK", 5, 9, {1, 1, 9, 0, 9}, true},
        {"tarieven", "CALC", 9, 0, {9, 9, 1, 9, 9}, true},
        {"tarieven", "CALC", 9, 1, {9, 9, 0, 9, 9}, true},
        {"gewijzigde inschrijfprijzen", "ADMI", 9, 9, {3, 4, 0, 0, 9}, true},
        {"risicoregeling raambestek", "ADMI", 9, 9, {3, 5, 1, 2, 9}, true},
        {"budgetten administratie", "ADMI", 9, 9, {3, 6, 0, 0, 9}, true},
        {"risicoregeling", "ADMI", 9, 9, {3, 5, 0, 1, 9}, true},
        {"weekrapport", "ADMI", 9, 9, {3, 3, 0, 0, 9}, true},
        {"admiwerkbeschrijvingen", "ADMI", 9, 9, {1, 7, 9, 9, 9}, true},
        {"XX", "BSTK", 9, 9, {9, 9, 9, 9, 9}, false},
        {"onbekend", "BSTK", 9, 9, {9, 9, 9, 9, 9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " in " + c.mode);
        auto l = fresh(c.mode);
        // Replaces the markers, since a toggle needs a real starting value; rows that don't depend
        // on it pass 9 again.
        l.fold_romp = c.romp_before;
        l.fold_calc = c.calc_before;
        EXPECT_EQ(tarnok::views::set_view_flags(l, c.code), c.changes);
        EXPECT_EQ(of(l), c.after);
    }

    auto l = fresh("VGPL");
    l.fold_vgplan = 0;
    tarnok::views::set_view_flags(l, "maatregelen");
    EXPECT_EQ(l.fold_vgplan, 1);
    tarnok::views::set_view_flags(l, "maatregelen");
    EXPECT_EQ(l.fold_vgplan, 0);

    // toonrompteksten follows the toggle, the same setting that set_module_flags reads when BSTK
    // is entered.
    auto skeleton = fresh("BSTK");
    skeleton.fold_romp = 1;
    tarnok::views::set_view_flags(skeleton, "rompteksten");
    EXPECT_TRUE(skeleton.toonrompteksten);
    tarnok::views::set_view_flags(skeleton, "rompteksten");
    EXPECT_FALSE(skeleton.toonrompteksten);
}

TEST_F(view_switch, the_instruction_toggle_runs_shown_hidden_hidden_shown_with_brackets)
{
    for (const bool brackets : {true, false}) {
        SCOPED_TRACE(brackets ? "with [" : "without [");
        // Made once per run, outside the press loop, because the sequence relies on state carried
        // from one press to the next.
        auto l = fresh("BSTK");
        std::string presses;
        for (int i = 0; i < 4; ++i)
            presses += tarnok::views::toggle_instructions(l, brackets) ? 'S' : 'H';
        EXPECT_EQ(presses, brackets ? "SHHS" : "SHSH");
    }
}

} // namespace

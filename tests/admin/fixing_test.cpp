// Fixing a billing period and the final account: the question, the record written, the
// save, copies and concepts, the import, and what a failed save leaves.

#include "admin_fixture.h"

#include "document/settings_rows.h"

namespace admin_test {
namespace {

// Drives savetermijn() and saveafrekenstaat() on an administered item and checks what they return,
// ask, write and save. The tests queue the user's answers in view_.fixing_answers, 1 to fix and 0
// for a concept, then look at view_.calls and at the records through periods(). Both methods
// return 1 when they fixed something, 0 when it was fixed already and -1 when nothing was fixed,
// for example after a concept, a refusal or a failed save. Period numbers must follow on from the
// last fixed one unless the import writes them.
class fixing : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        const settings_edit from = work_from("10-01-2024", 4);
        administered_items({"010010"}, [&](tarnok::locals& l) {
            from(l);
            l.besteknummer = "BESTEK 1";
        });
    }

    // Period n from 8 January in periods of four weeks, printed on `printed`, with the
    // amounts 1 to 9 in the order of the arguments unless given.
    tarnok::termijn_vastleggen period_of(int n, text::date printed)
    {
        tarnok::termijn_vastleggen p;
        p.ntermijn = n;
        p.printdatum = printed;
        // In steps of 28 days from 8 January 2024, period 2 runs from 5 February to 3 March, both
        // days included.
        p.startdatum = day(8, 1, 2024) + 28 * (n - 1);
        p.enddatum = p.startdatum + 27;
        p.alias = host_.alias;
        // Nine different values make a swap of two amounts visible. The record keeps another
        // order, with the three VAT amounts before the extra claims and discounts: 1 2 3 4 7 8 9 5
        // 6.
        p.subtotaal = 1;
        p.staart = 2;
        p.meerwerk = 3;
        p.wijziging = 4;
        p.extradeclaraties = 5;
        p.kortingen = 6;
        p.btwhoog = 7;
        p.btwlaag = 8;
        p.btwnul = 9;
        return p;
    }

    // The billing-period records: "post|opmerking|afspraken".
    std::vector<std::string> periods()
    {
        std::vector<std::string> out;
        // A billing period is told from the other records by its blank date and its post of four
        // characters; an item's post, such as 01001000, has eight.
        for (const admi_row& r : admi_rows())
            if (r.datum == "        " && r.post.size() == 4)
                out.push_back(r.post + "|" + r.opmerking + "|" + r.afspraken);
        return out;
    }

    static std::string amounts(std::initializer_list<const char*> values)
    {
        std::string out;
        for (const char* v : values)
            out += text::padl(v, 15);
        return out;
    }

    std::string state_digit()
    {
        xbase::table& t = doc();
        // The row has to be found first, as settings_text is given a position and a length but no
        // row. Without the row a word comes back, so a comparison with "3" fails readably.
        return tarnok::document::find_settings_row(t, "03000002")
                   ? tarnok::document::settings_text(t, 60, 1)
                   : "missing";
    }
};

TEST_F(fixing, the_first_print_asks_and_fixes_a_reprint_is_a_copy)
{
    tarnok::admi_object& a = *object_;
    view_.fixing_answers = {1};
    EXPECT_EQ(a.savetermijn(period_of(1, day(6, 2, 2024))), 1);
    EXPECT_EQ(view_.calls,
              (std::vector<std::string>{"frmtermijnvastleggen 1", "savebestek x auto"}));
    // Three dates of eight digits follow the amounts: printed 6 February, start 8 January, end 4
    // February 2024.
    const std::string fixed =
        "0001|" +
        amounts({"1.00", "2.00", "3.00", "4.00", "7.00", "8.00", "9.00", "5.00", "6.00"}) +
        "|202402062024010820240204";
    EXPECT_EQ(periods(), std::vector<std::string>{fixed}) << "the record's order of amounts";
    EXPECT_TRUE(host_.changed);

    view_.calls.clear();
    tarnok::termijn_vastleggen again = period_of(1, day(7, 2, 2024));
    again.subtotaal = 100;
    EXPECT_EQ(a.savetermijn(again), 0);
    EXPECT_TRUE(view_.calls.empty()) << "no question, no save";
    EXPECT_EQ(periods(), std::vector<std::string>{fixed});
}

TEST_F(fixing, a_concept_writes_nothing)
{
    view_.fixing_answers = {0};
    EXPECT_EQ(object_->savetermijn(period_of(1, day(6, 2, 2024))), -1);
    EXPECT_EQ(view_.calls, std::vector<std::string>{"frmtermijnvastleggen 1"});
    EXPECT_TRUE(periods().empty());
}

TEST_F(fixing, an_empty_print_date_fixes_a_new_period_and_never_rewrites_a_fixed_one)
{
    tarnok::admi_object& a = *object_;
    view_.fixing_answers = {1};
    ASSERT_EQ(a.savetermijn(period_of(1, day(6, 2, 2024))), 1);
    EXPECT_EQ(a.savetermijn(period_of(2, {})), 1);
    ASSERT_EQ(periods().size(), 2u);
    // The last 24 characters are the three dates. An empty print date takes eight blanks, so the
    // other two keep their positions.
    EXPECT_EQ(periods()[1].substr(periods()[1].size() - 24), "        2024020520240303");
    EXPECT_EQ(a.getlaatstetermijn(a.admi_alias()), 2) << "a period without print date is fixed";

    const std::vector<admi_row> before = admi_rows();
    view_.calls.clear();
    // Period 1 has a print date and period 2 has none. Both are tried without and with a new date,
    // so that a blank date is not taken for a period still open.
    for (int n : {1, 2}) {
        tarnok::termijn_vastleggen p = period_of(n, {});
        p.subtotaal = -5;
        EXPECT_EQ(a.savetermijn(p), 0) << n;
        EXPECT_EQ(a.savetermijn(period_of(n, day(1, 4, 2024))), 0) << n;
    }
    EXPECT_TRUE(view_.calls.empty());
    const std::vector<admi_row> after = admi_rows();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].opmerking, before[i].opmerking);
        EXPECT_EQ(after[i].afspraken, before[i].afspraken);
    }
}

TEST_F(fixing, only_the_next_period_is_fixed_outside_the_import)
{
    tarnok::admi_object& a = *object_;
    EXPECT_EQ(a.savetermijn(period_of(2, day(6, 2, 2024))), -1) << "period 1 is not fixed";
    EXPECT_TRUE(view_.calls.empty());
    EXPECT_TRUE(periods().empty());

    // The import writes what it is given, without question or save.
    for (int n : {5, 3, 5}) {
        // Number 5 comes twice and two records remain: the second write replaces the first in
        // place, which is why 5 still stands before 3.
        tarnok::termijn_vastleggen p = period_of(n, {});
        p.import = true;
        p.subtotaal = n * 10;
        EXPECT_EQ(a.savetermijn(p), 1) << n;
    }
    EXPECT_TRUE(view_.calls.empty());
    const std::vector<std::string> written = periods();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].substr(0, 20), "0005|          50.00");
    EXPECT_EQ(written[1].substr(0, 20), "0003|          30.00");
}

TEST_F(fixing, amounts_are_fifteen_wide_and_a_wider_one_is_refused)
{
    tarnok::admi_object& a = *object_;
    tarnok::termijn_vastleggen p = period_of(1, {});
    p.subtotaal = -1234.5;
    p.kortingen = 0.005;
    EXPECT_EQ(a.savetermijn(p), 1);
    ASSERT_EQ(periods().size(), 1u);
    // Skips "0001|" and takes nine amounts of fifteen characters, 135 in total. The discount is
    // the ninth and starts at 8 x 15 = 120; its 0.005 is rounded up to 0.01.
    const std::string opmerking = periods()[0].substr(5, 135);
    EXPECT_EQ(opmerking.substr(0, 15), "       -1234.50");
    EXPECT_EQ(opmerking.substr(120, 15), "           0.01");

    tarnok::termijn_vastleggen wide = period_of(2, {});
    // With two decimals this takes 17 characters, two more than its column, and would shift the
    // amounts after it.
    wide.btwnul = 1e13;
    prompts_.answer(ui::button::ok);
    EXPECT_EQ(a.savetermijn(wide), -1);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "De termijn kan niet worden vastgelegd: een bedrag is te groot.");
    EXPECT_EQ(periods().size(), 1u);
}

TEST_F(fixing, a_failed_or_cancelled_save_leaves_the_period_open)
{
    tarnok::admi_object& a = *object_;
    view_.fixing_answers = {1, 1};
    view_.save_result = false;
    const std::vector<admi_row> before = admi_rows();
    EXPECT_EQ(a.savetermijn(period_of(1, day(6, 2, 2024))), -1);
    EXPECT_TRUE(periods().empty());
    EXPECT_EQ(admi_rows().size(), before.size());
    EXPECT_EQ(a.getlaatstetermijn(a.admi_alias()), 0);

    // A fixed period written again by the import, then a new document's save-as cancelled.
    tarnok::termijn_vastleggen imported = period_of(1, {});
    imported.import = true;
    // The import does without a save, so this succeeds although save_result is still false.
    ASSERT_EQ(a.savetermijn(imported), 1);
    const std::vector<std::string> fixed = periods();
    // With this original name the save goes through savebestekas instead of savebestek.
    host_.original = "NIEUW: 3";
    view_.calls.clear();
    EXPECT_EQ(a.savetermijn(period_of(2, day(6, 3, 2024))), -1);
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"frmtermijnvastleggen 2", "savebestekas t"}));
    EXPECT_EQ(periods(), fixed);
    // Left on, the flag would make later fixings return -1, as the next test shows.
    EXPECT_FALSE(a.insavetermijn);
}

TEST_F(fixing, the_no_argument_form_fixes_the_objects_period)
{
    tarnok::admi_object& a = *object_;
    a.ntermijn = 1;
    a.tprintdatum = day(6, 2, 2024);
    a.startdatum = day(8, 1, 2024);
    a.enddatum = day(4, 2, 2024);
    a.talias = host_.alias;
    a.tsubtotaal = 10;
    a.tkortingen = -2.5;
    view_.fixing_answers = {1};
    EXPECT_EQ(a.savetermijn(), 1);
    EXPECT_EQ(periods(), std::vector<std::string>{"0001|" +
                                                  amounts({"10.00", "0.00", "0.00", "0.00", "0.00",
                                                           "0.00", "0.00", "0.00", "-2.50"}) +
                                                  "|202402062024010820240204"});
    // Within a fixing nothing more is fixed.
    a.insavetermijn = true;
    // Period 2 is next in turn, so its number is no reason to refuse it; the -1 comes from
    // insavetermijn.
    a.ntermijn = 2;
    EXPECT_EQ(a.savetermijn(), -1);
    EXPECT_EQ(periods().size(), 1u);
}

TEST_F(fixing, the_final_account_asks_once_and_closes_the_administration)
{
    tarnok::admi_object& a = *object_;
    view_.clock = day(20, 6, 2024);
    // The concept must leave the account open, so the second call asks again. The third call below
    // returns 0 without a question.
    view_.fixing_answers = {0, 1};
    EXPECT_EQ(a.saveafrekenstaat(), -1) << "concept";
    EXPECT_TRUE(locals_->a_afrekenstaat.empty());
    EXPECT_FALSE(locals_->isreadonly);

    EXPECT_EQ(a.saveafrekenstaat(), 1);
    EXPECT_EQ(view_.calls,
              (std::vector<std::string>{"frmtermijnvastleggen 0", "frmtermijnvastleggen 0",
                                        "savebestek x auto"}));
    EXPECT_EQ(locals_->a_afrekenstaat, "20-06-2024");
    EXPECT_TRUE(locals_->isreadonly);
    EXPECT_TRUE(locals_->s_admin);
    EXPECT_EQ(state_digit(), "3");
    admi().set_order("dp");
    admi().go_top();
    EXPECT_TRUE(admi().get("afgesloten").as_logical());
    EXPECT_TRUE(admi().get("gereed").as_logical());

    view_.calls.clear();
    EXPECT_EQ(a.saveafrekenstaat(), 0);
    EXPECT_TRUE(view_.calls.empty());
}

TEST_F(fixing, a_final_account_that_is_not_saved_stays_open)
{
    tarnok::admi_object& a = *object_;
    view_.fixing_answers = {1};
    view_.save_result = false;
    EXPECT_EQ(a.saveafrekenstaat(), -1);
    // The date, the read-only state, the state digit and the record's flags belong together: one
    // of them left set would show an administration as closed whose closing was not saved.
    EXPECT_TRUE(locals_->a_afrekenstaat.empty());
    EXPECT_FALSE(locals_->isreadonly);
    EXPECT_FALSE(locals_->s_admin);
    EXPECT_NE(state_digit(), "3");
    admi().set_order("dp");
    admi().go_top();
    EXPECT_FALSE(admi().get("afgesloten").as_logical());
    EXPECT_FALSE(admi().get("gereed").as_logical());
}

} // namespace
} // namespace admin_test

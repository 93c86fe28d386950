// Extra claims, discounts and budget lines through the administration of a real document
// window (offscreen): the date a new claim takes after a fixed period, the number it takes
// past what the view hides, the rows a delete takes, the period lock the grid asks, and
// budget lines shared out from the tender amount.

#include "command_window_fixture.h"
#include "cost_centre_drop.h"
#include "day_report_window.h"
#include "definitive_administration.h"
#include "fixed_period.h"
#include "tender_price_takeover.h"

#include "grid/document_window.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace window_test;

text::date day(int d, int m, int y)
{
    return text::date::from_ymd(y, m, d);
}

class frmbestek_claims_test : public command_window_test
{
protected:
    // An administered document switched into the administration module, definitive, with
    // period 1 (8 January to 4 February 2024) fixed and the report date, reported on 1
    // February before the fixing, in it; `priced` is done before it is made definitive. The
    // window is in the weekly-report view, where the switch and the report leave it.
    tarnok::frmbestek& open_claims(const std::function<void(tarnok::frmbestek&)>& priced = {})
    {
        tarnok::frmbestek& w = open();
        if (priced) priced(w);
        tarnok::locals& l = w.window_locals();
        EXPECT_TRUE(into_definitive_administration(
            w, answer_properties_, false,
            [](tarnok::frmInfoAdmi& f) { f.txtDaanvang->setText("10-01-2024"); }));
        EXPECT_EQ(l.admi_startdatum, day(10, 1, 2024));
        w.set_today(20240301);
        EXPECT_TRUE(reported_in_window(w, day(1, 2, 2024)));
        prompts_.questions.clear();
        EXPECT_EQ(l.fold_datum, day(1, 2, 2024));
        EXPECT_EQ(fix_period(w, 1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024)), 1);
        table(w);
        return w;
    }

    void run(tarnok::frmbestek& w, const std::string& command)
    {
        const tarnok::command_table* member = w.member("admi");
        ASSERT_NE(member, nullptr);
        ASSERT_TRUE(member->run(command)) << command;
    }

    // The claim's row `line` with sequence `sequence` under `key`, made current.
    void go_claim(tarnok::frmbestek& w, const std::string& key, const std::string& sequence,
                  double line)
    {
        xbase::table& t = table(w);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (text::rtrim(t.get("indicatief").as_string()) == key &&
                text::rtrim(t.get("wpakket").as_string()) == sequence &&
                t.get("regelnr").as_number() == line)
                return;
        }
        FAIL() << "no claim " << key << " " << sequence;
    }
    // Cost centre `node` dropped in the cost-split view on the claim's amount row.
    void split_claim(tarnok::frmbestek& w, const std::string& key, const std::string& sequence,
                     const std::string& node)
    {
        go_claim(w, key, sequence, 1);
        ASSERT_GT(drop_cost_centre(w, node), 0) << key << " " << sequence << " " << node;
    }

    // The amount of item 010010 (a quantity of 1) typed in the calculation module.
    void priced_in_estimate(tarnok::frmbestek& w, const std::string& amount)
    {
        into_estimate(w, "postnr;posttekst;posthoeveelheid;postbedrag;");
        go_row(w, "23", "01001000", 1);
        const long item = table(w).recno();
        type_in(w, item, "posthoeveelheid", "1");
        type_in(w, item, "postbedrag", amount);
    }

    // `typed` in the cell of column `id` on the record, as the user leaves it with Enter.
    void type_in(tarnok::frmbestek& w, long rec, const std::string& id, const std::string& typed)
    {
        w.grid_sheet()->bestekdeel = "xx";
        show_row(w, rec);
        enter(w, id, typed);
    }

    // The live rows of part 27: "indicatief wpakket regelnr", in zp1 order.
    std::vector<std::string> claim_rows(tarnok::frmbestek& w)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "27" &&
                !text::alltrim(t.get("indicatief").as_string()).empty())
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                              text::rtrim(t.get("wpakket").as_string()) + " " +
                              std::to_string(int(t.get("regelnr").as_number())));
        return out;
    }
};

TEST_F(frmbestek_claims_test, a_claim_goes_after_the_fixed_period_and_past_what_the_view_hides)
{
    tarnok::frmbestek& w = open_claims();
    run(w, "addextradeclaratie()");
    xbase::table& t = table(w);
    EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "24020500");
    EXPECT_EQ(t.get("regelnr").as_number(), 1) << "the amount row is current";
    EXPECT_TRUE(w.ischanged());

    // The view hides claim 001: the next one of that date is 002 all the same.
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001"; });
    run(w, "addextradeclaratie()");
    EXPECT_TRUE(t.has_filter());
    EXPECT_EQ(claim_rows(w), (std::vector<std::string>{"24020500 001 0", "24020500 001 1",
                                                       "24020500 002 0", "24020500 002 1"}));
    t.clear_filter();

    // The grid's question about the claim's own date: period 1 is locked, the day after
    // is not.
    tarnok::admi& administration = w.grid().getadmi();
    EXPECT_TRUE(administration.istermijnlocked("20240204", "notalk"));
    EXPECT_FALSE(administration.istermijnlocked("20240205", "notalk"));

    // A discount is dated today.
    run(w, "addkorting()");
    EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "24030100");
    EXPECT_EQ(text::alltrim(t.get("bestekdeel").as_string()), "29");
}

TEST_F(frmbestek_claims_test, a_delete_takes_the_claim_with_its_budget_lines_and_nothing_else)
{
    tarnok::frmbestek& w = open_claims();
    run(w, "addextradeclaratie()");
    run(w, "addextradeclaratie()");
    split_claim(w, "24020500", "001", "000010 Uitvoering");
    split_claim(w, "24020500", "001", "000020 Onderhoud");
    split_claim(w, "24020500", "002", "000010 Uitvoering");
    ASSERT_EQ(claim_rows(w).size(), 7u);
    go_claim(w, "24020500", "001", 1);
    prompts_.answer(ui::button::yes);
    w.grid().getadmi().delextradeclaratie();
    ASSERT_FALSE(prompts_.questions.empty());
    EXPECT_EQ(prompts_.questions.back().text, "Extra declaratie verwijderen?");
    EXPECT_EQ(claim_rows(w), (std::vector<std::string>{"24020500 002 0", "24020500 002 1",
                                                       "240205FF 002000010 1"}));
}

TEST_F(frmbestek_claims_test, a_claim_whose_key_is_no_date_can_be_deleted)
{
    tarnok::frmbestek& w = open_claims();
    run(w, "addextradeclaratie()");
    xbase::table& t = table(w);
    // A claim brought in from another program under a key that is no date: no writer of
    // this program makes such a key, so it is set here as the other program leaves it.
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (text::rtrim(t.get("indicatief").as_string()) == "24020500")
                t.set("indicatief", xbase::value(std::string("99999900")));
        }
    }
    split_claim(w, "99999900", "001", "000010 Uitvoering");
    ASSERT_EQ(claim_rows(w).back(), "999999FF 001000010 1");
    go_claim(w, "99999900", "001", 1);
    prompts_.answer(ui::button::yes);
    w.grid().getadmi().delextradeclaratie();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions.back().text, "Extra declaratie verwijderen?");
    EXPECT_EQ(claim_rows(w), std::vector<std::string>{});
}

TEST_F(frmbestek_claims_test, budget_lines_share_out_the_tender_amount)
{
    // The administration took over 800 of main item 010010, which its view shows; the
    // calculation has 1000 since.
    open_program_master_data();
    tarnok::frmbestek& w = open_claims([this](tarnok::frmbestek& priced) {
        auto& content = dynamic_cast<tarnok::bestek_content&>(*priced.content());
        ASSERT_TRUE(content.insertbestekspost("010010", "711010", {}));
        priced_in_estimate(priced, "800");
        into_administration(priced);
        take_over_tender_prices(priced, properties_watch_);
        priced_in_estimate(priced, "1000");
        into_module(priced, "BSTK");
    });
    xbase::table& t = table(w);
    go_row(w, "23", "01001000", 0);
    ASSERT_EQ(t.get("calcbedrag").as_number(), 1000);
    ASSERT_EQ(t.get("admibedrag").as_number(), 800);
    // The budget lines dragged and their percentages typed in "Beeld - Kostenverdeling".
    w.mychangeview("budgetten administratie");
    for (const char* centre : {"000010 Uitvoering", "000020 Onderhoud", "000030 Beheer"}) {
        go_row(w, "23", "01001000", 1);
        const long split = drop_cost_centre(w, centre);
        ASSERT_GT(split, 0) << centre;
        type_in(w, split, "postadmiprijs", "33,333");
        EXPECT_EQ(t.recno(), split);
        EXPECT_EQ(t.get("prijs").as_number(), 33.333) << centre;
    }
    go_row(w, "23", "01001000", 0);
    w.grid().getadmi().recalcbudget();
    std::vector<double> shares;
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "010010FF")
            shares.push_back(t.get("hoeveelhd").as_number());
    EXPECT_EQ(shares, (std::vector<double>{333.33, 333.33, 333.34}));
}

} // namespace

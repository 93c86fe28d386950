#include "document_fixture.h"

#include "document/document_table.h"
#include "document/locals.h"
#include "document/properties_calculation.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace document_test {
namespace {

using row_t = std::map<std::string, value>;

row_t head(const std::string& ind, double quantity, double amount, double price)
{
    return {{"bestekdeel", "23"},    {"indicatief", ind},    {"regelnr", 0.0},
            {"hoeveelhd", quantity}, {"calcbedrag", amount}, {"prijs", price}};
}

class recording_engine : public tarnok::no_calc
{
public:
    void recalcall() override { calls.push_back("recalcall"); }
    void converteernaarlagen(bool scratch) override
    {
        calls.push_back(std::string("converteernaarlagen ") + (scratch ? "true" : "false"));
    }
    void inschrijfprijzenrefresh(const std::string& a, const std::string& b, bool no_undo,
                                 const std::string&, bool) override
    {
        calls.push_back("inschrijfprijzenrefresh " + a + " " + b + (no_undo ? " true" : ""));
    }
    bool frmafronding() override
    {
        calls.push_back("frmafronding");
        return prices_changed;
    }
    bool prices_changed = true;
    std::vector<std::string> calls;
};

class recording_frame : public tarnok::calculation_window
{
public:
    void set_caption(const std::string& c) override { caption = c; }
    void scope(int r) override { calls.push_back("scope " + std::to_string(r)); }
    std::string getcalcdirname(double set) override
    {
        return set == 7 ? "7 Wegen en riolering" : "";
    }
    std::string caption;
    std::vector<std::string> calls;
};

class calculation_test : public document_folder
{
protected:
    xbase::table& document(const std::vector<row_t>& rows)
    {
        xbase::table& t = indexed_document(tarnok::document::document_fields(), rows);
        l_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        return t;
    }
    bool ok(const tarnok::calculation_properties& p)
    {
        xbase::table& t = session_.get(host_.alias);
        return tarnok::write_calculation(t, *l_, p, engine_, frame_, "/werk/Bestek A.BST");
    }
    std::unique_ptr<tarnok::locals> l_;
    recording_engine engine_;
    recording_frame frame_;
};

TEST_F(calculation_test, three_price_decimals_to_two_round_the_items_on_their_amounts)
{
    xbase::table& t = document({
        head("71101000", 3, 10, 3.333),
        {{"bestekdeel", "23"}, {"indicatief", "71101000"}, {"regelnr", 1.0}, {"prijs", 1.005}},
        head("71102000", 2, 0, 1.239),     // no amount: only the price is rounded
        head("71103000", 0, 5, 2.345),     // no quantity: the amount stands
        head("71103100", 4, 9.999, 2.499), // a follow item
        head("91101000", 1, 7.777, 7.777), // tail items are left to the recalculation
    });
    t.set_filter([&t] { return t.get("hoeveelhd").as_number() != 2; });
    l_->prijs_decimals = 3;
    auto p = tarnok::read_calculation_properties(*l_, {0});
    p.decimals = 2;
    EXPECT_FALSE(ok(p));
    EXPECT_TRUE(t.has_filter()) << "the filter comes back";
    t.clear_filter();
    std::vector<std::string> got;
    t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip())
        got.push_back(text::alltrim(t.get("indicatief").as_string()) + " " +
                      text::alltrim(text::str(t.get("calcbedrag").as_number(), 12, 3)) + " " +
                      text::alltrim(text::str(t.get("prijs").as_number(), 12, 3)));
    EXPECT_EQ(got, (std::vector<std::string>{"71101000 9.990 3.330", "71101000 0.000 1.005",
                                             "71102000 0.000 1.240", "71103000 5.000 2.345",
                                             "71103100 10.000 2.500", "91101000 7.777 7.777"}));
    EXPECT_DOUBLE_EQ(text::round(l_->s_totaal, 2), 24.99);
    EXPECT_EQ(l_->prijs_decimals, 2);
    EXPECT_EQ(engine_.calls, (std::vector<std::string>{"recalcall"}));
}

TEST_F(calculation_test, decimals_other_than_three_to_two_only_change_the_number)
{
    struct decimals_case
    {
        int from, to;
        std::vector<int> offered;
    };
    for (const decimals_case& c : {decimals_case{2, 3, {2, 3}}, decimals_case{5, 2, {2, 3, 5}},
                                   decimals_case{5, 5, {2, 3, 5}}, decimals_case{2, 2, {2, 3}}}) {
        session_.close(host_.alias);
        engine_.calls.clear();
        document({head("71101000", 3, 10, 3.333)});
        l_->prijs_decimals = c.from;
        auto p = tarnok::read_calculation_properties(*l_, {});
        EXPECT_EQ(p.decimal_choices, c.offered) << c.from;
        p.decimals = c.to;
        ok(p);
        EXPECT_EQ(l_->prijs_decimals, c.to);
        EXPECT_TRUE(engine_.calls.empty()) << c.from << " to " << c.to;
        ASSERT_TRUE(tarnok::document::seek_row(session_.get(host_.alias), "23"));
        EXPECT_EQ(session_.get(host_.alias).get("prijs").as_number(), 3.333);
    }
}

TEST_F(calculation_test, the_options_the_set_and_the_caption)
{
    document({});
    l_->iscalcauto = 0;
    l_->tarieveninbestek = 3;
    l_->s_projekt = "P12";
    l_->calcset = 7;
    auto p = tarnok::read_calculation_properties(*l_, {0, 7});
    EXPECT_EQ(p.iscalcauto, 1) << "at least 1";
    EXPECT_TRUE(p.project);
    EXPECT_EQ(p.s_projekt, "P12       ");
    ASSERT_TRUE(p.calcset.has_value());
    p.project = false;
    p.iscalcauto = 2;
    l_->calc_tarievenkoppelen = true;
    ok(p);
    EXPECT_EQ(l_->tarieveninbestek, 2);
    EXPECT_EQ(l_->iscalcauto, 2);
    EXPECT_FALSE(l_->calc_tarievenkoppelen);
    EXPECT_EQ(frame_.caption, "bestek a.bst(7 Wegen en riolering)");

    struct set_case
    {
        const char* why;
        double document_set;
        std::vector<double> listed;
        std::optional<double> chosen;
        double stored;
        std::string caption;
    };
    const set_case cases[] = {
        {"set 0: no parentheses", 7, {0, 7}, 0.0, 0, "bestek a.bst"},
        {"a set without a name", 7, {3, 7}, 3.0, 3, "bestek a.bst"},
        {"a set the list lacks stays", 12, {0, 7}, std::nullopt, 12, "bestek a.bst"},
    };
    for (const set_case& c : cases) {
        l_->calcset = c.document_set;
        auto q = tarnok::read_calculation_properties(*l_, c.listed);
        if (c.chosen) q.calcset = c.chosen;
        EXPECT_EQ(q.calcset.has_value(), c.chosen.has_value()) << c.why;
        ok(q);
        EXPECT_EQ(l_->calcset, c.stored) << c.why;
        EXPECT_EQ(frame_.caption, c.caption) << c.why;
    }
}

TEST_F(calculation_test, more_layers_is_one_way_and_a_changed_rounding_asks)
{
    document({});
    auto p = tarnok::read_calculation_properties(*l_, {});
    EXPECT_TRUE(p.lagen_enabled);
    p.meer_lagen = true;
    EXPECT_FALSE(ok(p)) << "the rounding did not change";
    EXPECT_TRUE(l_->level);
    EXPECT_EQ(engine_.calls,
              (std::vector<std::string>{"converteernaarlagen false",
                                        "inschrijfprijzenrefresh 000000 999999 true"}));
    EXPECT_EQ(frame_.calls, (std::vector<std::string>{"scope 0"}));
    auto again = tarnok::read_calculation_properties(*l_, {});
    EXPECT_TRUE(again.meer_lagen);
    EXPECT_FALSE(again.lagen_enabled);

    struct rounding_case
    {
        const char* why;
        std::optional<double> step;
        bool up, asks, changed;
    };
    const rounding_case cases[] = {
        {"the same step and direction", 0.01, false, false, false},
        {"another step", 0.05, false, true, true},
        {"the same step rounded up", 0.05, true, true, false},
        {"no step chosen, direction back", std::nullopt, false, true, true},
    };
    for (const rounding_case& c : cases) {
        engine_.calls.clear();
        engine_.prices_changed = c.changed;
        auto q = tarnok::read_calculation_properties(*l_, {});
        q.afronding = c.step;
        q.afrondingboven = c.up;
        EXPECT_EQ(ok(q), c.asks && c.changed) << c.why;
        EXPECT_EQ(engine_.calls,
                  c.asks ? std::vector<std::string>{"frmafronding"} : std::vector<std::string>{})
            << c.why;
    }
    EXPECT_EQ(l_->calc_afronding, 0.05);
    EXPECT_FALSE(tarnok::read_calculation_properties(*l_, {}).afrondingboven);
}

TEST_F(calculation_test, changed_surcharges_normalise_and_recalculate_the_document)
{
    xbase::table& t = document({});
    l_->opslagen.assign(2, {});
    l_->opslagen[0][0] = "01";
    l_->opslagen[0][1] = "Wegen";
    l_->opslagen[0][2] = "10.00";
    l_->opslagen[0][3] = " 5.50";
    l_->opslagen[0][4] = " 0.00";
    l_->opslagen[0][11] = " 12.25";
    l_->opslagen[1][0] = "02";
    l_->opslagen[1][2] = " 0.00";
    l_->opslagen[1][3] = " 0.00";
    l_->opslagen[1][4] = " 0.00";
    l_->opslagen[1][11] = "  0.00";
    int normalised = 0;
    auto rows = tarnok::read_surcharges(*l_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].nummer, "01");
    EXPECT_EQ(rows[0].vast1, 12.25);
    EXPECT_EQ(rows[0].opslag2, 5.5);
    EXPECT_FALSE(tarnok::write_surcharges(
        t, *l_, rows, [&] { ++normalised; }, engine_))
        << "nothing edited";
    EXPECT_EQ(normalised, 0);
    EXPECT_TRUE(engine_.calls.empty());

    rows[1].opslag3 = 7.5;
    t.set_filter([] { return true; });
    EXPECT_TRUE(tarnok::write_surcharges(
        t, *l_, rows, [&] { ++normalised; }, engine_));
    EXPECT_EQ(normalised, 1);
    EXPECT_EQ(engine_.calls, (std::vector<std::string>{"recalcall"}));
    EXPECT_EQ(l_->opslagen[1][4], " 7.50");
    EXPECT_TRUE(t.has_filter());
}

} // namespace
} // namespace document_test

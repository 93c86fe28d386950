// The risk settlement: which periods a share settles, the rows per calendar month, the
// period amounts of overall and item shares, and the total.

#include "price_index_values.h"
#include "statement_fixture.h"

namespace admin_test {
namespace {

struct risk_row
{
    std::string product;
    int termijn;
    std::string dbegin, deind;
    int dagen_mnd, dagen_term;
    double i_start, i_nu, termbedrag;
    bool operator==(const risk_row&) const = default;
};

std::ostream& operator<<(std::ostream& o, const risk_row& r)
{
    return o << r.product << " " << r.termijn << " " << r.dbegin << "-" << r.deind << " "
             << r.dagen_mnd << "/" << r.dagen_term << " " << r.i_start << "->" << r.i_nu << " "
             << r.termbedrag;
}

class risk : public statement_run
{
protected:
    // The document with what `type` typed, its tender date and start of work on `tender`
    // (empty: neither) and the general risk shares (code, amount) as the properties store
    // them.
    void document_with(text::date tender, const std::function<void(tarnok::locals&)>& type = {},
                       const std::vector<std::pair<std::string, double>>& shares = {})
    {
        administered_typed(type);
        if (!tender.empty() || !shares.empty())
            properties_ok([&](tarnok::admin_info& i) {
                i.aanbesteding = tender;
                i.aanvang = tender;
                for (const auto& [code, amount] : shares)
                    i.risks.push_back({code, {}, 0, amount});
            });
        locals_->s_totaaladmi = 190000;
        locals_->s_subtotadmi = 10000;
    }
    // A fixed period with its subtotal, printed on its first day.
    void fixed(int n, text::date start, text::date end, double subtotal)
    {
        tarnok::termijn_vastleggen p = period_of(n, start, start, end);
        p.subtotaal = subtotal;
        fix_period(p);
    }
    // A general share in an older layout: amounts of other widths, or no product. Only
    // older versions and the other package's import write these; the properties write
    // every share 15 wide with its product, so this one is laid down field by field.
    void overall(const std::string& product, const std::string& bouwstof)
    {
        admi_record({{"post", "ris_" + product}, {"bouwstof", bouwstof}});
    }
    // Index values: (year, month, code, value).
    void index(const std::vector<price_index_value>& values)
    {
        import_price_index(session_, data_, values);
        session_.select(host_.alias);
    }
    double settle(bool all = true, int period = 0)
    {
        print_copies();
        return object_->initreportrisicoregeling(false, all, period);
    }
    std::vector<risk_row> rows()
    {
        std::vector<risk_row> out;
        xbase::table* raw = session_.find("_rawtemp");
        if (!raw) return out;
        for (raw->go_top(); !raw->eof(); raw->skip())
            out.push_back(
                {text::rtrim(raw->get("product").as_string()),
                 int(raw->get("termijn").as_number()), raw->get("dbegin").as_date().dtos(),
                 raw->get("deind").as_date().dtos(), int(raw->get("dagen_mnd").as_number()),
                 int(raw->get("dagen_term").as_number()), raw->get("i_start").as_number(),
                 raw->get("i_nu").as_number(), raw->get("termbedrag").as_number()});
        return out;
    }
};

TEST_F(risk, the_365_day_rule_and_a_period_split_at_the_month)
{
    document_with(day(15, 3, 2010), {}, {{"10", 10000}, {"01", 10000}});
    fixed(1, day(21, 2, 2011), day(20, 3, 2011), 50000);
    fixed(2, day(21, 3, 2011), day(17, 4, 2011), 30000);
    std::vector<std::tuple<int, int, std::string, std::string>> values;
    for (const char* code : {"01", "10"})
        for (auto [y, m, w] : {std::tuple{2010, 3, "100,00"},
                               {2011, 2, "110,00"},
                               {2011, 3, "120.00"},
                               {2011, 4, "130,00"}})
            values.emplace_back(y, m, code, w);
    index(values);

    const double total = settle();
    // "01" settles from the start; "10" only a year after the tender month's Monday.
    EXPECT_EQ(rows(),
              (std::vector<risk_row>{{"01", 1, "20110221", "20110228", 8, 28, 100, 110, 50000},
                                     {"01", 1, "20110301", "20110320", 20, 28, 100, 120, 50000},
                                     {"01", 2, "20110321", "20110331", 11, 28, 100, 120, 30000},
                                     {"01", 2, "20110401", "20110417", 17, 28, 100, 130, 30000},
                                     {"10", 2, "20110321", "20110331", 11, 28, 100, 120, 30000},
                                     {"10", 2, "20110401", "20110417", 17, 28, 100, 130, 30000}}));
    const double p = 10000 / (200000.0 / 100) / 100; // 5.00 %
    const double want = 0.1 * p * 8 / 28 * 50000 + 0.2 * p * 20 / 28 * 50000 +
                        2 * (0.2 * p * 11 / 28 * 30000 + 0.3 * p * 17 / 28 * 30000);
    EXPECT_NEAR(total, want, 1e-6);
    xbase::table& raw = session_.get("_rawtemp");
    raw.go_top();
    EXPECT_EQ(raw.get("percentage").as_number(), 5);
    // The day count of the last share handled ("10"), in every row.
    EXPECT_EQ(raw.get("dagen_tot").as_number(), 28);

    // Settlement period 1 covers billing periods 1 to 3, cut at the last fixed one.
    EXPECT_NEAR(settle(false, 1), want, 1e-6);
    EXPECT_EQ(settle(false, 2), 0);
    EXPECT_TRUE(rows().empty());
}

TEST_F(risk, an_item_share_over_a_twelve_week_period_and_a_period_without_quantities)
{
    // An item in euro, once 100000, settled by quantity ("V"): what is booked on it is
    // money, whatever its quantity.
    document_with({}, [this](tarnok::locals& l) {
        type_item(l, "010010", "EUR", 1, 100000);
        xbase::table& t = doc();
        ASSERT_TRUE(tarnok::document::seek_row(t, "23010010"));
        t.skip();
        tarnok::document::store_settlement_code(t, "V");
    });
    fixed(1, day(4, 1, 2010), day(28, 3, 2010), 0);
    fixed(2, day(29, 3, 2010), day(25, 4, 2010), 0);
    // The item's product and amount as its two risk cells store them.
    tarnok::document::store_risk_product(admi(), {"010010", ""}, "02");
    tarnok::document::store_risk_amount(admi(), {"010010", ""}, 20000);
    booked("010010", day(10, 1, 2010), 3000);
    booked("010010", day(10, 3, 2010), 1000);
    index({{2010, 1, "02", "100"}, {2010, 2, "02", "104"}, {2010, 3, "02", "0"}});

    const double total = settle();
    // Without a tender date nothing waits a year and the reference index is 100; the
    // period without quantities gives rows of 0, which go.
    EXPECT_EQ(rows(),
              (std::vector<risk_row>{{"02", 1, "20100104", "20100131", 28, 84, 100, 100, 4000},
                                     {"02", 1, "20100201", "20100228", 28, 84, 100, 104, 4000},
                                     {"02", 1, "20100301", "20100328", 28, 84, 100, 0, 4000}}));
    EXPECT_NEAR(total, 0.04 * 0.2 * 28 / 84 * 4000 + (-1.0) * 0.2 * 28 / 84 * 4000, 1e-6);
}

TEST_F(risk, shares_read_as_written_and_the_faults_that_settle_nothing)
{
    document_with(day(4, 1, 2010));
    fixed(1, day(4, 1, 2010), day(31, 1, 2010), 10000);
    // Amounts written 6 and 13 wide in place of 15, and a share without product.
    overall("01", text::padl("400.00", 6));
    overall("02", text::padl("20000.00", 13));
    overall("  ", text::padl("5000.00", 15));
    // The month of reference has index 0 for "02": no division by zero.
    index({{2010, 1, "01", "110"}, {2010, 1, "02", "0"}});
    const double total = settle();
    xbase::table& raw = session_.get("_rawtemp");
    std::vector<std::pair<std::string, double>> shares;
    for (raw.go_top(); !raw.eof(); raw.skip())
        shares.emplace_back(text::rtrim(raw.get("product").as_string()),
                            raw.get("prodbedrag").as_number());
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].first, "01");
    EXPECT_EQ(shares[0].second, 400);
    EXPECT_EQ(shares[1].first, "02");
    EXPECT_EQ(shares[1].second, 20000);
    // "01": reference and current month alike; "02": index 0 in the month of reference.
    EXPECT_EQ(total, 0);

    // A period without end whose next period has no start either.
    fresh();
    document_with(day(4, 1, 2010), {}, {{"01", 400}});
    fixed(1, day(4, 1, 2010), day(31, 1, 2010), 10000);
    fixed(2, day(1, 2, 2010), day(28, 2, 2010), 10000);
    fixed(3, day(1, 3, 2010), {}, 10000);
    EXPECT_EQ(settle(), 0);
    EXPECT_EQ(prompts_.notices, std::vector<std::string>{"! Einddatum termijn 3 is leeg"});
    EXPECT_EQ(session_.find("_rawtemp"), nullptr);
}

} // namespace
} // namespace admin_test

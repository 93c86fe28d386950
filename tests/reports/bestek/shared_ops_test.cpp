// The operations the builders share, the estimate per business unit and the page breaks
// that keep an item together, through the real driver.

#include "platform/text/strings.h"
#include "tests/masterdata/company_unit_entry.h"
#include "tests/reports/bestek/bestek_fixture.h"
#include "tests/reports/bestek/calc_fixture.h"
#include "tests/reports/bestek/received_bestek.h"

namespace tarnok {
namespace {

// One-sided, without contents, tender schedule or VAT.
void plain(settings& o)
{
    o.dubbelzijdig = 0;
    o.printinhoudsopgave = 0;
    o.b_inschrijfstaat = 0;
    o.c_btw = 0;
}

class shared_ops : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        plain(options);
    }
};

TEST_F(shared_ops, tenderers_from_the_tender_form_or_the_settings_records)
{
    struct tenderer_case
    {
        std::string why, kind;
        bool newer;
        std::string a, ate, b;
    };
    const std::vector<tenderer_case> cases = {
        {"newer form: the text after the brace", "calculatie", true, "Bouw BV", "Delft", ""},
        {"older form: the settings records", "calculatie", false, "Wegen NV", "Gouda", "Dijk BV"},
        {"a bestek fills none", "bestek", true, "", "", ""},
    };
    for (const tenderer_case& c : cases) {
        // A client's 2010 bestek, once started, carries the tender form; one of 2005
        // has none, its tenderers only in the settings records.
        if (c.newer)
            make_received_2010(*this);
        else
            make_received_2005(*this);
        item("010010", "post", 1, 10);
        tenderers("Wegen NV  ", "Gouda", "Dijk BV");
        if (c.newer) {
            // The calculation module's form, its tenderer's fields typed over in the text
            // cell; the form has no fields of a second tenderer.
            tender_form();
            type_text(record_of("40", "23", 1), "Naam van de inschrijver: {Bouw BV}");
            type_text(record_of("40", "24", 1), "gevestigd te: {Delft.....}");
        }
        options.inschr_c = "vooraf";
        print(c.kind);
        EXPECT_EQ(options.inschr_a, c.a) << c.why;
        EXPECT_EQ(options.inschr_ate, c.ate) << c.why;
        EXPECT_EQ(options.inschr_b, c.b) << c.why;
        EXPECT_EQ(options.inschr_c, "") << c.why;
    }
}

// A build-up's line as the drop of a tariff on the item inserts it, on the calculation's
// engine.
class shared_calc_ops : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        plain(options);
    }
};

TEST_F(shared_calc_ops, cost_check_counts_sub_item_lines_for_their_main_item)
{
    item("010010", "hoofdpost", 1, 1000);
    item("010011", "subpost", 1, 0);
    buildup("010011", "T100", 1, 400);
    options.c_subpostennietafdrukken = 0;
    print("calculatie");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("van bestekspost 010010."), std::string::npos)
        << prompts.asked[0];
}

TEST_F(shared_calc_ops, estimate_per_business_unit_captions_its_pages)
{
    // Beside the data folder's units: a unit whose number was cleared and one without
    // items.
    company_unit_entry::enter_units(
        data_, {{"A1", "Eenheid A"}, {"", "geen"}, {"B2", "Eenheid B"}, {"C3", "leeg"}});
    make_opened_from_template("2015 bestek.zps", true);
    line_after(para("05", "01", "Vooraf", "Tekst vooraf."), "Meer tekst vooraf.");
    item("010010", "post van eenheid A", 1, 100);
    // A tariff of no discipline dropped on the item.
    buildup("010010", "T100", 1, 10);
    item("020010", "post van eenheid B", 1, 200);
    choose_unit("010010", "A1");
    choose_unit("020010", "B2");
    print("calculatievorad");
    EXPECT_EQ(page_of("vooraf."), 1);
    const int a = page_of("010010"), b = page_of("020010");
    ASSERT_GT(a, 1) << text();
    ASSERT_GT(b, a);
    EXPECT_TRUE(has("Calculatie Eenheid A", a)) << text(a);
    EXPECT_TRUE(has("Calculatie Eenheid B", b)) << text(b);
    EXPECT_FALSE(has("Calculatie Eenheid", 1)) << "the free part before has no caption";
    // The last page of each unit's estimate, kept on the unit's row.
    auto page_kept = [&](const std::string& code) {
        for (const auto& u : host.l->opslagen)
            if (u[0] == code) return text::alltrim(u[6]);
        ADD_FAILURE() << "no unit " << code;
        return std::string();
    };
    EXPECT_EQ(page_kept("A1"), std::to_string(a));
    EXPECT_EQ(page_kept("B2"), std::to_string(b));
    EXPECT_EQ(page_kept(""), "") << "a row without a code is no unit";
    ASSERT_EQ(host.memos.size(), 1u) << "the discipline log";
    EXPECT_EQ(host.memos[0].first, "Calculatie afdrukken");
    EXPECT_NE(host.memos[0].second.find("010010 - "), std::string::npos) << host.memos[0].second;
}

TEST_F(shared_ops, an_item_that_does_not_fit_the_rest_of_the_page_starts_the_next)
{
    // Items before it push a ten-line item to every height of the page in turn; once it
    // would start past 85 % of the page and not fit, it starts the next page.
    int moved = 0;
    for (int count = 30; count <= 70; count += 2) {
        make_received_2010(*this);
        for (int i = 1; i <= count; ++i) {
            char n[16];
            std::snprintf(n, sizeof n, "01%03d0", i);
            item(n, "korte post " + std::to_string(i), 1, 10);
        }
        std::string long_text;
        for (int l = 1; l <= 10; ++l)
            long_text += "Een lange omschrijving, regel " + std::to_string(l) + ".\r\n";
        item("019990", long_text, 1, 10);
        options.weduwewezen = 1;
        options.nieuwepaginabijxcijfers = 0;
        print("bestek");
        char before[7];
        std::snprintf(before, sizeof before, "01%03d0", count);
        const int previous = page_of(before), own = page_of("019990");
        ASSERT_GT(own, 0) << text();
        EXPECT_EQ(page_of("10."), own) << count << ": the item's lines on one page";
        if (own == previous) continue;
        // Unprotected, an item the protection moved starts earlier and is split.
        options.weduwewezen = 0;
        print("bestek");
        if (page_of("019990") != previous) continue;
        ++moved;
        EXPECT_GT(page_of("10."), previous) << count;
    }
    EXPECT_GT(moved, 0) << "some run moved the item to the next page";
}

} // namespace
} // namespace tarnok

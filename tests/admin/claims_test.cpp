// Extra claims and discounts: the date and number a new entry gets, what a delete takes,
// the statement lines and sums, and the completed flag.

#include "statement_fixture.h"
#include "typed_claim.h"

#include "calc/calc.h"
#include "document/cost_split_row.h"
#include "document/row_editor_text.h"
#include "masterdata/data.h"

#include <algorithm>

namespace admin_test {
namespace {

class claims : public statement_run
{
protected:
    // Item 010010 typed into an empty document, work begun on 10 January 2024 in periods
    // of four weeks; nothing reported yet.
    tarnok::admi_object& document_with()
    {
        return administered_items({"010010"}, work_from("10-01-2024", 4));
    }

    // The state chosen in the properties' version list and confirmed: 1 not definitive
    // (its question answered yes), 2 definitive.
    void state_chosen(int state)
    {
        in_properties([&](tarnok::admin_properties& p) {
            ASSERT_TRUE(p.open(view_));
            if (state == 1) prompts_.answer(ui::button::yes);
            ASSERT_TRUE(p.choose_state(state));
            ASSERT_TRUE(p.save());
        });
        session_.select(host_.alias);
    }
    // "Extra declaratie toevoegen..." with the administration's clock at `d`, then the
    // claim's cells typed as the grid's columns store them.
    void claim(text::date d, double quantity, double price, int vat = 1,
               const std::string& description = {}, const std::string& unit = "m2")
    {
        view_.clock = d;
        object_->addextradeclaratie();
        xbase::table& t = doc();
        ASSERT_EQ(t.get("regelnr").as_number(), 1) << "the claim's text line is current";
        type_claim_cells(t, *object_, engine(), unit, quantity, price, vat);
        typed_text(t, description);
        session_.select(host_.alias);
    }
    // "Korting toevoegen..." on `d`, its amount and text typed.
    void discount(text::date d, double amount, const std::string& description = {})
    {
        view_.clock = d;
        object_->addkorting();
        xbase::table& t = doc();
        ASSERT_EQ(t.get("regelnr").as_number(), 1) << "the discount's text line is current";
        tarnok::document::store_discount_amount(t, amount);
        typed_text(t, description);
        session_.select(host_.alias);
    }
    // A cost centre dropped on the current claim in the cost-split view; the claim's row
    // stays current, as the view goes back to it for the next cell.
    void budget_line(const std::string& centre)
    {
        xbase::table& t = doc();
        const long claim_row = t.recno();
        ASSERT_TRUE(tarnok::document::add_cost_split_row(t, centre, "Kostenplaats " + centre));
        t.go(claim_row);
    }
    // The budget line `package` (sequence and centre) of the claims of the day `key`.
    void go_line(const std::string& key, const std::string& package)
    {
        xbase::table& t = session_.select(host_.alias);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && text::rtrim(t.get("indicatief").as_string()) == key + "FF" &&
                text::rtrim(t.get("wpakket").as_string()) == package)
                return;
        }
        ADD_FAILURE() << "no line " << key << " " << package;
    }
    // The amounts of the budget lines of the claims of the day `key`, in zp1 order.
    std::vector<double> line_amounts(const std::string& key)
    {
        xbase::table& t = doc();
        const xbase::position_guard keep(t);
        t.set_order("zp1");
        std::vector<double> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "27" &&
                text::rtrim(t.get("indicatief").as_string()) == key + "FF")
                out.push_back(t.get("hoeveelhd").as_number());
        return out;
    }
    // The claim `sequence` of the day `key` (yymmdd) on its text line.
    void at_claim(const std::string& key, const std::string& sequence)
    {
        xbase::table& t = session_.select(host_.alias);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && text::alltrim(t.get("bestekdeel").as_string()) == "27" &&
                text::rtrim(t.get("indicatief").as_string()) == key + "00" &&
                text::rtrim(t.get("wpakket").as_string()) == sequence &&
                t.get("regelnr").as_number() == 1)
                return;
        }
        ADD_FAILURE() << "no claim " << key << " " << sequence;
    }

    tarnok::calc& engine()
    {
        if (!engine_) {
            master_ = std::make_unique<tarnok::data>(session_, data_);
            engine_ = std::make_unique<tarnok::calc>(session_, host_.alias, *locals_, *master_,
                                                     tarnok::calc_settings{});
        }
        return *engine_;
    }
    void TearDown() override
    {
        engine_.reset();
        master_.reset();
        statement_run::TearDown();
    }

    // The rows of a part's title (its head and its text row), which the start's check of
    // the administration gives parts 27 and 29, ahead of `entries` as `part_rows` sorts.
    static std::vector<std::string> titled(std::vector<std::string> entries)
    {
        entries.insert(entries.begin(), {"  0", "  1"});
        return entries;
    }
    static constexpr std::size_t title_rows = 2;

    // The live rows of a part: "indicatief wpakket regelnr".
    std::vector<std::string> part_rows(const char* part)
    {
        xbase::table& t = doc();
        std::vector<std::string> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (t.deleted() || text::alltrim(t.get("bestekdeel").as_string()) != part) continue;
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          text::rtrim(t.get("wpakket").as_string()) + " " +
                          text::str(t.get("regelnr").as_number(), 1));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static void typed_text(xbase::table& t, const std::string& text)
    {
        // Stored as the text cell's editor stores what was typed.
        if (!text.empty()) tarnok::document::store_row_text(t, t.recno(), text);
    }
    std::unique_ptr<tarnok::data> master_;
    std::unique_ptr<tarnok::calc> engine_;
};

TEST_F(claims, a_new_entry_is_dated_on_the_first_open_day_and_opened_for_typing)
{
    tarnok::admi_object& a = document_with();
    fix_period(1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    // Each report day is confirmed in the report window, which makes the administration
    // definitive; the properties' state changes it after. The first case comes before any
    // report, made definitive in the properties.
    const struct
    {
        const char* why;
        bool claim, definitive;
        std::optional<text::date> report; // none: no report yet
        text::date today;
        const char* key;
    } cases[] = {
        {"a claim without report date: today", true, true, {}, day(1, 3, 2024), "240301"},
        {"a claim on the report date", true, true, day(12, 2, 2024), day(1, 3, 2024), "240212"},
        {"a claim whose report date is closed", true, true, day(1, 2, 2024), day(1, 3, 2024),
         "240205"},
        {"a claim of an administration not definitive: today", true, false, day(12, 2, 2024),
         day(1, 3, 2024), "240301"},
        {"a discount: today", false, true, day(12, 2, 2024), day(1, 3, 2024), "240301"},
        {"a discount of a closed day", false, true, day(12, 2, 2024), day(3, 2, 2024), "240205"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        view_.clock = c.today;
        if (c.report) {
            ASSERT_TRUE(reported(*c.report));
        }
        if (locals_->s_admin != c.definitive) state_chosen(c.definitive ? 2 : 1);
        ASSERT_EQ(locals_->s_admin, c.definitive);
        view_.calls.clear();
        host_.changed = false;
        if (c.claim)
            a.addextradeclaratie();
        else
            a.addkorting();
        const char* part = c.claim ? "27" : "29";
        xbase::table& t = doc();
        EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), std::string(c.key) + "00");
        EXPECT_EQ(t.get("regelnr").as_number(), 1) << "the amount row is current";
        EXPECT_EQ(t.get("btw").as_number(), 1);
        EXPECT_EQ(text::alltrim(t.get("bestekdeel").as_string()), part);
        EXPECT_EQ(view_.calls,
                  (std::vector<std::string>{"zetpositie", "redraw_all", "edit_first_column"}));
        EXPECT_TRUE(host_.changed);
    }
    EXPECT_EQ(part_rows("27"),
              titled({"24020500 001 0", "24020500 001 1", "24021200 001 0", "24021200 001 1",
                      "24030100 001 0", "24030100 001 1", "24030100 002 0", "24030100 002 1"}));
    EXPECT_EQ(part_rows("29"),
              titled({"24020500 001 0", "24020500 001 1", "24030100 001 0", "24030100 001 1"}));
    // Closed, as the final account closes it, or a cell editor that stays open: nothing.
    // Removing the final account opens it again.
    a.setadmiafgesloten(true);
    ASSERT_TRUE(locals_->isreadonly);
    a.addextradeclaratie();
    a.setadmiafgesloten(false);
    ASSERT_FALSE(locals_->isreadonly);
    view_.editing = true;
    a.addkorting();
    EXPECT_EQ(part_rows("27").size() + part_rows("29").size(), 2 * title_rows + 12);
}

TEST_F(claims, numbers_count_on_from_the_highest_whatever_the_view_shows)
{
    tarnok::admi_object& a = document_with();
    view_.clock = day(12, 2, 2024);
    a.addextradeclaratie();
    a.addextradeclaratie();
    // "001" deleted: the next is "003".
    at("27", "24021200", 1);
    doc().go(doc().recno());
    {
        xbase::table& t = doc();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (text::rtrim(t.get("wpakket").as_string()) == "001" &&
                t.get("regelnr").as_number() == 1)
                break;
        }
    }
    prompts_.answer(ui::button::yes);
    a.delextradeclaratie();
    a.addextradeclaratie();
    EXPECT_EQ(part_rows("27"),
              titled({"24021200 002 0", "24021200 002 1", "24021200 003 0", "24021200 003 1"}));
    // The view hides "003": the next is "004" all the same, and the view keeps its filter.
    xbase::table& t = doc();
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "003"; });
    a.addextradeclaratie();
    EXPECT_TRUE(t.has_filter());
    t.clear_filter();
    EXPECT_EQ(text::rtrim(t.get("wpakket").as_string()), "004");
}

TEST_F(claims, a_thousandth_entry_of_a_date_is_refused)
{
    tarnok::admi_object& a = document_with();
    view_.clock = day(12, 2, 2024);
    for (int n = 1; n <= 999; ++n)
        a.addkorting();
    ASSERT_TRUE(prompts_.questions.empty());
    EXPECT_EQ(part_rows("29").back(), "24021200 999 1");
    prompts_.answer(ui::button::ok);
    a.addkorting();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Er kunnen geen kortingen meer op deze datum worden toegevoegd.");
    EXPECT_EQ(part_rows("29").size(), title_rows + 2 * 999);
    view_.clock = day(13, 2, 2024);
    a.addkorting();
    EXPECT_EQ(part_rows("29").size(), title_rows + 2 * 999 + 2) << "another date starts at 001";
}

// A claim's budget lines share out the claim's own amount, its quantity times its price;
// the lines of another claim of the day stay as they were.
TEST_F(claims, a_claim_shares_out_its_own_amount_over_its_own_lines)
{
    tarnok::admi_object& a = document_with();
    claim(day(12, 2, 2024), 2, 150);
    for (const char* centre : {"000010", "000020"}) {
        budget_line(centre);
        go_line("240212", std::string("001") + centre);
        ASSERT_EQ(tarnok::document::store_cost_split_percentage(doc(), 50), "") << centre;
    }
    claim(day(12, 2, 2024), 1, 10);
    budget_line("000010");
    go_line("240212", "002000010");
    ASSERT_EQ(tarnok::document::store_cost_split_percentage(doc(), 100), "");
    // Its price typed again: its line takes its share, which must stay.
    at_claim("240212", "002");
    tarnok::document::store_claim_price(doc(), a, 10);
    xbase::table& t = doc();
    const double other = line_amounts("240212").at(2);
    ASSERT_NE(other, 0) << "the other claim's line has its share";
    // A line the view hides is shared out all the same; the filter stays.
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001000020"; });
    at_claim("240212", "001");
    const long current = t.recno();
    locals_->fold_romp = 6;
    view_.calls.clear();
    a.recalcbudget();
    EXPECT_EQ(t.recno(), current);
    EXPECT_TRUE(t.has_filter());
    t.clear_filter();
    EXPECT_EQ(line_amounts("240212"), (std::vector<double>{150, 150, other}))
        << "only the lines under 001, from 2 x 150.00";
    EXPECT_EQ(view_.calls, std::vector<std::string>{"postafdrukken"});
}

TEST_F(claims, a_delete_takes_the_entry_and_its_budget_lines_also_where_the_view_hides_them)
{
    tarnok::admi_object& a = document_with();
    claim(day(12, 2, 2024), 2, 150);
    budget_line("000010");
    budget_line("000020");
    claim(day(12, 2, 2024), 1, 10);
    budget_line("000010");
    claim(day(9, 1, 2024), 0, 0);
    fix_period(1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    xbase::table& t = doc();
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001000020"; });

    // A claim of a closed period stays, with the message.
    at_claim("240109", "001");
    prompts_.answer(ui::button::ok);
    a.delextradeclaratie();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Deze extra declaratie zit in een afgesloten termijn. U kunt binnen deze "
              "termijn\rgeen gegevens meer wijzigen of toevoegen. \rMet menukeuze Bestand - "
              "Eigenschappen kunt u termijnen verwijderen");
    EXPECT_EQ(prompts_.questions[0].title, "Verwijderen");

    // No keeps everything.
    at_claim("240212", "001");
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001000020"; });
    prompts_.answer(ui::button::no);
    a.delextradeclaratie();
    EXPECT_EQ(prompts_.questions.back().text, "Extra declaratie verwijderen?");
    EXPECT_EQ(part_rows("27").size(), title_rows + 9);

    at_claim("240212", "001");
    t.set_filter([&t] { return text::rtrim(t.get("wpakket").as_string()) != "001000020"; });
    prompts_.answer(ui::button::yes);
    view_.calls.clear();
    a.delextradeclaratie();
    EXPECT_TRUE(t.has_filter());
    EXPECT_EQ(part_rows("27"), titled({"24010900 001 0", "24010900 001 1", "24021200 002 0",
                                       "24021200 002 1", "240212FF 002000010 1"}));
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"zetpositie", "redraw_all"}));
    EXPECT_TRUE(host_.changed);

    // A discount: its own question; a row of another part is passed over.
    at("23", "01001000", 0);
    a.delkorting();
    EXPECT_EQ(prompts_.questions.size(), 3u);
}

class statement_lines : public claims
{
protected:
    void SetUp() override
    {
        claims::SetUp();
        settings_.ishoeveelhedenonderbouwing3cijfers = true;
    }
    // The claim and discount lines of the print line table: "part key line text bedrag".
    std::vector<std::string> report()
    {
        xbase::table& raw = session_.get("_rawtemp");
        std::vector<std::string> out;
        for (raw.go_top(); !raw.eof(); raw.skip()) {
            const std::string part = text::rtrim(raw.get("bestekdeel").as_string());
            if (part != "27" && part != "29") continue;
            out.push_back(part + " " + text::rtrim(raw.get("indicatief").as_string()) + " " +
                          text::str(raw.get("regelnr").as_number(), 1) + " " +
                          text::rtrim(raw.get("decltekst").as_string()) + " " +
                          text::str(raw.get("bedrag").as_number(), 8, 2));
        }
        return out;
    }
};

TEST_F(statement_lines, claims_are_summed_by_the_span_and_listed_within_it)
{
    const std::string paragraphs =
        "{\\rtf1\\ansi Eerste regel\\par Tweede regel\\par " + std::string(120, 'x') + "}";
    tarnok::admi_object& a = document_with();
    claim(day(15, 2, 2024), 1, 100, 1, "februari");
    claim(day(10, 3, 2024), 1.236, 10, 2, paragraphs);
    budget_line("000010");
    claim(day(10, 3, 2024), 3, 5, 3, "nul");
    claim(day(2, 4, 2024), 1, 1000, 1, "april");
    discount(day(1, 2, 2024), -500);
    discount(day(20, 3, 2024), 40);
    a.tmdeclbtwhoog = 99;
    const tarnok::statement_totals sums = run(day(1, 3, 2024), day(28, 3, 2024), "termijn");
    EXPECT_DOUBLE_EQ(sums.totextradeclaraties, 100);
    EXPECT_DOUBLE_EQ(sums.tmextradeclaraties, 100 + 12.40 + 15);
    EXPECT_DOUBLE_EQ(*sums.tmdeclbtwlaag, 12.40);
    EXPECT_DOUBLE_EQ(*sums.tmdeclbtwnul, 15);
    EXPECT_DOUBLE_EQ(a.tmdeclbtwhoog, 0);
    EXPECT_DOUBLE_EQ(sums.totkortingen, -500);
    EXPECT_DOUBLE_EQ(sums.tmkortingen, -460);
    const std::string line = text::left("Eerste regelTweede regel" + std::string(120, 'x'), 100);
    EXPECT_EQ(report(),
              (std::vector<std::string>{"27 24031000 0 " + line + "    12.36",
                                        "27 24031000 0 nul    15.00", "29 24032000 0     40.00"}));

    // The final account lists every claim up to its end; a listing of all sums nothing.
    tarnok::final_account_figures f;
    a.startdatum = day(8, 1, 2024);
    a.enddatum = day(31, 12, 2099);
    tarnok::delrawtemp(&session_);
    a.initreportafrekenstaat(0, f, {});
    std::size_t claim_lines = 0;
    for (const std::string& r : report())
        claim_lines += r.starts_with("27 ");
    EXPECT_EQ(claim_lines, 4u);
    xbase::table& raw = session_.get("_rawtemp");
    raw.zap();
    tarnok::claim_sums untouched;
    a.initreportdeclaraties(true, untouched, &raw);
    EXPECT_EQ(report().size(), 4u);
    EXPECT_DOUBLE_EQ(untouched.tmextradeclaraties, 0);
}

TEST_F(claims, completed_flags_the_item_row_and_its_head)
{
    tarnok::admi_object& a = document_with();
    at("23", "01001000", 1);
    const long line = doc().recno();
    a.setafgerond();
    EXPECT_EQ(doc().recno(), line);
    EXPECT_EQ(doc().get("afgerond").as_number(), 1);
    at("23", "01001000", 0);
    EXPECT_EQ(doc().get("afgerond").as_number(), 1);
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"knopaanpassen mnuAfgerond", "redraw_line"}));
    doc().go(line);
    a.setafgerond();
    EXPECT_EQ(doc().get("afgerond").as_number(), 0);
    at("23", "01001000", 0);
    EXPECT_EQ(doc().get("afgerond").as_number(), 0);
}

} // namespace
} // namespace admin_test

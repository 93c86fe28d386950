// Budget lines: the amount of an item (its tender amount) shared out over its lines to the
// cent, and the delete of a line.

#include "admin_fixture.h"

#include "document/cost_split_row.h"

#include <random>

namespace admin_test {
namespace {

class budget : public admin_folder
{
protected:
    // The amounts of the budget lines of a part and code, in zp1 order.
    std::vector<double> amounts(const char* part, const std::string& code)
    {
        xbase::table& t = doc();
        t.set_order("zp1");
        std::vector<double> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == code)
                out.push_back(t.get("hoeveelhd").as_number());
        return out;
    }
};

TEST_F(budget, the_lines_share_out_the_tender_amount_to_the_cent)
{
    // The split columns refuse more than 100 %: no writer makes such lines.
    const struct
    {
        const char* why;
        std::vector<double> percentages;
        std::vector<double> shares;
    } cases[] = {
        {"three thirds: the last takes the cent",
         {33.333, 33.333, 33.333},
         {333.33, 333.33, 333.34}},
        {"two of 30 %: the last takes the rest", {30, 30}, {300, 700}},
        {"60 and 40 %: each its own share", {60, 40}, {600, 400}},
        {"one line of 100 %", {100}, {1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fresh();
        // 100 m3 at 10 typed in the estimate; the administration's amount typed apart.
        tarnok::admi_object& a = administered_typed(
            [&](tarnok::locals& l) { type_item(l, "010010", "m3", 100, 10); });
        tarnok::typed_item_figures(session_, host_.alias, *locals_, data_)
            .type_admi_amount("010010", 999);
        xbase::table& t = doc();
        ASSERT_TRUE(tarnok::document::seek_row(t, "2301001000"));
        ASSERT_EQ(t.get("admibedrag").as_number(), 999) << "the amounts differ";
        // The centres added on the item's first line, each percentage typed in its column.
        for (std::size_t i = 0; i < c.percentages.size(); ++i) {
            at("23", "01001000", 1);
            ASSERT_TRUE(tarnok::document::add_cost_split_row(t, "0000" + std::to_string(i + 1),
                                                             "Centrum"));
            ASSERT_EQ(tarnok::document::store_cost_split_percentage(t, c.percentages[i]), "");
        }
        // The engine's call comes on the item's first line: its head row counts.
        at("23", "01001000", 1);
        a.recalcbudget();
        EXPECT_EQ(amounts("23", "010010FF"), c.shares);
    }
}

TEST_F(budget, random_percentages_always_add_up_to_the_amount)
{
    std::mt19937 random(71);
    std::uniform_real_distribution<double> share(0, 1), amount(-5000, 50000);
    std::uniform_int_distribution<int> count(1, 7);
    for (int round = 0; round < 40; ++round) {
        fresh();
        const double item = text::round(amount(random), 2);
        // An item without quantity: its amount typed in its amount column.
        tarnok::admi_object& a = administered_typed(
            [&](tarnok::locals& l) { type_item(l, "020020", "", 0, item); });
        // The centres added on the item's first line, each percentage typed in its column;
        // the column refuses more than 100 % in all, so each is drawn within what is left.
        xbase::table& t = doc();
        double left = 100;
        const int lines = count(random);
        for (int i = 0; i < lines; ++i) {
            const double p = text::round(std::min(60.0, left) * share(random), 3);
            left -= p;
            at("23", "02002000", 1);
            ASSERT_TRUE(tarnok::document::add_cost_split_row(t, "00" + std::to_string(10 + i),
                                                             "Centrum"));
            ASSERT_EQ(tarnok::document::store_cost_split_percentage(t, p), "") << p;
        }
        at("23", "02002000", 0);
        a.recalcbudget();
        double total = 0;
        const std::vector<double> shares = amounts("23", "020020FF");
        ASSERT_EQ(shares.size(), std::size_t(lines));
        for (double x : shares) {
            EXPECT_EQ(x, text::round(x, 2));
            total += x;
        }
        EXPECT_EQ(text::round(total, 2), item) << "round " << round;
    }
}

TEST_F(budget, an_item_without_lines_and_a_deleted_line_change_nothing_else)
{
    // Two items typed in the estimate; the first one's centres added with 25 % each typed in
    // their percentage column, which makes their shares.
    tarnok::admi_object& a = administered_typed([&](tarnok::locals& l) {
        type_item(l, "010010", "m3", 100, 10);
        type_item(l, "010020", "m3", 50, 10);
    });
    xbase::table& t = doc();
    for (const char* centre : {"00001", "00002"}) {
        at("23", "01001000", 1);
        ASSERT_TRUE(tarnok::document::add_cost_split_row(t, centre, "Centrum"));
        ASSERT_EQ(tarnok::document::store_cost_split_percentage(t, 25), "");
    }
    const std::vector<double> before = amounts("23", "010010FF");
    ASSERT_EQ(before.size(), 2u);
    at("23", "01002000", 0);
    a.recalcbudget();
    EXPECT_EQ(amounts("23", "010010FF"), before);

    const auto live = [&t] {
        long n = 0;
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            n += !t.deleted();
        }
        return n;
    };
    const long rows = live();
    for (t.go_top(); text::rtrim(t.get("wpakket").as_string()) != "00002"; t.skip()) {
    }
    prompts_.answer(ui::button::no);
    a.delbudget();
    EXPECT_EQ(prompts_.questions.back().text, "Budgetregel verwijderen?");
    EXPECT_EQ(prompts_.questions.back().title, "Verwijderen");
    EXPECT_EQ(amounts("23", "010010FF").size(), 2u);

    for (t.go_top(); text::rtrim(t.get("wpakket").as_string()) != "00002"; t.skip()) {
    }
    // The view shows budget lines only: the blanked one goes all the same.
    t.set_filter([&t] { return text::alltrim(t.get("bestekdeel").as_string()) == "23"; });
    prompts_.answer(ui::button::yes);
    a.delbudget();
    EXPECT_EQ(text::rtrim(t.get("wpakket").as_string()), "00001") << "on the line before";
    t.clear_filter();
    EXPECT_EQ(amounts("23", "010010FF"), std::vector<double>{before[0]});
    EXPECT_EQ(live(), rows - 1);
    EXPECT_TRUE(host_.changed);
}

} // namespace
} // namespace admin_test

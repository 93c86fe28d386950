// A document put into layers, the amounts of a layered build-up, and layered rows merged
// under a line.

#include "calc_fixture.h"

#include "document/document_table.h"

#include <algorithm>

namespace calc_test {
namespace {

class layers : public calc_fixture
{
public:
    struct line_state
    {
        std::string code;
        double level, status, volgnr;
        std::string wpakket, aard;
    };
    // The item's build-up rows by their sequence number.
    std::vector<line_state> tree(const std::string& item)
    {
        std::vector<line_state> out;
        xbase::table& t = doc();
        for (t.go_top(); !t.eof(); t.skip(1)) {
            if (text::rtrim(t.get("indicatief").as_string()) != item + "CC") continue;
            out.push_back({text::rtrim(t.get("hoofdcode").as_string()), t.get("level").as_number(),
                           t.get("status").as_number(), t.get("volgnr").as_number(),
                           text::rtrim(t.get("wpakket").as_string()),
                           text::rtrim(t.get("aard_regel").as_string())});
        }
        std::sort(out.begin(), out.end(),
                  [](const line_state& a, const line_state& b) { return a.volgnr < b.volgnr; });
        return out;
    }
    // A layered document: the layer fields added, the setting on.
    void make_layered()
    {
        calc().converteernaarlagen(false);
        ASSERT_TRUE(locals().level);
        ASSERT_TRUE(doc().has_field("volgnr"));
    }
    long layered_line(const std::string& item, const std::string& code, int level, long volgnr,
                      double quantity, double price)
    {
        return add_line(item, code, quantity,
                        {{"level", level},
                         {"volgnr", static_cast<double>(volgnr)},
                         {"prijs", price},
                         {"status", 0}});
    }
};

TEST_F(layers, conversion_numbers_the_lines_and_prices_the_packages)
{
    const std::pair<double, std::pair<double, std::string>> packages[] = {{0, {25.00, "1.000"}},
                                                                          {4, {62.50, "2.500"}}};
    for (const auto& [quantity, expected] : packages) {
        SCOPED_TRACE(quantity);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        add_item("101010", 10);
        add_line("101010", "A", 1);
        add_line("101010", "B", 1, {{"aard_regel", "O"}});
        const long head =
            add_line("101010", "", quantity,
                     {{"aard_regel", "W"}, {"wpakket", "P1"}, {"calcbedrag", 250.0}});
        add_line("101010", "C", 1, {{"wpakket", "P1"}});
        add_line("101010", "D", 1, {{"wpakket", "P1"}});
        make_layered();
        const auto lines = tree("101010");
        ASSERT_EQ(lines.size(), 5u);
        const double levels[] = {0, 0, 0, 1, 1};
        const char* codes[] = {"A", "B", "P1", "C", "D"};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(lines[i].level, levels[i]) << i;
            EXPECT_EQ(lines[i].volgnr, i + 1.0);
            EXPECT_EQ(lines[i].status, i == 2 ? 1 : 0);
            EXPECT_EQ(lines[i].code, codes[i]);
            EXPECT_EQ(lines[i].wpakket, "");
            EXPECT_EQ(lines[i].aard, i == 1 ? "O" : "");
        }
        EXPECT_DOUBLE_EQ(number(head, "prijs"), expected.first);
        EXPECT_DOUBLE_EQ(number(head, "hoeveelhd"), quantity == 0 ? 10 : quantity);
        doc().go(head);
        EXPECT_EQ(text::alltrim(doc().get("prod_norm").as_string()), expected.second);
    }
}

TEST_F(layers, a_composite_line_is_priced_from_its_lines_and_passes_its_sum_up)
{
    make_layered();
    const long head = add_item("101010", 1);
    const long composite = layered_line("101010", "K", 0, 1, 2, 0);
    layered_line("101010", "L1", 1, 2, 1.5, 6.67);
    layered_line("101010", "L2", 1, 3, 1, 5.00);
    doc().go(composite);
    doc().set("status", 1);
    at(composite);
    EXPECT_TRUE(calc().istariefonderbouwd());
    EXPECT_NEAR(calc().doorrekenen(), 15.005, 1e-9);
    EXPECT_DOUBLE_EQ(number(composite, "prijs"), 7.50);
    at(head);
    EXPECT_NEAR(calc().doorrekenen(), 15.005, 1e-9);
    at(composite + 2);
    EXPECT_FALSE(calc().istariefonderbouwd());
}

TEST_F(layers, a_leaf_item_takes_its_price_over)
{
    make_layered();
    locals().iscalcauto = 2;
    const long head = add_item("101010", 3);
    layered_line("101010", "L", 0, 1, 3, 2.50);
    at(head);
    calc().prijsovernemen(0, false, true, false);
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 7.50);
    EXPECT_DOUBLE_EQ(number(head, "prijs"), 2.50);
}

TEST_F(layers, merged_rows_go_after_the_lines_subtree)
{
    make_layered();
    add_item("101010", 1);
    layered_line("101010", "A", 0, 1, 1, 1);
    const long under = layered_line("101010", "B", 1, 2, 1, 1);
    layered_line("101010", "C", 2, 3, 1, 1);
    layered_line("101010", "D", 0, 4, 1, 1);
    const auto fields = doc().fields();
    tarnok::document::create_document_table(data_ / "_rawtemp.dbf", fields);
    xbase::table& temp = s_.open(data_ / "_rawtemp.dbf", "_rawtemp");
    for (const auto& [code, level] : {std::pair{"X", 2}, {"Y", 3}, {"Z", 3}}) {
        temp.append_blank();
        temp.set("bestekdeel", "23");
        temp.set("indicatief", "101010CC");
        temp.set("regelnr", 1);
        temp.set("hoofdcode", code);
        temp.set("level", level);
    }
    at(under);
    calc().tarieventussenvoegen("101010", true, 0);
    const auto lines = tree("101010");
    ASSERT_EQ(lines.size(), 7u);
    const char* codes[] = {"A", "B", "C", "X", "Y", "Z", "D"};
    const double levels[] = {0, 1, 2, 2, 3, 3, 0};
    const double numbers[] = {1, 2, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i].code, codes[i]) << i;
        EXPECT_EQ(lines[i].level, levels[i]) << i;
        EXPECT_EQ(lines[i].volgnr, numbers[i]) << i;
    }
    EXPECT_EQ(lines[1].status, 1);
    EXPECT_EQ(lines[3].status, 1);
    xbase::table& left = s_.get("_rawtemp");
    left.go_top();
    EXPECT_TRUE(left.eof());
}

} // namespace
} // namespace calc_test

// A document put into layers, the amounts of a layered build-up, and layered rows merged
// under a line.

#include "../document/adjusted_tender_prices.h"
#include "calc_fixture.h"
#include "recording_window.h"

#include "content/program_clipboard.h"
#include "document/document_table.h"
#include "window/selection/line_selection.h"

#include <algorithm>
#include <map>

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
        std::stable_sort(out.begin(), out.end(), [](const line_state& a, const line_state& b) {
            return a.volgnr < b.volgnr;
        });
        return out;
    }
    // A layered document: the layer fields added, the setting on.
    void make_layered()
    {
        calc().converteernaarlagen(false);
        ASSERT_TRUE(locals().level);
        ASSERT_TRUE(doc().has_field("volgnr"));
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
        recording_window window;
        make_engine(&window);
        const long item = add_item("101010", 10);
        add_line("101010", "A", 1);
        // A surcharge element over the item, added through its dialog.
        const long element = add_surcharge_element(window, item, "1", "101010", "101010", 5);
        at(element);
        const std::string b = text::rtrim(doc().get("hoofdcode").as_string());
        const long head =
            add_line("101010", "", quantity, {{"aard_regel", "W"}, {"wpakket", "P1"}});
        add_line("101010", "C", 1, {{"wpakket", "P1"}, {"prijs", 100.0}});
        add_line("101010", "D", 1, {{"wpakket", "P1"}, {"prijs", 150.0}});
        // The package's amount, 250, as the item's calculation sums its lines.
        at(item);
        calc().doorrekenen();
        ASSERT_DOUBLE_EQ(number(head, "calcbedrag"), 250);
        make_layered();
        const auto lines = tree("101010");
        ASSERT_EQ(lines.size(), 5u);
        // The surcharge element keeps its own number as its package code, so it counts as
        // a package's line.
        const double levels[] = {0, 1, 0, 1, 1};
        const std::string codes[] = {"A", b, "P1", "C", "D"};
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

TEST_F(layers, the_conversion_leaves_no_filter_of_the_table_it_replaced)
{
    recording_window window;
    make_engine(&window);
    add_item("101010", 1);
    add_line("101010", "T100", 1);
    long rows_before = 0;
    for (doc().go_top(); !doc().eof(); doc().skip())
        ++rows_before;
    // The view filter of a window is bound to the table object it was made on.
    xbase::table* before = &doc();
    doc().set_filter([before] { return before->get("bestekdeel").as_string() == "23"; });
    make_layered();
    EXPECT_FALSE(doc().filter()) << "a filter of the replaced table came back";
    EXPECT_EQ(window.scoped, 1) << "the window builds its view filter anew";
    long rows = 0;
    for (doc().go_top(); !doc().eof(); doc().skip())
        ++rows;
    // Every row is there again: the document's, the item's with its line, and the tariff
    // list's title rows and T100, which the drop put there.
    EXPECT_EQ(rows, rows_before);
}

TEST_F(layers, a_composite_line_is_priced_from_its_lines_and_passes_its_sum_up)
{
    // A work package with two lines, converted: a composite line over two of level 1.
    const long head = add_item("101010", 1);
    const long composite = add_line("101010", "", 2, {{"aard_regel", "W"}, {"wpakket", "K"}});
    add_line("101010", "L1", 1.5, {{"wpakket", "K"}, {"prijs", 6.67}});
    const long leaf = add_line("101010", "L2", 1, {{"wpakket", "K"}, {"prijs", 5.00}});
    make_layered();
    ASSERT_EQ(number(composite, "status"), 1);
    ASSERT_EQ(number(leaf, "level"), 1);
    at(composite);
    EXPECT_TRUE(calc().istariefonderbouwd());
    EXPECT_NEAR(calc().doorrekenen(), 15.005, 1e-9);
    EXPECT_DOUBLE_EQ(number(composite, "prijs"), 7.50);
    at(head);
    EXPECT_NEAR(calc().doorrekenen(), 15.005, 1e-9);
    at(leaf);
    EXPECT_FALSE(calc().istariefonderbouwd());
}

TEST_F(layers, a_leaf_item_takes_its_price_over)
{
    const long head = add_item("101010", 3);
    add_line("101010", "L", 3, {{"prijs", 2.50}});
    make_layered();
    adjust_tender_prices(doc(), locals(), calc(), master(), host_.original);
    at(head);
    calc().prijsovernemen(0, false, true, false);
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 7.50);
    EXPECT_DOUBLE_EQ(number(head, "prijs"), 2.50);
}

// An element dropped on a line of a layered build-up comes in through the work table with
// its own build-up, under that line after everything below it, numbered on.
TEST_F(layers, merged_rows_go_after_the_lines_subtree)
{
    for (const char* n : {"C", "D", "Y", "Z"})
        add_element(n, 1, 1);
    add_composite("B", {{"00", "C"}});
    add_composite("A", {{"01", "B"}});
    add_composite("X", {{"00", "Y"}, {"00", "Z"}});
    make_layered();
    const long item = add_item("101010", 1);
    // Each dropped on the item: A with B and C below it, then D after them.
    at(item);
    calc().addfromelement(0, "01", "A", "101010", 0, "");
    at(item);
    calc().addfromelement(0, "00", "D", "101010", 0, "");
    const auto before = tree("101010");
    ASSERT_EQ(before.size(), 4u);
    long under = 0;
    for (doc().go_top(); !doc().eof(); doc().skip(1))
        if (text::rtrim(doc().get("indicatief").as_string()) == "101010CC" &&
            text::rtrim(doc().get("hoofdcode").as_string()) == "B")
            under = doc().recno();
    ASSERT_NE(under, 0);
    ASSERT_EQ(number(under, "level"), 1);
    at(under);
    calc().addfromelement(0, "01", "X", "101010", 1, "");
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
    EXPECT_EQ(lines[1].status, 1) << "the line has lines below it";
    EXPECT_EQ(lines[3].status, 1);
    EXPECT_EQ(lines[4].status, 0);
    if (xbase::table* left = s_.find("_rawtemp")) {
        left->go_top();
        EXPECT_TRUE(left->eof()) << "the work table is emptied";
    }
}

// A line of a layered item goes with its continuation row and every deeper line after it,
// up to the next line of its own level or above; the item is priced again.
TEST_F(layers, a_deleted_line_takes_its_subtree_and_nothing_after_it)
{
    struct delete_case
    {
        const char* why;
        const char* line;
        bool yes;
        std::vector<std::string> left;
        double amount;
    };
    const delete_case cases[] = {
        {"answered No", "K", false, {"A", "K", "K", "L1", "L2", "L3", "B"}, 0},
        {"a composite line", "K", true, {"A", "B"}, 5.00},
        {"a line of level 1 stops at its sibling", "L1", true, {"A", "K", "K", "L3", "B"}, 8.00},
        {"the last line", "B", true, {"A", "K", "K", "L1", "L2", "L3"}, 7.00},
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        recording_window window;
        make_engine(&window);
        add_element("A", 1, 1);
        add_element("L2", 3, 3);
        add_element("B", 4, 4);
        add_composite("L1", {{"00", "L2"}});
        // An element of level 01 without a build-up of its own, so that it comes after L1.
        using details_entry::typed;
        ASSERT_NE(details_entry::enter_element(
                      s_, {0, "01", "L3", {{"bedragex", typed(3)}, {"bedrag", typed(3)}}}),
                  0);
        add_composite("K", {{"01", "L1"}, {"01", "L3"}});
        make_layered();
        adjust_tender_prices(doc(), locals(), calc(), master(), host_.original);
        const long head = add_item("101010", 1);
        // A, K with its build-up and B, each dropped on the item.
        for (const auto& [level, element] : {std::pair{"00", "A"}, {"01", "K"}, {"00", "B"}}) {
            at(head);
            calc().addfromelement(0, level, element, "101010", 0, "");
        }
        std::map<std::string, long> rec;
        for (doc().go_top(); !doc().eof(); doc().skip(1))
            if (text::rtrim(doc().get("indicatief").as_string()) == "101010CC")
                rec[text::rtrim(doc().get("hoofdcode").as_string())] = doc().recno();
        ASSERT_EQ(rec.size(), 6u);
        // Hand-made: K's continuation row, which only older versions' layered estimates
        // hold; no writer of this program adds one to a line.
        at(rec["K"]);
        add_line("101010", "K", 0,
                 {{"level", 0}, {"volgnr", number(rec["K"], "volgnr")}, {"regelnr", 2},
                  {"status", 0}});
        window.answers.push_back(c.yes);
        window.asked.clear();
        window.journal.log.clear();
        at(rec[c.line]);
        calc().delelement();
        ASSERT_EQ(window.asked.size(), 1u);
        EXPECT_EQ(window.asked[0],
                  std::string("Verwijderen: Element ") + c.line + " verwijderen?");
        std::vector<std::string> left;
        for (const line_state& l : tree("101010"))
            left.push_back(l.code);
        EXPECT_EQ(left, c.left);
        if (!c.yes) {
            EXPECT_TRUE(window.journal.log.empty());
            continue;
        }
        EXPECT_EQ(window.journal.log,
                  (std::vector<std::string>{std::string("nieuw Element ") + c.line + " wissen",
                                            "WISCC 23 101010", "afsluiten"}));
        EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), c.amount);
        EXPECT_FALSE(doc().deleted());
        EXPECT_NE(doc().recno(), rec[c.line]) << "the caret stands on the row before";
    }
}

// A build-up line changes places with its neighbour only when tariffs are not kept sorted
// and both are lines of the same work package of the item: the records exchange their
// fields and the current record is the line's new one.
TEST_F(layers, a_line_moves_past_its_neighbour_in_its_own_package_only)
{
    struct move_case
    {
        const char* why;
        bool sorted;
        const char* line;
        int direction;
        bool moves;
    };
    const move_case cases[] = {
        {"down within the package", false, "C", 1, true},
        {"up within the package", false, "D", -1, true},
        {"up onto the package's head line", false, "C", -1, false},
        {"down out of the package onto the next item", false, "D", 1, false},
        {"tariffs kept sorted", true, "C", 1, false},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        settings_.tariefsort = c.sorted;
        make_engine();
        add_item("101010", 1);
        add_line("101010", "E", 1);
        add_line("101010", "", 1, {{"aard_regel", "W"}, {"wpakket", "P1"}});
        std::map<std::string, long> rec;
        rec["C"] = add_line("101010", "C", 2, {{"wpakket", "P1"}, {"prijs", 3.0}});
        rec["D"] = add_line("101010", "D", 5, {{"wpakket", "P1"}, {"prijs", 7.0}});
        add_item("101020", 1);
        add_line("101020", "F", 1, {{"wpakket", "P1"}});
        const long other = c.line == std::string("C") ? rec["D"] : rec["C"];
        at(rec[c.line]);
        EXPECT_EQ(calc().verplaatselement(c.direction), c.moves);
        const auto code_at = [this](long recno) {
            xbase::table& t = doc();
            t.go(recno);
            return text::rtrim(t.get("hoofdcode").as_string());
        };
        const long now = doc().recno();
        if (c.moves) {
            EXPECT_EQ(now, other) << "the current record follows the line";
            EXPECT_EQ(code_at(other), c.line);
            EXPECT_EQ(code_at(rec[c.line]), c.line == std::string("C") ? "D" : "C");
            EXPECT_DOUBLE_EQ(number(rec["C"], "hoeveelhd"), 5) << "every field goes along";
            EXPECT_DOUBLE_EQ(number(rec["C"], "prijs"), 7);
        } else {
            EXPECT_EQ(now, rec[c.line]);
            EXPECT_EQ(code_at(rec["C"]), "C");
            EXPECT_EQ(code_at(rec["D"]), "D");
        }
    }
}

// Layered lines in the paste buffer become single-layer ones: a line of level 0 with lines
// of level 1 below it a work package of its number, deeper lines gone, and a line's price
// kept in its text, in cents after the 35th character.
TEST_F(layers, a_layered_buffer_keeps_two_levels_as_work_packages)
{
    recording_window window;
    make_engine(&window);
    using details_entry::typed;
    add_element("A", 1.234, 1.234);
    add_element("L2", 1, 1);
    add_composite("L1", {{"00", "L2"}});
    // An element of level 01 without a build-up of its own.
    ASSERT_NE(details_entry::enter_element(
                  s_, {0, "01", "L3", {{"bedragex", typed(0.1)}, {"bedrag", typed(0.1)}}}),
              0);
    add_composite("K", {{"01", "L1"}, {"01", "L3"}});
    make_layered();
    // A layered estimate's lines: K with L1 (L2 below it) and L3, then A, each dropped on
    // the item, and a surcharge element added through its dialog.
    const long head = add_item("101010", 1);
    for (const auto& [level, element] : {std::pair{"01", "K"}, {"00", "A"}}) {
        at(head);
        calc().addfromelement(0, level, element, "101010", 0, "");
    }
    add_surcharge_element(window, head, "1", "101010", "101010", 5);
    // The item's lines priced by its recomputation.
    at(head);
    calc().doorrekenen();
    std::map<std::string, long> rec;
    for (doc().go_top(); !doc().eof(); doc().skip(1))
        if (text::rtrim(doc().get("indicatief").as_string()) == "101010CC")
            rec[text::rtrim(doc().get("hoofdcode").as_string())] = doc().recno();
    // Hand-made: A's continuation row, which only older versions' layered estimates hold.
    at(rec["A"]);
    add_line(
        "101010", "A", 0,
        {{"level", 0}, {"volgnr", number(rec["A"], "volgnr")}, {"regelnr", 2}, {"status", 0}});
    // The lines copied, as the window's selection and copy take them; the paste hands the
    // copied rows to the engine in its work table.
    tarnok::line_selection selection;
    for (const char* line : {"K", "A", "999900199"}) {
        at(rec[line]);
        selection.myselect(doc(), locals(), {});
    }
    xbase::table& buffer = tarnok::write_copy_buffer(s_, doc(), data_ / "_rawcopytemp.dbf");
    if (s_.used("_rawtemp")) s_.close("_rawtemp");
    xbase::copy_to(buffer, data_ / "_rawtemp.dbf");
    s_.close("_rawcopytemp");
    s_.open(data_ / "_rawtemp.dbf", "_rawtemp");
    calc().converteernaareenlaag();
    EXPECT_EQ(s_.selected_alias(), "_rawtemp");
    xbase::table& converted = s_.get("_rawtemp");
    // Sequence number, code, package, kind and text of each row, in that order.
    std::vector<std::pair<double, std::string>> found;
    for (converted.go_top(); !converted.eof(); converted.skip(1))
        found.push_back({converted.get("volgnr").as_number(),
                         text::rtrim(converted.get("hoofdcode").as_string()) + "|" +
                             text::rtrim(converted.get("wpakket").as_string()) + "|" +
                             text::rtrim(converted.get("aard_regel").as_string()) + "|" +
                             text::rtrim(converted.get("tekst").as_string())});
    std::sort(found.begin(), found.end());
    const auto priced = [](const std::string& text, const std::string& cents) {
        return text::padr(text, 35) + text::padl(cents, 8);
    };
    // K a package over L1 and L3 (L2 gone), its price L1's 1.00 plus L3's 0.10 per unit;
    // A's continuation row gone; the surcharge element, at the last line's number, stays one.
    // A component's text is its description's first line ended by a return; an element
    // dropped on the item keeps its description in its rich text, its `tekst` only the price.
    const std::vector<std::pair<double, std::string>> expected = {
        {1, "|K|W|"},
        {2, "L1|K||" + priced("element L1\r", "100")},
        {4, "L3|K||" + priced("Nieuw\r", "10")},
        {5, "999900199||O|" + priced("", "100")},
        {5, "A|||" + priced("", "123")},
    };
    EXPECT_EQ(found, expected);
    EXPECT_DOUBLE_EQ(number(rec["K"], "prijs"), 1.10);
}

} // namespace
} // namespace calc_test

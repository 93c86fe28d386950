// The lines of the tariff reports drawn through a real job and read back from its PDF:
// where each style puts number, description, unit, quantity, prices and amount, its
// weight and rule, the wrapping of long descriptions and the extended totals rows.

#include "print/layouts/tariff_lines.h"
#include "tests/print/layouts/engine_document.h"
#include "tests/print/layouts/layout_fixture.h"

#include "../../masterdata/details_entry.h"
#include "masterdata/calcsets.h"
#include "../../plans/retyped_row.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// Starts a real job of the given kind at construction, so a test can call tariefregel on f.job at
// once and then read the PDF back through the base's helpers. Each object has a job of its own,
// which is why the loops below build a new one per case: texts, rules and y never carry over from
// one style to the next.
struct tariffs : layout_fixture
{
    explicit tariffs(const std::string& kind, const std::string& breakdown = {})
    {
        // The breakdown, the open cells and the report part are all set before start, so the job
        // begins with them in place.
        options.c_tariefuitdraai = breakdown;
        cells.open = true;
        r.reportdeel = "tarieven";
        start(kind, 1, "CALC");
    }
    // Bold of the first text drawn that reads so.
    bool bold(const std::string& t) const
    {
        // The run must equal the text as a whole, and the first match on page 1 decides. False is
        // also the answer for a text that was not drawn, so the style test makes sure the word
        // exists before it asks for its weight.
        for (const auto& run : texts(1))
            if (run.text == t) return run.font.bold;
        return false;
    }
};

// One row per style: the job it is drawn in, the tab stop expected for each text, the weight and
// the rule. Left-aligned texts start at their stop and right-aligned figures end just before it.
// The job matters as much as the style, since the stops shift with kind and breakdown.
struct style_case
{
    int style;
    const char* why;
    const char* kind;
    const char* breakdown;
    // Also tells whether the style prints a number at all: with "T100" the number comes first,
    // with "Graafmachine" the number must be absent although it is passed in.
    const char* first; // the text at the first stop: "T100" or "Graafmachine"
    int first_stop;
    int unit, quantity, price, amount; // 0: not printed
    bool bold;
    int rule; // column with a rule over it; 0 none; -1 the short rule of style 5
};

TEST(tariff_lines, each_style_places_its_texts_weight_and_rule)
{
    const style_case cases[] = {
        {0, "a tariff of the totals overview", "tarieven", "totalen", "T100", 1, 3, 5, 6, 7, false,
         0},
        {-1, "the subtotal of a tariff per item", "tarieven", "totalen", "T100", 1, 3, 5, 6, 7,
         true, 6},
        {-11, "the closing total of six columns has no quantity", "tarieven", "totalen", "T100", 1,
         3, 0, 6, 7, true, 0},
        {1, "a group total", "controlecalc", "", "T100", 1, 4, 6, 7, 8, true, 7},
        {2, "a tariff within a group", "controlecalc", "", "T100", 2, 4, 6, 7, 8, false, 0},
        {3, "a section heading of the check", "controlecalc", "", "T100", 1, 4, 6, 7, 8, true, 0},
        {4, "a line of the check's totals page", "controlecalc", "", "Graafmachine", 1, 0, 0, 0, 4,
         false, 0},
        {5, "the contract sum of the check", "controlecalc", "", "Graafmachine", 1, 0, 0, 0, 4,
         true, -1},
        {6, "a tariff of a work kind", "tarieven", "werksoortmet", "T100", 3, 4, 6, 7, 8, false,
         0},
        {7, "a tariff-kind subtotal", "tarieven", "werksoortmet", "Graafmachine", 3, 4, 6, 7, 8,
         true, 7},
        {8, "a tariff-kind heading", "tarieven", "werksoortmet", "T100", 2, 4, 6, 7, 8, false, 0},
        {9, "a work-kind total", "tarieven", "werksoortmet", "Graafmachine", 2, 4, 6, 7, 8, true,
         7},
        {10, "the closing total of the work kinds", "tarieven", "werksoortmet", "Graafmachine", 1,
         4, 6, 7, 8, true, 7},
        {11, "a closing total", "controlecalc", "", "Graafmachine", 1, 4, 6, 7, 8, true, 7},
        {12, "a surcharge line", "controlecalc", "", "Graafmachine", 1, 4, 6, 7, 8, false, 0},
        {13, "a closing total with its number", "controlecalc", "", "T100", 1, 4, 6, 7, 8, true,
         0},
        {14, "an extended tariff with its surcharge", "tarieven", "werksoortuitgebreid", "T100", 3,
         4, 6, 9, 10, false, 9},
        {15, "an extended subtotal, bold with its rule", "tarieven", "werksoortuitgebreid",
         "Graafmachine", 3, 0, 0, 0, 10, true, 9},
        {16, "an extended heading", "tarieven", "werksoortuitgebreid", "T100", 2, 0, 0, 0, 10,
         true, 9},
        {17, "an extended work-kind total", "tarieven", "werksoortuitgebreid", "Graafmachine", 2,
         0, 0, 0, 10, true, 9},
        {18, "the extended closing total", "tarieven", "werksoortuitgebreid", "Graafmachine", 1, 0,
         0, 0, 10, true, 9},
        {20, "an extended line of its own", "tarieven", "werksoortuitgebreid", "Graafmachine", 2,
         0, 0, 0, 10, false, 9},
    };
    // Every case gets the same call, so differences in the result come from the style and the job
    // alone. The figures 2, 12.5 and 25 print as three different texts, so each can be looked up
    // by its text without being mistaken for another.
    for (const style_case& c : cases) {
        tariffs f(c.kind, c.breakdown);
        // Taken before drawing, because the rule's height is worked out from it further down and
        // the call must leave it unchanged.
        const double y = f.s.currenty();
        tariefregel(f.job, "T100", "Graafmachine", "uur", 2, 12.5, 25, c.style, 10, true);
        const std::string why = std::to_string(c.style) + " " + c.why;
        EXPECT_EQ(f.s.currenty(), y) << why << ": one line, y stays";
        const auto* first = f.word(c.first);
        // Ends the whole test on failure, remaining styles included, since first is dereferenced
        // on the next line.
        ASSERT_NE(first, nullptr) << why << " " << f.all_lines(1);
        EXPECT_NEAR(first->x_min, f.at_stop(c.first_stop), 0.5) << why;
        const bool number_first = std::string(c.first) == "T100";
        // Style 3 is exempt: for it the table says nothing about the description.
        if (number_first && c.style != 3) {
            EXPECT_NE(f.word("Graafmachine"), nullptr) << why << ": the description too";
        }
        if (!number_first) {
            EXPECT_EQ(f.word("T100"), nullptr) << why << ": no number";
        }
        // Stop 0 means the text must not appear anywhere. The ASSERT inside leaves only this
        // lambda, so after one lost text the other columns of the same style are still checked.
        auto check = [&](const char* text, int stop, bool right) {
            const auto* w = f.word(text);
            if (stop == 0) {
                EXPECT_EQ(w, nullptr) << why << ": " << text;
                return;
            }
            ASSERT_NE(w, nullptr) << why << ": " << text << " in " << f.all_lines(1);
            // Figures are compared by their right edge and the unit by its left edge. Comparing a
            // figure's left edge would make the result depend on how many digits it has.
            EXPECT_NEAR(right ? w->x_max : w->x_min, right ? f.before_stop(stop) : f.at_stop(stop),
                        1)
                << why << ": " << text;
        };
        check("uur", c.unit, false);
        check("2,00", c.quantity, true);
        check("12,50", c.price, true);
        check("25,00", c.amount, true);
        // Style 14 alone shows the surcharge that all calls pass: 10 prints as 10,00 before stop
        // 7, and 10 % of the amount 25 gives 2,50 before stop 8. The amount column itself keeps
        // 25,00.
        if (c.style == 14) {
            check("10,00", 7, true);
            check("2,50", 8, true);
        }
        EXPECT_EQ(f.bold(c.first), c.bold) << why;
        EXPECT_FALSE(f.s.fontbold()) << why << ": bold off afterwards";
        // The rule lies a fifth of a line height above the line's y, so over the figures and not
        // under them.
        const double rule_y = y - 0.2 * f.th();
        const auto rules = f.lines(1);
        if (c.rule == 0) {
            EXPECT_TRUE(rules.empty()) << why;
        } else if (c.rule == -1) {
            // The short rule is measured back from its right end: it stops 0.15 before stop 4 and
            // is 2.75 long, wherever stop 3 lies. The ordinary rule below instead spans one
            // column, from 0.1 past its stop to 0.15 before the next.
            const double end = f.r.calcx(f.r.tabs23(4) - 0.15);
            EXPECT_TRUE(f.has_rule(1, end - f.r.calcx(2.75), end, rule_y)) << why;
        } else {
            EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(c.rule) + 0.1),
                                   f.r.calcx(f.r.tabs23(c.rule + 1) - 0.15), rule_y))
                << why;
        }
    }
}

TEST(tariff_lines, zero_values_print_only_where_a_style_asks)
{
    struct c
    {
        int style;
        const char* kind;
        const char* breakdown;
        bool zero_amount;
    };
    // With quantity, price and amount all zero, styles 1 and 4 print a single 0,00, the amount,
    // while 11 and 0 print none. A second 0,00 would mean that the quantity or the price was
    // printed too.
    for (const c& k : {c{1, "controlecalc", "", true}, c{11, "controlecalc", "", false},
                       c{4, "controlecalc", "", true}, c{0, "tarieven", "totalen", false}}) {
        tariffs f(k.kind, k.breakdown);
        tariefregel(f.job, "G1", "Groep", "", 0, 0, 0, k.style);
        EXPECT_EQ(f.word("0,00") != nullptr, k.zero_amount) << k.style;
        EXPECT_EQ(f.word("0,00", 2), nullptr) << k.style << ": quantity and price stay empty";
    }
    // The last argument is the flag the style table passes as true. With false, style 15 keeps its
    // text but loses both the rule and the bold.
    tariffs without_rule("tarieven", "werksoortuitgebreid");
    tariefregel(without_rule.job, "", "Totaal", "", 0, 0, 100, 15, 0, false);
    EXPECT_TRUE(without_rule.lines(1).empty()) << "styles 14 to 20 rule only with the flag";
    EXPECT_FALSE(without_rule.bold("Totaal")) << "15 is bold only with the flag";
}

TEST(tariff_lines, a_long_description_wraps_after_its_last_blank_that_fits)
{
    tariffs f("controlecalc");
    // 84 characters, too long for the description column of style 2, which runs from stop 3 to
    // stop 4.
    const std::string eighty =
        "Hydraulische graafmachine op rupsen met een bakinhoud van 1,5 m3 inclusief machinist";
    ASSERT_GE(eighty.size(), 80u);
    const double y = f.s.currenty();
    tariefregel(f.job, "T100", eighty, "uur", 2, 12.5, 25, 2);
    // After a wrapped line y stands on the second line, not below it. The caller moves down from
    // there, just as after a line that did not wrap.
    EXPECT_NEAR(f.s.currenty(), y + f.th(), 1e-6) << "y on the second line";
    const auto lines = f.line_texts(1);
    ASSERT_EQ(lines.size(), 2u) << f.all_lines(1);
    // Cutting at " uur" drops the unit and the figures from the first line. Joining the rest to
    // the second line with one blank must give back the full text, which shows that the break fell
    // on a blank and that no character was lost or repeated.
    const std::string first_part = lines[0].substr(0, lines[0].find(" uur"));
    EXPECT_EQ(first_part + " " + lines[1], "T100 " + eighty);
    // Picks the description's words on the first line. The bound at stop 4 keeps out the unit,
    // which starts there.
    for (const auto& w : f.words())
        if (w.y_min < f.pt_y(y) + 2 && w.x_min >= f.at_stop(3) && w.x_max < f.at_stop(4) + 1) {
            EXPECT_LE(w.x_max, f.at_stop(4)) << w.text << ": the first part fits its column";
        }
    const auto* last = f.word("machinist");
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->y_min, f.pt_y(y + f.th()), 2);

    // A heading whose indent is wider than its column prints whole from the indent.
    tariffs g("tarieven", "werksoortmet");
    const double width2 = g.r.tabs23(3) - g.r.tabs23(2);
    // The premise of this part: the 1.5 indent passes stop 3, so the column leaves no width to
    // wrap in. Should the stops ever change, this fails first instead of the checks below.
    ASSERT_LT(width2, 1.5);
    tariefregel(g.job, "TS01", "Materieel en gereedschap", "", 0, 0, 0, 8);
    const auto* materieel = g.word("Materieel");
    ASSERT_NE(materieel, nullptr);
    EXPECT_NEAR(materieel->x_min, g.pt(g.r.calcx(g.r.tabs23(2) + 1.5)), 0.5);
    EXPECT_EQ(g.line_texts(1).size(), 1u) << g.all_lines(1);
}

// The rows of the extended tariff report as estimates the user entered hold them: tariff
// T500 (set 1) dropped on an item and kept in the tariff list.
struct extended_rows
{
    // Its price typed as 100, then set to follow the master data's 80 again; surcharges of
    // 10, 5 and 2 % typed.
    print_row kept;
    // On project tariffs, the master giving no price: 80 typed as its shown price, the same
    // surcharges.
    print_row typed;
    // A free tariff dropped on the item, its text, unit and price 7,50 typed.
    print_row free;
};

// The current row of the list row of tariff `number` in `d`.
xbase::table& list_row(engine_document<>& d, const std::string& number)
{
    // Only rows with bestekdeel 80 count, so the row of the same tariff under item 010200 is
    // passed over. The table is returned standing on the row found, and any later go or skip moves
    // it off. If nothing matches, the failure is recorded and the table comes back at its end.
    xbase::table& t = d.table();
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
            text::rtrim(t.get("indicatief").as_string()) == number)
            return t;
    ADD_FAILURE() << number << " is not in the tariff list";
    return t;
}

// T500 entered in set 1 (at `price`, none when 0), the set made active, and the tariff
// dropped on item 010200 of `d`.
void dropped_t500(engine_document<>& d, double price)
{
    d.open_master_tables();
    std::vector<std::pair<std::string, std::string>> typed{{"opmerking", "Graafmachine"},
                                                           {"eenheid_c", "uur"}};
    // With price 0 neither price field is entered, which leaves the master record without a price,
    // as the typed row needs.
    if (price != 0) {
        typed.push_back({"bedragex", details_entry::typed(price)});
        typed.push_back({"bedrag", details_entry::typed(price)});
    }
    // The ASSERTs here return from this helper only; the caller carries on with whatever the
    // document holds by then.
    ASSERT_NE(details_entry::enter_element(d.s, {1, "00", "T500", typed}), 0);
    // Set 1 ticked active in "Calculatie-sets".
    xbase::table& sets = d.s.get("calcsets");
    for (sets.go_top(); !sets.eof() && sets.get("nummer").as_number() != 1; sets.skip())
        ;
    ASSERT_FALSE(sets.eof()) << "the sample has set 1";
    store_set_active(sets, true);
    // Makes the document's own table current again after the work on the master tables, before the
    // item and the tariff are added.
    d.s.select(d.host.alias);
    d.item("010200", "m3", 10);
    calc::tariff_insertion drop = tariff_drop("T500", "010200", 4);
    // The same set the element was entered in and that was just made active.
    drop.calcset = 1;
    ASSERT_NE(drop_tariff(d.engine, d.s, d.host.alias, drop), 0);
}

void typed_surcharges(engine_document<>& d, xbase::table& t)
{
    // The percentages build on each other in this order: a price of 100 becomes 110, then 115.50,
    // then 117.81.
    for (const auto& [field, percentage] :
         {std::pair{"perc1", 10.0}, std::pair{"perc2", 5.0}, std::pair{"perc3", 2.0}})
        document::store_list_surcharge(t, d.engine, field, percentage, false);
}

// Uses EXPECT throughout, because googletest's ASSERT needs a function returning void. Each
// document lives in its own block, so the rows returned outlive the documents they were read from.
extended_rows written_extended_rows()
{
    extended_rows out;
    {
        engine_document<> d;
        dropped_t500(d, 80);
        xbase::table& t = list_row(d, "T500");
        // The 100 has to be stored before the switch is asked for, as it is this typed price that
        // can be turned back to following the master.
        document::store_list_price(t, d.engine, 1, 100, 0, false, false);
        const auto follow = document::own_price_switch_of(t, d.l, d.master, false);
        EXPECT_TRUE(follow && !follow->own) << "the typed price can follow the master again";
        // The EXPECT above does not stop the function, so the switch is stored only if there is
        // one.
        if (follow) document::store_own_price_switch(t, d.l, d.engine, *follow);
        typed_surcharges(d, t);
        out.kept = print_row_of(t);

        const long line = d.drop("VRIJ99", "010200", 4);
        EXPECT_NE(line, 0);
        EXPECT_TRUE(retype_row(d.table(), "23010200CC", "Vrij tarief", 1));
        xbase::table& free = d.table();
        // Puts the table back on the dropped row by its record number, so the unit lands there
        // whatever row the retyping left current.
        free.go(line);
        document::store_unit(free, "st");
        d.type_price(line, 7.5);
        out.free = d.row(line);
    }
    {
        engine_document<> d;
        // Set before the tariff is dropped, so the drop already runs under this setting.
        d.l.tarieveninbestek = 3;
        dropped_t500(d, 0);
        xbase::table& t = list_row(d, "T500");
        // Here the second-last argument is true, where the kept row passed false: the 80 goes to
        // the shown column and prijs stays 0. The surcharges must then build on the shown price.
        document::store_list_price(t, d.engine, 1, 80, 0, true, false);
        EXPECT_EQ(t.get("prijs").as_number(), 0) << "the typed price rests in the shown column";
        typed_surcharges(d, t);
        out.typed = print_row_of(t);
    }
    return out;
}

TEST(tariff_lines, an_extended_row_shows_base_price_surcharges_and_share)
{
    struct c
    {
        const char* why;
        print_row row;
        // Texts that end just before their stop, and texts that start at it.
        std::vector<std::pair<std::string, int>> right, left;
        std::vector<std::string> absent;
    };
    const extended_rows rows = written_extended_rows();
    const print_row& kept = rows.kept;
    const print_row& typed = rows.typed;
    const print_row& free = rows.free;
    // The kept row shows the master's 80 as its base, while the surcharges run from the typed 100:
    // 110,00, then 115.50, then 117,81, and times 4 that is 471,24. The typed row runs from 80:
    // 88,00, then 92.40, then 94.248, printed as 94,25.
    const c cases[] = {
        {"a tariff from the master data",
         kept,
         {{"80,00", 6},
          {"10,000", 8},
          {"110,00", 9},
          {"5,000", 10},
          {"2,000", 11},
          {"117,81", 12},
          {"4,00", 13},
          {"471,24", 14},
          {"0%", 15}},
         {{"1", 1}, {"T500", 2}, {"uur", 4}, {"x", 6}},
         {}},
        {"a price typed in the document has no x and rests on its stored price",
         typed,
         {{"88,00", 9}, {"94,25", 12}},
         {{"T500", 2}},
         {"x"}},
        {"a free tariff of a build-up line",
         free,
         {{"7,50", 12}, {"4,00", 13}, {"471,24", 14}},
         {{"VRIJ99", 2}, {"st", 4}},
         {"x", "110,00"}},
    };
    for (const c& k : cases) {
        tariffs f("tarieven", "totalenuitgebreid");
        // The row must be set first, as tariefregeluitgebreid is not given one and takes only the
        // quantity and amount from the call. The amount is printed as passed: the free row shows
        // 471,24 although 4 times 7,50 is 30.
        f.row(k.row);
        tariefregeluitgebreid(f.job, 4, 471.24, 0);
        for (const auto& [text, stop] : k.right) {
            const auto* w = f.word(text);
            ASSERT_NE(w, nullptr) << k.why << ": " << text << " in " << f.all_lines(1);
            EXPECT_NEAR(w->x_max, f.before_stop(stop), 1) << k.why << ": " << text;
        }
        for (const auto& [text, stop] : k.left) {
            const auto* w = f.word(text);
            ASSERT_NE(w, nullptr) << k.why << ": " << text << " in " << f.all_lines(1);
            // The x stands two blanks to the right of its stop; the other left-aligned texts start
            // right at theirs.
            const double x = text == "x" ? f.pt(f.r.calcx(f.r.tabs23(stop)) + f.s.gettextw("  "))
                                         : f.at_stop(stop);
            EXPECT_NEAR(w->x_min, x, 1) << k.why << ": " << text;
        }
        for (const std::string& a : k.absent)
            EXPECT_EQ(f.word(a), nullptr) << k.why << ": " << a;
    }
    // The total is drawn by the ordinary tariefregel, and the breakdown moves its amount: style 13
    // ends before stop 14 here, but before stop 8 in the controlecalc job of the style table.
    tariffs total("tarieven", "totalenuitgebreid");
    tariefregel(total.job, "", "Totaal", "", 0, 0, 9999.5, 13);
    const auto* sum = total.word("9.999,50");
    ASSERT_NE(sum, nullptr);
    EXPECT_NEAR(sum->x_max, total.before_stop(14), 1) << "under the rows' amounts";
}

TEST(tariff_lines, a_page_drawn_twice_reads_the_same_in_embedded_faces)
{
    auto draw = [](tariffs& f) {
        // Every third line is a group total in bold with a rule, the others plain tariffs, so both
        // weights are used and their fonts end up in the PDF. The move down is the caller's task,
        // since tariefregel leaves y on the line it drew.
        for (int i = 0; i < 30; ++i) {
            tariefregel(f.job, "T" + std::to_string(100 + i),
                        "Tarief nummer " + std::to_string(i) + " met een omschrijving", "uur",
                        i + 1, 12.5 + i, (i + 1) * (12.5 + i), i % 3 == 0 ? 1 : 2);
            f.down();
        }
    };
    tariffs a("controlecalc"), b("controlecalc");
    draw(a);
    draw(b);
    const auto& wa = a.words();
    const auto& wb = b.words();
    ASSERT_EQ(wa.size(), wb.size());
    // Keeps the comparison from passing on two nearly empty pages.
    ASSERT_GT(wa.size(), 100u);
    for (std::size_t i = 0; i < wa.size(); ++i) {
        EXPECT_EQ(wa[i].text, wb[i].text);
        // Compared exactly, without the tolerance used elsewhere: the same calls in two separate
        // jobs must give the same positions.
        EXPECT_EQ(wa[i].x_min, wb[i].x_min) << wa[i].text;
        EXPECT_EQ(wa[i].y_max, wb[i].y_max) << wa[i].text;
    }
    // Without a font the loop below would check nothing and still pass.
    ASSERT_FALSE(a.fonts().empty());
    for (const auto& font : a.fonts()) {
        EXPECT_TRUE(font.embedded) << font.name;
        EXPECT_TRUE(font.name.find("Liberation") != std::string::npos ||
                    font.name.find("DejaVu") != std::string::npos)
            << font.name;
    }
}

} // namespace
} // namespace tarnok

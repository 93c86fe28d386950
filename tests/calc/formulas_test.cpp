// Quantity formulas: the evaluator, the tie of a line to its main item, and variable
// formulas carried from line to line over a document the tests build.

#include "../platform/xbase/child_process.h"
#include "calc_fixture.h"
#include "recording_window.h"

#include "calc/formula_variables.h"
#include "calc/formula.h"
#include "document/properties_lists.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using namespace calc_test;
namespace formula = tarnok::formula;

TEST(formula_evaluator, reads_arithmetic_and_refuses_everything_else)
{
    struct evaluator_case
    {
        const char* text;
        std::optional<double> value;
    };
    // clang-format off
    const evaluator_case cases[] = {
        {"2+3*4", 14}, {"(2+3)*4", 20}, {"10-4-3", 3}, {"12/4/3", 1}, {".5*4", 2},
        {"5--3.000", 8}, {"-(2+1)", -3}, {"2*-3", -6}, {" 1 + 2 ", 3}, {"+4", 4}, {"5.", 5},
        {"", std::nullopt}, {"   ", std::nullopt}, {"abc", std::nullopt}, {"sqrt(4)", std::nullopt},
        {"2**3", std::nullopt}, {"2 3", std::nullopt}, {"(1+2", std::nullopt}, {"1+2)", std::nullopt},
        {"1.2.3", std::nullopt}, {".", std::nullopt}, {"1/0", std::nullopt}, {"1/(2-2)", std::nullopt},
        {"2^3", std::nullopt}, {"1,5", std::nullopt}, {"<1>*2", std::nullopt}, {"e3", std::nullopt},
    };
    // clang-format on
    for (const evaluator_case& c : cases) {
        const std::optional<double> v = formula::evaluate(c.text);
        EXPECT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (v && c.value) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
    // Deep nesting and huge numbers end as invalid, not as a crash or infinity.
    EXPECT_FALSE(formula::evaluate(std::string(100000, '(') + "1" + std::string(100000, ')')));
    EXPECT_FALSE(formula::evaluate(std::string(100000, '-') + "1"));
    EXPECT_FALSE(formula::evaluate(std::string(400, '9') + "*" + std::string(400, '9')));
}

TEST(formula_evaluator, the_tie_to_the_main_item)
{
    struct tie_case
    {
        const char* why;
        const char* excelname;
        const char* formule;
        double old_base, new_base, quantity, expected;
    };
    // clang-format off
    const tie_case cases[] = {
        {"half of the main item, whole number: 3.5 rounds up", "<hr>*0,5|1", "", 6, 7, 3, 4},
        {"proportional", "", "", 10, 15, 3, 4.5},
        {"proportional from a zero base: only rounded", "", "", 0, 15, 3.456, 3.46},
        {"proportional, whole number", "|1", "", 10, 15, 3, 5},
        {"proportional, one decimal", "|2", "", 3, 1, 1, 0.3},
        {"not tied", "N", "", 10, 15, 3.456, 3.456},
        {"not tied, lower case and any text behind", "nee", "", 10, 15, 3.456, 3.456},
        {"a variable formula governs the line", "<HR>*2", "{ABC}", 10, 15, 7, 7},
        {"an expression, two decimals", "<HR>/3", "", 1, 10, 0, 3.33},
        {"a negative result stands", "<HR>-20", "", 1, 10, 0, -10},
        {"exactly the limit stands", "999999999+<HR>*0", "", 1, 1, 0, 999999999},
        {"above the limit: 0", "999999999.01+<HR>*0", "", 1, 1, 0, 0},
        {"invalid: 0", "<HR>*breedte", "", 1, 10, 5, 0},
        {"a negative base joins as a sign", "2*<HR>", "", 1, -3, 0, -6},
    };
    // clang-format on
    for (const tie_case& c : cases)
        EXPECT_DOUBLE_EQ(formula::informative_quantity(c.excelname, c.formule, c.old_base,
                                                       c.new_base, c.quantity),
                         c.expected)
            << c.why;
}

TEST(formula_evaluator, variable_formulas_fill_in_their_references_as_text)
{
    const formula::sources s{[](const std::string& name) -> std::optional<std::string> {
                                 if (name == "breedte") return "2,5  ";
                                 if (name == "min") return "-1";
                                 return std::nullopt;
                             },
                             [](const std::string& id) -> std::optional<double> {
                                 if (id == "A") return 4;
                                 return std::nullopt;
                             }};
    struct variable_case
    {
        const char* formule;
        const char* formulea;
        double expected;
    };
    // clang-format off
    const variable_case cases[] = {
        {"2,5*{A}", "", 10},
        {"pi*2", "1", 6},
        {"pi", "4", 3.142},
        {"pi", "", 3.14},
        {"[Pbreedte]*{A}", "", 10},
        {"[Pbreedte]*2", "2", 5},
        {"[Plengte]*2", "", 0},          // the missing parameter leaves "*2"
        {"[Plengte]+2", "", 2},
        {"1{A}", "", 14},                // behind a digit a reference joins the number
        {"3*[Pmin]", "", -3},
        {"{GONE}+1", "", 1},
        {"[Pbreedte*2", "", 0},          // no closing bracket
        {"{A*2", "", 0},
        {"<1>*2", "", 0},                // a placeholder the dialog left
        {"[Pbreedte]/([Pmin]+1)", "", 0}, // a division by zero
    };
    // clang-format on
    for (const variable_case& c : cases)
        EXPECT_DOUBLE_EQ(formula::variable_quantity(c.formule, c.formulea, s), c.expected)
            << c.formule;
}

class formulas : public calc_fixture
{
protected:
    // A formula typed in the variable formula dialog, its placeholders <1>, <2>, … standing
    // for `keys`, rounded to `decimals` and OK'd.
    void type_formula(long recno, const std::string& text, const std::vector<std::string>& keys,
                      int decimals = 2)
    {
        tarnok::formula::store_formula(doc(), recno, calc(), {text, keys, decimals});
    }
    std::string id_of(long recno) { return text::rtrim(at(recno).get("hiddenid").as_string()); }
    // `q` typed in the quantity column over the quantity a formula gave; the formula stays.
    void type_quantity_over(long recno, double q)
    {
        calc().sethoeveelheid(at(recno), number(recno, "hoeveelhd"), q, typed_number(q));
    }
    static std::string typed_number(double q) { return text::alltrim(text::str(q, 12, 2)); }
    // Item 101010 (quantity 1), answering its identifier once a formula names it.
    long add_source() { return add_item("101010", 1); }
    // Build-up lines of item 102010 whose formulas are the source item's quantity times 2,
    // 3, …, as the formula dialog stores them, their quantities then typed over as 5, 6, 7,
    // …, so that they lag their formulas.
    std::vector<long> add_following_lines(int count)
    {
        add_item("102010", 1);
        std::vector<long> lines;
        for (int i = 0; i < count; ++i) {
            lines.push_back(add_line("102010", "T" + std::to_string(i + 1) + "00", 0));
            type_formula(lines.back(), "<1>*" + std::to_string(i + 2), {"W101010"});
        }
        for (int i = 0; i < count; ++i)
            type_quantity_over(lines[std::size_t(i)], 5.0 + i);
        return lines;
    }
    // A parameter added on the properties' parameters page, which OK stores.
    void add_parameter(const std::string& name, const std::string& value)
    {
        std::vector<tarnok::keyed_entry> params = tarnok::read_parameters(doc());
        params.push_back({0, "", name, value, false});
        tarnok::write_parameters(doc(), params, false, 0, calc());
    }
};

TEST_F(formulas, a_chain_of_lines_follows_a_changed_item_depth_first)
{
    // Item 101010 (quantity 10) feeds a build-up line of item 102010, which feeds a
    // sub-item's quantity row and a deficode row of item 103010.
    const long source = add_item("101010", 10);
    add_item("102010", 1);
    const long line = add_line("102010", "T100", 0);
    type_formula(line, "<1>*2", {"W101010"});
    add_item("103010", 1);
    // The sub-item with a deficode chosen in the explorer.
    deficodes() = "2002";
    const long sub = add_item("103011", 0);
    type_formula(sub + 1, "<1>+1", {"T102010T100"});
    xbase::table& t = doc();
    ASSERT_TRUE(tarnok::document::seek_row(t, "2310301120"));
    const long deficode = t.recno();
    type_formula(deficode, "<1>/3", {"T102010T100"}, 3);

    calc().sethoeveelheid(at(source + 1), 10, 12, "12");
    EXPECT_DOUBLE_EQ(number(source, "hoeveelhd"), 12);
    EXPECT_DOUBLE_EQ(number(line, "hoeveelhd"), 24);
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 25);
    EXPECT_DOUBLE_EQ(number(sub, "hoeveelhd"), 25); // the head row carries the quantity too
    EXPECT_DOUBLE_EQ(number(deficode, "hoeveelhd"), 8);
    EXPECT_EQ(doc().recno(), source + 1);
}

TEST_F(formulas, a_cycle_of_two_lines_ends_with_both_stored)
{
    add_item("101010", 1);
    const long a = add_line("101010", "T100", 1);
    const long b = add_line("101010", "T200", 1);
    type_formula(a, "<1>+1", {"T101010T200"});
    type_formula(b, "<1>+1", {"T101010T100"});
    // A typed: B follows A; A follows B and is not entered again, so B stays one above
    // the typed quantity.
    const double typed = number(a, "hoeveelhd") + 10;
    calc().sethoeveelheid(at(a), number(a, "hoeveelhd"), typed, std::to_string(int(typed)));
    EXPECT_DOUBLE_EQ(number(b, "hoeveelhd"), typed + 1);
    EXPECT_DOUBLE_EQ(number(a, "hoeveelhd"), typed + 2);
}

TEST_F(formulas, an_edited_parameter_recomputes_the_formulas_that_name_it)
{
    add_parameter("breedte", "2,5");
    add_item("101010", 1);
    const long sub = add_item("101011", 0);
    type_formula(sub + 1, "<1>*4", {"Pbreedte"});
    // A formula of a parameter the list lacks, its quantity typed over.
    const long other = add_item("101020", 1);
    type_formula(other + 1, "<1>*4", {"Plengte"});
    type_quantity_over(other + 1, 7);
    ASSERT_EQ(text::rtrim(at(other + 1).get("formule").as_string()), "[Plengte]*4");

    xbase::table& t = doc();
    std::vector<tarnok::keyed_entry> params = tarnok::read_parameters(t);
    const auto breedte = std::find_if(params.begin(), params.end(), [](const auto& p) {
        return text::alltrim(p.kenmerk) == "breedte";
    });
    ASSERT_NE(breedte, params.end());
    breedte->inhoud = "3";
    tarnok::write_parameters(t, params, true, sub + 1, calc());
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 12);
    EXPECT_DOUBLE_EQ(number(other + 1, "hoeveelhd"), 7); // names no parameter of the list

    // A parameter removed: its formulas lose the value.
    params.erase(breedte);
    tarnok::write_parameters(t, params, true, sub + 1, calc());
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 0);
}

// A table that refuses the write stops the propagation with a message: the quantities
// keep their values (none reads as an invalid formula's 0), and a later propagation on a
// writable table evaluates the same lines again.
TEST_F(formulas, a_table_error_is_told_and_leaves_the_quantities_and_the_pass_as_they_were)
{
    recording_window w;
    make_engine(&w);
    const long source = add_source();
    const std::vector<long> lines = add_following_lines(2);
    const long a = lines[0], b = lines[1];
    const fs::path file = doc().path();
    const auto reopen = [&](bool read_only) {
        s_.close(host_.alias);
        xbase::open_options o;
        o.read_only = read_only;
        if (!read_only) o.mode = xbase::open_mode::exclusive;
        s_.open(file, host_.alias, o).set_order("zp1");
    };
    reopen(true);
    doc().go(source);
    calc().berekenformule2(id_of(source), true);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0], "De hoeveelheden volgens de formules zijn niet bijgewerkt: het "
                             "bestek kon niet worden gewijzigd (fout 111).");
    EXPECT_DOUBLE_EQ(number(a, "hoeveelhd"), 5);
    EXPECT_DOUBLE_EQ(number(b, "hoeveelhd"), 6);

    reopen(false);
    doc().go(source);
    calc().berekenformule2(id_of(source), true);
    EXPECT_DOUBLE_EQ(number(a, "hoeveelhd"), 2);
    EXPECT_DOUBLE_EQ(number(b, "hoeveelhd"), 3);
    EXPECT_EQ(w.messages.size(), 1u);
}

// Another user holds the third line: the two before it were written already. They are put
// back, so the document is as it was and the message that says so is true.
TEST_F(formulas, a_line_held_by_another_user_puts_back_the_lines_written_before_it)
{
    recording_window w;
    make_engine(&w);
    const long source = add_source();
    const std::vector<long> lines = add_following_lines(3);
    const long a = lines[0], b = lines[1], c = lines[2];
    const fs::path file = doc().path();
    fs::path memo = file;
    memo.replace_extension(".fpt");
    s_.close(host_.alias);
    xbase::open_options o;
    o.mode = xbase::open_mode::shared;
    s_.open(file, host_.alias, o).set_order("zp1");
    const auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string table_before = bytes(file);
    const std::string memo_before = bytes(memo);
    ASSERT_FALSE(memo_before.empty());

    xbase_test::child_process other([&](xbase_test::child_process& self) {
        auto t = xbase::table::open(file, o);
        if (!t->lock_record(c)) ::_exit(3);
        self.step_done();
    });
    other.wait_for_child();
    doc().go(source);
    calc().berekenformule2(id_of(source), true);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0], "De hoeveelheden volgens de formules zijn niet bijgewerkt: het "
                             "bestek kon niet worden gewijzigd (fout 109).");
    EXPECT_EQ(bytes(file), table_before);
    EXPECT_EQ(bytes(memo), memo_before);
    EXPECT_DOUBLE_EQ(number(a, "hoeveelhd"), 5);
    EXPECT_DOUBLE_EQ(number(b, "hoeveelhd"), 6);
    EXPECT_DOUBLE_EQ(number(c, "hoeveelhd"), 7);
    EXPECT_EQ(doc().recno(), source);
    other.tell_child();
    EXPECT_EQ(other.wait(), 0);
}

} // namespace

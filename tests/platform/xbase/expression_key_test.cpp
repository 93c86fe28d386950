/*
 * Tests a composite index key, a join of fields and calculated texts, on a small set of document
 * rows. The fixture pads each text to its column width, and a helper moves to a record and
 * evaluates the key there. The tests then look at the key's exact layout, its sort order, prefix
 * lookups and its division into separate terms. Others cover result kinds known at compilation,
 * copies of an expression, and record number and deleted flag.
 */
#include "expression_test_scope.h"

#include "platform/xbase/expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace xbase {
namespace {

// The parts have fixed widths, 2 + 8 + 1 + 12 + 22 + 6 = 51 characters, so each part starts at the
// same place in every key and plain text order sorts by the parts from left to right.
constexpr const char* zp1 =
    "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+wpakket+hoofdcode+STR(regelnr,6,2)";

std::string blanks(std::size_t n)
{
    return std::string(n, ' ');
}

// Document rows with the widths of the document table: C(2), C(8), C(1), C(12), C(22), N(6,2).
class expression_key : public ::testing::Test
{
protected:
    expression_key()
        : scope_("bestek",
                 {"bestekdeel", "indicatief", "versie_rb", "wpakket", "hoofdcode", "regelnr"})
    {
        // Record numbers follow the order of these calls, and the tests name records by number.
        // Insert new rows at the end and adjust the expected lists, since several tests walk all
        // records.
        add("23", "919990", "", "", "919990", 2.5);           // 1
        add("00", "10", "", "", "000000", 0);                 // 2: type record
        add("23", "919990", "*", "", "919990", 1);            // 3: changed version
        add("23", "", "", "", "000000", 1);                   // 4: part title
        add("23", "919990", "", "", "919990", 1);             // 5
        add("05", "", "", "", "000000", 1);                   // 6
        add("80", "010203", "", "AB12", "0102030405", 12.25); // 7
        add("  ", "", "", "", "", 0);                         // 8: free row
    }

    void add(const char* part, const char* code, const char* flag, const char* package,
             const char* main, double line)
    {
        // The text must not be longer than its width: the subtraction is unsigned and would wrap
        // to a huge count of blanks.
        auto pad = [](std::string s, std::size_t width) { return s + blanks(width - s.size()); };
        scope_.add_row(
            {pad(part, 2), pad(code, 8), pad(flag, 1), pad(package, 12), pad(main, 22), line});
    }

    // Leaves the scope standing on the given record, which callers may rely on afterwards.
    std::string key_of(const expression& e, std::size_t recno)
    {
        scope_.go(recno);
        return e.evaluate(scope_).as_string();
    }

    testing::test_scope scope_;
};

TEST_F(expression_key, main_document_key)
{
    expression e = expression::compile(zp1, scope_);
    EXPECT_EQ(e.result_kind(), value_kind::character);
    EXPECT_EQ(e.source(), zp1);

    // Reads as part "23", code "919990" with two blanks, flag "0", an empty package of 12, the
    // main code filled to 22, and the number right-aligned in 6.
    EXPECT_EQ(key_of(e, 5), "23919990  0" + blanks(12) + "919990" + blanks(16) + "  1.00");
    EXPECT_EQ(key_of(e, 3), "23919990  1" + blanks(12) + "919990" + blanks(16) + "  1.00");
    EXPECT_EQ(key_of(e, 7),
              "80010203  0AB12        0102030405            " + std::string(" 12.25"));
    EXPECT_EQ(key_of(e, 8), blanks(10) + "0" + blanks(34) + "  0.00");
    for (std::size_t r = 1; r <= scope_.count(); ++r)
        EXPECT_EQ(key_of(e, r).size(), 51u) << "record " << r;
}

TEST_F(expression_key, text_evaluation_reuses_the_buffer)
{
    expression e = expression::compile(zp1, scope_);
    // One buffer serves all records, so text left over from the previous key would show up as a
    // difference.
    std::string buffer;
    for (std::size_t r = 1; r <= scope_.count(); ++r) {
        scope_.go(r);
        ASSERT_TRUE(e.evaluate_text(scope_, buffer));
        EXPECT_EQ(buffer, e.evaluate(scope_).as_string()) << "record " << r;
    }

    // A null part nulls the whole key and leaves the buffer empty.
    testing::test_scope with_null("t", {"a", "b"});
    with_null.add_row({"xy", value()});
    expression both = expression::compile("a + b", with_null);
    // Filled beforehand, so that the check for an empty buffer proves it was cleared.
    buffer = "old";
    EXPECT_FALSE(both.evaluate_text(with_null, buffer));
    EXPECT_TRUE(buffer.empty());
}

TEST_F(expression_key, keys_sort_in_document_order)
{
    expression e = expression::compile(zp1, scope_);
    std::vector<std::string> keys;
    for (std::size_t r = 1; r <= scope_.count(); ++r)
        keys.push_back(key_of(e, r));
    std::vector<std::size_t> order(keys.size());
    // Holds record numbers from 1, hence the minus one when the comparison looks up a key.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compare_machine(keys[a - 1], keys[b - 1]) < 0;
    });
    // Blanks sort before digits, which puts the free row first and the title of part 23 ahead of
    // its items. Record 5 precedes 1 because "  1.00" is less than "  2.50", and the changed
    // version follows both as its flag is "1".
    EXPECT_EQ(order, (std::vector<std::size_t>{8, 2, 6, 4, 5, 1, 3, 7}));
}

TEST_F(expression_key, prefix_lookups_and_tag_filter)
{
    expression e = expression::compile(zp1, scope_);
    expression title_filter = expression::compile("EMPTY(indicatief) .AND. regelnr = 1", scope_);
    std::vector<std::size_t> item_rows;
    std::vector<std::size_t> titles;
    for (std::size_t r = 1; r <= scope_.count(); ++r) {
        std::string key = key_of(e, r);
        // Not exact, so a key matches when it begins with the search text.
        if (compare_text(key, "23919990", false) == 0) item_rows.push_back(r);
        // Evaluates on the record where key_of has just left the scope; without that call it would
        // test the wrong row.
        if (title_filter.evaluate_logical(scope_)) titles.push_back(r);
    }
    EXPECT_EQ(item_rows, (std::vector<std::size_t>{1, 3, 5}));
    EXPECT_EQ(titles, (std::vector<std::size_t>{4, 6}));
}

TEST_F(expression_key, result_kinds_known_at_compile_time)
{
    struct kind_case
    {
        const char* source;
        value_kind kind;
    };
    // The kind is settled from the operands without evaluating. IIF(.T., 1, 'a') is reported as
    // null because its branches differ in kind, although the condition is constant.
    const kind_case cases[] = {
        {"regelnr * 2", value_kind::number},
        {"bestekdeel = '23'", value_kind::logical},
        {"DTOS({^2024-01-01}) + bestekdeel", value_kind::character},
        {"{^2024-01-01} + regelnr", value_kind::date},
        {"{^2024-01-01} - {^2023-01-01}", value_kind::number},
        {"IIF(.T., 1, 'a')", value_kind::null},
        {"IIF(.T., 1, regelnr)", value_kind::number},
        {"MAX(regelnr, 1)", value_kind::number},
        {"NVL(.NULL., 'a')", value_kind::null},
        {"bestekdeel - hoofdcode", value_kind::character},
        {"RECNO()", value_kind::number},
        {"DELETED()", value_kind::logical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(expression::compile(c.source, scope_).result_kind(), c.kind);
    }
}

TEST_F(expression_key, copies_share_the_compiled_tree)
{
    // Held in an optional so that the original can be destroyed before the copy is used; the copy
    // must keep the tree alive by itself.
    std::optional<expression> original = expression::compile(zp1, scope_);
    expression copy = *original;
    std::string expected = key_of(*original, 5);
    original.reset();
    EXPECT_EQ(key_of(copy, 5), expected);
}

TEST_F(expression_key, recno_and_deleted_follow_the_record)
{
    testing::test_scope scope("t", {"a"});
    scope.add_row({1});
    scope.add_row({2}, true);
    expression live = expression::compile("!DELETED() .AND. RECNO() > 0", scope);
    // Record number and field value land in different digits: 1 * 10 + 1 = 11 on the first record,
    // 2 * 10 + 2 = 22 on the second.
    expression number = expression::compile("RECNO('T') * 10 + a", scope);
    scope.go(1);
    EXPECT_TRUE(live.evaluate_logical(scope));
    EXPECT_EQ(number.evaluate(scope), value(11));
    scope.go(2);
    EXPECT_FALSE(live.evaluate_logical(scope));
    EXPECT_EQ(number.evaluate(scope), value(22));
}

TEST_F(expression_key, a_join_of_texts_is_cut_into_terms_that_give_its_parts)
{
    using terms = std::vector<std::string>;
    struct row
    {
        const char* why;
        const char* source;
        terms expected;
    };
    // An empty list means the expression can't be cut. A minus further on moves the trailing
    // blanks of everything to its left, so those parts no longer stand unchanged in the result,
    // whereas a minus in the first term stays inside that term. In 1e+2 the plus belongs to the
    // number.
    const row rows[] = {
        {"the main key",
         zp1,
         {"bestekdeel", "indicatief", "IIF(versie_rb=\"*\",\"1\",\"0\")", "wpakket", "hoofdcode",
          "STR(regelnr,6,2)"}},
        {"blanks around the signs", " bestekdeel +  wpakket ", {"bestekdeel", "wpakket"}},
        {"a sign inside quotes or brackets",
         "'a+b'+bestekdeel+[c+d]",
         {"'a+b'", "bestekdeel", "[c+d]"}},
        {"a trimmed join first",
         "wpakket-hoofdcode+bestekdeel",
         {"wpakket-hoofdcode", "bestekdeel"}},
        {"a join in parentheses is joined in", "(bestekdeel+indicatief)+wpakket", {}},
        {"a trimmed join between", "bestekdeel+wpakket-hoofdcode+indicatief", {}},
        {"one field", "bestekdeel", {}},
        {"a sum of numbers", "regelnr+1e+2", {}},
        {"a comparison of joins", "bestekdeel+indicatief = \"23\"", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        const expression e = expression::compile(r.source, scope_);
        const terms got = e.joined_terms();
        EXPECT_EQ(got, r.expected);
        // Without terms there is nothing to join, and the numeric and logical rows have no text
        // result to compare with.
        if (got.empty()) continue;
        // Each term alone, joined again, gives the whole on every row.
        for (std::size_t n = 1; n <= 8; ++n) {
            std::string joined;
            for (const auto& t : got)
                joined += key_of(expression::compile(t, scope_), n);
            EXPECT_EQ(joined, key_of(e, n)) << n;
        }
    }
}

} // namespace
} // namespace xbase

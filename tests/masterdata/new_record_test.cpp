#include "masterdata/new_record.h"

#include "masterdata/element_key.h"

#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "details_entry.h"
#include "sample_tables.h"

#include <vector>

namespace masterdata_test {
namespace {

using tarnok::add_new_record;
using xbase::value;

class new_record : public sample_tables
{
protected:
    // A code table of its own: `nummer` of the given field kind, with its rows, in the order
    // of `nummer`.
    xbase::table& codes(const std::string& nummer, const std::vector<value>& numbers)
    {
        const fs::path file = data_ / ("codes" + std::to_string(++made_) + ".dbf");
        xbase::table::create(file,
                             xbase::parse_field_list("nummer " + nummer +
                                                     "; omschrijf C(35); datum D; "
                                                     "regelnr N(3)"),
                             xbase::table_variant::visual_foxpro);
        xbase::table& t = s_.open(file, "codes");
        for (const value& n : numbers) {
            t.append_blank();
            t.set("nummer", n);
        }
        t.add_tag({"nummer", "nummer"});
        t.set_order("nummer");
        return t;
    }
    int made_ = 0;
    static bool go_to(xbase::table& t, const value& number) { return t.seek(number); }
};

TEST_F(new_record, continues_the_run_of_codes_of_a_table_without_calculation_sets)
{
    struct
    {
        const char* reason;
        const char* kind;
        std::vector<value> numbers;
        value from;
        std::string expected;
    } cases[] = {
        {"the first gap", "C(4)", {"0001", "0002", "0004"}, "0001", "0003"},
        {"after the last", "C(4)", {"0001", "0002", "0004"}, "0004", "0005"},
        {"a run over a width", "C(4)", {"0008", "0009", "0010"}, "0008", "0011"},
        {"a code that is no number", "C(4)", {"AB"}, "AB", "01"},
        {"numeric codes", "N(6)", {1, 2, 3, 5}, 1, "4"},
        {"numeric codes after the last", "N(6)", {1, 2, 3, 5}, 5, "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        xbase::table& t = codes(c.kind, c.numbers);
        ASSERT_TRUE(go_to(t, c.from));
        const auto r = add_new_record(t);
        EXPECT_TRUE(r.added);
        EXPECT_EQ(r.number, c.expected);
        EXPECT_EQ(t.reccount(), static_cast<long>(c.numbers.size()) + 1);
        EXPECT_EQ(text::alltrim(t.get("omschrijf").as_string()), "Nieuw");
        EXPECT_EQ(t.get("regelnr").as_number(), 1);
        EXPECT_EQ(t.get("datum").as_date(), text::date::today());
        const value stored = t.get("nummer");
        EXPECT_EQ(stored.kind() == xbase::value_kind::number
                      ? text::alltrim(text::str(stored.as_number(), 6))
                      : text::rtrim(stored.as_string()),
                  c.expected);
        s_.close("codes");
    }
}

TEST_F(new_record, empty_tables_start_from_nothing)
{
    xbase::table& text_codes = codes("C(4)", {});
    auto r = add_new_record(text_codes);
    EXPECT_TRUE(r.added);
    EXPECT_EQ(text::rtrim(text_codes.get("nummer").as_string()), "");
    s_.close("codes");

    xbase::table& numbers = codes("N(6)", {});
    r = add_new_record(numbers);
    EXPECT_EQ(r.number, "0");
    EXPECT_EQ(numbers.reccount(), 1);
    s_.close("codes");

    for (tari().go_top(); !tari().eof(); tari().skip(1))
        tari().remove();
    tari().go_top();
    r = add_new_record(tari(), {0, "00", "00"});
    EXPECT_EQ(r.number, "Nieuw");
    EXPECT_EQ(text::rtrim(tari().get("nummer").as_string()), "Nieuw");
}

TEST_F(new_record, a_number_that_outgrows_its_codes_adds_nothing)
{
    for (const char* kind : {"C(2)", "C(4)"}) {
        SCOPED_TRACE(kind);
        xbase::table& t = codes(kind, {"98", "99"});
        ASSERT_TRUE(go_to(t, "98"));
        const auto r = add_new_record(t);
        EXPECT_FALSE(r.added);
        EXPECT_EQ(r.refusal, "Het nieuwe nummer past niet in het veld.");
        EXPECT_EQ(t.reccount(), 2);
        s_.close("codes");
    }
    xbase::table& numbers = codes("N(2)", {98, 99});
    ASSERT_TRUE(go_to(numbers, 98));
    EXPECT_FALSE(add_new_record(numbers).added);
    EXPECT_EQ(numbers.reccount(), 2);
}

TEST_F(new_record, numbers_elements_within_their_set_and_level)
{
    for (const details_entry::element& e : std::vector<details_entry::element>{
             {0, "02", "A12"},
             {0, "02", "A13"},
             {0, "02", "AB"},
             {0, "02", "AB9"},
             {0, "02", "12 34"},
             {0, "02", " 12"},
             {3, "02", "Q5"},
             {0, "03", "Q6"}, // another level: Q6 is free in level 02
         })
        details_entry::enter_element(s_, e);
    struct
    {
        const char* reason;
        const char* level;
        const char* from;
        std::string expected;
    } cases[] = {
        {"A13 is taken", "02", "A12", "A14"},
        {"a number without a digit at the end", "02", "AB", "AB1"},
        {"nine goes on to ten", "02", "AB9", "AB10"},
        {"an inner blank stays", "02", "12 34", "12 35"},
        {"a leading blank pads with blanks", "02", " 12", " 13"},
        {"a heading gives way to its first element", "00", "T", "T101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_TRUE(tari().seek(value(tarnok::element_key(0, c.level, c.from))));
        const long before = tari().reccount();
        const auto r = add_new_record(tari(), {0, "01", c.level});
        EXPECT_TRUE(r.added);
        EXPECT_EQ(r.number, c.expected);
        EXPECT_EQ(tari().reccount(), before + 1);
        EXPECT_EQ(tari().get("nummer").as_string(), text::padr(c.expected, 22));
        EXPECT_EQ(tari().get("opmerking").as_string(), "Nieuw");
        EXPECT_EQ(tari().get("prijsindex").as_number(), -2);
        EXPECT_EQ(text::rtrim(tari().get("nivo").as_string()), c.level);
        EXPECT_EQ(text::rtrim(tari().get("elementsoo").as_string()), "01");
        EXPECT_EQ(tari().get("datum").as_date(), text::date::today());
        tari().remove(); // the next case meets the table as it was
    }
    ASSERT_TRUE(tari().seek(value(tarnok::element_key(3, "02", "Q5"))));
    EXPECT_EQ(add_new_record(tari(), {3, "00", "02"}).number, "Q6");
}

} // namespace
} // namespace masterdata_test

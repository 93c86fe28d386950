/*
 * Tests add_new_record, which derives the next number from the record the table stands on, passes
 * over numbers already taken and appends a record described as Nieuw. A test therefore first puts
 * the table on its starting record, and afterwards reads the new record as the current one. Code
 * tables are passed alone; elements come with a set and level within which the number must be
 * free. A number that does not fit is refused and nothing is added.
 */
#include "masterdata/new_record.h"

#include "masterdata/element_key.h"

#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "code_entry.h"
#include "details_entry.h"
#include "sample_tables.h"
#include "../shipped_tables.h"

#include <vector>

namespace masterdata_test {
namespace {

using tarnok::add_new_record;
using xbase::value;

class new_record : public sample_tables
{
protected:
    // The sample's code table `stem` as shipped, open in its number order, with `codes`
    // added as its window adds them; `empty`: its shipped rows deleted first.
    xbase::table& codes(const char* stem, const std::vector<std::string>& numbers,
                        const std::string& described_in = "omschrijf", bool empty = false)
    {
        // SetUp already has calcsets open, and a table must be closed before the shipped file is
        // copied over it.
        if (s_.used(stem)) s_.close(stem);
        copy_shipped_tables(data_, {stem});
        xbase::table& t = s_.open(data_ / (std::string(stem) + ".dbf"), stem);
        t.set_order(t.tags().front().name);
        if (empty)
            for (t.go_top(); !t.eof(); t.skip(1))
                t.remove();
        std::vector<std::pair<std::string, std::string>> typed;
        for (const std::string& n : numbers)
            typed.emplace_back(n, "code " + n);
        t.go_top();
        code_entry::enter_codes(t, typed, described_in);
        return t;
    }
    // The record whose number reads `number`, trimmed.
    static bool go_to(xbase::table& t, const std::string& number)
    {
        // A walk instead of a seek, because the number is a figure in some tables and text in
        // others; shown_number brings both to one form.
        for (t.go_top(); !t.eof(); t.skip(1))
            if (shown_number(t) == number) return true;
        return false;
    }
    static std::string shown_number(const xbase::table& t)
    {
        const value stored = t.get("nummer");
        // A figure is printed in six places and stripped of blanks, so 4 reads "4". Text loses
        // trailing blanks but keeps its leading zeros: "0001" stays "0001".
        return stored.kind() == xbase::value_kind::number
                   ? text::alltrim(text::str(stored.as_number(), 6))
                   : text::rtrim(stored.as_string());
    }
};

TEST_F(new_record, continues_the_run_of_codes_of_a_table_without_calculation_sets)
{
    // Cost centres (text codes, shipped 100 and 200) and calculation sets (numbers, shipped
    // 0 and 1; their description is a memo, and they are dated).
    struct
    {
        const char* reason;
        const char* stem;
        std::vector<std::string> numbers;
        // The table stands on the number in from when the record is added. Starting at 0001, 0002
        // is taken and 0003 is free; starting at 0008 the count passes 0009 and 0010 to 0011 and
        // keeps four places.
        std::string from, expected;
        const char* described_in;
        bool dated;
    } cases[] = {
        {"the first gap", "kostplaats", {"0001", "0002", "0004"}, "0001", "0003", "omschrijf",
         false},
        {"after the last", "kostplaats", {"0001", "0002", "0004"}, "0004", "0005", "omschrijf",
         false},
        {"a run over a width", "kostplaats", {"0008", "0009", "0010"}, "0008", "0011",
         "omschrijf", false},
        {"a code that is no number", "kostplaats", {"AB"}, "AB", "01", "omschrijf", false},
        {"numeric codes", "calcsets", {"2", "3", "5"}, "1", "4", "opmerking", true},
        {"numeric codes after the last", "calcsets", {"2", "3", "5"}, "5", "6", "opmerking",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        xbase::table& t = codes(c.stem, c.numbers, "omschrijf");
        const long before = t.reccount();
        ASSERT_TRUE(go_to(t, c.from));
        const auto r = add_new_record(t);
        EXPECT_TRUE(r.added);
        EXPECT_EQ(r.number, c.expected);
        EXPECT_EQ(t.reccount(), before + 1);
        EXPECT_EQ(text::alltrim(t.get(c.described_in).as_string()), "Nieuw");
        if (c.dated) {
            EXPECT_EQ(t.get("datum").as_date(), text::date::today());
        }
        EXPECT_EQ(shown_number(t), c.expected);
        s_.close(c.stem);
    }
}

TEST_F(new_record, empty_tables_start_from_nothing)
{
    // What a first record is numbered depends on the table: blank for text codes, 0 for numeric
    // codes, Nieuw for an element.
    xbase::table& text_codes = codes("kostplaats", {}, "omschrijf", true);
    auto r = add_new_record(text_codes);
    EXPECT_TRUE(r.added);
    EXPECT_EQ(text::rtrim(text_codes.get("nummer").as_string()), "");
    s_.close("kostplaats");

    s_.close("calcsets");
    xbase::table& numbers = codes("calcsets", {}, "omschrijf", true);
    r = add_new_record(numbers);
    EXPECT_EQ(r.number, "0");
    long live = 0;
    // Deleted rows still count in reccount, so the loop goes by record number and counts the rows
    // not marked deleted: the new one must be the only one.
    for (long n = 1; n <= numbers.reccount(); ++n) {
        numbers.go(n);
        if (!numbers.deleted()) ++live;
    }
    EXPECT_EQ(live, 1);

    for (tari().go_top(); !tari().eof(); tari().skip(1))
        tari().remove();
    tari().go_top();
    r = add_new_record(tari(), {0, "00", "00"});
    EXPECT_EQ(r.number, "Nieuw");
    EXPECT_EQ(text::rtrim(tari().get("nummer").as_string()), "Nieuw");
}

TEST_F(new_record, a_table_with_line_numbers_starts_the_new_record_at_line_one)
{
    // No shipped master table has line numbers; an installation may add a code table that
    // has, and the window gives such a table's new record line 1.
    const fs::path file = data_ / "eigen_codes.dbf";
    xbase::table::create(file, xbase::parse_field_list("nummer C(4); omschrijf C(35); regelnr N(3)"),
                         xbase::table_variant::visual_foxpro);
    xbase::table& t = s_.open(file, "eigen_codes");
    // The table is created without an order, so the number tag is made and set by hand.
    t.add_tag({"nummer", "nummer"});
    t.set_order("nummer");
    code_entry::enter_codes(t, {{"0001", "code 0001"}}, "omschrijf");
    ASSERT_TRUE(go_to(t, "0001"));
    const auto r = add_new_record(t);
    EXPECT_TRUE(r.added);
    EXPECT_EQ(r.number, "0002");
    EXPECT_EQ(t.get("regelnr").as_number(), 1);
    s_.close("eigen_codes");
}

TEST_F(new_record, a_number_that_outgrows_its_codes_adds_nothing)
{
    // Levels have two characters; cost centres five, run on from codes of two.
    for (const char* stem : {"nivo", "kostplaats"}) {
        SCOPED_TRACE(stem);
        xbase::table& t = codes(stem, {"98", "99"});
        const long before = t.reccount();
        // From 98 the taken 99 is passed and 100 would come next, one character more than these
        // codes have. The five places of a cost centre do not help: the refusal is the same.
        ASSERT_TRUE(go_to(t, "98"));
        const auto r = add_new_record(t);
        EXPECT_FALSE(r.added);
        EXPECT_EQ(r.refusal, "Het nieuwe nummer past niet in het veld.");
        EXPECT_EQ(t.reccount(), before);
        s_.close(stem);
    }
    // Tariff kinds are numbers of three digits.
    xbase::table& numbers = codes("tsoort", {"998", "999"});
    const long before = numbers.reccount();
    // 999 is taken and 1000 needs a fourth digit.
    ASSERT_TRUE(go_to(numbers, "998"));
    EXPECT_FALSE(add_new_record(numbers).added);
    EXPECT_EQ(numbers.reccount(), before);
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
    // The digits at the end are counted up and the rest stays: AB9 becomes AB10, 12 34 becomes 12
    // 35. A12 goes to A14 as A13 is taken, AB without digits gets a 1, and heading T goes on from
    // its first element T100 to T101.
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
        // The second value of the scope ends up in elementsoo and the third in nivo, as the checks
        // below show.
        const auto r = add_new_record(tari(), {0, "01", c.level});
        EXPECT_TRUE(r.added);
        EXPECT_EQ(r.number, c.expected);
        EXPECT_EQ(tari().reccount(), before + 1);
        // Compared at the full 22 places without trimming, so a lost leading blank of " 13" would
        // show.
        EXPECT_EQ(tari().get("nummer").as_string(), text::padr(c.expected, 22));
        EXPECT_EQ(tari().get("opmerking").as_string(), "Nieuw");
        EXPECT_EQ(tari().get("prijsindex").as_number(), -2);
        EXPECT_EQ(text::rtrim(tari().get("nivo").as_string()), c.level);
        EXPECT_EQ(text::rtrim(tari().get("elementsoo").as_string()), "01");
        EXPECT_EQ(tari().get("datum").as_date(), text::date::today());
        tari().remove(); // the next case meets the table as it was
    }
    // Same level but set 3: the Q6 entered above belongs to set 0 and level 03 and does not stand
    // in the way.
    ASSERT_TRUE(tari().seek(value(tarnok::element_key(3, "02", "Q5"))));
    EXPECT_EQ(add_new_record(tari(), {3, "00", "02"}).number, "Q6");
}

} // namespace
} // namespace masterdata_test

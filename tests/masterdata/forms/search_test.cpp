#include "masterdata/search.h"

#include "platform/text/strings.h"

#include "../calcset_entry.h"
#include "../code_entry.h"
#include "../element_entry.h"
#include "../sample_tables.h"

namespace masterdata_test {
namespace {

using tarnok::zoekstam;

class search : public sample_tables
{
protected:
    std::string here() { return text::rtrim(tari().get("nummer").as_string()); }
    void on(const char* number)
    {
        for (tari().go_top(); !tari().eof(); tari().skip(1))
            if (here() == number) return;
        FAIL() << number << " is not in the sample";
    }
    // G1 of set 0, described as the hand work of earthmoving, entered through the element
    // window; with `other_set`, T200 of a set 3 of its own.
    void enter_g1(bool other_set)
    {
        s_.close_all();
        element_entry::enter_elements(data_, 0, "00",
                                      {{"G1", {{"opmerking", "Grondverzet met de hand"}}}});
        if (other_set) {
            calcset_entry::enter_set(data_, 3, "drie", false);
            element_entry::enter_elements(data_, 3, "00", {{"T200", {}}});
        }
        open_tables();
    }
};

TEST_F(search, finds_by_set_key_then_in_the_text_fields)
{
    enter_g1(true); // T200 of another set: its own key
    tari().set_order("tari_c");
    struct
    {
        const char* reason;
        const char* from;
        const char* answer;
        bool found;
        const char* stands_on;
    } cases[] = {
        {"the set's key begins with the answer", "T100", "T2", true, "T200"},
        {"trimmed", "T100", "  T3 ", true, "T300"},
        {"in a memo, ignoring case", "T300", "KRAAN", true, "T200"},
        {"in a text field", "T100", "m3", true, "T300"},
        {"first from the top", "T300", "grond", true, "G1"},
        {"nothing: back where it was", "T200", "asfalt", false, "T200"},
        {"as data, never as an expression", "T200", "'T'+'100'", false, "T200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        on(c.from);
        EXPECT_EQ(zoekstam(tari(), c.answer, false), c.found);
        EXPECT_EQ(here(), c.stands_on);
        EXPECT_EQ(tari().get("calcset").as_number(), 0);
    }
}

TEST_F(search, a_repetition_goes_on_from_the_next_record)
{
    enter_g1(false);
    tari().set_order("tari_c");
    on("T100");
    ASSERT_TRUE(zoekstam(tari(), "grond", false));
    EXPECT_EQ(here(), "G1");
    ASSERT_TRUE(zoekstam(tari(), "grond", true));
    EXPECT_EQ(here(), "T100");
    EXPECT_FALSE(zoekstam(tari(), "grond", true));
    EXPECT_EQ(here(), "T100");
    // After a search by key a repetition searches the text from the next record.
    on("T100");
    ASSERT_TRUE(zoekstam(tari(), "T200", false));
    EXPECT_FALSE(zoekstam(tari(), "T200", true));
    EXPECT_EQ(here(), "T200");
    ASSERT_TRUE(zoekstam(tari(), "T", true)); // the next record whose texts hold a T
    EXPECT_EQ(here(), "T300");
}

TEST_F(search, a_table_keyed_by_number_finds_the_typed_number_through_its_key)
{
    // Laid here: a plain numeric key comes only with a table an installation adds; the
    // program keys every number it lays out as text (STR).
    const fs::path file = data_ / "codes.dbf";
    xbase::table::create(file, xbase::parse_field_list("nummer N(6); omschrijf C(35)"),
                         xbase::table_variant::visual_foxpro);
    xbase::table& t = s_.open(file, "codes");
    t.add_tag({"nummer", "nummer"});
    t.set_order("nummer");
    code_entry::enter_codes(t, {{"7", "code 127"}, {"12", "code 1212"}, {"120", "code 12120"}});
    t.go_top();
    ASSERT_TRUE(zoekstam(t, "120", false));
    EXPECT_EQ(t.get("nummer").as_number(), 120);
    ASSERT_TRUE(zoekstam(t, "12", false)); // the key first, not the text of code 7
    EXPECT_EQ(t.get("nummer").as_number(), 12);
    ASSERT_TRUE(zoekstam(t, "code 1212", false)); // no number: the text
    EXPECT_EQ(t.get("nummer").as_number(), 12);
}

} // namespace
} // namespace masterdata_test

/*
 * Types values into the detail fields of elements and reads the table back to see what was stored,
 * refused or worked out from them. seek_element puts tari() on a record, and store_detail and
 * settle_shown_element then work on that current record, so a seek has to come first. The first
 * test starts each case from freshly copied tables, the second lets its values pile up on one
 * element, and the third settles three elements in turn.
 */
#include "masterdata/element_details.h"

#include "masterdata/data.h"
#include "masterdata/element_rules.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"

#include "../shipped_tables.h"
#include "sample_tables.h"
#include "tests/imports/price_list.h"

#include <optional>

namespace masterdata_test {
namespace {

using namespace tarnok;

class element_details : public sample_tables
{
protected:
    void SetUp() override
    {
        sample_tables::SetUp();
        s_.open(data_ / "levprijs.dbf", "levprijs");
    }
};

TEST_F(element_details, typed_fields_are_stored_or_refused_by_the_element_they_are_typed_on)
{
    // The surcharge is the net price set against the gross one. T100's gross price of 45 makes the
    // refused 500 a surcharge of (500 / 45 - 1) * 100 = 1011.111 percent, past the limit of
    // 999.999, and the net price still reads 45 afterwards.
    struct
    {
        const char* reason;
        element_key_parts on; // a shipped element
        const char* field;
        const char* typed;
        // False together with an empty refusal is a value turned down without a message, as on the
        // heading T.
        bool stored;
        const char* refusal;
        // A 0 here is a figure to compare; {} leaves the check to the text comparison, or to none
        // when the table lacks the field.
        std::optional<double> figure_after; // the field read back as a number
    } cases[] = {
        {"a heading takes no unit", {0, "00", "T"}, "eenheid_c", "m3", false, "", {}},
        {"a heading takes no VAT code", {0, "00", "T"}, "btw_code", "2", false, "", 0},
        {"a heading takes no supplier", {0, "00", "T"}, "leverancr", "LEV002", false, "", {}},
        {"a heading takes no price", {0, "00", "T"}, "bedrag", "5", false, "", 0},
        {"a heading takes its description", {0, "00", "T"}, "opmerking", "Lonen", true, "", {}},
        {"a composite's price comes from its build-up",
         {0, "01", "W100"},
         "bedrag",
         "9",
         false,
         "",
         7.2375},
        {"nor its gross price", {0, "01", "W100"}, "bedragex", "9", false, "", 7.2375},
        {"nor its surcharge", {0, "01", "W100"}, "opslag", "9", false, "", 0},
        {"a composite's quantity", {0, "01", "W100"}, "hoeveelhd", "2", true, "", 2},
        {"a VAT code", {0, "00", "T100"}, "btw_code", "1", true, "", 1},
        {"a net price gives the surcharge", {0, "00", "T100"}, "bedrag", "54", true, "", 54},
        // Users type the decimal comma the screens show.
        {"a net price with a decimal comma",
         {0, "00", "T100"},
         "bedrag",
         "54,25",
         true,
         "",
         54.25},
        {"a gross price with a decimal comma",
         {0, "00", "T100"},
         "bedragex",
         "41,5",
         true,
         "",
         41.5},
        {"a quantity with a decimal comma", {0, "01", "W100"}, "hoeveelhd", "2,5", true, "", 2.5},
        {"a surcharge out of range",
         {0, "00", "T100"},
         "bedrag",
         "500",
         false,
         "Deze nettoprijs geeft een opslag van 1011.111 procent; de opslag ligt tussen "
         "-99,999 en 999,999.",
         45},
        {"a number in use",
         {0, "00", "T100"},
         "nummer",
         "T200",
         false,
         "Dit nummer komt al een keer voor.",
         {}},
        {"an empty number",
         {0, "00", "T100"},
         "nummer",
         "  ",
         false,
         "U heeft geen nummer ingevuld",
         {}},
        {"a field the table lacks", {0, "00", "T100"}, "bestaatniet", "1", false, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Closed before the files are copied over, and copied anew for each case: the gross price
        // 41,5 left behind by one case would turn the 1011.111 percent of a later one into
        // 1104.819.
        s_.close_all();
        copy_shipped_tables(data_, {"_element", "_koppeling"});
        open_tables();
        ASSERT_TRUE(seek_element(tari(), c.on));
        // has_field keeps bestaatniet, which the table lacks, from being read before or after the
        // call.
        const bool text_field = !c.figure_after && tari().has_field(c.field);
        const std::string before =
            text_field ? text::rtrim(tari().get(c.field).as_string()) : std::string();
        const typed_detail r = store_detail(s_, tari(), c.field, c.typed);
        EXPECT_EQ(r.stored, c.stored);
        EXPECT_EQ(r.refusal, c.refusal);
        // The price flag is expected for bedrag and bedragex alike, and just when the value was
        // stored: 54 raises it, the refused 500 does not.
        EXPECT_EQ(r.price, c.stored && std::string(c.field).starts_with("bedrag"));
        if (c.figure_after) {
            EXPECT_DOUBLE_EQ(tari().get(c.field).as_number(), *c.figure_after);
        } else if (text_field) {
            // A refused value must leave the old text in place, not merely fail to appear.
            EXPECT_EQ(text::rtrim(tari().get(c.field).as_string()), c.stored ? c.typed : before);
        }
    }
}

TEST_F(element_details, typed_dates_logicals_and_the_heading_switch_by_their_kind)
{
    // One seek serves all the cases, so their order counts: "kop" goes back to 0 before the factor
    // is typed, which makes T100 an ordinary element again.
    ASSERT_TRUE(seek_element(tari(), {0, "00", "T100"}));
    struct
    {
        const char* field;
        const char* typed;
        xbase::value stored;
    } cases[] = {
        {"datum", "04-03-2026", text::date::from_ymd(2026, 3, 4)},
        {"datum", "04-03-67", text::date::from_ymd(2067, 3, 4)}, // this century
        {"import", "ja", true},
        {"import", "nee", false},
        {"kop", "1", 1},
        {"kop", "0", 0},
        {"factor", "12", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        EXPECT_TRUE(store_detail(s_, tari(), c.field, c.typed).stored);
        EXPECT_EQ(tari().get(c.field), c.stored);
    }
}

TEST_F(element_details, showing_an_element_gives_it_VAT_code_3_and_a_composite_its_own_price)
{
    ASSERT_TRUE(seek_element(tari(), {0, "00", "T"}));
    settle_shown_element(s_, tari());
    EXPECT_EQ(tari().get("btw_code").as_number(), 0); // a heading keeps none
    // A supplier's price list leaves its elements without a code.
    data lookup(s_, data_);
    ASSERT_TRUE(imports_test::import_price_list({s_, lookup, data_, data_.parent_path() / "temp"},
                                                1, {"1|Grondwerk|N100|Zand|12,50|m3"}));
    ASSERT_TRUE(seek_element(tari(), {1, "00", "N100"}));
    // Asserted beforehand, so that the 3 below can come from settling alone.
    ASSERT_EQ(tari().get("btw_code").as_number(), 0);
    settle_shown_element(s_, tari());
    EXPECT_EQ(tari().get("btw_code").as_number(), 3);

    ASSERT_TRUE(seek_element(tari(), {0, "01", "W100"}));
    // The build-up of 7.2375 is spread over the quantity typed here: 7.2375 / 2 = 3.61875,
    // expected as both the net and the gross price once the element is settled.
    ASSERT_TRUE(store_detail(s_, tari(), "hoeveelhd", "2").stored);
    EXPECT_FALSE(price_editable(s_, tari()));
    settle_shown_element(s_, tari());
    EXPECT_DOUBLE_EQ(tari().get("bedrag").as_number(), 7.2375 / 2);
    EXPECT_DOUBLE_EQ(tari().get("bedragex").as_number(), 7.2375 / 2);
    EXPECT_TRUE(tari().get("recalc").as_logical());
}

} // namespace
} // namespace masterdata_test

/*
 * Checks how a profile code in a cell's text gives way to its net price, first on single strings
 * and then through a whole workbook. Both tests take the prices of set 0 from elements that SetUp
 * enters through the element window, with the session's tables closed during the entry and opened
 * again after it.
 */
#include "masterdata/profile_prices.h"
#include "platform/office/workbook_reader.h"
#include "platform/office/xls_writer.h"

#include "../element_entry.h"
#include "../sample_tables.h"

namespace masterdata_test {
namespace {

class profile_prices : public sample_tables
{
protected:
    // Profiles with their net prices typed in the element window.
    void SetUp() override
    {
        sample_tables::SetUp();
        s_.close_all();
        const auto priced = [](const char* number, const char* price) {
            return element_entry::element{number, {{"bedrag", price}}};
        };
        element_entry::enter_elements(data_, 0, "03",
                                      {priced("IPE200", "12.5"), priced("HEA100", "8.25")});
        // Level 00 instead of 03. The number also begins with IPE200, so it could compete for that
        // code if the list took in other levels.
        element_entry::enter_elements(data_, 0, "00", {priced("IPE2000", "99")});
        element_entry::enter_elements(data_, 1, "03", {priced("IPE100", "1")}); // another set
        open_tables();
    }
};

TEST_F(profile_prices, a_code_becomes_the_price_only_in_plain_arithmetic)
{
    const auto prices = tarnok::profile_price_list(s_, 0);
    struct row
    {
        const char* text;
        std::optional<std::string> formula;
    };
    for (const row& r : {
             // The price is written with five decimals and a point, so 12.5 becomes 12.50000; the
             // rest of the text stays as typed, blanks included.
             row{"IPE200/1000", "=12.50000/1000"},
             row{"IPE200 * 2 + IPE200", "=12.50000 * 2 + 12.50000"},
             row{"HEA1*(3-1)", "=8.25000*(3-1)"}, // the first number beginning with the code
             row{"HEA100 + lijm", std::nullopt},  // not arithmetic
             row{"IPE100/2", std::nullopt},       // only in another set
             row{"/1000", std::nullopt},          // no code
             row{"IPE200\\2", std::nullopt},
         })
        EXPECT_EQ(tarnok::profile_formula(prices, r.text), r.formula) << r.text;
}

TEST_F(profile_prices, the_filled_copy_keeps_every_other_cell)
{
    office::xls_writer source;
    // Rows and columns count from 0: column 10 is K, and row 300 is the sheet's row 301, the first
    // one below the range.
    source.text(0, 10, "IPE200/1000");
    source.number(0, 11, 5);
    source.text(0, 12, "HEA100 + lijm");
    source.text(0, 0, "IPE200/1000");    // outside columns K to AD
    source.text(300, 10, "IPE200/1000"); // below row 300
    ASSERT_TRUE(source.save(data_ / "profielen.xls"));
    const fs::path target = data_ / "profielen.xlsx";
    ASSERT_EQ(tarnok::fill_profile_workbook(s_, 0, data_ / "profielen.xls", target), "");
    std::string error;
    const auto sheet = office::read_first_sheet(target, &error);
    ASSERT_TRUE(sheet) << error;
    // The reader gives the formula without the leading equals sign that profile_formula puts in
    // front.
    EXPECT_EQ(sheet->rows[0][10].formula, "12.50000/1000");
    EXPECT_FALSE(sheet->rows[0][11].is_text);
    EXPECT_EQ(sheet->rows[0][11].number, 5);
    EXPECT_EQ(sheet->rows[0][12].text, "HEA100 + lijm");
    EXPECT_TRUE(sheet->rows[0][12].formula.empty());
    EXPECT_EQ(sheet->rows[0][0].text, "IPE200/1000");
    EXPECT_EQ(sheet->rows[300][10].text, "IPE200/1000");
    // An empty answer means success, so a source that does not exist must give some text.
    EXPECT_NE(tarnok::fill_profile_workbook(s_, 0, data_ / "geen.xls", data_ / "uit.xlsx"), "");
}

} // namespace
} // namespace masterdata_test

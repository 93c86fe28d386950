/*
 * Feeds sheets to import_element_sheet and checks which rows are taken, which are skipped and what
 * the element table holds afterwards. The sheets come from the program's own export, from rows
 * written in the test or from an xlsx workbook, and each passes through a file and
 * read_first_sheet first. Rows are matched to elements by set, level and number: a match is
 * updated, an unknown number becomes a new element. A misfit costs its own row, a missing number
 * column the whole sheet.
 */
#include "details_entry.h"
#include "sample_tables.h"

#include "masterdata/element_export.h"
#include "masterdata/element_import.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "masterdata/element_selection.h"
#include "platform/office/workbook_reader.h"
#include "platform/office/xls_writer.h"
#include "platform/office/xlsx_writer.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace masterdata_test {
namespace {

class element_import : public sample_tables
{
protected:
    // A sheet written as a spreadsheet program would, read back from its file.
    office::sheet sheet_of(const std::vector<std::vector<std::string>>& rows)
    {
        office::xls_writer w;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                const std::string& v = rows[r][c];
                // The names in row 0 stay text, and below it a cell of digits, points and minus
                // signs becomes a number. A date such as 01-01-2026 would therefore be written as
                // a number too, so dates in these rows spell their month.
                if (r > 0 && !v.empty() &&
                    v.find_first_not_of("0123456789.-") == std::string::npos)
                    w.number(r, c, text::val(v));
                else
                    w.text(r, c, v);
            }
        const fs::path file = data_ / "in.xls";
        EXPECT_TRUE(w.save(file));
        std::string error;
        auto sheet = office::read_first_sheet(file, &error);
        EXPECT_TRUE(sheet) << error;
        // After a failed read the test is already marked as failed; the empty sheet lets it run on
        // without dereferencing nothing.
        return sheet ? *sheet : office::sheet{};
    }
    // Leaves the table on the element it found, so a tari().get() straight after it reads other
    // fields of the same element.
    double of(double set, const char* level, const char* number, const char* field)
    {
        EXPECT_TRUE(tarnok::seek_element(tari(), {set, level, number})) << number;
        return tari().get(field).as_number();
    }
};

TEST_F(element_import, an_exported_sheet_comes_back_to_level_00_of_its_set)
{
    // Default criteria select set 0 and level 00, the elements the sheet is to hold.
    tari().set_filter(tarnok::element_filter(tari(), tarnok::element_criteria{}));
    const fs::path file = data_ / "tarieven.xls";
    ASSERT_EQ(tarnok::write_element_sheet(s_, file), "");
    tari().clear_filter();
    // T200's net price typed over in the element window after the export.
    ASSERT_TRUE(tarnok::seek_element(tari(), {0, "00", "T200"}));
    ASSERT_TRUE(details_entry::type_detail(s_, "bedrag", "1"));
    // Shows that the price really changed, so that 99.75 further on can come only from the sheet.
    ASSERT_DOUBLE_EQ(tari().get("bedrag").as_number(), 1);
    const long before = tari().reccount();
    std::string error;
    const auto sheet = office::read_first_sheet(file, &error);
    ASSERT_TRUE(sheet) << error;
    const tarnok::import_result r = tarnok::import_element_sheet(s_, *sheet);
    // T, T100, T200 and T300: the heading counts as a taken row too.
    EXPECT_EQ(r.taken, 4);
    EXPECT_EQ(r.skipped, 0);
    // Known elements are updated in place; a higher count would mean that rows were added a second
    // time.
    EXPECT_EQ(tari().reccount(), before);
    EXPECT_DOUBLE_EQ(of(0, "00", "T200", "bedrag"), 99.75);
    EXPECT_DOUBLE_EQ(of(0, "00", "T200", "opslag"), 5);
    EXPECT_EQ(tari().get("datum").as_date(), text::date::from_ymd(2026, 1, 1));
}

TEST_F(element_import, rows_update_by_set_level_and_exact_number_and_misfits_are_counted)
{
    // A12 is there before the import and A1 is not. Since A1 is the beginning of A12, a search on
    // the leading characters would update the wrong element.
    details_entry::enter_element(s_, {0, "01", "A12", {{"bedrag", "1"}}});
    const tarnok::import_result r = tarnok::import_element_sheet(
        s_, sheet_of({
                {"calcset", "nivo", "nummer", "omschrijf", "eenheid", "nettoprijs", "brutoprijs",
                 "datum", "onbekend"},
                {"0", "1", "A12\t", "bijgewerkt", "m2", "12", "10", "03-Mrt-2026", "x"},
                {"0", "1", "A1", "nieuw", "st", "4", "4", "1-may-2026", ""},
                {"9", "", "B1", "geen set", "", "1", "1", "", ""},
                {"0", "", "B2", "te breed", "kubieke", "1", "1", "", ""},
                {"0", "", "B3", "geen getal", "", "veel", "1", "", ""},
                {"0", "", "", "geen nummer", "", "1", "1", "", ""},
            }));
    // Six rows give two taken and three skipped: the row without a number counts as neither. A12
    // is found despite the tab behind its number, level "1" is taken as 01, and the column
    // "onbekend" is passed over.
    EXPECT_EQ(r.taken, 2);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_DOUBLE_EQ(of(0, "01", "A12", "bedrag"), 12);
    // A net price of 12 on a gross price of 10 is a surcharge of 20 percent.
    EXPECT_DOUBLE_EQ(of(0, "01", "A12", "opslag"), 20);
    EXPECT_EQ(text::rtrim(tari().get("eenheid_c").as_string()), "m2");
    // Both the Dutch "Mrt" and, below, the English "may" in small letters are read as months.
    EXPECT_EQ(tari().get("datum").as_date(), text::date::from_ymd(2026, 3, 3));
    EXPECT_DOUBLE_EQ(of(0, "01", "A1", "bedrag"), 4);
    EXPECT_EQ(text::rtrim(tari().get("elementsoo").as_string()), "00");
    EXPECT_EQ(tari().get("datum").as_date(), text::date::from_ymd(2026, 5, 1));
    // A skipped row must leave no half-filled element behind.
    for (const char* n : {"B1", "B2", "B3"})
        EXPECT_FALSE(tarnok::seek_element(tari(), {0, "00", n})) << n;
}

TEST_F(element_import, a_surcharge_out_of_range_skips_its_row_and_the_rest_is_read)
{
    // Gives the import a filter to restore; the last check of this test looks for it.
    tari().set_filter([this] { return tarnok::number_of(tari(), "calcset") == 0; });
    const tarnok::import_result r = tarnok::import_element_sheet(
        s_, sheet_of({
                {"calcset", "nummer", "nettoprijs", "brutoprijs"},
                {"0", "C1", "1000", "1"},    // 99,900 percent: more than 999.999
                {"0", "C2", "1000000", "1"}, // its whole part does not fit N(7,3)
                {"0", "C3", "0.0001", "10"}, // -99.999 percent, within the range
                {"0", "C4", "0", "1"},       // -100 percent
                {"0", "C5", "30", "10"},     // a row after the misfits
            }));
    EXPECT_EQ(r.taken, 2);
    EXPECT_EQ(r.skipped, 3);
    for (const char* n : {"C1", "C2", "C4"})
        EXPECT_FALSE(tarnok::seek_element(tari(), {0, "00", n})) << n;
    // The lower limit itself is allowed: (0.0001 / 10 - 1) * 100 = -99.999. C5 comes to (30 / 10 -
    // 1) * 100 = 200 and shows that reading goes on after the misfits.
    EXPECT_DOUBLE_EQ(of(0, "00", "C3", "opslag"), -99.999);
    EXPECT_DOUBLE_EQ(of(0, "00", "C5", "opslag"), 200);
    EXPECT_TRUE(tari().has_filter()) << "the element filter is put back";
}

TEST_F(element_import, an_xlsx_workbook_is_read_as_well)
{
    office::xlsx_writer w;
    // "Nettoprijs" has a capital on purpose: X9 gets its price only if column names match
    // regardless of case.
    const char* names[] = {"calcset", "nummer", "Nettoprijs", "datum"};
    for (int c = 0; c < 4; ++c)
        w.text(0, c, names[c]);
    w.number(1, 0, 0);
    w.text(1, 1, "T300");
    w.formula(1, 2, "10+2"); // never calculated here: no stored value, the cell stays empty
    // By that count 46023 is 1 January 2026.
    w.number(1, 3, 46023);   // a date as days since 1899-12-30
    w.number(2, 0, 0);
    w.text(2, 1, "X9");
    w.number(2, 2, 7.5);
    ASSERT_TRUE(w.save(data_ / "in.xlsx"));
    std::string error;
    const auto sheet = office::read_first_sheet(data_ / "in.xlsx", &error);
    ASSERT_TRUE(sheet) << error;
    // The reader hands over the formula's text even though the cell has no value.
    EXPECT_EQ(sheet->rows[1][2].formula, "10+2");
    const tarnok::import_result r = tarnok::import_element_sheet(s_, *sheet);
    EXPECT_EQ(r.taken, 1);
    EXPECT_DOUBLE_EQ(of(0, "00", "X9", "bedrag"), 7.5);
    // The empty net price would give T300 a surcharge of -100 percent: the row is skipped.
    EXPECT_EQ(r.skipped, 1);
    // The skipped row leaves T300's old price untouched.
    EXPECT_DOUBLE_EQ(of(0, "00", "T300", "bedrag"), 17.95);
}

TEST_F(element_import, a_sheet_without_a_number_column_is_refused)
{
    // Without "nummer" no row can be tied to an element, so the sheet is refused with a message
    // and the table keeps its record count.
    const long before = tari().reccount();
    const tarnok::import_result r =
        tarnok::import_element_sheet(s_, sheet_of({{"calcset", "omschrijf"}, {"0", "x"}}));
    EXPECT_FALSE(r.refusal.empty());
    EXPECT_EQ(r.taken, 0);
    EXPECT_EQ(tari().reccount(), before);
}

} // namespace
} // namespace masterdata_test

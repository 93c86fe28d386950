/*
 * Tests store_typed_text, which writes typed text into a field of the current row and, when asked
 * to keep numbers unique, refuses a number that another row holds. The fixture puts a table on a
 * chosen row; the tests then check the stored value, the refusal text, and that the call left the
 * current row and the order as they were.
 */
#include "masterdata/typed_text.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include "sample_tables.h"

namespace masterdata_test {
namespace {

class typed_text : public sample_tables
{
protected:
    // The shipped table `stem` in its number order, on its `row`-th row in that order.
    xbase::table& on_row(const std::string& stem, int row)
    {
        if (!s_.used(stem)) s_.open(data_ / (stem + ".dbf"), stem).set_order("nummer");
        xbase::table& t = s_.get(stem);
        t.go_top();
        // Rows count from 1, so row 1 stays on the top row.
        t.skip(row - 1);
        return t;
    }
    static std::string shown(const xbase::table& t, const std::string& field)
    {
        const xbase::value v = t.get(field);
        return v.kind() == xbase::value_kind::number ? text::alltrim(text::str(v.as_number(), 6))
                                                     : text::rtrim(v.as_string());
    }
};

// The work kinds hold the numbers 1 and 2, the cost centres the texts "100" and "200".
TEST_F(typed_text, a_number_another_row_has_is_refused_as_a_figure_or_as_a_text)
{
    // In werksrt the number is a figure, so 02 equals 2 and is refused; in kostplaats it is text,
    // so 0200 differs from 200 and is stored. A row may keep its own number: 2 typed on row 2 goes
    // through.
    const struct
    {
        const char* why;
        const char* stem;
        int row;
        const char* field;
        const char* typed;
        bool unique, stored;
        const char* after; // the field as shown afterwards
    } cases[] = {
        {"the number of the other row", "werksrt", 1, "nummer", "2", true, false, "1"},
        {"the same figure written otherwise", "werksrt", 1, "nummer", "02", true, false, "1"},
        {"the row's own number", "werksrt", 2, "nummer", "2", true, true, "2"},
        {"a free number", "werksrt", 1, "nummer", "3", true, true, "3"},
        {"a window that lets numbers repeat", "werksrt", 1, "nummer", "2", false, true, "2"},
        {"a text number with trailing blanks", "kostplaats", 1, "nummer", "200  ", true, false,
         "100"},
        {"a text number is no figure", "kostplaats", 1, "nummer", "0200", true, true, "0200"},
        {"only the number is checked", "kostplaats", 1, "omschrijf", "Werkvoorbereiding", true,
         true, "Werkvoorbereiding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A case can change the table, so the next one starts from a fresh copy. The tables are
        // closed before their files are deleted, and on_row opens the one it needs again.
        s_.close_all();
        fs::remove_all(data_);
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
        xbase::table& t = on_row(c.stem, c.row);
        const long here = t.recno();
        const tarnok::typed_text_result r =
            tarnok::store_typed_text(t, c.field, c.typed, c.unique);
        EXPECT_EQ(r.stored, c.stored);
        EXPECT_EQ(r.refusal, c.stored ? "" : "Dit nummer komt al een keer voor.");
        EXPECT_EQ(t.recno(), here);
        EXPECT_EQ(text::lower(t.order()), "nummer");
        EXPECT_EQ(shown(t, c.field), c.after);
    }
}

TEST_F(typed_text, a_deleted_row_s_number_is_free_and_past_the_last_row_nothing_is_stored)
{
    xbase::table& t = on_row("werksrt", 2);
    t.remove();
    on_row("werksrt", 1);
    EXPECT_TRUE(tarnok::store_typed_text(t, "nummer", "2", true).stored);
    // One step past the last row there is no row to write to: nothing is stored and the refusal
    // stays empty, unlike for a duplicate.
    t.go_bottom();
    t.skip(1);
    const tarnok::typed_text_result past = tarnok::store_typed_text(t, "nummer", "5", true);
    EXPECT_FALSE(past.stored);
    EXPECT_EQ(past.refusal, "");
}

} // namespace
} // namespace masterdata_test

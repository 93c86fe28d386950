#include "document_fixture.h"

#include "document/document_table.h"
#include "document/row_editor_text.h"
#include "document/row_plain_text.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "platform/rtf/rich_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace dc = tarnok::document;
using document_test::document_folder;

// What the estimate print and the grid read of an item's head row and text row.
struct item_rows
{
    double head_vat, text_vat;
    std::string head_text, text_text;
    bool operator==(const item_rows&) const = default;
};
void PrintTo(const item_rows& r, std::ostream* os)
{
    *os << "vat " << r.head_vat << "/" << r.text_vat << " text [" << r.head_text << "]/["
        << r.text_text << "]";
}

item_rows rows_of(xbase::table& t, const std::string& key)
{
    item_rows r{};
    EXPECT_TRUE(dc::seek_row(t, "23" + key)) << key;
    r.head_vat = t.get("btw").as_number();
    r.head_text = dc::row_plain_text(t);
    t.skip();
    EXPECT_EQ(t.get("regelnr").as_number(), 1) << key;
    r.text_vat = t.get("btw").as_number();
    r.text_text = dc::row_plain_text(t);
    return r;
}

// The text row's text typed in the text cell's editor and stored as the editor stores it.
void type_text(xbase::table& t, const std::string& plain)
{
    rtf::rich_edit edit;
    dc::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
    edit.set_text(plain);
    dc::store_row_text(t, t.recno(), edit.rtf());
}

// Every row of `key` freed as a cut of the selection frees it.
void cut_item(xbase::table& t, const std::string& key)
{
    std::vector<long> rows;
    for (bool at = dc::seek_row(t, "23" + key);
         at && !t.eof() && t.get("indicatief").as_string().starts_with(key); t.skip())
        rows.push_back(t.recno());
    ASSERT_EQ(rows.size(), 2u) << key;
    for (long r : rows) {
        t.go(r);
        dc::free_row(t);
    }
}

using item_writer = void (*)(xbase::table&, const std::string&, const std::string&);

class reused_item_rows : public document_folder
{
};

// An item typed on the rows a cut left free reads as one typed on new rows: the cut item's
// VAT code and text must not carry over, and a code must not reach one of the two rows
// only (the estimate print takes the spread from the head row, the totals from the text row).
TEST_F(reused_item_rows, an_item_typed_after_a_cut_keeps_nothing_of_the_cut_one)
{
    struct case_t
    {
        const char* cut;
        double code;
        item_writer write;
        const char* typed;
    };
    const case_t cases[] = {
        {"010010", 2, dc::write_new_item, "020010"}, // main item: code on both rows
        {"010010", 3, dc::write_new_item, "020010"},
        {"010011", 2, dc::write_new_item, "020010"}, // sub item: code on its text row
        {"010011", 3, dc::write_variation_item, "900010"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::string(c.cut) + " -> " + c.typed);
        const std::string cut = std::string(c.cut) + "00", typed = std::string(c.typed) + "00";
        session_.close(host_.alias);
        xbase::table& fresh = new_document();
        c.write(fresh, c.typed, "");
        const item_rows expected = rows_of(fresh, typed);

        session_.close(host_.alias);
        xbase::table& t = new_document();
        dc::write_new_item(t, c.cut, "");
        ASSERT_TRUE(dc::seek_row(t, "23" + cut));
        t.skip();
        dc::store_vat_code(t, c.code);
        type_text(t, "Frezen van asfalt");
        const item_rows before = rows_of(t, cut);
        ASSERT_EQ(before.text_vat, c.code);
        ASSERT_EQ(before.text_text, "Frezen van asfalt");
        cut_item(t, cut);
        c.write(t, c.typed, "");
        EXPECT_EQ(rows_of(t, typed), expected);
    }
}

} // namespace

#include "document_fixture.h"

#include "document/document_table.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace dc = tarnok::document;
using document_test::document_folder;

// The VAT codes of an item's head row and text row.
std::pair<double, double> vat_rows(xbase::table& t, const std::string& key)
{
    EXPECT_TRUE(dc::seek_row(t, "23" + key));
    const double head = t.get("btw").as_number();
    t.skip();
    EXPECT_EQ(t.get("regelnr").as_number(), 1) << key;
    return {head, t.get("btw").as_number()};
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

// An item typed on the rows a cut left free reads as one typed on new rows: a VAT code
// the cut item had must not carry over, nor reach only one of the two rows (the estimate
// print takes the spread from the head row and the totals from the text row).
TEST_F(reused_item_rows, an_item_typed_after_a_cut_keeps_no_vat_code_of_the_cut_one)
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
        session_.close(host_.alias);
        xbase::table& fresh = indexed_document(dc::document_fields(), {});
        c.write(fresh, c.typed, "");
        const auto expected = vat_rows(fresh, std::string(c.typed) + "00");

        session_.close(host_.alias);
        xbase::table& t = indexed_document(dc::document_fields(), {});
        dc::write_new_item(t, c.cut, "");
        ASSERT_TRUE(dc::seek_row(t, "23" + std::string(c.cut) + "00"));
        t.skip();
        dc::store_vat_code(t, c.code);
        ASSERT_EQ(vat_rows(t, std::string(c.cut) + "00").second, c.code);
        cut_item(t, std::string(c.cut) + "00");
        c.write(t, c.typed, "");
        EXPECT_EQ(vat_rows(t, std::string(c.typed) + "00"), expected);
    }
}

} // namespace

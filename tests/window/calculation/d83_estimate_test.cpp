// An estimate read from a D83 bill opened in the window: its numbering is the bill's, so
// the opening adds none of the rows a RAW estimate gets in its tail groups.

#include "calculation_window.h"

#include "tests/received_d83.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class d83_estimate : public calculation_window
{
};

// A bill of 82 sections numbers its last two 90 and 91, where a RAW estimate has its tail
// items: no "STAARTPOSTEN" heading and no "Totaal eenmalige kosten" come with the opening.
TEST_F(d83_estimate, a_bill_reaching_the_tail_groups_gets_no_tail_rows)
{
    const fs::path read =
        d83_test::received_d83(root_, SAMPLE_DATA_DIR, "rekening", ".dbf", [](const fs::path& f) {
            return d83_test::write_sections_bill(f, 82);
        });
    ASSERT_FALSE(read.empty());
    tarnok::frmbestek& w = open_calc("postnr;posttekst;", fs::path(read).replace_extension());
    std::vector<std::string> tail_headings;
    xbase::table& t = table(w);
    const xbase::position_guard keep(t);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            t.get("indicatief").as_string().starts_with("9") && t.get("regelnr").as_number() == 0)
            tail_headings.push_back(text::rtrim(t.get("indicatief").as_string()));
    EXPECT_EQ(tail_headings,
              (std::vector<std::string>{"90    00", "90101000", "91    00", "91101000"}));
}

} // namespace

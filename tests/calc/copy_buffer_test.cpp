// Copied build-up lines completed against their source: the source's document price, or
// the source's document tariffs taken along.

#include "calc_fixture.h"

#include "content/program_clipboard.h"
#include "document/locals.h"
#include "window/selection/line_selection.h"

namespace calc_test {
namespace {

class copy_buffer : public calc_fixture
{
public:
    // The given rows selected as the user selects them in the window, then copied: the
    // copy's buffer of the selection.
    xbase::table& buffer_of(const std::vector<long>& rows)
    {
        tarnok::line_selection selection;
        for (long r : rows) {
            at(r);
            selection.myselect(doc(), locals(), {});
        }
        xbase::table& b = tarnok::write_copy_buffer(s_, doc(), data_ / "_rawcopytemp.dbf");
        s_.select(host_.alias);
        return b;
    }
    std::vector<double> prices(xbase::table& b)
    {
        std::vector<double> out;
        for (b.go_top(); !b.eof(); b.skip(1))
            if (text::rtrim(b.get("bestekdeel").as_string()) == "23")
                out.push_back(b.get("prijs").as_number());
        return out;
    }
    long tariff_rows(xbase::table& b)
    {
        long n = 0;
        for (b.go_top(); !b.eof(); b.skip(1))
            if (text::rtrim(b.get("bestekdeel").as_string()) == "80") ++n;
        return n;
    }
};

TEST_F(copy_buffer, option_off_carries_the_source_price)
{
    add_item("220100", 1);
    add_tariff("TT1", 12);
    const long line = add_line("220100", "TT1", 1, {{"prijs", 10.0}});
    const long free = add_line("220100", "TT199", 1, {{"prijs", 7.0}});
    // Hand-made: a package head's own price, which no writer of this program gives one (the
    // drop writes none, the engine totals a package in its amount only).
    const long head =
        add_line("220100", "", 3, {{"aard_regel", "W"}, {"wpakket", "P"}, {"prijs", 5.0}});
    xbase::table& b = buffer_of({line, free, head});
    calc().controlekopiebuffer(false, host_.alias);
    EXPECT_EQ(prices(b), (std::vector<double>{12, 7, 5}))
        << "a free tariff and a package head keep their own";
    EXPECT_EQ(s_.selected_alias(), "_rawcopytemp");
}

TEST_F(copy_buffer, option_on_takes_one_tariff_row_along)
{
    settings_.kopierenmetopslag = true;
    make_engine();
    // The list's 12 with its 5 %; the drops on the item price their lines at the master's 10
    // with the list's surcharge.
    add_element("TT1", 10, 10);
    add_tariff("TT1", 12, {{"perc1", 5.0}});
    follow_master_price("TT1");
    add_item("220100", 1);
    std::vector<long> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(add_line("220100", "TT1", 1));
    xbase::table& b = buffer_of(rows);
    calc().controlekopiebuffer(false, host_.alias);
    EXPECT_EQ(tariff_rows(b), 1);
    EXPECT_EQ(prices(b), (std::vector<double>{10.5, 10.5, 10.5}));
    b.go_bottom();
    EXPECT_EQ(b.get("perc1").as_number(), 5);
}

TEST_F(copy_buffer, searched_through_orders_or_row_by_row)
{
    add_item("220100", 1);
    add_tariff("TT1", 12, {{"calcset", 1.0}});
    const long line = add_line("220100", "TT1", 1, {{"prijs", 10.0}});
    xbase::table& b = buffer_of({line});
    calc().controlekopiebuffer(false, host_.alias);
    EXPECT_EQ(prices(b), (std::vector<double>{10})) << "row by row: only the line's own set";
    calc().controlekopiebuffer(true, host_.alias);
    EXPECT_EQ(prices(b), (std::vector<double>{12})) << "by order: whatever its set";
}

} // namespace
} // namespace calc_test

// Fixing a budget: the build-up's prices frozen into the document's tariff list, hidden
// lines included, the tariff-range surcharges brought up to date once; released and fixed
// again without a price changing.

#include "calc_fixture.h"
#include "recording_window.h"

#include "document/locals.h"

namespace calc_test {
namespace {

class fixing_window : public recording_window
{
public:
    void fixing_changed() override { ++refreshed; }
    int refreshed = 0;
};

class fixing : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        make_engine(&window);
    }
    // The document tariff of a number, 0 when the list lacks it.
    long tariff_row(const std::string& number)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == number)
                return t.recno();
        return 0;
    }
    std::string text_of(long recno, const char* field)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.go(recno);
        return text::rtrim(t.get(field).as_string());
    }
    fixing_window window;
};

TEST_F(fixing, every_line_is_frozen_at_its_bare_price_hidden_lines_included)
{
    add_element("E1", 20, 16);
    const long holder = add_item("100100", 1);
    add_item("220100", 2);
    const long t100 = add_line("220100", "T100", 2);
    // The drop keeps E1 in the document at its own price 20; the line price typed, 30, puts
    // a surcharge of 50 % on the tariff; the line has one of its own.
    const long e1 = add_line("220100", "E1", 3, {{"prijs", 30.0}, {"perc1", 10.0}});
    add_line("220100", "", 1, {{"aard_regel", "W"}, {"wpakket", "P"}});
    const long packed = add_line("220100", "T100", 1, {{"wpakket", "P"}});
    add_item("220200", 1);
    const long hidden = add_line("220200", "T100", 4);
    follow_master_price("T100");
    const long element = add_surcharge_element(window, holder, "2", "T100", "T200", 10);
    ASSERT_EQ(number(element, "hoeveelhd"), 31.5) << "(2 + 1 + 4) x 45 x 10 %";
    // The master prices move while the element still shows the old figure.
    set_element_price("T100", 50);
    set_element_price("E1", 25);

    xbase::table& t = doc();
    t.set_filter([&t] { return text::rtrim(t.get("indicatief").as_string()) != "220200CC"; });
    at(holder);
    window.answers = {true};
    ASSERT_TRUE(calc().fixeren());
    t.clear_filter();

    EXPECT_EQ(window.asked.front(),
              "Fixeren: Wilt u de begroting fixeren?\r\rDe begroting kan daarna niet meer worden "
              "gewijzigd\rtotdat het fixeren weer wordt opgeheven.");
    EXPECT_FALSE(locals().s_tari_aut);
    EXPECT_EQ(window.refreshed, 1);
    struct frozen
    {
        long line;
        const char* tariff;
        double price;
    };
    // T100 at its new master price, E1 at the document's own price without its surcharge
    // nor the line's; the package's line and the hidden line as well.
    for (const frozen& f : {frozen{t100, "T100", 50}, frozen{e1, "E1", 20},
                            frozen{packed, "T100", 50}, frozen{hidden, "T100", 50}}) {
        SCOPED_TRACE(f.tariff);
        EXPECT_EQ(number(f.line, "prijs"), f.price);
        const long row = tariff_row(f.tariff);
        ASSERT_NE(row, 0) << "the tariff is in the list";
        EXPECT_EQ(number(row, "prijs"), f.price);
        EXPECT_EQ(text_of(row, "code_aanw"), "1") << "own-priced";
    }
    EXPECT_EQ(number(tariff_row("E1"), "perc1"), 50) << "the surcharges stay with the tariff";
    EXPECT_EQ(number(element, "hoeveelhd"), 35)
        << "the tariff range once afterwards: 7 x 50 x 10 %";
    EXPECT_EQ(doc().recno(), holder) << "back on the starting row";

    // The master data no longer counts.
    set_element_price("T100", 70);
    calc().inschrijfprijzenrefresh("", "", true, "", false);
    t.go(t100);
    EXPECT_EQ(calc().gettariefbedrag(), 50);
}

TEST_F(fixing, releasing_and_fixing_again_change_no_price_and_no_stops_everything)
{
    add_item("220100", 2);
    const long line = add_line("220100", "T100", 2);
    follow_master_price("T100");
    const long row = tariff_row("T100");
    ASSERT_NE(row, 0) << "the drop put the tariff in the list";
    set_element_price("T100", 55);
    window.answers = {false};
    EXPECT_FALSE(calc().fixeren());
    EXPECT_TRUE(locals().s_tari_aut);
    EXPECT_EQ(text_of(row, "code_aanw"), "") << "nothing frozen without yes";
    EXPECT_EQ(number(line, "prijs"), 45);

    window.answers = {true};
    ASSERT_TRUE(calc().fixeren());
    EXPECT_EQ(text_of(row, "code_aanw"), "1");
    EXPECT_EQ(number(row, "prijs"), 55);
    set_element_price("T100", 60);
    window.answers = {true};
    ASSERT_TRUE(calc().fixeren());
    EXPECT_TRUE(locals().s_tari_aut);
    EXPECT_EQ(window.asked.back(),
              "Fixeren: Wilt u deze begroting niet langer fixeren?\r\rDe begroting kan weer "
              "worden gewijzigd\rnadat het fixeren is opgeheven.");
    EXPECT_EQ(number(row, "prijs"), 55) << "releasing keeps the frozen price";
    EXPECT_EQ(number(line, "prijs"), 55);

    window.answers = {true};
    ASSERT_TRUE(calc().fixeren());
    EXPECT_FALSE(locals().s_tari_aut);
    EXPECT_EQ(number(row, "prijs"), 55) << "the own price stands over the master data";
    EXPECT_EQ(number(line, "prijs"), 55);
    EXPECT_EQ(tariff_row("T100"), row) << "no second copy of the tariff";
}

} // namespace
} // namespace calc_test

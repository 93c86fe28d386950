// The value table of a store into the project store, built from documents that the real
// calculation engine prices.

#include "../calc/calc_fixture.h"

#include "document/properties_general.h"
#include "document/typed_cells.h"
#include "visi/visikop.h"

#include <array>
#include <vector>

namespace {

using xbase::value;

struct row
{
    std::string naam, waarde, soort;
    std::string waarde2 = {}, waarde3 = {};
};

class visikop_test : public calc_test::calc_fixture
{
protected:
    void SetUp() override
    {
        calc_fixture::SetUp();
        // Each element with its tariff kind (E9's a number the kinds table lacks) and work
        // kind chosen in the element window; P a work package of work kind 1, whose head the
        // drop writes without a tariff kind or price.
        const struct
        {
            const char* number;
            double price, kind, work;
        } elements[] = {{"E1", 10, 1, 1}, {"E2", 20, 2, 0}, {"E3", 5, 3, 2}, {"E4", 10, 4, 0},
                        {"E5", 10, 5, 0}, {"E9", 7, 9, 0},  {"P", 0, 0, 1}};
        for (const auto& e : elements) {
            add_element(e.number, e.price, e.price);
            set_element_choice(e.number, "type", e.kind);
            set_element_choice(e.number, "werksoort", e.work);
        }
        // The document's number and description as the properties dialog writes them.
        tarnok::general_properties p = tarnok::read_general_properties(doc(), locals(), false);
        p.omschrijving = "Wegen Noord   ";
        p.besteknummer = "B-12";
        tarnok::write_general(doc(), locals(), p, false);
        for (const char* item : {"010010", "010020", "010030", "010040", "010050", "010060",
                                 "010070"})
            add_item(item, 1);
        both = add_line("010010", "E1", 2);
        second = add_line("010020", "E2", 3);
        // The line's own surcharge reaches its price through the engine.
        third = add_line("010030", "E3", 4, {{"perc1", 10}});
        add_line("010040", "E4", 0); // a kind whose total is zero
        package = add_line("010050", "", 100, {{"aard_regel", "W"}, {"wpakket", "P"}});
        unknown = add_line("010060", "E9", 5);
        negative = add_line("010070", "E5", -123.45);
        // The master prices of E2 and E9 move; their rows in the document's list are set to
        // follow the master data.
        follow_master_price("E2");
        follow_master_price("E9");
        set_element_price("E2", 25);
        set_element_price("E9", 8);
    }

    std::vector<row> rows()
    {
        std::vector<row> out;
        xbase::table& t = s_.get(tarnok::visikop_alias);
        for (t.go_top(); !t.eof(); t.skip(1))
            out.push_back({text::rtrim(t.get("naam").as_string()),
                           text::rtrim(t.get("waarde").as_string()),
                           text::rtrim(t.get("soort").as_string()),
                           text::rtrim(t.get("waarde2").as_string()),
                           text::rtrim(t.get("waarde3").as_string())});
        return out;
    }

    tarnok::visikop_document window()
    {
        return {s_,    doc(),   locals(), calc(), *data_lookup_,
                data_, nullptr, nullptr,  {},     [this] { ++changes; },
                false};
    }

    static void expect_rows(const std::vector<row>& got, const std::vector<row>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1) + " " + want[i].naam);
            EXPECT_EQ(got[i].naam, want[i].naam);
            EXPECT_EQ(got[i].waarde, want[i].waarde);
            EXPECT_EQ(got[i].soort, want[i].soort);
            EXPECT_EQ(got[i].waarde2, want[i].waarde2);
            EXPECT_EQ(got[i].waarde3, want[i].waarde3);
        }
    }

    long both = 0, second = 0, third = 0, package = 0, unknown = 0, negative = 0;
    int changes = 0;
};

const std::vector<row> defaults = {
    {"Bedrag afrekenstaat", "0,00", ""}, {"Laatste invoerdatum", "01-01-2000", ""},
    {"Termijnnummer", "0", ""},          {"Termijndatum", "01-01-2000", ""},
    {"Van datum", "01-01-2000", ""},     {"T/m datum", "01-01-2000", ""},
    {"Termijnstatus", "Nvt", ""},        {"Bedrag in termijn", "0,00", ""},
    {"Bedrag tot termijn", "0,00", ""},  {"Bedrag t/m termijn", "0,00", ""},
};

TEST(visi_amounts, are_written_with_a_decimal_comma_and_two_decimals)
{
    const std::pair<double, const char*> cases[] = {
        {-1234.5, "-1234,50"},       {0, "0,00"},     {-0.004, "0,00"},
        {1234567.891, "1234567,89"}, {2.675, "2,68"}, {0.1, "0,10"},
    };
    for (const auto& [amount, written] : cases)
        EXPECT_EQ(tarnok::visi_bedrag(amount), written);
    EXPECT_EQ(tarnok::visi_datum({}), "01-01-2000");
    EXPECT_EQ(tarnok::visi_datum(text::date::from_ymd(2026, 3, 7)), "07-03-2026");
}

TEST_F(visikop_test, holds_the_figures_kind_totals_and_defaults_in_order)
{
    locals().s_totaal = 999; // stale: the table takes the recalculated figures
    auto w = window();
    tarnok::koppeltabel(w, data_);
    const tarnok::locals& l = locals();
    ASSERT_NE(l.s_totaal, 999);
    std::vector<row> want = {
        {"Besteksnummer", "B-12", ""},
        {"Omschrijving", "Wegen Noord", ""},
        {"Subtotaal", tarnok::visi_bedrag(l.s_totaal), ""},
        {"Staartkosten", tarnok::visi_bedrag(l.s_subtot), ""},
        {"Aannemingssom", tarnok::visi_bedrag(l.s_totaal + l.s_subtot), ""},
        {"BTW Hoog", tarnok::visi_bedrag(l.s_btwhoog), ""},
        {"BTW Laag", tarnok::visi_bedrag(l.s_btwlaag), ""},
        {"Aannemingssom incl. BTW", tarnok::visi_bedrag(l.s_totaalincl), ""},
        // 2 x 10 for arbeid; the work package is skipped, kind 9 is not in the table;
        // 3 x 25 at E2's new master price.
        {"arbeid", "20,00", "Totalen per tariefsoort"},
        {"materieel", "75,00", "Totalen per tariefsoort"},
        {"materiaal", "22,00", "Totalen per tariefsoort"},
        {"diensten derden", "-1234,50", "Totalen per tariefsoort"},
        {"Grondwerk", "20,00", "Totalen per werksoort"},
        {"Bestrating", "22,00", "Totalen per werksoort"},
    };
    want.insert(want.end(), defaults.begin(), defaults.end());
    expect_rows(rows(), want);

    // The prices stay rewritten in the document; unchanged ones are not written.
    EXPECT_EQ(number(both, "prijs"), 10);
    EXPECT_EQ(number(second, "prijs"), 25);
    EXPECT_EQ(number(third, "prijs"), 5.5);
    EXPECT_EQ(number(package, "prijs"), 0);
    EXPECT_EQ(number(unknown, "prijs"), 7) << "a line of no known kind keeps its price";
    EXPECT_GT(changes, 0);
    const int first_changes = changes;
    tarnok::koppeltabel(w, data_);
    EXPECT_EQ(changes, first_changes) << "a second run changes no price";
}

TEST_F(visikop_test, leaves_the_window_table_as_it_found_it)
{
    xbase::table& t = doc();
    t.set_order("zp1");
    t.go(third);
    t.set_filter([&t] { return text::rtrim(t.get("bestekdeel").as_string()) == "23"; });
    auto w = window();
    tarnok::koppeltabel(w, data_);
    EXPECT_EQ(t.recno(), third);
    EXPECT_EQ(text::lower(t.order()), "zp1");
    EXPECT_TRUE(t.has_filter());
}

TEST_F(visikop_test, korvel_sums_item_heads_by_work_kind_and_unit)
{
    const struct
    {
        const char* item;
        double quantity, work;
        const char* unit;
    } items[] = {{"020010", 3, 2, "m2"},
                 {"020020", 4, 2, "m2"},
                 {"020030", 5, 1, "m3"},
                 {"020040", 6, 77, "m3"}}; // 77 is not a work kind
    // Unit and work kind typed into their columns on the item's text row.
    for (const auto& i : items) {
        const long head = add_item(i.item, i.quantity);
        tarnok::document::store_unit(at(head + 1), i.unit);
        tarnok::document::store_work_kind(at(head + 1), i.work);
    }
    auto w = window();
    w.korvel = true;
    tarnok::koppeltabel(w, data_);
    std::vector<row> got = rows();
    std::vector<row> kinds;
    for (const row& r : got)
        if (r.soort == "Totalen per werksoort") kinds.push_back(r);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].naam, "Grondwerk");
    EXPECT_EQ(kinds[0].waarde, "m3");
    EXPECT_EQ(kinds[0].waarde2, "5,00");
    EXPECT_EQ(kinds[1].naam, "Bestrating");
    EXPECT_EQ(kinds[1].waarde, "m2");
    EXPECT_EQ(kinds[1].waarde2, "7,00");
}

TEST_F(visikop_test, a_second_value_table_is_made_anew_or_grows)
{
    tarnok::elementtoevoegen(s_, data_, "Een", "1", true);
    tarnok::elementtoevoegen(s_, data_, "Twee", "2");
    EXPECT_EQ(s_.get("visikop2").reccount(), 2);
    tarnok::elementtoevoegen(s_, data_, "Drie", "3", true);
    EXPECT_EQ(s_.get("visikop2").reccount(), 1);
}

} // namespace

// Converting a whole estimate, and its administration table, between guilders and euros.
//
// The documents count in guilders, as the properties' currency "Gulden" makes them; their
// figures are typed as in any other document.

#include "calc_fixture.h"
#include "guilder_administration.h"
#include "recording_window.h"

#include "document/admi_item_records.h"
#include "document/locals.h"
#include "platform/text/number.h"

#include <stdexcept>

namespace calc_test {
namespace {

// A window whose progress report fails at one step, as a failing write half-way would.
class failing_window : public recording_window
{
public:
    void progress(long done, long count, const std::string& text) override
    {
        recording_window::progress(done, count, text);
        if (++calls == fail_at) throw std::runtime_error("schijf vol");
    }
    int calls = 0, fail_at = 0;
};

class currency_conversion : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        choose_currency("Gulden");
        window.answers = {true};
        make_engine(&window);
    }
    // `munteenheid` chosen on the general page of the document's properties, OK.
    void choose_currency(const std::string& munteenheid)
    {
        calc_test::choose_currency(doc(), locals(), munteenheid);
    }
    // An item inserted, its unit and quantity typed in its text row and its amount in the
    // amount column, which gives the unit price in cents and the amount from it.
    long priced_item(const std::string& item, double quantity, double amount,
                     const std::string& unit = "m3")
    {
        const long head = add_item(item, 0);
        xbase::table& t = at(head_text(head));
        tarnok::document::store_unit(
            t, tarnok::document::typed_unit(unit, t.get("indicatief").as_string()));
        if (quantity != 0) typing().type_quantity(item, quantity);
        if (amount != 0) typing().type_amount(item, amount);
        s_.select(host_.alias);
        return head;
    }
    // The head row of an item, 0 when it has none.
    long head_of(const std::string& item)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.clear_filter();
        for (t.set_order(""), t.go_top(); !t.eof(); t.skip(1))
            if (!t.deleted() && text::rtrim(t.get("indicatief").as_string()) == item + "00" &&
                t.get("regelnr").as_number() == 0)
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
    // The administration as its properties open it.
    xbase::table& open_administration()
    {
        return administration_.open(s_, host_, locals(), calc(), data_);
    }
    static tarnok::document::admi_item item(const std::string& number) { return {number, ""}; }
    // Billing period 1 fixed "Definitief" with these amounts of the period.
    void fix_period(double subtotaal, double staart)
    {
        tarnok::termijn_vastleggen p;
        p.ntermijn = 1;
        p.alias = host_.alias;
        p.printdatum = p.enddatum = day + 13;
        p.startdatum = day;
        p.subtotaal = subtotaal;
        p.staart = staart;
        EXPECT_EQ(administration_.object->savetermijn(p), 1);
        s_.select(host_.alias);
    }
    // A record of the layout that only versions before the euro wrote: the day's amount of
    // a money item in `totaal`, or an extra claim (post "D" + number) that nothing writes
    // any more.
    void old_record(const std::string& post, double totaal, double hoeveelhd, bool dated)
    {
        xbase::table& a = s_.get(host_.alias + "admi");
        a.append_blank();
        a.set("post", post);
        a.set("totaal", totaal);
        a.set("hoeveelhd", hoeveelhd);
        if (dated) a.set("datum", day + 7);
        s_.select(host_.alias);
    }
    std::vector<std::string> image(xbase::table& t)
    {
        std::vector<std::string> out;
        for (const xbase::field_def& f : t.fields())
            out.push_back(f.name + " " + std::to_string(f.width) + "," +
                          std::to_string(f.decimals));
        xbase::position_guard keep(t);
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            std::string row = t.deleted() ? "*" : " ";
            // A memo's text, not the block it happens to sit in.
            for (int i = 0; i < t.field_count(); ++i)
                row += "|" + (t.field(i).type == xbase::field_type::memo ? t.get(i).as_string()
                                                                         : std::string(t.raw(i)));
            out.push_back(row);
        }
        return out;
    }
    bool convert(bool to_euro = true) { return calc().euroconversie(to_euro); }

    recording_window window;
    const text::date day = text::date::from_ymd(2001, 5, 14);
    opened_administration administration_;
};

// 1 000,00 guilders on a quantity of 3 become 3 x 151,26 = 453,78 euros: a unit price in
// whole cents, the amount from it; the document now counts in euros with two decimals and
// loses the work column it had only for the conversion.
TEST_F(currency_conversion, an_item_s_amount_becomes_its_quantity_times_a_converted_unit_price)
{
    const long item = priced_item("010010", 3, 1000);
    ASSERT_TRUE(convert());
    EXPECT_DOUBLE_EQ(number(item, "calcbedrag"), 453.78);
    EXPECT_DOUBLE_EQ(number(item, "prijs"), 151.26);
    EXPECT_DOUBLE_EQ(number(item, "hoeveelhd"), 3);
    EXPECT_DOUBLE_EQ(locals().s_totaal, 453.78);
    EXPECT_EQ(head_of("910010"), 0) << "no rounding difference, no item for it";
    EXPECT_EQ(locals().valuta_short, "EUR");
    EXPECT_EQ(locals().valuta_long, "euro");
    EXPECT_EQ(locals().valuta_sign, "EUR");
    EXPECT_EQ(locals().prijs_decimals, 2);
    EXPECT_EQ(locals().calcineuro, 0);
    EXPECT_FALSE(doc().has_field("insbedrag"));
    ASSERT_EQ(window.asked.size(), 1u);
    EXPECT_EQ(window.asked[0], "Omrekenen bestek naar euro's: Werkelijk alle bedragen omrekenen "
                               "naar euro's?\r\nU kunt deze wijzigingen niet ongedaan maken!");
    ASSERT_FALSE(window.told.empty());
    EXPECT_EQ(window.told.back(),
              "Omrekenen bestek naar euro's: Alle bedragen zijn geconverteerd naar Euro's.\r\n"
              "Het is aan te raden dit bestek onder een andere naam op te slaan");
    EXPECT_EQ(window.statuses.back(), "Klaar met omrekenen bedragen");
}

TEST_F(currency_conversion, no_to_the_question_changes_nothing)
{
    const long item = priced_item("010010", 3, 1000);
    window.answers = {false};
    const auto before = image(doc());
    EXPECT_FALSE(convert());
    EXPECT_EQ(image(doc()), before);
    EXPECT_EQ(locals().valuta_short, "gld");
    EXPECT_DOUBLE_EQ(number(item, "calcbedrag"), 999.99); // 3 x 333,33
}

// What rounding the unit prices loses is taken up by an item of its own, at the first
// number of 910010, 910020, ... that the document does not use.
TEST_F(currency_conversion, the_rounding_difference_goes_into_the_first_free_91_item)
{
    // 100 typed on 7 gives 7 x 14,29 = 100,03; 100,03 / 2,20371 = 45,39, but
    // 7 x 6,48 = 45,36.
    priced_item("010010", 7, 100);
    priced_item("910010", 0, 0, "EUR");
    ASSERT_TRUE(convert());
    const long rounding = head_of("910020");
    ASSERT_GT(rounding, 0);
    EXPECT_DOUBLE_EQ(number(rounding, "calcbedrag"), 0.03);
    EXPECT_EQ(text_of(rounding, "hoofdcode"), "999999");
    EXPECT_EQ(text_of(rounding, "aard_regel"), "9");
    EXPECT_EQ(text::rtrim(text_of(rounding, "tekst")),
              "Afrondingsverschillen omzetting gulden-euro");
    EXPECT_DOUBLE_EQ(locals().s_totaal + locals().s_subtot, 45.39) << "the old total converted";
}

// Back to guilders: 453,78 euros on a quantity of 3 give 3 x 333,33, and the cent that
// rounding loses is the euro-guilder difference item.
TEST_F(currency_conversion, back_to_guilders_the_difference_is_named_the_other_way)
{
    choose_currency("Euro");
    const long item = priced_item("010010", 3, 453.78);
    ASSERT_EQ(text::rtrim(text_of(item, "eenheid")), "m3");
    ASSERT_DOUBLE_EQ(number(item, "prijs"), 151.26);
    ASSERT_TRUE(convert(false));
    EXPECT_DOUBLE_EQ(number(item, "calcbedrag"), 999.99);
    EXPECT_EQ(locals().valuta_short, "gld");
    EXPECT_EQ(locals().valuta_long, "gulden");
    EXPECT_EQ(locals().valuta_sign, "f");
    const long rounding = head_of("910010");
    ASSERT_GT(rounding, 0);
    EXPECT_DOUBLE_EQ(number(rounding, "calcbedrag"), 0.01);
    EXPECT_EQ(text::rtrim(text_of(rounding, "tekst")),
              "Afrondingsverschillen omzetting euro-gulden");
    EXPECT_EQ(window.asked[0], "Omrekenen bestek naar guldens?: Werkelijk alle bedragen "
                               "omrekenen naar guldens?\r\nU kunt deze wijzigingen niet "
                               "ongedaan maken!");
}

// Money items (a currency unit, or a tail item) count their amount in their quantity: both
// are converted, also without an administration table, and provisional sums likewise.
TEST_F(currency_conversion, money_items_and_provisional_sums_convert_their_quantity_too)
{
    const long lump = priced_item("020010", 1000, 1000, "gld");
    const long tail = priced_item("918880", 500, 500, "EUR");
    const long stelpost = priced_item("950010", 220.37, 220.37, "EUR");
    ASSERT_TRUE(convert());
    EXPECT_DOUBLE_EQ(number(lump, "hoeveelhd"), 453.78);
    EXPECT_DOUBLE_EQ(number(lump, "calcbedrag"), 453.78);
    EXPECT_DOUBLE_EQ(number(lump + 1, "hoeveelhd"), 453.78) << "the item's text line follows";
    EXPECT_EQ(text_of(lump, "eenheid"), "EUR") << "a guilder unit names the new currency";
    EXPECT_DOUBLE_EQ(number(tail, "hoeveelhd"), 226.89);
    EXPECT_DOUBLE_EQ(number(tail, "calcbedrag"), 226.89);
    EXPECT_DOUBLE_EQ(number(stelpost, "hoeveelhd"), 100.00);
    EXPECT_DOUBLE_EQ(number(stelpost, "calcbedrag"), 100.00);
    EXPECT_EQ(head_of("910010"), 0) << "converted amounts leave no difference";
}

// The build-up: line prices (not a surcharge element's unit price 1), the old price in
// cents inside the text, a work package's amount, and the document's tariff list.
TEST_F(currency_conversion, build_up_prices_and_the_tariff_list_are_converted)
{
    const long item = priced_item("010010", 2, 25);
    const long line = add_line("010010", "T1", 2, {{"prijs", 12.50}});
    // Hand-made: the old price in cents at position 36 of the text, which only older
    // versions wrote.
    const std::string text = "Graafmachine" + std::string(23, ' ') + "    1250";
    const long old_store = add_line("010010", "T2", 1, {{"tekst", text}});
    // A work package whose one line makes its amount 44.07.
    const long package = add_line("010010", "WP1", 1, {{"aard_regel", "W"}});
    const std::string code = text::rtrim(text_of(package, "wpakket"));
    add_line("010010", "T3", 1, {{"wpakket", code}, {"prijs", 44.07}});
    // A surcharge element over the item added through its dialog.
    const long element = add_surcharge_element(window, item, "1", "010010", "010010", 10);
    ASSERT_EQ(text::rtrim(text_of(element, "aard_regel")), "O");
    const long tariff = tariff_row("T1"); // as the line's typed price stored it
    ASSERT_DOUBLE_EQ(number(package, "calcbedrag"), 44.07);
    ASSERT_TRUE(convert());
    EXPECT_DOUBLE_EQ(number(line, "prijs"), 5.67);
    EXPECT_EQ(text::substr(text_of(old_store, "tekst"), 36, 8), "     567");
    EXPECT_EQ(text::left(text_of(old_store, "tekst"), 12), "Graafmachine");
    EXPECT_DOUBLE_EQ(number(package, "calcbedrag"), 20.00);
    EXPECT_DOUBLE_EQ(number(element, "prijs"), 1);
    EXPECT_DOUBLE_EQ(number(tariff, "prijs"), 5.67);
    EXPECT_DOUBLE_EQ(number(tariff, "hoeveelhd"), 5.67);
}

// With the administration table open the document keeps five price decimals and its
// `insbedrag`; the administration's header, items, days, periods and claims are converted
// and its amount columns take five decimals without losing a position.
TEST_F(currency_conversion, with_an_administration_table_both_tables_are_converted)
{
    const long item = priced_item("010010", 3, 1000);
    priced_item("020010", 1000, 1000, "gld");
    xbase::table& a = open_administration(); // 1: header, 1 999,99
    tarnok::document::store_changed_price(a, this->item("010010"), day, 220.371); // 2
    tarnok::document::store_day_quantity(a, this->item("020010"), day, 220.37);   // 3 and 4
    tarnok::document::store_changed_price(a, this->item("020010"), day, 100);     // 4
    old_record("020010", 220.37, 0, true);                                        // 5
    tarnok::document::store_day_quantity(a, this->item("010010"), day, 2);        // 6, and 2
    fix_period(220.37, 44.07);                                                    // 7
    old_record("D001", 110.19, 1, false);                                         // 8
    ASSERT_TRUE(convert());
    EXPECT_EQ(locals().prijs_decimals, 5);
    ASSERT_TRUE(doc().has_field("insbedrag"));
    // 1 000 typed on 3 gives 3 x 333,33; 333,33 / 2,20371 = 151,25856 and 3 x 151,25856 =
    // 453,77568, of which the amount column keeps three decimals.
    EXPECT_NEAR(number(item, "calcbedrag"), 453.776, 1e-9);
    EXPECT_NEAR(number(item, "insbedrag"), 453.77568, 1e-9);
    EXPECT_NEAR(number(item, "prijs"), 151.25856, 1e-9);
    const int totaal = a.field_index("totaal"), hoeveelhd = a.field_index("hoeveelhd");
    EXPECT_EQ(a.field(totaal).decimals, 5);
    EXPECT_EQ(a.field(totaal).width, 18) << "13 positions before the point stay";
    EXPECT_EQ(a.field(hoeveelhd).decimals, 5);
    EXPECT_EQ(a.field(hoeveelhd).width, 19) << "widened by three";
    const auto at = [&a](long r, const char* f) {
        a.go(r);
        return a.get(f).as_number();
    };
    EXPECT_NEAR(at(1, "totaal"), 907.55589, 1e-9); // (999,99 + 1 000) / 2,20371
    EXPECT_NEAR(at(2, "hoeveelhd"), 100.0, 1e-9) << "the changed price";
    EXPECT_DOUBLE_EQ(at(2, "totaal"), 2) << "the quantity executed of no money item stays";
    EXPECT_DOUBLE_EQ(at(3, "hoeveelhd"), 100.00) << "a money item's day";
    EXPECT_DOUBLE_EQ(at(4, "totaal"), 100.00) << "a money item's amount executed";
    EXPECT_NEAR(at(4, "hoeveelhd"), 45.37802, 1e-9);
    EXPECT_DOUBLE_EQ(at(5, "totaal"), 100.00) << "a day's amount where older versions kept it";
    EXPECT_DOUBLE_EQ(at(5, "hoeveelhd"), 0);
    EXPECT_DOUBLE_EQ(at(6, "hoeveelhd"), 2) << "a quantity of a day of no money item stays";
    a.go(7);
    ASSERT_EQ(text::rtrim(a.get("post").as_string()), "0001");
    std::string old_amounts, new_amounts;
    for (const auto& [before, after] : std::vector<std::pair<double, double>>{{220.37, 100.00},
                                                                              {44.07, 20.00},
                                                                              {0, 0},
                                                                              {0, 0},
                                                                              {0, 0},
                                                                              {0, 0},
                                                                              {0, 0},
                                                                              {0, 0},
                                                                              {0, 0}}) {
        old_amounts += text::str(before, 15, 2);
        new_amounts += text::str(after, 15, 2);
    }
    EXPECT_EQ(a.get("opmerking").as_string(), new_amounts);
    EXPECT_EQ(a.get("bouwstof").as_string(), old_amounts);
    EXPECT_NEAR(at(8, "totaal"), 50.00204, 1e-9);
}

// A step that fails half-way puts the document, its administration and the settings back
// as they were before the question, and says so.
TEST_F(currency_conversion, a_failure_half_way_leaves_both_tables_as_they_were)
{
    failing_window failing;
    failing.answers = {true};
    make_engine(&failing);
    priced_item("010010", 3, 1000);
    priced_item("020010", 7, 100);
    add_line("010010", "T1", 2, {{"prijs", 12.50}});
    xbase::table& a = open_administration();
    tarnok::document::store_changed_price(a, item("010010"), day, 3);
    tarnok::document::store_day_quantity(a, item("010010"), day, 1);
    for (int fail_at : {3, 7}) { // in the document's rows, in the administration's
        SCOPED_TRACE(fail_at);
        failing.calls = 0;
        failing.fail_at = fail_at;
        failing.answers = {true};
        failing.told.clear();
        const auto document_before = image(doc()), admi_before = image(a);
        const double total = locals().s_totaal;
        EXPECT_FALSE(calc().euroconversie(true));
        EXPECT_EQ(image(doc()), document_before);
        EXPECT_EQ(image(s_.get(host_.alias + "admi")), admi_before);
        EXPECT_FALSE(doc().has_field("insbedrag"));
        EXPECT_EQ(locals().valuta_short, "gld");
        EXPECT_EQ(locals().prijs_decimals, 2);
        EXPECT_DOUBLE_EQ(locals().s_totaal, total);
        ASSERT_EQ(failing.told.size(), 1u);
        EXPECT_EQ(failing.told[0], "Omrekenen bestek naar euro's: Het omrekenen van de bedragen "
                                   "is mislukt: schijf vol\r\nHet bestek is teruggezet zoals "
                                   "het was.");
    }
    // Without a failure the same document converts.
    failing.fail_at = 0;
    failing.answers = {true};
    EXPECT_TRUE(calc().euroconversie(true));
    EXPECT_EQ(locals().valuta_short, "EUR");
}

} // namespace
} // namespace calc_test

#include "document_fixture.h"
#include "row_values.h"

#include "../app/program/catalogue_items.h"

#include "app/datafolder/index_rebuild.h"
#include "document/admi_check.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "window/views/view_switch.h"

#include "../calc/typed_item_figures.h"
#include "../saved_settings.h"

namespace document_test {
namespace {

class admi_check : public document_folder
{
protected:
    void SetUp() override
    {
        document_folder::SetUp();
        l = std::make_unique<tarnok::locals>(session_, host_, settings_);
    }

    // A client's 2010 bestek read in, with items typed through the window's engine: 100010
    // (m2, 12.5 at 20), the surcharge 910010 at 5 percent and 100020 (UR, 3 at 10), under the
    // heading 91 and the tail heading that the start gives every bestek.
    xbase::table& items()
    {
        namespace dc = tarnok::document;
        xbase::table& t = received_2010_document();
        sample_catalogue("2010");
        tarnok::typed_item_figures typed(session_, host_.alias, *l, data_);
        typed.type_new_item("100010", "m2", 12.5, 20);
        typed.type_new_item("100020", "UR", 3, 10);
        typed.type_new_item("910010", "", 0, 5);
        session_.select(host_.alias);
        // A percentage on an item outside the surcharge groups, as other packages leave
        // one: the check must not take it over.
        EXPECT_TRUE(dc::seek_row(t, "2310002000"));
        t.set("calcperc", 9.0);
        // A subtotal on the heading, as older versions kept one there, and the claims
        // part's title row of an older version: neither is an item with an amount.
        EXPECT_TRUE(dc::seek_row(t, "2391    00"));
        t.set("calcbedrag", 7.0);
        t.append_blank();
        t.set("bestekdeel", "27");
        t.set("regelnr", 1.0);
        t.set("tekstrtf", "oud");
        return session_.select(host_.alias);
    }

    // The tender amounts and percentages of the head rows, by line code, as typed.
    std::map<std::string, double> head_field(const std::string& field)
    {
        std::map<std::string, double> out;
        xbase::table& t = session_.get(host_.alias);
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "23" && t.get("regelnr").as_number() == 0)
                out[text::rtrim(t.get("indicatief").as_string())] = t.get(field).as_number();
        return out;
    }

    fs::path companion() const { return fs::path(host_.temporary + "admi.bwk"); }

    // A companion of an older layout: no `wijziging`, no `afgesloten`, narrow numbers.
    // Only older versions write it, field by field here; the check converts it.
    void old_companion(const std::vector<std::vector<value>>& rows)
    {
        fill_table(companion(),
                   xbase::parse_field_list("datum D; post C(6); totaal N(12,2); gereed L; "
                                           "dategereed D; chverr L; hoeveelhd N(10,2); "
                                           "verwacht N(16,3); opmerking M; afspraken M"),
                   rows);
    }

    // Rows of part `part` as "line code|wpakket|regelnr|text|unit|quantity|price|vat".
    std::vector<std::string> part_rows(const std::string& part)
    {
        std::vector<std::string> out;
        xbase::table& t = session_.get(host_.alias);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip()) {
            if (t.get("bestekdeel").as_string() != part) continue;
            out.push_back(text::rtrim(t.get("indicatief").as_string()) + "|" +
                          text::rtrim(t.get("wpakket").as_string()) + "|" +
                          text::str(t.get("regelnr").as_number(), 1) + "|" +
                          t.get("tekstrtf").as_string() + "|" +
                          text::rtrim(t.get("eenheid").as_string()) + "|" +
                          text::str(t.get("hoeveelhd").as_number(), 5, 2) + "|" +
                          text::str(t.get("prijs").as_number(), 5, 2) + "|" +
                          text::str(t.get("btw").as_number(), 1));
        }
        return out;
    }

    std::unique_ptr<tarnok::locals> l;
};

TEST_F(admi_check, an_older_companion_gets_its_fields_and_keeps_its_previous_file)
{
    items();
    const text::date d = text::date::from_ymd(2024, 3, 5);
    old_companion({{d, "000000", 0.0, true},
                   {d, "919990", 11.0, value(), value(), value(), 2.0},
                   {d, "929990", 12.0, value(), value(), value(), 3.0}});
    std::ofstream(host_.temporary + "admi.!01") << "an earlier copy";

    tarnok::testbestekadmi(session_, host_, *l, settings_);

    xbase::table& admi = session_.get(host_.alias + "admi");
    EXPECT_EQ(field_decl(admi, "wijziging"), "wijziging C(1)");
    EXPECT_EQ(field_decl(admi, "afgesloten"), "afgesloten L");
    EXPECT_EQ(field_decl(admi, "totaal"), "totaal N(15,2)");
    EXPECT_EQ(field_decl(admi, "hoeveelhd"), "hoeveelhd N(15,2)");
    EXPECT_TRUE(fs::exists(host_.temporary + "admi.!02"));
    EXPECT_EQ(bytes_from(host_.temporary + "admi.!01", 0), "an earlier copy");
    EXPECT_EQ(admi.reccount(), 3);
    EXPECT_TRUE(l->s_admin);
    EXPECT_FALSE(l->isreadonly);
    EXPECT_EQ(admi.order(), "dp");
    EXPECT_EQ(admi.recno(), 1);
    EXPECT_EQ(session_.selected_alias(), host_.alias);
}

TEST_F(admi_check, three_decimal_quantities_widen_to_sixteen)
{
    items();
    old_companion({{text::date::from_ymd(2024, 1, 1), "000000"}});
    l->admi_hoevdecimalen = 3;
    l->prijs_decimals = 5;
    tarnok::testbestekadmi(session_, host_, *l, settings_);
    xbase::table& admi = session_.get(host_.alias + "admi");
    EXPECT_EQ(field_decl(admi, "totaal"), "totaal N(16,5)");
    EXPECT_TRUE(fs::exists(host_.temporary + "admi.!01"));
}

TEST_F(admi_check, tail_figures_are_cleared_by_the_setting)
{
    const text::date d = text::date::from_ymd(2024, 3, 5);
    for (int ukakwr : {0, 1}) {
        session_.close_all();
        fs::remove_all(work_);
        fs::create_directories(work_);
        items();
        old_companion({{d, "000000", 0.0, false},
                       {d, "919990", 11.0, value(), value(), value(), 2.0},
                       {d, "929990", 12.0, value(), value(), value(), 3.0},
                       {d, "939990", 13.0},
                       {d, "949990", 14.0}});
        // The administration's setting as its properties leave it, saved with the start of
        // work and read again as an opening reads it.
        saved_settings::save_settings(*l, session_, host_.alias, [&](tarnok::locals& x) {
            x.admi_startdatum = d;
            x.admi_ukakwr = ukakwr;
        });
        l->Init();
        ASSERT_EQ(l->admi_ukakwr, ukakwr);
        tarnok::testbestekadmi(session_, host_, *l, settings_);
        EXPECT_FALSE(l->s_admin);
        xbase::table& admi = session_.get(host_.alias + "admi");
        std::map<std::string, double> totals;
        for (long n = 1; n <= admi.reccount(); ++n) {
            admi.go(n);
            totals[text::rtrim(admi.get("post").as_string())] = admi.get("totaal").as_number();
        }
        EXPECT_EQ(totals["919990"], 0) << ukakwr;
        EXPECT_EQ(totals["929990"], ukakwr ? 12 : 0) << ukakwr;
        EXPECT_EQ(totals["939990"], ukakwr ? 13 : 0) << ukakwr;
        EXPECT_EQ(totals["949990"], ukakwr ? 14 : 0) << ukakwr;
    }
}

TEST_F(admi_check, declarations_become_extra_claims_numbered_per_date)
{
    xbase::table& doc = items();
    // An older version's document had no claims part: its rows go, and the declarations are
    // taken over.
    doc.set_order("zp1");
    ASSERT_TRUE(tarnok::document::seek_row(doc, "27"));
    while (tarnok::document::seek_row(doc, "27"))
        doc.remove();
    const text::date d5 = text::date::from_ymd(2024, 3, 5), d6 = text::date::from_ymd(2024, 3, 6);
    const std::string long_text(120, 'x');
    // Declarations kept in the companion, the VAT code in `wijziging`: only older
    // versions wrote them there (claims now live in part 27), so they are laid down
    // field by field; the check turns them into claims.
    fill_table(companion(),
               xbase::parse_field_list("datum D; post C(6); wijziging C(1); totaal N(16,3); "
                                       "gereed L; afgesloten L; dategereed D; chverr L; "
                                       "hoeveelhd N(16,3); verwacht N(16,3); opmerking M; "
                                       "afspraken M"),
               {{d5, "000000", "", 0.0, true},
                {d5, "D00001", "2", 15.5, value(), value(), value(), value(), 2.0, value(),
                 "Graafwerk", " m3 "},
                {d5, "D00002", "", 8.0, value(), value(), value(), value(), 1.0, value(),
                 long_text, "st"},
                {d6, "D00003", "3", 3.0, value(), value(), value(), value(), 4.0, value(), "Kraan",
                 "uur"},
                {d6, "100010", "", 99.0}});
    tarnok::testbestekadmi(session_, host_, *l, settings_);
    const std::string x50(50, 'x'), x20(20, 'x');
    EXPECT_EQ(part_rows("27"), (std::vector<std::string>{
                                   "||0||| 0.00| 0.00|0",
                                   "||1|Extra declaraties|| 0.00| 0.00|0",
                                   "24030500|001|0||| 0.00| 0.00|0",
                                   "24030500|001|1|Graafwerk|m3| 2.00|15.50|2",
                                   "24030500|002|0||| 0.00| 0.00|0",
                                   "24030500|002|1|" + x50 + "|st| 1.00| 8.00|0",
                                   "24030500|002|2|" + x50 + "|st| 1.00| 8.00|0",
                                   "24030500|002|3|" + x20 + "|st| 1.00| 8.00|0",
                                   "24030600|001|0||| 0.00| 0.00|0",
                                   "24030600|001|1|Kraan|uur| 4.00| 3.00|3",
                               }));
    EXPECT_EQ(part_rows("29"),
              (std::vector<std::string>{"||0||| 0.00| 0.00|0", "||1|Kortingen|| 0.00| 0.00|0"}));

    // A second start finds part 27 filled: no claim is added twice, the titles are renewed.
    session_.close(host_.alias + "admi");
    tarnok::testbestekadmi(session_, host_, *l, settings_);
    EXPECT_EQ(part_rows("27").size(), 10u);
    EXPECT_EQ(part_rows("29").size(), 2u);
}

TEST_F(admi_check, the_companion_is_made_only_in_the_administration_module)
{
    items();
    tarnok::views::switch_module(*l, "BSTK");
    tarnok::testbestekadmi(session_, host_, *l, settings_);
    EXPECT_FALSE(fs::exists(companion()));
    EXPECT_FALSE(session_.used(host_.alias + "admi"));

    tarnok::views::switch_module(*l, "ADMI");
    tarnok::testbestekadmi(session_, host_, *l, settings_);
    ASSERT_TRUE(fs::exists(companion()));
    xbase::table& admi = session_.get(host_.alias + "admi");
    EXPECT_EQ(admi.mode(), xbase::open_mode::exclusive);
    EXPECT_TRUE(admi.has_tag("dp"));
    EXPECT_EQ(field_decl(admi, "hoeveelhd"), "hoeveelhd N(16,3)");

    // The tender amounts the engine gave are taken over on the items' head rows only, not
    // on the part's title rows ("").
    const auto typed = head_field("calcbedrag");
    ASSERT_GT(typed.at("10001000"), 0);
    ASSERT_GT(typed.at("91001000"), 0);
    EXPECT_EQ(head_field("admibedrag"),
              (std::map<std::string, double>{{"", 0.0},
                                             {"10001000", typed.at("10001000")},
                                             {"10002000", typed.at("10002000")},
                                             {"9     00", 0.0},
                                             {"91    00", 0.0},
                                             {"91001000", typed.at("91001000")}}));
    // Percentages only in groups 91 to 94 and 96; 100020 keeps none.
    EXPECT_EQ(head_field("admiperc"), (std::map<std::string, double>{{"", 0.0},
                                                                     {"10001000", 0.0},
                                                                     {"10002000", 0.0},
                                                                     {"9     00", 0.0},
                                                                     {"91    00", 0.0},
                                                                     {"91001000", 5.0}}));
    // Expected: a quantity item its quantities, an amount item and a tail item the
    // tender amount on both rows; "UR" is the tail of "EUR".
    std::map<std::string, double> expected;
    xbase::table& doc = session_.get(host_.alias);
    for (doc.go_top(); !doc.eof(); doc.skip())
        if (doc.get("bestekdeel").as_string() == "23")
            expected[text::rtrim(doc.get("indicatief").as_string()) + "|" +
                     std::to_string(int(doc.get("regelnr").as_number()))] =
                doc.get("verwacht").as_number();
    EXPECT_EQ(expected, (std::map<std::string, double>{{"10001000|0", 12.5},
                                                       {"10001000|1", 12.5},
                                                       {"10002000|0", typed.at("10002000")},
                                                       {"10002000|1", typed.at("10002000")},
                                                       {"9     00|0", 0.0},
                                                       {"9     00|1", 0.0},
                                                       {"91    00|0", 0.0},
                                                       {"91    00|1", 0.0},
                                                       {"91001000|0", typed.at("91001000")},
                                                       {"|0", 0.0},
                                                       {"|1", 0.0},
                                                       {"91001000|1", typed.at("91001000")}}));
}

TEST(declaration_lines, cut_at_blanks_within_fifty)
{
    const std::string x50(50, 'x');
    struct row
    {
        const char* why;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<row> rows = {
        {"short", "Graafwerk", {"Graafwerk"}},
        {"empty", "", {""}},
        {"exactly fifty", x50, {x50}},
        {"120 without blanks", std::string(120, 'x'), {x50, x50, std::string(20, 'x')}},
        {"blank dropped at the break",
         std::string(45, 'a') + " " + std::string(10, 'b'),
         {std::string(45, 'a'), std::string(10, 'b')}},
        {"blank at position 51 is not within fifty", x50 + " rest", {x50, " rest"}},
    };
    for (auto& r : rows)
        EXPECT_EQ(tarnok::declaration_lines(r.text), r.lines) << r.why;
}

} // namespace
} // namespace document_test

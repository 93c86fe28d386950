// The risk reports through the frame: the base data collected from the administration's
// risk records, the items' own shares and a framework document's calculation rows, listed
// by index product or by item; and the settlement of a risk period from the rows its
// preparation left, with product totals, the tail-cost surcharge and the grand total.

#include "app/datafolder/temp_tables.h"
#include "document/admi_item_records.h"
#include "document/typed_cells.h"
#include "platform/text/strings.h"
#include "tests/admin/price_index_values.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/reports/admin/dialog_prepared.h"
#include "tests/shipped_tables.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// The price-index products of the data folder: the publisher's codes the sample ships
// (`stanpl40`), of which the properties' risk page lists those below 10, and their working
// table (`stanpl50`).
void index_products(const fs::path& data)
{
    copy_shipped_tables(data, {"stanpl40", "stanpl50"});
}

struct base_data : report_fixture
{
    explicit base_data(int grouping, bool framework = false)
    {
        options.afdruk = "risicobasis";
        options.a_risicouitdraai = grouping;
        index_products(data);
        document();
        // The items typed with an estimate amount of 40.000,00 each, taken over by the
        // administration: a contract of 80.000,00.
        {
            typed_item_figures typed(session, window, data);
            for (const auto& [item, text] :
                 {std::pair{"110010", "Ontgraven"}, std::pair{"110020", "Aanvullen"}}) {
                EXPECT_NE(written_item(item, text), 0) << item;
                typed.type_amount(item, 40000);
            }
            prices_taken_over();
        }
        // The general share of wages typed on the risk page; a framework document gets its
        // risk columns from the same OK.
        // The window reads the framework flag beside the start of work.
        properties_ok([&](admin_info& i) {
            i.aanvang = text::date::from_ymd(2011, 5, 2);
            i.risico = true;
            i.raam = framework;
            ASSERT_EQ(i.risks.size(), 4u) << "the codes below 10";
            ASSERT_EQ(i.risks[0].indexcode, "01");
            i.risks[0].percentage = 2.5;
            i.risks[0].bedrag = 2000;
        });
        if (framework) {
            if (!doc().has_field("rrproduct")) {
                ADD_FAILURE() << "the properties added no risk columns";
                return;
            }
            // Tariff A102 (no master element) dropped on item 110020: the framework
            // document's line takes its product from the tariff number. Then product 03 is
            // chosen in its cell and an amount typed; item 110010 gets its own date typed.
            {
                typed_item_figures typed(session, window, data);
                if (drop_tariff(typed.engine(), session, window.alias, "A102", "110020", 4) == 0) {
                    ADD_FAILURE() << "the drop inserted no line";
                    return;
                }
                EXPECT_EQ(text::rtrim(doc().get("rrproduct").as_string()), "02");
                document::store_row_risk_product(doc(), &admi_table(), "03");
                document::store_row_risk_amount(doc(), &admi_table(), 400);
            }
            document::store_risk_date(row_at("11001000", 1), "01-06-2011");
        }
        // Contract variations of both items, as the administration's new-item command adds
        // them.
        EXPECT_NE(written_item("110010", "Meer ontgraven", true), 0);
        EXPECT_NE(written_item("110020", "Meer grond", true), 0);
        // The items' risk cells, typed on their text rows.
        xbase::table& a = admi_table();
        document::store_row_risk_product(row_at("11001000", 1), &a, "02");
        document::store_row_risk_amount(row_at("11001000", 1), &a, 1000);
        // The variation's changed price typed in its column: its agreed-price date where a
        // share would stand.
        {
            xbase::table& v = row_at("11001000", 1, "*");
            document::store_changed_price(
                a, {text::left(v.get("indicatief").as_string(), 6), v.get("versie_rb").as_string()},
                text::date::from_ymd(2012, 3, 5), 12.5);
        }
        // A product without an amount, and on the other variation an amount of a product
        // that is no index product.
        document::store_row_risk_product(row_at("11002000", 1), &a, "03");
        document::store_row_risk_product(row_at("11002000", 1, "*"), &a, "77");
        document::store_row_risk_amount(row_at("11002000", 1, "*"), &a, 50);
        session.select(window.alias);
        window_opened();
    }
};

TEST(admi_risk_base_data, grouped_by_product)
{
    base_data f(1);
    f.run();
    const std::vector<std::string> lines = f.lines_down(1);
    const std::string all = f.all_lines(1);
    const auto at = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    // the share on the contract's 80.000,00
    const auto loon = at("01 Loonkosten grond-, water- en wegenbouw"),
               general = at("- 80.000,00 2.000,00 2,50");
    ASSERT_LT(general, long(lines.size())) << all;
    EXPECT_EQ(general, loon + 1) << all;
    const auto brandstof = at("02 Gasolie voor materieel"),
               item = at("110010 Ontgraven 40.000,00 1.000,00 2,50");
    ASSERT_LT(item, long(lines.size())) << all;
    EXPECT_EQ(item, brandstof + 1) << all;
    EXPECT_GT(brandstof, general);
    for (const char* gone : {"Betonstaal", "Aanvullen", "50,00"})
        EXPECT_EQ(all.find(gone), std::string::npos) << gone << ": " << all;
    EXPECT_EQ(f.options.a_kop, "Basisgegevens risicoregeling");
}

TEST(admi_risk_base_data, grouped_by_item_and_a_framework_documents_own_rows)
{
    base_data f(2, true);
    f.run();
    const std::vector<std::string> lines = f.lines_down(1);
    const std::string all = f.all_lines(1);
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l == "-" || l.rfind("110010", 0) == 0 || l.rfind("110020", 0) == 0;
    });
    ASSERT_NE(first, lines.end()) << all;
    EXPECT_EQ(*first, "-") << "the general shares come first: " << all;
    EXPECT_TRUE(f.has_line_with("110010 Ontgraven 01-06-2011", 1)) << all;
    EXPECT_TRUE(f.has_line_with("03 Betonstaal en wapeningsnetten 40.000,00 400,00 1,00", 1))
        << all;
}

// The risk product and amount typed on an item's text row and on its contract variation's:
// each lands in the administration record of its own, the other untouched.
TEST(admi_risk_cells, an_item_and_its_variation_keep_their_own_records)
{
    report_fixture f;
    f.document();
    ASSERT_NE(f.written_item("110010", "Ontgraven"), 0);
    ASSERT_NE(f.written_item("110010", "Meer ontgraven", true), 0);
    struct typed
    {
        std::string versie_rb, product;
        double amount;
    };
    const std::vector<typed> cases{{"", "02", 1000}, {"*", "10", 250.5}};
    xbase::table& a = f.admi_table();
    for (const typed& c : cases) {
        document::store_row_risk_product(f.row_at("11001000", 1, c.versie_rb), &a, c.product);
        document::store_row_risk_amount(f.row_at("11001000", 1, c.versie_rb), &a, c.amount);
    }
    for (const typed& c : cases) {
        ASSERT_TRUE(document::go_item_record(a, {"110010", c.versie_rb}, false)) << c.versie_rb;
        const std::string agreed = a.get("afspraken").as_string();
        EXPECT_EQ(text::alltrim(text::substr(agreed, 1, 4)), c.product) << c.versie_rb;
        EXPECT_EQ(text::val(text::substr(agreed, 5, 15)), c.amount) << c.versie_rb;
    }
}

// A risk period settled from the rows its preparation leaves: a contract tendered on
// 1 February 2011 for 160.000,00 of items (310010 and 110010, 1200 m3 at 100,00) and
// 20.000,00 of tail costs (12,5 % typed on 910010), its general share of wages of 9.000,00
// on their 180.000,00 (5 %) typed on the properties' risk page, item 310010 (100 m3 at
// 400,00) with its asphalt share of 1.000,00 (2,5 %) in its risk cells and all of it
// processed on 1 March 2012, work begun on Wednesday 15 February 2012 and billing period 1
// from Monday 13 February to 13 March 2012 (its end typed) printed "Definitief". Wages stand
// at 100 in the tender month and at 110 in both months of the period, asphalt at 104 and
// then at 104 and 112,4.
struct settlement : dialog_prepared
{
    double prepared = 0;
    explicit settlement(bool with_period = true)
    {
        using text::date;
        options.afdruk = "risicoregeling";
        index_products(data);
        import_price_index(session, data,
                           {{2011, 2, "01", "100"},
                            {2012, 2, "01", "110"},
                            {2012, 3, "01", "110"},
                            {2011, 2, "10", "104"},
                            {2012, 2, "10", "104"},
                            {2012, 3, "10", "112,4"}});
        document();
        {
            EXPECT_NE(written_item("110010", "Ontgraven", "m3", "V"), 0);
            EXPECT_NE(written_item("310010", "Asfalt leggen", "m3", "V"), 0);
            EXPECT_NE(written_item("910010", "Eenmalige kosten", "", "V"), 0);
            typed_item_figures typed(session, window, data);
            typed.type_quantity("110010", 1200);
            typed.type_unit_price("110010", 100);
            typed.type_quantity("310010", 100);
            typed.type_unit_price("310010", 400);
            typed.type_unit_price("910010", 12.5);
            prices_taken_over();
        }
        const date begun = date::from_ymd(2012, 2, 15);
        work_from(begun, 4);
        ds.data_folder = data;
        properties_ok([&](admin_info& i) {
            i.aanbesteding = date::from_ymd(2011, 2, 1);
            i.aanvang = begun;
            i.risico = true;
            ASSERT_EQ(i.risks.size(), 4u);
            i.risks[0].bedrag = 9000;
        });
        // Item 310010's risk cells typed on its text row.
        document::store_row_risk_product(row_at("31001000", 1), &admi_table(), "10");
        document::store_row_risk_amount(row_at("31001000", 1), &admi_table(), 1000);
        processed("310010", date::from_ymd(2012, 3, 1), 100);
        if (with_period) {
            view.clock = date::from_ymd(2012, 3, 13);
            prepare_statement(
                "termijnstaat",
                [&](statement_print& p) {
                    p.choose_period(1);
                    p.page.einddatum = date::from_ymd(2012, 3, 13);
                },
                print_view::print);
            EXPECT_EQ(object->getlaatstetermijn(window.alias + "admi"), 1);
            object.reset();
            for (const char* copy : {"zp", "admi"})
                if (session.used(copy)) session.close(copy);
            rows = print_rows{};
            options.afdruk = "risicoregeling";
        }
        print_copies();
        // The open window's totals, as its print hands them to the preparation and to the
        // report.
        window_opened();
        EXPECT_EQ(window_settings->s_totaaladmi, 160000);
        EXPECT_EQ(window_settings->s_subtotadmi, 20000);
        administration([&](admi_object& a, locals&) {
            prepared = a.initreportrisicoregeling(false, true, 0);
        });
    }
};

TEST(admi_risk_settlement, lines_products_the_tail_surcharge_and_the_total)
{
    for (const bool guilders : {false, true}) {
        settlement f;
        // The currency chosen on the document's properties, the window opened again; the
        // totals carry its sign.
        f.currency(guilders ? "Gulden" : "Euro");
        f.window_opened();
        const std::string sign = guilders ? "f" : "EUR";
        // Wages 10 % up over the period's 30 days of its 40.000,00 at 5 %: 200,00; asphalt
        // unchanged in February and 8,4 / 104 up in March, 13 days of 40.000,00 at 2,5 %:
        // 35,00.
        EXPECT_NEAR(f.prepared, 235.00, 1e-6);
        f.run();
        const std::string all = f.all_lines(1);
        for (const std::string& line :
             {std::string("01 Loonkosten grond-, water- en wegenbouw"),
              std::string("Totaal 200,00"), std::string("Toeslag staartkosten 12,5% 25,00"),
              "Totaal Loonkosten grond-, water- en wegenbouw " + sign + " 225,00",
              std::string("10 Asfaltmengsels, geleverd op het werk"),
              std::string("310010 Asfalt leggen"),
              std::string("01-03-2012 - 13-03-2012 : * 0,0250 * * 40.000,00 = 35,00"),
              "Totaal Asfaltmengsels, geleverd op het werk " + sign + " 35,00",
              "Totaal te verrekenen " + sign + " 260,00"})
            EXPECT_TRUE(f.has_line_with(line, 1)) << line << "\n" << all;
        EXPECT_TRUE(f.has_line_with("112,4 - 104,0", 1)) << all;
        EXPECT_TRUE(f.has_line_with("13-02-2012 - 29-02-2012 : * 0,0250 * * 40.000,00 = 0,00", 1))
            << "equal indexes: " << all;
        EXPECT_EQ(f.lines_with("Toeslag", 1).size(), 1u) << "no surcharge from product 10 on";
        EXPECT_TRUE(f.has_line_with(
            guilders ? "meer dan f. 1000,00 bedraagt." : "meer dan EUR 500,00 bedraagt.", 1))
            << all;
    }
}

TEST(admi_risk_settlement, without_rows_the_heading_only)
{
    settlement f(false); // no fixed period: nothing to settle
    EXPECT_EQ(f.prepared, 0);
    f.run();
    EXPECT_FALSE(f.has_line_with("Totaal", 1));
    EXPECT_TRUE(f.has_line_with("Verrekening risicoregeling periode", 1)) << f.all_lines(1);
}

} // namespace
} // namespace tarnok

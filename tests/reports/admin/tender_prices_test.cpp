// The tender prices through the frame, drawn from the live document table and its
// administration: the general data with the surcharge percentages, the table without
// variations, sub-items and budget items, the subtotal before the tail, the contract sum
// with VAT and the signature box.

#include "document/settings_rows.h"
#include "platform/text/strings.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/received_d83.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

namespace tarnok {
namespace {

// An item typed in: its number (a heading when shorter than six), text, unit and
// settlement code "V"; the quantity typed in the calculation, a surcharge percentage in
// its price column; the administration's amount typed once the prices are taken over.
struct typed_t
{
    std::string number, text, unit;
    double quantity = 0, admi = 0, perc = 0;
};

struct tender : report_fixture
{
    std::vector<typed_t> items;
    double security = 5;
    bool client_signs = false;
    std::string made_from = "dbstk2015"; // the template of the new document
    // Typed over the stored rows after the dialog's save, when not empty: texts the
    // dialog never writes (a security that is no number, no signature flag), which the
    // print reads as it finds them.
    std::string security_text, signature_text;

    tender()
    {
        options.afdruk = "inschrijfprijzen";
        options.a_kop = "Inschrijfprijzen (termijnbegroting)";
        host.today = 20121001;
        // The total of the one-time costs is the engine's sum of the 91 items: its cell
        // takes no typing.
        items = {{"11", "Grondwerk", "", 0, 0, 0},
                 {"110010", "Ontgraven", "m3", 1000, 100000, 0},
                 {"110011", "Deelpost", "m3", 1, 77, 0},
                 {"990010", "Budget", "m3", 1, 555, 0},
                 {"910010", "Eenmalige kosten", "EUR", 0, 15500, 0},
                 {"919990", "Staartkosten", "EUR", 0, 0, 0},
                 {"929990", "Uitvoering", "EUR", 0, 4500, 0},
                 {"939990", "Algemeen", "EUR", 0, 6000, 0},
                 {"949990", "Winst", "EUR", 0, 5000, 0}};
    }
    void build(const std::function<void()>& admi = {})
    {
        document(true, made_from);
        for (const typed_t& i : items)
            if (i.number.size() < 6)
                ASSERT_NE(written_heading(i.number, i.text), 0) << i.number;
            else
                ASSERT_NE(written_item(i.number, i.text, i.unit, "V"), 0) << i.number;
        {
            typed_item_figures typed(session, window, data);
            for (const typed_t& i : items) {
                if (i.quantity != 0) typed.type_quantity(i.number, i.quantity);
                if (i.perc != 0) typed.type_unit_price(i.number, i.perc);
            }
        }
        // The general data as typed into the administration's properties and saved.
        properties_ok([&](admin_info& i) {
            i.omschrijving = "Dijkverzwaring Noord";
            i.besteknummer = "OBJ-77";
            i.versie = 3;
            i.aanbesteding = text::date::from_dmy("01-02-2012");
            i.aanvang = text::date::from_dmy("05-03-2012");
            i.oplevering = text::date::from_dmy("30-11-2012");
            i.risico = true;
            i.zekerperc = security;
            i.client_signs = client_signs;
        });
        xbase::table& d = doc();
        for (const auto& [key, typed] :
             {std::pair{"03020007", &security_text}, std::pair{"03020015", &signature_text}})
            if (!typed->empty()) {
                ASSERT_TRUE(document::find_settings_row(d, key));
                document::put_settings_text(d, 1, long(typed->size()), *typed);
            }
        // The administration's amounts as the user typed them after the tender prices
        // were taken over.
        {
            typed_item_figures typed(session, window, data);
            for (const typed_t& i : items)
                if (i.admi != 0) typed.type_admi_amount(i.number, i.admi);
        }
        session.select(window.alias);
        // A contract variation, as the administration's new-item command adds one.
        ASSERT_NE(written_item("110020", "Wijziging", true), 0);
        if (admi) admi();
        window_opened();
    }
    // The client typed into the administration's properties.
    void header(const std::string& client)
    {
        properties_ok([&](admin_info& i) { i.opdrachtgever = client; });
    }
    std::string everything()
    {
        std::string all;
        for (int p = 1; p <= pages(); ++p)
            all += all_lines(p) + "\n";
        return all;
    }
    int page_of(const std::string& t)
    {
        for (int p = 1; p <= pages(); ++p)
            if (has_line_with(t, p)) return p;
        return 0;
    }
};

TEST(admi_tender_prices, the_surcharges_of_the_tail_items_on_the_direct_total)
{
    tender f;
    f.build([&] { f.header("Waterschap\r\nPostbus 1\r\nDelft"); });
    f.run();
    const std::string all = f.all_lines(1);
    for (const char* line :
         {"Verhoging i.v.m. verrekenprijs: 11.0%", "Uitvoeringskosten: 4.5%",
          "Algemene kosten: 6.0%", "Winst en risico: 5.0%",
          "winst en risico voor termijnen: 15.5%", "DATUM AANBESTEDING", "01-02-2012",
          "05-03-2012", "30-11-2012", "is van toepassing", "Voorlopig versienr. 3",
          "5.00 % van de aannemingssom", "4 weken per termijn", "Dijkverzwaring Noord", "OBJ-77"})
        EXPECT_TRUE(f.has_line_with(line, 1)) << line << "\n" << all;
    EXPECT_FALSE(f.has_line_with("binnen", 1));
    EXPECT_EQ(f.lines_with("OPDRACHTGEVER", 1).size(), 1u) << "captions in capitals";
    for (const char* line : {"Waterschap", "Postbus 1", "Delft"})
        EXPECT_TRUE(f.has_line_with(line, 1)) << line;
}

TEST(admi_tender_prices, spreadsheet_output_offered_only_with_the_spreadsheet_grid)
{
    for (bool flexcell : {false, true}) {
        tender f;
        // the program-wide switch of the spreadsheet grid
        f.prepare = [flexcell](admi_report_run& run) { run.flexcell = flexcell; };
        f.build();
        f.run();
        EXPECT_EQ(f.job.exceluitvoer, flexcell) << "flexcell " << flexcell;
    }
}

TEST(admi_tender_prices, a_sub_order_lists_its_three_first_lines_in_order)
{
    tender f;
    f.items = {{"110010", "Ontgraven", "m3", 10, 1000, 0},
               {"918870", "Staart", "EUR", 0, 0, -2},
               {"929990", "Staart", "EUR", 0, 0, 3},
               {"939990", "Staart", "EUR", 0, 0, 4},
               {"949990", "Staart", "EUR", 0, 0, 5}};
    // A new document from the sub-order template.
    f.made_from = "2010 deelopdracht";
    f.build();
    f.run();
    const std::vector<std::string> lines = f.line_texts(1);
    std::vector<std::string> first;
    for (const std::string& l : lines)
        if (l.find("binnen") != std::string::npos || l.find("buiten") != std::string::npos ||
            l.rfind("Korting:", 0) == 0)
            first.push_back(l);
    ASSERT_EQ(first.size(), 3u) << f.all_lines(1);
    EXPECT_EQ(first[0], "Verhoging i.v.m. verrekenprijs binnen overeenkomt: 10.0%");
    EXPECT_EQ(first[1], "Verhoging i.v.m. verrekenprijs buiten overeenkomt: 12.0%");
    EXPECT_EQ(first[2], "Korting: -2.0%");
    EXPECT_TRUE(f.has_line_with("winst en risico voor termijnen: 12.0%", 1));
}

TEST(admi_tender_prices, a_fixed_raise_replaces_the_settlement_surcharge)
{
    for (int decimals : {2, 5}) {
        tender f;
        // Five decimals as a document the administration converted to euros holds them,
        // saved by its window.
        f.build([&] {
            f.administration([&](admi_object&, locals& l) {
                l.prijs_decimals = decimals;
                l.save();
            });
        });
        // "Verhoging i.v.m. verrekenprijs" entered in the open window's properties
        f.properties_ok([](admin_info& i) {
            i.ophoog = 1;
            i.ophoogperc = 7.5;
        });
        f.run();
        EXPECT_TRUE(f.has_line_with("Verhoging i.v.m. verrekenprijs: 7.5%", 1));
        const int page = f.page_of("Ontgraven");
        ASSERT_GT(page, 1);
        const std::string raised = decimals == 2 ? "107,50" : "107,50000";
        const std::vector<std::string> line = f.lines_with("Ontgraven", page);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NE(line[0].find(raised), std::string::npos) << line[0];
    }
}

// The raise lives in the window's settings until the window saves them into the document;
// the weeks chosen beside it decide whether that row is written and read at all.
TEST(admi_tender_prices, a_fixed_raise_is_kept_when_the_document_is_saved_and_opened)
{
    const struct
    {
        int weeks, raise; // weeks chosen, 1 the raise typed by hand
        double perc;
        const char* shown;
        const char* price; // the raised unit price of "Ontgraven"
    } cases[] = {
        {1, 1, 7.5, "Verhoging i.v.m. verrekenprijs: 7.5%", "107,50"},
        {4, 1, 12, "Verhoging i.v.m. verrekenprijs: 12.0%", "112,00"},
        {4, 0, 7.5, "Verhoging i.v.m. verrekenprijs: 11.0%", "111,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        tender f;
        f.build();
        f.properties_ok([&](admin_info& i) {
            i.weken = c.weeks;
            i.ophoog = c.raise;
            i.ophoogperc = c.perc;
        });
        // Saved as the window saves its settings, the table closed and opened again.
        f.session.select(f.window.alias);
        f.window_settings = nullptr;
        f.opened_settings->save();
        f.opened_settings.reset();
        f.session.close(f.window.alias);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        f.session.open(f.window.temporary + ".bst", f.window.alias, o);
        f.session.select(f.window.alias).set_order(document::tag_zp1);
        EXPECT_EQ(f.window_opened().admi_wekenpertermijn, c.weeks);
        f.run();
        EXPECT_TRUE(f.has_line_with(c.shown, 1)) << f.all_lines(1);
        const int page = f.page_of("Ontgraven");
        ASSERT_GT(page, 1);
        const std::vector<std::string> line = f.lines_with("Ontgraven", page);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NE(line[0].find(c.price), std::string::npos) << line[0];
    }
}

TEST(admi_tender_prices, security_reads_the_first_six_characters_as_a_number)
{
    const struct
    {
        double typed;
        const char* stored; // typed over the stored text; none: as the dialog stores it
        const char* shown;
    } cases[] = {
        {0, "", "bankgarantie"},
        {0, "      ", "bankgarantie"},
        {0, "000000", "bankgarantie"},
        {0, "abc   ", "bankgarantie"},
        {5, "", "5.00 % van de aannemingssom"},
        {5, "5     ", "5 % van de aannemingssom"},
    };
    for (const auto& c : cases) {
        tender f;
        f.security = c.typed;
        f.security_text = c.stored;
        f.build();
        f.run();
        EXPECT_TRUE(f.has_line_with(c.shown, 1)) << c.typed << " '" << c.stored << "'\n"
                                                 << f.all_lines(1);
    }
}

TEST(admi_tender_prices, memo_lines_of_the_client)
{
    const std::pair<std::string, std::size_t> cases[] = {
        {"Waterschap\r\nPostbus 1\r\nDelft", 3},
        {"", 1},
        {std::string(170, 'x'), 3},
    };
    for (const auto& [memo, values] : cases) {
        tender f;
        f.build([&] { f.header(memo); });
        f.run();
        // the value lines between the caption and the next caption
        const std::vector<std::string> lines = f.line_texts(1);
        const auto at = std::find(lines.begin(), lines.end(), "OPDRACHTGEVER");
        const auto next = std::find(lines.begin(), lines.end(), "AANNEMER");
        ASSERT_NE(at, lines.end());
        ASSERT_NE(next, lines.end());
        // an empty value line prints no word: count the rows by their y instead
        std::size_t printed = std::size_t(next - at - 1);
        if (memo.empty()) {
            EXPECT_EQ(printed, 0u);
        } else
            EXPECT_EQ(printed, values) << f.all_lines(1);
    }
}

TEST(admi_tender_prices, general_data_alone)
{
    tender f;
    f.options.a_inschralleenvoorblad = 1;
    f.build();
    f.run();
    EXPECT_EQ(f.pages(), 1);
    EXPECT_FALSE(f.has_line_with("Ontgraven"));
    EXPECT_FALSE(f.has_line_with("Aannemer:"));
}

TEST(admi_tender_prices, the_table_its_subtotal_contract_sum_and_vat)
{
    tender f;
    f.build();
    f.run();
    const std::string all = f.everything();
    for (const char* gone : {"Deelpost", "Budget", "Wijziging"})
        EXPECT_EQ(all.find(gone), std::string::npos) << gone << "\n" << all;
    const int item = f.page_of("Ontgraven");
    const int transport = f.page_of("TRANSPORT SUBTOTAAL");
    const int tail = f.page_of("Staartkosten");
    ASSERT_GT(item, 1) << all;
    EXPECT_GT(transport, item) << all;
    EXPECT_EQ(tail, transport);
    EXPECT_TRUE(f.has_line_with("Ontgraven m3 1.000,00 V 100,00 100.000,00 111,00", item))
        << f.all_lines(item);
    EXPECT_TRUE(f.has_line_with("SUBTOTAAL 100.000,00", item)) << all;
    EXPECT_TRUE(f.has_line_with("Aannemingssom exclusief omzetbelasting 131.000,00")) << all;
    EXPECT_TRUE(f.has_line_with("21,0%")) << all;
    // the amount ends on the closing rule of its column
    const auto& words = f.words();
    const auto w = std::find_if(words.begin(), words.end(),
                                [](const auto& b) { return b.text == "100.000,00"; });
    ASSERT_NE(w, words.end());
    EXPECT_NEAR(w->x_max, f.before_stop(f.r.ibedrag + 1), 1.0);
    EXPECT_EQ(f.r.iclose, 10);
}

TEST(admi_tender_prices, without_vat_the_table_closes_after_the_settlement_price)
{
    tender f;
    f.options.a_btw = 0;
    f.build();
    f.run();
    EXPECT_EQ(f.r.iclose, 9);
    EXPECT_FALSE(f.has_line_with("BTW"));
    EXPECT_TRUE(f.has_line_with("Aannemingssom exclusief omzetbelasting"));
}

TEST(admi_tender_prices, the_high_rate_on_the_engine_clock)
{
    struct
    {
        int today;
        bool d831;
        const char* rate;
    } cases[] = {
        {20120930, false, "19,0%"}, {20121001, false, "21,0%"}, {20121001, true, "16,0%"}};
    for (const auto& c : cases) {
        tender f;
        f.host.today = c.today;
        if (c.d831) {
            const fs::path read = d83_test::received_d83(f.folder.path().toStdString(), f.data);
            ASSERT_FALSE(read.empty());
            f.made_from = fs::path(read).replace_extension().string();
        }
        f.build();
        f.run();
        EXPECT_TRUE(f.has_line_with(c.rate)) << c.today << " " << c.d831 << "\n" << f.everything();
    }
}

TEST(admi_tender_prices, the_client_signs_only_when_asked)
{
    const struct
    {
        bool signs;
        const char* stored; // typed over the stored flag; none: as the dialog stores it
    } cases[] = {{false, ""}, {true, ""}, {false, " "}};
    for (const auto& c : cases) {
        tender f;
        f.client_signs = c.signs;
        f.signature_text = c.stored;
        f.build();
        f.run();
        EXPECT_TRUE(f.has_line_with("Aannemer:", f.pages()));
        EXPECT_EQ(f.has_line_with("Opdrachtgever:", f.pages()), c.signs)
            << c.signs << " '" << c.stored << "'";
    }
}

TEST(admi_tender_prices, spreadsheet_cells_by_sheet_and_the_same_text_in_every_locale)
{
    std::string first;
    const char* locales[] = {nullptr, nullptr, "C", "nl_NL.UTF-8"};
    for (int n = 0; n < 4; ++n) {
        if (locales[n]) std::setlocale(LC_ALL, locales[n]);
        tender f;
        f.cells.open = true;
        f.build();
        f.run();
        auto on = [&](const char* sheet) {
            return std::count_if(f.cells.rows.begin(), f.cells.rows.end(),
                                 [&](const report_cell& c) { return c.tab_name == sheet; });
        };
        EXPECT_GT(on("Algemene gegevens"), 0);
        EXPECT_GT(on("Inschrijfprijzen"), 0);
        EXPECT_EQ(on("Ondertekening"), 0);
        const auto voor =
            std::find_if(f.cells.rows.begin(), f.cells.rows.end(), [](const report_cell& c) {
                return c.value.find("Voor akkoord") != std::string::npos;
            });
        EXPECT_EQ(voor, f.cells.rows.end()) << "the signature page is no spreadsheet output";
        const std::string all = f.everything();
        std::setlocale(LC_ALL, "C");
        if (n == 0)
            first = all;
        else
            EXPECT_EQ(all, first) << (locales[n] ? locales[n] : "again");
    }
}

} // namespace
} // namespace tarnok

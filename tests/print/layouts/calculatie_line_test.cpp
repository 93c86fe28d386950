// The estimate's item and build-up lines drawn through a real job, read back from its PDF:
// which columns each kind of row fills, where, and the amount it returns.

#include "print/layouts/calculatie_line.h"
#include "tests/print/layouts/agreement_document.h"
#include "tests/print/layouts/engine_document.h"
#include "tests/print/layouts/layout_fixture.h"

#include "../../content/received_bestek.h"
#include "../../document/adjusted_tender_prices.h"
#include "../../grid/sample_plans.h"
#include "../../plans/retyped_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace tarnok {
namespace {

struct head_values
{
    double hoeveelhd = 0;
    std::string eenheid, code;
    double calcbedrag = 0, prijs = 0, calcperc = 0;
};

print_row head(const std::string& number, const head_values& v, const std::string& text)
{
    print_row h{"23", number + "00"};
    h.hoeveelhd = v.hoeveelhd;
    h.eenheid = v.eenheid;
    h.code_hvh = v.code;
    h.calcbedrag = v.calcbedrag;
    h.prijs = v.prijs;
    h.calcperc = v.calcperc;
    h.tekstrtf = text;
    return h;
}
print_row text_line(const std::string& number, const std::string& text, double regelnr = 1,
                    const std::string& pos = "00")
{
    print_row l{"23", number + pos};
    l.regelnr = regelnr;
    l.tekstrtf = text;
    return l;
}
struct estimate : layout_fixture
{
    // The document behind the print table, where the rows of a case come from it.
    engine_document<> document;
    calc& engine = document.engine;
    explicit estimate(calc_settings engine_settings = {},
                      const engine_document<>::made_document& made = {})
        : document(engine_settings, made)
    {
        host.engine = &engine;
        host.session = &document.s;
        host.alias = document.host.alias;
    }
    // The estimate table, then every row of line number 1 or more printed one line apart
    // as the builder does; the sum of what they return.
    double print(std::vector<print_row> rows, bool llnietprinten = false)
    {
        if (!started_) start("calculatie", 1, "CALC");
        started_ = true;
        this->rows.open = true;
        this->rows.rows = std::move(rows);
        // The document's record is not the print's: the engine must be put on each row's.
        document.table().go_top();
        double sum = 0;
        for (std::size_t i = 0; i < this->rows.rows.size(); ++i) {
            if (this->rows.rows[i].regelnr < 1) continue;
            this->rows.current = i;
            sum += calculatieregel(job, llnietprinten);
        }
        return sum;
    }
    void restart() { started_ = false; }
    bool started_ = false;
};

// The print rows of the head and text rows of item `number` in the document.
std::vector<print_row> typed_rows(estimate& f, const std::string& number)
{
    std::vector<print_row> rows;
    for (const print_row& r : f.document.rows_of(number))
        if (r.indicatief == number + "00") rows.push_back(r);
    return rows;
}

// Item `number` entered in the document: its unit chosen, its quantity and price typed
// (none when 0), or in money its amount; its text typed on its head and text rows, then
// its settlement code chosen (none when empty). The print rows of those two rows.
std::vector<print_row> typed_item(estimate& f, const std::string& number, const std::string& unit,
                                  double quantity, double price, const std::string& text,
                                  double amount = 0, const std::string& code = {})
{
    engine_document<>& d = f.document;
    d.item(number, unit, quantity, price);
    if (amount != 0)
        typed_item_figures(d.s, d.host.alias, d.l, d.engine).type_amount(number, amount);
    for (double line : {0.0, 1.0})
        EXPECT_TRUE(retype_row(d.table(), "23" + number + "00", text, line)) << number;
    if (!code.empty()) document::store_settlement_code(d.table(), code);
    return typed_rows(f, number);
}
// The content of the document window with its caret at `caret` in the row edited.
struct caret_window : quiet_content_window
{
    long caret = -1;
    long caret_line_start() override { return caret; }
};

// The first text row of item `number` typed over by `typed`, then split where the caret
// stands at `caret`: the rest goes on in a row of its own.
void split_text_row(estimate& f, const std::string& number, const std::string& typed, long caret)
{
    engine_document<>& d = f.document;
    ASSERT_TRUE(retype_row(d.table(), "23" + number + "00", typed, 1)) << number;
    caret_window window;
    window.caret = caret;
    tarnok::plan_window plan_view;
    plans content(d.s, d.host, d.l, window, plan_view, window_plan_operations::sample_folder());
    EXPECT_TRUE(content.splitsvrijepost()) << number;
    d.s.select(d.host.alias);
}

std::vector<print_row> typed_amount(estimate& f, const std::string& number, double amount,
                                    const std::string& text)
{
    return typed_item(f, number, "", 0, 0, text, amount);
}

// A word and where a reader finds it: ending 0.15 cm (0.1 cm) before the column's end, or
// starting at its stop, or at any x but on the page.
struct seen
{
    std::string text;
    std::function<double(estimate&)> x; // points; empty: anywhere
    bool right_edge = true;
};
using column = int rawprint::*;
seen in(column c, const std::string& text, double gap = 0.15)
{
    return {text, [c, gap](estimate& f) { return f.before_stop(f.r.*c + 1, gap); }};
}
seen at(column c, const std::string& text)
{
    return {text, [c](estimate& f) { return f.at_stop(f.r.*c); }, false};
}

struct line_case
{
    const char* why;
    std::function<void(estimate&)> setup;
    std::function<std::vector<print_row>(estimate&)> rows;
    std::vector<seen> words;
    std::vector<std::string> absent;
    double amount;
    std::vector<column> empty = {}; // columns in which no figure ends
    engine_document<>::made_document made = {}; // none: the stand-alone estimate
};

TEST(estimate_line, each_kind_of_row_fills_its_columns_and_returns_its_amount)
{
    const std::vector<line_case> cases = {
        {"an item prints number, unit, quantity, code, VAT, price and amount",
         [](estimate&) {},
         [](estimate& f) {
             return typed_item(f, "010200", "m3", 120, 12.75, "Grond ontgraven", 0, "V");
         },
         {at(&rawprint::ipostnr, "010200"),
          at(&rawprint::ieenheid, "m3"),
          in(&rawprint::ihoeveelhd, "120,00"),
          at(&rawprint::icode_hvh, "V"),
          in(&rawprint::iprijs, "12,75"),
          in(&rawprint::ibedrag, "1.530,00"),
          {"1", [](estimate& f) { return f.at_stop(f.r.ibtw + 1); }}},
         {},
         1530},
        {"an item 95 prices 1,00 in the currency with code V and its quantity as amount",
         [](estimate&) {},
         [](estimate& f) { return typed_amount(f, "950100", 250, "Stelpost"); },
         {in(&rawprint::iprijs, "1,00"), at(&rawprint::ieenheid, "EUR"),
          at(&rawprint::icode_hvh, "V"), in(&rawprint::ihoeveelhd, "250,00"),
          in(&rawprint::ibedrag, "250,00")},
         {},
         250},
        {"an item 95 read from a client's bestek prints 1,00 in the currency with code V and "
         "its quantity as amount",
         [](estimate&) {},
         [](estimate& f) {
             std::vector<print_row> rows = typed_rows(f, "950100");
             EXPECT_TRUE(!rows.empty() && rows[0].hoeveelhd == 250 && rows[0].calcbedrag == 250)
                 << "read with its quantity, which the start makes its amount";
             return rows;
         },
         {in(&rawprint::iprijs, "1,00"), at(&rawprint::ieenheid, "EUR"),
          at(&rawprint::icode_hvh, "V"), in(&rawprint::ihoeveelhd, "250,00"),
          in(&rawprint::ibedrag, "250,00")},
         {},
         250,
         {},
         // The client's RAW text bestek: its reader keeps the 95 item's quantity.
         [](const std::filesystem::path& file, const document_settings&) {
             received_raw_text(
                 file, bestek_2005_records_of(
                           {{"95010000", "00", "Stelpost", "950100", "00", "", 0, "0"},
                            {"95010000", "01", "Stelpost", "950100", "00", "", 250, "1"}}));
         }},
        {"an item 95 whose quantity has no amount takes the quantity as amount",
         [](estimate&) {},
         [](estimate&) {
             // Hand-made: no document a window opened is so, as its start gives a provisional
             // sum's head its quantity as amount (the case above); the print does not rely on
             // that and prices the quantity itself.
             return std::vector<print_row>{head("950100", {250, "", "", 0, 0, 0}, "Stelpost"),
                                           text_line("950100", "Stelpost")};
         },
         {in(&rawprint::iprijs, "1,00"), at(&rawprint::ieenheid, "EUR"),
          at(&rawprint::icode_hvh, "V"), in(&rawprint::ihoeveelhd, "250,00"),
          in(&rawprint::ibedrag, "250,00")},
         {},
         250},
        {"a 91 item below 919 of a bestek puts EUR and its amount at its text's end",
         [](estimate&) {},
         [](estimate& f) { return typed_amount(f, "910100", 1500, "Eenmalige kosten"); },
         {{"EUR", [](estimate& f) { return f.pt(f.r.calcx(f.r.tabs23(f.r.i23tekst + 1) - 3)); },
           false},
          {"1.500,00",
           [](estimate& f) { return f.pt(f.r.calcx(f.r.tabs23(f.r.i23tekst + 1) - 0.2)); }}},
         {"1,00"},
         1500},
        {"in an agreement of 2010 the 91 item's amount stands in the amount column",
         [](estimate& f) { f.host.v = read_values(framework_agreement, "2010-01", f.host.v); },
         [](estimate& f) { return typed_amount(f, "910100", 1500, "Eenmalige kosten"); },
         {in(&rawprint::ibedrag, "1.500,00")},
         {"EUR"},
         1500},
        {"a 92 item of a 2015 agreement shows %, its percentage and the framework sums",
         [](estimate& f) {
             f.host.v = read_values(framework_agreement, "2015-01", f.host.v);
             // The framework sums the print run works out over the items.
             f.host.v.s_totaalbinnen = 100000;
             f.host.v.s_totaalbuiten = 20000;
         },
         [](estimate& f) {
             // 5 % typed on the 92 item of an estimate of 120.000,00, its text split over
             // two rows.
             typed_item(f, "010100", "st", 1, 120000, "Werk");
             typed_item(f, "920100", "", 0, 5, "Uitvoeringskosten");
             split_text_row(f, "920100", "Uitvoeringskostentweede regel", 17);
             return typed_rows(f, "920100");
         },
         {at(&rawprint::ieenheid, "%"), in(&rawprint::ihoeveelhd, "5,00"),
          in(&rawprint::iprijs, "120.000,00"), in(&rawprint::ibedrag, "6.000,00")},
         {},
         6000},
        {"a 91 item of a 2015 agreement shows its percentage negated and the inner sum",
         [](estimate& f) {
             f.host.v = read_values(framework_agreement, "2015-01", f.host.v);
             // The inner framework sum the print run works out over the items.
             f.host.v.s_totaalbinnen = 100000;
         },
         [](estimate& f) {
             // 3 % typed on the 91 item of an estimate of 100.000,00.
             typed_item(f, "010100", "st", 1, 100000, "Werk");
             return typed_item(f, "910100", "", 0, 3, "Eenmalige kosten");
         },
         {in(&rawprint::ihoeveelhd, "-3,00"), in(&rawprint::iprijs, "100.000,00"),
          in(&rawprint::ibedrag, "3.000,00")},
         {"EUR"},
         3000},
        {"in the German layout an item ending in EP shows its price but no amount",
         [](estimate& f) { f.options.c_duitselayout = 1; },
         [](estimate& f) { return typed_item(f, "010300", "st", 10, 50, "Leitplanke EP"); },
         {in(&rawprint::iprijs, "50,00")},
         {"500,00"},
         0},
        {"a sub-item shows its quantity but no price or amount by default",
         [](estimate&) {},
         [](estimate& f) { return typed_item(f, "010201", "m2", 8, 12, "Sub"); },
         {in(&rawprint::ihoeveelhd, "8,00")},
         {"12,00", "96,00"},
         96},
        {"with c_bedragensubposten a sub-item shows price and amount",
         [](estimate& f) { f.options.c_bedragensubposten = 1; },
         [](estimate& f) { return typed_item(f, "010201", "m2", 8, 12, "Sub"); },
         {in(&rawprint::ihoeveelhd, "8,00"), in(&rawprint::iprijs, "12,00"),
          in(&rawprint::ibedrag, "96,00")},
         {},
         96},
        {"without prices no item shows price or amount, tail items no quantity",
         [](estimate& f) { f.options.c_inschrijfprijzen = 0; },
         [](estimate& f) {
             std::vector<print_row> rows = typed_item(f, "010200", "m3", 4, 10, "Grond");
             for (const print_row& r : typed_amount(f, "930100", 700, "Algemene kosten"))
                 rows.push_back(r);
             return rows;
         },
         {in(&rawprint::ihoeveelhd, "4,00")},
         {"10,00", "40,00", "7,00", "700,00"},
         740},
        {"a heading prints its number and text only",
         [](estimate&) {},
         [](estimate& f) {
             // Heading 01 added, its title typed; a unit and code chosen and a quantity
             // and amount typed on its row.
             engine_document<>& d = f.document;
             window_plan_operations content(d.s, d.host, d.l);
             EXPECT_TRUE(content.plan.addtussenhoofd("01"));
             for (double line : {0.0, 1.0})
                 EXPECT_TRUE(retype_row(d.table(), "2301    00", "Grondwerk", line));
             document::store_unit(d.table(), "m");
             document::store_settlement_code(d.table(), "V");
             typed_item_figures typed(d.s, d.host.alias, d.l, d.engine);
             typed.type_quantity("01    ", 5);
             typed.type_amount("01    ", 100);
             return typed_rows(f, "01    ");
         },
         {at(&rawprint::ipostnr, "01"), {"GRONDWERK", {}}},
         {"5,00", "100,00", "V"},
         0},
        {"the total line 919990 is priced 1,00 with its amount as quantity, and as a 91 item "
         "also shows it at its text's end",
         [](estimate&) {},
         [](estimate& f) {
             // The total line adds up the 91 items above it, once all is recalculated.
             typed_amount(f, "910100", 2500, "Eenmalige kosten");
             typed_item(f, "919990", "", 0, 0, "Totaal eenmalige kosten");
             f.engine.recalcall();
             return typed_rows(f, "919990");
         },
         {{"EUR", [](estimate& f) { return f.pt(f.r.calcx(f.r.tabs23(f.r.i23tekst + 1) - 3)); },
           false},
          {"2.500,00",
           [](estimate& f) { return f.pt(f.r.calcx(f.r.tabs23(f.r.i23tekst + 1) - 0.2)); }},
          in(&rawprint::ihoeveelhd, "2.500,00"),
          at(&rawprint::ieenheid, "EUR"),
          at(&rawprint::icode_hvh, "N"),
          in(&rawprint::iprijs, "1,00"),
          in(&rawprint::ibedrag, "2.500,00")},
         {},
         2500},
        {"a 96 item of a 2015 agreement leaves its price column empty",
         [](estimate& f) {
             f.host.v = read_values(framework_agreement, "2015-01", f.host.v);
             // The inner framework sum the print run works out over the items.
             f.host.v.s_totaalbinnen = 100000;
         },
         [](estimate& f) {
             // 0,7 % typed in the 96 item's price column: its share of the final sum over
             // 99.300,00 of work.
             typed_item(f, "010100", "st", 1, 99300, "Werk");
             typed_item(f, "960100", "", 0, 0, "Risico");
             engine_document<>& d = f.document;
             EXPECT_TRUE(document::seek_row(d.table(), "2396010000"));
             EXPECT_TRUE(
                 document::store_item_price(d.table(), d.l, d.engine, "960100", "", 0.7, false));
             d.engine.recalcall();
             return typed_rows(f, "960100");
         },
         {in(&rawprint::ihoeveelhd, "0,70"), in(&rawprint::ibedrag, "700,00")},
         {"100.000,00", "1,00"},
         700,
         {&rawprint::iprijs}},
        {"a sub-order of 2010 gives its tail items a percentage unit",
         [](estimate& f) { f.host.v = template_values("2010 deelopdracht.zps", f.host.v); },
         [](estimate& f) {
             // 4,5 % typed on the 93 item of an estimate of 10.000,00.
             typed_item(f, "010100", "st", 1, 10000, "Werk");
             return typed_item(f, "930100", "", 0, 4.5, "Algemeen");
         },
         {at(&rawprint::ieenheid, "%"), in(&rawprint::ihoeveelhd, "450,00"),
          in(&rawprint::iprijs, "4,50"), in(&rawprint::ibedrag, "450,00")},
         {"EUR"},
         450},
        {"a budget item 99 of unit st keeps its unit and prints no number",
         [](estimate& f) { f.options.c_budgetten = 1; },
         [](estimate& f) {
             // The budget item's unit chosen in its own list, then 4 at 250,00 typed.
             engine_document<>& d = f.document;
             xbase::table& t = d.table();
             document::write_new_item(t, "990100", "");
             EXPECT_TRUE(document::seek_row(t, "2399010000"));
             t.skip(1);
             document::store_budget_unit(t, "st");
             typed_item_figures typed(d.s, d.host.alias, d.l, d.engine);
             typed.type_quantity("990100", 4);
             typed.type_unit_price("990100", 250);
             for (double line : {0.0, 1.0})
                 EXPECT_TRUE(retype_row(d.table(), "23990100", "Budget", line));
             return typed_rows(f, "990100");
         },
         {at(&rawprint::ieenheid, "st"), in(&rawprint::iprijs, "250,00"),
          in(&rawprint::ibedrag, "1.000,00")},
         {"990100"},
         1000},
        {"a work package without a quantity takes its price from the item's quantity",
         [](estimate& f) {
             // The sample's W100 on 20 m3: T100 and T200 at 0,05 each, 144,75 together.
             adjust_tender_prices(f.document.table(), f.document.l, f.engine, f.document.master,
                                  f.document.host.original);
             f.document.item("010200", "m3", 20);
             f.document.open_master_tables();
             f.document.drop_package("W100", "010200");
         },
         [](estimate& f) {
             std::vector<print_row> package;
             for (const print_row& r : f.document.rows_of("010200"))
                 if (r.aard_regel == "W") package.push_back(r);
             return package;
         },
         {in(&rawprint::iprijs, "7,24"), in(&rawprint::ibedrag, "144,75")},
         {"W100"},
         144.75},
        {"a work package with neither quantity shows no unit price",
         [](estimate& f) {
             // The sample's W100 dropped on an item without a quantity, 4 hours typed on
             // its labourer T100 (45,00): 180,00 for the package.
             adjust_tender_prices(f.document.table(), f.document.l, f.engine, f.document.master,
                                  f.document.host.original);
             f.document.item("010200", "m3", 0);
             f.document.open_master_tables();
             f.document.drop_package("W100", "010200");
             xbase::table& t = f.document.table();
             for (const print_row& r : f.document.rows_of("010200"))
                 if (text::rtrim(r.hoofdcode) == "T100") t.go(r.recno);
             f.engine.sethoeveelheid(t, 0, 4, {});
             f.document.s.select(f.document.host.alias);
         },
         [](estimate& f) {
             std::vector<print_row> package;
             for (const print_row& r : f.document.rows_of("010200"))
                 if (r.aard_regel == "W") package.push_back(r);
             EXPECT_EQ(package.size(), 1u);
             EXPECT_EQ(package.empty() ? -1 : package[0].hoeveelhd, 0) << "no quantity";
             return package;
         },
         {in(&rawprint::ibedrag, "180,00")},
         {"45,00", "0,00"},
         180},
        {"a tariff line prices quantity times the engine's price, 5-decimal production",
         [](estimate& f) {
             f.options.c_tvnummers = 1;
             f.host.v.extelementnr = true;
             // A tariff of the estimate's own, its price typed.
             f.document.item("010200", "m3", 10);
             const long line = f.document.drop("ABCDE123", "010200", 4, "1.23456");
             f.document.type_price(line, 12.345);
         },
         [](estimate& f) {
             auto t = f.document.rows_of("010200").back();
             t.eenheidtar = "uur";
             t.eenheid = "m3";
             return std::vector<print_row>{t};
         },
         {in(&rawprint::iprijs, "12,35"), in(&rawprint::ibedrag, "49,40"),
          in(&rawprint::ihoeveelhd, "4,00"), in(&rawprint::iproductie, "1,23456"),
          at(&rawprint::ieenheid, "uur"), at(&rawprint::i23tekst, "123")},
         {"ABCDE123", "m3"},
         49.4},
        {"a production norm letter prints as a capital",
         [](estimate& f) {
             f.document.item("010200", "m3", 10);
             f.document.drop("VRACHT", "010200", 1, "t", 7);
         },
         [](estimate& f) { return std::vector<print_row>{f.document.rows_of("010200").back()}; },
         {in(&rawprint::iproductie, "T")},
         {"7,000"},
         0},
    };
    for (const line_case& c : cases) {
        estimate f({}, c.made);
        c.setup(f);
        const double amount = f.print(c.rows(f));
        EXPECT_NEAR(amount, c.amount, 1e-9) << c.why;
        std::map<std::string, int> nth; // a text expected twice is found left to right
        for (const seen& w : c.words) {
            const auto* box = f.word(w.text, ++nth[w.text]);
            ASSERT_NE(box, nullptr) << c.why << ": " << w.text << " in " << f.page_text(1);
            if (w.x) {
                EXPECT_NEAR(w.right_edge ? box->x_max : box->x_min, w.x(f), 1)
                    << c.why << ": " << w.text;
            }
        }
        for (const std::string& a : c.absent)
            EXPECT_EQ(f.word(a), nullptr) << c.why << ": " << a << " in " << f.page_text(1);
        for (column e : c.empty)
            for (const auto& w : f.words())
                EXPECT_GT(std::abs(w.x_max - f.before_stop(f.r.*e + 1, 0.15)), 1)
                    << c.why << ": " << w.text << " ends in an empty column";
        // Drawn again without printing, the rows give the same amount and draw nothing.
        estimate quiet({}, c.made);
        c.setup(quiet);
        EXPECT_NEAR(quiet.print(c.rows(quiet), true), c.amount, 1e-9) << c.why << " (not printed)";
        EXPECT_TRUE(quiet.texts(1).empty() && quiet.rich_lines(1).empty()) << c.why;
        EXPECT_EQ(quiet.s.currenty(), 2000) << c.why;
    }
}

TEST(estimate_line, cost_columns_ask_the_engine_and_end_0_1_cm_before_their_stop)
{
    estimate f;
    f.options.c_tvkostprijs = 1;
    f.options.c_tvkosten = 1;
    // 40 m3 at 30; the sample's labourer T100 (45) at 54, as 20 % over the list's price,
    // and its sand T300 (17,95).
    f.document.item("010200", "m3", 40, 30);
    f.document.open_master_tables();
    const long labourer = f.document.drop("T100", "010200", 20);
    f.document.type_price(labourer, 54, true);
    f.document.drop("T300", "010200", 10);
    f.print({f.document.rows_of("010200")[0], f.document.rows_of("010200")[1],
             f.document.row(labourer)});
    auto expect = [&](const std::string& text, int column) {
        const auto* w = f.word(text);
        ASSERT_NE(w, nullptr) << text << " in " << f.page_text(1);
        EXPECT_NEAR(w->x_max, f.before_stop(column + 1, 0.1), 1) << text;
    };
    // The item: 20 x 45 + 10 x 17,95 = 1.079,50 without surcharges, 26,99 per m3.
    expect("26,99", f.r.ikostprijs);
    expect("1.079,60", f.r.ikosten); // 26,99 x 40
    expect("900,00", f.r.ikosten);   // the line: its bare price x its quantity
    EXPECT_NE(f.word("1.080,00"), nullptr) << "the line amount at the surcharged price";
    EXPECT_FALSE(f.engine.geentoeslagen) << "reset after the bare price";
}

// An estimate turned into layers, the sample's W100 dropped on item 010200 and again on
// its labourer's line: the package's head at level 0, the labourer at level 1, the
// second package's head at level 2.
struct layered_estimate : estimate
{
    layered_estimate() : estimate(layered_settings())
    {
        document.item("010200", "m3", 10);
        document.open_master_tables();
        document.engine.converteernaarlagen(false);
        // The window hands its print jobs the layers its settings now have.
        host.v = document_values_of(document.l, host.v);
        EXPECT_TRUE(document::seek_row(document.table(), "2301020000"));
        drop_on_current("W100");
        line_of("T100", 1);
        drop_on_current("W100");
    }
    static calc_settings layered_settings()
    {
        calc_settings c;
        c.data_folder = SAMPLE_DATA_DIR; // the index tags of the rewritten document
        return c;
    }
    // The package dropped on the document's current row, its lines' rich text written
    // after as the document window has the content do.
    void drop_on_current(const std::string& package)
    {
        engine.addfromelement(0, "01", package, "010200", 1, {});
        window_plan_operations content(document.s, document.host, document.l);
        content.plan.postnaarrtf("23", "010200");
        document.s.select(document.host.alias);
    }
    // The line of code `code` at layer `level`, made current.
    print_row line_of(const std::string& code, int level)
    {
        for (const print_row& r : document.rows_of("010200"))
            if (text::rtrim(r.hoofdcode) == code && r.level == level) {
                document.table().go(r.recno);
                return r;
            }
        ADD_FAILURE() << "no line " << code << " at level " << level;
        return {};
    }
};

TEST(estimate_line, a_layered_line_indents_its_number_and_keeps_its_text_in_place)
{
    layered_estimate f;
    f.options.c_tvnummers = 1;
    f.print({f.line_of("W100", 0), f.line_of("T100", 1), f.line_of("W100", 2)});
    const auto* w0 = f.word("W100");
    const auto* t1 = f.word("T100");
    const auto* w2 = f.word("W100", 2);
    const auto* text0 = f.word("Ontgraven");
    const auto* text1 = f.word("Grondwerker");
    const auto* text2 = f.word("Ontgraven", 2);
    ASSERT_TRUE(w0 && t1 && w2 && text0 && text1 && text2) << f.page_text(1);
    EXPECT_NEAR(w0->x_min, f.at_stop(f.r.i23tekst), 0.5);
    EXPECT_NEAR(t1->x_min, f.pt(f.r.calcx(f.r.tabs23(f.r.i23tekst) + 0.3)), 0.5);
    EXPECT_NEAR(w2->x_min, f.pt(f.r.calcx(f.r.tabs23(f.r.i23tekst) + 0.6)), 0.5);
    EXPECT_NEAR(text1->x_min, text0->x_min, 0.5);
    EXPECT_NEAR(text2->x_min, text0->x_min, 0.5);
    EXPECT_NEAR(text0->x_min, f.pt(f.r.calcx(f.r.tabs23(f.r.i23tekst)) + 1300), 0.5);
}

TEST(estimate_line, a_row_past_the_page_length_keeps_its_columns_and_moves_its_text_on)
{
    estimate f;
    f.start("calculatie", 1, "CALC");
    f.started_ = true;
    f.s.currenty(f.r.paginalengte + 50);
    f.print(typed_item(f, "010200", "m3", 3, 10, "Grond"));
    const auto* amount = f.word("30,00");
    const auto* text = f.word("Grond");
    ASSERT_TRUE(amount && text);
    EXPECT_EQ(amount->page, 1);
    EXPECT_EQ(text->page, 2);
}

TEST(estimate_line, an_erp_item_90_prints_its_plain_text)
{
    estimate f;
    f.host.v.issap = true;
    // Hand-made: the program refuses item numbers 90 typed or in an exchange file it reads;
    // only documents another party's ERP system writes carry them.
    f.print({head("900   ", {}, "algemeen"), text_line("900   ", "algemeen"),
             head("900100", {0, "", "", 450, 0, 12.5}, "Algemeen {deel}"),
             text_line("900100", "Algemeen {deel}"),
             text_line("900100", "{vervolg} regel", 2, "01")});
    EXPECT_TRUE(f.rich_lines(1).empty()) << "no rich text";
    const std::string page = f.page_text(1);
    EXPECT_NE(page.find("Algemeen {deel} (12,50%)"), std::string::npos) << page;
    EXPECT_NE(page.find("(12,50%) vervolg regel"), std::string::npos)
        << "the leading brace dropped, the others blank: " << page;
    EXPECT_NE(page.find("ALGEMEEN"), std::string::npos) << "a heading in capitals: " << page;
}

} // namespace
} // namespace tarnok

// The blocks around the estimate's item lines: subtotal, total with VAT, cost and
// difference, place, date and tenderers, a business unit's surcharges, the build-up
// header, an item's difference, the materials list row and the element list header;
// drawn through a real job and read back from its PDF and its report cells.

#include "calc/calc.h"
#include "document/normalise.h"
#include "document/properties_calculation.h"
#include "print/engine/document_values.h"
#include "platform/printsurface/measure.h"
#include "print/layouts/calculatie_totals.h"
#include "tests/print/layouts/engine_document.h"
#include "tests/print/layouts/layout_fixture.h"

#include "../../grid/sample_plans.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// The document window's engine in ERP mode, noting each time the print asks it for the
// business units' surcharges.
struct business_unit_engine : calc
{
    using calc::calc;
    // Holds one entry for each call, in call order: "print:" and the item number for a run made
    // for the print, the bare number for any other. Tests compare the whole list, so one call too
    // many fails as surely as a missing one.
    std::vector<std::string> asked;
    double berekenkramelopslagen(bool print, const std::string& prefix, bool totals_only) override
    {
        // The brackets around the choice matter: without them the prefix would join only the empty
        // branch, and a print run for 010000 would be noted as "print:" alone. The real
        // calculation still runs afterwards, so the figures stay those of calc.
        asked.push_back((print ? "print:" : "") + prefix);
        return calc::berekenkramelopslagen(print, prefix, totals_only);
    }
};

// An estimate in ERP mode with one item, 010000 of 10 m3 at 100, and the tail item 910000
// entered without figures; opened with the ERP switch on, on the sample data folder, it
// reads the company units of the sample.
struct unit_estimate : engine_document<business_unit_engine>
{
    // The settings come from static functions because the base is constructed before this object
    // has any members of its own.
    unit_estimate() : engine_document(erp(), {}, erp_folder())
    {
        s.select(host.alias);
        l.Init();
        // Ten at 100 gives the 1.000,00 that the surcharge test expects both before and after its
        // cleared surcharges.
        item("010000", "m3", 10, 100);
        document::write_new_item(table(), "910000", "");
        engine.asked.clear(); // the typing's own runs, which are not the print's
    }
    static document_settings erp_folder()
    {
        document_settings d;
        // The ERP switch sits in two separate settings structures, here for the document and in
        // erp() for the calculation. Both have to be on for the fixture to stand for one ERP-mode
        // window.
        d.issap = true;
        d.data_folder = SAMPLE_DATA_DIR;
        return d;
    }
    static calc_settings erp()
    {
        calc_settings c;
        c.issap = true;
        return c;
    }
};

// Joins the layout fixture's print job to a live estimate: the fixture's host borrows the
// estimate's engine and session and takes over its alias, so the blocks under test calculate on
// the same table that the tests fill.
struct totals : layout_fixture
{
    unit_estimate document;
    // Must stay declared below document: members are initialised in the order of declaration, and
    // this reference binds to an engine that lives inside it.
    business_unit_engine& engine = document.engine;
    explicit totals(const std::string& kind = "calculatie")
    {
        host.engine = &engine;
        host.session = &document.s;
        host.alias = document.host.alias;
        cells.open = true;
        // The totals print standing on the tail item.
        const std::vector<print_row> tail = document.rows_of("910000");
        EXPECT_FALSE(tail.empty());
        // The expectation above reports an empty result but does not stop, and a constructor
        // cannot use the ASSERT form. This test keeps front() from being called on an empty
        // vector.
        if (!tail.empty()) row(tail.front());
        start(kind, 1, "CALC");
    }
    // The words on the line whose top is y twips, joined by blanks.
    std::string line_at(double y, int page = 1)
    {
        // Words count as being on the line when their top lies less than 2 points from y, so small
        // differences in font height do not matter. A place without words gives an empty string,
        // which tests use to prove that a line was left blank.
        std::string out;
        for (const auto& w : words())
            if (w.page == page && std::abs(w.y_min - pt_y(y)) < 2)
                out += (out.empty() ? "" : " ") + w.text;
        return out;
    }
    std::vector<std::string> cell_types() const
    {
        std::vector<std::string> out;
        for (const report_cell& c : cells.rows)
            out.push_back(c.type);
        return out;
    }
    // The right-hand edge of the amount column, measured from the stop after ibedrag. Amounts are
    // right-aligned, so tests compare it with a word's x_max and not with its x_min.
    double amount_end() { return before_stop(r.ibedrag + 1); }
};

// Three bases, each with its rate in the same position further on: 1000 at 21% is 210, 200 at 6%
// is 12, and 50 at 0% is nothing. The bases add up to the 1250 used as the total, the VAT to 222,
// and the two together to 1472.
const vat_bases bases{1000, 200, 50, 21, 6, 0};

TEST(estimate_totals, the_subtotal_carries_over_to_the_tail_page_as_subtotal_cells)
{
    totals f;
    // Taken before the call, because printing moves the current position and ends on another page.
    const double y = f.s.currenty();
    calculatiesubtotaal(f.job, 12345.6, 0, 0);
    EXPECT_EQ(f.s.pagecount(), 2);
    // The cell type set for the block has to be empty again afterwards, or cells reported later
    // would also be marked as subtotal.
    EXPECT_TRUE(f.r.report2xmlpersistenttype.empty());
    // Only the cells with the subtotal's own words and amount are checked. The tail page also gets
    // column headings, and their cell type is not part of this rule.
    for (const report_cell& c : f.cells.rows)
        if (c.value == "SUBTOTAAL" || c.value == "TRANSPORT SUBTOTAAL" || c.value == "12.345,60") {
            EXPECT_EQ(c.type, "subtotaal") << c.value;
        }
    const auto* sub = f.word("12.345,60");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->page, 1);
    EXPECT_NEAR(sub->y_min, f.pt_y(y), 2);
    EXPECT_NEAR(sub->x_max, f.before_stop(f.r.ibedrag + 1, 0.1), 1);
    // The 2 asks for the second occurrence of the amount, not for page 2, which is why the page is
    // checked separately. In has_line_with and all_lines the 2 is the page.
    const auto* carried = f.word("12.345,60", 2);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->page, 2);
    EXPECT_TRUE(f.has_line_with("TRANSPORT SUBTOTAAL 12.345,60", 2)) << f.all_lines(2);
    EXPECT_TRUE(f.has_line_with("POST- OMSCHRIJVING", 2))
        << "the tail page heads the columns of the current row's part: " << f.all_lines(2);
}

TEST(estimate_totals, without_prices_the_subtotal_prints_its_words_only)
{
    totals f;
    f.options.c_inschrijfprijzen = 0;
    calculatiesubtotaal(f.job, 500, 0, 0);
    EXPECT_NE(f.word("SUBTOTAAL"), nullptr);
    EXPECT_NE(f.word("TRANSPORT"), nullptr);
    EXPECT_EQ(f.word("500,00"), nullptr);
}

TEST(estimate_totals, in_erp_mode_the_materials_surcharge_carries_over_apart)
{
    struct c
    {
        // The percentage is taken over the amount without surcharges: 200 / (1000 - 200) = 25%.
        // The second case has zero for both, where that division has no answer and 0% must be
        // printed.
        double surcharges, including;
        std::string percent;
    };
    for (const c& k : {c{200, 1000, "25%"}, c{0, 0, "0%"}}) {
        totals f;
        f.host.v.issap = true; // the program-wide ERP switch
        // The materials surcharge percentage comes only in the ERP link's documents (no page
        // of this program sets it), so it is given here.
        f.host.v.calc_opslag = 10;
        calculatiesubtotaal(f.job, 5000, k.surcharges, k.including);
        // The subtotal is carried over without the surcharges, 5000 - 200 = 4.800,00, and stays
        // 5.000,00 when there are none.
        EXPECT_TRUE(f.has_line_with("TRANSPORT SUBTOTAAL EXCL. TOESLAG MAT. " +
                                        std::string(k.surcharges ? "4.800,00" : "5.000,00"),
                                    2))
            << f.all_lines(2);
        EXPECT_TRUE(f.has_line_with(
            "TOTAAL TOESLAG MATERIALEN " + k.percent + (k.surcharges ? " 200,00" : ""), 2))
            << f.all_lines(2);
    }
}

TEST(estimate_totals, the_contract_sum_block_prints_vat_place_date_and_tenderers)
{
    totals f;
    f.options.inschr_gedaante = "Dijkstad";
    f.options.inschr_de = "3 maart 2025";
    f.options.inschr_a = "Bouwbedrijf Jansen";
    f.options.inschr_ate = "Dijkstad";
    f.options.inschr_b = "Wegenbouw Klaassen";
    f.options.inschr_bte = "Dorpveen";
    // Start position and line height are fixed before printing, so every expected line below can
    // be given as a number of lines from the top of the block.
    const double y = f.s.currenty(), th = f.th();
    calculatieaanneemsom(f.job, 1250, 0, bases);
    EXPECT_TRUE(f.r.report2xmlpersistenttype.empty()) << "cleared afterwards";
    for (const std::string& type : f.cell_types())
        EXPECT_EQ(type, "totaal");
    EXPECT_EQ(f.line_at(y), "Aannemingssom, de omzetbelasting niet inbegrepen 1.250,00");
    const auto* sum = f.word("1.250,00");
    EXPECT_NEAR(sum->x_max, f.amount_end(), 1);
    // The VAT lines start two lines below the sum, one for each rate. The 0% line still names its
    // base but ends without an amount.
    EXPECT_EQ(f.line_at(y + 2 * th), "BTW code 1 = 21,0% over 1.000,00 = 210,00");
    EXPECT_EQ(f.line_at(y + 3 * th), "BTW code 2 = 6,0% over 200,00 = 12,00");
    EXPECT_EQ(f.line_at(y + 4 * th), "BTW code 3 = 0,0% over 50,00");
    // Place and date begin two lines below the last of the three VAT lines, which stands at 4,
    // hence 6. With another number of VAT lines in the bases this offset would have to be worked
    // out again.
    const double place = y + 6 * th;
    EXPECT_EQ(f.line_at(place), "Gedaan te Dijkstad");
    EXPECT_EQ(f.line_at(place + 2 * th), "De 3 maart 2025");
    EXPECT_EQ(f.line_at(place + 4 * th), "De inschrijver(s),");
    EXPECT_EQ(f.line_at(place + 6 * th), "Bouwbedrijf Jansen");
    EXPECT_EQ(f.line_at(place + 7 * th), "Dijkstad") << "A's place on a line of its own";
    EXPECT_EQ(f.line_at(place + 9 * th), "Wegenbouw Klaassen, Dorpveen") << "B's after a comma";
}

TEST(estimate_totals, the_total_wording_follows_the_options)
{
    struct c
    {
        const char* why;
        // Changes the options of a new fixture, so a case names only what differs from the
        // defaults and nothing carries over to the next one.
        std::function<void(settings&)> set;
        // The two lists are matched differently: a present text must be found within one printed
        // line, while an absent text is searched for in all the lines together.
        std::vector<std::string> present, absent;
    };
    const c cases[] = {
        {"TOTAAL without place and date and no page test",
         [](settings& o) {
             // This wording also puts cost and difference in capitals: 1250 less the cost of 1000
             // passed below gives TOTALE VERSCHIL 250,00. The default wording prints the same
             // figures as "Totale kosten" and "Totale verschil".
             o.c_teksttotaal = 1;
             o.c_verschil = 1;
             o.c_btw = 0;
         },
         {"TOTAAL 1.250,00", "TOTALE KOSTEN 1.000,00", "TOTALE VERSCHIL 250,00"},
         {"Gedaan", "Aannemingssom"}},
        {"TOTAAL EXCLUSIEF BTW",
         [](settings& o) { o.c_teksttotaal = 2; },
         {"TOTAAL EXCLUSIEF BTW 1.250,00"},
         {"Gedaan"}},
        {"the spread VAT is one line",
         [](settings& o) { o.c_staartverdelen = 1; },
         {"BTW = 222,00"},
         {"BTW code"}},
        {"spread VAT over the items: Aannemingssom, no total including VAT",
         [](settings& o) {
             // Both switches are on to show which one wins: with the VAT spread over the items,
             // the total including VAT is left out although it was asked for.
             o.c_btwverdelen = 1;
             o.c_totaalinclbtw = 1;
         },
         {"Aannemingssom 1.250,00"},
         {"INCLUSIEF", "omzetbelasting"}},
        {"the total including VAT",
         [](settings& o) { o.c_totaalinclbtw = 1; },
         {"TOTAAL INCLUSIEF BTW 1.472,00"},
         {}},
        {"cost and difference in normal weight after the VAT",
         [](settings& o) { o.c_verschil = 1; },
         {"Totale kosten 1.000,00", "Totale verschil 250,00"},
         {}},
        {"no prices: no amount",
         [](settings& o) { o.c_inschrijfprijzen = 0; },
         {"Aannemingssom, de omzetbelasting niet inbegrepen"},
         {"1.250,00"}},
        {"a blank tail sheet with the contract sum shows it",
         [](settings& o) {
             // Prices are off here as in the case before, which hides the sum; the two blank tail
             // sheet options together bring it back.
             o.c_inschrijfprijzen = 0;
             o.c_blancostaartblad = 1;
             o.c_blancostaartmetasom = 1;
         },
         {"inbegrepen 1.250,00"},
         {}},
    };
    for (const c& k : cases) {
        totals f;
        k.set(f.options);
        // Leaves only three lines on the page, too few for the whole block. That makes the page
        // test visible: the contract-sum wording moves to a second page, the other wordings stay
        // on the first. Higher up the page the count would not tell them apart.
        f.s.currenty(f.r.paginalengte - 3 * f.th());
        calculatieaanneemsom(f.job, 1250, 1000, bases, false);
        const std::string all = f.all_lines();
        for (const std::string& t : k.present)
            EXPECT_TRUE(f.has_line_with(t)) << k.why << ": " << t << " in " << all;
        for (const std::string& t : k.absent)
            EXPECT_EQ(all.find(t), std::string::npos) << k.why << ": " << t;
        EXPECT_EQ(f.s.pagecount(), f.options.c_teksttotaal == 0 ? 2 : 1)
            << k.why << ": only the contract-sum wording tests the page first";
    }
}

TEST(estimate_totals, cost_and_tender_price_of_an_item)
{
    struct c
    {
        // The item printed and the item that follows it together decide how much appears. 010200
        // gets all three lines before 010200 or 010300, but only its cost price before 010201;
        // 010201 gets only its cost price before 010300.
        std::string item, next;
        bool three_lines;
    };
    for (const c& k : {c{"010200", "010201", false}, c{"010200", "010200", true},
                       c{"010200", "010300", true}, c{"010201", "010300", false}}) {
        totals f;
        const double y = f.s.currenty(), th = f.th();
        calculatieverschil(f.job, 800, 1000, k.item, k.next);
        // The block starts one and a third line heights below the current position.
        const double first = y + 4 * th / 3;
        EXPECT_EQ(f.line_at(first), "Kostprijs " + k.item + ": 800,00");
        // For the short form the next line must be empty, which line_at returns as an empty
        // string; this proves that the tender price was left out and not just moved elsewhere.
        EXPECT_EQ(f.line_at(first + th),
                  k.three_lines ? "Inschrijfprijs " + k.item + ": 1.000,00" : "")
            << k.item << " " << k.next;
        if (k.three_lines) {
            EXPECT_EQ(f.line_at(first + 2 * th), "Verschil: 200,00");
        }
        const auto* label = f.word("Kostprijs");
        // The start of the labels is found by going back from the text column's edge by the width
        // of a fixed sample text. It therefore does not shift with the length of the item's own
        // figures.
        const double x = f.r.calcx(f.r.tabs23(f.r.i23tekst + 1) - 0.15) -
                         f.s.gettextw("Inschrijfprijs: 999999   ");
        EXPECT_NEAR(label->x_min, f.pt(x), 0.5);
    }
    // With cost and tender price both 0 the difference is 0 as well, so a third "0,00" exists only
    // when all three lines print their figure.
    totals zero;
    calculatieverschil(zero.job, 0, 0, "010200", "010300");
    EXPECT_NE(zero.word("0,00", 3), nullptr) << "every figure prints, also 0";
}

TEST(estimate_totals, a_business_unit_without_percentages_prints_its_lines_without_amounts)
{
    totals f("calculatievorad");
    // The sample's company units, the first one's surcharges cleared on the page "Opslag".
    unit_estimate& d = f.document;
    std::vector<surcharge_row> units = read_surcharges(d.l);
    // At least two units are needed: the first is cleared and printed, and the others supply the
    // amounts that must stay out of its block.
    ASSERT_GE(units.size(), 2u);
    ASSERT_EQ(units[0].nummer, "01");
    units[0].opslag1 = units[0].opslag2 = units[0].opslag3 = units[0].vast1 = 0;
    write_surcharges(
        d.table(), d.l, units,
        [&] { normalise_open_document(d.s, d.host, d.l, d.settings, d.engine, nullptr); },
        d.engine);
    // Saving the surcharges is handed the engine and may run it, so the notes are emptied here and
    // the check below counts the print's call alone.
    d.engine.asked.clear();
    // Read after the surcharges are written, so that the print host gets the list with the cleared
    // first unit and not the sample's percentages.
    f.host.v.opslagen = document_values_of(d.l).opslagen;
    f.s.currenty(3000);
    calculatiekramelopslagen(f.job, "010000", "01");
    EXPECT_EQ(f.engine.asked, std::vector<std::string>{"print:010000"});
    const std::string page = f.all_lines(1);
    // The item's 10 m3 at 100, without surcharges.
    for (const char* t : {"Totaal excl. toeslagen 010000 1.000,00", "Toeslag uren vast EUR 0,00",
                          "Toeslag uren 0,00%", "Toeslag materialen 0,00%",
                          "Toeslag diensten 0,00%", "Totaal incl. toeslagen 010000 1.000,00"})
        EXPECT_TRUE(f.has_line_with(t)) << t << " in " << page;
    for (const char* other : {"7,50%", "2,50%", "125,00"})
        EXPECT_EQ(f.word(other), nullptr) << "another unit's amounts stay out: " << other;

    // The same call under the default kind "calculatie": the engine must not be asked at all,
    // which shows that the kind of print, and not the unit passed in, switches the block on.
    totals plain;
    calculatiekramelopslagen(plain.job, "010000", "01");
    EXPECT_TRUE(plain.engine.asked.empty()) << "only in the print per business unit";
}

TEST(estimate_totals, the_build_up_header_has_one_line_without_a_print_language)
{
    for (int taal : {0, 49}) {
        totals f;
        f.options.taal = taal;
        f.options.c_tvkostprijs = 1;
        // The fixture has already started the job when the options change, so the tab stops are
        // set again before their positions are used.
        f.r.settabs();
        // Answers for language 49 and one key only. Everything else returns no value and keeps its
        // Dutch heading, so "Bedrag" and "Productie" can be looked up in both runs. The bar splits
        // a translation over two lines: "Menge" above, "gesamt" below.
        f.job.vertaal = [](const std::string& key, int t) -> std::optional<std::string> {
            if (t != 49) return std::nullopt;
            if (key == "kolHoeveelheidTarief") return "Menge|gesamt";
            return std::nullopt;
        };
        const double y = f.s.currenty();
        calculatiekoponderbouwing(f.job);
        // The header is drawn in 7 point, so its line height is measured for that font and not
        // taken from the fixture's th(), while the job's own size must be 9 again at the end.
        const double th7 = printsurface::text_height({"Arial", 7});
        const double first = y + th7 / 3 + th7 / 4;
        if (taal == 0) {
            EXPECT_EQ(f.line_at(first), "Omschrijving Eenh. Productie Hoeveelheid Kostprijs Prijs "
                                        "per eenh. Bedrag");
            EXPECT_EQ(f.line_at(first + th7), "");
        } else {
            EXPECT_NE(f.line_at(first).find("Menge"), std::string::npos) << f.line_at(first);
            EXPECT_EQ(f.line_at(first + th7), "gesamt") << "the part 2 of a translation";
        }
        const auto* amount = f.word("Bedrag");
        ASSERT_NE(amount, nullptr);
        EXPECT_NEAR(amount->x_max, f.amount_end(), 1);
        const auto* production = f.word("Productie");
        EXPECT_NEAR(production->x_max, f.at_stop(f.r.iproductie + 1), 1) << "ends on the stop";
        EXPECT_EQ(f.s.fontsize(), 9) << "the size comes back";
    }
}

TEST(estimate_totals, a_materials_row_places_number_code_quantity_and_text)
{
    // A stand-alone estimate: the sample's W100 dropped on item number 220100, which makes
    // it an item of its own; the sample catalogue's sand 711020 position 10 added to it
    // (a line with its unit and the material code), its quantity typed.
    calc_settings settings;
    // Set before the document is constructed, because the settings are handed to its constructor.
    settings.iscopytariefaspost = true;
    engine_document<> d(settings);
    // Its settings read from its own rows as its window reads them: the year of the empty
    // estimate the calculation was read into.
    d.l.Init();
    ASSERT_EQ(d.l.s_versie, 2015);
    d.open_master_tables();
    d.table().go_top();
    d.engine.addfromelement(0, "01", "W100", "220100", 1, {});
    d.s.open(std::filesystem::path(SAMPLE_DATA_DIR) / "cat2015.dbf", "cat");
    // Makes the estimate the current table again after the catalogue was opened, before the plan
    // operations start on it.
    d.s.select(d.host.alias);
    window_plan_operations content(d.s, d.host, d.l);
    ASSERT_TRUE(content.plan.addfromcatalogus("711020", "10", "01", "220100"));
    xbase::table& t = d.table();
    ASSERT_EQ(t.field(t.field_index("defi_inh")).width, 3) << "a calculation-only document";
    ASSERT_TRUE(document::seek_row(t, "2322010000"));
    const long head = t.recno();
    // Walks on from the item's first line to its first line numbered 2 or higher, the added
    // material. The end-of-table test stops the loop when there is none, and the assertion after
    // it then ends the test.
    while (!t.eof() && t.get("regelnr").as_number() < 2)
        t.skip();
    ASSERT_FALSE(t.eof());
    // Record numbers are kept because setting the quantity may move the table; both rows are read
    // back by number further down.
    const long material = t.recno();
    d.engine.sethoeveelheid(t, 0, 12.5, {});

    layout_fixture f;
    f.start("bouwstoffen", 1, "BSTK");
    f.rows.open = true;
    f.rows.defi_inh_width = t.field(t.field_index("defi_inh")).width; // as the print's copy
    f.rows.rows = {d.row(head), d.row(material)};
    // bouwstofregel prints the row that current points to, so the index is moved by hand between
    // the calls: 0 for the item's head with its number, 1 for the material line with code,
    // quantity and text.
    f.rows.current = 0;
    bouwstofregel(f.job);
    f.rows.current = 1;
    bouwstofregel(f.job);
    const auto* number = f.word("220100");
    ASSERT_NE(number, nullptr) << f.page_text(1);
    EXPECT_NEAR(number->x_min, f.at_stop(f.r.ipostnr), 0.5);
    const auto* code = f.word("999999.000");
    ASSERT_NE(code, nullptr) << "a calculation-only document shows its deficode" << f.page_text(1);
    EXPECT_NEAR(code->x_min, f.at_stop(f.r.ihoofdcode), 0.5);
    const auto* qty = f.word("12,50");
    ASSERT_NE(qty, nullptr) << f.page_text(1);
    // The quantity ends just before the stop where the material code "L" starts, so the two
    // columns meet at icodebouwstof without overlapping.
    EXPECT_NEAR(qty->x_max, f.before_stop(f.r.icodebouwstof), 1);
    ASSERT_NE(f.word("L"), nullptr) << f.page_text(1);
    EXPECT_NEAR(f.word("L")->x_min, f.at_stop(f.r.icodebouwstof), 0.5);
    ASSERT_NE(f.word("zand"), nullptr) << f.page_text(1);
    EXPECT_NEAR(f.word("zand")->x_min, f.at_stop(f.r.i23tekst), 0.5);
}

TEST(estimate_totals, the_element_list_header_names_its_columns)
{
    layout_fixture f;
    f.start("basiselemententarieven", 1, "BSTK");
    kopbasiselementen(f.job);
    EXPECT_NEAR(f.word("Calcs.")->x_min, f.at_stop(2), 0.5);
    EXPECT_NEAR(f.word("Onderbouwing")->x_min, f.at_stop(4), 0.5);
    EXPECT_NEAR(f.word("Bedrag")->x_max, f.before_stop(15), 1);
    // Two neighbouring headings both end in "heid" on their second line. The first occurrence
    // closes the column to the left of stop 11 and is right-aligned; the second starts on stop 11,
    // directly under "Een-".
    EXPECT_NEAR(f.word("Een-")->x_min, f.at_stop(11), 0.5);
    EXPECT_NEAR(f.word("heid")->x_max, f.before_stop(11), 1);
    EXPECT_NEAR(f.word("heid", 2)->x_min, f.at_stop(11), 0.5);
    EXPECT_NEAR(f.word("kader")->x_max, f.before_stop(9), 1);
}

} // namespace
} // namespace tarnok

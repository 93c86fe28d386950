// The lines of the day report, fill-in list, item book, variance analysis, risk base
// data and cost split drawn through a real job on the rows the print dialog prepares or
// the document holds and read back from the saved PDF (and, for the writing line, from its
// rendering).

#include "print/layouts/admi_report_lines.h"
#include "platform/text/strings.h"
#include "reports/admin/admi_builders.h"
#include "tests/print/engine/record_print_row.h"
#include "tests/print/layouts/layout_fixture.h"
#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// A print job of one report kind, with the page direction and the open cells and rows settled
// before `start` runs. The tests then call a line function on `job` and read back what it drew. A
// line is drawn at the current y, so successive lines need a `down` between them or they land on
// top of each other.
struct report : layout_fixture
{
    explicit report(const std::string& kind)
    {
        // The variance analysis is a landscape report.
        if (kind == "verschilanalyse") s.orientation(1);
        cells.open = true;
        rows.open = true;
        start(kind, 1, "ADMI");
    }
    // Looks on page 1 for a run whose whole text equals `t` and answers one flag of its font,
    // chosen by the member pointer. A text that was not drawn, or that is part of a longer run,
    // answers false as well, so only a true answer also shows that the text is there.
    bool styled(const std::string& t, bool printsurface::font_style::*flag) const
    {
        for (const auto& run : texts(1))
            if (run.text == t) return run.font.*flag;
        return false;
    }
};

// A site begun on Monday 8 January 2024 in periods of four weeks: under heading 23 items
// 230010 to 230030 of 10 m3 at 5, tail items 920010 at 10 % and 910010 at 5 %, the
// provisional sum 950010 of 250, priced in the calculation and taken over; the
// administration's amounts of 920010 and 910010 typed over (1.234,56 and 600,00); the
// variation 230040 added by the administration's new-item command. In week 1 950010
// processed 1,5; on Monday the 15th 230010 9,625, 230020 7,5 and 230030 -14,5; on Tuesday
// the 16th every item 2,5.
struct day_site : dialog_prepared
{
    // The Tuesday of week 2. `on - 7` therefore falls in week 1 and `on - 1` is the Monday before,
    // which the quantities below depend on. The constructor's body may use it because member
    // initializers run first.
    const text::date on = text::date::from_ymd(2024, 1, 16);
    day_site()
    {
        administered({{"230010", 10, 5, "Bestrating"},
                      {"230020", 10, 5, "Bestrating"},
                      {"230030", 10, 5, "Bestrating"},
                      {"920010", 0, 10, "Uitvoering"},
                      {"910010", 0, 5, "Stelpost f ... te verrekenen"},
                      {"950010", 250, 0, "Stelpost f ... te verrekenen"}},
                     text::date::from_ymd(2024, 1, 8), {"23", "Grondwerk"});
        typed_item_figures typed(session, window, data);
        // Typed once the estimate has been taken over, so that these stand as the administration's
        // own amounts. Being uneven, 1.234,56 cannot be mistaken for a figure computed from the
        // round estimate.
        typed.type_admi_amount("920010", 1234.56);
        typed.type_admi_amount("910010", 600);
        EXPECT_NE(written_item("230040",
                               "Een zeer lange omschrijving die de kolom ruim overschrijdt", true),
                  0);
        processed("950010", on - 7, 1.5);
        // With the 2,5 of the next day these add up to 12,125, 10 and -12 against a quantity of
        // 10: beyond it, exactly on it, and beyond it in absolute value. The overrun cases rest on
        // these three sums, so a change here or to the 2,5 below moves their expected texts.
        for (const auto& [item, q] : {std::pair{"230010", 9.625}, {"230020", 7.5},
                                      {"230030", -14.5}})
            processed(item, on - 1, q);
        for (const char* item : {"230010", "230020", "230030", "920010", "910010", "950010",
                                 "230040"})
            processed(item, on, 2.5);
        day(on, {});
    }
    // The head row of each item (and heading) as the print dialog prepares the report
    // `kind` on the 16th, `choose` done on its page, and the report converts its text.
    std::map<std::string, print_row> prepared(
        const std::string& kind, const std::function<void(site_report_print&)>& choose = {})
    {
        print_rows kept;
        // The hook copies the rows while the print run is at work. Text conversion and the choice
        // of head rows below then work on that copy, not on the dialog's own rows.
        prepare = [&](admi_report_run&) { kept = rows; };
        print(kind, [&](site_report_print& p) {
            // The day comes first, so that whatever `choose` sets on the page is applied on top of
            // it.
            p.choose_day(on);
            if (choose) choose(p);
        });
        converttekst(kept);
        std::map<std::string, print_row> heads;
        for (const print_row& r : kept.rows)
            if (r.bestekdeel == "23" && r.regelnr == 0)
                heads[text::left(r.indicatief, 6)] = r;
        return heads;
    }
    // What a print job then reads of the window's settings, over `v`, once quantities are
    // given 3 decimals in the administration's properties.
    print_document_values in_three_decimals(const print_document_values& v)
    {
        // This changes the site's own document, so the three decimals stay in force for later
        // calls on the same site.
        properties_ok([](admin_info& i) { i.hoev_decimalen = 3; });
        return document_values_of(*window_settings, v);
    }
    // The same once the document's own currency `short_name` at `rate` is given on the
    // currency tab of its properties.
    print_document_values in_currency(const std::string& short_name, double rate,
                                      const print_document_values& v)
    {
        xbase::table& t = doc();
        t.clear_filter();
        general_properties p = read_general_properties(t, *opened_settings, true);
        p.munteenheid = "Zie tabblad";
        p.valuta_short = short_name;
        p.valuta_koers = rate;
        // The order matters: the changed properties are written to the settings, the window's
        // alias is selected again, and only then are the job's values read from the window's
        // settings.
        write_currency(*opened_settings, p);
        session.select(window.alias);
        return document_values_of(*window_settings, v);
    }
};

// Every case draws one head row of the same site on a fresh report, so the words read back belong
// to that item alone. Quantity and overrun keep two decimals even though the document asks for
// three; the quantity of the day in column 7 follows the setting and prints 2,500.
TEST(admi_report_lines, day_report_quantities_of_tail_items_and_the_overrun)
{
    day_site site;
    auto heads = site.prepared("dagrapport");
    struct c
    {
        const char* why;
        const char* item;
        const char* quantity; // in column 4
        const char* overrun;  // in column 9, nullptr for none
    };
    // The overrun is the processed total less the item's quantity, shown when the total is the
    // larger in absolute value. For 230010 that is 12,125 - 10 = 2,125, printed as 2,13; for
    // 230030 it is -12 - 10 = -22, since 12 exceeds 10. For 230020 the total is 10 and column 9
    // stays empty.
    const c cases[] = {
        {"an item 95 shows its own quantity", "950010", "250,00", nullptr},
        {"an item 92 its administration amount", "920010", "1.234,56", nullptr},
        {"an item 91 likewise", "910010", "600,00", nullptr},
        {"processed beyond its quantity: the overrun", "230010", "10,00", "2,13"},
        {"processed exactly to it: nothing", "230020", "10,00", nullptr},
        {"beyond in absolute value", "230030", "10,00", "-22,00"},
    };
    for (const c& k : cases) {
        ASSERT_EQ(heads.count(k.item), 1u) << k.item;
        report f("dagrapport");
        f.host.v = site.in_three_decimals(f.host.v);
        f.row(heads[k.item]);
        dagrapportregel(f.job);
        f.expect_right_in(k.quantity, 4, k.why);
        f.expect_right_in("2,500", 7, std::string(k.why) + ": the day in 3 decimals");
        if (k.overrun) {
            f.expect_right_in(k.overrun, 9, k.why);
        } else {
            // An empty column has no word to look for, so the rightmost edge of all words is taken
            // instead. It must be the right edge of column 8; anything drawn in column 9 would
            // push it further.
            double right = 0;
            for (const auto& w : f.words())
                right = std::max(right, w.x_max);
            EXPECT_NEAR(right, f.before_stop(9), 0.6) << k.why << ": nothing after column 8";
        }
    }
    // A currency document converts the amount, never an item 95's.
    for (const auto& [item, amount] : {std::pair{"920010", "617,28"}, {"950010", "250,00"}}) {
        // A rate of 2 turns 1.234,56 into 617,28. The 250,00 of the item 95 is printed as it
        // stands, because what it shows there is a quantity and not an amount.
        report eur("dagrapport");
        eur.host.v = site.in_currency("EUR", 2, eur.host.v);
        eur.row(heads[item]);
        dagrapportregel(eur.job);
        eur.expect_right_in(amount, 4, std::string(item) + ": divided by the rate");
    }
}

// The description of 230040 is longer than its column. An unchanged y and a single line of text
// together show that the line function did not wrap it, which matters because the caller alone
// moves down to the next item.
TEST(admi_report_lines, a_day_report_text_is_never_wrapped_and_numbers_carry_their_star)
{
    day_site site;
    auto heads = site.prepared("dagrapport");
    ASSERT_EQ(heads.count("230040"), 1u);
    report f("dagrapport");
    f.row(heads["230040"]);
    const double y = f.s.currenty();
    dagrapportregel(f.job);
    EXPECT_EQ(f.s.currenty(), y);
    EXPECT_EQ(f.line_texts(1).size(), 1u) << f.all_lines(1);
    f.expect_at("230040*", 1, "a variation in part 23");
}

TEST(admi_report_lines, every_fill_in_item_gets_a_grey_dotted_writing_line)
{
    day_site site;
    auto heads = site.prepared("invullijst");
    report f("invullijst");
    f.rows.open = true;
    for (const char* key : {"23    ", "230010", "230020"}) {
        ASSERT_EQ(heads.count(key), 1u) << key;
        // The heading goes in first, so index 0 of `ys` below is the heading and 1 and 2 are the
        // items.
        f.rows.rows.push_back(heads[key]);
    }
    std::vector<double> ys;
    for (std::size_t i = 0; i < f.rows.rows.size(); ++i) {
        f.rows.current = i;
        // The y is noted before the line is drawn, because the expected height of the writing line
        // is counted from the top of its item: 1.1 line heights down.
        ys.push_back(f.s.currenty());
        invullijstregel(f.job);
        f.down(2);
    }
    // The writing line spans columns 7 and 8 as one stroke, from 0.1 cm after stop 7 to 0.15 cm
    // before stop 9.
    const double x1 = f.r.calcx(f.r.tabs23(7) + 0.1), x2 = f.r.calcx(f.r.tabs23(9) - 0.15);
    int grey = 0;
    // The order in which the lines were drawn is not assumed: each must lie under one of the two
    // items, and the count afterwards rules out extra ones such as a line under the heading.
    for (const auto& l : f.lines(1)) {
        EXPECT_EQ(l.style, 2) << "dotted";
        EXPECT_EQ(l.colour, 0xC0C0C0u) << "light grey";
        EXPECT_NEAR(l.x1 - f.s.marginleft(), x1, 1);
        EXPECT_NEAR(l.x2 - f.s.marginleft(), x2, 1);
        EXPECT_TRUE(std::abs(l.y1 - (ys[1] + 1.1 * f.th())) < 1 ||
                    std::abs(l.y1 - (ys[2] + 1.1 * f.th())) < 1)
            << "under an item, never under the heading";
        ++grey;
    }
    EXPECT_EQ(grey, 2);
    // Style and colour of the pen belong to the surface and outlast the call. If they were left
    // grey and dotted, whatever is drawn next would take them over; the short text below checks
    // that it comes out black.
    EXPECT_EQ(f.s.penstyle(), 0) << "the pen back to solid";
    EXPECT_EQ(f.s.vsprint.pen_colour, 0u) << "and black";
    f.s.text("na");
    EXPECT_EQ(f.texts(1).back().colour, 0u);

    // In the rendering the line's pixels are (192, 192, 192), and only under the items.
    const QImage page = f.rendered(1, 96);
    ASSERT_FALSE(page.isNull());
    // At 96 dots an inch a pixel is 1440 / 96 = 15 twips, hence the division. Two pixel rows
    // either side are searched to allow for rounding, and the colour must match exactly, so an
    // anti-aliased edge of black text with another shade of grey does not count.
    auto grey_row = [&](double y_twips) {
        const int y = int(std::lround(y_twips / 15.0));
        for (int dy = -2; dy <= 2; ++dy)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y + dy) == QColor(192, 192, 192)) return true;
        return false;
    };
    EXPECT_TRUE(grey_row(ys[1] + 1.1 * f.th()));
    EXPECT_TRUE(grey_row(ys[2] + 1.1 * f.th()));
    EXPECT_FALSE(grey_row(ys[0] + 1.1 * f.th())) << "none under the heading";
}

// Both items carry the same text with the placeholder "f ...". For the item 95 it stays as typed,
// for the item 91 it becomes "EUR .", so the replacement depends on the item's number and not on
// the text.
TEST(admi_report_lines, fill_in_list_quantities_and_text)
{
    // The list with the quantities up to week 2 chosen on its page.
    day_site site;
    auto heads = site.prepared("invullijst", [](site_report_print& p) {
        p.page.invul_tonen = 2;
        p.page.invul_week = 2;
    });
    ASSERT_EQ(heads.count("950010"), 1u);
    ASSERT_EQ(heads.count("910010"), 1u);
    report f("invullijst");
    f.host.v = site.in_three_decimals(f.host.v);
    f.row(heads["950010"]);
    invullijstregel(f.job);
    f.expect_right_in("250,00", 4, "an item 95 shows its amount on the fill-in list");
    // The 1,5 processed in week 1 plus the 2,5 of the 16th in week 2 make 4, printed in the
    // document's three decimals. The 250,00 in column 4 keeps two.
    f.expect_right_in("4,000", 6, "weeks 1 and 2 in 3 decimals");
    EXPECT_TRUE(f.has_line_with("f ...")) << "the placeholder is for items 91 only";

    report g("invullijst");
    g.row(heads["910010"]);
    invullijstregel(g.job);
    EXPECT_TRUE(g.has_line_with("Stelpost EUR . te verrekenen")) << g.all_lines(1);
}

// The second argument of `postenboekregel` selects the sort of line: 1 an item or heading, 2 a
// week with its processed quantity, 3 the total. Among lines of sort 1 the length of the number
// decides the look: two characters give bold capitals, four an underlined title, six a full item
// line.
TEST(admi_report_lines, item_book_types)
{
    // Standing on the rows the print dialog prepares of the site's items and heading.
    day_site site;
    auto heads = site.prepared("invullijst");
    for (const char* key : {"23    ", "230010", "910010"})
        ASSERT_EQ(heads.count(key), 1u) << key;
    report f("postenboek");
    f.row(heads["230010"]);
    // Unit, quantity, code and mark are passed for the four-character number too, so that their
    // absence from the printed line shows they were held back and not merely empty.
    postenboekregel(f.job, 1, "2300", "Grondwerk", "m2", 10, "V", "G", "", 0);
    f.down();
    postenboekregel(f.job, 1, "230010", "Ontgraven", "m2", 10, "V", "G", "", 0);
    f.down();
    postenboekregel(f.job, 2, "", "", "", 0, "", "", "week 12", 4.5);
    f.down();
    // Taken before the total is drawn, as its rule is expected at exactly this height.
    const double y = f.s.currenty();
    postenboekregel(f.job, 3, "", "", "", 0, "", "", "", 4.5);
    EXPECT_FALSE(f.s.fontunderline());
    EXPECT_TRUE(f.styled("Grondwerk", &printsurface::font_style::underline))
        << "its fifth character is blank";
    EXPECT_EQ(f.line_texts(1).at(0), "2300 Grondwerk")
        << "under six characters: no unit, quantity, code or mark";
    f.expect_at("m2", 3, "unit");
    f.expect_right_in("10,00", 4, "quantity");
    f.expect_at("V", 5, "code");
    f.expect_at("G", 6, "done mark");
    f.expect_at("week", 7, "week text");
    f.expect_right_in("4,50", 8, "processed");
    f.expect_right_in("Totaal", 2, "total caption");
    // The week line has already put 4,50 in this column, so the second occurrence is asked for
    // here.
    f.expect_right_in("4,50", 8, "total", 2);
    EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(8) + 0.1), f.r.calcx(f.r.tabs23(9) - 0.15), y))
        << "the rule at the line's own y";

    report main("postenboek");
    main.row(heads["23    "]);
    postenboekregel(main.job, 1, "23", "grondwerk", "", 0, "", "", "", 0);
    EXPECT_TRUE(main.styled("GRONDWERK", &printsurface::font_style::bold));

    // The placeholder of a provisional sum 91 is the current row's: only there it is replaced.
    for (const char* on : {"910010", "230010"}) {
        // Both rounds pass the same arguments and differ only in the row the job stands on. The
        // text of 910010 keeps its "f ..." while the job stands on 230010, so a caller must set
        // the current row before drawing such a line.
        report sum("postenboek");
        sum.row(heads[on]);
        const print_row& item = heads["910010"];
        postenboekregel(sum.job, 1, "910010", item.tekst, item.eenheid, item.hoeveelhd,
                        text::alltrim(item.code_hvh), "", "", 0);
        EXPECT_EQ(sum.has_line_with("Stelpost EUR . te verrekenen"), std::string(on) == "910010")
            << on << ": " << sum.all_lines(1);
    }
}

// The items of an administered document whose estimate was typed in the calculation and
// taken over, then the administration's amounts changed: 230010 10 m2 at 10 (150,00 in the
// administration), 230020 4 m2 without an estimate (40,00), 910010 400,00 (500,00) with its
// total line 919990, and the tail item 920010 200,00 (300,00). Each item's head and text
// rows as the difference analysis reads them from the document, their texts converted.
std::map<std::string, std::pair<print_row, print_row>> difference_items()
{
    report_fixture f;
    f.document();
    for (const auto& [number, text] :
         {std::pair{"230010", "Post 230010"}, {"230020", "Post 230020"}, {"910010", "Post 910010"},
          {"919990", "Post 919990"}, {"920010", "Post 920010"}})
        EXPECT_NE(f.written_item(number, text, "m2", "V"), 0) << number;
    typed_item_figures typed(f.session, f.window, f.data);
    typed.type_quantity("230010", 10);
    typed.type_unit_price("230010", 10);
    typed.type_quantity("230020", 4);
    typed.type_amount("910010", 400);
    typed.type_amount("920010", 200);
    // The amounts are recalculated before they are taken over, so that the estimate of 230010 is
    // 10 x 10 = 100 by then. The administration's amounts are typed last, which leaves two
    // different figures for each of these items to compare.
    typed.engine().recalcall();
    f.prices_taken_over();
    for (const auto& [number, amount] :
         {std::pair{"230010", 150.0}, {"230020", 40.0}, {"910010", 500.0}, {"920010", 300.0}})
        typed.type_admi_amount(number, amount);
    print_rows rows;
    xbase::table& t = f.doc();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23") rows.rows.push_back(print_row_of(t));
    converttekst(rows);
    std::map<std::string, std::pair<print_row, print_row>> items;
    for (const print_row& r : rows.rows) {
        auto& pair = items[text::left(r.indicatief, 6)];
        (r.regelnr == 0 ? pair.first : pair.second) = r;
    }
    return items;
}

TEST(admi_report_lines, variance_analysis_items_and_totals)
{
    report f("verschilanalyse");
    auto written = difference_items();
    const std::pair<print_row, print_row> items[] = {
        written["230010"],  // price 15 and 10, +50 %
        written["230020"],  // no estimate: no percentage
        written["919990"],  // printed, not added
        written["920010"]}; // tail item: both prices 1
    // Running totals that `verschilanalyseregel` adds to itself on lines of sort 1 and prints on
    // sort 2. They must start at 0 and be handed on unchanged from line to line.
    double admi = 0, calc = 0;
    for (const auto& [head, text] : items) {
        f.rows.rows = {head, text};
        // The job stands on the text row, with the head row just before it in the list. The
        // printed line takes its description from the head, which is why both rows are needed.
        f.rows.current = 1;
        verschilanalyseregel(f.job, 1, admi, calc);
        f.down(2);
    }
    // 919990 is a total line: its 500 and 400 are printed but left out of both sums.
    EXPECT_DOUBLE_EQ(admi, 150 + 40 + 300);
    EXPECT_DOUBLE_EQ(calc, 100 + 0 + 200);
    f.down();
    const double y = f.s.currenty();
    verschilanalyseregel(f.job, 2, admi, calc);
    EXPECT_FALSE(f.s.fontbold());
    f.expect_right_in("15,00", 6, "administration price");
    f.expect_right_in("150,00", 7, "administration amount");
    // (490 - 300) / 300 = 63,33 %, computed from the totals and not by adding up the percentages
    // of the items.
    f.expect_right_in("63,33", 11, "the total's percentage");
    f.expect_at("Post", 2, "the head row's text");
    const auto lines = f.line_texts(1);
    ASSERT_GE(lines.size(), 5u);
    // The prices follow from amount and quantity: 150 / 10 = 15 and 100 / 10 = 10. The difference
    // is 50, which is 50 % of the estimate of 100.
    EXPECT_EQ(lines[0], "230010 Post 230010 m2 10,00 V 15,00 150,00 10,00 100,00 50,00 50,00");
    EXPECT_EQ(lines[1].substr(lines[1].rfind(' ') + 1), "40,00")
        << "an estimate of 0: no percentage: " << lines[1];
    EXPECT_NE(lines[2].find("500,00 1,00 400,00 100,00 25,00"), std::string::npos)
        << "919990 is printed: " << lines[2];
    EXPECT_NE(lines[3].find("1,00 300,00 1,00 200,00"), std::string::npos)
        << "a tail item's prices are 1: " << lines[3];
    // Column 8 holds the estimate's price, which has no total, and so gets no rule.
    for (int k : {7, 9, 10, 11})
        EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(k) + 0.1),
                               f.r.calcx(f.r.tabs23(k + 1) - 0.15), y - 0.3 * f.th()))
            << k;
    EXPECT_EQ(lines[4], "Totaal 490,00 300,00 190,00 63,33") << "without 919990";

    report zero("verschilanalyse");
    double a = 100, c = 0;
    verschilanalyseregel(zero.job, 2, a, c);
    // The estimate total of 0 is itself left blank; the two figures are the administration's total
    // and the difference, both 100.
    EXPECT_EQ(zero.all_lines(1), "Totaal 100,00 100,00 | ")
        << "no percentage on an estimate total of 0";
}

// What a print job reads of the window's settings, over `v`, once the administration's
// properties make the document a risk settlement, of a framework agreement or not.
print_document_values risk_settlement(bool framework, const print_document_values& v)
{
    report_fixture d;
    d.document({});
    d.window_opened();
    d.properties_ok([&](admin_info& i) {
        i.risico = true;
        i.raam = framework;
    });
    return document_values_of(*d.window_settings, v);
}

TEST(admi_report_lines, risk_lines_show_zero_and_dates_only_where_they_belong)
{
    struct c
    {
        bool raam;
        const char* date;
        bool printed;
    };
    // The date needs two things at once: a framework agreement and a date that is filled in. An
    // empty date field may arrive as its bare mask, with or without blanks, and must leave no
    // dashes on the page.
    for (const c& k : {c{true, "15-03-2024", true}, c{false, "15-03-2024", false},
                       c{true, "  -  -    ", false}, c{true, "--", false}}) {
        report f("risicobasis");
        f.host.v = risk_settlement(k.raam, f.host.v);
        risicobasisregel(f.job, "230010", "Asfalt", k.date, 0, 125, 0, 2);
        EXPECT_EQ(f.word("15-03-2024") != nullptr, k.printed) << k.raam << " " << k.date;
        EXPECT_EQ(f.word("--"), nullptr);
        f.expect_right_in("0,00", 3, "a zero tender amount prints 0,00");
        f.expect_right_in("125,00", 4, "product amount");
        // The tender amount has already printed a 0,00, so the percentage is the second one on the
        // line.
        f.expect_right_in("0,00", 5, "percentage", 2);
        const auto* number = f.word("230010");
        ASSERT_NE(number, nullptr);
        EXPECT_NEAR(number->x_min, f.pt(f.r.calcx(f.r.tabs23(1) + 0.8)), 0.6);
    }
    report h("risicobasis");
    h.host.v = risk_settlement(true, h.host.v);
    // Sort 3 is a heading line: bold, and without amounts even where sort 2 prints a zero as 0,00.
    // Bold is switched off before the date and stays off after the call.
    risicobasisregel(h.job, "230010", "Asfalt", "15-03-2024", 0, 0, 0, 3);
    EXPECT_TRUE(h.styled("230010", &printsurface::font_style::bold));
    EXPECT_FALSE(h.styled("15-03-2024", &printsurface::font_style::bold)) << "its date not bold";
    EXPECT_EQ(h.word("0,00"), nullptr) << "a heading has no amounts";
    EXPECT_FALSE(h.s.fontbold());
}

TEST(admi_report_lines, cost_split_layouts)
{
    struct c
    {
        int layout;
        int besteksposten;
        std::vector<std::pair<std::string, int>> right;
        std::vector<int> rules;
    };
    // Layouts 1 to 3 print the first amount in column 3. Layout 4 puts the budget of 800 first and
    // the 1.000 after it, followed by the difference of 200 and its share of the budget, 200 / 800
    // = 25,0 %. In layout 1 the other two figures appear only when the option for items is on.
    const c cases[] = {
        {1, 0, {{"1.000,00", 3}}, {3}},
        {1, 1, {{"1.000,00", 3}, {"12,500", 4}, {"7,250", 5}}, {3}},
        {2, 0, {{"1.000,00", 3}}, {3}},
        {3, 0, {{"1.000,00", 3}, {"800,00", 4}, {"7,25", 5}}, {3, 4, 5}},
        {4, 0, {{"800,00", 3}, {"1.000,00", 4}, {"200,00", 5}, {"25,0", 6}}, {3, 4, 5, 6}},
    };
    for (const c& k : cases) {
        report f("kostenverdeling");
        f.options.a_budgetuitdraai = k.layout;
        f.options.a_budgetbesteksposten = k.besteksposten;
        // The tab stops were laid out when the job started, so they must be set again after the
        // layout option changes.
        f.r.settabs();
        const double y = f.s.currenty();
        admibudgetregel(f.job, 1, "KP01 ", "Kostenplaats", 1000, k.layout == 1 ? 12.5 : 800, true,
                        k.layout == 1 ? 7.25 : 7.25);
        const std::string why = "layout " + std::to_string(k.layout);
        for (const auto& [t, col] : k.right)
            f.expect_right_in(t, col, why);
        f.expect_at("KP01", 1, why);
        EXPECT_TRUE(f.styled("Kostenplaats", &printsurface::font_style::bold)) << why;
        EXPECT_EQ(f.lines(1).size(), k.rules.size()) << why;
        for (int col : k.rules)
            EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(col) + 0.1),
                                   f.r.calcx(f.r.tabs23(col + 1) - 0.15), y - 0.2 * f.th()))
                << why << " rule " << col;
    }
    report zero("kostenverdeling");
    zero.options.a_budgetuitdraai = 4;
    zero.r.settabs();
    admibudgetregel(zero.job, 2, "K2", "Soort", 300, 0, false);
    EXPECT_TRUE(zero.styled("Soort", &printsurface::font_style::italic));
    EXPECT_EQ(zero.all_lines(1), "K2 Soort 300,00 300,00 | ")
        << "a budget of 0: no relative difference";
    EXPECT_FALSE(zero.s.fontitalic());
}

TEST(admi_report_lines, a_cost_split_description_wraps_at_returns_and_blanks)
{
    report f("kostenverdeling");
    f.options.a_budgetuitdraai = 2;
    f.r.settabs();
    const double y = f.s.currenty();
    // A return with line feed and a lone return each end a line, so this text takes three. The y
    // is left on the last of them and not below it, so the caller adds the final step down.
    admibudgetregel(f.job, 0, "1", "Eerste regel\r\nTweede regel\rDerde", 10, 0, false);
    EXPECT_NEAR(f.s.currenty(), y + 2 * f.th(), 1e-6) << "y on the last of three lines";
    const auto lines = f.line_texts(1);
    ASSERT_EQ(lines.size(), 3u) << f.all_lines(1);
    EXPECT_EQ(lines[0], "1 Eerste regel 10,00") << "the amounts stand on the first line";
    EXPECT_EQ(lines[1], "Tweede regel");
    EXPECT_EQ(lines[2], "Derde");

    report w("kostenverdeling");
    w.options.a_budgetuitdraai = 2;
    w.r.settabs();
    std::string longer;
    for (int i = 0; i < 30; ++i)
        longer += "woord" + std::to_string(i) + " ";
    admibudgetregel(w.job, 0, "1", longer, 0, 0, false);
    std::string joined;
    // The pieces are put together again to show that wrapping loses and doubles no word. The item
    // number is cut from the first line, and the amounts are 0 so that they print nothing that
    // would end up in the joined text.
    for (const auto& l : w.line_texts(1))
        joined += (joined.empty() ? "" : " ") + (l.rfind("1 ", 0) == 0 ? l.substr(2) : l);
    EXPECT_EQ(joined, text::rtrim(longer));
    for (const auto& word : w.words())
        if (word.text != "1") {
            EXPECT_LE(word.x_max, w.at_stop(3) + 0.5) << word.text;
        }

    // A column narrower than one character still ends: a character a line.
    report n("kostenverdeling");
    n.options.a_budgetuitdraai = 2;
    n.r.settabs();
    // Set after `settabs`, which would otherwise put the stop back. With 0.01 cm of room no
    // character fits, yet one must be placed on each line or the wrapping would make no progress.
    n.r.tabs23.set(3, n.r.tabs23(2) + 0.01);
    admibudgetregel(n.job, 0, "1", "abc", 0, 0, false);
    EXPECT_EQ(n.line_texts(1).size(), 3u) << n.all_lines(1);
}

} // namespace
} // namespace tarnok

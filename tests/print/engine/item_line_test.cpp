/*
 * Lays catalogue item rows by hand in a print table, lets the print engine's `werkbeschrijving`
 * print them and checks where each text lands, which amount comes back and what the PDF and the
 * report cells hold. A test first calls `start`, which sets the kind and fold mode and opens the
 * page, and then `print` for each item. Expected positions are computed from the engine's own tab
 * stops and the surface's text widths, so the stop numbers in the tables carry the meaning. Plain
 * texts are read back as text runs and the item description as rich lines, which are checked
 * apart.
 */
#include "platform/printsurface/measure.h"
#include "tests/print/engine/job_fixture.h"
#include "tests/print/layouts/agreement_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tarnok {
namespace {

// An item's head row (its figures) and its first text line.
struct item
{
    // The last two characters are the position: "01020000" prints as "010200" in the tests below,
    // and "01020100" is a sub-item of it.
    std::string number; // eight characters: item number and position code
    double hoeveelhd = 0;
    std::string eenheid, code;
    std::string text = "Grondwerk";
    double calcbedrag = 0, prijs = 0;
};

struct item_fixture : job_fixture
{
    rawprint& r = job.raw;

    // Kind and fold mode go in before `settabs`, so that the stops are laid out with them in
    // place. The document must be open before the position is set. The start at 2000 twips, about
    // 3.5 cm, leaves the top of the page free.
    void start(const std::string& kind, int fold_all, const std::string& mode)
    {
        options.afdruk = kind;
        r.fold_all = fold_all;
        r.fold_mode = mode;
        r.settabs();
        s.startdoc();
        s.currenty(2000);
    }
    // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
    // table holds.
    double print(const item& i)
    {
        // The head row carries the figures and the text line carries `regelnr` 1 and the main
        // code; both need the same item number and quantity.
        print_row head{"23", i.number};
        head.hoeveelhd = i.hoeveelhd;
        head.eenheid = i.eenheid;
        head.code_hvh = i.code;
        head.calcbedrag = i.calcbedrag;
        head.prijs = i.prijs;
        head.tekstrtf = i.text;
        print_row line{"23", i.number, i.text};
        line.regelnr = 1;
        line.hoeveelhd = i.hoeveelhd;
        line.hoofdcode = "220101";
        rows.open = true;
        rows.rows.push_back(head);
        rows.rows.push_back(line);
        // The current row is the text line just added, with its head directly before it. Rows of
        // earlier calls stay in the table, so a test can print several items one after another.
        rows.current = rows.rows.size() - 1;
        return r.werkbeschrijving();
    }
    // `tabs23` gives a stop in centimetres; `calcx` turns it into page units from the left margin.
    double x(int stop) const { return r.calcx(r.tabs23(stop)); }
    // The texts of page 1 by their x from the left margin, the first of equal texts.
    std::map<std::string, double> placed() const
    {
        // `emplace` does not overwrite, so where two columns show equal figures only the one drawn
        // first can be compared.
        std::map<std::string, double> out;
        for (const auto& t : texts(1))
            out.emplace(t.text, t.x - s.marginleft());
        return out;
    }
    // Measures in the surface's font at the time of the call, so it is meant to be called after
    // printing, with the font the figures were drawn in.
    double w(const std::string& t) const { return printsurface::text_width(s.vsprint.font, t); }
    // x of a text right-aligned before a stop.
    double before(int stop, const std::string& t) const
    {
        // The right edge lies 0.15 cm before the stop: a stop at 10 cm has its text end at 9.85
        // cm, and the text's own width is taken off to get its left x.
        return (r.tabs23(stop) - 0.15) * r.twipspercm - w(t);
    }
};

TEST(item_line, a_bestek_item_prints_number_code_text_unit_quantity_and_code)
{
    item_fixture f;
    f.start("bestek", 1, "BSTK");
    const double amount = f.print({"01020000", 1234.5, "m2  ", "L"});
    EXPECT_EQ(amount, 0) << "a bestek has no prices";
    const auto p = f.placed();
    // Code "L" on a main item comes out as "V", the unit loses its trailing blanks and the
    // position "00" is not printed.
    const std::map<std::string, double> want = {
        {"010200", f.x(f.r.ipostnr)}, {"220101", f.x(f.r.ihoofdcode)},
        {"m2", f.x(f.r.ieenheid)},    {"1.234,50", f.before(f.r.ihoeveelhd + 1, "1.234,50")},
        {"V", f.x(f.r.icode_hvh)},
    };
    // Equal sizes prove that no other plain text was drawn, such as a price or an amount.
    EXPECT_EQ(p.size(), want.size());
    for (const auto& [t, x] : want) {
        ASSERT_TRUE(p.count(t)) << t;
        EXPECT_NEAR(p.at(t), x, 1e-6) << t;
    }
    // The description is a rich line, so `placed` does not hold it. Its x is counted from the page
    // edge, hence the added left margin.
    const auto lines = f.rich_lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x, f.x(f.r.i23tekst) + f.s.marginleft(), 1e-6);
    // Pins the stop numbers for this kind; the tables below name stops by bare number and would
    // silently shift their meaning if the layout changed.
    EXPECT_EQ(f.r.ihoofdcode, 2);
    EXPECT_EQ(f.r.i23tekst, 9);
    EXPECT_EQ(f.r.icode_hvh, 12);
}

TEST(item_line, quantities_codes_and_amounts_by_item_kind)
{
    struct row
    {
        const char* why;
        const char* kind;
        int fold_all;
        const char* mode;
        item it;
        // Runs on a fresh fixture before `start`, so that document values and options are in place
        // when the page is set up.
        std::function<void(item_fixture&)> setup;
        std::map<std::string, int> right_of; // text -> stop it ends 0.15 cm before
        std::map<std::string, int> at;       // text -> stop it starts at
        // Texts that may not stand anywhere on page 1 as a plain text.
        std::vector<std::string> absent;
        double amount;
    };
    const auto none = [](item_fixture&) {};
    // The price is the amount divided by the quantity: 100 over 4 gives 25,00 and -300 over 2
    // gives -150,00. The provisional sum and the 92 item show their sum as quantity at a price of
    // 1,00, with 250.456 rounded to 250.46 both on paper and in the result. The heading, known by
    // the blank in its number, prints no figures but still returns its 100.
    const row rows[] = {
        {"a sub-item in the materials columns",
         "bestek",
         1,
         "BSTK",
         {"01020100", 10, "m3", "L"},
         none,
         {{"10,00", 14}},
         {{"I", 14}, {"m3", 10}},
         {},
         0},
        {"an open agreement masks its quantities",
         "bestek",
         1,
         "BSTK",
         {"01020000", 9999999.99, "m2", "V"},
         [](item_fixture& f) { f.host.v = received_values(open_agreement_2010_file(), f.host.v); },
         {{"******,**", 12}},
         {},
         {"9.999.999,99"},
         0},
        {"a provisional sum in a calculation schedule",
         "inschrijfstaat",
         3,
         "CALC",
         {"95010000", 1500, "EUR", "V"},
         none,
         {{"1,00", 7}, {"1.500,00", 5}},
         {{"EUR", 3}},
         {},
         1500},
        {"a tail item of the 92 range",
         "inschrijfstaat",
         3,
         "CALC",
         {"92010000", 0, "EUR", "N", "Winst", 250.456},
         none,
         {{"1,00", 7}, {"250,46", 5}},
         {},
         {},
         250.46},
        {"a German EP text keeps its price and prints no amount",
         "inschrijfstaat",
         3,
         "CALC",
         {"01020000", 4, "st", "V", "Stelpost EP", 100},
         [](item_fixture& f) { f.options.c_duitselayout = 1; },
         {{"25,00", 6}, {"0,00", 7}},
         {},
         {},
         0},
        {"variation kind 5 puts a negative amount in its own column",
         "inschrijfstaat",
         3,
         "CALC",
         {"01020000", 2, "st", "V", "Minder", -300},
         [](item_fixture& f) { f.r.besteksoort = "15"; },
         {{"-150,00", 7}, {"-300,00", 9}},
         {},
         {},
         -300},
        {"a 2015 agreement's 92 item shows the framework totals",
         "inschrijfstaat",
         3,
         "CALC",
         {"92010000", 0, "EUR", "N", "Winst", 50},
         [](item_fixture& f) {
             // `received_values` replaces the whole of `v`, so the totals are set after it. The
             // price column then shows 1000 + 200 = 1.200,00, while the amount stays the item's
             // own 50.
             f.host.v = received_values(framework_agreement_file(), f.host.v);
             f.host.v.s_totaalbinnen = 1000;
             f.host.v.s_totaalbuiten = 200;
         },
         {{"1.200,00", 7}, {"50,00", 8}},
         {},
         {},
         50},
        {"a 2015 agreement's 96 item has no price",
         "inschrijfstaat",
         3,
         "CALC",
         {"96010000", 0, "EUR", "N", "Risico", 50},
         [](item_fixture& f) {
             // A total is set here on purpose: without it the absence of "1.000,00" would prove
             // nothing.
             f.host.v = received_values(framework_agreement_file(), f.host.v);
             f.host.v.s_totaalbinnen = 1000;
         },
         {{"50,00", 8}},
         {},
         {"1.000,00"},
         50},
        {"a heading prints number and text only",
         "inschrijfstaat",
         3,
         "CALC",
         {"01020 00", 5, "m", "V", "Kop", 100},
         none,
         {},
         {{"01020 ", 1}},
         {"m", "V", "5,00"},
         100},
    };
    // A new fixture for each case keeps rows, options and drawn texts of one case out of the next.
    for (const row& c : rows) {
        item_fixture f;
        c.setup(f);
        f.start(c.kind, c.fold_all, c.mode);
        const double amount = f.print(c.it);
        EXPECT_NEAR(amount, c.amount, 1e-9) << c.why;
        const auto p = f.placed();
        for (const auto& [t, stop] : c.right_of) {
            ASSERT_TRUE(p.count(t)) << c.why << ": " << t;
            EXPECT_NEAR(p.at(t), f.before(stop, t), 1e-6) << c.why << ": " << t;
        }
        for (const auto& [t, stop] : c.at) {
            ASSERT_TRUE(p.count(t)) << c.why << ": " << t;
            EXPECT_NEAR(p.at(t), f.x(stop), 1e-6) << c.why << ": " << t;
        }
        for (const auto& t : c.absent)
            EXPECT_FALSE(p.count(t)) << c.why << ": " << t;
    }
}

TEST(item_line, the_amounts_of_a_schedule_add_up_to_its_total)
{
    item_fixture f;
    f.start("inschrijfstaat", 3, "CALC");
    // Worked out: 299.97 / 3 = 99.99 and 1500 / 12.5 = 120 as unit prices, 180.004 rounds to
    // 180.00, and the provisional sum counts its quantity of 250 as its amount.
    const item items[] = {{"01020000", 3, "st", "V", "Paal", 299.97},
                          {"01030000", 12.5, "m2", "V", "Bestrating", 1500},
                          {"92010000", 0, "EUR", "N", "Winst", 180.004},
                          {"95010000", 250, "EUR", "V", "Stelpost", 0}};
    double total = 0;
    for (const item& i : items)
        total += f.print(i);
    // The tolerance is far below the dropped 0.004, so a total over unrounded amounts would fail.
    EXPECT_NEAR(total, 299.97 + 1500 + 180 + 250, 1e-9);
    const auto p = f.placed();
    EXPECT_TRUE(p.count("99,99")) << "the unit price of the piles";
    EXPECT_TRUE(p.count("120,00")) << "the unit price of the paving";
}

TEST(item_line, a_text_past_the_page_length_goes_on_under_a_fresh_header)
{
    item_fixture f;
    f.start("bestek", 1, "BSTK");
    // 250 twips before the page length leaves room for the first text line but not for the twelve
    // sentences that follow.
    const double y = f.r.paginalengte - 250;
    f.s.currenty(y);
    std::string text;
    for (int k = 0; k < 12; ++k)
        text += "Een regel tekst van deze bestekspost die verder gaat dan de kolom breed is. ";
    f.print({"01020000", 4, "st", "V", text});
    ASSERT_EQ(f.s.pagecount(), 2);
    EXPECT_TRUE(f.r.eerstelijn);
    const auto first = f.rich_lines(1);
    ASSERT_FALSE(first.empty());
    EXPECT_NEAR(first[0].y, y, 1e-6) << "the first line stays where it was";
    bool heading = false;
    for (const auto& t : f.texts(2))
        heading = heading || t.text == "CATALOGUSNUMMER";
    EXPECT_TRUE(heading) << "the fresh page has its column heading";
    // The last rich line of page 2 belongs to the item's text, which must keep its column after
    // the break.
    const auto second = f.rich_lines(2);
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(second.back().x, f.x(f.r.i23tekst) + f.s.marginleft(), 1e-6);
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(item_line, deficode_rows_print_their_values_in_the_columns_of_their_position)
{
    struct row
    {
        const char* why;
        const char* position;
        const char* defi;
        const char* version;           // of the main code in the catalogue
        // A whole map is compared, so a value in a column not named here fails too.
        std::map<int, std::string> at; // deficode column -> value
    };
    // The digits of the position name the columns and the content supplies the characters.
    // Position "31" with "25" puts 2 in column 3 and 5 in column 1. With a single column, "05"
    // skips its leading 0 and gives 5, while "A1" gives A.
    const row rows[] = {
        {"a content beginning with 0", "30", "05", "", {{3, "5"}}},
        {"a content of its own letter", "20", "A1", "", {{2, "A"}}},
        {"two positions", "31", "25", "", {{3, "2"}, {1, "5"}}},
        {"a content of 0 prints nothing", "30", "00", "", {}},
        {"a replaced main code prints no values", "30", "05", "V", {}},
    };
    for (const row& c : rows) {
        // `job_fixture` holds a plain `host_double`, which has no version letter to give, so the
        // job is put together here with a host that does.
        struct versions : host_double
        {
            std::string letter;
            std::string versiehoofdcode(const std::string&) const override { return letter; }
        };
        // Comes before the job is made, as in `job_fixture`.
        ensure_gui_app();
        settings options;
        versions host;
        host.letter = c.version;
        report_cells cells;
        print_rows rows;
        print_job job{options, &host, cells, rows};
        job.raw.fold_all = 1;
        job.raw.fold_mode = "BSTK";
        job.raw.settabs();
        job.printcontrol.startdoc();
        job.printcontrol.currenty(2000);
        // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
        // table holds.
        print_row line{"23", std::string("010200") + c.position, "Diepte"};
        line.regelnr = 1;
        line.defi_inh = c.defi;
        line.hoofdcode = "220101";
        rows.open = true;
        rows.rows = {line};
        EXPECT_EQ(job.raw.werkbeschrijving(), 0) << c.why;
        // Column k starts at stop `idefi1` - 1 + k, so a text run is taken for a deficode value
        // only by its x; other texts of the line fall away.
        std::map<int, std::string> seen;
        for (const auto& op : job.printcontrol.vsprint.pages().pages().at(0).operations)
            if (auto* t = std::get_if<printsurface::text_run>(&op))
                for (int k = 1; k <= 6; ++k)
                    if (std::abs(t->x - job.printcontrol.marginleft() -
                                 job.raw.calcx(job.raw.tabs23(job.raw.idefi1 - 1 + k))) < 1e-6)
                        seen[k] = t->text;
        EXPECT_EQ(seen, c.at) << c.why;
    }
}

} // namespace
} // namespace tarnok

#include "tests/platform/printsurface/pdf_tools.h"

#include <QTemporaryDir>

namespace tarnok {
namespace {

TEST(item_line, a_bestek_page_reads_back_from_its_pdf_and_its_report_cells)
{
    item_fixture f;
    f.start("bestek", 1, "BSTK");
    // The cells are opened before anything is drawn, since they are to record the heading as well
    // as the item.
    f.cells.open = true;
    f.rows.open = true;
    // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
    // table holds.
    f.rows.rows = {print_row{"23", "01020000"}};
    // Draws the column heading, with a bare item row in the table to work from. It precedes the
    // item so that the heading stands above it.
    f.r.lijnen("23");
    f.print({"01020000", 1234.5, "m2", "L"});
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/posten.pdf").toStdString();
    // An empty result means the file was written; otherwise it holds the error.
    ASSERT_EQ(f.s.savepdf(file, "Bestek", ""), "");
    const auto words = pdf_tools::words(file);
    // Page units are twentieths of a point and the PDF's word boxes are in points.
    const double pt = 1 / 20.0, left = f.s.marginleft();
    auto word = [&](const std::string& t) -> const pdf_tools::word_box* {
        for (const auto& w : words)
            if (w.text == t) return &w;
        return nullptr;
    };
    const auto* number = word("010200");
    const auto* quantity = word("1.234,50");
    const auto* heading = word("CATALOGUSNUMMER");
    ASSERT_TRUE(number && quantity && heading);
    EXPECT_NEAR(number->x_min, (left + f.x(1)) * pt, 0.5);
    // Compares the right edge itself, so no text width enters into it.
    EXPECT_NEAR(quantity->x_max, (left + (f.r.tabs23(12) - 0.15) * f.r.twipspercm) * pt, 0.5);
    EXPECT_LT(heading->y_max, number->y_min) << "the heading stands above the item";

    // Empty cells are skipped, and of equal values the first recorded one counts.
    std::map<std::string, std::pair<std::string, int>> recorded;
    for (const auto& c : f.cells.rows)
        if (!c.value.empty()) recorded.emplace(c.value, std::make_pair(c.type, c.xkolom));
    EXPECT_EQ(recorded.at("CATALOGUSNUMMER").first, "kopregels");
    EXPECT_EQ(recorded.at("010200"), std::make_pair(std::string("row"), 1));
    EXPECT_EQ(recorded.at("220101"), std::make_pair(std::string("row"), 2));
    EXPECT_EQ(recorded.at("m2"), std::make_pair(std::string("row"), 10));
    EXPECT_EQ(recorded.at("1.234,50").second, 11) << "a right-aligned quantity in its column";
    EXPECT_EQ(recorded.at("V"), std::make_pair(std::string("row"), 12));
    EXPECT_EQ(recorded.at("Grondwerk").first, "row");
}

} // namespace
} // namespace tarnok

/*
 * Draws column headings with the print engine into a recorded page and compares the texts, rules
 * and resulting y with positions computed independently from font metrics and column stops. The
 * fixture sets the print kind and layout, has the engine build its column table, starts a document
 * and puts the pen at y 2000, after which a test calls lijnen for a part and reads the page back.
 * Options, translations and document values therefore have to be in place before the table is
 * built. The last test leaves this route and walks the dispatch table itself, to show that its
 * rows can be reached and fit the columns they are drawn over.
 */
#include "platform/printsurface/measure.h"
#include "print/engine/heading_tables_p.h"
#include "tests/print/engine/job_fixture.h"
#include "tests/print/layouts/agreement_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace tarnok {
namespace {

// Works on page 1 only: texts(1) and at(0) mean the same page, one counted from 1 and the other
// from 0. Helpers that return an x measured from the left margin (x_of, the keys of verticals) can
// be compared directly with x(stop), while the x of a raw run or line still includes the margin.
struct heading_fixture : job_fixture
{
    rawprint& r = job.raw;

    // The column table of the kind, then a page to draw on.
    void start(const std::string& kind, int fold_all = 1)
    {
        // settabs builds the stops from the kind and fold_all, so both are assigned first. A test
        // that needs another option, such as c_duitselayout or besteksoort, sets it before calling
        // start; set afterwards, it would leave the old stops in place. The y of 2000 is the base
        // of the expected heights in the tests that call start.
        options.afdruk = kind;
        r.fold_all = fold_all;
        r.settabs();
        s.startdoc();
        s.currenty(2000);
    }
    double th(double points = 6) const { return printsurface::text_height({"Arial", points}); }
    double w(const std::string& t, double points = 6) const
    {
        return printsurface::text_width({"Arial", points}, t);
    }
    double x(int stop) const { return r.calcx(r.tabs23(stop)); }
    std::vector<printsurface::text_run> all_texts() const { return texts(1); }
    std::vector<printsurface::line> lines() const
    {
        std::vector<printsurface::line> out;
        for (const auto& op : s.vsprint.pages().pages().at(0).operations)
            if (auto* l = std::get_if<printsurface::line>(&op)) out.push_back(*l);
        return out;
    }
    // The texts of one heading line, by the y they stand on.
    std::vector<std::string> line_texts(double y) const
    {
        // Texts come back in the order texts(1) gives them, not sorted by x, so the expected lists
        // also fix the drawing order within a line. The tolerance absorbs rounding from adding up
        // line heights.
        std::vector<std::string> out;
        for (const auto& t : texts(1))
            if (std::abs(t.y - y) < 1e-6) out.push_back(t.text);
        return out;
    }
    const printsurface::text_run* find(const std::string& t, int nth = 1) const
    {
        // The count goes down only when the text matches, because && stops at the first false
        // operand. With nth = 2 the first match lowers it to 1 and is passed over, and the second
        // lowers it to 0 and is returned. Without enough matches the result is null, which the
        // callers test either as the expected outcome or before using the run.
        for (const auto& op : s.vsprint.pages().pages().at(0).operations)
            if (auto* run = std::get_if<printsurface::text_run>(&op);
                run && run->text == t && --nth == 0)
                return run;
        return nullptr;
    }
    double x_of(const printsurface::text_run& t) const { return t.x - s.marginleft(); }
    // Vertical rules by their x from the left margin.
    std::map<long, printsurface::line> verticals() const
    {
        // Keyed by the rounded x because computed doubles are poor map keys; an expected position
        // is rounded the same way before it is looked up. Two vertical rules on the same rounded x
        // leave one entry, the later one, so the size of the map is not a count of the rules
        // drawn.
        std::map<long, printsurface::line> out;
        for (const auto& l : lines())
            if (l.x1 == l.x2) out[std::lround(l.x1 - s.marginleft())] = l;
        return out;
    }
};

using strings = std::vector<std::string>;

// Runs the same heading for both document years, which differ only in its last column: "1995"
// gives BOUWSTOF on the second line and nothing below it, "2010" gives TER with INLICHTING under
// it. The three lines of text stand at y0, y0 + th and y0 + 2 * th, and the rule beneath them lies
// at y0 + 3 * th.
TEST(column_headings, the_bestek_item_table_names_catalogue_and_deficodes_under_grey_rules)
{
    for (const char* year : {"2010", "1995"}) {
        heading_fixture f;
        // The engine's input: the report builders above this library set it from the
        // document's year ("1995" for a document before 2000, "2010" since 2010).
        f.r.jaarversie = year;
        f.start("bestek");
        // Both are opened before the heading is drawn, since the checks at the end of the loop
        // read the cells that drawing leaves in f.cells.rows and would fail on an empty list.
        f.cells.open = true;
        f.rows.open = true;
        // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
        // table holds.
        f.rows.rows = {print_row{"23", "01010000"}};
        f.r.lijnen("23");
        const double th = f.th(), y0 = 2000 + th;
        const bool since_2000 = std::string(year) == "2010";
        EXPECT_EQ(f.line_texts(y0),
                  (strings{"BESTEKS", "CATALOGUSNUMMER", "EEN-", "HOEVEELHEID", "HOEVEELHEID"}));
        EXPECT_EQ(f.line_texts(y0 + th),
                  (strings{"POST-", "HOOFD-", "DEFICODE", "OMSCHRIJVING", "HEID", "RESULTAATS",
                           since_2000 ? "TER" : "BOUWSTOF"}));
        strings third{"NUMMER", "CODE", "1", "2", "3", "4", "5", "6", "VERPLICHTING"};
        if (since_2000) third.push_back("INLICHTING");
        EXPECT_EQ(f.line_texts(y0 + 2 * th), third) << year;
        const auto* catalogue = f.find("CATALOGUSNUMMER");
        ASSERT_NE(catalogue, nullptr);
        // The title is centred over the six columns from the main code up to the last deficode,
        // and half of the room left over goes before it. If the six columns were 1000 twips wide
        // and the text 400, it would start 300 twips after the first stop.
        EXPECT_NEAR(f.x_of(*catalogue),
                    f.x(f.r.ihoofdcode) +
                        (f.x(f.r.ihoofdcode + 6) - f.x(f.r.ihoofdcode) - f.w("CATALOGUSNUMMER")) /
                            2,
                    1e-6);

        const double lower = y0 + 3 * th;
        const auto v = f.verticals();
        // Column rules stand 30 twips left of their stop, which keeps them clear of text that
        // starts on the stop; the closing rule stands exactly on its stop. A rule that was not
        // drawn makes at() throw, so the test fails there instead of comparing with a default
        // line.
        auto rule_at = [&](int stop) {
            const double at = f.x(stop) - (stop == f.r.iclose ? 0 : 30);
            return v.at(std::lround(at));
        };
        // The rule before the first deficode starts halfway down the second heading line, because
        // the centred catalogue title runs across that column on the line above. The rules between
        // the other deficodes start below the heading, since their digits share one DEFICODE
        // title.
        EXPECT_NEAR(rule_at(f.r.idefi1).y1, y0 + 1.5 * th, 1e-6);
        EXPECT_EQ(rule_at(f.r.idefi1).colour, 0u);
        for (int stop = f.r.idefi2; stop <= f.r.idefi6; ++stop) {
            EXPECT_NEAR(rule_at(stop).y1, lower, 1e-6) << stop;
            EXPECT_EQ(rule_at(stop).colour, 0xC0C0C0u) << stop;
        }
        EXPECT_NEAR(rule_at(f.r.icode_hvh).y1, lower, 1e-6);
        EXPECT_NEAR(rule_at(f.r.ipostnr).y1, y0, 1e-6);
        EXPECT_NEAR(rule_at(f.r.iclose).y1, y0, 1e-6);
        // The vertical rules run down to one and a half 9-point lines above the bottom margin. The
        // pen colour and the font size checked next show that the grey pen and the 6-point heading
        // font do not leak into the rows printed afterwards.
        const double bottom =
            f.s.pageheight() - f.s.margintop() - f.s.marginbottom() - 1.5 * f.th(9);
        EXPECT_NEAR(rule_at(f.r.iclose).y2, bottom, 1e-6);
        EXPECT_EQ(f.s.vsprint.pen_colour, 0u);
        EXPECT_NEAR(f.s.currenty(), lower + th / 2, 1e-6);
        EXPECT_EQ(f.s.fontsize(), 9);
        ASSERT_FALSE(f.cells.rows.empty());
        for (const auto& cell : f.cells.rows)
            EXPECT_EQ(cell.type, "kopregels") << cell.value;
        EXPECT_EQ(f.r.report2xmlpersistenttype, "");
    }
}

// The expected quantity texts are given line by line, so that one check covers the Dutch words, a
// translation and a missing translation. An empty string means that nothing may stand on that line
// of the column.
TEST(column_headings, the_estimate_heading_follows_its_options_and_the_print_language)
{
    struct row
    {
        const char* why;
        int koponderbouwing, inschrijfprijzen, taal;
        strings quantity; // lines 1 to 3 of the quantity column
        bool priced, ruled;
    };
    const row rows[] = {
        {"plain", 0, 1, 0, {"HOEVEELHEID", "RESULTAATS", "VERPLICHTING"}, true, true},
        {"over the build-up without prices",
         1,
         0,
         0,
         {"HOEVEELHEID", "RESULTAATS", "VERPLICHTING"},
         false,
         false},
        {"in German with a two-text entry", 0, 1, 49, {"MENGE", "ERGEBNIS", ""}, true, true},
        {"in English without an entry",
         0,
         1,
         44,
         {"HOEVEELHEID", "RESULTAATS", "VERPLICHTING"},
         true,
         true},
    };
    for (const row& c : rows) {
        heading_fixture f;
        f.options.c_koponderbouwing = c.koponderbouwing;
        f.options.c_inschrijfprijzen = c.inschrijfprijzen;
        f.options.taal = c.taal;
        // One translation entry can hold several heading lines, divided by a bar: "MENGE|ERGEBNIS"
        // fills the first two lines and leaves the third blank rather than falling back to
        // VERPLICHTING. When nullopt comes back, as for language 44, the Dutch words stay.
        f.job.vertaal = [](const std::string& key, int taal) -> std::optional<std::string> {
            if (key == "kolHoevres" && taal == 49) return "MENGE|ERGEBNIS";
            return std::nullopt;
        };
        f.start("calculatie");
        f.r.lijnen("23");
        const double th = f.th(), y0 = 2000 + th;
        const int q = f.r.ihoeveelhd;
        for (int line = 0; line < 3; ++line) {
            const auto* cell = c.quantity[line].empty() ? nullptr : f.find(c.quantity[line]);
            // Only a third line is blank among the cases, which is why its height is written out
            // as y0 + 2 * th. The check looks at the left edge of the quantity column alone, as
            // other columns may have text at that height.
            if (c.quantity[line].empty()) {
                for (const auto& t : f.all_texts())
                    EXPECT_FALSE(std::abs(t.y - (y0 + 2 * th)) < 1e-6 &&
                                 std::abs(f.x_of(t) - f.x(q)) < 1e-6)
                        << c.why;
                continue;
            }
            ASSERT_NE(cell, nullptr) << c.why << " " << c.quantity[line];
            EXPECT_NEAR(cell->y, y0 + line * th, 1e-6) << c.why;
            // Over the build-up the quantity heading is right-aligned: its end lies on the next
            // stop, so its start is that stop less the text width. In the other cases it starts on
            // its own stop.
            const double x = c.koponderbouwing == 1 ? f.x(q + 1) - f.w(c.quantity[line]) : f.x(q);
            EXPECT_NEAR(f.x_of(*cell), x, 1e-6) << c.why << " " << c.quantity[line];
        }
        EXPECT_EQ(f.find("PRIJS PER") != nullptr, c.priced) << c.why;
        EXPECT_EQ(f.find("TOTAAL") != nullptr, c.priced) << c.why;
        const auto v = f.verticals();
        EXPECT_EQ(v.empty(), !c.ruled) << c.why;
        // An unruled heading keeps two lines, neither of them vertical. A ruled one adds one line
        // for each stop and one more, so a table closing at stop 8 gives 2 + 8 + 1 = 11.
        EXPECT_EQ(f.lines().size(), c.ruled ? 2u + std::size_t(f.r.iclose) + 1 : 2u) << c.why;
        EXPECT_NEAR(f.s.currenty(), y0 + 3 * th + th / 2, 1e-6) << c.why;
    }
}

// Whether the quantity is called fictitious depends on two things together: an agreement has been
// read in and its year is before 2015. The 2015 agreement and the plain bestek each miss one of
// them and keep the ordinary three-line quantity heading.
TEST(column_headings, the_priced_item_table_shows_fictitious_quantities_and_work_amounts)
{
    struct row
    {
        const char* why;
        std::string received; // the client's file of the agreement read in; none: a bestek
        int year;
        const char* kind; // besteksoort
        strings amounts;  // the texts under the amount columns, left to right
        const char* currency;
    };
    const row rows[] = {
        {"plain", {}, 2010, "11", {"TOTAAL BEDRAG", "IN EURO"}, "EUR"},
        {"fictitious",
         open_agreement_2010_file(),
         2010,
         "11",
         {"TOTAAL BEDRAG", "IN EURO"},
         "EUR"},
        {"an agreement of 2015 is not fictitious",
         framework_agreement_file(),
         2015,
         "11",
         {"TOTAAL BEDRAG", "IN EURO"},
         "EUR"},
        {"more work", {}, 2010, "12", {"TOTAAL BEDRAG", "IN EURO", "MEERWERK"}, "EUR"},
        {"less work", {}, 2010, "13", {"TOTAAL BEDRAG", "IN EURO", "MINDERWERK"}, "EUR"},
        {"both",
         {},
         2010,
         "15",
         {"TOTAAL BEDRAG", "TOTAAL BEDRAG", "IN EURO", "IN EURO", "MEERWERK", "MINDERWERK"},
         "EUR"},
        {"guilders", {}, 2010, "11", {"TOTAAL BEDRAG", "IN GULDEN"}, "NLG"},
    };
    for (const row& c : rows) {
        heading_fixture f;
        // received_values supplies a whole new set of document values, so the currency is assigned
        // after it; assigned earlier it could be replaced. The year is asserted in between,
        // because the expectation for fictitious quantities is worked out from c.year and not from
        // the values loaded.
        if (!c.received.empty()) f.host.v = received_values(c.received, f.host.v);
        ASSERT_EQ(f.host.v.s_versie, c.year) << c.why;
        f.host.v.valuta_short = c.currency;
        f.r.besteksoort = c.kind;
        f.start("inschrijfstaat", 3);
        f.r.lijnen("23");
        const bool fictitious = !c.received.empty() && c.year < 2015;
        const double th = f.th(), first = 2000 + th + th / 2;
        const auto* q1 = f.find(fictitious ? "FICTIEVE" : "HOEVEELHEID");
        const auto* q2 = f.find(fictitious ? "HOEVEELHEID" : "RESULTAATS");
        ASSERT_TRUE(q1 && q2) << c.why;
        EXPECT_NEAR(q1->y, first, 1e-6);
        EXPECT_NEAR(q2->y, first + th, 1e-6);
        EXPECT_EQ(f.find("VERPLICHTING") != nullptr, !fictitious) << c.why;
        strings amounts;
        // Everything from the amount stop rightwards is collected in page order, which goes line
        // by line. With both more and less work that gives TOTAAL BEDRAG twice, then the currency
        // twice, and then the two different words.
        for (const auto& t : f.all_texts())
            if (f.x_of(t) >= f.x(f.r.ibedrag) - 1e-6) amounts.push_back(t.text);
        EXPECT_EQ(amounts, c.amounts) << c.why;
        const std::string word = c.currency == std::string("EUR") ? "IN EURO" : "IN GULDEN";
        // The currency word also stands under the amount columns, but on the second line. Counting
        // it on the third line alone singles out the price column, and a count of exactly 1 shows
        // that no amount column repeats it there.
        int on_line3 = 0;
        for (const auto& t : f.all_texts())
            if (t.text == word && std::abs(t.y - (first + 2 * th)) < 1e-6) {
                ++on_line3;
                EXPECT_NEAR(f.x_of(t), f.x(f.r.iprijs), 1e-6) << c.why;
            }
        EXPECT_EQ(on_line3, 1) << c.why << ": the price column's currency";
    }
}

// The translator answers every key with the same word, so a single heading text taken from it
// would show up. Six texts on the line and six on the page together prove that nothing was
// translated and that there is no second line.
TEST(column_headings, the_german_layout_has_one_line_whatever_the_language)
{
    heading_fixture f;
    f.options.c_duitselayout = 1;
    f.options.taal = 31;
    f.job.vertaal = [](const std::string&, int) { return std::string("VERTAALD"); };
    f.start("inschrijfstaat", 3);
    f.r.lijnen("23");
    const double th = f.th();
    EXPECT_EQ(f.line_texts(2000 + th + th / 2),
              (strings{"POS.", "TEXT", "EINHEIT", "MENGE", "EINZELPREIS", "BETRAG"}));
    EXPECT_EQ(f.all_texts().size(), 6u);
}

TEST(column_headings, kinds_of_their_own_and_parts_without_a_heading)
{
    struct row
    {
        const char* why;
        const char* kind;
        const char* breakdown;
        const char* part;
        strings first_line; // empty: no text at all
        // A value of 1 expects y to end one 9-point line below 2000, and 0 expects it not to move
        // at all. The cases that do print text use -1 and are judged by their words.
        double moved; // y after the call, in 9-point heights below the entry; <0: not checked
    };
    const row rows[] = {
        {"an inspection plan on part 68 gets one empty line",
         "keuringsplanbestek",
         "",
         "68",
         {},
         1},
        {"the tariff summary has its own band",
         "tarievensamenvatting",
         "werksoortmet2",
         "23",
         {"NUMMER", "OMSCHRIJVING", "BEDRAG", "PERCENTAGE"},
         -1},
        {"a breakdown without work kinds has one line",
         "tarieven",
         "werksoortzonder2",
         "23",
         {"NUMMER", "TARIEF", "OMSCHRIJVING"},
         -1},
        {"a cost kind is a type",
         "tarieven",
         "werksoortmet2",
         "23",
         {"WERK-", "KOSTEN-", "TARIEVEN", "EENHEID", "HOEVEELHEID", "PRIJS PER", "TOTAAL"},
         -1},
        {"the total of a final account draws nothing", "afrekenbedrag", "", "23", {}, 0},
        {"a kind without a heading on a free part", "bestek", "", "05", {}, 1},
        {"a part-23 heading outside layouts 1 and 3", "bestek", "", "23", {}, 1},
    };
    for (const row& c : rows) {
        heading_fixture f;
        f.options.c_tariefuitdraai = c.breakdown;
        // The word "outside" in the reason selects layout 2, so rewording that reason changes what
        // the case tests. It is needed because bestek on part 23 does have a heading in layout 1,
        // as the first test shows.
        f.start(c.kind, std::string(c.why).find("outside") != std::string::npos ? 2 : 1);
        f.r.lijnen(c.part);
        const auto texts = f.all_texts();
        if (c.first_line.empty()) {
            EXPECT_TRUE(texts.empty()) << c.why;
            EXPECT_TRUE(f.lines().empty()) << c.why;
        } else {
            ASSERT_FALSE(texts.empty()) << c.why;
            // The line to compare is found through the first text drawn, whose height differs
            // between these kinds, so the check does not depend on where a heading starts.
            EXPECT_EQ(f.line_texts(texts[0].y), c.first_line) << c.why;
        }
        if (c.moved >= 0) {
            EXPECT_NEAR(f.s.currenty(), 2000 + c.moved * f.th(9), 1e-6) << c.why;
        }
    }
}

// The thirty blanks are part of the text that is measured, so the blanks end near the column edge
// and the visible word ends well before it. The whole text stops 0.15 cm short of the next stop:
// an edge at 14.805 cm would put its end at 14.655 cm.
TEST(column_headings, a_budget_in_guilders_ends_its_words_thirty_blanks_before_the_column_edge)
{
    heading_fixture f;
    f.host.v.valuta_short = "NLG";
    f.start("budget");
    f.r.lijnen("23");
    const std::string text = "IN GULDEN" + std::string(30, ' ');
    const auto* cell = f.find(text);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(f.x_of(*cell), (f.r.tabs23(f.r.ibedrag + 1) - 0.15) * f.r.twipspercm - f.w(text),
                1e-6);
    // Half a line above the text, two lines of text and one and a half below add up to 2000 + 4 *
    // th. Here y stays on the lower rule, unlike the estimate heading, which goes on another half
    // line.
    const double th = f.th(), lower = 2000 + th / 2 + 2 * th + 1.5 * th;
    EXPECT_NEAR(f.s.currenty(), lower, 1e-6) << "the next line starts on the lower rule";
    const auto ls = f.lines();
    ASSERT_GE(ls.size(), 2u);
    EXPECT_NEAR(ls[0].x1 - f.s.marginleft(), f.x(f.r.ipostnr) - 30, 1e-6);
}

TEST(column_headings, provision_numbers_head_their_columns_unless_a_notice_runs_on)
{
    struct row
    {
        const char* why;
        int width; // of indicatief
        int arguments;
        bool printed;
        double line; // heading y below the entry, in 6-point heights
    };
    const row rows[] = {
        {"a bestek", 8, 1, true, 1},
        {"a notice printed on, one argument", 9, 1, false, 0},
        {"a notice printed on, asked to print", 9, 2, true, 0},
    };
    for (const row& c : rows) {
        heading_fixture f;
        f.start("bestek");
        // Set after start, because the case that prints nothing moves down two lines of the
        // current 9-point font, whereas the headings that are printed advance in 6-point lines.
        f.s.vsprint.font.points = 9;
        f.row(print_row{"30", c.width == 9 ? "020304051" : "02030405"});
        f.rows.indicatief_width = c.width;
        // The one-argument call leaves the choice to the engine, which drops the heading when
        // indicatief is nine wide; passing true prints it even then. The forced heading starts at
        // the entry y instead of one line lower, yet both end two 6-point lines below the entry.
        c.arguments == 1 ? f.r.lijnen("30") : f.r.lijnen("30", true);
        const auto texts = f.all_texts();
        if (!c.printed) {
            EXPECT_TRUE(texts.empty()) << c.why;
            EXPECT_NEAR(f.s.currenty(), 2000 + 2 * f.th(9), 1e-6) << c.why;
            continue;
        }
        ASSERT_EQ(texts.size(), 4u) << c.why;
        const char* names[] = {"HFD", "PAR", "ART", "LID"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(texts[k].text, names[k]);
            EXPECT_NEAR(f.x_of(texts[k]), f.r.calcx(f.r.tabs30(k + 1)), 1e-6);
            EXPECT_NEAR(texts[k].y, 2000 + c.line * f.th(), 1e-6) << c.why;
        }
        EXPECT_NEAR(f.s.currenty(), 2000 + 2 * f.th(), 1e-6) << c.why;
        EXPECT_TRUE(f.lines().empty());
    }
}

// Every dispatch row is reached by some kind, options and part, and its heading stays
// inside the column table that kind gets: a cell at a stop past the closing stop, or a rule
// outside the table, means the heading was written for another table.
TEST(column_headings, every_dispatch_row_is_reached_and_stays_inside_its_column_table)
{
    using setup = std::function<void(heading_fixture&)>;
    // Each entry changes only the options that lead to some dispatch row, and the first changes
    // nothing. With the 21 breakdowns added below there are 34 setups, which over nine parts makes
    // up to 306 attempts for each row. A new dispatch row that hangs on an option not set here
    // fails as unreached until a setup for it is added.
    std::vector<setup> setups = {
        [](heading_fixture&) {},
        [](heading_fixture& f) { f.r.fold_all = 3; },
        [](heading_fixture& f) {
            f.r.fold_all = 3;
            f.options.c_duitselayout = 1;
        },
        [](heading_fixture& f) { f.options.c_koponderbouwing = 1; },
        [](heading_fixture& f) { f.options.basis_onderbouwing = 0; },
        [](heading_fixture& f) { f.options.keur_toetsingsplan = 1; },
        [](heading_fixture& f) {
            f.options.nc_leverancierselectie = 1;
            f.options.nc_leverancier = "Jansen BV";
        },
        [](heading_fixture& f) { f.options.nc_afdruk = 3; },
        [](heading_fixture& f) { f.options.nc_afdruk = 2; },
        [](heading_fixture& f) { f.options.nc_termijn = 2; },
        [](heading_fixture& f) { f.options.a_budgetuitdraai = 3; },
        [](heading_fixture& f) { f.options.a_budgetuitdraai = 4; },
        [](heading_fixture& f) { f.options.a_samenvatting = 1; },
    };
    // Every breakdown of the tariff report, the variants ending in 2 among them.
    for (const char* breakdown : {"totalen",
                                  "totalenuitgebreid",
                                  "bestekspost",
                                  "hoofdstuk",
                                  "tariefsoort",
                                  "tariefsoortxcalc",
                                  "kostentype",
                                  "prijsindex",
                                  "werksoortmet",
                                  "werksoortzonder",
                                  "werksoortuitgebreid",
                                  "werksoortmet2",
                                  "werksoortzonder2",
                                  "werksoortuitgebreid2",
                                  "calculatiesetmet",
                                  "calculatiesetzonder",
                                  "leverancier",
                                  "btw",
                                  "discipline",
                                  "activiteit",
                                  "materialen"})
        setups.push_back(
            [breakdown](heading_fixture& f) { f.options.c_tariefuitdraai = breakdown; });
    const char* parts[] = {"23", "30", "10", "68", "15", "47", "62", "70", "99"};

    const auto& rows = heading_dispatch();
    for (const dispatch_row& row : rows) {
        std::string kind = row.kinds.empty() ? "bestek" : row.kinds[0];
        // A kind ending in a star is tried without it, so a pattern like "abc*" is tested with the
        // kind "abc". A row that lists no kinds is tried with bestek.
        if (kind.back() == '*') kind.pop_back();
        bool reached = false;
        for (const setup& prepare : setups) {
            for (const char* part : parts) {
                heading_fixture f;
                f.options.afdruk = kind;
                prepare(f);
                f.row(print_row{part, "01010000"});
                const heading_context c{f.r, f.options, f.host.v, f.job, part};
                // The first row that matches wins, so a row counts as reached only if no earlier
                // row takes the same kind, options and part. Addresses are compared, which works
                // because rows refers to the dispatch table itself and not to a copy.
                const auto first = std::find_if(rows.begin(), rows.end(),
                                                [&](const auto& r) { return matches(r, c); });
                if (first == rows.end() || &*first != &row) continue;
                reached = true;
                // The fixture's start is not used here: the match has to be settled first, and the
                // registration forms need the part to choose their stops. Calling draw_heading
                // directly also lets the test fix the bottom at 14000 and check the rules against
                // it.
                f.r.settabs(kind == "registratieformulieren" ? part : "");
                f.s.startdoc();
                f.s.currenty(2000);
                const double bottom = 14000;
                f.r.draw_heading(row.table, part, true, bottom);
                for (const auto& cell : row.table.cells) {
                    if (cell.when && !cell.when(c)) continue;
                    const int stop = cell.stop.resolve(f.r);
                    // The furthest stop a cell touches depends on its placing. A centred cell at
                    // stop 2 with span 6 reaches stop 8, a right-aligned one at stop 5 reaches
                    // stop 6, and a left-aligned one needs only its own stop.
                    const int reach = cell.at == place::C   ? stop + cell.span
                                      : cell.at == place::R ? stop + 1
                                                            : stop;
                    // Numbering headings stand on the stops of tabs30, which run to 5, and not on
                    // those of tabs23. Their limit is therefore at least 5, even where the kind's
                    // own table closes earlier.
                    EXPECT_LE(reach,
                              std::max(f.r.iclose, row.table.style == ruling::numbering ? 5 : 0))
                        << row.number << " " << kind << " " << part << " " << cell.text << " "
                        << f.options.c_tariefuitdraai;
                }
                // The table reaches from the rule 30 twips before the first stop to the closing
                // rule on the last one, with a small margin for rounding on both sides.
                const double left = f.x(1) - 30 - 1e-6, right = f.x(f.r.iclose) + 1e-6;
                for (const auto& l : f.lines()) {
                    EXPECT_GE(std::min(l.x1, l.x2) - f.s.marginleft(), left)
                        << row.number << " " << kind;
                    EXPECT_LE(std::max(l.x1, l.x2) - f.s.marginleft(), right)
                        << row.number << " " << kind;
                    EXPECT_LE(std::max(l.y1, l.y2), bottom + 1e-6) << row.number;
                }
                // Each set of options that reaches the row is checked once.
                break;
            }
        }
        EXPECT_TRUE(reached) << "dispatch row " << row.number << " " << kind;
    }
}

} // namespace
} // namespace tarnok

// The helpers every line printer shares, drawn through a real job and read back from its
// PDF: numbers and amounts, texts and rules in columns, column heads, splitting, the print
// language, the logo and the recording of report cells.

#include "app/procedures/amounts.h"
#include "platform/text/strings.h"
#include "print/layouts/line_helpers.h"
#include "tests/print/layouts/layout_fixture.h"
#include "tests/print/layouts/template_document.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace tarnok {
namespace {

// Where a word is expected: its left or right edge at x points, or nowhere.
struct placed
{
    std::string text;
    enum edge { left, right, absent } where;
    // In points from the paper's left edge, worked out after drawing because the stops exist only
    // once the fixture has started. Left empty for an absent word, so it must not be called then.
    std::function<double(layout_fixture&)> x;
};

// One drawing on a fixture of its own, and the words looked for in its PDF afterwards. `draw` must
// be done with the page when it returns, since the first lookup ends the document.
struct helper_case
{
    const char* why;
    std::function<void(layout_fixture&)> draw;
    std::vector<placed> expected;
};

// A value right-aligned in the amount column of the estimate table.
std::function<void(layout_fixture&)> amount(std::function<std::string(layout_fixture&)> value)
{
    // With alignment 3 `algemeneregel` takes the stop at the right of the column, hence `ibedrag +
    // 1` for a text in column `ibedrag`. `value` runs at drawing time, so a case can set the
    // currency on the fixture first.
    return [value](layout_fixture& f) { algemeneregel(f.job, value(f), f.r.ibedrag + 1, 3); };
}
placed amount_at(const std::string& text)
{
    return {text, placed::right, [](layout_fixture& f) { return f.before_stop(f.r.ibedrag + 1); }};
}
placed nowhere(const std::string& text)
{
    return {text, placed::absent, {}};
}

TEST(line_helpers, numbers_amounts_and_columns_land_where_a_reader_finds_them)
{
    // Words are compared whole, so "0,00" does not match a printed "-0,00"; the -0.004 cases name
    // both for that reason. Currency cases are traced by hand: 220.371 / 2.20371 = 100.00 and
    // 50.005 * 2 = 100.01. The item 959990 case repeats the first rate and amount with another
    // current row, and keeps 220,37.
    const std::vector<helper_case> cases = {
        {"zero prints nothing without zeros",
         amount([](auto&) { return maakgetal(0.0); }),
         {nowhere("0,00")}},
        {"zero with zeros",
         amount([](auto&) { return maakgetal(0.0, true); }),
         {amount_at("0,00")}},
        {"negative with grouping",
         amount([](auto&) { return maakgetal(-1234.5, true); }),
         {amount_at("-1.234,50")}},
        {"three decimals",
         amount([](auto&) { return maakgetal(1234567.891, true, 3); }),
         {amount_at("1.234.567,891")}},
        {"twelve integer digits overflow the picture",
         amount([](auto&) { return maakgetal(123456789012.0, true); }),
         {amount_at("****************")}},
        {"a text comes back as it is",
         amount([](auto&) { return maakgetal(std::string_view("n.v.t."), true); }),
         {amount_at("n.v.t.")}},
        {"-0.004 is zero: nothing without zeros",
         amount([](auto&) { return maakgetal(-0.004); }),
         {nowhere("-0,00"), nowhere("0,00")}},
        {"-0.004 with zeros has no sign",
         amount([](auto&) { return maakgetal(-0.004, true); }),
         {amount_at("0,00"), nowhere("-0,00")}},
        {"a euro document divides by its rate",
         amount([](layout_fixture& f) {
             template_document d;
             d.currency("EUR", 2.20371);
             f.host.v = d.values(f.host.v);
             return maakgetal(f.r.getbedragvaluta(220.371), true);
         }),
         {amount_at("100,00")}},
        {"the currency switch multiplies a guilder document",
         amount([](layout_fixture& f) {
             template_document d;
             d.currency("NLG", 2);
             f.host.v.isvaluta = true; // the program-wide currency switch
             f.host.v = d.values(f.host.v);
             return maakgetal(f.r.getbedragvaluta(50.005), true);
         }),
         {amount_at("100,01")}},
        {"items 95 keep their amount in every currency",
         amount([](layout_fixture& f) {
             template_document d;
             d.currency("EUR", 2.20371);
             f.host.v = d.values(f.host.v);
             f.row(d.item("959990"));
             return maakgetal(f.r.getbedragvaluta(220.371), true);
         }),
         {amount_at("220,37")}},
        {"alignment 1 starts at the stop, right-trimmed",
         [](layout_fixture& f) { algemeneregel(f.job, "Grondwerk   ", f.r.i23tekst); },
         {{"Grondwerk", placed::left, [](auto& f) { return f.at_stop(f.r.i23tekst); }}}},
        {"alignment 3 ends 0.15 cm left of stop 5",
         [](layout_fixture& f) { algemeneregel(f.job, "Rechts", 5, 3); },
         {{"Rechts", placed::right, [](auto& f) { return f.before_stop(5); }}}},
        {"alignment 2 centres in the column",
         [](layout_fixture& f) { algemeneregel(f.job, "Midden", 3, 2); },
         {{"Midden", placed::left,
           [](layout_fixture& f) {
               // Both stops and the text width are in twips: with stops at 1000 and 3000 and a
               // text of 600, the left edge is (1000 + 3000 - 600) / 2 = 1700.
               const double w = f.s.gettextw("Midden");
               return f.pt((f.r.calcx(f.r.tabs23(3)) + f.r.calcx(f.r.tabs23(4)) - w) / 2);
           }}}},
        {"a column head of alignment 3 ends 0.15 cm left of the next stop",
         [](layout_fixture& f) { f.r.lijnencel("Kop", 5, 3); },
         {{"Kop", placed::right, [](auto& f) { return f.before_stop(6); }}}},
        {"the five dashes are a rule, not a text",
         [](layout_fixture& f) { algemeneregel(f.job, "-----", 4); },
         {nowhere("-----")}},
    };
    // A fresh fixture per case keeps currency values and print rows from leaking into the next
    // one, and is needed anyway because a saved document takes no more drawing.
    for (const helper_case& c : cases) {
        layout_fixture f;
        f.start("calculatie");
        c.draw(f);
        for (const placed& p : c.expected) {
            const auto* w = f.word(p.text);
            if (p.where == placed::absent) {
                EXPECT_EQ(w, nullptr) << c.why << ": " << p.text;
                continue;
            }
            // Leaves the whole test when the word is missing, as the checks below read through the
            // pointer; the message lists what the page does hold.
            ASSERT_NE(w, nullptr) << c.why << ": " << p.text << " in " << f.page_text(1);
            EXPECT_NEAR(p.where == placed::left ? w->x_min : w->x_max, p.x(f), 1)
                << c.why << ": " << p.text;
            // The fixture starts at 2000 twips, so the top of the word is expected near 2000 / 20
            // = 100 points.
            EXPECT_NEAR(w->y_min, layout_fixture::pt_y(2000), 2) << c.why;
        }
    }
}

TEST(line_helpers, the_five_dash_rule_spans_its_column_half_a_line_down)
{
    layout_fixture f;
    f.start("calculatie");
    algemeneregel(f.job, "-----", f.r.ibedrag);
    const int k = f.r.ibedrag;
    // The rule keeps 0.1 cm from its own stop and 0.15 cm from the next. It is looked up among the
    // surface's drawing operations, so no PDF is saved here.
    EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(k) + 0.1), f.r.calcx(f.r.tabs23(k + 1) - 0.15),
                           2000 + f.th() / 2));
    EXPECT_EQ(f.lines(1).size(), 1u);
}

// A text to cut once, and the two pieces it must give. `first` is what stays in the text passed
// in, `rest` what is handed on to the next line.
struct split_case
{
    const char* why;
    std::string text;
    // The width in twips, from the surface's widths of the sample texts.
    std::function<double(layout_fixture&)> width;
    std::string first, rest;
};

TEST(line_helpers, splitsregel_cuts_at_break_characters_returns_or_hard)
{
    // Measures a sample text in the font of the started fixture, so that a case says up to which
    // letter the column reaches instead of giving a number of twips.
    auto w = [](const char* t) { return [t](layout_fixture& f) { return f.s.gettextw(t); }; };
    // A width of "Grond ont" ends inside the second word, so the cut goes back to the blank. Where
    // no usable break exists the cut is hard and the piece includes the letter that reaches the
    // width: one twip less than "Grond" still gives "Grond". At least one letter is passed on even
    // at width 0, without which a loop over the rest would not end.
    const std::vector<split_case> cases = {
        {"a blank at the cut is dropped", "Grond ontgraven", w("Grond ont"), "Grond", "ontgraven"},
        {"a slash stays with the first piece", "Grond/ontgraven", w("Grond/ont"), "Grond/",
         "ontgraven"},
        {"so do a semicolon and a dash", "Grond-ontgraven", w("Grond-ont"), "Grond-", "ontgraven"},
        {"CR LF is one paragraph mark", "Grond\r\nontgraven", w("Grond ontgraven en meer"),
         "Grond", "ontgraven"},
        {"so is a CR alone", "Grond\rontgraven", w("Grond ontgraven en meer"), "Grond",
         "ontgraven"},
        {"and a LF alone", "Tarieven\nvan het voorbeeldbedrijf",
         w("Tarieven van het voorbeeldbedrijf en meer"), "Tarieven", "van het voorbeeldbedrijf"},
        {"the first mark counts, a LF before a CR", "Een\nTwee\rDrie", w("Een Twee Drie en meer"),
         "Een", "Twee\rDrie"},
        {"a cut at CR LF leaves no empty line", "Grond\r\nontgraven", w("Grond "), "Grond",
         " ontgraven"},
        {"a word wider than the column is cut where it reaches the width", "Grondverzet",
         [](layout_fixture& f) { return f.s.gettextw("Grond") - 1; }, "Grond", "verzet"},
        {"a break at the first position is never used", "-Grondverzet", w("-Gron"), "-Gron",
         "dverzet"},
        {"a column narrower than one letter still passes one on", "Grond",
         [](layout_fixture&) { return 0.0; }, "G", "rond"},
        {"a span back to an earlier stop passes one on too", "Grond",
         [](layout_fixture& f) { return -double(f.r.i23tekst - 1); }, "G", "rond"},
    };
    for (const split_case& c : cases) {
        layout_fixture f;
        f.start("calculatie");
        // `rest` starts with old text, so a split that left it untouched would show up as "oud".
        std::string text = c.text, rest = "oud";
        splitsregel(f.job, text, rest, f.r.i23tekst, c.width(f));
        EXPECT_EQ(text, c.first) << c.why;
        EXPECT_EQ(rest, c.rest) << c.why;
    }
}

// Long texts in fonts laid out with and without shaping: a word wider than the column is
// cut at the first count of characters whose width reaches it, and words are filled in
// greedily: each piece fits, and the next word would not have.
TEST(line_helpers, long_texts_are_cut_where_their_prefixes_first_reach_the_column)
{
    // Blanks are the only break characters in this text. A slash or dash would stay with its
    // piece, and joining the pieces by blanks below would then no longer give the text back.
    std::string words = "Let op de kabels en leidingen bij post 110017";
    for (int d = 0; d < 12; ++d)
        words += " week 40 regen en wind uit het zuidwesten, werk stilgelegd";
    // The two escaped bytes are one letter in UTF-8, so counting bytes and counting characters
    // differ here. The l that follows is no hex digit and therefore ends the escape.
    words += " financi\xc3\xable afwikkeling";
    // No blank, slash, dash or semicolon anywhere, so that each cut has to be a hard one.
    std::string word;
    for (int i = 0; i < 15; ++i)
        word += "Grondverzetwerkzaamheden" + std::to_string(i);
    struct font_case
    {
        const char* name;
        double points;
        bool italic;
    };
    for (const font_case& fc :
         {font_case{"Arial", 9, true}, font_case{"Times New Roman", 11, false},
          font_case{"Tahoma", 8, false}}) {
        layout_fixture f;
        f.start("calculatie");
        f.s.fontname(fc.name);
        f.s.fontsize(fc.points);
        f.s.fontitalic(fc.italic);
        for (double width : {2000.0, 4000.0, 7000.0}) {
            const std::string why = std::string(fc.name) + " in " + std::to_string(width);
            std::string text = word, rest;
            splitsregel(f.job, text, rest, f.r.i23tekst, width);
            EXPECT_EQ(text + rest, word) << why;
            EXPECT_GE(f.s.gettextw(text), width) << why;
            // One character fewer must stay under the width: together with the check above this
            // pins the cut to the first prefix that reaches it. A hard-cut piece may thus be
            // slightly wider than the column, unlike the filled lines below.
            EXPECT_LT(f.s.gettextw(text::left(text, long(text::len(text)) - 1)), width) << why;

            std::string joined;
            // Goes on with the remainder until it is empty, so the last split has to clear `rest`.
            for (text = words; !text.empty(); text = rest) {
                std::string piece = text;
                splitsregel(f.job, piece, rest, f.r.i23tekst, width);
                joined += (joined.empty() ? "" : " ") + piece;
                EXPECT_LT(f.s.gettextw(piece), width) << why << ": " << piece;
                if (!rest.empty()) {
                    // Adds the next word to the piece to show that it would not have fitted. For
                    // the last word `find` returns npos, and `substr` then takes all that is left.
                    EXPECT_GE(f.s.gettextw(piece + " " + rest.substr(0, rest.find(' '))), width)
                        << why << ": " << piece;
                }
                // Bounds the loop when splitting keeps handing text back: leaving the test is
                // better than hanging.
                ASSERT_LT(joined.size(), 2 * words.size()) << "the pieces must end";
            }
            EXPECT_EQ(joined, words) << why;
        }
    }
}

TEST(line_helpers, split_pieces_printed_in_turn_keep_every_word_in_the_column)
{
    layout_fixture f;
    f.start("calculatie");
    const int k = f.r.i23tekst;
    std::string
        text =
            "Ontgraven van de bestaande grond tot de aangegeven diepte, inclusief afvoeren naar "
            "een erkende verwerker/stortplaats;\rnadere aanwijzingen volgen",
        rest;
    int lines = 0;
    // The order in which a cell of several lines is printed: split, print the first piece, move
    // down a line, go on with the rest. No width is given, so the split works with that of column
    // `k`.
    do {
        if (lines > 0) text = rest;
        splitsregel(f.job, text, rest, k);
        algemeneregel(f.job, text, k);
        f.down();
        ASSERT_LT(++lines, 20) << "the pieces must end";
    } while (!rest.empty());
    // The long sentence needs two lines or more, and the return adds another.
    EXPECT_GE(lines, 3);
    std::string read;
    for (const auto& word : f.words()) {
        EXPECT_GE(word.x_min, f.at_stop(k) - 0.5) << word.text;
        EXPECT_LE(word.x_max, f.at_stop(k + 1)) << word.text << " stays in its column";
        read += word.text;
    }
    // The words are strung together without blanks, because a blank at a cut is dropped; what
    // remains must be the whole text in order.
    EXPECT_EQ(read, "Ontgravenvandebestaandegrondtotdeaangegevendiepte,inclusiefafvoeren"
                    "naareenerkendeverwerker/stortplaats;nadereaanwijzingenvolgen")
        << "no character lost or doubled";
    const auto* nadere = f.word("nadere");
    ASSERT_NE(nadere, nullptr);
    EXPECT_NEAR(nadere->x_min, f.at_stop(k), 0.5) << "the return starts a line";
}

TEST(line_helpers, gettekst_follows_the_print_language)
{
    layout_fixture f;
    // Tells two kinds of nothing apart: no value means the key is unknown and the default is
    // printed, while an empty string means a known key without text in that language, for which
    // Dutch (31) is tried.
    f.job.vertaal = [](const std::string& key, int taal) -> std::optional<std::string> {
        if (key == "tekstSubtotaal")
            return taal == 31 ? "SUBTOTAAL NL" : taal == 49 ? "ZWISCHENSUMME" : "";
        if (key == "alleenNL") return taal == 31 ? "ALLEEN NL" : "";
        if (key == "leeg") return std::string();
        if (key == "kop") return taal == 49 ? "Menge|Einheit" : "Hoeveelheid|Eenheid";
        return std::nullopt;
    };
    struct c
    {
        const char* why;
        std::string key;
        int taal, regel;
        std::string expected;
    };
    // `regel` 0 asks for the whole text, 1 and up for a part between the bars. With
    // "Menge|Einheit" part 2 is "Einheit"; a part beyond the last is empty and does not bring the
    // default back.
    const c cases[] = {
        {"language 0 prints the default, whatever the table holds", "tekstSubtotaal", 0, 0,
         "Standaard"},
        {"Dutch", "tekstSubtotaal", 31, 0, "SUBTOTAAL NL"},
        {"German", "tekstSubtotaal", 49, 0, "ZWISCHENSUMME"},
        {"no German text falls back to Dutch", "alleenNL", 49, 0, "ALLEEN NL"},
        {"both empty print empty, not the default", "leeg", 49, 0, ""},
        {"a missing key prints the default", "onbekend", 49, 0, "Standaard"},
        {"part 2 of a two-line head", "kop", 49, 2, "Einheit"},
        {"part 1 in Dutch", "kop", 31, 1, "Hoeveelheid"},
        {"a part past the list is empty", "kop", 31, 3, ""},
        {"a missing key gives the default unsplit", "onbekend", 49, 2, "Standaard"},
    };
    for (const c& k : cases)
        EXPECT_EQ(f.r.gettekst("Standaard", k.key, k.taal, k.regel), k.expected) << k.why;
    f.job.vertaal = nullptr;
    EXPECT_EQ(f.r.gettekst("Standaard", "tekstSubtotaal", 49), "Standaard") << "no table";
}

TEST(line_helpers, a_logo_takes_each_size_alone_and_mirrors_on_even_pages)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/LOGO.Bmp").toStdString();
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // 3780 dots per metre is about 96 per inch, so 60 by 30 pixels measure some 900 by 450 twips.
    // The height of 2 cm asked below, about 1134 twips, is clearly another size, and scaling the
    // width along with it would show.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    ASSERT_TRUE(image.save(QString::fromStdString(file), "BMP"));

    layout_fixture f;
    f.options.printlogo = 1;
    f.options.logobestandnaam = file;
    f.options.logohoogte = 2;
    f.options.logox = 1;
    f.options.dubbelzijdig = 1;
    f.start("calculatie");
    // Two breaks after the start make three pages, an even one between two odd ones.
    f.s.newpage();
    f.s.newpage();
    f.s.enddoc();
    // The logo is laid over pages that are already finished, each opened again by its number.
    for (int page = 1; page <= 3; ++page) {
        f.s.startoverlay(page);
        f.r.logo(page);
        f.s.endoverlay();
    }
    const double natural = f.s.picturewidth(file),
                 printable = f.s.pagewidth() - f.s.marginleft() - f.s.marginright();
    for (int page = 1; page <= 3; ++page) {
        std::vector<printsurface::picture> pictures;
        for (const auto& op : f.s.vsprint.pages().pages().at(page - 1).operations)
            if (auto* p = std::get_if<printsurface::picture>(&op)) pictures.push_back(*p);
        ASSERT_EQ(pictures.size(), 1u) << page;
        const auto& p = pictures[0];
        EXPECT_NEAR(p.height, f.r.calcx(2), 0.5) << "the height alone is set";
        EXPECT_NEAR(p.width, natural, 0.5) << "the width stays natural";
        // On the even page the 1 cm is kept from the right margin instead: the left edge is the
        // printable width less 1 cm less the logo's own width.
        const double x = page == 2 ? printable - f.r.calcx(1) - natural : f.r.calcx(1);
        EXPECT_NEAR(p.x - f.s.marginleft(), x, 0.5) << "page " << page;
        EXPECT_NEAR(p.y, f.s.margintop(), 0.5);
    }
}

// A fixture with the recording of cells switched on and the row of item 010200 current, so that
// texts written to the surface also arrive as report cells.
struct recording : layout_fixture
{
    template_document written;
    recording()
    {
        cells.open = true;
        row(written.item("010200"));
        start("calculatie");
    }
    // Writes a text at `x` twips and gives the cell it left, or a marker cell when the count of
    // cells did not grow. Read the result before writing again, as the next cell may move the
    // stored ones.
    const report_cell& write(double x, const std::string& text)
    {
        const std::size_t before = cells.rows.size();
        s.currentx(x);
        s.text(text);
        static const report_cell none{"(nothing recorded)"};
        return cells.rows.size() > before ? cells.rows.back() : none;
    }
    // Stop `k` in whole twips, rounded down, which is how a cell's position is recorded.
    double whole(int k) const { return std::floor(r.calcx(r.tabs23(k))); }
};

TEST(line_helpers, a_written_text_is_recorded_in_the_column_of_its_stop)
{
    recording f;
    const int k = f.r.ibedrag;
    struct c
    {
        const char* why;
        std::string type;
        double left_of_stop;
        int column;
    };
    // A text slightly left of a stop still belongs to it: by 1 twip normally, by 5 under subtotaal
    // and totaal. With a stop at 5000, a text at 4998 falls in the column before, but under
    // subtotaal 4995 still counts as this one.
    const c cases[] = {
        {"1 twip left of the stop, no type", "", 1, k},
        {"2 twips left, the column before", "", 2, k - 1},
        {"5 twips left under subtotaal", "subtotaal", 5, k},
        {"6 twips left under subtotaal", "subtotaal", 6, k - 1},
        {"5 twips left under totaal too", "totaal", 5, k},
        {"6 twips left under totaal", "totaal", 6, k - 1},
    };
    for (const c& t : cases) {
        f.r.report2xmlpersistenttype = t.type;
        const report_cell& cell = f.write(f.whole(k) - t.left_of_stop, "1.000,00");
        EXPECT_EQ(cell.xkolom, t.column) << t.why;
        // The cell gets the position of its stop, not the x at which the text was written.
        EXPECT_EQ(cell.xpos, f.whole(t.column)) << t.why;
        EXPECT_EQ(cell.type, t.type.empty() ? "row" : t.type) << t.why;
        EXPECT_EQ(cell.tab_name, "posten");
    }
    // The type stays in force until it is changed, so it is cleared before the untyped writes
    // below.
    f.r.report2xmlpersistenttype.clear();
    EXPECT_EQ(f.write(-200, "links").xkolom, 1) << "left of stop 1 is column 1";
    const report_cell& far = f.write(f.r.calcx(f.r.tabs23(f.r.iclose)) + 100, "rechts");
    EXPECT_EQ(far.xkolom, f.r.tabs23.size()) << "right of the last stop, the last column";
    EXPECT_EQ(f.write(0, "{a}").value, " a ") << "braces become blanks";
}

TEST(line_helpers, page_numbers_concept_marks_and_contents_are_not_recorded)
{
    recording f;
    // Counted once for all the writes that follow. They are left out for different reasons: the
    // text itself, the report part, or the heading type. Part and type are reset in between so
    // that each reason works alone.
    const std::size_t before = f.cells.rows.size();
    f.write(0, "Bladnr. 3");
    f.write(0, "CONCEPT");
    f.r.reportdeel = "Inhoud";
    f.write(0, "Deel 1");
    f.r.reportdeel = "Ondertekening";
    f.write(0, "Jansen");
    f.r.reportdeel.clear();
    f.r.report2xmlpersistenttype = "heading";
    f.write(0, "Kop van de pagina");
    f.r.report2xmlpersistenttype.clear();
    EXPECT_EQ(f.cells.rows.size(), before);
    EXPECT_EQ(f.write(0, "(CONCEPT)").value, "(CONCEPT)") << "a mark beside a heading is a text";

    struct c
    {
        const char* part;
        const char* sheet;
    };
    for (const c& p : {c{"23", "posten"}, c{"30", "bepalingen"}, c{"10", "deel 0"},
                       c{"40", "inschrijvingsbiljet"}, c{"39", "voorblad"},
                       c{"50", "bijdrageformulier"}, c{"80", "posten"}}) {
        // Changes the print row in place; the sheet is taken from it anew at each write.
        f.rows.rows[0].bestekdeel = p.part;
        EXPECT_EQ(f.write(0, "x").tab_name, p.sheet) << p.part;
    }
    // The row still holds part 80, which by itself gives "posten", so the name can only come from
    // the report part.
    f.r.reportdeel = "tarieven";
    EXPECT_EQ(f.write(0, "x").tab_name, "tarieven") << "a named sheet wins";
    f.r.reportdeel.clear();
    f.rows.open = false;
    // The recording of cells is still on and the part cleared, which leaves the closed print rows
    // as the one reason for the count to stay.
    const std::size_t closed = f.cells.rows.size();
    f.write(0, "x");
    EXPECT_EQ(f.cells.rows.size(), closed) << "nothing is recorded without print rows";
}

} // namespace
} // namespace tarnok

// The text blocks of the RAW XML writers: the markup each row gives, as tables of cases.

#include "fixture.h"
#include "xml_window.h"

#include "rawexchange/rsxw_p.h"

namespace {

using namespace rawexchange_test;
using namespace tarnok::raw;

// Compares the XML that the text functions of `rsxw` append under an empty element with the exact
// string expected. A test asks `writer_for` for a fresh writer with one row, passes the call to
// `markup` as a lambda, and compares what comes back. Most tests walk a table of cases, with the
// case's reason put in the failure trace.
class rsx_text : public exchange_test
{
protected:
    // A writer of the format whose cursor stands on one row with `maxvrij` and `eenheid`.
    rsxw::writer& writer_for(bool v171, const std::string& maxvrij = "",
                             const std::string& eenheid = "")
    {
        // The order matters: the writer is built from the context and from the window's locals, so
        // both must exist first. A second call replaces all three objects, so a reference returned
        // earlier is dead from then on; take a new one for each case.
        window_ = std::make_unique<xml_window>(session_, "doc", data_);
        ctx_ = std::make_unique<rsx_write_context>(rsx_write_context{.exchange = context()});
        w_ = std::make_unique<rsxw::writer>(*ctx_, window_->locals(), v171);
        rsxw::row r;
        r.maxvrij = maxvrij;
        r.eenheid = eenheid;
        // The vector stores a copy of the row, so both fields are filled in before this; changing
        // `r` afterwards would not reach the writer.
        w_->rows.push_back(r);
        return *w_;
    }

    // The markup of the children that `fill` appends to an element "p".
    template <class Fill> std::string markup(Fill fill)
    {
        // The name has one letter and the element gets no attributes, because the cut below counts
        // on exactly "<p>" in front and "</p>" behind.
        xml::document d = xml::document::create("p");
        fill(d.root());
        std::string m = d.root().markup();
        // An element without children is written as "<p/>", four characters. Without this test the
        // unsigned `m.size() - 7` would wrap round and the result would be ">" instead of an empty
        // string.
        if (m == "<p/>") return "";
        // Takes off the 3 characters of "<p>" and the 4 of "</p>": "<p>ab</p>" has 9 characters,
        // so 2 are kept from position 3, "ab".
        return m.substr(3, m.size() - 7);
    }

    // Members are destroyed in reverse order, so the writer goes first, then the context, then the
    // window whose locals it was given. Keep the writer last.
    std::unique_ptr<xml_window> window_;
    std::unique_ptr<rsx_write_context> ctx_;
    std::unique_ptr<rsxw::writer> w_;
};

// The blank after `\fs20` ends that control word and is not part of the text. The body goes in
// unescaped, so its group braces must balance, and a brace meant as text has to be written `\{` or
// `\}`.
std::string rtf(const std::string& body)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}";
}

// One text and its exact markup. `v171` chooses format 1.71, false means 1.5. The rows are filled
// by position, so a new field belongs at the end or needs every row adapted.
struct block_case
{
    std::string why;
    bool v171;
    std::string text, expected;
};

TEST_F(rsx_text, RunningTextLinesTablesAndWidths)
{
    // The column widths follow from the tab stops: `\tx750` is 750 twips, 50 pixels at 15 twips
    // each, which gives 132; `\tx2250` is 150, so the second column is the 100 between them, 264.
    // There is one `col` fewer than there are cells. An indented line without a tab stop gets no
    // `col` at all. Of two blanks after `\v` the first ends the control word and the second is
    // text, which is why "Tekst blijft" keeps its blank.
    const std::vector<block_case> cases = {
        {"hidden and instruction spans dropped", true,
         rtf("Eerste alinea\\par Tweede{\\v  verborgen\\v0} met{\\shad  aanwijzing\\shad0} "
             "tekst\\par"),
         "<alinea.paragraaf>Eerste alinea</alinea.paragraaf><alinea.paragraaf>Tweede met "
         "tekst</alinea.paragraaf>"},
        {"an opening word without its close goes alone", true, rtf("Tekst\\v  blijft\\par"),
         "<alinea.paragraaf>Tekst blijft</alinea.paragraaf>"},
        {"two table lines, one table", true,
         rtf("\\tx750\\tx2250 a\\tab b\\tab c\\par c\\tab d\\tab e\\par"),
         "<tabel.uitgebreid><col width=\"132\"/><col width=\"264\"/><tr.uitgebreid><td.uitgebreid>"
         "<alinea.paragraaf>a</alinea.paragraaf></td.uitgebreid><td.uitgebreid><alinea.paragraaf>b"
         "</alinea.paragraaf></td.uitgebreid><td.uitgebreid><alinea.paragraaf>c</alinea.paragraaf>"
         "</td.uitgebreid></tr.uitgebreid><tr.uitgebreid><td.uitgebreid><alinea.paragraaf>c"
         "</alinea.paragraaf></td.uitgebreid><td.uitgebreid><alinea.paragraaf>d</alinea.paragraaf>"
         "</td.uitgebreid><td.uitgebreid><alinea.paragraaf>e</alinea.paragraaf></td.uitgebreid>"
         "</tr.uitgebreid></tabel.uitgebreid>"},
        {"a plain line between gives two tables", true,
         rtf("\\tx750 a\\tab b\\par\\pard gewoon\\par\\tx750 c\\tab d\\par"),
         "<tabel.uitgebreid><col width=\"132\"/><tr.uitgebreid><td.uitgebreid><alinea.paragraaf>a"
         "</alinea.paragraaf></td.uitgebreid><td.uitgebreid><alinea.paragraaf>b</alinea.paragraaf>"
         "</td.uitgebreid></tr.uitgebreid></tabel.uitgebreid><alinea.paragraaf>gewoon"
         "</alinea.paragraaf><tabel.uitgebreid><col width=\"132\"/><tr.uitgebreid><td.uitgebreid>"
         "<alinea.paragraaf>c</alinea.paragraaf></td.uitgebreid><td.uitgebreid><alinea.paragraaf>d"
         "</alinea.paragraaf></td.uitgebreid></tr.uitgebreid></tabel.uitgebreid>"},
        {"an indented line is a row with an empty first cell", true,
         rtf("\\li750 ingesprongen\\par"),
         "<tabel.uitgebreid><tr.uitgebreid><td.uitgebreid><alinea.paragraaf/></td.uitgebreid>"
         "<td.uitgebreid><alinea.paragraaf>ingesprongen</alinea.paragraaf></td.uitgebreid>"
         "</tr.uitgebreid></tabel.uitgebreid>"},
        {"an empty text gives one empty line", true, "", "<alinea.paragraaf/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        rsxw::writer& w = writer_for(c.v171);
        const std::string got = markup([&](xml::node p) { rsxw::tekst(w, p, c.text); });
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(rsx_text, ParagraphWiderThanTheMarginIsCutWhereItWraps)
{
    rsxw::writer& w = writer_for(true);
    // The 60 numbered words make 470 characters, and the number in each word makes a lost, doubled
    // or moved word show up in the comparison.
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "woord" + std::to_string(i) + " ";
    xml::document d = xml::document::create("p");
    rsxw::tekst(w, d.root(), rtf(words + "\\par"));
    const auto lines = d.root().elements("alinea.paragraaf");
    // An assertion that stops the test, since with a single line the comparison below would say
    // nothing about cutting.
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines)
        joined += l.text();
    // The lines are joined with nothing between them, so the blank at each cut must have stayed in
    // one of the two lines. Only blanks at the outer ends may differ.
    EXPECT_EQ(text::alltrim(joined), text::alltrim(words));
}

TEST_F(rsx_text, ColumnWidthsPerFormat)
{
    struct width_case
    {
        std::string why;
        std::vector<double> stops;
        bool v171;
        std::vector<long> widths;
    };
    // Each expected width is the distance from the previous stop, the first one from 0, times
    // 2.64: 50 gives 132 and 150 - 50 gives 264. With stops 150 and 50 the second distance is
    // -100, so -264 in 1.5 and 0 in 1.71. 10.2 gives 26.928, rounded to 27, where cutting off
    // would give 26.
    const std::vector<width_case> cases = {
        {"stops at 50 and 150", {50, 150}, true, {132, 264}},
        {"the same in 1.5", {50, 150}, false, {132, 264}},
        {"decreasing stops, 1.71 writes 0", {150, 50}, true, {396, 0}},
        {"decreasing stops, 1.5 the negative width", {150, 50}, false, {396, -264}},
        {"nearest whole number", {10.2}, true, {27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(rsxw::col_widths(c.stops, c.v171), c.widths);
    }
}

TEST_F(rsx_text, ListNumberingDroppedOnlyIn171)
{
    // The same source goes through both formats, so the flag alone decides: `npos` means the
    // numbering group is gone, any other position that it is still there.
    const std::string source = "{\\rtf1{\\*\\pn\\pnlvlbody}a\\par}";
    EXPECT_EQ(rsxw::cleaned_rtf(source, true).find("\\*\\pn"), std::string::npos);
    EXPECT_NE(rsxw::cleaned_rtf(source, false).find("\\*\\pn"), std::string::npos);
}

// Shared by the item text and the bid form tests; the latter leaves `material` and `infix` empty
// and does not pass them on. The strings stand side by side, so two swapped values still compile.
struct item_case
{
    std::string why;
    bool v171;
    std::string maxvrij, text, material, infix, expected;
};

TEST_F(rsx_text, ItemTextRowsFixedTextsFillInsAndFreeTexts)
{
    // A closed pair of braces gives a fill-in with a length, an open one a free text without.
    // Fixed text directly before a brace gains one blank, so "Leveren {" is expected with two;
    // before building material or at the end of the text it gains none. The infix goes into the
    // names of fixed and free texts, not of fill-ins.
    const std::vector<item_case> cases = {
        {"two fill-ins with lengths from maxvrij", true, "30,12", "Leveren {zand} en {grind} mooi",
         "", "",
         "<hoofdcode.vastetekst>Leveren  </hoofdcode.vastetekst><hoofdcode.invultekst "
         "lengte=\"30\">zand</hoofdcode.invultekst><hoofdcode.vastetekst> en  "
         "</hoofdcode.vastetekst><hoofdcode.invultekst lengte=\"12\">grind</hoofdcode.invultekst>"
         "<hoofdcode.vastetekst> mooi</hoofdcode.vastetekst>"},
        {"without maxvrij both are 20", true, "", "Leveren {zand} en {grind}", "", "",
         "<hoofdcode.vastetekst>Leveren  </hoofdcode.vastetekst><hoofdcode.invultekst "
         "lengte=\"20\">zand</hoofdcode.invultekst><hoofdcode.vastetekst> en  "
         "</hoofdcode.vastetekst><hoofdcode.invultekst "
         "lengte=\"20\">grind</hoofdcode.invultekst>"},
        {"an open brace and two lines make a free text", true, "", "Opmerking {eerste\nregel twee",
         "", "",
         "<hoofdcode.vastetekst>Opmerking  "
         "</hoofdcode.vastetekst><hoofdcode.vrijetekst>eerste<br/>"
         "regel twee</hoofdcode.vrijetekst>"},
        {"beginning with a brace: no fixed text first", true, "", "{zand} leveren", "", "",
         "<hoofdcode.invultekst lengte=\"20\">zand</hoofdcode.invultekst><hoofdcode.vastetekst> "
         "leveren</hoofdcode.vastetekst>"},
        {"building material at the start", true, "", "zand type A leveren", "zand type A", "",
         "<hoofdcode.vastetekst>zand type A</hoofdcode.vastetekst><hoofdcode.vastetekst> "
         "leveren</hoofdcode.vastetekst>"},
        {"building material after text", true, "", "Leveren zand type A", "zand type A", "",
         "<hoofdcode.vastetekst>Leveren </hoofdcode.vastetekst><hoofdcode.vastetekst>zand type "
         "A</hoofdcode.vastetekst>"},
        {"1.71 main text takes the infix, the fill-in does not", true, "", "Titel {x} of {y", "",
         ".titel",
         "<hoofdcode.titel.vastetekst>Titel  </hoofdcode.titel.vastetekst><hoofdcode.invultekst "
         "lengte=\"20\">x</hoofdcode.invultekst><hoofdcode.titel.vastetekst> of  "
         "</hoofdcode.titel.vastetekst><hoofdcode.titel.vrijetekst>y</"
         "hoofdcode.titel.vrijetekst>"},
        {"1.5 has no infix", false, "", "Titel {x}", "", ".titel",
         "<hoofdcode.vastetekst>Titel  </hoofdcode.vastetekst><hoofdcode.invultekst "
         "lengte=\"20\">x</hoofdcode.invultekst>"},
        {"carriage returns alone become line feeds", true, "", "Vrij {een\rtwee", "", "",
         "<hoofdcode.vastetekst>Vrij  </hoofdcode.vastetekst><hoofdcode.vrijetekst>een<br/>twee"
         "</hoofdcode.vrijetekst>"},
        {"a closing brace before any opening one is fixed text", true, "", "a } b", "", "",
         "<hoofdcode.vastetekst>a } b</hoofdcode.vastetekst>"},
        {"an empty text gives nothing", true, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        rsxw::writer& w = writer_for(c.v171, c.maxvrij);
        EXPECT_EQ(
            markup([&](xml::node p) { rsxw::teksthoofdtekst(w, p, c.text, c.material, c.infix); }),
            c.expected);
    }
}

TEST_F(rsx_text, PlainTextAndHeadingText)
{
    // Each line feed gives a break, the last one included, so a closing line feed leaves a `<br/>`
    // at the end.
    EXPECT_EQ(markup([](xml::node p) { rsxw::tekstsimpel(p, "een\ntwee\n"); }),
              "een<br/>twee<br/>");
    // The carriage return is kept here and written as a character reference, unlike in the item
    // texts above, where a lone one becomes a break.
    EXPECT_EQ(markup([](xml::node p) { rsxw::tekstsimpel(p, "a\r\nb"); }), "a&#13;<br/>b");
    rsxw::writer& w = writer_for(true);
    // The first line is the title and is left out; the rest follows without the carriage returns
    // that `tekstsimpel` would keep.
    EXPECT_EQ(markup([&](xml::node p) {
                  rsxw::tekstsimpeltussenhoofd(w, p, "Titel\r\nregel een\r\nregel twee");
              }),
              "regel een<br/>regel twee");
    // Without a line end the whole text is title, so nothing is written.
    EXPECT_EQ(markup([&](xml::node p) { rsxw::tekstsimpeltussenhoofd(w, p, "Alleen titel"); }),
              "");
}

TEST_F(rsx_text, FillInLengths)
{
    struct length_case
    {
        std::string why, maxvrij;
        int kind, n;
        std::string expected;
    };
    // `n` counts the entries from 1, and an empty entry keeps its place: in "30,,12" the second
    // gives the default 20, not 12. Blanks around a number are dropped. Kind 1 falls back on 20,
    // kind 2 on 500, but both take a number from the list when there is one.
    const std::vector<length_case> cases = {
        {"second of two", "30, 12", 1, 2, "12"},
        {"past the list", "30,12", 1, 3, "20"},
        {"an empty entry", "30,,12", 1, 2, "20"},
        {"free text without maxvrij", "", 2, 1, "500"},
        {"free text from the list", "30,12", 2, 1, "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(writer_for(true, c.maxvrij).geefmaxvrij(c.kind, c.n), c.expected);
    }
}

TEST_F(rsx_text, BidFormRows)
{
    // The type follows from the length in `maxvrij`, and for 200 from the text as well: with
    // "verklaart" it is `reglement`, otherwise `toelichting`. Unlike in the item texts, fixed text
    // gains no blank before a brace, a free text carries its length, and an empty text still
    // writes an empty fixed text.
    const std::vector<item_case> cases = {
        {"length 37 is the bestek number", true, "37", "Bestek nummer {.....}", "", "",
         "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Bestek nummer "
         "</hoofdcode.vastetekst>"
         "<hoofdcode.invultekst lengte=\"37\" "
         "invultype=\"besteknummer\">.....</hoofdcode.invultekst>"
         "</alinea.inschrijvingsdocument>"},
        {"200 with verklaart is the regulation", true, "200", "Hij verklaart {x}", "", "",
         "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Hij verklaart "
         "</hoofdcode.vastetekst>"
         "<hoofdcode.invultekst lengte=\"200\" invultype=\"reglement\">x</hoofdcode.invultekst>"
         "</alinea.inschrijvingsdocument>"},
        {"200 otherwise an explanation, open", true, "200", "Toelichting {vrij", "", "",
         "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Toelichting </hoofdcode.vastetekst>"
         "<hoofdcode.vrijetekst lengte=\"200\" "
         "invultype=\"toelichting\">vrij</hoofdcode.vrijetekst>"
         "</alinea.inschrijvingsdocument>"},
        {"500 is the description", true, "500", "Werk {x}", "", "",
         "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Werk </hoofdcode.vastetekst>"
         "<hoofdcode.invultekst lengte=\"500\" invultype=\"omschrijving\">x</hoofdcode.invultekst>"
         "</alinea.inschrijvingsdocument>"},
        {"other lengths give no type", true, "40", "Naam {x}", "", "",
         "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Naam </hoofdcode.vastetekst>"
         "<hoofdcode.invultekst lengte=\"40\">x</hoofdcode.invultekst>"
         "</alinea.inschrijvingsdocument>"},
        {"an empty row", true, "", "", "", "",
         "<alinea.inschrijvingsdocument><hoofdcode.vastetekst/></alinea.inschrijvingsdocument>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        rsxw::writer& w = writer_for(c.v171, c.maxvrij);
        EXPECT_EQ(markup([&](xml::node p) { rsxw::tekst40(w, p, c.text); }), c.expected);
    }
}

TEST_F(rsx_text, BidFormFootnoteMarkAndCellFillIns)
{
    // The unit "1)" turns the row into a table of two cells, text and mark. The length 25 does not
    // show, as the text has no braces.
    rsxw::writer& w = writer_for(true, "25", "1)");
    const std::string one = markup([&](xml::node p) { rsxw::tekst40(w, p, "Aanneemsom"); });
    EXPECT_EQ(one,
              "<tabel.eenvoudig muteren=\"nee\"><tr.eenvoudig><td.eenvoudig>Aanneemsom"
              "</td.eenvoudig><td.eenvoudig>1)</td.eenvoudig></tr.eenvoudig></tabel.eenvoudig>");
    // This call replaces the writer behind `w`, which must not be used below; `one` is a string of
    // its own and stays valid.
    rsxw::writer& w2 = writer_for(true, "25");
    const std::string cells = markup([&](xml::node p) {
        // The braces are escaped so that they reach the cells as text instead of opening an RTF
        // group.
        rsxw::tekst40(w2, p, rtf("Bedrag \\{cijfers\\}\\tab in \\{letters\\}\\par"));
    });
    EXPECT_NE(
        cells.find("<td.eenvoudig>Bedrag <bestekschrijvers.invultekst lengte=\"25\">"
                   "<alinea.paragraaf>cijfers</alinea.paragraaf></bestekschrijvers.invultekst>"
                   "</td.eenvoudig>"),
        std::string::npos)
        << cells;
    // The braces of the second cell stay literal text, while those of the first became a fill-in
    // of length 25. The whole markup is printed on failure, since a position alone would not show
    // what was written.
    EXPECT_NE(cells.find("<td.eenvoudig>in {letters}</td.eenvoudig>"), std::string::npos) << cells;
}

} // namespace

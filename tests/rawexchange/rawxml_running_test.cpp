// Running text of RAW XML blocks: paragraphs, tabs, tables, superscript and instructions.

#include "rawexchange/rawxml_running.h"

#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The stored RTF read back, to ask for the formats at a position.
struct result
{
    rtf::rich_edit e;
    std::string plain;
    explicit result(const std::string& rtf_text)
    {
        e.set_rtf(rtf_text);
        plain = e.text();
    }
    // Subtracting one turns the position from text::at into the offset that select takes, so
    // at("m2") + 1 picks out the "2".
    long at(const std::string& s) const { return static_cast<long>(text::at(s, plain)) - 1; }
    void sel(const std::string& s) { e.select(at(s), static_cast<long>(text::len(s))); }
};

// Each call makes a fresh formatter, so nothing carries over between samples. The root element is
// handed over as the block itself, which is why each sample wraps its text in one b element.
std::string read(const std::string& xml, std::string_view part = "05")
{
    tarnok::raw::text_formatter f;
    auto doc = xml::document::parse_text(xml);
    return tarnok::raw::running_text(f, doc.root(), part);
}

// An empty optional counts as not near, so a format the selection does not report fails the
// expectation instead of being dereferenced. The margin of 0.2 leaves room for rounding.
bool near(std::optional<double> v, double want)
{
    return v && std::abs(*v - want) < 0.2;
}

TEST(RawXmlRunningText, ParagraphsTabsAndEmphasis)
{
    result r(read("<b><alinea.paragraaf inspring=\"132\">Ingesprongen</alinea.paragraaf>"
                  "<alinea.paragraaf>a.<tab/>Een lange tekst <em>nadruk</em> en "
                  "m<sup>2</sup></alinea.paragraaf><!-- weg -->na</b>"));
    EXPECT_EQ(r.plain.find("weg"), std::string::npos) << "a comment is skipped";
    r.sel("Ingesprongen");
    EXPECT_TRUE(near(r.e.sel_indent(), 50));
    r.sel("Een lange");
    // 24.621212 is 65 / 2.64, the same ratio that takes inspring 132 to 50. The zero indent
    // expected next shows that the first paragraph's inspring does not carry over.
    EXPECT_TRUE(near(r.e.sel_hanging_indent(), 24.621212));
    EXPECT_TRUE(near(r.e.sel_indent(), 0));
    r.sel("nadruk");
    EXPECT_EQ(r.e.sel_format().bold, true);
    EXPECT_EQ(r.e.sel_format().italic, true);
    r.sel(" en");
    // The outer b element is only the block, not bold type: bold and italic both come from em and
    // stop where it closes.
    EXPECT_EQ(r.e.sel_format().bold, false);
    r.e.select(r.at("m2") + 1, 1);
    EXPECT_EQ(r.e.sel_format().vertical, rtf::script::superscript);
    EXPECT_NE(r.plain.find("\r\nna"), std::string::npos);
}

TEST(RawXmlRunningText, Tables)
{
    // Tab stops add up the column widths: 132 gives 50 and 264 adds 100, so the stops are 50 and
    // 150. The third cell needs no width of its own, since it starts at the last stop. The empty
    // cell stays as one space between its tabs.
    result r(read("<b>voor<tabel><col width=\"132\"/><col width=\"264\"/>"
                  "<tr><td>a</td><td/><td>c<sup>2</sup>d</td></tr></tabel></b>"));
    EXPECT_NE(r.plain.find("voor\r\na\t \tc2d"), std::string::npos) << r.plain;
    EXPECT_EQ(r.plain.find("<sup>"), std::string::npos);
    r.sel("a\t \tc2d");
    const auto tabs = r.e.sel_tabs();
    // These two checks are ASSERTs because the lines below dereference tabs and index into it.
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->size(), 2u);
    EXPECT_TRUE(near((*tabs)[0], 50));
    EXPECT_TRUE(near((*tabs)[1], 150));
    EXPECT_TRUE(near(r.e.sel_indent(), 0));
    EXPECT_TRUE(near(r.e.sel_hanging_indent(), 150));
    r.e.select(r.at("c2d") + 1, 1);
    EXPECT_EQ(r.e.sel_format().vertical, rtf::script::superscript);
    r.e.select(r.at("c2d") + 2, 1);
    EXPECT_EQ(r.e.sel_format().vertical, rtf::script::normal);

    // The nested table sits in the second outer column, so its rows are indented by 50, the width
    // of the first.
    result nested(read("<b><tabel><col width=\"132\"/><tr><td>x</td><td><tabel.uitgebreid>"
                       "<tr><td>p</td></tr><tr><td>q</td></tr></tabel.uitgebreid></td></tr>"
                       "</tabel></b>"));
    // Line 1 ends in an empty cell before nested lines: it is left out.
    EXPECT_EQ(nested.plain, "p\t \r\nq\t ");
    nested.sel("q");
    EXPECT_TRUE(near(nested.e.sel_indent(), 50));
    EXPECT_TRUE(near(nested.e.sel_hanging_indent(), 50));
}

TEST(RawXmlRunningText, InstructionsBecomeShadowSpans)
{
    struct
    {
        const char* why;
        const char* xml;
        const char* plain;
    } cases[] = {
        {"an instruction opening the block ends up after its text",
         "<b><aanwijzings.tekst>eerst</aanwijzings.tekst><aanwijzings.tekst>tweede"
         "</aanwijzings.tekst>Tekst</b>",
         "Tekst@NOT@\r\neerst\r\ntweede@NOT0@"},
        {"text after an instruction starts on a new line",
         "<b>Voor <aanwijzings.tekst>let op</aanwijzings.tekst>daarna</b>",
         "Voor @NOT@\r\nlet op@NOT0@\r\ndaarna"},
    };
    for (const auto& c : cases) {
        const std::string rtf_text = read(c.xml);
        EXPECT_NE(rtf_text.find("\\shad "), std::string::npos) << c.why;
        EXPECT_NE(rtf_text.find("\\shad0 "), std::string::npos) << c.why;
        // The markers as the formatter held them, before they became switches.
        std::string marked = rtf_text;
        // The switch becomes visible text, so the plain text shows where the span ends. The 7
        // includes the space that closes the RTF control word. The search restarts from the
        // beginning each time and ends because the replacement no longer contains the switch.
        for (std::size_t at; (at = marked.find("\\shad0 ")) != std::string::npos;)
            marked.replace(at, 7, "@NOT0@");
        for (std::size_t at; (at = marked.find("\\shad ")) != std::string::npos;)
            marked.replace(at, 6, "@NOT@");
        result r(marked);
        EXPECT_EQ(r.plain, c.plain) << c.why;
    }
}

} // namespace

// Item texts and head texts of RAW XML blocks turned into rows.

#include "rawexchange/rawxml_text.h"

#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

namespace {

using tarnok::raw::rsx_rows;

// Small XML blocks are parsed and passed to tekst23 for item texts and to koptekst for head texts,
// and the rows these add to an rsx_rows list are compared with literals. tekst23 also moves a line
// counter owned by the caller and returns the last text, and both are checked along with the rows.
// Item texts are compared as they are, whereas head texts go through plain() first.
struct item_case
{
    const char* why;
    const char* hoofdcode;
    const char* defi_inh;
    const char* block;
    // texts, units and kinds run in parallel, one entry per expected row. The length of texts is
    // the expected number of rows, so the three must be kept equally long.
    std::vector<std::string> texts;
    std::vector<std::string> units;
    std::vector<std::string> kinds;
};

TEST(RawXmlItemText, RowsOfABlock)
{
    // In the first two cases the unit makes the difference: after a line with a unit the free text
    // starts a row of its own, without one it joins the row behind a carriage return. A brace
    // opens free text, except while another brace is still open and in the free item 220199. In
    // the last case the table starts on a new line within the same row.
    const item_case cases[] = {
        {"unit line then free-text line: two rows",
         "220101",
         "00",
         "<b><alinea.hoofdcode eenheid.bouwstof=\"m3\" "
         "hoev.bouwstof=\"2.5\">zand</alinea.hoofdcode>"
         "<alinea.hoofdcode><hoofdcode.vrijetekst>vrij</hoofdcode.vrijetekst></alinea.hoofdcode></"
         "b>",
         {"zand", "{vrij"},
         {"m3", ""},
         {"1", "1"}},
        {"no units: free text goes on in the row",
         "220101",
         "00",
         "<b><alinea.hoofdcode>een</alinea.hoofdcode>"
         "<alinea.hoofdcode><hoofdcode.vrijetekst>twee</hoofdcode.vrijetekst></alinea.hoofdcode></"
         "b>",
         {"een\r{twee"},
         {""},
         {"1"}},
        {"fixed text ending in a blank before a fill-in",
         "220101",
         "00",
         "<b><alinea.hoofdcode><hoofdcode.vastetekst>dikte </hoofdcode.vastetekst>"
         "<hoofdcode.invultekst>50 mm</hoofdcode.invultekst></alinea.hoofdcode></b>",
         {"dikte{50 mm}"},
         {""},
         {"1"}},
        {"free text while a fill-in is open adds no brace",
         "220101",
         "00",
         "<b><alinea.hoofdcode>a {open<hoofdcode.vrijetekst>x</hoofdcode.vrijetekst>"
         "</alinea.hoofdcode></b>",
         {"a {openx"},
         {""},
         {"1"}},
        {"free item: no brace, line kind 9",
         "220199",
         "00",
         "<b><alinea.hoofdcode>a<hoofdcode.vrijetekst>x</hoofdcode.vrijetekst>"
         "</alinea.hoofdcode></b>",
         {"ax"},
         {""},
         {"9"}},
        {"unit not changeable; content number with a 9",
         "220101",
         "09",
         "<b><alinea.hoofdcode eenheid.bouwstof=\"st\" "
         "eenheidwijzigbaar=\"nee\">p</alinea.hoofdcode></b>",
         {"p"},
         {"st"},
         {"9"}},
        {"only an empty fixed text: no row",
         "220101",
         "00",
         "<b><alinea.hoofdcode><hoofdcode.vastetekst/></alinea.hoofdcode></b>",
         {},
         {},
         {}},
        {"instruction and comment skipped, sup plain, table tab-separated",
         "220101",
         "00",
         "<b><alinea.hoofdcode>m<sup>2</sup><aanwijzings.tekst>niet</aanwijzings.tekst>"
         "<!-- c --><table><tr><td>a</td><td>b<br/>c</td></tr></table></alinea.hoofdcode></b>",
         {"m2\ra\tb\rc"},
         {""},
         {"1"}},
    };
    for (const auto& c : cases) {
        auto doc = xml::document::parse_text(c.block);
        rsx_rows rows;
        // Starts at 3 to show that numbering goes on from the caller's value: two rows get 4 and 5
        // and leave the counter at 5, while a block without rows leaves it at 3.
        double line = 3;
        const std::string last = tarnok::raw::tekst23(
            {.key = "22010100", .defi_inh = c.defi_inh, .hoofdcode = c.hoofdcode}, doc.root(),
            line, rows);
        // Stops the test before the loop, which indexes the expected lists by row.
        ASSERT_EQ(rows.size(), c.texts.size()) << c.why;
        EXPECT_EQ(line, 3 + static_cast<double>(rows.size())) << c.why;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].tekstrtf, c.texts[i]) << c.why;
            EXPECT_EQ(rows[i].eenheid, c.units[i]) << c.why;
            EXPECT_EQ(rows[i].aard_regel, c.kinds[i]) << c.why;
            EXPECT_EQ(rows[i].regelnr, 4 + static_cast<double>(i)) << c.why;
            EXPECT_EQ(rows[i].bestekdeel, "23");
            EXPECT_EQ(rows[i].indicatief, "22010100");
        }
        EXPECT_EQ(last, rows.empty() ? "" : rows.back().tekstrtf) << c.why;
    }
    // Quantity and aard are not compared in the loop above, so they get a block of their own, with
    // defi_inh left at its default.
    auto doc =
        xml::document::parse_text("<b><alinea.hoofdcode hoev.bouwstof=\"2.5\" "
                                  "eenheid.bouwstof=\"m3\" aard=\"V\">z</alinea.hoofdcode></b>");
    rsx_rows rows;
    double line = 0;
    tarnok::raw::tekst23({.key = "22010100", .hoofdcode = "220101"}, doc.root(), line, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].hoeveelhd, 2.5);
    EXPECT_EQ(rows[0].code_hvh, "V");
}

// Loads the RTF of a head row and gives back its text without the line ends at the end, so that
// the cases can state plain strings.
std::string plain(const std::string& rtf_text)
{
    rtf::rich_edit e;
    e.set_rtf(rtf_text);
    std::string t = e.text();
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n'))
        t.pop_back();
    return t;
}

TEST(RawXmlHeadText, HeadRows)
{
    // text is what plain() returns: a break comes back as CR LF, and content that is RTF source
    // already shows its text and not its control words.
    struct
    {
        const char* why;
        const char* xml;
        int rows;
        const char* text;
    } cases[] = {
        {"plain with a break", "<r><dlx.koptekst>Werk<br/>Noord</dlx.koptekst></r>", 1,
         "Werk\r\nNoord"},
        {"stored as RTF source", "<r><dlx.koptekst>{\\rtf1\\ansi kop}</dlx.koptekst></r>", 1,
         "kop"},
        {"empty head text gives an empty row", "<r><dlx.koptekst/></r>", 1, ""},
        {"no head text, no row", "<r><x/></r>", 0, ""},
    };
    for (const auto& c : cases) {
        auto doc = xml::document::parse_text(c.xml);
        rsx_rows rows;
        // The key 2001 is filled up with zeros to key_width, here nine characters, which gives
        // 200100000.
        tarnok::raw::koptekst(doc.root(), "2001", {.key_width = 9}, rows);
        ASSERT_EQ(static_cast<int>(rows.size()), c.rows) << c.why;
        // The count has been checked by now, and without a row there is nothing to index.
        if (rows.empty()) continue;
        EXPECT_EQ(rows[0].bestekdeel, "00");
        EXPECT_EQ(rows[0].indicatief, "200100000");
        EXPECT_EQ(rows[0].regelnr, 1);
        EXPECT_EQ(plain(rows[0].tekstrtf), c.text) << c.why;
    }
}

} // namespace

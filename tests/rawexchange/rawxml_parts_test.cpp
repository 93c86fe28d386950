// Provisions, free parts and the contribution form read from RAW XML.

#include "rawexchange/rawxml_text.h"

#include "platform/rtf/rich_edit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tarnok::raw::rsx_read_out;
using tarnok::raw::rsx_read_state;
using tarnok::raw::rsx_row;

// Puts `body` under the given root and reads its text parts with state `st`. Text nodes of blanks
// only are dropped in parsing, so that they can't pass for content. The root matters to the
// result: the same provisions are read differently under `raw.bestek` and `dl3.compleet`.
rsx_read_out parts(const std::string& root, const std::string& body, const rsx_read_state& st)
{
    auto doc = xml::document::parse_text("<" + root + ">" + body + "</" + root + ">",
                                         {.drop_blank_text = true});
    rsx_read_out out;
    tarnok::raw::read_text_parts(doc.root(), st, out);
    return out;
}

std::vector<rsx_row> rows_of(const rsx_read_out& out, const std::string& part,
                             const std::string& key)
{
    std::vector<rsx_row> found;
    for (const auto& r : out.rows)
        if (r.bestekdeel == part && r.indicatief == key) found.push_back(r);
    return found;
}

// The text without its RTF codes, obtained by loading it into a rich edit and asking for the plain
// text.
std::string plain(const std::string& rtf_text)
{
    rtf::rich_edit e;
    e.set_rtf(rtf_text);
    return e.text();
}

// Two chapter shapes. Chapter 01 goes by paragraph, article and clause, so 01, 01, 02 and 1 make
// key 01010201. Chapter 22 has a sub-chapter between, so 22, 1, 1 and 03 make 22110300. Also laid
// in are a clause of line breaks only, a `bpl.paragraaf2` and a sub-chapter with an empty name.
// `&amp;nbsp;` reaches the reader as the literal text `&nbsp;`.
const char* const provisions =
    "<dl3.compleet><bpl.hoofdstuk0109><hoofdstuk.nr0109>01</hoofdstuk.nr0109>"
    "<hoofdstuk.naam>Algemeen</hoofdstuk.naam><bpl.paragraaf.hfd0109><paragraaf.nr2>01"
    "</paragraaf.nr2><paragraaf.naam>Begrippen</paragraaf.naam><bpl.artikel><artikel.nr>02"
    "</artikel.nr><artikel.hoofd>Uitvoering&amp;nbsp;werk</artikel.hoofd>"
    "<bpl.lid tabposities=\"L567;L1134\"><lid.nr>1</lid.nr><bpl.lidtekst>"
    "<aanwijzings.tekst>noot</aanwijzings.tekst>a<tab/>b</bpl.lidtekst></bpl.lid>"
    "<bpl.lid><lid.nr>2</lid.nr><bpl.lidtekst><br/><br/></bpl.lidtekst></bpl.lid>"
    "</bpl.artikel></bpl.paragraaf.hfd0109><bpl.paragraaf2><paragraaf2.nr>09</paragraaf2.nr>"
    "</bpl.paragraaf2></bpl.hoofdstuk0109>"
    "<bpl.hoofdstuk1099><hoofdstuk.nr1099>22</hoofdstuk.nr1099><hoofdstuk.naam>Grond"
    "</hoofdstuk.naam><bpl.deelhoofdstuk><deelhoofdstuk.nr>1</deelhoofdstuk.nr>"
    "<deelhoofdstuk.naam/><bpl.paragraaf.hfd1099><paragraaf.nr1>1</paragraaf.nr1>"
    "<bpl.artikel><artikel.nr>03</artikel.nr><artikel.hoofd>Zand&amp;nbsp;leveren"
    "</artikel.hoofd></bpl.artikel></bpl.paragraaf.hfd1099></bpl.deelhoofdstuk>"
    "</bpl.hoofdstuk1099></dl3.compleet>";

TEST(RawXmlParts, Provisions)
{
    const auto out = parts("raw.bestek", provisions, {});
    ASSERT_EQ(rows_of(out, "30", "01000000").size(), 2u);
    EXPECT_EQ(rows_of(out, "30", "01000000")[0].tekstrtf, "ALGEMEEN");
    EXPECT_EQ(rows_of(out, "30", "01000000")[0].opmaakcode, "L");
    EXPECT_EQ(rows_of(out, "30", "01000000")[1].opmaakcode, "0");
    EXPECT_EQ(rows_of(out, "30", "01010000").size(), 2u);
    // The literal `&nbsp;` is put in capitals with the rest of the heading here, while in chapter
    // 22 the same text becomes a space.
    EXPECT_EQ(rows_of(out, "30", "01010200")[0].tekstrtf, "UITVOERING&NBSP;WERK")
        << "chapters 01 to 09 keep the text";
    const auto clause = rows_of(out, "30", "01010201");
    ASSERT_EQ(clause.size(), 2u);
    EXPECT_EQ(clause[1].regelnr, 1);
    // The instruction that opens the clause ends at the end of its text, shadowed.
    const std::string& rtf_text = clause[1].tekstrtf;
    EXPECT_LT(rtf_text.find("b"), rtf_text.rfind("\\shad "));
    rtf::rich_edit e;
    e.set_rtf(rtf_text);
    // Tab stops belong to the paragraph, so one selected character is enough to read them.
    e.select(0, 1);
    const auto tabs = e.sel_tabs();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->size(), 2u);
    // The positions in `tabposities` are divided by 2.64: L567 comes to about 214.8 and L1134 to
    // about 429.5. The margin of 0.2 leaves room for rounding.
    EXPECT_NEAR((*tabs)[0], 567 / 2.64, 0.2);
    EXPECT_NEAR((*tabs)[1], 1134 / 2.64, 0.2);
    EXPECT_TRUE(rows_of(out, "30", "01010202").empty()) << "a clause of line breaks only";
    EXPECT_TRUE(rows_of(out, "30", "01090000").empty()) << "bpl.paragraaf2 outside the catalogue";
    // A sub-chapter without a name has no rows; its paragraphs go on under its number.
    EXPECT_TRUE(rows_of(out, "30", "221 0000").empty());
    EXPECT_EQ(rows_of(out, "30", "22110300")[0].tekstrtf, "ZAND LEVEREN");

    // The opening tag has 14 characters and the closing tag 15, together 29. Cutting them off
    // leaves the content, which `parts` puts under the same element again, now as the root.
    // Changing the tag in `provisions` means changing these numbers.
    const auto catalogue =
        parts("dl3.compleet",
              std::string(provisions).substr(14, std::string(provisions).size() - 29), {});
    // Under the catalogue's root the choice turns round: `bpl.paragraaf2` gets rows and the
    // ordinary paragraph 01 gets none.
    EXPECT_EQ(rows_of(catalogue, "30", "01090000").size(), 2u);
    EXPECT_TRUE(rows_of(catalogue, "30", "01010000").empty());
}

// With a key width of 9 the clause number takes three digits: 01, 01, 02 and 001 give 010102001,
// where the eight-digit key ends in 01. Paragraph 05 is padded to 050000000, while the part's own
// row keeps the short key 05.
TEST(RawXmlParts, NoticeKeys)
{
    const auto out =
        parts("raw.bestek",
              std::string(provisions) + "<dlx.voor.compleet><dlx.paragraaf><dlx.paragraafnummer>05"
                                        "</dlx.paragraafnummer><dlx.paragraafnaam>Inleiding"
                                        "</dlx.paragraafnaam></dlx.paragraaf></dlx.voor.compleet>",
              {.key_width = 9, .notice_flag = "0"});
    EXPECT_EQ(rows_of(out, "30", "010102001").size(), 2u);
    EXPECT_EQ(rows_of(out, "05", "05").size(), 1u);
    EXPECT_EQ(rows_of(out, "05", "050000000").size(), 2u);
}

TEST(RawXmlParts, FreePartsAndContributionForm)
{
    // Paragraph 05 opens with an instruction before its text, 06 has a name but no text, and the
    // contribution form holds bare text directly under its element.
    const std::string body =
        "<dlx.voor.compleet><dlx.koptekst>Kop</dlx.koptekst><dlx.paragraaf verwijderen=\"nee\">"
        "<dlx.paragraafnummer>05</dlx.paragraafnummer><dlx.paragraafnaam muteren=\"nee\">"
        "Inleiding</dlx.paragraafnaam><dlx.paragraaftekst><aanwijzings.tekst>noot"
        "</aanwijzings.tekst>Tekst</dlx.paragraaftekst></dlx.paragraaf><dlx.paragraaf>"
        "<dlx.paragraafnummer>06</dlx.paragraafnummer><dlx.paragraafnaam>Leeg"
        "</dlx.paragraafnaam></dlx.paragraaf></dlx.voor.compleet>"
        "<dlx.voor.inschrijving.compleet><dlx.paragraaf><dlx.paragraafnummer>01"
        "</dlx.paragraafnummer></dlx.paragraaf></dlx.voor.inschrijving.compleet>"
        "<raw.bijdrageformulier>Bijdrage</raw.bijdrageformulier>";
    const auto field_decl = parts("raw.bestek", body, {.bestek = true});
    const auto para = rows_of(field_decl, "05", "05000000");
    ASSERT_EQ(para.size(), 2u);
    EXPECT_EQ(para[0].tekstrtf, "INLEIDING");
    EXPECT_EQ(para[0].niet, "VM");
    const auto text = rows_of(field_decl, "05", "05000000");
    std::string line1;
    for (const auto& r : field_decl.rows)
        if (r.bestekdeel == "05" && r.indicatief == "05000000" && r.regelnr == 1)
            line1 = plain(r.tekstrtf);
    // The instruction "noot" comes first in the file, but the stored line has to begin with the
    // paragraph's own text. Moving the instruction may not leave a blank line behind.
    EXPECT_EQ(line1.rfind("Tekst", 0), 0u) << line1;
    EXPECT_EQ(line1.find("\r\n\r\n"), std::string::npos);
    bool empty_line = false;
    for (const auto& r : field_decl.rows)
        if (r.indicatief == "06000000" && r.regelnr == 1) empty_line = r.tekstrtf.empty();
    EXPECT_TRUE(empty_line) << "a paragraph without text gets an empty line 1";
    EXPECT_EQ(rows_of(field_decl, "00", "20110000").size(), 1u);
    EXPECT_EQ(rows_of(field_decl, "38", "01").size(), 1u);
    EXPECT_EQ(plain(rows_of(field_decl, "50", "00000000").at(1).tekstrtf).rfind("Bijdrage", 0), 0u);
    // The whole list is compared, so no part other than 50 may be reported as emptied.
    EXPECT_EQ(field_decl.emptied_parts, std::vector<std::string>{"50"});

    // An agreement's part 50 is empty; a notice with open items leaves part 38 alone.
    const auto open_notice = parts("raw.bestek", body, {.notice_open = true});
    for (const auto& r : open_notice.rows) {
        EXPECT_NE(r.bestekdeel, "50");
        EXPECT_NE(r.bestekdeel, "38");
    }
    // Part 38 has to stay out of the list of renewed titles too; having no rows for it is not
    // enough.
    EXPECT_EQ(
        std::count(open_notice.renewed_titles.begin(), open_notice.renewed_titles.end(), "38"), 0);
}

} // namespace

// The tender documents of a RAW XML file, parts "39" and "40": taken from the standard
// table of the kind and bid-form version and filled from the file, or rebuilt from a
// template file's own text.

#include "rsx_fixture.h"

#include "rawexchange/rawxml_text.h"

#include "platform/rtf/rich_edit.h"

namespace {

using namespace rawexchange_test;

// The fixture tests write a RAW XML file, read it into the table "werk" and compare the rows of
// parts 39 and 40 with a standard table or with literal texts. The read must come first, since
// part() and row() look into whatever werk holds at that moment, and a test that reads more than
// once closes the session's tables between reads. outline() turns rows into strings, so a failed
// comparison prints the rows themselves. The last test needs no file: it passes hand-made rows
// straight to tekst40_2 and inspects the texts it leaves in them.
struct tender_row
{
    // part() and standard() fill this struct by position, so a field moved here has to move in
    // both of them too.
    std::string key, text, code, letter, unit, length;
    double line = 0;
};

class rawxml_tender : public rsx_test
{
protected:
    // The rows of a part in the main order, texts trimmed on the right.
    std::vector<tender_row> part(const std::string& p)
    {
        std::vector<tender_row> out;
        // Selects werk anew and walks it from the top, so the answer shows the table as it is now
        // and not as it was at an earlier call.
        xbase::table& t = session_.select("werk");
        for (t.go_top(); !t.eof(); t.skip()) {
            if (text::rtrim(t.get("bestekdeel").as_string()) != p) continue;
            // tekstrtf goes in as stored, while the code columns lose their padding. Comparisons
            // of the text are therefore exact to the last character.
            out.push_back(
                {text::rtrim(t.get("indicatief").as_string()), t.get("tekstrtf").as_string(),
                 text::rtrim(t.get("code_hvh").as_string()),
                 text::rtrim(t.get("code_aanw").as_string()),
                 text::rtrim(t.get("eenheid").as_string()),
                 text::rtrim(t.get("maxvrij").as_string()), t.get("regelnr").as_number()});
        }
        return out;
    }

    std::optional<tender_row> row(const std::string& p, const std::string& key, double line = 1)
    {
        for (auto& r : part(p))
            if (r.key == key && r.line == line) return r;
        return std::nullopt;
    }

    // The rows of a part as the standard table has them.
    std::vector<tender_row> standard(const std::string& stem, const std::string& p)
    {
        // Unit and length stay empty in these rows. outline() does not look at them, so the
        // comparison with part() is not affected.
        std::vector<tender_row> out;
        // A session of its own keeps this table apart from session_, where werk is open.
        xbase::session s;
        xbase::table& t = s.open(data_ / (stem + ".dbf"), "std", {.read_only = true});
        // The outlines are compared element by element, so the order of the rows counts as much as
        // their content.
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == p)
                out.push_back({text::rtrim(t.get("indicatief").as_string()),
                               t.get("tekstrtf").as_string(),
                               text::rtrim(t.get("code_hvh").as_string()),
                               text::rtrim(t.get("code_aanw").as_string()), "", "",
                               t.get("regelnr").as_number()});
        return out;
    }

    // Key, line, codes and, but for a tenderer's row, the text.
    static std::vector<std::string> outline(const std::vector<tender_row>& rows)
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r.key + "|" + std::to_string(r.line) + "|" + r.code + "|" + r.letter +
                          "|" + (r.letter.empty() ? r.text : ""));
        return out;
    }

    // Text read back from a rich edit can end in line ends that are no part of the expected text.
    // Those inside the text stay.
    static std::string without_line_ends(std::string s)
    {
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
            s.pop_back();
        return s;
    }
};

// Two things decide the table. Agreements and framework agreements take the insomop family, the
// other kinds listed take insbestek. Version 1.4 takes the name without a year, 1.5 with the
// phrase takes 2013, and 1.6 and 1.71 take 2015. So an agreement of 1.71 expects insomop2015.
TEST_F(rawxml_tender, StandardTableOfTheKindAndBidFormVersion)
{
    // Goes into the body of both 1.5 cases, so what they expect holds for files with this phrase.
    const std::string phrase = "<dlx.voor.compleet>(aanduiding van de opdracht volgens het "
                               "bestek of het beschrijvend document)</dlx.voor.compleet>";
    struct tender_case
    {
        // body is the XML placed in the file along with the contract information; table is the
        // stem of the standard table that both parts must equal.
        std::string why, root, info, version, body, table;
        const char* template_stem = ""; // none: the one the open chooses
    };
    const std::vector<tender_case> cases = {
        {"the 1.5 phrase in a bestek", "raw.bestek", "raw.contractinfo", "1.5", phrase,
         "insbestek2013"},
        {"an agreement of 1.71", "raw.overeenkomst", "raw.contractinfo", "1.71",
         "<dl2.compleet.mop/>", "insomop2015"},
        {"a framework agreement with the 1.5 phrase", "raw.raamovereenkomst", "raw.contractinfo",
         "1.5", "<dl2.compleet.ro/>" + phrase, "insomop2013"},
        {"an agreement of 1.4", "raw.overeenkomst", "raw.contractinfo", "1.4",
         "<dl2.compleet.mop/>", "insomop"},
        {"a bestek of 1.4", "raw.bestek", "raw.contractinfo", "1.4", "", "insbestek"},
        {"a notice of 1.6", "raw.nvi.zop", "raw.contractinfo.orig", "1.6",
         "<dl2.compleet.nvi.zop/>", "insbestek2015"},
        {"a call-off order of 1.71", "raw.deelopdracht.raamovereenkomst", "raw.contractinfo.orig",
         "1.71", "<dl2.compleet.do/>", "insbestek2015"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = read("werk.rsx", file_of(c.root, contract_info(c.info, c.version), c.body),
                            c.template_stem);
        ASSERT_TRUE(r.result);
        // Checks the test's own input: a file that xmllint refuses would say little about how real
        // files are read.
        EXPECT_TRUE(xmllint_accepts("werk.rsx", c.version));
        for (const std::string p : {"39", "40"})
            EXPECT_EQ(outline(part(p)), outline(standard(c.table, p))) << "part " << p;
        // The table was found, so the read goes through in silence.
        // MissingStandardTableLeavesThePartsAndSaysWhich covers the case that does raise a
        // message.
        EXPECT_TRUE(prompter_.questions.empty());
        // The next case reads a file of the same name in the same session, so the tables of this
        // one must be closed first.
        session_.close_all();
    }
}

// Fill-ins are matched to the rows of the standard table by invultype, so their order in the file
// need not follow the keys: the regulation comes before the description, yet it lands in row 05
// and the description in row 03.
TEST_F(rawxml_tender, FillInsOfTheFileAndEmptiedTendererFields)
{
    // The two fill-ins of type besteknummer go to rows 02 and 08 in file order. The free text
    // "vrij" of the same type comes before them but takes no turn, otherwise row 02 would hold it.
    // The type onbekend belongs to none of the rows checked below, and the last paragraph has no
    // lengte, which leaves row 07 with its dots.
    const std::string block =
        "<dlx.inschrijvingsbiljet><inschrijvingsbiljet>"
        "<alinea.inschrijvingsdocument><hoofdcode.vrijetekst lengte=\"20\" "
        "invultype=\"besteknummer\">vrij</hoofdcode.vrijetekst></alinea.inschrijvingsdocument>"
        "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Inschrijving op bestek nummer "
        "</hoofdcode.vastetekst><hoofdcode.invultekst lengte=\"20\" invultype=\"besteknummer\">"
        "B-2026-0042</hoofdcode.invultekst></alinea.inschrijvingsdocument>"
        "<alinea.inschrijvingsdocument><hoofdcode.invultekst lengte=\"20\" "
        "invultype=\"besteknummer\">B-2026-0042-A</hoofdcode.invultekst>"
        "</alinea.inschrijvingsdocument>"
        "<alinea.inschrijvingsdocument><hoofdcode.invultekst lengte=\"20\" "
        "invultype=\"reglement\">Aanbestedingsreglement ARW 2012</hoofdcode.invultekst>"
        "</alinea.inschrijvingsdocument>"
        "<alinea.inschrijvingsdocument><hoofdcode.vrijetekst lengte=\"60\" "
        "invultype=\"omschrijving\">Onderhoud<br/>kade</hoofdcode.vrijetekst>"
        "</alinea.inschrijvingsdocument>"
        "<alinea.inschrijvingsdocument><hoofdcode.invultekst lengte=\"30\" "
        "invultype=\"onbekend\">niets</hoofdcode.invultekst></alinea.inschrijvingsdocument>"
        "<alinea.inschrijvingsdocument><hoofdcode.invultekst invultype=\"toelichting\">"
        "een attribuut</hoofdcode.invultekst></alinea.inschrijvingsdocument>"
        "</inschrijvingsbiljet></dlx.inschrijvingsbiljet>";
    const auto r =
        read("werk.rsx", file_of("raw.bestek", contract_info("raw.contractinfo", "1.71"), block));
    ASSERT_TRUE(r.result);
    EXPECT_TRUE(xmllint_accepts("werk.rsx", "1.71"));

    struct expect
    {
        std::string why, key, text;
    };
    // Rows 09 and 10 get nothing from the file: they show dots where the tenderer has to write.
    // Row 10 has no closing brace and ends on the dots, without a brace being added.
    const std::vector<expect> rows = {
        {"the first bestek number", "02", "Inschrijving op bestek nummer {B-2026-0042}"},
        {"a later one; the free text counted for none", "08",
         "Herhaald bestek nummer {B-2026-0042-A}"},
        {"the regulation", "05",
         "met als aanbestedingsreglement {Aanbestedingsreglement ARW 2012}"},
        {"a free text with a line break", "03", "voor het werk {Onderhoud\rkade}"},
        {"a fill-in with one attribute fills nothing", "07", "Toelichting: {.....}"},
        {"a name: emptied, the text after the brace kept", "09",
         "Contactpersoon: {.....}(namens de inschrijver)"},
        {"no closing brace", "10", "KvK-nummer: {....."},
        {"the title stays", "01", "Inschrijvingsbiljet (2015)"},
    };
    for (const auto& e : rows) {
        SCOPED_TRACE(e.why);
        const auto got = row("40", e.key);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->text, e.text);
    }
    // The regulation is also kept as a setting, without the word before it:
    // "Aanbestedingsreglement ARW 2012" in the row gives "ARW 2012" here.
    const auto regulation = setting("03", "000003");
    ASSERT_TRUE(regulation);
    EXPECT_EQ(regulation->tekst, "ARW 2012");
    EXPECT_EQ(regulation->hoeveelhd, 2000);
    // Without its element part 39 is the standard one.
    EXPECT_EQ(outline(part("39")), outline(standard("insbestek2015", "39")));
}

TEST_F(rawxml_tender, TemplateFileRebuildsBothPartsFromItsText)
{
    // The word "genegeerd" in the table's last row must not come back: the row built from it has
    // the fixed words "gevestigd te:" instead.
    const std::string block =
        "<dlx.inschrijvingsbiljet><inschrijvingsbiljet>"
        "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Bestek nummer "
        "</hoofdcode.vastetekst><hoofdcode.invultekst lengte=\"37\" invultype=\"besteknummer\"/>"
        "3)</alinea.inschrijvingsdocument>"
        "<alinea.inschrijvingsdocument><hoofdcode.vastetekst>Het werk: </hoofdcode.vastetekst>"
        "<hoofdcode.vrijetekst lengte=\"60\" invultype=\"omschrijvingperceel\">perceel 2"
        "</hoofdcode.vrijetekst></alinea.inschrijvingsdocument>"
        "<tabel.eenvoudig muteren=\"nee\"><col width=\"132\"/><col width=\"264\"/>"
        "<tr.eenvoudig><td.eenvoudig>Gedaan op</td.eenvoudig><td.eenvoudig/></tr.eenvoudig>"
        "<tr.eenvoudig><td.eenvoudig>Naam:</td.eenvoudig><td.eenvoudig>"
        "<bestekschrijvers.invultekst lengte=\"40\">inschrijvernaama</bestekschrijvers.invultekst>"
        "</td.eenvoudig><td.eenvoudig>2)</td.eenvoudig></tr.eenvoudig>"
        "<tr.eenvoudig><td.eenvoudig>genegeerd</td.eenvoudig><td.eenvoudig>"
        "<bestekschrijvers.invultekst>inschrijverplaatsa</bestekschrijvers.invultekst>"
        "</td.eenvoudig></tr.eenvoudig>"
        "</tabel.eenvoudig></inschrijvingsbiljet></dlx.inschrijvingsbiljet>"
        "<dlx.voorblad.inschrijvingsstaat><inschrijvingsstaat><alinea.inschrijvingsdocument>"
        "Voorblad<tab/>tekst</alinea.inschrijvingsdocument></inschrijvingsstaat>"
        "</dlx.voorblad.inschrijvingsstaat>";
    // The two names differ in upper and lower case alone; both have to be taken for a template
    // file and give the same rows.
    for (const std::string name : {"sjabloon_bestek.rsx", "SJABLOON_Bestek.rsx"}) {
        SCOPED_TRACE(name);
        const auto r =
            read(name, file_of("raw.bestek", contract_info("raw.contractinfo", "1.6"), block));
        ASSERT_TRUE(r.result);
        EXPECT_TRUE(xmllint_accepts(name, "1.6"));

        const auto p40 = part("40");
        // An opening row, the title, two paragraphs and three table rows make seven. The indexing
        // below relies on this count.
        ASSERT_EQ(p40.size(), 7u);
        EXPECT_EQ(p40[0].key, "");
        EXPECT_EQ(p40[0].line, 0);
        EXPECT_EQ(p40[1].text, "Inschijvingsbiljet");
        // Rebuilt rows share the key 00000000 and are numbered from 1. The empty fill-in becomes
        // dots in braces, the blank before it goes, and the loose "3)" behind it moves out of the
        // text into the unit.
        const auto number = *row("40", "00000000", 1);
        EXPECT_EQ(number.text, "Bestek nummer{.....}");
        EXPECT_EQ(number.unit, "3)");
        EXPECT_EQ(number.length, "37");
        EXPECT_EQ(number.code, "b");
        // A free text opens a brace and leaves it open, unlike the fill-in above, whose brace is
        // closed.
        const auto lot = *row("40", "00000000", 2);
        EXPECT_EQ(lot.text, "Het werk:{perceel 2");
        EXPECT_EQ(lot.code, "p");

        // plain is the text without its formatting; tabs and hanging are read back from the RTF,
        // in the units that rich_edit reports.
        struct table_line
        {
            std::string why, plain, code, letter, unit, length;
            std::vector<double> tabs;
            double hanging;
        };
        // In the middle line the lengte of 40 reaches the length, and the footnote from the third
        // cell reaches the unit. The other two table rows have neither, so both columns are
        // expected empty.
        const std::vector<table_line> lines = {
            {"the signing row", "Gedaan op{.....}\t(datum), te{.....}", "g", "", "", "", {50}, 50},
            {"a tenderer's name, its footnote the unit",
             "Naam:\t{inschrijvernaama}",
             "n",
             "a",
             "2)",
             "40",
             {50, 150},
             50},
            {"the fixed place row", "\tgevestigd te:\t{....}", "w", "a", "", "", {50}, 50},
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].why);
            const auto got = *row("40", "00000000", 3 + static_cast<double>(i));
            // These rows hold RTF source. Loading it back lets the test compare text and layout
            // without depending on how the source is spelled.
            rtf::rich_edit e;
            e.set_rtf(got.text);
            EXPECT_EQ(without_line_ends(e.text()), lines[i].plain);
            // The tab and indent queries answer for the selection, so the caret goes to the start
            // first. A missing answer becomes an empty list or -1, which none of the lines
            // expects, so it fails the check.
            e.select(0, 0);
            EXPECT_EQ(e.sel_tabs().value_or(std::vector<double>{}), lines[i].tabs);
            EXPECT_NEAR(e.sel_hanging_indent().value_or(-1), lines[i].hanging, 0.01);
            EXPECT_EQ(got.code, lines[i].code);
            EXPECT_EQ(got.letter, lines[i].letter);
            EXPECT_EQ(got.unit, lines[i].unit);
            EXPECT_EQ(got.length, lines[i].length);
        }

        // The cover sheet element feeds part 39 in the same way: an opening row, a title and one
        // paragraph, whose tab element becomes a tab character.
        const auto p39 = part("39");
        ASSERT_EQ(p39.size(), 3u);
        EXPECT_EQ(p39[1].text, "Voorblad inschijvingsstaat");
        EXPECT_EQ(p39[2].text, "Voorblad\ttekst");
        session_.close_all();
    }
}

// The opening of a document keeps the template's parts 39 and 40; they stay so.
TEST_F(rawxml_tender, MissingStandardTableLeavesThePartsAndSaysWhich)
{
    // The table goes together with its memo and index files.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        fs::remove(data_ / (std::string("insbestek2015") + ext));
    // Queued before the read, because the message comes up while the file is being read.
    prompter_.answer(ui::button::ok);
    const auto r =
        read("werk.rsx", file_of("raw.bestek", contract_info("raw.contractinfo", "1.6")));
    // A missing table does not fail the read; a single message with the table's name is all that
    // comes of it.
    ASSERT_TRUE(r.result);
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_NE(prompter_.questions[0].text.find("insbestek2015"), std::string::npos);
    for (const std::string p : {"39", "40"}) {
        EXPECT_EQ(outline(part(p)), outline(standard("dbstk2015", p))) << "part " << p;
        // Two empty lists would also compare equal, so the parts must be shown to hold rows.
        EXPECT_FALSE(part(p).empty());
    }
}

} // namespace

namespace {

std::string rtf_of(const std::string& plain)
{
    rtf::rich_edit e;
    e.set_text(plain);
    return e.rtf();
}

std::string plain_of(const std::string& rtf)
{
    rtf::rich_edit e;
    e.set_rtf(rtf);
    std::string s = e.text();
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

// A value with braces and letters beyond ASCII keeps a row held as RTF readable.
TEST(tekst40_2, ValuesIntoPlainAndRichRows)
{
    using tarnok::raw::copied_row;
    // A copied row cut down to three columns. Their order matters: text_of below takes the text
    // from index 2.
    auto row = [](const std::string& text) {
        return copied_row{{"bestekdeel", xbase::value("40")},
                          {"code_hvh", xbase::value("t")},
                          {"tekstrtf", xbase::value(text)}};
    };
    // A row with a dotted field and one without, each as plain text and as RTF.
    std::vector<copied_row> rows = {row("Toelichting: {.....}"), row("Zonder veld: "),
                                    row(rtf_of("Toelichting: {.....} verder")),
                                    row(rtf_of("Zonder veld:"))};
    // The fill-in carries two attributes; with invultype alone it would fill nothing, as row 07 of
    // the fill-in test shows. The bytes C3 A9 are an e with an acute accent in UTF-8.
    const auto doc = xml::document::parse_text(
        "<inschrijvingsbiljet><alinea.inschrijvingsdocument><hoofdcode.invultekst lengte=\"9\" "
        "invultype=\"toelichting\">\xC3\xA9\xC3\xA9n {x}</hoofdcode.invultekst>"
        "</alinea.inschrijvingsdocument></inschrijvingsbiljet>");
    // Meant for a regulation found among the fill-ins. This document has none, so it must still be
    // empty after the call.
    std::optional<std::string> regulation;
    tarnok::raw::tekst40_2("40", doc.root(), rows, regulation);
    auto text_of = [](const copied_row& r) { return r[2].second.as_string(); };
    // The value's own braces would end the field early: they stand as parentheses.
    EXPECT_EQ(text_of(rows[0]), "Toelichting: {\xC3\xA9\xC3\xA9n (x)}");
    // With no field to fill, the value goes behind the text as it stands. The blank after the
    // colon is the row's own; the last row has none there and gets none.
    EXPECT_EQ(text_of(rows[1]), "Zonder veld: \xC3\xA9\xC3\xA9n (x)");
    EXPECT_EQ(plain_of(text_of(rows[2])), "Toelichting: {\xC3\xA9\xC3\xA9n (x)} verder");
    EXPECT_EQ(plain_of(text_of(rows[3])), "Zonder veld:\xC3\xA9\xC3\xA9n (x)");
    EXPECT_FALSE(regulation);
}

} // namespace

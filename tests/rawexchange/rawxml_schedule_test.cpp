// Part "23" read from RAW XML: headings, items with their texts and deficodes, tail items.

#include "rawexchange/rawxml_text.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using tarnok::raw::rsx_read_out;
using tarnok::raw::rsx_row;

// Wraps the two fragments in the element path that leads to the schedule, so a test writes only
// the items it is about. Blank text is dropped on parsing, and out starts empty on each call, so
// its rows come from this document alone.
rsx_read_out schedule(const std::string& vsub, const std::string& tail,
                      const tarnok::raw::rsx_read_state& st = {})
{
    auto doc = xml::document::parse_text(
        "<raw.bestek><dl2.compleet><dl22.compleet><dl22.vsub.compleet>" + vsub +
            "</dl22.vsub.compleet><dl22.staart.compleet>" + tail +
            "</dl22.staart.compleet></dl22.compleet></dl2.compleet></raw.bestek>",
        {.drop_blank_text = true});
    rsx_read_out out;
    tarnok::raw::read_schedule(doc.root(), st, out);
    return out;
}

// Rows by key and line.
std::map<std::pair<std::string, double>, rsx_row> by_key(const rsx_read_out& out)
{
    std::map<std::pair<std::string, double>, rsx_row> m;
    // A later row with the same key and line replaces an earlier one. The line is a double in the
    // key, and the whole numbers used here compare exactly.
    for (const auto& r : out.rows)
        m[{r.indicatief, r.regelnr}] = r;
    return m;
}

using row_map = std::map<std::pair<std::string, double>, rsx_row>;

// Returns a copy. A missing row comes back as a default row with "(none)" as its indicatief, so a
// caller can read fields without testing an iterator. Use has() where the question is whether the
// row exists.
rsx_row at(const row_map& m, const std::string& key, double line)
{
    const auto it = m.find({key, line});
    if (it != m.end()) return it->second;
    rsx_row none;
    none.indicatief = "(none)";
    return none;
}

bool has(const row_map& m, const std::string& key, double line)
{
    return m.count({key, line}) > 0;
}

// A fully filled item. Its number 100010 gets "00" added and becomes key 10001000, while deficode
// position 3 gives the ending "30", so key 10001030. It is shared text without a surrounding
// obligation, which the test has to supply.
const char* const item_a =
    "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>100010</dl22.bpost.nr6.0>"
    "<behoort.tot.raamovk>0</behoort.tot.raamovk>"
    "<dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr><subwerkcategorie.nr>01"
    "</subwerkcategorie.nr><hoofdcode.volgnr>01</hoofdcode.volgnr></dl22.hoofdcode>"
    "<romptekst>Grondwerk</romptekst>"
    "<dl22.eenheid.res.verpl eenheidwijzigbaar=\"ja\">m3</dl22.eenheid.res.verpl>"
    "<dl22.hoev.res.verpl kenmerk=\"V\">12.5</dl22.hoev.res.verpl>"
    "<dl22.prijs.per.eenheid>3.25</dl22.prijs.per.eenheid><dl22.totaal.bedrag>40.63"
    "</dl22.totaal.bedrag>"
    "<versie.informatie><versie.jaarversie>2015-01</versie.jaarversie><versie.datum>2015-01-01"
    "</versie.datum><versie.laatste.mutatie>N</versie.laatste.mutatie></versie.informatie>"
    "<hoofdcode.hoofdtekst><alinea.hoofdcode>Ontgraven</alinea.hoofdcode></hoofdcode.hoofdtekst>"
    "<hoofdcode.tekstblok eenheid.bouwstof=\"t\">zand</hoofdcode.tekstblok>"
    "<deficode><positie.nr>3</positie.nr><inhoud.nr>1</inhoud.nr><deficode.inhoud.tekst>"
    "<alinea.hoofdcode>diepte 1 m</alinea.hoofdcode></deficode.inhoud.tekst></deficode>"
    "</dl22.bpost.6cijfer.0>";

// Covers two headings and two obligations: the first holds a full item and a follow-up item, the
// second an item with nothing but a number. The last two show which values are inherited and which
// fall back.
TEST(RawXmlSchedule, ItemsHeadingsAndDeficodes)
{
    const auto out = schedule(
        "<dl22.bpost.tussenhoofd><dl22.bpost.tussenhoofdnr>1000</dl22.bpost.tussenhoofdnr>"
        "<romptekst>GRONDWERK</romptekst><dl22.tussenhfd.tekst>.....</dl22.tussenhfd.tekst>"
        "</dl22.bpost.tussenhoofd>"
        "<dl22.bpost.tussenhoofd><dl22.bpost.tussenhoofdnr>2000</dl22.bpost.tussenhoofdnr>"
        "<romptekst>KADE</romptekst><dl22.tussenhfd.tekst>eerst<br/>dan</dl22.tussenhfd.tekst>"
        "</dl22.bpost.tussenhoofd>"
        "<dl22.resultaatsverpl>" +
            std::string(item_a) +
            "<dl22.bpost.6cijfer.volg><dl22.bpost.nr6.volg>100020</dl22.bpost.nr6.volg>"
            "<romptekst>Vrij</romptekst><dl22.hoev.ter.inl>2</dl22.hoev.ter.inl>"
            "<hoofdcode.hoofdtekst><alinea.hoofdcode><hoofdcode.vastetekst/></alinea.hoofdcode>"
            "</hoofdcode.hoofdtekst></dl22.bpost.6cijfer.volg>"
            "</dl22.resultaatsverpl><dl22.resultaatsverpl><dl22.bpost.6cijfer.0>"
            "<dl22.bpost.nr6.0>100030</dl22.bpost.nr6.0></dl22.bpost.6cijfer.0>"
            "</dl22.resultaatsverpl>",
        "");
    // The renewed title is expected once, although the schedule holds several headings and items.
    ASSERT_EQ(out.renewed_titles, std::vector<std::string>{"23"});
    auto rows = by_key(out);
    // This text does not occur in the input: the reader adds the title row itself, under an empty
    // key.
    EXPECT_EQ(at(rows, "", 1).tekstrtf, "Nadere beschrijving");
    // A heading number is padded with spaces to six characters before the "00", so 1000 becomes
    // "1000  00". The text of dots adds nothing to the title, whereas the real text of 2000
    // follows its title after a carriage return, as does the part after br.
    EXPECT_EQ(at(rows, "1000  00", 1).tekstrtf, "GRONDWERK");
    EXPECT_EQ(at(rows, "2000  00", 1).tekstrtf, "KADE\reerst\rdan");
    EXPECT_EQ(at(rows, "2000  00", 0).inraam, 1);
    const auto head = at(rows, "10001000", 0);
    // The three parts 22, 01 and 01 are joined into one code.
    EXPECT_EQ(head.hoofdcode, "220101");
    EXPECT_EQ(head.eenheid, "m3");
    EXPECT_EQ(head.hoeveelhd, 12.5);
    EXPECT_EQ(head.code_hvh, "V");
    EXPECT_EQ(head.aard_regel, "1");
    // The obligation's raamovk element holds 0 and gives 3 here; the last item, whose obligation
    // has no such element, gives 2.
    EXPECT_EQ(head.inraam, 3);
    EXPECT_EQ(head.prijs, 3.25);
    EXPECT_EQ(head.calcbedrag, 40.63);
    // The hyphen is taken out of the year version, 2015-01 to 201501, but the date below keeps its
    // hyphens.
    EXPECT_EQ(head.jaarmaand, "201501");
    EXPECT_EQ(head.vdatum, "2015-01-01");
    EXPECT_EQ(at(rows, "10001000", 1).tekstrtf, "Ontgraven");
    EXPECT_EQ(at(rows, "10001000", 2).tekstrtf, "zand");
    EXPECT_EQ(at(rows, "10001000", 2).eenheid, "t");
    EXPECT_EQ(at(rows, "10001030", 1).tekstrtf, "diepte 1 m");
    // The content number is padded to two digits, 1 to "01".
    EXPECT_EQ(at(rows, "10001030", 1).defi_inh, "01");
    // The follow-up item keeps the obligation's framework flag; a free item's body text
    // becomes its line 1 when its main text gives none.
    EXPECT_EQ(at(rows, "10002000", 0).inraam, 3);
    // An item without a dl22.hoofdcode element gets this code, which marks the free item.
    EXPECT_EQ(at(rows, "10002000", 0).hoofdcode, "000099");
    // The quantity comes from hoev.ter.inl here, as this item has no hoev.res.verpl.
    EXPECT_EQ(at(rows, "10002000", 0).hoeveelhd, 2);
    EXPECT_EQ(at(rows, "10002000", 1).tekstrtf, "Vrij");
    // Unlike the framework flag, the version is not inherited from the item before.
    EXPECT_EQ(at(rows, "10002000", 0).jaarmaand, "");
    // The next obligation starts again at 2; absent elements count as empty or 0.
    EXPECT_EQ(at(rows, "10003000", 0).inraam, 2);
    EXPECT_EQ(at(rows, "10003000", 0).eenheid, "");
    EXPECT_EQ(at(rows, "10003000", 0).aard_regel, "0");
}

TEST(RawXmlSchedule, NoticeKeysCarryTheChangeFlag)
{
    // Both items share this code and the same number, so wijzigingspost is the only difference
    // between them.
    const std::string zero = "<dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr>"
                             "</dl22.hoofdcode>";
    const auto out = schedule(
        "<dl22.resultaatsverpl><dl22.bpost.6cijfer.0 wijzigingspost=\"ja\"><dl22.bpost.nr6.0>"
        "100010</dl22.bpost.nr6.0>" +
            zero +
            "</dl22.bpost.6cijfer.0>"
            "<dl22.bpost.6cijfer.0 "
            "wijzigingspost=\"nee\"><dl22.bpost.nr6.0>100010</dl22.bpost.nr6.0>" +
            zero + "</dl22.bpost.6cijfer.0></dl22.resultaatsverpl>",
        "<dl22.staart.1cijfer><dl22.staart.nr1>9</dl22.staart.nr1><romptekst>STAART</romptekst>"
        "</dl22.staart.1cijfer>",
        {.key_width = 9, .notice_flag = "0"});
    auto rows = by_key(out);
    // With a key width of 9, a character between the number and the last two digits keeps the
    // items apart: "ja" gives 100010 0 00 and "nee" gives 100010 1 00. The tail heading has no
    // such attribute and gets 0 in that place.
    EXPECT_EQ(at(rows, "100010000", 0).aard_regel, "1");
    EXPECT_EQ(at(rows, "100010100", 0).aard_regel, "0");
    EXPECT_EQ(at(rows, "9     000", 1).tekstrtf, "STAART");
}

TEST(RawXmlSchedule, TailItems)
{
    // The krt, ek.ovr, ek.tot and uk items carry no number, so their keys follow from the element
    // name: 918870, 918880, 919990 and 929990, each with "00" added. The stelpost item has the
    // suffix in its child elements too, so its number and quantity are read under other names.
    const std::string tail =
        "<dl22.staart.1cijfer><dl22.staart.nr1>9</dl22.staart.nr1><romptekst>STAART</romptekst>"
        "</dl22.staart.1cijfer>"
        "<dl22.staart.1cijfer><dl22.staart.nr1>9</dl22.staart.nr1><romptekst>STAART</romptekst>"
        "</dl22.staart.1cijfer>"
        "<dl22.staart.6cijfer.krt><romptekst>Korting</romptekst><dl22.staart.eenheid>%"
        "</dl22.staart.eenheid><dl22.staart.hoev.res.verpl kenmerk=\"P\">5"
        "</dl22.staart.hoev.res.verpl></dl22.staart.6cijfer.krt>"
        "<dl22.staart.6cijfer.ek.ovr><romptekst>Overig</romptekst></dl22.staart.6cijfer.ek.ovr>"
        "<dl22.staart.6cijfer.ek.tot><romptekst>Totaal</romptekst></dl22.staart.6cijfer.ek.tot>"
        "<dl22.staart.6cijfer.uk><dl22.staart.hoev.res.verpl>7</dl22.staart.hoev.res.verpl>"
        "</dl22.staart.6cijfer.uk>"
        "<dl22.staart.6cijfer><dl22.staart.6cijfer.0><dl22.staart.nr6>920010</dl22.staart.nr6>"
        "<romptekst>Zonder hoeveelheid</romptekst></dl22.staart.6cijfer.0></dl22.staart.6cijfer>"
        "<dl22.staart.6cijfer.stelpost><dl22.staart.6cijfer.0.stelpost><dl22.staart.nr6.0."
        "stelpost>"
        "950010</dl22.staart.nr6.0.stelpost><romptekst>Stelpost</romptekst>"
        "<dl22.staart.hoev.res.verpl.stelpost>1000</dl22.staart.hoev.res.verpl.stelpost>"
        "</dl22.staart.6cijfer.0.stelpost></dl22.staart.6cijfer.stelpost>";
    auto field_decl = by_key(schedule("", tail));
    int heading_rows = 0;
    for (const auto& [k, r] : field_decl)
        heading_rows += k.first == "9     00";
    EXPECT_EQ(heading_rows, 2) << "a tail heading read twice leaves one pair";
    // In an ordinary schedule the discount is a plain quantity: 5 with code P.
    EXPECT_EQ(at(field_decl, "91887000", 0).hoeveelhd, 5);
    EXPECT_EQ(at(field_decl, "91887000", 0).code_hvh, "P");
    EXPECT_EQ(at(field_decl, "91888000", 1).tekstrtf, "Overig");
    EXPECT_EQ(at(field_decl, "91999000", 0).tekstrtf, "Totaal");
    EXPECT_FALSE(has(field_decl, "92999000", 0)) << "uk only in a call-off order";
    // Without a quantity element the item is still read, with 0 and an empty code.
    EXPECT_EQ(at(field_decl, "92001000", 0).hoeveelhd, 0);
    EXPECT_EQ(at(field_decl, "92001000", 0).code_hvh, "");
    EXPECT_EQ(at(field_decl, "95001000", 0).hoeveelhd, 1000);
    EXPECT_EQ(at(field_decl, "95001000", 1).tekstrtf, "Stelpost");

    auto call_off = by_key(schedule("", tail, {.call_off_order = true}));
    EXPECT_EQ(at(call_off, "91887000", 0).calcperc, -5);
    EXPECT_EQ(at(call_off, "91887000", 1).calcperc, 0);
    EXPECT_EQ(at(call_off, "91887000", 0).hoeveelhd, 0);
    EXPECT_EQ(at(call_off, "92999000", 0).calcperc, 7);
    EXPECT_FALSE(has(call_off, "91888000", 0));
}

} // namespace

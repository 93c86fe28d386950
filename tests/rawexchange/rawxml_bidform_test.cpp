// The schedule of a stand-alone bid form: prices, amounts and tail percentages.

#include "rawexchange/rawxml_text.h"

#include <gtest/gtest.h>

namespace {

using tarnok::raw::rsx_read_out;
using tarnok::raw::rsx_row;

// Wraps `body` in the bid form's root element, parses it and gives the root to `read_bid_form`.
// `framework` changes only the flag passed along, not the root's name, so two reads of one body
// differ by that flag alone.
rsx_read_out bid_form(const std::string& body, bool framework = false)
{
    auto doc =
        xml::document::parse_text("<raw.inschrijvingsstaat>" + body + "</raw.inschrijvingsstaat>");
    rsx_read_out out;
    tarnok::raw::read_bid_form(doc.root(), {.bid_form = true, .framework_bid_form = framework},
                               out);
    return out;
}

// The line-0 row of `key`, as a copy. A key without such a row gives a default row marked
// "(none)"; a caller that must know the row exists compares `indicatief`, because the default
// numbers alone don't tell.
rsx_row head(const rsx_read_out& out, const std::string& key)
{
    for (const auto& r : out.rows)
        if (r.indicatief == key && r.regelnr == 0) return r;
    rsx_row none;
    none.indicatief = "(none)";
    return none;
}

// One bid item: the six-digit number in its own element, then `inner` as raw XML. The reader pads
// the number to an eight-digit key, so 100010 is looked up as 10001000.
std::string item(const std::string& nr, const std::string& inner)
{
    return "<ins.stt.bpost.6cijfer.0><dl22.bpost.nr6.0>" + nr + "</dl22.bpost.nr6.0>" + inner +
           "</ins.stt.bpost.6cijfer.0>";
}

// Price and amount complete each other through the quantity. 1000.00 over 3 gives 333.33, rounded
// to cents, and 2.50 times 3 gives 7.5. Without a quantity there is nothing to divide by: the
// price stays 0 and the amount is kept.
TEST(RawXmlBidForm, PricesAndAmounts)
{
    struct
    {
        const char* why;
        std::string inner;
        double price, amount;
    } cases[] = {
        {"amount over quantity, rounded",
         "<ins.stt.hoev.res.verpl>3</ins.stt.hoev.res.verpl><ins.stt.totaal.bedrag>1000.00"
         "</ins.stt.totaal.bedrag>",
         333.33, 1000},
        {"amount with quantity 0", "<ins.stt.totaal.bedrag>1000.00</ins.stt.totaal.bedrag>", 0,
         1000},
        {"price only",
         "<ins.stt.hoev.res.verpl>3</ins.stt.hoev.res.verpl><ins.stt.prijs.per.eenheid>2.50"
         "</ins.stt.prijs.per.eenheid>",
         2.5, 7.5},
        {"neither", "<ins.stt.hoev.res.verpl>3</ins.stt.hoev.res.verpl>", 0, 0},
    };
    for (const auto& c : cases) {
        const auto out =
            bid_form("<ins.stt.voorsubtot>" + item("100010", c.inner) + "</ins.stt.voorsubtot>");
        const auto r = head(out, "10001000");
        EXPECT_DOUBLE_EQ(r.prijs, c.price) << c.why;
        EXPECT_DOUBLE_EQ(r.calcbedrag, c.amount) << c.why;
        // The items in these cases carry no main code, and the row then holds six zeros, not an
        // empty field.
        EXPECT_EQ(r.hoofdcode, "000000");
    }
}

// The items add up to 400 + 600 = 1000, and only the first belongs to the framework agreement. The
// same XML is read twice, so the percentages differ only by the base they are taken over.
TEST(RawXmlBidForm, TailPercentages)
{
    const std::string items =
        "<ins.stt.voorsubtot>" +
        item("100010", "<behoort.tot.raamovk>ja</behoort.tot.raamovk><ins.stt.totaal.bedrag>400"
                       "</ins.stt.totaal.bedrag>") +
        item("100020", "<ins.stt.totaal.bedrag>600</ins.stt.totaal.bedrag>") +
        "</ins.stt.voorsubtot>";
    // Four tail items of different kinds, each with its own element for the number. The first
    // three have the unit % and an amount; 919990 has nothing but its number.
    const std::string tail =
        "<ins.stt.staart><ins.stt.staart.6cijfer.0.krt><dl22.staart.nr6.krt>910010"
        "</dl22.staart.nr6.krt><dl22.staart.eenheid>%</dl22.staart.eenheid>"
        "<ins.stt.hoev.res.verpl>5</ins.stt.hoev.res.verpl><ins.stt.totaal.bedrag>20"
        "</ins.stt.totaal.bedrag></ins.stt.staart.6cijfer.0.krt>"
        "<ins.stt.staart.6cijfer.0.uk><dl22.staart.nr6.uk>929990</dl22.staart.nr6.uk>"
        "<dl22.staart.eenheid>%</dl22.staart.eenheid><ins.stt.totaal.bedrag>50"
        "</ins.stt.totaal.bedrag></ins.stt.staart.6cijfer.0.uk>"
        "<ins.stt.staart.6cijfer.0.bijdrage><dl22.staart.nr6.0.bijdrage>960020"
        "</dl22.staart.nr6.0.bijdrage><dl22.staart.eenheid>%</dl22.staart.eenheid>"
        "<ins.stt.totaal.bedrag>50</ins.stt.totaal.bedrag></ins.stt.staart.6cijfer.0.bijdrage>"
        "<ins.stt.staart.6cijfer.0.ek.tot><dl22.staart.nr6.ek.tot>919990</dl22.staart.nr6.ek.tot>"
        "</ins.stt.staart.6cijfer.0.ek.tot></ins.stt.staart>";
    const auto plain = bid_form(items + tail);
    EXPECT_EQ(head(plain, "91001000").hoeveelhd, 5);
    EXPECT_EQ(head(plain, "91001000").calcbedrag, 20);
    // The percentage comes from the amounts: 20 of 1000 is 2. The 5 that the file gives as
    // quantity stays in `hoeveelhd` and is not taken over.
    EXPECT_EQ(head(plain, "91001000").calcperc, 2);
    EXPECT_EQ(head(plain, "92999000").calcperc, 5);
    // The contribution has the same unit and the same amount of 50 as 929990, yet gets no
    // percentage.
    EXPECT_EQ(head(plain, "96002000").calcperc, 0);
    // A missing row would answer "(none)" here, so this shows that a tail item without an amount
    // still gets its row.
    EXPECT_EQ(head(plain, "91999000").indicatief, "91999000");

    const auto framework = bid_form(items + tail, true);
    EXPECT_EQ(head(framework, "91001000").hoeveelhd, -5);
    EXPECT_EQ(head(framework, "91001000").calcbedrag, -20);
    // In a framework bid form quantity and amount change sign, and the base is the framework items
    // only: -20 of 400 is -5, where the plain form had 20 of 1000.
    EXPECT_EQ(head(framework, "91001000").calcperc, -5);
    // 1 stands for an item with `behoort.tot.raamovk` "ja", 2 for an item without that element.
    EXPECT_EQ(head(framework, "10001000").inraam, 1);
    EXPECT_EQ(head(framework, "10002000").inraam, 2);
}

TEST(RawXmlBidForm, CoverParagraphs)
{
    const auto out = bid_form(
        "<ins.stt.voorblad><dlx.vrij.gedeelte><dlx.paragraaf verwijderen=\"nee\">"
        "<dlx.paragraafaanduiding muteren=\"nee\"><paragraaf2.nr>01</paragraaf2.nr>"
        "<dlx.paragraafnaam>Aanbieding</dlx.paragraafnaam></dlx.paragraafaanduiding>"
        "</dlx.paragraaf><dlx.paragraaf verwijderen=\"ja\"><dlx.paragraafaanduiding "
        "muteren=\"nee\"><paragraaf2.nr>02</paragraaf2.nr></dlx.paragraafaanduiding>"
        "<dlx.paragraaftekst>Tekst</dlx.paragraaftekst></dlx.paragraaf></dlx.vrij.gedeelte>"
        "</ins.stt.voorblad>");
    const auto first = head(out, "01000000");
    // The paragraph's name is stored in capitals, under its number 01 padded with zeros to eight
    // digits.
    EXPECT_EQ(first.tekstrtf, "AANBIEDING");
    // Paragraph 01 has "nee" for both `verwijderen` and `muteren`. Paragraph 02 has "nee" for
    // `muteren` only, and that alone leaves `niet` empty.
    EXPECT_EQ(first.niet, "VM");
    EXPECT_EQ(head(out, "02000000").niet, "");
    for (const auto& r : out.rows) {
        if (r.indicatief == "01000000" && r.regelnr == 1) {
            EXPECT_EQ(r.tekstrtf, "");
        }
        if (r.indicatief == "02000000" && r.regelnr == 1) {
            EXPECT_NE(r.tekstrtf.find("Tekst"), std::string::npos);
        }
    }
}

} // namespace

// The final account and its signature page through the real frame, engine and line
// printers, read from the saved PDF: the amounts worked out by hand, the 10 % rule, the
// lines printed only when they hold something, and the signature blocks.

#include "admin/report_foot.h"
#include "print/dialog/cover_pages.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

struct final_account : report_fixture
{
    final_account()
    {
        options.afdruk = "eindafrekening";
        options.a_kop = "Eindafrekening";
        report_context& c = job.context;
        c.naanneemsom = 100000;
        c.nvmeerwerk = 3000;
        c.nvminderwerk = -5000;
        c.nwijzigingen = 1500;
        c.nextradeclaraties = 250;
        c.nmmtotaal = -250;
        c.nrisico = 500;
        c.nafrtermijnen = -90000;
        c.tmbtwhoog = 100275;
        c.tmbtwlaag = 10.25;
        c.btwhoog = 21;
        c.btwlaag = 6;
        c.nbtwafrtermijnen = -18900;
        host.v.admi_ondertekeningeindafrekening = 7;
    }
    void with_document()
    {
        document({});
        header("Dijkversterking Lekdijk");
        ASSERT_NE(written_item("110010", "Ontgraven"), 0);
    }
    // The captions and amounts of the amount page, without page heading and number.
    std::vector<std::string> amounts()
    {
        std::vector<std::string> out;
        for (const std::string& l : line_texts(1))
            if (l.find("Bladnr.") == std::string::npos &&
                l.find("Eindafrekening") == std::string::npos &&
                l.find("Dijkversterking") == std::string::npos && l.find(':') == std::string::npos)
                out.push_back(l);
        return out;
    }
};

TEST(admi_final_account, the_amount_page_to_the_cent_then_the_signature_page)
{
    final_account f;
    f.with_document();
    f.run();
    ASSERT_EQ(f.pages(), 2) << "one page of amounts, then the signature page";
    const std::vector<std::string> expected = {
        "Aannemingssom 100.000,00",
        "Minderwerk afrekenstaat -2.000,00",
        "Bestekswijzigingen 1.500,00",
        "Extra declaraties 250,00",
        "Minderwerk -250,00",
        "Minderwerk 10%-regeling 25,00",
        "Totaal minderwerk -225,00",
        "Risicoregeling 500,00",
        "Totale kosten verricht werk 100.275,00",
        "Totaal betaald in termijnen -90.000,00",
        "Te declareren exclusief omzetbelasting 10.275,00",
        "Omzetbelasting 21,0% over 100.275,00 21.057,75",
        "Omzetbelasting 6,0% over 10,25 0,62",
        "Omzetbelasting afgerekend in termijnen -18.900,00",
        "Te declareren omzetbelasting 2.158,37",
        "Totaal te declareren inclusief omzetbelasting 12.433,37",
    };
    const std::vector<std::string> got = f.amounts();
    EXPECT_EQ(got, expected) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Eindafrekening", 1));
    EXPECT_TRUE(f.has_line_with("Dijkversterking Lekdijk", 1)) << "the header text";
    EXPECT_TRUE(f.has_line_with("Bladnr. 1 van 2", 1));

    EXPECT_TRUE(f.has_line_with("Eindafrekening", 2)) << "the final account's title";
    EXPECT_TRUE(f.has_line_with("Bladnr. 2 van 2", 2));
    const std::vector<std::string> blocks = f.lines_with("VOOR AKKOORD", 2);
    EXPECT_EQ(blocks, (std::vector<std::string>{
                          "VOOR AKKOORD NAMENS DE DIRECTIE:", "VOOR AKKOORD NAMENS DE AANNEMER:",
                          "VOOR AKKOORD NAMENS DE OPDRACHTGEVER:"}));
    EXPECT_EQ(
        f.lines_with("Handtekening", 2),
        (std::vector<std::string>{"Handtekening directievoerder :", "Handtekening uitvoerder :",
                                  "Handtekening toezichthouder :"}));
    EXPECT_TRUE(f.administratie.calls.empty()) << "a final account is not fixed";
}

TEST(admi_final_account, the_ten_percent_rule_and_the_lines_printed_only_when_not_zero)
{
    struct rule_case
    {
        const char* why;
        double mmtotaal, risico;
        int geen10;
        std::vector<std::string> present, absent;
    };
    const rule_case cases[] = {
        {"less work with the rule",
         -10000,
         0,
         0,
         {"Minderwerk -10.000,00", "Minderwerk 10%-regeling 1.000,00",
          "Totaal minderwerk -9.000,00"},
         {"Risicoregeling", "Kortingen", "Overige", "Open posten", "inhouding"}},
        {"less work without the rule",
         -10000,
         0,
         1,
         {"Totaal minderwerk -10.000,00"},
         {"10%-regeling", "Minderwerk -10.000,00"}},
        {"more work never has the rule",
         4000,
         0,
         0,
         {"Totaal meerwerk 4.000,00"},
         {"10%-regeling", "Totaal minderwerk"}},
    };
    for (const rule_case& c : cases) {
        final_account f;
        f.with_document();
        f.job.context.nmmtotaal = c.mmtotaal;
        f.job.context.nrisico = c.risico;
        f.options.a_afrekengeen10procent = c.geen10;
        f.run();
        for (const std::string& t : c.present)
            EXPECT_TRUE(f.has_line_with(t, 1)) << c.why << ": " << t << " in " << f.all_lines(1);
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t, 1)) << c.why << ": " << t;
    }
}

TEST(admi_final_account, an_own_signature_text_replaces_the_blocks_and_no_footer_lines_follow)
{
    final_account f;
    f.with_document();
    footer_lines foot;
    foot.lines = {"Voetregel van het bestek", "", ""};
    write_footer_lines(f.doc(), foot);
    write_signature(f.admi_table(), {2, rtf("Getekend door de wethouder")});
    f.session.select(f.window.alias);
    f.options.a_btw = 0;
    f.run();
    ASSERT_EQ(f.pages(), 2);
    EXPECT_TRUE(f.has_line_with("Voetregel van het bestek", 1)) << f.all_lines(1);
    EXPECT_FALSE(f.has_line_with("Voetregel", 2)) << "the signature page has no footer";
    EXPECT_TRUE(f.has_line_with("Getekend door de wethouder", 2)) << f.all_lines(2);
    EXPECT_TRUE(f.lines_with("VOOR AKKOORD", 2).empty());
    EXPECT_FALSE(f.has_line_with("Omzetbelasting", 1)) << "no VAT without a_btw";
}

TEST(admi_final_account, a_cover_text_comes_first_on_its_own_page)
{
    final_account f;
    f.with_document();
    // The text typed on the dialog's cover page and "Afdrukken": its cover step stores it
    // and adds its lines.
    f.rows.open = true;
    schrijfvoorblad(&f.admi_table(), "VBEIN", "0", "Aan de gemeente Vianen", f.options, f.rows);
    ASSERT_TRUE(f.options.a_voorblad);
    f.run();
    ASSERT_EQ(f.pages(), 3) << "cover, amounts, signature";
    EXPECT_TRUE(f.has_line_with("Aan de gemeente Vianen", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Aannemingssom", 2));
    EXPECT_TRUE(f.has_line_with("Bladnr. 1 van 3", 1));
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(admi_final_account, the_signature_code_chooses_the_blocks)
{
    const std::string directie = "VOOR AKKOORD NAMENS DE DIRECTIE:",
                      aannemer = "VOOR AKKOORD NAMENS DE AANNEMER:",
                      opdrachtgever = "VOOR AKKOORD NAMENS DE OPDRACHTGEVER:";
    const std::vector<std::vector<std::string>> expected = {
        {},
        {directie},
        {aannemer},
        {opdrachtgever},
        {directie, aannemer},
        {directie, opdrachtgever},
        {aannemer, opdrachtgever},
        {directie, aannemer, opdrachtgever},
        {},
    };
    for (int code = 0; code <= 8; ++code) {
        final_account f;
        f.host.v.admi_ondertekeningeindafrekening = code;
        f.with_document();
        f.run();
        ASSERT_EQ(f.pages(), 2) << code;
        EXPECT_EQ(f.lines_with("VOOR AKKOORD", 2), expected[std::size_t(code)]) << code;
    }
}

} // namespace
} // namespace tarnok

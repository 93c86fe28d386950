#include "app/settings/rawglobals.h"
#include "explorer/info_views.h"
#include "explorer/olelist.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"

#include "tables.h"
#include "test_app.h"

namespace {

using explorer_test::cells;
using strings = std::vector<std::string>;
using treeview::report_view;

TEST(info_rules, wrapping_fill_ins_and_numbers)
{
    const std::string sixty_five(65, 'x');
    EXPECT_EQ(tarnok::wrap_text(sixty_five, 60), (strings{std::string(60, 'x'), "xxxxx"}));
    EXPECT_EQ(tarnok::wrap_text("kort", 60), strings{"kort"});
    EXPECT_EQ(tarnok::wrap_text("aaaa bbbb cccc", 9), (strings{"aaaa", "bbbb cccc"}));
    EXPECT_EQ(tarnok::wrap_text("aa\nbb cccccc", 9), (strings{"aa", "bb cccccc"}));
    EXPECT_EQ(tarnok::wrap_text("ëëëë ëëëë", 5), (strings{"ëëëë", "ëëëë"})); // characters
    EXPECT_EQ(tarnok::fill_in_marks("afvoeren naar {"), "afvoeren naar  .....");
    EXPECT_EQ(tarnok::fill_in_marks("lengte {***} m"), "lengte  ...  m");
    EXPECT_EQ(tarnok::fill_in_marks("   "), ".....");
    EXPECT_EQ(tarnok::nformat(12.345, 8, 2), "12,35");
    EXPECT_EQ(tarnok::nformat(1234567.5, 8, 2), "1234568"); // the decimals give way
    EXPECT_EQ(tarnok::nformat(123456789, 8, 2), "********");
    EXPECT_EQ(tarnok::nformat(-0.004, 8, 2), "0,00");
}

struct app_first
{
    app_first() { test_app(); }
};

class info_views : public ::testing::Test, protected app_first, protected explorer_test::tables
{
protected:
    info_views() : globals_("ABCjan", {}), data_(s, folder) {}

    tarnok::info_env env() { return {s, globals_, data_, folder}; }

    // Per row: tag, mark and the texts of its columns from `first` on, joined by "|".
    strings shown(int first = 0) const
    {
        strings out;
        for (int i = 0; i < pane_.row_count(); ++i) {
            const auto* r = pane_.row_at(i);
            std::string line = report_view::tag(r) + ":" + report_view::image(r) + ":";
            for (int c = first; c < pane_.columnCount(); ++c)
                line += (c > first ? "|" : "") + report_view::text(r, c);
            out.push_back(line);
        }
        return out;
    }

    void make_elements()
    {
        make("calcsets", "nummer N(6); actief L", {{"nummer", "STR(nummer,6)"}}, {{5.0, true}});
        const auto e = [](const char* level, const char* number, const char* remark, double price,
                          double quantity, const char* uitleg = "", const char* foto = "") {
            return cells{
                5.0,      std::string(level), std::string(number), std::string(remark), price,
                quantity, std::string("st"),  std::string(uitleg), std::string(foto)};
        };
        make("tari",
             "calcset N(6); nivo C(2); nummer C(22); opmerking M; bedrag N(16,6); "
             "hoeveelhd N(12,2); eenheid_c C(4); uitleg M; fotopad M",
             {{"tari_n", "STR(calcset,6)+nivo+nummer"}},
             {e("01", "W1", "Riool leggen", 100, 2, "Uitleg bij W1"),
              e("01", "W0", "Zonder hoeveelheid", 0, 0), e("00", "T1", "Graafmachine", 10, 1),
              e("00", "T2", "Buis", 4, 1), e("00", "T4", "Zand", 7, 1),
              e("00", "T5", "Nul", 3, 1)});
        const auto l = [](const char* package, const char* component, double quantity,
                          double production, double frame = 1) {
            return cells{5.0,      std::string("01"), std::string(package),
                         5.0,      std::string("00"), std::string(component),
                         quantity, production,        frame};
        };
        make("pm",
             "calcset N(6); nivo C(2); wpakket C(22); tcalcset N(6); tnivo C(2); tarief C(22); "
             "hoeveelhd N(10,5); productie N(15,7); prod_kader N(8,2)",
             {{"pmn", "STR(calcset,6)+nivo+wpakket+STR(tcalcset,6)+tnivo+tarief"}},
             {l("W1", "T1", 1, 2), l("W1", "T2", 5, 1), l("W1", "T3", 1, 1), l("W1", "T4", 3, 0),
              l("W1", "T5", 0, 0), l("W0", "T1", 3, 1)});
    }

    tarnok::rawglobals globals_;
    tarnok::data data_;
    tarnok::olelist pane_{&globals_};
};

TEST_F(info_views, catalogue_main_code_with_marks_and_free_rows)
{
    make_catalogue();
    tarnok::catalogue_view(pane_, env(), "221010");
    EXPECT_EQ(pane_.columnCount(), 9);
    // Contents 01 and 11 start checked (the first deficodes); "0-" carries no digits.
    EXPECT_EQ(shown(1), (strings{
                            "::||||||Ontgraven van grond|m3",
                            "::||||||Ontgraven van grond in den droge|",
                            "1001:checked:1||||||grondsoort: klei|",
                            "::||||||met keien|",
                            "1002:unchecked:2||||||grondsoort: zand|",
                            "::||||||Kies de grondsoort.|",
                            "1011:checked:1||||||grondsoort: veen|",
                            "1009:unchecked:9||||||.....|",
                            "3001:checked:||1||||in depot|",
                            "3003:unchecked:||3||||afvoeren over  ...  km|",
                            "::||||||naar een erkende verwerker  .....|",
                            "3009:unchecked:||9||||.....|",
                        }));
    // One mark per position: choosing 02 clears the other contents of position 1.
    pane_.currentalias = "CAT";
    pane_.selecteren(pane_.row_at(4));
    EXPECT_EQ(globals_.deficodesgeselecteerd, "30011002");
    pane_.selecteren(pane_.row_at(8)); // off
    EXPECT_EQ(globals_.deficodesgeselecteerd, "1002");
    pane_.selecteren(pane_.row_at(8)); // on again
    EXPECT_EQ(globals_.deficodesgeselecteerd, "10023001");
    pane_.selecteren(pane_.row_at(4));
    pane_.selecteren(pane_.row_at(8));
    EXPECT_EQ(globals_.deficodesgeselecteerd, ""); // none: differs from "XX"
}

TEST_F(info_views, catalogue_headings_two_positions_and_long_lines)
{
    make_catalogue();
    tarnok::catalogue_view(pane_, env(), "221020");
    EXPECT_EQ(shown(1)[1], "1234:unchecked:3|4|||||klei naar stort|");
    EXPECT_EQ(shown(1)[3], "1299:unchecked:9|9|||||.....|");
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::catalogue_view(pane_, env(), "221050");
    const strings rows = shown(7);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[1], "1001:checked:" + std::string(60, 'a') + "|");
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::catalogue_view(pane_, env(), "2210");
    EXPECT_EQ(shown(), (strings{"::221010|Ontgraven van grond|m3", "::221020|Afvoeren|gld",
                                "::221030|Alleen positie drie|m2", "::221040|Zonder deficodes|",
                                "::221050|Lange regel|"}));
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::catalogue_view(pane_, env(), "22");
    EXPECT_EQ(shown(), strings{"::2210|Ontgraven en aanvullen"});
    globals_.iseerstedeficodes = false;
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::catalogue_view(pane_, env(), "221030");
    EXPECT_EQ(shown(1)[1], "3001:unchecked:||1||||drie een|");
}

TEST_F(info_views, element_build_up_and_part_prices)
{
    make_elements();
    ASSERT_TRUE(tarnok::element_view(pane_, env(), 5, "01", "W1"));
    EXPECT_EQ(shown(), (strings{"T1:checked:|T1|Graafmachine|st|1,00|2,00|10,00|5,00",
                                "T2:checked:|T2|Buis|st|1,00|1,00|4,00|10,00",
                                "T4:checked:|T4|Zand|st|1,00|0,00|7,00|0,00"}));
    pane_.clear_rows();
    pane_.clear_columns();
    ASSERT_TRUE(tarnok::element_view(pane_, env(), 5, "01", "W0"));
    EXPECT_EQ(shown(), strings{"T1:checked:|T1|Graafmachine|st|1,00|1,00|10,00|30,00"});
    pane_.clear_rows();
    pane_.clear_columns();
    EXPECT_FALSE(tarnok::element_view(pane_, env(), 5, "01", "ONBEKEND"));
    EXPECT_EQ(pane_.row_count(), 0);
}

TEST_F(info_views, supplier_prices_and_the_choice)
{
    make_elements();
    make("levprijs", "calcset N(6); nivo C(2); nummer C(22); lev C(8); bedrag N(10,2)",
         {{"nummer", "STR(calcset,6)+nivo+nummer+lev"}},
         {{5.0, "00", "T1", "L1", 9.5},
          {5.0, "00", "T1", "LX", 9.0},
          {5.0, "00", "T2", "L1", 1.0}});
    make("reken", "nummer C(8); omschrijf C(35)", {{"nummer", "nummer"}},
         {{"L1", "Leverancier Een"}});
    globals_.levprijzen = false;
    tarnok::element_view(pane_, env(), 5, "00", "T1");
    EXPECT_EQ(pane_.columnCount(), 8); // the build-up view, empty
    globals_.levprijzen = true;
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::element_view(pane_, env(), 5, "00", "T1");
    EXPECT_EQ(shown(), (strings{":checked:|Standaardprijs|10,00",
                                "L1:unchecked:|Leverancier Een|9,50", "LX:unchecked:|LX|9,00"}));
    EXPECT_TRUE(pane_.selecteereen);
    pane_.currentalias = "TARI";
    pane_.selecteren(pane_.row_at(2));
    EXPECT_EQ(globals_.verkennerselect, "LX");
    EXPECT_EQ(shown()[0].substr(0, 11), ":unchecked:");
    EXPECT_EQ(shown()[2].substr(0, 11), "LX:checked:");

    // Tables named in upper case, as a case-blind system wrote them, are the same tables.
    for (const char* stem : {"levprijs", "reken"}) {
        s.close(stem);
        for (const char* ext : {".dbf", ".cdx"})
            std::filesystem::rename(folder / (std::string(stem) + ext),
                                    folder / text::upper_ascii(std::string(stem) + ext));
    }
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::element_view(pane_, env(), 5, "00", "T1");
    EXPECT_EQ(shown(), (strings{":checked:|Standaardprijs|10,00",
                                "L1:unchecked:|Leverancier Een|9,50", "LX:unchecked:|LX|9,00"}));
}

TEST_F(info_views, risk_memo_lines_and_main_codes)
{
    make("vgplan31",
         "nummer C(16); knelpunt M; maatregel M; verantw M; overleggen M; "
         "opmerking M; fase C(1)",
         {}, {{"1.1", "Instorten\r\nvan de sleuf\r\n", "Talud", "Uitvoerder", "", "", "U"}});
    make("vgplan32", "nummer C(16); hoofdcode C(22); tekst C(50)", {},
         {{"1.1", "221010", "Ontgraven"}, {"1.2", "221020", "Anders"}, {"1.1", "221030", "Drie"}});
    tarnok::risk_view(pane_, env(), "VGPLAN", "1.1U");
    EXPECT_EQ(shown(),
              (strings{"::Risico:|Instorten", "::|van de sleuf", "::Maatregel:|Talud",
                       "::Verantwoordelijke:|Uitvoerder", "::Overleggen:|", "::Opmerking:|",
                       "::Fase:|U", "::Hoofdcodes|221010  Ontgraven", "::|221030  Drie"}));
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::risk_view(pane_, env(), "VGPLAN", "U"); // a phase node
    EXPECT_EQ(pane_.row_count(), 0);
    EXPECT_EQ(pane_.columnCount(), 2);
    pane_.clear_rows();
    pane_.clear_columns();
    tarnok::risk_view(pane_, env(), "VGPLAN", "1.1*"); // a search result: any phase
    EXPECT_EQ(shown()[0], "::Risico:|Instorten");
}

} // namespace

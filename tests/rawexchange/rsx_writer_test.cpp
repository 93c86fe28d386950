// The RAW XML writers: a file of every kind in both formats, validated and read back.

#include "rsx_writer_fixture.h"

namespace {

using namespace rawexchange_test;

TEST_F(rsx_writer_test, Smoke)
{
    xbase::table& t = document();
    loc().s_versie = 2015;
    loc().s_isbstk = true;
    loc().besteknummer = "B-1";
    row(t, "00", "20010000", 1, "Kop van het bestek");
    paragraph(t, "11", "01", "ALGEMEEN", "Tekst van deel 1");
    paragraph(t, "21", "01", "GEGEVENS", "Tekst van deel 2.1");
    paragraph(t, "22", "01", "VERKLARING", "Tekst van de verklaring");
    row(t, "23", "01    00", 0, "Grondwerk");
    row(t, "23", "01    00", 1, "Grondwerk\rvoor de kade");
    row(t, "23", "01001000", 0, "Ontgraven",
        {{"hoofdcode", value("220101")}, {"eenheid", value("m3")}, {"hoeveelhd", value(12.5)},
         {"code_hvh", value("V")}, {"aard_regel", value("1")}, {"jaarmaand", value("201501")}});
    row(t, "23", "01001000", 1, "Ontgraven van {grond}",
        {{"hoofdcode", value("220101")}, {"eenheid", value("m3")}, {"hoeveelhd", value(12.5)},
         {"code_hvh", value("V")}, {"aard_regel", value("1")}, {"maxvrij", value("30")}});
    row(t, "30", "01000000", 0, "", {{"opmaakcode", value("L")}});
    row(t, "30", "01000000", 0, "ALGEMEEN", {{"opmaakcode", value("0")}});
    for (t.go_top(); !t.eof(); t.skip()) std::cerr << t.get("bestekdeel").as_string() << "|" << t.get("indicatief").as_string() << "|" << t.get("regelnr").as_number() << "\n";
    EXPECT_TRUE(write("werk.rsx", true));
    std::cerr << bytes_of(path("werk.rsx")) << "\n";
    for (auto& q : prompter_.questions)
        std::cerr << q.title << ": " << q.text << "\n";
    EXPECT_TRUE(xmllint_accepts("werk.rsx", "1.71"));
    EXPECT_TRUE(read_back("werk.rsx", "dbstk2010", "terug"));
}

} // namespace

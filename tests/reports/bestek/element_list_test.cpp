// The element list through the builders of action 7: a level's elements with their
// price data or build-up, explanation and photo.

#include "tests/reports/bestek/plan_fixture.h"

#include "platform/text/strings.h"

#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnok {
namespace {

class element_list : public plan_fixture
{
public:
    // O'Neil "A" as the reader's words give it.
    const std::string quoted = "O&apos;Neil &quot;A&quot;";
    void SetUp() override
    {
        plan_fixture::SetUp();
        options = settings{};
        options.margelinks = options.margerechts = 1.2;
        options.dubbelzijdig = 0;
        xbase::table::create(data_ / "tari.dbf",
                             xbase::parse_field_list(
                                 "calcset N(6); nivo C(2); nummer C(20); opmerking C(200); kop N(1); "
                                 "datum D; jaarlasten N(1); levensduur N(3); hoeveelhd N(12,3); "
                                 "eenheid_c C(4); bedragex N(12,3); bedrag N(12,3); btw_code N(1); "
                                 "prijsindex N(5); uitleg M; fotopad C(100)"));
        xbase::table::create(data_ / "pm.dbf",
                             xbase::parse_field_list(
                                 "calcset N(6); nivo C(2); wpakket C(20); tcalcset N(6); tnivo C(2); "
                                 "tarief C(20); hoeveelhd N(14,5); productie N(14,5); prod_kader N(10,2)"));
        s_.open(data_ / "tari.dbf", "tari");
        s_.open(data_ / "pm.dbf", "pm");
        s_.select(host.alias);
        builders.master_session = [this] { return &s_; };
        element_criteria c;
        c.calcset = 1;
        c.nivo = "01";
        options.basis_criteria = c;
    }
    void element(const fields& f)
    {
        xbase::table& t = s_.get("tari");
        t.append_blank();
        t.set("calcset", xbase::value(1.0));
        t.set("nivo", xbase::value("01"));
        for (const auto& [k, v] : f)
            t.set(k, v);
    }
    void link(const std::string& composite, double set, const std::string& level,
              const std::string& component, double quantity, double production, double frame = 0)
    {
        xbase::table& t = s_.get("pm");
        t.append_blank();
        t.set("calcset", xbase::value(1.0));
        t.set("nivo", xbase::value("01"));
        t.set("wpakket", xbase::value(composite));
        t.set("tcalcset", xbase::value(set));
        t.set("tnivo", xbase::value(level));
        t.set("tarief", xbase::value(component));
        t.set("hoeveelhd", xbase::value(quantity));
        t.set("productie", xbase::value(production));
        t.set("prod_kader", xbase::value(frame));
    }
    void level()
    {
        element({{"nummer", "10"}, {"opmerking", "GRONDWERK"}, {"kop", 1.0}});
        element({{"nummer", "1001"},
                 {"opmerking", "Ontgraven O'Neil \"A\""},
                 {"jaarlasten", 1.0},
                 {"levensduur", 15.0},
                 {"hoeveelhd", 2.0},
                 {"bedrag", 12.5},
                 {"eenheid_c", "m3"},
                 {"uitleg", "Uitleg bij ontgraven"},
                 {"fotopad", "fotos\\GROND.BMP"}});
        element({{"nummer", "1002"}, {"opmerking", "Afvoeren"}, {"levensduur", 7.0}, {"bedrag", 3.0}});
        element({{"nummer", "20"}, {"opmerking", "VERHARDING"}, {"kop", 1.0}});
        element({{"calcset", 2.0}, {"nivo", "02"}, {"nummer", "K1"}, {"opmerking", "Kraan"},
                 {"bedrag", 80.0}, {"jaarlasten", 1.0}, {"levensduur", 9.0}});
        link("1001", 1, "01", "1002", 1.5, 1500);
        link("1001", 2, "02", "K1", 0.25, 12.5, 0);
        link("1001", 1, "01", "ONTBREEKT", 1, 1);
        fs::create_directories(data_ / "fotos");
        QImage photo(227, 302, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        photo.setDotsPerMeterX(3780);
        photo.setDotsPerMeterY(3780);
        ASSERT_TRUE(photo.save(QString::fromStdString((data_ / "fotos" / "grond.bmp").string()), "BMP"));
    }
};

TEST_F(element_list, a_level_with_its_build_up_explanation_and_photo)
{
    level();
    options.basis_extrainfo = 1;
    run(7, "basiselementen|grondwerk|1001      |01|");
    EXPECT_EQ(options.afdruk, "basiselementen");
    ASSERT_GE(pages(), 1);
    EXPECT_TRUE(has("Overzicht elementen", 1)) << text();
    EXPECT_TRUE(has("Bladnr. 1 van")) << text();
    EXPECT_TRUE(has("10 GRONDWERK")) << text();
    // Per year: its life span; otherwise that column stays empty.
    EXPECT_TRUE(has("1 01 1001 Ontgraven " + quoted + " 15 2,000 m3 0,000 12,500 25,000")) << text();
    EXPECT_TRUE(has("1 01 1002 Afvoeren 0,000 0,000 3,000 0,000")) << text();
    EXPECT_TRUE(has("Uitleg bij ontgraven")) << text();
    // The build-up: a component of another set found, productions as written.
    EXPECT_TRUE(has("Onderbouwing")) << text();
    EXPECT_TRUE(has("1 01 1002 Afvoeren 0 1.500 1,50000")) << text();
    EXPECT_TRUE(has("2 02 K1 Kraan 9 0 12,50000 0,25000 0,000 80,000 20,000")) << text();
    EXPECT_FALSE(has("ONTBREEKT"));
    // The heading after other elements has an empty line before it.
    EXPECT_TRUE(has("20 VERHARDING")) << text();
    // The photo of 8 × 6 cm at 4 × 3 cm.
    const std::string list = pdf_tools::run("pdfimages -list " + pdf_tools::quoted(pdf_));
    std::istringstream in(list);
    std::string line;
    int images = 0;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        int page = 0, num = 0, w = 0, h = 0;
        std::string type;
        if (!(f >> page >> num >> type >> w >> h)) continue;
        std::string col;
        for (int i = 0; i < 7; ++i)
            f >> col;
        double xppi = 0, yppi = 0;
        f >> xppi >> yppi;
        ASSERT_GT(xppi, 0) << line;
        EXPECT_NEAR(w / xppi * 2.54, 3.0, 0.1) << line;
        EXPECT_NEAR(h / yppi * 2.54, 4.0, 0.1) << line;
        ++images;
    }
    EXPECT_EQ(images, 1) << list;
}

TEST_F(element_list, the_header_prints_the_date_right_aligned_followed_by_a_printed_time)
{
    level();
    options.isdatumafdrukken = 0;
    options.printdatum = text::date::from_ymd(2026, 12, 30);
    for (const auto& [time, line] : std::vector<std::pair<std::string, std::string>>{
             {"", "30-12-2026"}, {" 21:27", "30-12-2026 21:27"}}) {
        options.printtijd = time;
        run(7, "basiselementen|grondwerk|1001      |01|");
        ASSERT_GE(pages(), 1);
        // The date on a line of its own under the title, also without the date option.
        const std::vector<std::string> page = lines(1);
        const auto title = std::find_if(page.begin(), page.end(), [](const std::string& l) {
            return l.find("Overzicht elementen") != std::string::npos;
        });
        const auto date_line = std::find(page.begin(), page.end(), line);
        const auto headings = std::find_if(page.begin(), page.end(), [](const std::string& l) {
            return l.starts_with("CALC");
        });
        EXPECT_TRUE(title < date_line && date_line < headings) << text(1);
        // Ending at the right margin, as far right as anything on the page.
        const auto* last = word(time.empty() ? "30-12-2026" : "21:27");
        ASSERT_TRUE(last) << text(1);
        double right = 0;
        for (const auto& w : words_)
            if (w.page == 1) right = std::max(right, w.x_max);
        EXPECT_GT(last->x_max, right - 2) << text(1);
    }
}

TEST_F(element_list, the_current_element_only_and_the_quoted_description)
{
    level();
    options.basis_selectie = 2;
    options.basis_nummer = "1002                ";
    run(7, "basiselementen|grondwerk|1002|01|");
    EXPECT_TRUE(has("Afvoeren")) << text();
    EXPECT_FALSE(has("Ontgraven")) << text();
    options.basis_selectie = 1;
    options.basis_onderbouwing = 0;
    options.basis_criteria->trefwoord = "o'neil \"a\"";
    run(7, "basiselementen|grondwerk|1002|01|");
    EXPECT_TRUE(has("1 01 1001 Ontgraven " + quoted + " m3 0,000 12,500 hoog")) << text();
    EXPECT_FALSE(has("Afvoeren")) << text();
    EXPECT_FALSE(has("Onderbouwing")) << text();
}

TEST_F(element_list, a_photo_that_does_not_decode_or_is_missing_draws_nothing)
{
    fs::create_directories(data_ / "fotos");
    std::ofstream(data_ / "fotos" / "kapot.bmp") << "BM geen plaatje";
    element({{"nummer", "1"}, {"opmerking", "Kapotfoto"}, {"fotopad", "fotos\\KAPOT.bmp"}});
    element({{"nummer", "2"}, {"opmerking", "Geenfoto"}, {"fotopad", "fotos\\weg.bmp"}});
    element({{"nummer", "3"}, {"opmerking", "Anderbestand"}, {"fotopad", "fotos\\kapot.txt"}});
    options.basis_extrainfo = 1;
    run(7, "basiselementen|grondwerk|1|01|");
    EXPECT_TRUE(has("Kapotfoto") && has("Geenfoto") && has("Anderbestand")) << text();
    const std::string list = pdf_tools::run("pdfimages -list " + pdf_tools::quoted(pdf_));
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
}

TEST_F(element_list, a_long_build_up_repeats_its_sub_heading_on_the_next_page)
{
    level();
    for (int i = 0; i < 70; ++i)
        link("1001", 1, "01", "1002", 1, 1);
    run(7, "basiselementen|grondwerk|1001|01|");
    ASSERT_GE(pages(), 2) << text();
    EXPECT_TRUE(has("Onderbouwing", 2)) << text(2);
    EXPECT_TRUE(has("ELEMENT", 2)) << text(2);
    EXPECT_TRUE(has("Bladnr. 2 van", 2)) << text(2);
}

} // namespace
} // namespace tarnok

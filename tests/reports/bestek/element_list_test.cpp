// The element list through the builders of action 7: a level's elements with their
// price data or build-up, explanation and photo.

#include "tests/masterdata/element_entry.h"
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
        builders.master_session = [this] { return &s_; };
        element_criteria c;
        c.calcset = 1;
        c.nivo = "01";
        options.basis_criteria = c;
    }
    // The elements entered through the element window in the data folder's tables, which
    // then stand open as "tari" and "pm" as the program opens them.
    void enter(double set, const std::string& level,
               const std::vector<element_entry::element>& elements)
    {
        for (const char* alias : {"tari", "pm"})
            if (s_.used(alias)) s_.close(alias);
        element_entry::enter_elements(data_, set, level, elements);
        s_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        s_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        s_.select(host.alias);
    }
    // Set 1, level 01: two headings, "1001" per year with its explanation, photo and a
    // build-up of "1002" of its own level (production 1500), "K1" of set 0 at level 02 (a
    // quarter of it), an element the tables lack and `more` further rows of "1002".
    void level(int more = 0)
    {
        using col = onderbouwing_page::column;
        enter(0, "02",
              {{"K1",
                {{"opmerking", "Kraan"},
                 {"jaarlasten", "1"},
                 {"levensduur", "9"},
                 {"bedrag", "80"}}}});
        std::vector<element_entry::component> build_up = {
            {1, "01", "1002", {{col::col_productie, "1500"}}},
            {0, "02", "K1", {{col::col_hoeveelheid, "0.25"}}},
            {1, "01", "ONTBREEKT", {{col::col_productie, "1"}}}};
        for (int i = 0; i < more; ++i)
            build_up.push_back({1, "01", "1002", {{col::col_productie, "1"}}});
        enter(1, "01",
              {{"10", {{"opmerking", "GRONDWERK"}, {"kop", "1"}}},
               {"1002", {{"opmerking", "Afvoeren"}, {"levensduur", "7"}, {"bedrag", "3"}}},
               {"1001",
                {{"opmerking", "Ontgraven O'Neil \"A\""},
                 {"jaarlasten", "1"},
                 {"levensduur", "15"},
                 {"hoeveelhd", "2"},
                 {"eenheid_c", "m3"},
                 {"uitleg", "Uitleg bij ontgraven"},
                 {"fotopad", "fotos\\GROND.BMP"}},
                build_up},
               {"20", {{"opmerking", "VERHARDING"}, {"kop", "1"}}}});
        fs::create_directories(data_ / "fotos");
        QImage photo(227, 302, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        photo.setDotsPerMeterX(3780);
        photo.setDotsPerMeterY(3780);
        ASSERT_TRUE(
            photo.save(QString::fromStdString((data_ / "fotos" / "grond.bmp").string()), "BMP"));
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
    // Per year: its life span; otherwise that column stays empty. The build-up prices the
    // element: (2 / 1500 × 3 + 0.25 × 80) / 2 m3 / 15 years; a price set dates it today.
    const std::string today = text::date::today().dmy();
    EXPECT_TRUE(
        has("1 01 1001 Ontgraven " + quoted + " " + today + " 15 2,000 m3 0,667 0,667 1,334"))
        << text();
    EXPECT_TRUE(has("1 01 1002 Afvoeren " + today + " 0,000 0,000 3,000 0,000")) << text();
    EXPECT_TRUE(has("Uitleg bij ontgraven")) << text();
    // The build-up: a component of another set found, with its price index "none"; a
    // production above 999 whole with a thousands point, a typed quantity's production.
    EXPECT_TRUE(has("Onderbouwing")) << text();
    EXPECT_TRUE(has("1 01 1002 Afvoeren -2 1.500 0,00133 0,000 3,000 0,004")) << text();
    EXPECT_TRUE(has("0 02 K1 Kraan 9 -2 8,00000 0,25000 0,000 80,000 20,000")) << text();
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
        const auto headings = std::find_if(
            page.begin(), page.end(), [](const std::string& l) { return l.starts_with("CALC"); });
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
    EXPECT_TRUE(has("1 01 1001 Ontgraven " + quoted + " m3 0,667 0,667 hoog")) << text();
    EXPECT_FALSE(has("Afvoeren")) << text();
    EXPECT_FALSE(has("Onderbouwing")) << text();
}

TEST_F(element_list, a_photo_that_does_not_decode_or_is_missing_draws_nothing)
{
    fs::create_directories(data_ / "fotos");
    std::ofstream(data_ / "fotos" / "kapot.bmp") << "BM geen plaatje";
    enter(1, "01",
          {{"1", {{"opmerking", "Kapotfoto"}, {"fotopad", "fotos\\KAPOT.bmp"}}},
           {"2", {{"opmerking", "Geenfoto"}, {"fotopad", "fotos\\weg.bmp"}}},
           {"3", {{"opmerking", "Anderbestand"}, {"fotopad", "fotos\\kapot.txt"}}}});
    options.basis_extrainfo = 1;
    run(7, "basiselementen|grondwerk|1|01|");
    EXPECT_TRUE(has("Kapotfoto") && has("Geenfoto") && has("Anderbestand")) << text();
    const std::string list = pdf_tools::run("pdfimages -list " + pdf_tools::quoted(pdf_));
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
}

TEST_F(element_list, a_long_build_up_repeats_its_sub_heading_on_the_next_page)
{
    level(70);
    run(7, "basiselementen|grondwerk|1001|01|");
    ASSERT_GE(pages(), 2) << text();
    EXPECT_TRUE(has("Onderbouwing", 2)) << text(2);
    EXPECT_TRUE(has("ELEMENT", 2)) << text(2);
    EXPECT_TRUE(has("Bladnr. 2 van", 2)) << text(2);
}

} // namespace
} // namespace tarnok

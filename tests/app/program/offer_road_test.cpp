// The offer letter in the shipped program as a user meets it: the sample document's
// estimate ("Beeld" › "Calculatie"), the calculation toolbar's "Word": with a template
// folder holding templates the form "Offerte genereren" shows them and its "OK" writes the
// offer into the temp folder; without a template folder its message shows and no form.

#include "print_road.h"

#include "platform/office/docx_document.h"
#include "platform/office/docx_fixture.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/offer-%2.png").arg(folder, name));
}

class offer_road : public sample_document_road
{
protected:
    // Started on the sample document in the calculation module; `word_folder` (none when
    // empty) is the INI file's template folder.
    unsigned long estimate(real_program& p, const fs::path& word_folder)
    {
        const fs::path run = root_ / "run";
        fs::create_directories(run);
        copy_sample_data(run / "data");
        std::ofstream ini(run / "tarnok.ini");
        ini << "[zoekpaden]\ndata=" << (run / "data").string() << "\n";
        if (!word_folder.empty()) ini << "word=" << word_folder.string() << "\n";
        ini.close();
        if (!p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_)) return 0;
        if (!p.document_shown("voorbeeld")) return 0;
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        if (!main) return 0;
        x_keyboard::focus(main);
        if (!p.calculation_view()) return 0;
        x_keyboard::focus(main);
        return main;
    }
    // The calculation toolbar's "Word". At the road's screen width the toolbars share one
    // row and the calculation toolbar shows only its total "Σ", the rest behind its
    // extension button "»"; "Word" is the first button of the extension.
    bool click_word(unsigned long main, const char* shot_name)
    {
        const QRect at = x_screen::geometry_of(main);
        const QImage shot = x_screen::settled();
        keep(shot, shot_name);
        const int top = at.top() + 30;
        const auto buttons =
            ink_runs(shot, top, top + 16, at.left(), at.left() + at.width() - 1, 6);
        // The extension buttons are the narrow runs; the calculation toolbar's is the last.
        const auto extension_button =
            std::find_if(buttons.rbegin(), buttons.rend(),
                         [](const std::pair<int, int>& b) { return b.second - b.first < 9; });
        if (extension_button == buttons.rend()) return false;
        x_screen::click(extension_button->first + 3, top + 8);
        const QImage extension = x_screen::settled();
        keep(extension, "extension");
        // The extension opens below its button, its buttons to the left of it: "Word", then
        // "Excel".
        const auto shown = ink_runs(extension, top + 32, top + 46, extension_button->first - 100,
                                    extension_button->first + 10, 4);
        if (shown.size() < 2u) return false;
        x_screen::click(shown.front().first + 5, top + 39);
        return true;
    }
    static int word_row_top(const QImage&, const QRect& at);
};

TEST_F(offer_road, word_shows_the_templates_of_the_template_folder)
{
    const fs::path templates = root_ / "sjablonen";
    fs::create_directories(templates);
    std::ofstream(templates / "Offerte standaard.dotx") << "x";
    std::ofstream(templates / "Brief.dotm") << "x";
    std::ofstream(templates / "geen sjabloon.txt") << "x";
    real_program p(root_ / "run");
    const unsigned long main = estimate(p, templates);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(click_word(main, "estimate"));
    ASSERT_TRUE(p.window_shown("Offerte genereren", 120000)) << "the form opens";
    const unsigned long form = x_screen::window_of(p.pid(), "Offerte genereren", 120000);
    const QRect at = x_screen::geometry_of(form);
    keep(x_screen::settled(), "form");
    EXPECT_GT(at.height(), 150) << "the form, not a message";
    x_keyboard::focus(form);
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Offerte genereren"));
    EXPECT_EQ(p.end(), 0);
}

// "OK" with the first template: the offer of the sample estimate in the temp folder.
TEST_F(offer_road, ok_writes_the_offer_of_the_estimate_into_the_temp_folder)
{
    const fs::path templates = root_ / "sjablonen";
    fs::create_directories(templates);
    docx_fixture::write(
        templates / "Aanbieding.dotx",
        docx_fixture::paragraph({"Som [calc.", "aanneemsom]"}) +
            docx_fixture::paragraph({"[bestek.tabel.start]"}) +
            docx_fixture::table({{"Post", "Tekst", "Eenh", "Hvh"},
                                 {"[postnr]", "[inhoud]", "[eenh]", "[hoeveelhd]"}}) +
            docx_fixture::paragraph({"[bestek.tabel.einde]"}));
    // The offer goes to the desktop's word processor: recorded, as this machine has none.
    const recording_opener opener(root_);
    real_program p(root_ / "run");
    const unsigned long main = estimate(p, templates);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(click_word(main, "ok-estimate"));
    ASSERT_TRUE(p.window_shown("Offerte genereren", 120000));
    x_keyboard::focus(x_screen::window_of(p.pid(), "Offerte genereren", 120000));
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p.pid(), "Offerte genereren"));
    const fs::path offer = p.temp_folder() / "Offerte Aanbieding.docx";
    ASSERT_TRUE(eventually([&] { return fs::exists(offer); }, 60000)) << offer;
    keep(x_screen::settled(), "ok-done");
    // Read once it is written to its end.
    std::string text;
    eventually(
        [&] {
            try {
                text = office::docx_document::open(offer).text();
                return !text.empty();
            } catch (const std::exception&) {
                return false;
            }
        },
        60000);
    EXPECT_EQ(text.find("[calc.aanneemsom]"), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("Som ")) << text;
    EXPECT_EQ(text.find("bestek.tabel"), std::string::npos) << text;
    EXPECT_NE(text.find("\n010010\tOntgraven van proefgrond\tm3\t   1250,00\n"), std::string::npos) << text;
    ASSERT_TRUE(eventually([&] { return !opener.first().empty(); }, 60000));
    EXPECT_NE(opener.first().find("Offerte Aanbieding.docx"), std::string::npos)
        << "the offer goes to the desktop: " << opener.first();
    EXPECT_EQ(p.end(), 0);
}

TEST_F(offer_road, word_without_a_template_folder_shows_its_message_and_no_form)
{
    real_program p(root_ / "run");
    const unsigned long main = estimate(p, {});
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(click_word(main, "no-folder"));
    ASSERT_TRUE(p.window_shown("Offerte genereren", 120000)) << "the message shows";
    const unsigned long box = x_screen::window_of(p.pid(), "Offerte genereren", 120000);
    keep(x_screen::settled(), "no-folder-message");
    EXPECT_LT(x_screen::geometry_of(box).height(), 150) << "a message, not the form";
    x_keyboard::focus(box);
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p.pid(), "Offerte genereren")) << "no form after the message";
    EXPECT_FALSE(p.window_shown("Offerte genereren", 3000)) << "a form after the message";
    EXPECT_EQ(p.end(), 0);
}

} // namespace

// The SSK cost-estimate model in the shipped program as a user meets it: with the INI's
// "[module] ssk=1", "Bestand" › "Calculatie uitvoeren naar SSK..." on the sample document
// shows "Calculatie overzetten naar SSK"; the model chosen through the file dialog offers
// its sheets from the sixth on, and "OK" fills it, says so and hands it to the desktop.

#include "../../needed_tool.h"
#include "label_ink.h"
#include "print_road.h"

#include "../../exchange/ssk_model_fixture.h"

#include <QUrl>

#include <fstream>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/ssk-%2.png").arg(folder, name));
}

class ssk_road : public sample_document_road
{
protected:
    // LibreOffice Calc through the program's own script.
    office::calc_spreadsheet_app calc()
    {
        fs::create_directories(root_ / "office-temp");
        return office::calc_spreadsheet_app(
            office::installed_calc(fs::path(TARNOK_PROGRAM).parent_path(), root_ / "office-temp"));
    }
    // Started on the sample document with the SSK module switched on.
    unsigned long started(real_program& p)
    {
        const fs::path run = root_ / "run";
        if (!fs::exists(run / "data")) {
            fs::create_directories(run);
            copy_sample_data(run / "data");
            std::ofstream(run / "tarnok.ini")
                << "[zoekpaden]\ndata=" << (run / "data").string() << "\n[module]\nssk=1\n";
        }
        if (!p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_)) return 0;
        if (!p.document_shown("voorbeeld")) return 0;
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        if (main) x_keyboard::focus(main);
        return main;
    }
    // The form's screen once its "OK" is enabled (its caption in dark ink, no longer greyed),
    // as it is when LibreOffice has read the model's sheets into the list.
    QImage sheets_listed(unsigned long form)
    {
        const QRect at = x_screen::geometry_of(form);
        const QRect ok(at.right() - 178, at.bottom() - 31, 80, 22);
        return x_screen::settled_when(
            [&](const QImage& s) {
                int dark = 0;
                for (int y = ok.top(); y <= ok.bottom(); ++y)
                    for (int x = ok.left(); x <= ok.right(); ++x)
                        if (dark_ink(s.pixel(x, y))) ++dark;
                return dark > 20;
            },
            180000);
    }
};

TEST_F(ssk_road, the_file_menu_s_entry_fills_the_chosen_model_and_opens_it)
{
    if (!calc().installed()) {
        SKIP_WITHOUT("LibreOffice Calc");
    }
    const fs::path model = root_ / "modellen" / "SSK raming.xls";
    fs::create_directories(model.parent_path());
    {
        auto app = calc();
        ASSERT_EQ(
            ssk_model::make(app, model,
                            ssk_model::flat(5, {"Verborgen", "Raming", "Variant"}, "Verborgen")),
            "");
    }
    const recording_opener opener(root_);
    real_program p(root_ / "run");
    const unsigned long main = started(p);
    ASSERT_NE(main, 0u);
    // "Nieuw...", "Openen...", "Sluiten", "Opslaan", "Opslaan als...", then the entry.
    p.menu_item(0, 5);
    ASSERT_TRUE(p.window_shown("Calculatie overzetten naar SSK", 120000)) << "the form opens";
    const unsigned long form =
        x_screen::window_of(p.pid(), "Calculatie overzetten naar SSK", 120000);
    keep(x_screen::settled(), "form");
    x_keyboard::focus(form);
    // The first button has the keyboard: "SSK-Model selecteren...".
    x_screen::press({"space"});
    ASSERT_TRUE(p.window_shown("Kies een SSK-Model", 120000)) << "the file dialog of SSK models";
    p.answer_file_dialog("Kies een SSK-Model", model);
    // The sheets are read through LibreOffice; once they are, the list shows the first one
    // offered.
    const QImage listed = sheets_listed(form);
    keep(listed, "listed");
    x_keyboard::focus(form);
    // "OK" has the keyboard once the sheets are listed; back to the sheet list, opened:
    // "Raming" and "Variant", not the hidden one nor the first five.
    x_screen::press({"shift+Tab"});
    const int closed = x_screen::shown_windows();
    EXPECT_TRUE(x_screen::popup_after([] { x_screen::press({"alt+Down"}); })) << "the list opens";
    const QImage open_list = x_screen::settled();
    keep(open_list, "sheets");
    EXPECT_NE(open_list, listed) << "the list opens";
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually([&] { return x_screen::shown_windows() <= closed; }, 60000))
        << "the list stays open";
    // On to "OK".
    x_screen::press({"Tab"});
    x_screen::press({"space"});
    ASSERT_TRUE(p.window_shown("Uitvoeren naar SSK", 180000)) << "the closing message";
    const unsigned long box = x_screen::window_of(p.pid(), "Uitvoeren naar SSK", 120000);
    keep(x_screen::settled(), "message");
    EXPECT_LT(x_screen::geometry_of(box).height(), 200) << "a message box";
    x_keyboard::focus(box);
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p.pid(), "Calculatie overzetten naar SSK")) << "the form closes";
    ASSERT_TRUE(eventually([&] { return !opener.first().empty(); }, 60000));
    // Handed over as a path or as a file URL.
    const QString handed = QString::fromStdString(opener.first());
    EXPECT_EQ((handed.startsWith("file:") ? QUrl(handed).toLocalFile() : handed).toStdString(),
              model.string())
        << "the filled model goes to the desktop: " << opener.first();
    EXPECT_EQ(p.end(), 0);

    // The next start offers the model again (the setting "ssk"): "OK" is enabled at once.
    {
        real_program again(root_ / "run");
        ASSERT_NE(started(again), 0u);
        again.menu_item(0, 5);
        ASSERT_TRUE(again.window_shown("Calculatie overzetten naar SSK", 120000));
        keep(sheets_listed(
                 x_screen::window_of(again.pid(), "Calculatie overzetten naar SSK", 120000)),
             "offered-again");
        x_keyboard::focus(
            x_screen::window_of(again.pid(), "Calculatie overzetten naar SSK", 120000));
        // "OK" has the keyboard only when the stored model's sheets were listed.
        x_screen::press({"space"});
        ASSERT_TRUE(again.window_shown("Uitvoeren naar SSK", 180000)) << "filled again";
        x_keyboard::focus(x_screen::window_of(again.pid(), "Uitvoeren naar SSK", 120000));
        x_screen::press({"Return"});
        EXPECT_TRUE(gone(again.pid(), "Calculatie overzetten naar SSK"));
        EXPECT_EQ(again.end(), 0);
    }

    office::spreadsheet_batch read(model, true);
    read.select_sheet("Raming");
    const std::size_t b10 = read.value("B10"), c10 = read.value("C10"), iv10 = read.value("IV10");
    read.select_sheet("Variant");
    const std::size_t untouched = read.value("B10");
    const office::batch_answer a = calc().run(read);
    ASSERT_TRUE(a.ok()) << a.error;
    EXPECT_EQ(a.steps[b10].value, office::cell_value(std::string("010010")));
    // The item's title, as the catalogue row it was inserted from has it.
    EXPECT_EQ(a.steps[c10].value, office::cell_value(std::string("Ontgraven van proefgrond")));
    EXPECT_EQ(a.steps[iv10].value, office::cell_value(std::string("___BP___")));
    EXPECT_EQ(a.steps[untouched].value, office::cell_value()) << "only the chosen sheet";
}

} // namespace

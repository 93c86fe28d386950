// The save-as to a workbook from the shipped program, judged from the X server:
// "Bestand" › "Opslaan als..." with the type "Excel-sheet" shows the layout dialog
// "Exporteren naar Excel-sheet"; "Annuleren" writes nothing, "Besteksteksten" and "OK"
// write the texts' layout.

#include "real_program.h"
#include "save_as_road.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/office/workbook_reader.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& img, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        img.save(QString(folder) + "/excel-export-" + name + ".png");
}

TEST(excel_export_road, excel_sheet_shows_the_layout_dialog_and_ok_writes_the_chosen_layout)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work", data = root / "data", settings = root / "settings",
                   ini = root / "tarnok.ini";
    copy_sample_folders(data, settings);
    const fs::path doc = sample_document_in(work);
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\ndefault=" << settings.string() << "\n";
    real_program p(root / "run");
    ASSERT_TRUE(start_on_document(p, doc, ini, work)) << "the document is not shown";
    const QString caption = p.main_title();
    const QImage before = x_screen::settled();
    keep(before, "opened");

    // Cancelled: the dialog showed, then nothing is written and the window is as it was.
    const fs::path cancelled = work / "niet.xls";
    ASSERT_TRUE(save_as_typed(p, cancelled, "Exc")) << "no save-as dialog";
    x_screen::press({"Return"});
    ASSERT_TRUE(p.window_shown("Exporteren naar Excel-sheet")) << "no layout dialog";
    const QImage dialog = x_screen::changed_from(before, document_area, 0.02);
    keep(dialog, "dialog");
    EXPECT_GT(screen_judge::changed_share(before, dialog, document_area), 0.02)
        << "the dialog does not show over the document";
    x_screen::press({"Escape"});
    EXPECT_TRUE(
        eventually([&] { return !p.window_shown("Exporteren naar Excel-sheet", 0); }, 60000))
        << "the layout dialog stays";
    const QImage after = x_screen::back_to(before, document_area, 0.02, 60000);
    keep(after, "cancelled");
    EXPECT_LT(screen_judge::changed_share(before, after, document_area), 0.02);
    EXPECT_FALSE(fs::exists(cancelled));
    EXPECT_EQ(p.main_title(), caption);

    // "Besteksteksten" (the option below the first) and "OK".
    const fs::path chosen = work / "teksten.xls";
    ASSERT_TRUE(save_as_typed(p, chosen, "Exc")) << "no save-as dialog";
    x_screen::press({"Return"});
    ASSERT_TRUE(p.keyboard_in("Exporteren naar Excel-sheet")) << "no layout dialog";
    x_screen::press({"Down"});
    keep(x_screen::settled(), "texts-chosen");
    x_screen::press({"Return"});
    ASSERT_TRUE(eventually([&] { return fs::exists(chosen); }, 60000)) << "no workbook";
    // Read once it is written to its end.
    std::string error;
    std::optional<office::sheet> sheet;
    eventually(
        [&] {
            sheet = office::read_first_sheet(chosen, &error);
            return sheet.has_value();
        },
        60000);
    ASSERT_TRUE(sheet) << error;
    ASSERT_GE(sheet->rows.size(), 2u);
    std::vector<std::string> heading;
    for (const office::sheet_cell& c : sheet->rows[0])
        heading.push_back(c.text);
    EXPECT_EQ(heading, (std::vector<std::string>{"postnr", "tekst", "eenheid", "hoeveelhd",
                                                 "ehprijs", "bedrag"}));
    EXPECT_EQ(p.main_title(), caption);
    EXPECT_EQ(p.end(), 0);
}

} // namespace

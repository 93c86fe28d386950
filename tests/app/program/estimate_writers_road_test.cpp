// Other packages' estimate files written from the shipped program, judged from the X
// server: "Bestand" › "Opslaan als..." with the type "Bouwinfosys-bestand" writes the
// stem's ".txt" and leaves the window as it was, and "Opslaan" with the INI's tariff
// folder set leaves one new ".cvs" there.

#include "catalogue_items.h"
#include "estimate_entries.h"
#include "real_program.h"
#include "save_as_road.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/text/cp1252.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& img, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        img.save(QString(folder) + "/estimate-writers-" + name + ".png");
}

std::vector<fs::path> cvs_in(const fs::path& folder)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".cvs") out.push_back(e.path());
    return out;
}

std::vector<std::string> lines_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(text::from_cp1252(line));
    }
    return out;
}

TEST(estimate_writers_road, bouwinfosys_save_as_writes_the_txt_and_a_save_leaves_a_tariff_file)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work", data = root / "data", settings = root / "settings",
                   tariffs = root / "tarieven", ini = root / "tarnok.ini";
    copy_sample_folders(data, settings);
    fs::create_directories(tariffs);
    // The shipped sample with an item of the catalogue added, its quantity typed and the
    // tariff T100 dropped onto it, 10 hours typed on that line.
    const fs::path doc = sample_document_in(work);
    ASSERT_TRUE(insert_from_catalogue(doc, data, {{"010040", "711010"}}));
    ASSERT_TRUE(enter_estimate(doc, data, {{"010040", 12.5}}, {{"010040", 0, "T100", 10}}));
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\ndefault=" << settings.string() << "\ntarievencvs=" << tariffs.string()
                       << "\n";
    real_program p(root / "run");
    ASSERT_TRUE(start_on_document(p, doc, ini, work)) << "the estimate is not shown";
    const QString caption = p.main_title();
    const QImage before = x_screen::settled();
    keep(before, "opened");

    const fs::path chosen = work / "uit.txt";
    ASSERT_TRUE(save_as_typed(p, chosen, "Bouw")) << "no save-as dialog";
    keep(x_screen::settled(), "dialog");
    x_screen::press({"Return"});
    const bool written = eventually([&] { return fs::exists(chosen); }, 120000);
    keep(x_screen::settled(), "written");
    ASSERT_TRUE(written) << "no Bouwinfosys file";
    ASSERT_TRUE(file_settled(chosen)) << "the Bouwinfosys file is still being written";
    const std::vector<std::string> records = lines_of(chosen);
    ASSERT_GE(records.size(), 4u);
    EXPECT_TRUE(records[0].starts_with("301|"));
    EXPECT_TRUE(records[1].starts_with("302|            |010    ")) << records[1];
    EXPECT_NE(records[1].find("|Grondwerk "), std::string::npos) << records[1];
    // The new item, its build-up line, and the template's tail headings that the program
    // keeps, the sub-heading last.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const std::string& r) {
        return r.starts_with("302|            |010040 ") &&
               r.find("|Ontgraven van proefgrond ") != std::string::npos &&
               r.find("|      12,500|m3  |") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const std::string& r) {
        return r.starts_with("304|            |010040 ") &&
               r.find("|T100             |Grondwerker ") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const std::string& r) {
        return r.starts_with("302|            |9    ") &&
               r.find("|STAARTPOSTEN ") != std::string::npos;
    }));
    EXPECT_TRUE(records.back().starts_with("302|            |91   ")) << records.back();
    EXPECT_FALSE(fs::exists(work / "uit.BTX"));
    // The window keeps its caption and shows what it showed.
    EXPECT_EQ(p.main_title(), caption);
    const QImage after = x_screen::settled();
    keep(after, "after");
    EXPECT_LT(screen_judge::changed_share(before, after, document_area), 0.02);
    EXPECT_TRUE(cvs_in(tariffs).empty()) << "an export wrote a tariff file";

    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(eventually([&] { return cvs_in(tariffs).size() == 1; }, 60000))
        << "no tariff file after the save";
    const std::vector<fs::path> files = cvs_in(tariffs);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(file_settled(files[0])) << "the tariff file is still being written";
    EXPECT_EQ(files[0].filename().string().size(), 4u + 14u + 4u);
    // One line per build-up line, with the texts of its item and its own, the type the
    // element table gives its code: the sample's ground worker T100 (type 1) and crane T200
    // (type 2) under 010010, and T100 under the new item.
    EXPECT_EQ(lines_of(files[0]),
              (std::vector<std::string>{
                  "010010;Ontgraven van proefgrond;m3;1250.00;T100;Grondwerker;uur;40.00;1;",
                  "010010;Ontgraven van proefgrond;m3;1250.00;T200;Hydraulische kraan 20 ton;uur;"
                  "40.00;2;",
                  "010040;Ontgraven van proefgrond;m3;12.50;T100;Grondwerker;uur;10.00;1;"}));
    EXPECT_EQ(p.end(), 0);
}

} // namespace

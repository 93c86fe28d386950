// Other packages' estimate files written from the shipped program, judged from the X
// server: "Bestand" › "Opslaan als..." with the type "Bouwinfosys-bestand" writes the
// stem's ".txt" and leaves the window as it was, and "Opslaan" with the INI's tariff
// folder set leaves one new ".cvs" there.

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

void add_row(xbase::table& t, const std::string& key, double line, const std::string& text,
             const std::string& unit = {}, double quantity = 0, const std::string& code = {})
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string("23")));
    t.set("indicatief", xbase::value(key));
    t.set("regelnr", xbase::value(line));
    t.set("tekst", xbase::value(text));
    t.set("tekstrtf", xbase::value(text));
    t.set("eenheid", xbase::value(unit));
    t.set("hoeveelhd", xbase::value(quantity));
    t.set("hoofdcode", xbase::value(code));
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
    const fs::path doc = sample_document_in(work);
    {
        xbase::session s;
        xbase::table& t = s.open(doc, "doc", {});
        // The sample's own items make way for a heading and an item of our own.
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "23") t.remove();
        add_row(t, "10    00", 0, "Grondwerk | sloop");
        add_row(t, "10    00", 1, "Grondwerk | sloop");
        add_row(t, "10001000", 0, "Ontgraven", "m3", 12.5);
        add_row(t, "10001000", 1, "Ontgraven van grond", "m3", 12.5, "220101");
        add_row(t, "100010CC", 1, "Grondwerker", "uur", 10, "T100");
    }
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
    EXPECT_TRUE(records[1].starts_with("302|            |10     ")) << records[1];
    EXPECT_NE(records[1].find("Grondwerk   sloop"), std::string::npos) << records[1];
    // The build-up line, and the tail items' heading that the program keeps.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const std::string& r) {
        return r.starts_with("304|") && r.find("|T100 ") != std::string::npos;
    }));
    EXPECT_TRUE(records.back().starts_with("302|            |9    ")) << records.back();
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
    EXPECT_EQ(lines_of(files[0]), (std::vector<std::string>{
                                      "100010;Ontgraven;m3;12.50;T100;Grondwerker;uur;10.00;1;"}));
    EXPECT_EQ(p.end(), 0);
}

} // namespace

// A program that ends while its explorer is open (killed, as by a crash) leaves the
// explorer's private copy of a document in its temp folder; the next start removes it.

#include "real_program.h"
#include "saved_document.h"
#include "temp_listing.h"
#include "x_screen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool has_copy_of(const fs::path& temp, const std::string& prefix)
{
    const std::vector<std::string> names = listing(temp);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return n.starts_with(prefix); });
}

TEST(explorer_road, the_copy_of_a_program_killed_with_its_explorer_open_goes_at_the_next_start)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    const fs::path document = sample_document_in(work);
    // The document among the explorer's references, its folders of its own.
    copy_sample_folders(root / "data", root / "settings");
    const fs::path ini = root / "tarnok.ini";
    std::ofstream(ini) << "[zoekpaden]\ndata=" << (root / "data").string()
                       << "\ndefault=" << (root / "settings").string()
                       << "\n[verkenner]\nreferentie1=" << document.string() << "\n";
    const QStringList args{QString::fromStdString("INI=" + ini.string())};
    std::string copy;
    fs::path temp;
    {
        real_program killed(root / "run");
        ASSERT_TRUE(killed.start(TARNOK_PROGRAM, args, work));
        temp = killed.temp_folder();
        copy = "tarnokv8_" + std::to_string(killed.pid()) + "_verkenner_";
        x_keyboard::focus(x_screen::window_of(killed.pid(), "Z&P Tarnok", 120000));
        const QImage closed = x_screen::settled();
        x_screen::press({"ctrl+F3"});
        x_screen::changed_from(closed, QRect(0, 0, 320, 500), 0.3, 60000);
        // The selector's list opened by a click, its last row (the reference) chosen.
        ASSERT_TRUE(
            x_screen::picked_from_list([] { x_screen::click(150, 12); }, {"End", "Return"}))
            << "the explorer's selector list did not open and close";
        ASSERT_TRUE(eventually([&] { return has_copy_of(temp, copy); }, 60000))
            << "the explorer made no copy of the document";
    } // killed here, the explorer still open
    ASSERT_TRUE(has_copy_of(temp, copy)) << "a killed program leaves its copy";

    real_program next(root / "run");
    ASSERT_TRUE(next.start(TARNOK_PROGRAM, args, work));
    EXPECT_TRUE(eventually([&] { return !has_copy_of(temp, copy); }))
        << "the killed program's copy stays";
    EXPECT_EQ(next.end(), 0);
}

} // namespace

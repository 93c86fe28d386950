// A program that ends while its explorer is open (killed, as by a crash) leaves the
// explorer's private copy of the document in its temp folder; the next start removes it.

#include "real_program.h"
#include "saved_document.h"
#include "temp_listing.h"
#include "x_screen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
    sample_document_in(work);
    std::string copy;
    fs::path temp;
    {
        real_program killed(root / "run");
        ASSERT_TRUE(killed.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
        temp = killed.temp_folder();
        copy = "tarnokv8_" + std::to_string(killed.pid()) + "_verkenner_";
        // Ctrl+F3 until the explorer has made its copy: the document window may still be
        // opening when the first is pressed.
        ASSERT_TRUE(eventually(
            [&] {
                if (has_copy_of(temp, copy)) return true;
                x_keyboard::focus(x_screen::window_of(killed.pid(), "Z&P Tarnok", 5000));
                x_screen::press({"ctrl+F3"});
                return eventually([&] { return has_copy_of(temp, copy); }, 15000);
            },
            60000))
            << "the explorer made no copy of the document";
    } // killed here, the explorer still open
    ASSERT_TRUE(has_copy_of(temp, copy)) << "a killed program leaves its copy";

    real_program next(root / "run");
    ASSERT_TRUE(next.start(TARNOK_PROGRAM, {}, work));
    EXPECT_TRUE(eventually([&] { return !has_copy_of(temp, copy); }))
        << "the killed program's copy stays";
    EXPECT_EQ(next.end(), 0);
}

} // namespace

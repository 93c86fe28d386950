// "Opslaan als" over another document whose name the program makes of the one typed, judged
// on the shipped program: "andere.txk", a type no entry of the dialog offers, is written as
// "andere.bst", so the question comes for that name, and "Nee" leaves its table, memo and
// index as they were.

#include "real_program.h"
#include "save_as_road.h"
#include "saved_document.h"
#include "x_screen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& img, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        img.save(QString(folder) + "/save-as-replace-" + name + ".png");
}

std::map<std::string, std::string> files_of(const fs::path& docs, const std::string& stem)
{
    std::map<std::string, std::string> out;
    for (const char* ext : {".bst", ".cdx", ".fpt"}) {
        std::ifstream in(docs / (stem + ext), std::ios::binary);
        out[ext] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// Whether a visible window of the program titled `title` shows within a while whose height
// says what it is: the question box is low, the file dialog high. Both carry the title.
bool shown_titled(qint64 pid, const QString& title, bool box)
{
    return eventually(
        [&] {
            const x_keyboard::tool_run ids =
                x_screen::run("xdotool", {"search", "--all", "--onlyvisible", "--pid",
                                          QString::number(pid), "--name", "^" + title});
            if (!ids.ok) return false;
            for (const QString& id : QString::fromStdString(ids.output).split('\n')) {
                if (id.trimmed().isEmpty()) continue;
                const QRect g = x_screen::geometry_of(id.trimmed().toULong());
                if (!g.isEmpty() && (g.height() < 300) == box) return true;
            }
            return false;
        },
        120000);
}

TEST(save_as_replace_road, a_name_the_program_changes_asks_before_replacing_and_no_keeps_it)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work", data = root / "data", settings = root / "settings",
                   ini = root / "tarnok.ini";
    copy_sample_folders(data, settings);
    const fs::path doc = sample_document_in(work);
    const fs::path docs = doc.parent_path();
    // The other document, as the user keeps it unpacked beside the first.
    copy_sample_files("Voorbeeldbestek", docs, "andere");
    const auto before = files_of(docs, "andere");
    ASSERT_FALSE(before.at(".fpt").empty());
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\ndefault=" << settings.string() << "\n";
    real_program p(root / "run");
    ASSERT_TRUE(start_on_document(p, doc, ini, work)) << "the document is not shown";
    const QString caption = p.main_title();

    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan als")) << "no save-as dialog";
    // Typed with the type the dialog offers first, "Bestek": the dialog itself has no file
    // of this name to ask about.
    x_screen::type(QString::fromStdString((docs / "andere.txk").string()));
    keep(x_screen::settled(), "dialog");
    x_screen::press({"Return"});
    const bool asked = shown_titled(p.pid(), "Bestek opslaan als", true);
    keep(x_screen::settled(), "question");
    ASSERT_TRUE(asked) << "no question before andere.bst is replaced";
    x_screen::press({"Return"}); // "Nee", the default
    EXPECT_TRUE(shown_titled(p.pid(), "Bestek opslaan als", false)) << "the dialog again";
    keep(x_screen::settled(), "dialog-again");
    x_screen::press({"Escape"});
    EXPECT_TRUE(
        eventually([&] { return !x_screen::window_of(p.pid(), "Bestek opslaan als", 0); }, 60000))
        << "Escape left the dialog";
    EXPECT_EQ(files_of(docs, "andere"), before) << "andere.bst replaced";
    EXPECT_EQ(p.main_title(), caption);
    EXPECT_EQ(p.end(), 0);
    EXPECT_EQ(files_of(docs, "andere"), before);
}

} // namespace

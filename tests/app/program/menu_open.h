#pragma once
// A file opened the way a user opens it in the started program: "Bestand" › "Openen...",
// its name typed into the file dialog.

#include "real_program.h"
#include "x_screen.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

// A road's folders: `work_` the program's working folder under `root_`.
class road_folders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        work_ = root_ / "work";
        std::filesystem::create_directories(work_);
    }
    QTemporaryDir dir_;
    std::filesystem::path root_, work_;
};

// False when the file dialog did not show.
inline bool open_through_menu(real_program& p, const std::filesystem::path& file)
{
    p.menu_item(0, 1); // "Openen..."
    if (!p.window_shown("Kies een besteksbestand")) return false;
    p.answer_file_dialog("Kies een besteksbestand", file);
    return true;
}

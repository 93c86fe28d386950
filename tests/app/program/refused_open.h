#pragma once
// A file the program refuses, opened through "Bestand" › "Openen...": the message
// "Openen" shows and, once answered, no document window and no working or scratch copy in
// the temp folder.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// What of a document's opening lies in the temp folder: its working and scratch copies.
inline std::vector<std::string> copies_in(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind('_', 0) == 0)
            out.push_back(e.path().filename().string());
    return out;
}

// `shot`: the name under PROGRAM_ROAD_SHOTS of the screen with the message.
inline void expect_open_refused(const std::filesystem::path& file,
                                const std::filesystem::path& root,
                                const std::filesystem::path& work, const char* shot)
{
    const QRect document_area(10, 130, 1000, 440);
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work));
    const std::vector<std::string> before = copies_in(p.temp_folder());

    p.menu_item(0, 1); // "Openen..."
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", file);
    ASSERT_TRUE(p.window_shown("Openen")) << "no message";
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/" + shot);
    x_screen::press({"Return"});
    EXPECT_TRUE(eventually([&] { return !p.window_shown("Openen", 0); }, 60000))
        << "the message stays";
    const QImage after = x_screen::settled();
    EXPECT_LT(screen_judge::text_bands(after, document_area).size(), 3u)
        << "a document window opened";
    EXPECT_EQ(copies_in(p.temp_folder()), before);
    EXPECT_EQ(p.end(), 0);
}

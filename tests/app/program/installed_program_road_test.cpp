// The program installed by root in a folder no other user may write, started by another
// user: it starts, and what the user changed (the recent-file list, kept in the settings
// table) lasts to the next start.

#include "real_program.h"

#include "../sample_data_lock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr uid_t plain_user = 65534;

// The build's program folder as root installs it: the program and its view control
// libraries (linked, or copied where the build lies on another file system), the
// delivered folders, a settings table made by the program's own store, and an INI file
// naming `data`. Root's, written by no one else.
fs::path installed_program(const fs::path& folder, const fs::path& data)
{
    const fs::path built = fs::path(TARNOK_PROGRAM).parent_path();
    const std::string exe = fs::path(TARNOK_PROGRAM).filename().string();
    fs::create_directories(folder);
    for (const std::string& file : {std::string("zpedit.so"), std::string("zpviewer.so"), exe}) {
        std::error_code ec;
        fs::create_hard_link(built / file, folder / file, ec);
        if (ec) fs::copy_file(built / file, folder / file);
    }
    for (const char* delivered : {"icons", "RSX", "office"})
        if (fs::exists(built / delivered))
            fs::create_directory_symlink(built / delivered, folder / delivered);
    new_settings_table(folder / "rawdata");
    std::ofstream(folder / "tarnok.ini") << "[zoekpaden]\ndata=" << data.string() << "\n";
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_symlink()) continue;
        const bool runs =
            e.is_directory() || e.path().extension() == ".so" || e.path().filename() == exe;
        fs::permissions(e.path(), runs ? fs::perms(0755) : fs::perms(0644));
    }
    fs::permissions(folder, fs::perms(0755));
    return folder / exe;
}

TEST(installed_program_road, another_user_starts_it_and_the_settings_last)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user id needs root";
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::permissions(root, fs::perms(0755));
    // The user's own: the master data the start brings up to date, and the documents.
    const fs::path data = root / "data", work = root / "work";
    {
        sample_data_lock lock;
        fs::copy(SAMPLE_DATA_DIR, data, fs::copy_options::recursive);
    }
    copy_sample_files("voorbeeld", work / "docs", "voorbeeld");
    for (const fs::path& own : {data, work}) {
        ASSERT_EQ(::chown(own.c_str(), plain_user, plain_user), 0);
        for (const auto& e : fs::recursive_directory_iterator(own))
            ASSERT_EQ(::chown(e.path().c_str(), plain_user, plain_user), 0);
    }
    const fs::path program_folder = root / "program";
    const QString program =
        QString::fromStdString(installed_program(program_folder, data).string());
    const fs::path user = root / "user";
    const fs::path own_table =
        user / "home" / ".local" / "share" / "tarnokv8" / "rawdata" / "settings.dbf";

    {
        real_program p(user);
        p.as_user(plain_user);
        ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
        ASSERT_TRUE(p.document_shown("voorbeeld"));
        EXPECT_EQ(p.end(), 0);
    }
    ASSERT_TRUE(fs::exists(own_table));
    EXPECT_NE(settings_texts(own_table).find("voorbeeld.bst"), std::string::npos);

    // Started again without a document: the list it read is the one it keeps at its end.
    {
        real_program again(user);
        again.as_user(plain_user);
        ASSERT_TRUE(again.start(program, {}, work));
        EXPECT_EQ(again.end(), 0);
    }
    EXPECT_NE(settings_texts(own_table).find("voorbeeld.bst"), std::string::npos);
    // Nothing of the user's went into the program folder.
    EXPECT_FALSE(fs::exists(program_folder / "init.dbf"));
    EXPECT_FALSE(fs::exists(program_folder / "rawdata" / "settings.lck"));
    EXPECT_EQ(settings_texts(program_folder / "rawdata" / "settings.dbf"), "");
}

} // namespace

/*
 * Checks how the newest general bestek file is picked by the year and month in its name, over the
 * current folder and the data folder together, and which file name, companion name and title
 * follow from it. The fixture points both folders into a temporary directory and puts the old ones
 * back afterwards, because they hold for the whole process. Further tests cover the search path
 * with default folders and the code that last_paragraaf_10 derives from a document window.
 */
#include "app/procedures/catalogue_codes.h"
#include "app/procedures/search_path.h"
#include "platform/files/folders.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The current folder and the data folder in a fresh temporary directory.
class catalogue_codes : public testing::Test
{
protected:
    // The old folders must be read before the new ones are set, or TearDown would restore the
    // temporary ones.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        fs::create_directories(root_ / "current");
        fs::create_directories(root_ / "data");
        old_current_ = QDir::currentPath();
        old_data_ = files::data_folder();
        QDir::setCurrent(QString::fromStdString((root_ / "current").string()));
        files::set_data_folder(root_ / "data");
    }
    void TearDown() override
    {
        // TearDown runs before dir_ is destroyed, so the process has left the temporary directory
        // by then; some systems refuse to remove a current folder.
        QDir::setCurrent(old_current_);
        files::set_data_folder(old_data_);
    }

    void touch(const fs::path& file) { std::ofstream(file) << "x"; }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_;
    QString old_current_;
    fs::path old_data_;
};

// The files to create in each folder and the results they must give; general is relative to root_.
struct abb_case
{
    const char* name;
    std::vector<const char*> in_current, in_data;
    const char* bestek;
    const char* bestek_d;
    const char* titel;
    // The file the RAW XML reader makes record "0010" from; empty: none.
    const char* general;
};

TEST_F(catalogue_codes, newest_general_bestek_file_present)
{
    // With nothing found the names are filled with asterisks. A .zpd alone does not count as a
    // find. A two-digit year counts as 19xx: abb-9811 is November 1998 and loses to 2002-12,
    // although "9811" sorts after "2002" as text. For ABB-2008-05.BST the derived names are lower
    // case, while the file found keeps its spelling on disk.
    const std::vector<abb_case> cases = {
        {"none", {}, {}, "****", "***d", "****", ""},
        {"newest of two",
         {"abb-2005-10.bst"},
         {"abb-2010-12.bst"},
         "abb-2010-12.bst",
         "abb-2010-12.zpd",
         "Algemeen Besteksbestand 2010-12",
         "data/abb-2010-12.bst"},
        {"only the template companion", {"abb-2010-12.zpd"}, {}, "****", "***d", "****", ""},
        {"companion of the newest, older file present",
         {"abb-2010-12.zpd", "abb-9811.bst"},
         {},
         "abb-9811.bst",
         "abb-9811.zpd",
         "Algemeen Besteksbestand 1998-11",
         "current/abb-9811.bst"},
        {"newer in the data folder than in the current",
         {"abb-9811.bst", "abb-2002-12.bst"},
         {"abb-2007-10.bst"},
         "abb-2007-10.bst",
         "abb-2007-10.zpd",
         "Algemeen Besteksbestand 2007-10",
         "data/abb-2007-10.bst"},
        {"name in another case",
         {},
         {"ABB-2008-05.BST"},
         "abb-2008-05.bst",
         "abb-2008-05.zpd",
         "Algemeen Besteksbestand 2008-05",
         "data/ABB-2008-05.BST"},
    };
    for (const abb_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folders stay: one of them is the current folder.
        for (const char* folder : {"current", "data"})
            for (const auto& entry : fs::directory_iterator(root_ / folder))
                fs::remove(entry.path());
        for (const char* f : c.in_current)
            touch(root_ / "current" / f);
        for (const char* f : c.in_data)
            touch(root_ / "data" / f);
        EXPECT_EQ(tarnok::abb_bestek(tarnok::default_search_folders()), c.bestek);
        EXPECT_EQ(tarnok::abb_bestek_d(tarnok::default_search_folders()), c.bestek_d);
        EXPECT_EQ(tarnok::abb_titel(tarnok::default_search_folders()), c.titel);
        // The combined call must agree with the two separate ones.
        const auto both = tarnok::newest_abb_names(tarnok::default_search_folders());
        EXPECT_EQ(both.bestek, c.bestek);
        EXPECT_EQ(both.titel, c.titel);
        const fs::path general = tarnok::general_bestek_file(tarnok::default_search_folders());
        // A path found in the current folder may be relative, so it is made absolute before it is
        // expressed from root_. An empty path is kept out, as absolute would turn it into a
        // folder.
        EXPECT_EQ(general.empty() ? "" : fs::relative(fs::absolute(general), root_).string(),
                  c.general);
    }
}

TEST_F(catalogue_codes, search_path_before_the_settings_are_read)
{
    const auto path = tarnok::search_path(tarnok::default_search_folders());
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], root_ / "data");
    EXPECT_EQ(path[1], files::program_folder());
    EXPECT_FALSE(tarnok::find_on_search_path("nergens.dbf", tarnok::default_search_folders()));
}

// The suite has a name of its own because GoogleTest does not let TEST and TEST_F share one, and
// catalogue_codes is a fixture class.
TEST(catalogue_codes_rule, last_paragraaf_10_takes_the_first_document_window)
{
    // A window counts only when it has the property locals; s_versie then picks the code, here
    // "11" for 2004 and "07" for 2010. plain has a year but no locals, so it is passed over.
    QObject active, by_name, plain;
    active.setProperty("locals", true);
    active.setProperty("s_versie", 2004);
    by_name.setProperty("locals", true);
    by_name.setProperty("s_versie", 2010);
    plain.setProperty("s_versie", 2010);
    struct
    {
        const char* name;
        const QObject* active;
        const QObject* by_name;
        const char* expected;
    } cases[] = {
        {"none", nullptr, nullptr, "  "},
        {"the active window first", &active, &by_name, "11"},
        {"then the one found by name", nullptr, &by_name, "07"},
        {"a window without settings object is none", &plain, &plain, "  "},
        {"passed over for the one found by name", &plain, &by_name, "07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tarnok::last_paragraaf_10(c.active, c.by_name), c.expected);
    }
}

} // namespace

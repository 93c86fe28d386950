/*
 * Tests the list of recently used documents: how a path is shortened for display, how the list is
 * kept in order, how it goes to the store and back, and what is opened at the start. A
 * recent_files object takes its length from the settings at load, is changed in memory by
 * addtorecentfilelist, and reaches the store only when store is called. The tests compare the
 * complete list of paths, empty rows included, so both order and length are checked.
 */
#include "../../settings_store/settings_fixture.h"
#include "app/procedures/progress.h"
#include "app/settings/recent_files.h"
#include "app/settings/settings_access.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarnok::padnaaminkorten;
using tarnok::recent_files;
using xbase::value;

// The width is a lower bound for the tail, not a limit for the result. With 30, the name bestek
// 2012-14.bst has 18 characters and is too short; adding onderhoud fase 2 and a separator gives
// 35, and the cut is made there.
TEST(settings_padnaaminkorten, keeps_the_drive_and_a_tail_of_at_least_the_width)
{
    struct path_case
    {
        std::string path;
        int width;
        std::string expected;
    };
    const std::string windows =
        "C:\\Projecten\\Gemeente\\2012\\Wegen\\onderhoud fase 2\\bestek 2012-14.bst";
    // A path without folders to leave out stays whole, however long. The two leading backslashes
    // of a network path are dropped even when it is short, and a letter of two bytes in UTF-8 is
    // not split.
    const std::vector<path_case> cases = {
        {"C:\\data\\bestek 12.bst", 30, "C:\\data\\bestek 12.bst"},
        {windows, 30, "C:\\...\\onderhoud fase 2\\bestek 2012-14.bst"},
        {"\\\\S\\D\\Projecten\\Gemeente\\2012\\Wegen\\bestek 2012-14.bst", 30,
         "S\\...\\Gemeente\\2012\\Wegen\\bestek 2012-14.bst"},
        {"\\\\S\\kort.bst", 30, "S\\kort.bst"},
        {"C:\\" + std::string(57, 'x'), 30, "C:\\" + std::string(57, 'x')},
        {"/home/jan/Projecten/Gemeente/2012/Wegen/bestek 2012-14.bst", 30,
         "/.../Gemeente/2012/Wegen/bestek 2012-14.bst"},
        {"/home/jan/financi\xc3\xable/abcdefghij/klmnopqrstu.bst", 30,
         "/.../financi\xc3\xable/abcdefghij/klmnopqrstu.bst"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(padnaaminkorten(c.path, c.width), c.expected) << c.path;
}

class recent_files_test : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        temp_folder_test::SetUp();
        tarnok::default_store_options o;
        o.start_folder = root_;
        store_ = std::make_unique<tarnok::default_store>(session_, o);
        access_ = std::make_unique<tarnok::settings_access>(*store_, [] { return "ABCjan"; });
        temp_ = root_ / "temp";
        fs::create_directories(temp_);
    }
    static std::vector<std::string> paths(const recent_files& r)
    {
        std::vector<std::string> out;
        for (const auto& row : r.arecent())
            out.push_back(row.path);
        return out;
    }

    xbase::session session_;
    std::unique_ptr<tarnok::default_store> store_;
    std::unique_ptr<tarnok::settings_access> access_;
    fs::path temp_;
};

TEST_F(recent_files_test, newest_first_no_path_twice_and_a_fixed_length)
{
    // Comes before load, which fixes the number of rows; the rows exist from then on and are empty
    // until used.
    access_->setdefaultvalue("aantalrecentfiles", value(3.0));
    recent_files list(temp_);
    list.load(*access_);
    ASSERT_EQ(list.length(), 3u);
    EXPECT_EQ(paths(list), std::vector<std::string>(3));

    list.addtorecentfilelist("/d/a.bst");
    list.addtorecentfilelist("\"/d/b.bst\"");
    list.addtorecentfilelist("/d/c.bst");
    EXPECT_EQ(paths(list), (std::vector<std::string>{"/d/c.bst", "/d/b.bst", "/d/a.bst"}));

    // Compared without letter case and closing blank, so the row moves to the top and none is
    // added. The row keeps the new spelling, blank included.
    list.addtorecentfilelist("/D/A.bst "); // the third row, in other letter case
    EXPECT_EQ(paths(list), (std::vector<std::string>{"/D/A.bst ", "/d/c.bst", "/d/b.bst"}));
    list.addtorecentfilelist("/d/e&f.bst"); // a new file pushes the oldest off
    EXPECT_EQ(paths(list), (std::vector<std::string>{"/d/e&f.bst", "/D/A.bst ", "/d/c.bst"}));
    // The display text doubles the ampersand, as menus take a single one for a shortcut mark; the
    // path itself keeps one.
    EXPECT_EQ(list.arecent()[0].display, "/d/e&&f.bst");

    // Names that do not belong in the list: nothing is added, and above all no row is pushed off.
    for (const std::string& ignored : std::vector<std::string>{
             "NIEUW: 3", "/d/RegistratieFormulieren.dbf", (temp_ / "_ABCDEFGH.bst").string()})
        list.addtorecentfilelist(ignored);
    EXPECT_EQ(paths(list), (std::vector<std::string>{"/d/e&f.bst", "/D/A.bst ", "/d/c.bst"}));
}

TEST_F(recent_files_test, stored_and_loaded_through_the_history_group)
{
    // Lies beyond the eight rows of the list. Storing has to empty it, or an old path would come
    // back if the list were made longer.
    access_->setdefaultvalue("recent9", value("/d/oud.bst"), "history");
    recent_files list(temp_);
    list.load(*access_); // eight rows by default
    ASSERT_EQ(list.length(), 8u);
    list.addtorecentfilelist("/d/a.bst");
    list.addtorecentfilelist("/d/b.bst");
    list.store(*access_);
    EXPECT_EQ(access_->text("recent1", "history"), "/d/b.bst");
    EXPECT_EQ(access_->text("recent2", "history"), "/d/a.bst");
    EXPECT_EQ(access_->text("recent3", "history"), "");
    EXPECT_EQ(access_->text("recent9", "history"), "");

    // Loading cleans up. Row 2 is a temporary file and row 4 repeats row 1 in quotes and capitals,
    // so both are dropped and row 3 moves up to position 2.
    access_->setdefaultvalue("recent2", value((temp_ / "_X.bst").string()), "history");
    access_->setdefaultvalue("recent3", value("/d/c.bst"), "history");
    access_->setdefaultvalue("recent4", value("\"/D/B.BST\""), "history");
    recent_files again(temp_);
    again.load(*access_);
    EXPECT_EQ(paths(again)[0], "/d/b.bst");
    EXPECT_EQ(paths(again)[1], "/d/c.bst");
    EXPECT_EQ(paths(again)[2], "");
}

TEST_F(recent_files_test, the_start_opens_the_argument_else_the_last_document)
{
    const fs::path doc = root_ / "werk.bst", last = root_ / "laatst.bst";
    std::ofstream(doc) << "";
    std::ofstream(last) << "";
    struct open_case
    {
        std::string progparameter;
        bool isopenlaatstebestek;
        std::string recent1;
        std::vector<std::pair<std::string, bool>> opened;
    };
    // The flag of an opened pair is true for the argument and false for the last document. TEST
    // opens nothing and also keeps the last document closed; a missing file or a db: name is
    // passed over without an error.
    const std::vector<open_case> cases = {
        {doc.string(), true, last.string(), {{doc.string(), true}}},
        {"TEST", true, last.string(), {}},
        {"", true, last.string(), {{last.string(), false}}},
        {"", false, last.string(), {}},
        {"", true, (root_ / "weg.bst").string(), {}},
        {"", true, "db:Project 12", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, bool>> opened;
        tarnok::openlaatstebestek(c.progparameter, c.isopenlaatstebestek, c.recent1,
                                  [&](const std::string& path, bool template_flag) {
                                      // The progress display is off just while the document opens,
                                      // and the check after the call wants it back also when
                                      // nothing was opened.
                                      EXPECT_TRUE(tarnok::geenprogress());
                                      opened.emplace_back(path, template_flag);
                                  });
        EXPECT_EQ(opened, c.opened) << c.progparameter << " " << c.recent1;
        EXPECT_FALSE(tarnok::geenprogress());
    }
}

} // namespace

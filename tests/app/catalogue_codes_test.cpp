/*
 * Checks which general specification file the application picks from the current and the data
 * folder, where it searches for files, and which last paragraph code goes with the catalogue year
 * of the active document window. The fixture points both folders, which are global to the process,
 * at a temporary directory and puts them back afterwards. A registered form stands in for the
 * document window: `open_document` sets its year first, then has the application make it and names
 * it as the active one.
 */
#include "app/application.h"
#include "app/catalogue_codes.h"
#include "app/mainwindow.h"
#include "app/search_path.h"
#include "files/folders.h"
#include "qt_app.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct with_app
{
    // As a base class this runs before the members `window_` and `app_` are built. Qt needs its
    // application object before any widget exists.
    with_app() { test_application(); }
};

// The current folder and the data folder in a fresh temporary directory, with an
// application object whose document windows carry a catalogue year.
class catalogue_codes : public testing::Test, with_app
{
protected:
    catalogue_codes() : app_(window_, "/nonexistent") {}

    void SetUp() override
    {
        // mkdtemp fills in the six X's in place, so the name must be a string that can be changed.
        std::string pattern = (fs::temp_directory_path() / "tk_abb_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "current");
        fs::create_directories(root_ / "data");
        // Both folders are remembered before either is changed, as TearDown needs the old values.
        old_current_ = QDir::currentPath();
        old_data_ = files::data_folder();
        QDir::setCurrent(QString::fromStdString((root_ / "current").string()));
        files::set_data_folder(root_ / "data");
        // The lambda reads `year_` and `with_locals_` when the form is made, not when it is
        // registered, so one registration serves each year.
        app_.register_form("bestek1", [this](const std::vector<tarnok::form_argument>&) {
            auto* w = new QWidget;
            w->setObjectName("_DOC");
            w->setProperty("locals", with_locals_);
            w->setProperty("s_versie", year_);
            return w;
        });
    }
    void TearDown() override
    {
        // Leave the temporary directory before it is removed; otherwise the process would be left
        // with a current folder that no longer exists.
        QDir::setCurrent(old_current_);
        files::set_data_folder(old_data_);
        fs::remove_all(root_);
    }

    void touch(const fs::path& file) { std::ofstream(file) << "x"; }
    void open_document(int year, bool with_locals = true)
    {
        year_ = year;
        with_locals_ = with_locals;
        app_.doform("bestek1");
        app_.activebestek = "_DOC";
    }

    // Declared before `app_`, which is constructed with it and must be destroyed first.
    tarnok::main_window window_;
    tarnok::application app_;
    fs::path root_;
    QString old_current_;
    fs::path old_data_;
    int year_ = 0;
    bool with_locals_ = true;
};

struct abb_case
{
    const char* name;
    std::vector<const char*> in_current, in_data;
    const char* bestek;
    const char* bestek_d;
    const char* titel;
};

// The .bst files decide, from both folders together. The names of the .zpd companion and the title
// are derived from the file chosen: with abb-9811.bst and abb-2010-12.zpd present the answer is
// abb-9811.zpd, although that file is not there. Years are compared as years, so 9811 counts as
// November 1998 and is read as such in the title.
TEST_F(catalogue_codes, newest_general_specification_file_present)
{
    const std::vector<abb_case> cases = {
        {"none", {}, {}, "****", "***d", "****"},
        {"newest of two",
         {"abb-2005-10.bst"},
         {"abb-2010-12.bst"},
         "abb-2010-12.bst",
         "abb-2010-12.zpd",
         "Algemeen Besteksbestand 2010-12"},
        {"only the template companion", {"abb-2010-12.zpd"}, {}, "****", "***d", "****"},
        {"companion of the newest, older file present",
         {"abb-2010-12.zpd", "abb-9811.bst"},
         {},
         "abb-9811.bst",
         "abb-9811.zpd",
         "Algemeen Besteksbestand 1998-11"},
        {"name in another case",
         {},
         {"ABB-2008-05.BST"},
         "abb-2008-05.bst",
         "abb-2008-05.zpd",
         "Algemeen Besteksbestand 2008-05"},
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
        EXPECT_EQ(tarnok::abb_bestek(), c.bestek);
        EXPECT_EQ(tarnok::abb_bestek_d(), c.bestek_d);
        EXPECT_EQ(tarnok::abb_titel(), c.titel);
    }
}

TEST_F(catalogue_codes, search_path_before_the_settings_are_read)
{
    const auto path = tarnok::search_path();
    ASSERT_EQ(path.size(), 2u);
    // The data folder comes before the program folder, so a file in both would be found in the
    // data folder first.
    EXPECT_EQ(path[0], root_ / "data");
    EXPECT_EQ(path[1], files::program_folder());
    EXPECT_FALSE(tarnok::find_on_search_path("nergens.dbf"));
}

TEST_F(catalogue_codes, last_paragraaf_10_by_catalogue_year)
{
    EXPECT_EQ(tarnok::last_paragraaf_10(), "  ") << "no document window";
    struct
    {
        int year;
        // The code changes between 2004 and 2005, which is why both years are listed.
        const char* expected;
    } cases[] = {{2000, "11"}, {2004, "11"}, {2005, "07"}, {2010, "07"}, {2015, "07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        open_document(c.year);
        EXPECT_EQ(tarnok::last_paragraaf_10(), c.expected);
        // Each case makes a window named "_DOC", so the previous one has to go first.
        delete app_.getactivebestek();
    }
}

TEST_F(catalogue_codes, last_paragraaf_10_asks_again_by_current_name)
{
    open_document(2010);
    QWidget* doc = app_.getactivebestek();
    ASSERT_NE(doc, nullptr);
    // Renamed since it was registered: only the forcing form finds it.
    doc->setObjectName("_RENAMED");
    app_.activebestek = "_RENAMED";
    EXPECT_EQ(tarnok::last_paragraaf_10(), "07");
    // A window without settings object is no document window here.
    doc->setProperty("locals", false);
    EXPECT_EQ(tarnok::last_paragraaf_10(), "  ");
    delete doc;
}

} // namespace

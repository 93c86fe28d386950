/*
 * Tests the desktop integration (setshortcut and shortcut_icon) and the ODBC source that
 * odbcaccess writes to the registry store. Both fixtures build a fresh temporary folder per test
 * and point the code at it, so files and settings land there and vanish with it. The shortcut
 * tests read the written files back as text. The ODBC tests read the values back through the same
 * store that odbcaccess was given.
 */
#include "app/procedures/desktop_entries.h"

#include "gui_application.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using registry::hive;

// A file that cannot be opened yields an empty string, so a missing file shows up as a failed
// search in the caller's expectations.
std::string read(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct shortcut_test : ::testing::Test
{
    // Has to stay the first member: the paths below are initialised from it in order of
    // declaration, and its destructor removes the whole tree.
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    // The space in this name is why the Exec line needs its quotes.
    fs::path program_folder = root / "Z&P Tarnok";
    tarnok::shortcut_context context;

    shortcut_test()
    {
        test_gui_application();
        fs::create_directories(program_folder);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before any test uses it.
        std::ofstream(program_folder / "tarnokv8").put('x');
        context.program_file = program_folder / "tarnokv8";
        context.folders.program = program_folder;
        context.folders.data = root / "data";
        fs::create_directories(context.folders.data);
        // desktop() and package() build their paths on this folder, which keeps the output out of
        // the user's real data folder.
        context.data_home = root / "share";
    }
    void draw_icon(const fs::path& p)
    {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // A failed ASSERT leaves only draw_icon; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(image.save(QString::fromStdString(p.string()), "ICO"));
    }
    fs::path desktop() const { return context.data_home / "applications" / "tarnokv8.desktop"; }
    fs::path package() const { return context.data_home / "mime" / "packages" / "tarnokv8.xml"; }
};

TEST_F(shortcut_test, writes_the_nine_types_with_icons_and_a_quoted_program)
{
    draw_icon(program_folder / "tarnokv8.ico");
    tarnok::setshortcut(context);
    const std::string entry = read(desktop());
    // The quotes enclose only the program's path; %f stays outside, as the placeholder the desktop
    // replaces with the file to open.
    EXPECT_NE(entry.find("Exec=\"" + context.program_file.string() + "\" %f"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Icon=" + (program_folder / "tarnokv8.ico").string()), std::string::npos);
    const std::string xml = read(package());
    for (const char* ext : {"bst", "zpd", "rsx", "nsx", "zsx", "dsx", "znp", "gbb", "gcb"})
        EXPECT_NE(xml.find(std::string("<glob pattern=\"*.") + ext + "\"/>"), std::string::npos)
            << ext;
    // The ampersand of the document name has to be escaped, or the package would not be
    // well-formed XML.
    EXPECT_NE(xml.find("DSX Z&amp;P Tarnok-document"), std::string::npos);
    // Seven types show the icon; the two of the KPD packages none.
    std::size_t icons = 0;
    // Searching on from one past the last hit makes the loop count every occurrence and end at
    // npos.
    for (auto at = xml.find("<icon name=\"tarnokv8\"/>"); at != std::string::npos;
         at = xml.find("<icon name=\"tarnokv8\"/>", at + 1))
        ++icons;
    EXPECT_EQ(icons, 6u) << "six MIME types: .bst and .zpd share one";
    const QImage theme(QString::fromStdString(
        (context.data_home / "icons/hicolor/48x48/mimetypes/tarnokv8.png").string()));
    // Stops here if the PNG is missing or unreadable, since a null image has no pixels to compare.
    ASSERT_FALSE(theme.isNull());
    EXPECT_EQ(theme.pixelColor(24, 24), QColor(Qt::red)) << "the program's own icon";
}

// Icons are added from the weakest choice to the strongest, so each new file has to win over those
// already there: first the program file itself, then TARNOKV8.ICO, then tarnokv7.ico. The
// upper-case name is also found, and returned as it is spelled on disk.
TEST_F(shortcut_test, the_icon_is_chosen_in_order)
{
    EXPECT_EQ(tarnok::shortcut_icon(context.program_file), context.program_file);
    draw_icon(program_folder / "TARNOKV8.ICO");
    EXPECT_EQ(tarnok::shortcut_icon(context.program_file), program_folder / "TARNOKV8.ICO");
    draw_icon(program_folder / "tarnokv7.ico");
    EXPECT_EQ(tarnok::shortcut_icon(context.program_file), program_folder / "tarnokv7.ico");
}

TEST_F(shortcut_test, nothing_is_written_while_test_txt_is_on_the_search_path)
{
    // The marker lies in the data folder, not beside the program, so that folder has to be
    // searched too.
    std::ofstream(context.folders.data / "TEST.TXT").put('x');
    tarnok::setshortcut(context);
    EXPECT_FALSE(fs::exists(desktop()));
    EXPECT_FALSE(fs::exists(package()));
}

struct odbc_test : ::testing::Test
{
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    registry::store reg{root / "registry.ini"};
    const std::string key = "Software\\ODBC\\ODBC.INI\\oaccess";
    // Only a path at this point; a test that wants the driver to exist creates the file itself.
    fs::path driver = root / "libmdbodbc.so";
};

TEST_F(odbc_test, writes_the_source_with_the_driver_found)
{
    std::ofstream(driver).put('x');
    // Candidates are tried in order: the first does not exist, so the second is the one written.
    EXPECT_TRUE(tarnok::odbcaccess(reg, {root / "nowhere.so", driver}));
    EXPECT_EQ(reg.read_string(hive::current_user, key, "Driver"), driver.string());
    EXPECT_EQ(reg.read_string(hive::current_user, key, "DBQ"), "");
    EXPECT_EQ(reg.read_number(hive::current_user, key, "DriverId"), 25u);
    EXPECT_EQ(reg.read_string(hive::current_user, key, "FIL"), "MS Access;");
    EXPECT_EQ(reg.read_number(hive::current_user, key, "SafeTransactions"), 0u);
    EXPECT_EQ(reg.read_string(hive::current_user, key, "UID"), "");
    const std::string jet = key + "\\Engines\\Jet";
    EXPECT_EQ(reg.read_string(hive::current_user, jet, "ImplicitCommitSync"), "");
    EXPECT_EQ(reg.read_number(hive::current_user, jet, "MaxBufferSize"), 2048u);
    EXPECT_EQ(reg.read_number(hive::current_user, jet, "PageTimeout"), 5u);
    EXPECT_EQ(reg.read_number(hive::current_user, jet, "Threads"), 3u);
    EXPECT_EQ(reg.read_string(hive::current_user, jet, "UserCommitSync"), "Yes");
}

TEST_F(odbc_test, an_existing_source_with_its_driver_is_left_alone)
{
    std::ofstream(driver).put('x');
    tarnok::odbcaccess(reg, {driver});
    // The DBQ value serves as a marker: writing the source afresh resets it to empty, so its
    // survival shows that the second call left the source alone.
    reg.write_string(hive::current_user, key, "DBQ", "/exchange/last.mdb");
    EXPECT_TRUE(tarnok::odbcaccess(reg, {driver}));
    EXPECT_EQ(reg.read_string(hive::current_user, key, "DBQ"), "/exchange/last.mdb");

    fs::remove(driver);
    const fs::path other = root / "other" / "libmdbodbc.so";
    fs::create_directories(other.parent_path());
    std::ofstream(other).put('x');
    EXPECT_TRUE(tarnok::odbcaccess(reg, {driver, other})) << "its driver is gone";
    EXPECT_EQ(reg.read_string(hive::current_user, key, "Driver"), other.string());
    EXPECT_EQ(reg.read_string(hive::current_user, key, "DBQ"), "");
}

// The user's own driver stays, any file or a name unixODBC knows; MDB Tools' is written
// only in place of an empty value or a file that is not there.
TEST_F(odbc_test, the_users_own_driver_stays)
{
    std::ofstream(driver).put('x');
    const fs::path own = root / "odbcjet" / "libsqlite3odbc.so";
    fs::create_directories(own.parent_path());
    std::ofstream(own).put('x');
    struct row
    {
        const char* why;
        std::string before;
        // True if the value in before has to survive the call, false if the found driver replaces
        // it.
        bool kept;
    };
    const row rows[] = {
        {"a writing driver's file", own.string(), true},
        {"a name unixODBC knows", "SQLite3", true},
        {"MDB Tools' own by name", "MDBTools", true},
        {"empty", "", false},
        {"a file that is not there", (root / "weg" / "odbcjt32.dll").string(), false},
        {"a name nobody knows", "Geen Driver", false},
    };
    for (const row& r : rows) {
        // Both values are set anew for each row, so no row depends on what the one before left
        // behind.
        reg.write_string(hive::current_user, key, "Driver", r.before);
        reg.write_string(hive::current_user, key, "DBQ", "/exchange/last.mdb");
        EXPECT_TRUE(tarnok::odbcaccess(reg, {driver}));
        EXPECT_EQ(reg.read_string(hive::current_user, key, "Driver"),
                  r.kept ? r.before : driver.string())
            << r.why;
        // Replacing the driver rewrites the source as a whole, so DBQ is emptied along with it.
        EXPECT_EQ(reg.read_string(hive::current_user, key, "DBQ"),
                  r.kept ? "/exchange/last.mdb" : "")
            << r.why;
    }
}

TEST_F(odbc_test, no_driver_found_writes_nothing)
{
    // The result is true here as well, so it does not tell the caller that a source exists; the
    // absent key does.
    EXPECT_TRUE(tarnok::odbcaccess(reg, {driver}));
    EXPECT_FALSE(reg.key_exists(hive::current_user, key));
}

} // namespace

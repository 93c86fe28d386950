// InitIcons of both builds into a temp folder of the test's own.
#include "control_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Gives each test a control and a cache folder of its own, found through XDG_CACHE_HOME. Tests put
// files in with `put`, call `InitIcons`, and look at the result with `listing` and `content`. The
// temporary folder is deleted with the fixture object, after `TearDown`.
class icons : public control_test
{
protected:
    void SetUp() override
    {
        control_test::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The temp folder lies in the user's cache folder.
        setenv("XDG_CACHE_HOME", dir.path().toStdString().c_str(), 1);
        // Created beforehand, because `listing` throws on a folder that does not exist.
        fs::create_directories(temp());
    }
    void TearDown() override
    {
        unsetenv("XDG_CACHE_HOME");
        control_test::TearDown();
    }
    fs::path temp() const { return fs::path(dir.path().toStdString()) / "tarnok" / "temp"; }
    fs::path file(const char* name) const { return temp() / name; }
    std::vector<std::string> listing() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(temp()))
            out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting allows comparison with a fixed list, which must
        // be sorted as well.
        std::sort(out.begin(), out.end());
        return out;
    }
    void put(const char* name, const char* content)
    {
        // The file is closed when `f` leaves the scope, so its content is on disk when the control
        // looks for it.
        QFile f(QString::fromStdString(file(name).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    std::string content(const char* name) const
    {
        QFile f(QString::fromStdString(file(name).string()));
        // A file that cannot be opened reads as empty, so `depth_of` gives 0 for it and the check
        // fails without a crash.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    bool edit() const { return GetParam() == which::edit; }

    QTemporaryDir dir;
};

// Bits per pixel as the file's header says.
int depth_of(const std::string& bmp)
{
    // A BMP header keeps the depth in bytes 28 and 29, low byte first. The size test makes sure
    // both are there, and the low byte is enough for depths such as 4 and 8.
    return bmp.size() > 29 ? static_cast<unsigned char>(bmp[28]) : 0;
}

struct pixel_case
{
    const char* file;
    int x, y;
    QColor colour;
    const char* what;
};

TEST_P(icons, the_bitmaps_match_their_table)
{
    control->InitIcons();
    std::vector<std::string> want = {"checked2.bmp", "formule.bmp", "min.bmp",
                                     "plus.bmp",     "sheet.bmp",   "unchecked2.bmp"};
    // Position 2 keeps the list sorted: `geenformule.bmp` comes after `formule.bmp` and before
    // `min.bmp`.
    if (edit()) want.insert(want.begin() + 2, "geenformule.bmp");
    ASSERT_EQ(listing(), want);

    struct size_case
    {
        const char* file;
        QSize size;
        int depth;
    };
    const size_case sizes[] = {{"checked2.bmp", {11, 10}, 8},   {"unchecked2.bmp", {11, 10}, 8},
                               {"formule.bmp", {10, 10}, 4},    {"sheet.bmp", {10, 10}, 4},
                               {"plus.bmp", {9, 9}, 4},         {"min.bmp", {9, 9}, 4},
                               {"geenformule.bmp", {10, 10}, 4}};
    for (const size_case& c : sizes) {
        // The viewer does not write this picture, so there is nothing to measure.
        if (!edit() && std::string(c.file) == "geenformule.bmp") continue;
        const QImage image(QString::fromStdString(file(c.file).string()));
        EXPECT_EQ(image.size(), c.size) << c.file;
        // Read from the raw bytes, because QImage holds a 4-bit picture with 8 bits per pixel and
        // would hide the difference.
        EXPECT_EQ(depth_of(content(c.file)), c.depth) << c.file;
    }

    const QColor navy(0, 0, 128), teal(0, 64, 64), white(255, 255, 255), dark_red(128, 0, 0),
        green(0, 128, 0), grey(128, 128, 128), silver(192, 192, 192), black(0, 0, 0);
    // Points are chosen on both sides of an edge where possible: in `formule.bmp` x 5 is the last
    // column of the upper bar and x 6 is already white. In `checked2.bmp` 10, 9 is the far corner
    // of the 11 by 10 picture.
    const pixel_case pixels[] = {
        {"checked2.bmp", 0, 0, navy, "frame"},
        {"checked2.bmp", 10, 9, navy, "frame"},
        {"checked2.bmp", 4, 6, teal, "check mark"},
        {"checked2.bmp", 1, 1, white, "inside"},
        {"unchecked2.bmp", 0, 5, navy, "frame"},
        {"unchecked2.bmp", 4, 6, white, "empty"},
        {"formule.bmp", 0, 3, dark_red, "upper bar"},
        {"formule.bmp", 5, 4, dark_red, "upper bar"},
        {"formule.bmp", 6, 3, white, "bars are 6 wide"},
        {"formule.bmp", 2, 5, white, "between the bars"},
        {"formule.bmp", 0, 7, dark_red, "lower bar"},
        {"formule.bmp", 0, 8, white, "below the bars"},
        {"sheet.bmp", 0, 0, green, "outer square"},
        {"sheet.bmp", 1, 1, white, "inner frame"},
        {"sheet.bmp", 2, 2, silver, "diagonal"},
        {"sheet.bmp", 3, 2, green, "field"},
        {"plus.bmp", 0, 0, grey, "frame"},
        {"plus.bmp", 4, 2, black, "vertical stroke"},
        {"plus.bmp", 6, 4, black, "horizontal stroke"},
        {"plus.bmp", 1, 1, white, "inside"},
        {"min.bmp", 2, 4, black, "stroke"},
        {"min.bmp", 4, 2, white, "no vertical stroke"},
    };
    for (const pixel_case& c : pixels) {
        const QImage image(QString::fromStdString(file(c.file).string()));
        EXPECT_EQ(image.pixelColor(c.x, c.y), c.colour) << c.file << " " << c.what;
    }
    // Checked apart from the shared table, since only the edit build writes this file.
    if (edit()) {
        const QImage cross(QString::fromStdString(file("geenformule.bmp").string()));
        EXPECT_EQ(cross.pixelColor(0, 3), dark_red);
        EXPECT_EQ(cross.pixelColor(6, 3), dark_red);
        EXPECT_EQ(cross.pixelColor(3, 5), dark_red);
        EXPECT_EQ(cross.pixelColor(8, 5), white);
        EXPECT_EQ(cross.pixelColor(3, 1), white);
    }
}

TEST_P(icons, none_of_the_six_while_unchecked2_exists)
{
    // The content is no bitmap: the mere presence of the file makes `InitIcons` skip the whole
    // group of six. `geenformule.bmp` is decided separately, so the edit build still writes it.
    put("unchecked2.bmp", "old");
    control->InitIcons();
    std::vector<std::string> want = {"unchecked2.bmp"};
    if (edit()) want.insert(want.begin(), "geenformule.bmp");
    EXPECT_EQ(listing(), want);
    EXPECT_EQ(content("unchecked2.bmp"), "old");
}

TEST_P(icons, existing_files_are_never_overwritten)
{
    put("formule.bmp", "mine");
    put("geenformule.bmp", "mine too");
    control->InitIcons();
    EXPECT_EQ(content("formule.bmp"), "mine");
    EXPECT_EQ(content("geenformule.bmp"), "mine too");
    // Seven in both builds: the viewer writes no `geenformule.bmp`, but the one put there by the
    // test counts.
    EXPECT_EQ(listing().size(), 7u);
    // A second call finds everything in place and writes nothing.
    const auto first = fs::last_write_time(file("sheet.bmp"));
    control->InitIcons();
    EXPECT_EQ(fs::last_write_time(file("sheet.bmp")), first);
}

// The pictures were left in the temp folder after every window had closed.
TEST_P(icons, what_the_controls_wrote_goes_with_the_last_of_them)
{
    put("formule.bmp", "mine");
    // Loading the same library again gives the copy already in the process, so both controls share
    // its static data.
    QLibrary lib(QString::fromUtf8(library_path(GetParam())));
    ASSERT_TRUE(lib.load());
    auto create =
        reinterpret_cast<viewctl::create_window_function>(lib.resolve("zp_create_window"));
    auto second_parent = std::make_unique<QWidget>();
    viewctl::zpwindow* second = create(second_parent.get());
    control->InitIcons();
    second->InitIcons();
    // The count includes the `formule.bmp` put there by the test, which neither control replaces.
    const std::size_t all = edit() ? 7 : 6;
    EXPECT_EQ(listing().size(), all);
    // Deleting the parent deletes the second control with it, while the fixture's control stays
    // open.
    second_parent.reset();
    EXPECT_EQ(listing().size(), all) << "a control is still open";
    parent.reset();
    // The control went with its parent; with a null pointer `TearDown` does not call into the
    // deleted object.
    control = nullptr;
    // Removal covers only the files the controls wrote themselves. `formule.bmp` was there before
    // the first `InitIcons`, so it has to remain, with its content untouched.
    EXPECT_EQ(listing(), std::vector<std::string>{"formule.bmp"});
    EXPECT_EQ(content("formule.bmp"), "mine") << "what the user put there stays";
}

INSTANTIATE_TEST_SUITE_P(builds, icons, ::testing::Values(which::edit, which::viewer), build_name);

} // namespace

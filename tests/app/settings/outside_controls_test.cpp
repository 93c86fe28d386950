/*
 * Checks how the availability of optional controls is worked out from a control_layers
 * description, first name by name through testocx, then as a set of switches written by
 * testcontrols. The fixture points the layers at a temporary program folder and lets the
 * dictionary answer yes. Tests change flags, callbacks or files in that folder and ask again with
 * the same layers, so an answer must follow their present state and not that of an earlier call.
 */
#include "app/settings/outside_controls.h"

#include "app/settings/rawglobals.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;

struct controls_test : ::testing::Test
{
    // Lives as long as the fixture, and the test framework builds a new fixture for each test, so
    // a marker file from one test never reaches another.
    QTemporaryDir dir;
    tarnok::control_layers layers;
    controls_test()
    {
        layers.program_folder = dir.path().toStdString();
        layers.dictionary = [] { return true; };
    }
};

struct control_row
{
    const char* file;
    bool with_layers; // every layer built, the dictionary and the view control there
    bool answer;
};

class control_answers : public controls_test, public ::testing::WithParamInterface<control_row>
{
};

TEST_P(control_answers, come_from_the_layers)
{
    const control_row& row = GetParam();
    layers.print_surface = layers.pdf = layers.sheet_grid = layers.zip = row.with_layers;
    layers.dictionary = [&] { return row.with_layers; };
    layers.zpedit = [&] { return row.with_layers; };
    EXPECT_EQ(tarnok::testocx(row.file, layers), row.answer) << row.file;
}

// Two rows for one file, false and true, show that it depends on a layer; the first four files are
// there with all layers off.
INSTANTIATE_TEST_SUITE_P(
    table, control_answers,
    ::testing::Values(
        control_row{"COMDLG32.OCX", false, true},
        control_row{"comctl32.ocx", false, true}, // compared in upper case
        control_row{"MSCOMCTL.OCX", false, true}, control_row{"MSCOMCT2.OCX", false, true},
        control_row{"WSPELL.OCX", false, false}, control_row{"WSPELL.OCX", true, true},
        control_row{"VSPRINT8.OCX", false, false}, control_row{"VSPRINT8.OCX", true, true},
        control_row{"VSPDF8.OCX", true, true}, control_row{"FLEXCELL.OCX", false, false},
        control_row{"FLEXCELL.OCX", true, true}, control_row{"POLARZIPLIGHT.DLL", true, true},
        control_row{"ZPEDIT.OCX", false, false}, control_row{"ZPEDIT.OCX", true, true},
        control_row{"RAWBOOT.DLL", true, false}, control_row{"BCCOM.DLL", true, false},
        control_row{"TARNOKNET.DLL", true, false},
        control_row{"ELDERS.DLL", true, false})); // found nowhere

TEST_F(controls_test, the_marker_file_switches_the_common_dialog_off)
{
    EXPECT_TRUE(tarnok::testocx("COMDLG32.OCX", layers));
    std::ofstream(layers.program_folder / "GEENCOMDLG32.TMP").put('x');
    EXPECT_FALSE(tarnok::testocx("COMDLG32.OCX", layers));
}

TEST_F(controls_test, another_name_tells_that_the_file_is_present)
{
    EXPECT_FALSE(tarnok::testocx("extra.dll", layers));
    std::ofstream(layers.program_folder / "Extra.DLL").put('x');
    EXPECT_TRUE(tarnok::testocx("extra.dll", layers));
    // An empty name joined to the program folder gives the folder itself, which exists, so it has
    // to be refused separately.
    EXPECT_FALSE(tarnok::testocx("", layers));
}

TEST_F(controls_test, the_answers_set_the_switches_and_their_consequences)
{
    tarnok::rawglobals g("common", {});
    // These switches start opposite to the values expected after the call, so the checks prove
    // that testcontrols writes them.
    g.isnietgeziptopslaan = false;
    g.isadmi3 = g.meetstaat = true;
    g.isbootinlezen = true;
    tarnok::testcontrols(g, layers);
    EXPECT_TRUE(g.comdlg32);
    EXPECT_TRUE(g.wspell);
    EXPECT_FALSE(g.vsview);
    EXPECT_FALSE(g.pdf);
    EXPECT_FALSE(g.zip);
    EXPECT_TRUE(g.isnietgeziptopslaan) << "no ZIP: saved unpacked";
    EXPECT_FALSE(g.flexcell);
    EXPECT_FALSE(g.isadmi3);
    EXPECT_FALSE(g.meetstaat);
    EXPECT_FALSE(g.zpedit);
    EXPECT_FALSE(g.isbootinlezen);

    layers.print_surface = layers.sheet_grid = layers.zip = true;
    layers.pdf = true;
    // The first call changed these three. They are set anew because testcontrols is now expected
    // to leave them as they are.
    g.isnietgeziptopslaan = false;
    g.isadmi3 = g.meetstaat = true;
    layers.zpedit = [] { return true; };
    tarnok::testcontrols(g, layers);
    EXPECT_TRUE(g.vsview && g.pdf && g.zip && g.flexcell && g.zpedit);
    EXPECT_FALSE(g.isnietgeziptopslaan);
    EXPECT_TRUE(g.isadmi3 && g.meetstaat);

    layers.print_surface = false;
    tarnok::testcontrols(g, layers);
    EXPECT_FALSE(g.pdf) << "PDF only with the print control";
}

} // namespace

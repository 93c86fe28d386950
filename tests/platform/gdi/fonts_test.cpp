#include "platform/gdi/fonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPaintDevice>

#include <gtest/gtest.h>

namespace {

class fonts : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QCoreApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "gdi_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
};

struct mapping_case
{
    const char* windows;
    const char* family;
};

class font_mapping : public fonts, public testing::WithParamInterface<mapping_case>
{
};

TEST_P(font_mapping, windows_names_map_to_installed_families)
{
    EXPECT_EQ(gdi::family_for(GetParam().windows), QString::fromLatin1(GetParam().family));
    // The family really is installed, not substituted by fontconfig.
    EXPECT_EQ(QFontInfo(gdi::font(GetParam().windows, 10)).family(),
              QString::fromLatin1(GetParam().family));
}

INSTANTIATE_TEST_SUITE_P(
    names, font_mapping,
    testing::Values(mapping_case{"Arial", "Liberation Sans"},
                    mapping_case{"helvetica", "Liberation Sans"},
                    mapping_case{"  ARIAL ", "Liberation Sans"},
                    mapping_case{"Arial Narrow", "Liberation Sans Narrow"},
                    mapping_case{"Times New Roman", "Liberation Serif"},
                    mapping_case{"Courier New", "Liberation Mono"},
                    mapping_case{"Tahoma", "DejaVu Sans"}, mapping_case{"Verdana", "DejaVu Sans"},
                    mapping_case{"Lucida Sans", "DejaVu Sans"},
                    mapping_case{"DejaVu Serif", "DejaVu Serif"}, // installed: used as named
                    mapping_case{"Geen Bestaand Lettertype", "Liberation Sans"},
                    mapping_case{"", "Liberation Sans"}));

TEST_F(fonts, every_mapped_family_is_installed)
{
    EXPECT_TRUE(gdi::missing_families().empty());
}

TEST_F(fonts, sizes_are_points_at_96_dpi)
{
    const QFont f = gdi::font("Arial", 12, true, true, true, true);
    EXPECT_EQ(QFontInfo(f).pixelSize(), 16);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    // Arial's "a" is 0.556 em wide; unhinted, so at 12 pt exactly that share of 16 px.
    EXPECT_NEAR(gdi::text_width(gdi::font("Arial", 12), "a"), 0.556 * 16, 0.02);
    EXPECT_EQ(gdi::reference_device()->logicalDpiX(), gdi::logical_dpi);
    // Fractional pixel sizes become whole ones, as GDI makes them: 10 pt is 13 px.
    EXPECT_EQ(QFontInfo(gdi::font("Arial", 10)).pixelSize(), 13);
    EXPECT_NEAR(gdi::text_width(gdi::font("Arial", 10), "a"), 0.556 * 13, 0.02);
}

TEST_F(fonts, no_kerning_so_widths_add_up)
{
    const QFont f = gdi::font("Times New Roman", 10);
    EXPECT_DOUBLE_EQ(gdi::text_width(f, "AV"), gdi::text_width(f, "A") + gdi::text_width(f, "V"));
}

} // namespace

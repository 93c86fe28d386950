#include "platform/gdi/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>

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

TEST_F(fonts, century_gothic_takes_a_face_whose_voucher_labels_fit_their_gaps)
{
    // fonts-urw-base35 is one of the packages of the set-up.
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("URW Gothic")));
    const QString family = gdi::family_for("Century Gothic");
    EXPECT_EQ(family, gdi::family_for(" century gothic"));
    ASSERT_TRUE(family == QLatin1String("URW Gothic") || family == QLatin1String("DejaVu Sans"))
        << family.toStdString();
    // Not substituted (a second foundry of the face may follow its name in brackets).
    EXPECT_TRUE(QFontInfo(gdi::font("Century Gothic", 10)).family().startsWith(family));
    if (family != QLatin1String("URW Gothic")) return;
    const QFont f = gdi::font("Century Gothic", 10);
    const std::pair<const char*, double> gaps[] = {
        {"Telefoon", 1000}, {"Telefax", 1000}, {"Contactpersoon:", 1700}, {"Termijnnummer:", 1700}};
    for (const auto& [label, twips] : gaps)
        EXPECT_LT(gdi::text_width(f, QString::fromLatin1(label)) * gdi::twips_per_pixel, twips)
            << label;
}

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

// Glyphs and their positions of a one-line layout, to compare two fonts by.
QString laid_out(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font, gdi::reference_device());
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QString out;
    for (const QGlyphRun& run : line.glyphRuns()) {
        out += run.rawFont().familyName() + ':';
        const auto glyphs = run.glyphIndexes();
        const auto positions = run.positions();
        for (int i = 0; i < glyphs.size(); ++i)
            out += QString::asprintf(" %u@%.6f", glyphs[i], positions[i].x());
    }
    for (int i = 0; i <= text.size(); ++i)
        out += QString::asprintf(" %.6f", line.cursorToX(i));
    return out;
}

// Layout without shaping is only a speed-up: a font package with ligatures (which
// DejaVu Sans has) would change glyphs and widths, and so the line breaks.
TEST_F(fonts, unshaped_plain_latin_lays_out_as_shaped)
{
    QString plain;
    for (char16_t c = 0; c < 0x2200; ++c)
        if (gdi::is_plain_latin(c)) plain += QChar(c);
    ASSERT_EQ(plain.size(), 0x7F - 0x20 + 0x100 - 0xA0 - 1 + 27 + 2); // + tab, line separator
    // Every character after and before the letters that start and end ligatures.
    QString text = QStringLiteral("ffi ffl fft ff fi fl ft st ct Th ij IJ ");
    for (QChar c : plain)
        text += QStringLiteral("f") + c + QStringLiteral("i") + c + QStringLiteral("l ");
    for (const char* name : {"Arial", "Arial Narrow", "Times New Roman", "Courier New"})
        for (int style = 0; style < 4; ++style) {
            const QFont shaped = gdi::font(name, 9, style & 1, style & 2);
            const QFont unshaped = gdi::unshaped(shaped);
            ASSERT_TRUE(unshaped.styleStrategy() & QFont::PreferNoShaping);
            EXPECT_EQ(laid_out(text, unshaped), laid_out(text, shaped)) << name << " " << style;
        }
    const QFont ligatures = gdi::font("Tahoma", 9);
    EXPECT_EQ(gdi::unshaped(ligatures), ligatures);
}

} // namespace

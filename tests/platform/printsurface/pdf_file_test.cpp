/*
 * Draws short documents with print_control, saves them with save_pdf and inspects the result from
 * outside, with the PDF command-line tools and with QPDF. The tests also watch the target folder:
 * a successful save replaces the target and leaves no extra files, while a failed one keeps what
 * was there. save_pdf returns an empty string for success and otherwise the error text. The Qt
 * application must exist before anything is drawn, so each test starts with ensure_gui_app.
 */
#include "platform/printsurface/pdf_file.h"
#include "platform/printsurface/print_control.h"
#include "tests/platform/rtf/gui_app.h"
#include "tests/platform/printsurface/pdf_tools.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace printsurface;

namespace {

// Positions are in twips, 1440 to the inch. Each text is a single word, so the words found in the
// PDF can be matched to pages one to one.
document pages_with_text(int count, const std::string& font)
{
    print_control c;
    c.font.name = font;
    c.start_doc();
    for (int n = 1; n <= count; ++n) {
        // start_doc already gives the first page; calling new_page for it too would put a blank
        // page in front.
        if (n > 1) c.new_page();
        c.current_x = 1440;
        c.current_y = 1440;
        c.draw_text("Pagina" + std::to_string(n));
        c.draw_line(1440, 2000, 8000, 2000);
    }
    c.end_doc();
    return c.pages();
}

std::vector<std::string> files_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    return names;
}

} // namespace

TEST(pdf_file, a_reader_finds_the_pages_the_info_and_embedded_fonts)
{
    ensure_gui_app();
    QTemporaryDir dir;
    const std::string target = (fs::path(dir.path().toStdString()) / "staat.pdf").string();
    document doc = pages_with_text(3, "Arial");
    {
        // The landscape page comes from a control of its own and is appended to the first
        // document, so one file holds both orientations and two requested fonts.
        print_control c;
        c.font.name = "Tahoma";
        c.orientation = 1;
        c.start_doc();
        c.draw_text("Liggend");
        c.end_doc();
        doc.pages().push_back(c.pages().pages().front());
    }
    // The info is given as author, title and subject. The accented subject shows that text outside
    // ASCII survives.
    ASSERT_EQ(save_pdf(doc, target, {"jansen", "Bestek", "B-2024-07 één"}), "");

    auto info = pdf_tools::info(target);
    EXPECT_EQ(info["Pages"], "4");
    EXPECT_EQ(info["Title"], "Bestek");
    EXPECT_EQ(info["Author"], "jansen");
    EXPECT_EQ(info["Subject"], "B-2024-07 één");
    EXPECT_NE(info["Page size"].find("(A4)"), std::string::npos) << info["Page size"];
    {
        // Its cross-reference tables and the info added to them read as written: no repair.
        QPDF pdf;
        // This only keeps warnings off the output; anyWarnings below still sees them.
        pdf.setSuppressWarnings(true);
        pdf.processFile(target.c_str());
        QPDFObjectHandle dict = pdf.getTrailer().getKey("/Info");
        EXPECT_EQ(dict.getKey("/Author").getUTF8Value(), "jansen");
        EXPECT_EQ(dict.getKey("/Subject").getUTF8Value(), "B-2024-07 \xc3\xa9\xc3\xa9n");
        EXPECT_EQ(dict.getKey("/Title").getUTF8Value(), "Bestek");
        EXPECT_EQ(pdf.getAllPages().size(), 4u);
        // QPDF reads objects when they are needed. Asking for all of them makes damage anywhere in
        // the file show up as a warning.
        pdf.getAllObjects();
        EXPECT_FALSE(pdf.anyWarnings());
    }

    const auto fonts = pdf_tools::fonts(target);
    ASSERT_FALSE(fonts.empty());
    for (const auto& f : fonts) {
        EXPECT_TRUE(f.embedded) << f.name;
        // Arial and Tahoma were asked for, but the embedded fonts must come from the free families
        // that take their place.
        EXPECT_TRUE(f.name.find("Liberation") != std::string::npos ||
                    f.name.find("DejaVu") != std::string::npos)
            << f.name;
    }
    const auto words = pdf_tools::words(target);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[2].text, "Pagina3");
    EXPECT_EQ(words[2].page, 3);
    // 1440 twips from the left is 72 points.
    EXPECT_NEAR(words[0].x_min, 72, 1);
    EXPECT_EQ(words[3].text, "Liggend");
    // The target stands alone: no temporary file is left beside it.
    EXPECT_EQ(files_in(dir.path().toStdString()), std::vector<std::string>{"staat.pdf"});
}

TEST(pdf_file, an_existing_target_is_replaced_only_by_a_complete_file)
{
    ensure_gui_app();
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string target = (folder / "uit.pdf").string();
    std::ofstream(target) << "oud";

    // Someone else's file with the name the old way of saving used is left alone.
    std::ofstream(target + ".TMP") << "van een ander";
    // The failure must come without touching the target, which still reads "oud" on the next line.
    EXPECT_NE(save_pdf(document(), target, {}), "") << "no pages is a failure";
    EXPECT_EQ(pdf_tools::run("cat '" + target + "'"), "oud");

    ASSERT_EQ(save_pdf(pages_with_text(2, "Arial"), target, {"a", "t", "s"}), "");
    EXPECT_EQ(pdf_tools::info(target)["Pages"], "2");
    EXPECT_EQ(pdf_tools::run("cat '" + target + ".TMP'"), "van een ander");
    auto names = files_in(folder);
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"uit.pdf", "uit.pdf.TMP"}));
    // Temporary files are commonly created readable by their owner alone; the saved PDF must not
    // keep such narrow rights.
    EXPECT_TRUE((fs::status(target).permissions() & fs::perms::others_read) != fs::perms::none);
}

TEST(pdf_file, an_unwritable_folder_is_reported)
{
    ensure_gui_app();
    QTemporaryDir dir;
    const fs::path missing = fs::path(dir.path().toStdString()) / "weg" / "uit.pdf";
    const std::string error = save_pdf(pages_with_text(1, "Arial"), missing, {});
    EXPECT_NE(error.find("kon niet worden gemaakt"), std::string::npos) << error;
    // The missing folder is not created on the way to the error.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

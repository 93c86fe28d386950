/*
 * Checks that a PDF drawn in parts and joined again equals the one made by a single writer: the
 * same page sizes, words, positions and pixels. A mixed report is saved both ways through
 * save_pdf, with pdf_split giving the number of parts and, where a test wants a fault, a
 * replacement for the function that writes one part. Each such fault must fail the whole save and
 * keep the old target. The last test looks at the planning before any drawing: how many parts a
 * document gets and at which pages they begin.
 */
#include "platform/printsurface/pdf_parts_p.h"
#include "platform/printsurface/print_control.h"
#include "platform/printsurface/replay.h"
#include "platform/rtf/rich_edit.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/platform/rtf/gui_app.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace printsurface;

namespace {

// A report's mix on every page: texts in several faces and styles, accented and Windows
// characters, lines, a filled rectangle, a logo, a rich-text line; some pages landscape,
// and pages of very unequal length.
document report(int count)
{
    rtf::rich_edit edit;
    edit.set_rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                 "\\f0\\fs20 Zand {\\cf1\\b verdicht} tot 95%\\par}");
    // The rich text is recorded once, and the same fragments are placed on each page below.
    const auto fragments =
        record_fragments([&](QPainter& p) { edit.draw_line(p, 0, QRectF(0, 0, 1000, 100), 1.0); });
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);

    print_control c;
    c.start_doc();
    for (int n = 1; n <= count; ++n) {
        if (n > 1) {
            // The orientation must be set before new_page, which starts the page with it. Pages 5,
            // 10, 15 and so on are landscape; page 1 never is.
            c.orientation = n % 5 == 0 ? 1 : 0;
            c.new_page();
        }
        c.draw_picture(logo, 600, 400, 1200, 600);
        // Pages 7, 14, 21 and so on carry 60 lines where the others have 3, so equal numbers of
        // pages are far from equal amounts of drawing.
        const int lines = n % 7 == 0 ? 60 : 3;
        for (int l = 0; l < lines; ++l) {
            c.current_x = 1440;
            // Lines are 240 twips apart. On a full page the last, number 59, starts at 1440 + 240
            // * 59 = 15600, above the rectangle at 16000.
            c.current_y = 1440 + 240 * l;
            c.font = {l % 3 == 0 ? "Times New Roman" : "Arial", 9.0 + l % 2, l % 4 == 1,
                      l % 5 == 2, false};
            c.draw_text("Post " + std::to_string(n) + "." + std::to_string(l));
            // The bytes c2 b3 are the UTF-8 form of the superscript three.
            c.draw_text(l % 2 ? " één € 12,50" : " m\xc2\xb3 grond");
            c.draw_line(1440, 1600 + 240 * l, 9000, 1600 + 240 * l);
        }
        c.brush_colour = 0xC0C0C0;
        c.draw_rectangle(1440, 16000, 4000, 16400);
        c.draw_rich_line(rich_line{1440, 15000, 15, fragments});
        c.font = {"Courier New", 8, false, false, true};
        c.current_x = 1440;
        c.current_y = 16500;
        c.draw_text("Bladnr. " + std::to_string(n) + " van " + std::to_string(count));
    }
    c.end_doc();
    return c.pages();
}

// What outside tools find in one saved file, gathered so that two files can be compared field by
// field.
struct saved
{
    std::string error;
    std::map<std::string, std::string> info;
    std::vector<pdf_tools::word_box> words;
    std::string sizes; // every page's size, as pdfinfo gives it
};

saved save(const document& doc, const fs::path& file, const pdf_split& split)
{
    saved s;
    s.error = save_pdf(doc, file, {"jansen", "Staat", "T-1"}, split);
    // After a failure the other fields stay empty, so callers check error before anything else.
    if (!s.error.empty()) return s;
    s.info = pdf_tools::info(file);
    s.words = pdf_tools::words(file);
    // The range runs far past the last page so that pdfinfo lists the sizes page by page; without
    // a range it gives only the first.
    s.sizes = pdf_tools::run("pdfinfo -f 1 -l 1000 " + pdf_tools::quoted(file) +
                             " | grep '^Page.*size:'");
    return s;
}

// A page as poppler renders it, at 30 dots per inch.
QImage pixels(const fs::path& file, int page)
{
    // pdftoppm adds the .png itself, and -singlefile keeps a page number out of the name.
    const fs::path png = file.parent_path() / "pagina";
    const std::string n = std::to_string(page);
    pdf_tools::run("pdftoppm -r 30 -singlefile -png -f " + n + " -l " + n + " " +
                   pdf_tools::quoted(file) + " " + pdf_tools::quoted(png));
    QImage image(QString::fromStdString(png.string() + ".png"));
    // The name is the same for each call. Removing the image means that a later rendering that
    // fails gives a null image and not the previous page.
    fs::remove(png.string() + ".png");
    return image;
}

// The names of the embedded font subsets, one for each descriptor in the file.
std::vector<std::string> subset_names(const fs::path& file)
{
    QPDF pdf;
    pdf.processFile(file.c_str());
    std::vector<std::string> names;
    // The descriptors are found by going through all objects, whichever page uses them. A subset's
    // name has a tag before the font name, as in ABCDEF+Name.
    for (QPDFObjectHandle& o : pdf.getAllObjects())
        if (o.isDictionary() && o.getKey("/Type").isNameAndEquals("/FontDescriptor"))
            names.push_back(o.getKey("/FontName").getName());
    return names;
}

} // namespace

TEST(pdf_parts, drawn_side_by_side_give_the_pages_and_words_of_one_writer)
{
    ensure_gui_app();
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const document doc = report(23);
    // One part with no writer of its own: the yardstick for the split files below.
    saved one = save(doc, folder / "een.pdf", {1, {}});
    ASSERT_EQ(one.error, "");
    ASSERT_EQ(one.info["Pages"], "23");
    ASSERT_FALSE(one.words.empty());
    // Two parts, parts of unequal length, and as many parts as pages.
    for (int parts : {2, 5, 23}) {
        const fs::path file = folder / ("delen" + std::to_string(parts) + ".pdf");
        saved split = save(doc, file, {parts, {}});
        ASSERT_EQ(split.error, "") << parts;
        EXPECT_EQ(split.info["Pages"], "23") << parts;
        EXPECT_EQ(split.info["Author"], "jansen");
        EXPECT_EQ(split.info["Title"], "Staat");
        EXPECT_EQ(split.info["Subject"], "T-1");
        EXPECT_EQ(split.sizes, one.sizes) << parts;
        // The loop below indexes both lists by the same i, so a different length has to stop the
        // test here.
        ASSERT_EQ(split.words.size(), one.words.size()) << parts;
        for (std::size_t i = 0; i < one.words.size(); ++i) {
            const auto &a = one.words[i], &b = split.words[i];
            // Text and page are asserted, since after one missing word all later ones would shift
            // and fail as well. Positions are only expected, so every deviation is shown.
            ASSERT_EQ(b.text, a.text) << parts << " word " << i;
            ASSERT_EQ(b.page, a.page) << parts << " " << a.text;
            EXPECT_DOUBLE_EQ(b.x_min, a.x_min) << parts << " " << a.text;
            EXPECT_DOUBLE_EQ(b.y_min, a.y_min) << parts << " " << a.text;
            EXPECT_DOUBLE_EQ(b.x_max, a.x_max) << parts << " " << a.text;
        }
        for (const auto& f : pdf_tools::fonts(file))
            EXPECT_TRUE(f.embedded) << parts << " " << f.name;
        // Each part embeds subsets of its own; no two of them go by the same tag.
        const std::vector<std::string> subsets = subset_names(file);
        EXPECT_GT(subsets.size(), 4u) << parts;
        // A set drops duplicates, so equal sizes mean that all names differ. Two subsets with one
        // name but different glyphs could be confused by a program that handles the file later.
        EXPECT_EQ(std::set<std::string>(subsets.begin(), subsets.end()).size(), subsets.size())
            << parts;
        // The same pixels: the first page, a landscape one and the last.
        for (int page : {1, 5, 23}) {
            // Page 5 is the landscape one. Only the first image is checked for null, because a
            // null second image would differ from it anyway.
            const QImage a = pixels(folder / "een.pdf", page), b = pixels(file, page);
            ASSERT_FALSE(a.isNull()) << page;
            EXPECT_EQ(a, b) << parts << " page " << page;
        }
    }
}

TEST(pdf_parts, a_part_that_fails_fails_the_file_and_leaves_the_old_one)
{
    ensure_gui_app();
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path target = folder / "staat.pdf";
    const document doc = report(12);
    // A way to spoil the parts. The writer gets the range from first up to but not including end,
    // and the fonts already resolved for the document.
    struct row
    {
        const char* why;
        pdf_split::part_writer write;
    };
    const row rows[] = {
        {"the writer reports a failure",
         [](const document& d, int first, int end, QIODevice& out, const resolved_fonts& f) {
             // The part that begins at page 0 succeeds, so one good part must not hide the failure
             // of the others.
             return first == 0 && write_pdf_pages(d, first, end, out, "", &f);
         }},
        {"the drawing throws",
         [](const document& d, int first, int end, QIODevice& out, const resolved_fonts& f) {
             // Only the last range ends at the page count. The exception must come back from
             // save_pdf as an error text and not escape to the caller.
             if (end == d.page_count()) throw std::bad_alloc();
             return write_pdf_pages(d, first, end, out, "", &f);
         }},
        {"a part is no PDF",
         [](const document& d, int first, int end, QIODevice& out, const resolved_fonts& f) {
             // The writer claims success here, so the fault can only be noticed when the part is
             // read for joining.
             if (first > 0) return out.write("%PDF-1.4\nafgebroken") > 0;
             return write_pdf_pages(d, first, end, out, "", &f);
         }},
        {"a part is cut short",
         [](const document& d, int first, int end, QIODevice& out, const resolved_fonts& f) {
             // The part is drawn in memory first, then two thirds of it are passed on. The start
             // looks right, but the end, where a PDF keeps its cross-reference and trailer, is
             // gone.
             QBuffer whole;
             whole.open(QIODevice::WriteOnly);
             if (!write_pdf_pages(d, first, end, whole, "", &f)) return false;
             const QByteArray pdf = whole.data();
             return out.write(first > 0 ? pdf.left(pdf.size() * 2 / 3) : pdf) > 0;
         }},
        {"a part has pages too few",
         [](const document& d, int first, int end, QIODevice& out, const resolved_fonts& f) {
             // These parts are sound PDFs in themselves; only comparing their page count with the
             // range asked for reveals the loss.
             return write_pdf_pages(d, first, first > 0 ? end - 1 : end, out, "", &f);
         }},
    };
    for (const row& r : rows) {
        // Written afresh for each row, so a target spoiled in one case cannot influence the next.
        std::ofstream(target) << "oud";
        // Three parts, because most of the faults act only on a part that begins after page 0.
        const std::string error = save_pdf(doc, target, {}, {3, r.write});
        EXPECT_NE(error.find("kon niet worden gemaakt"), std::string::npos) << r.why << error;
        EXPECT_TRUE(pdf_tools::run("cat " + pdf_tools::quoted(target)) == "oud")
            << r.why << ": the old file is replaced";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << r.why << ": no part is left beside it";
    }
}

TEST(pdf_parts, a_document_is_split_only_where_it_pays_and_by_what_is_drawn)
{
    ensure_gui_app();
    // hardware_concurrency may give 0 when the number is unknown; that counts as one thread.
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    auto blank = [](int pages) {
        document d;
        for (int n = 0; n < pages; ++n)
            d.add_page(a4_short, a4_long);
        return d;
    };
    EXPECT_EQ(pdf_part_count(blank(30)), 1);
    // Splitting follows the threads but stops at eight: four threads give 4 parts, sixteen give 8.
    EXPECT_EQ(pdf_part_count(blank(1000)), std::min(threads, 8));

    // Pages of very unequal drawing: each range begun after the last, none drawing much
    // more than its share.
    const document doc = report(40);
    auto drawing = [&](int first, int end) {
        std::size_t ops = 0;
        // Each page counts one more than its operations, so that a blank page has weight too.
        for (int n = first; n < end; ++n)
            ops += doc.pages()[std::size_t(n)].operations.size() + 1;
        return ops;
    };
    std::size_t longest = 0;
    for (int n = 0; n < 40; ++n)
        longest = std::max(longest, drawing(n, n + 1));
    // 40 asks for as many parts as there are pages and 60 for more, which must be held to 40 at
    // most.
    for (int parts : {1, 3, 8, 40, 60}) {
        const std::vector<int> starts = part_starts(doc, parts);
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.front(), 0);
        EXPECT_LE(int(starts.size()), std::min(parts, 40)) << parts;
        if (parts == 3) {
            EXPECT_EQ(starts.size(), 3u);
        }
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const int end = i + 1 < starts.size() ? starts[i + 1] : 40;
            // Each range holds at least one page and the starts rise strictly, so no page is drawn
            // twice and no part is empty.
            ASSERT_LT(starts[i], end) << parts;
            // A page cannot be divided, so a range may exceed its equal share by at most the
            // heaviest page. With 4000 in total, 8 parts and a heaviest page of 200, the bound
            // would be 500 + 200 = 700.
            EXPECT_LE(drawing(starts[i], end), drawing(0, 40) / std::size_t(parts) + longest)
                << parts << " part " << i;
        }
    }
}

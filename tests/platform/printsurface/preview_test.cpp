// Runs under Xvfb with the xcb platform: the preview is a real window on an X server.

#include "platform/printsurface/preview.h"
#include "platform/printsurface/print_control.h"
#include "platform/printsurface/printing.h"
#include "tests/platform/printsurface/pdf_tools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One QApplication serves the whole test program. Qt keeps references to argc and argv for as long
// as the application lives, so they are static like the pointer. The object is never deleted,
// which leaves no Qt teardown to run during static destruction.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "printsurface_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// start_doc already opens page 1, so new_page is called from the second page on; calling it at n =
// 1 would give four pages. The position is set again for each page because draw_text moves
// current_x on.
void draw_three_pages(printsurface::print_control& c)
{
    c.start_doc();
    for (int n = 1; n <= 3; ++n) {
        if (n > 1) c.new_page();
        c.current_x = c.current_y = 1440;
        c.draw_text("Pagina" + std::to_string(n));
    }
    c.end_doc();
}

printsurface::document three_pages()
{
    printsurface::print_control c;
    draw_three_pages(c);
    return c.pages();
}

TEST(preview_window, shows_the_pages_keeps_the_page_asked_within_the_count_and_closes_on_escape)
{
    application();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb")
        << "run on an X server (tests/x11/own_display.sh)";
    // The preview receives the address of doc. Declared before the preview, doc is destroyed after
    // it.
    const printsurface::document doc = three_pages();
    printsurface::preview preview;
    std::vector<std::pair<int, int>> shown;
    preview.on_page_changed = [&](int page, int count) { shown.emplace_back(page, count); };
    bool closed = false;
    preview.on_escape = [&] { closed = true; };
    preview.resize(800, 600);
    preview.set_document(&doc);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.page_count(), 3);

    // Pages count from 1 and a request outside the count goes to the nearest end: of three pages,
    // 50 shows 3 and 0 shows 1. The callback reports the page reached, not the one asked for.
    for (auto [asked, page] : {std::pair{2, 2}, {50, 3}, {0, 1}}) {
        preview.set_current_page(asked);
        EXPECT_EQ(preview.current_page(), page) << asked;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), std::make_pair(page, 3)) << asked;
    }
    for (int mode : {4, 2, 1, 0, 3}) {
        preview.set_zoom(mode, 150);
        QApplication::processEvents();
        EXPECT_EQ(preview.page_count(), 3) << mode;
    }
    // The key goes to the widget holding the focus, which may be a child of the preview; without
    // one it goes to the preview itself.
    QTest::keyClick(preview.focusWidget() ? preview.focusWidget() : &preview, Qt::Key_Escape);
    EXPECT_TRUE(closed);
}

TEST(preview_window, printing_a_page_range_prints_only_those_pages)
{
    application();
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/print.pdf").toStdString();
    printsurface::print_request request;
    // Both ends of the range are included: 2 to 3 gives a file of two pages.
    request.first = 2;
    request.last = 3;
    request.dialog = false;
    request.output_file = file;
    request.duplex = 3;
    ASSERT_EQ(printsurface::print_document(three_pages(), request),
              printsurface::print_outcome::printed);
    EXPECT_EQ(pdf_tools::info(file)["Pages"], "2");
    const auto words = pdf_tools::words(file);
    // Each page holds one text without spaces, so pdftotext reports one word per page. The size is
    // asserted because the lines below index the list.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Pagina2");
    EXPECT_EQ(words[1].text, "Pagina3");
}

// A print whose file cannot be written was answered as printed.
TEST(preview_window, a_print_file_that_cannot_be_written_is_no_print)
{
    application();
    QTemporaryDir dir;
    printsurface::print_request request;
    request.dialog = false;
    // The folder "geen map" is not made, so the file cannot be opened there, not even by root.
    request.output_file = (dir.path() + "/geen map/print.pdf").toStdString();
    EXPECT_EQ(printsurface::print_document(three_pages(), request),
              printsurface::print_outcome::failed);
}

} // namespace

namespace {

// The dark pixels of the preview showing page n.
int ink_on(printsurface::preview& preview, int n)
{
    preview.set_current_page(n);
    for (int k = 0; k < 5; ++k) {
        QApplication::processEvents();
        QTest::qWait(30);
    }
    // The whole widget is counted, including what surrounds the page, so counts compare only
    // between shots of the same window size.
    const QImage shot = preview.grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    return dark;
}

// An overlay pass while page 1 is shown reaches the pages not in view, also when page 1
// itself is not marked.
TEST(preview_window, marks_laid_on_pages_not_in_view_show_when_they_are_paged_to)
{
    application();
    printsurface::print_control c;
    printsurface::preview preview;
    printsurface::show_in(preview, c);
    draw_three_pages(c);
    preview.resize(600, 800);
    // The preview points at the control's own document, so overlays drawn later change the pages
    // it holds.
    preview.set_document(&c.pages());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    std::vector<int> before;
    for (int n = 1; n <= 3; ++n)
        before.push_back(ink_on(preview, n));
    c.set_preview_page(1);
    for (int n = 2; n <= 3; ++n) {
        ASSERT_TRUE(c.start_overlay(n));
        c.current_x = 1440;
        c.current_y = 4000;
        c.draw_text("(KOPIE) (KOPIE) (KOPIE)");
        c.end_overlay();
    }
    for (int n = 3; n >= 2; --n)
        EXPECT_GT(ink_on(preview, n), before[std::size_t(n - 1)]) << "page " << n;
    // Exactly equal: the unmarked page must draw as it did before the pass.
    EXPECT_EQ(ink_on(preview, 1), before[0]);
}

} // namespace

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

QApplication& application()
{
    static int argc = 1;
    static char name[] = "printsurface_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

printsurface::document three_pages()
{
    printsurface::print_control c;
    c.start_doc();
    for (int n = 1; n <= 3; ++n) {
        if (n > 1) c.new_page();
        c.current_x = c.current_y = 1440;
        c.draw_text("Pagina" + std::to_string(n));
    }
    c.end_doc();
    return c.pages();
}

TEST(preview_window, shows_the_pages_keeps_the_page_asked_within_the_count_and_closes_on_escape)
{
    application();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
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
    QTest::keyClick(preview.focusWidget() ? preview.focusWidget() : &preview, Qt::Key_Escape);
    EXPECT_TRUE(closed);
}

TEST(preview_window, printing_a_page_range_prints_only_those_pages)
{
    application();
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/print.pdf").toStdString();
    printsurface::print_request request;
    request.first = 2;
    request.last = 3;
    request.dialog = false;
    request.output_file = file;
    request.duplex = 3;
    ASSERT_TRUE(printsurface::print_document(three_pages(), request));
    EXPECT_EQ(pdf_tools::info(file)["Pages"], "2");
    const auto words = pdf_tools::words(file);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Pagina2");
    EXPECT_EQ(words[1].text, "Pagina3");
}

} // namespace

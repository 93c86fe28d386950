// Fuzz target of the rich-edit object: any text loads, lays out at any width, answers
// every line query within the text and draws; edits keep the text well formed.
// Built by build_rtf_fuzz.sh edit.

#include "platform/rtf/rich_edit.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void check_lines(const rtf::rich_edit& e)
{
    const int n = e.line_count();
    check(n >= 1);
    long next = 0;
    for (int i = 0; i < n; ++i) {
        const long start = e.line_index(i);
        check(start >= next && start <= e.length());
        check(start + e.line_length(i) <= e.length());
        next = start + e.line_length(i);
    }
    check(e.line_index(n) == -1);
    for (long p = 0; p <= e.length(); ++p) {
        const int line = e.line_from_char(p);
        check(line >= 0 && line < n);
        const double x = e.x_from_char(p);
        check(x == x); // not NaN
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Qt drops unused font engines on a timer, which needs the event loop to run.
    static int runs = 0;
    if (++runs % 256 == 0) QCoreApplication::processEvents();
    if (size < 2) return 0;
    const std::string_view in(reinterpret_cast<const char*>(data) + 2, size - 2);
    rtf::rich_edit e;
    e.set_rtf(in);
    e.set_wrap_width(data[0] * 4 - 20.0);
    check_lines(e);

    // Glyph caches of huge fonts take hundreds of megabytes until Qt drops them, so only
    // texts of sizes a document uses are drawn.
    bool small = true;
    for (long i = 0; i < e.length(); ++i)
        small = small && e.content().format_at(i).half_points <= 144;
    if (small) {
        static QImage image(200, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        for (int i = 0; i < e.line_count() && i < 50; ++i)
            e.draw_line(painter, i, QRectF(0, 0, 200, 20), 0.5 + data[1] % 3);
    }

    const long len = e.length();
    e.select(static_cast<long>(data[1]) % (len + 1), static_cast<long>(size % 17) - 3);
    e.set_sel_hidden(data[0] & 1);
    e.set_sel_hanging_indent(data[1] % 50);
    e.set_sel_tabs({double(data[0] % 100), 30});
    e.set_sel_numbering(static_cast<rtf::numbering>(data[1] % 7));
    e.replace_selection(size % 3 ? "x\r\ny\tz" : "");
    check_lines(e);
    e.set_rtf(e.rtf());
    check_lines(e);
    return 0;
}

// Laying out and drawing typical item texts at the 9.1 cm text column, the way the grid
// and the print engine use the rich-edit object: load a text, wrap it, draw each line.

#include "platform/rtf/reader.h"
#include "platform/rtf/rich_edit.h"
#include "platform/rtf/writer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int text_count = 10000;
const double column_width = 9.1 / 2.54 * 96;

// Item texts of the kinds a document holds: catalogue text with fill-in fields in the
// locked and edit colours, hidden instruction runs, a second paragraph now and then.
std::vector<std::string> item_texts()
{
    static const char* const words[] = {"ophoogzand", "leveren",   "verwerken",        "volgens",
                                        "bestek",     "laagdikte", "verdichten",       "tot",
                                        "minimaal",   "procent",   "proctordichtheid", "werk"};
    std::vector<std::string> texts;
    texts.reserve(text_count);
    for (int i = 0; i < text_count; ++i) {
        std::string body;
        const int n = 12 + i % 25;
        for (int w = 0; w < n; ++w) {
            body += words[(i * 7 + w * 3) % 12];
            body += ' ';
            if (w == 5)
                body += "\\cf2\\{\\cf1 " + std::to_string(i % 90 + 10) + " cm\\cf2\\}\\cf1 ";
            if (w == 9 && i % 4 == 0) body += "\\v aanwijzing voor de bestekschrijver\\v0 ";
        }
        if (i % 3 == 0)
            body += "\\par Tweede alinea, financi\\'eble afhandeling per m\\super 3\\nosupersub .";
        texts.push_back(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
            "{\\colortbl ;\\red0\\green0\\blue128;\\red0\\green0\\blue255;}"
            "\\uc1\\pard\\cf1\\f0\\fs18 " +
            body + "\\par}");
    }
    return texts;
}

void layout_and_draw(benchmark::State& state)
{
    const std::vector<std::string> texts = item_texts();
    QImage image(400, 20, QImage::Format_RGB32);
    rtf::rich_edit edit;
    edit.set_wrap_width(column_width);
    long lines = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        for (const std::string& t : texts) {
            edit.set_rtf(t);
            const int n = edit.line_count();
            for (int i = 0; i < n; ++i)
                edit.draw_line(painter, i, QRectF(0, 0, 400, 20));
            lines += n;
        }
    }
    state.counters["lines_per_run"] =
        benchmark::Counter(double(lines) / double(state.iterations()));
}
BENCHMARK(layout_and_draw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void layout_only(benchmark::State& state)
{
    const std::vector<std::string> texts = item_texts();
    rtf::rich_edit edit;
    edit.set_wrap_width(column_width);
    for (auto _ : state)
        for (const std::string& t : texts) {
            edit.set_rtf(t);
            benchmark::DoNotOptimize(edit.line_count());
        }
}
BENCHMARK(layout_only)->Unit(benchmark::kMillisecond);

void read_and_write(benchmark::State& state)
{
    const std::vector<std::string> texts = item_texts();
    for (auto _ : state)
        for (const std::string& t : texts)
            benchmark::DoNotOptimize(rtf::write(rtf::read(t)));
}
BENCHMARK(read_and_write)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

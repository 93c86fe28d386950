// Reading an RSU of 5,000 items (head rows, a deficode line and a second text line each)
// into a working copy of the bestek template, as opening the file does (the copy
// itself is made outside the timing).

#include "rawexchange/reader.h"
#include "rawexchange/writer.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int item_count = 5000;

std::string item_line(const std::string& key, int line, const std::string& kind,
                      const std::string& text, const std::string& main, const std::string& tail)
{
    return "23" + key + (line < 10 ? "0" : "") + std::to_string(line) + "0" + kind +
           text::padr(text, 50) + "1" + main + tail;
}

std::string rsu_text()
{
    std::string out = "0010010313002005070N0BBENCH" + std::string(33, ' ') + "  200507" +
                      "20261227" + "0012EUR\r\n";
    out += "001002000000000" + std::string(32, '0') + "\r\n";
    for (int i = 0; i < item_count; ++i) {
        const std::string item = std::to_string(220000 + i * 10);
        const std::string head = item + "00";
        out += item_line(head, 0, "0", "Ontgraven van grond " + std::to_string(i), "711010",
                         "00" + std::string(13, ' ') + "0 D200507") +
               "\r\n";
        out += item_line(head, 1, "0", "Ontgraven van grond in den droge volgens tekening",
                         "711010", "00m3       12550   200507") +
               "\r\n";
        out += item_line(head, 2, "9", "met een tweede regel tekst", "711010",
                         "00" + std::string(20, ' ')) +
               "\r\n";
        out += item_line(item + "10", 1, "0", "grondsoort: klei", "711010",
                         "01" + std::string(17, ' ') + "200507") +
               "\r\n";
    }
    out += "500000000000B\r\n";
    return text::to_cp1252(out);
}

void read_rsu(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path data = SAMPLE_DATA_DIR;
    const fs::path file = root / "groot.rsu";
    std::ofstream(file, std::ios::binary) << rsu_text();
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        xbase::session s;
        tarnok::raw::exchange_context ctx{s};
        ctx.data_folder = data;
        const fs::path stem = root / ("_WERK" + std::to_string(++n));
        tarnok::raw::prepare_working_copy(ctx, tarnok::raw::rsu_kind::rsu, stem);
        state.ResumeTiming();
        const auto result = tarnok::raw::imp_rsu(
            ctx, {.tcrsufile = file.string(), .tctmppathfile = stem.string()});
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        if (!result.result) state.SkipWithError("not read");
        s.close_all();
        state.ResumeTiming();
    }
}
BENCHMARK(read_rsu)->Unit(benchmark::kMillisecond);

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

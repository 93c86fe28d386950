// Reading an RSU of 5,000 catalogue items (head rows, main texts with fill-ins, further
// lines and default deficodes), as the program's save-as writes it, into a working copy of
// the bestek template, as opening the file does (the copy itself is made outside the
// timing).

#include "rawexchange/reader.h"
#include "rawexchange/writer.h"
#include "written_bestek.h"

#include "platform/ui/scripted_prompter.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int item_count = 5000;

// The RSU the program's save-as writes of a client's bestek of catalogue 2010 read in `root`.
fs::path written_rsu(const fs::path& root, const fs::path& data)
{
    xbase::session s;
    const bench::written_bestek b(s, data, std::nullopt, root, "groot", item_count);
    tarnok::raw::exchange_context ctx{s};
    ctx.data_folder = data;
    const std::optional<fs::path> file =
        tarnok::raw::save_as_rsu(ctx, *b.window, root / "groot.rsu");
    if (!file) throw std::runtime_error("no RSU written");
    return *file;
}

void read_rsu(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path data = SAMPLE_DATA_DIR;
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    const fs::path file = written_rsu(root, data);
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

// Writing a bestek of 5,000 catalogue items (head row, main text with its fill-ins, further
// text lines and default deficodes each) as a RAW XML file of format 1.71, beside reading
// that same file back into a working copy of the template; the bestek is a new document of
// the standard template of catalogue 2015.

#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsx_writer.h"
#include "written_bestek.h"

#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int item_count = 5000;

struct bench_folder
{
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    fs::path program = root / "program";
    fs::path data = SAMPLE_DATA_DIR;

    bench_folder()
    {
        fs::create_directories(program);
        fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
    }

    // The working copy opening an RSX file reads into: the empty bestek of catalogue 2010.
    void working_copy(xbase::session& s, const std::string& alias)
    {
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            if (fs::exists(data / ("dbstk2010" + std::string(ext))))
                fs::copy_file(data / ("dbstk2010" + std::string(ext)), root / (alias + ext),
                              fs::copy_options::overwrite_existing);
        s.open(root / (alias + ".dbf"), alias, {.mode = xbase::open_mode::exclusive});
    }
};

// A new bestek of the standard template of catalogue 2015 written by a user.
struct bestek_file
{
    bench_folder folder;
    xbase::session session;
    bench::written_bestek document{session, folder.data, "2015 bestek.zps", folder.root, "groot",
                                   item_count};
    fs::path file = folder.root / "groot.rsx";

    bool write()
    {
        tarnok::raw::exchange_context ctx{session};
        ctx.data_folder = folder.data;
        tarnok::raw::rsx_write_context w{.exchange = ctx, .program_folder = folder.program};
        session.select("groot");
        return tarnok::raw::exp_rsx2015(w, *document.window, file);
    }
};

void write_rsx_5000(benchmark::State& state)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    bestek_file b;
    for (auto _ : state)
        if (!b.write()) state.SkipWithError("not written");
    state.counters["bytes"] = double(fs::file_size(b.file));
}
BENCHMARK(write_rsx_5000)->Unit(benchmark::kMillisecond);

void read_written_rsx_5000(benchmark::State& state)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    bestek_file b;
    if (!b.write()) state.SkipWithError("not written");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string alias = "terug" + std::to_string(++n);
        b.folder.working_copy(b.session, alias);
        rawexchange_test::xml_window window(b.session, alias, b.folder.data);
        tarnok::raw::exchange_context ctx{b.session};
        ctx.data_folder = b.folder.data;
        state.ResumeTiming();
        const auto r = tarnok::raw::imp_rsx(ctx, window,
                                            {.file = b.file,
                                             .working = b.folder.root / alias,
                                             .program_folder = b.folder.program});
        state.PauseTiming();
        if (!r.result) state.SkipWithError("not read");
        b.session.close(alias);
        state.ResumeTiming();
    }
}
BENCHMARK(read_written_rsx_5000)->Unit(benchmark::kMillisecond);

} // namespace

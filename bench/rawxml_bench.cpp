// Reading a RAW XML bestek of 5,000 catalogue items, as the program writes it, into a
// document table, schema check included, beside `xmllint --noout --schema` on the same
// file with our schema, both in one run.

#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsx_writer.h"
#include "written_bestek.h"

#include "../tests/rawexchange/xml_window.h"

#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The RAW XML files the program writes of a new bestek of catalogue 2015: one of 5,000
// catalogue items and one of a single item.
struct fixture
{
    QTemporaryDir dir;
    fs::path root, program, file, small;
    fixture()
    {
        root = dir.path().toStdString();
        program = root / "program";
        fs::create_directories(program);
        fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
        file = root / "groot.rsx";
        small = root / "klein.rsx";
        const fs::path data = SAMPLE_DATA_DIR;
        for (const auto& [target, count] : {std::pair{file, 5000}, {small, 1}}) {
            xbase::session s;
            const bench::written_bestek b(s, data, "2015 bestek.zps", root,
                                          target.stem().string(), count);
            tarnok::raw::exchange_context ctx{s};
            ctx.data_folder = data;
            tarnok::raw::rsx_write_context w{.exchange = ctx, .program_folder = program};
            s.select(target.stem().string());
            if (!tarnok::raw::exp_rsx2015(w, *b.window, target))
                throw std::runtime_error("not written: " + target.string());
        }
    }
};

fixture& shared()
{
    static fixture f;
    return f;
}

// One reading into a fresh copy of the empty template; `pause` and `resume` bracket all
// but the reading.
template <class Pause, class Resume>
bool read_once(fixture& f, const fs::path& file, int n, Pause pause, Resume resume)
{
    pause();
    const fs::path data = SAMPLE_DATA_DIR;
    xbase::session s;
    tarnok::raw::exchange_context ctx{s};
    ctx.data_folder = data;
    const std::string alias = "werk" + std::to_string(n);
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        if (fs::exists(data / (std::string("dbstk2010") + ext)))
            fs::copy_file(data / (std::string("dbstk2010") + ext), f.root / (alias + ext),
                          fs::copy_options::overwrite_existing);
    s.open(f.root / (alias + ".dbf"), alias, {.mode = xbase::open_mode::exclusive});
    rawexchange_test::xml_window window(s, alias, data);
    resume();
    const auto r = tarnok::raw::imp_rsx(
        ctx, window, {.file = file, .working = f.root / alias, .program_folder = f.program});
    pause();
    s.close_all();
    resume();
    return r.result;
}

void read_rsx(benchmark::State& state)
{
    fixture& f = shared();
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    int n = 0;
    // What a running program has done before its first reading (fonts of the rich-text
    // object, the schema library) is done once on a small file, untimed.
    auto none = [] {};
    read_once(f, f.small, ++n, none, none);
    for (auto _ : state)
        if (!read_once(
                f, f.file, ++n, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); }))
            state.SkipWithError("not read");
    state.counters["MB"] = static_cast<double>(fs::file_size(f.file)) / 1e6;
}
BENCHMARK(read_rsx)->Unit(benchmark::kMillisecond);

void xmllint_schema(benchmark::State& state)
{
    fixture& f = shared();
    const std::string cmd = "xmllint --noout --schema '" +
                            (f.program / "RSX" / "1.71" / "RAWSX.xsd").string() + "' '" +
                            f.file.string() + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("xmllint refused the file");
}
BENCHMARK(xmllint_schema)->Unit(benchmark::kMillisecond);

} // namespace

// Document files on a working set of 50,000 rows: packing it into a container, unpacking
// it again (the archive layer alone and with the container's naming), and the content
// normalisation of the open road.
#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "catalogue_rows.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/normalise.h"
#include "masterdata/data.h"
#include "platform/files/folders.h"
#include "platform/xbase/session.h"
#include "platform/zip/archive.h"
#include "tests/content/received_content.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A bestek of 50,000 rows, with its zp1 tags.
struct working_set
{
    working_set()
    {
        root = fs::temp_directory_path() / ("document_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "temp");
        fs::create_directories(root / "data");
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, root / "data" / f);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1); // holds the temp folder
        stem = (root / "source").string();
        // A client's 2010 bestek read in, with catalogue items inserted until it holds 50,000
        // rows.
        received_2010_bestek(stem + ".bst");
        bench::insert_items(stem + ".bst", SAMPLE_DATA_DIR, 50000);
        xbase::session s;
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s.open(stem + ".bst", "_BENCHDOC", ex);
        tarnok::indexbst(s, tarnok::index_folders{root / "data", {}});
    }
    ~working_set() { fs::remove_all(root); }

    fs::path root;
    std::string stem;
};

working_set& set()
{
    static working_set w;
    return w;
}

void BM_pack(benchmark::State& state)
{
    auto& w = set();
    tarnok::zipfll zip;
    for (auto _ : state)
        benchmark::DoNotOptimize(zip.inpakken(w.stem, (w.root / "Weg").string()));
}
BENCHMARK(BM_pack)->Unit(benchmark::kMillisecond);

void BM_unpack(benchmark::State& state)
{
    auto& w = set();
    tarnok::zipfll zip;
    zip.inpakken(w.stem, (w.root / "Weg").string());
    for (auto _ : state) {
        const std::string working = (w.root / "temp" / "_UNPACKED").string();
        benchmark::DoNotOptimize(zip.uitpakken((w.root / "Weg.bst").string(), working));
        state.PauseTiming();
        for (auto& suffix : tarnok::working_set_suffixes())
            fs::remove(working + suffix);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_unpack)->Unit(benchmark::kMillisecond);

// The archive alone: the working set's files written into a new archive beside the old.
void BM_zip_write(benchmark::State& state)
{
    auto& w = set();
    for (auto _ : state) {
        auto zip = zipfile::writer::create(w.root / "Weg.zip");
        for (auto ext : {".bst", ".cdx", ".fpt"})
            if (!zip->add(w.stem + ext)) std::abort();
        if (!zip->close()) std::abort();
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(w.root / "Weg.zip"));
}
BENCHMARK(BM_zip_write)->Unit(benchmark::kMillisecond);

// The archive alone: every member unpacked into an empty folder, CRCs checked.
void BM_zip_unpack(benchmark::State& state)
{
    auto& w = set();
    {
        auto zip = zipfile::writer::create(w.root / "Weg.zip");
        for (auto ext : {".bst", ".cdx", ".fpt"})
            zip->add(w.stem + ext);
        if (!zip->close()) std::abort();
    }
    const fs::path folder = w.root / "temp" / "unpacked";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directory(folder);
        state.ResumeTiming();
        if (zipfile::unpack_all(w.root / "Weg.zip", folder).status != zipfile::unpack_status::ok)
            std::abort();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_zip_unpack)->Unit(benchmark::kMillisecond);

void BM_testbestek(benchmark::State& state)
{
    auto& w = set();
    tarnok::document_settings settings;
    settings.data_folder = w.root / "data";
    tarnok::normalise_context context;
    for (auto _ : state) {
        state.PauseTiming();
        tarnok::fixed_document_host host;
        host.alias = "_BENCHDOC";
        host.original = "/tmp/bench.bst";
        host.temporary = (w.root / "temp" / "_BENCHDOC").string();
        for (auto ext : {".bst", ".cdx", ".fpt"})
            fs::copy_file(w.stem + ext, host.temporary + ext,
                          fs::copy_options::overwrite_existing);
        xbase::session s;
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s.open(host.temporary + ".bst", host.name(), ex);
        tarnok::locals l(s, host, settings);
        l.Init();
        // The window's engine over the data folder, which the start has price the document.
        tarnok::data master(s, settings.data_folder);
        tarnok::calc calc(s, host.alias, l, master, tarnok::calc_settings{});
        state.ResumeTiming();
        auto result = tarnok::testbestek(s, host, l, settings, calc, context, false, true);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_testbestek)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

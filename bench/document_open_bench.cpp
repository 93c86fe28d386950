// Opening and saving a 50,000-row document container the way a window does: the open
// unpacks it, opens table and index, reads `locals` and normalises the content; the save
// writes the settings, packs the working set into the container and reopens it.
#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "catalogue_rows.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/lock_file.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "masterdata/data.h"
#include "tests/content/received_content.h"
#include "tests/document/window_double.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The window's start on the document: unpacked, opened, upgraded, read and normalised.
void open(doc_test::window_double& w, const std::string& document)
{
    tarnok::normalise_context context;
    if (!tarnok::openbestek(w, document)) std::abort();
    w.set_name("BENCH");
    // The window's engine over the data folder, which the start has price the document.
    tarnok::data master(w.s, w.settings.data_folder);
    tarnok::calc calc(w.s, w.alias, w.window_locals(), master, tarnok::calc_settings{});
    tarnok::start_working_copy(w, w.settings, calc, context);
}

void close(doc_test::window_double& w, const std::string& document)
{
    w.s.close_all();
    tarnok::remove_working_set(w.working);
    tarnok::remove_lock(document);
}

// A document of catalogue items under one root folder with a document, data and temp
// folder.
struct document_folder
{
    document_folder()
    {
        root = fs::temp_directory_path() / ("document_open_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* d : {"docs", "data", "temp", "build"})
            fs::create_directories(root / d);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, root / "data" / f);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1); // holds the temp folder
        const std::string set = (root / "build" / "set").string();
        // A client's 2010 bestek read in, with catalogue items inserted until it holds 50,000
        // rows.
        received_2010_bestek(set + ".bst");
        bench::insert_items(set + ".bst", SAMPLE_DATA_DIR, 50000);
        {
            xbase::session s;
            xbase::open_options ex;
            ex.mode = xbase::open_mode::exclusive;
            s.open(set + ".bst", "_SET", ex);
            tarnok::indexbst(s, tarnok::index_folders{root / "data", {}});
        }
        tarnok::zipfll zip;
        zip.inpakken(set, (root / "docs" / "Weg").string());
        document = (root / "docs" / "Weg.bst").string();
        // As a document is met: opened and saved before, so normalised already.
        auto w = window();
        open(*w, document);
        if (!tarnok::savebestek(*w)) std::abort();
        close(*w, document);
    }
    ~document_folder() { fs::remove_all(root); }

    std::unique_ptr<doc_test::window_double> window() const
    {
        auto w = std::make_unique<doc_test::window_double>(root / "docs", root / "data",
                                                           root / "temp", "pc1#anna");
        w->settings.data_folder = root / "data";
        return w;
    }

    fs::path root;
    std::string document;
};

document_folder& folder()
{
    static document_folder f;
    return f;
}

void BM_open_document(benchmark::State& state)
{
    auto& f = folder();
    for (auto _ : state) {
        auto w = f.window();
        open(*w, f.document);
        state.PauseTiming();
        close(*w, f.document);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_open_document)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_save_document(benchmark::State& state)
{
    auto& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = f.window();
        open(*w, f.document);
        w->set_ischanged(true);
        state.ResumeTiming();
        if (!tarnok::savebestek(*w)) std::abort();
        state.PauseTiming();
        close(*w, f.document);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_save_document)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

// Speed of the explorer's catalogue tree on a generated catalogue of at least 50,000 rows
// (chapters of 40 paragraphs each, main codes and text rows below, as the RAW 2010 import
// converts them): the top level (target:
// under 100 ms) and the first expansion of a chapter (target: under 50 ms); and the search
// page over every line with "Gehele hoofdcodeteksten", plainly and with a five-star
// pattern (target: under 100 ms each).

#include "../tests/shipped_tables.h"
#include "crow_catalogue.h"

#include "app/settings/rawglobals.h"
#include "document/master_data.h"
#include "explorer/explorer_search.h"
#include "explorer/oletree2.h"
#include "explorer/tree_host.h"
#include "explorer/treeimageskelm.h"
#include "platform/text/number.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The catalogue as the program makes it: CROW's files converted by the RAW 2010 import,
// chapters 10 on until 50,000 rows, the converted table given the tags of the data
// folder's definitions.
struct catalogue
{
    fs::path dir = fs::temp_directory_path() / ("explorer_bench_" + std::to_string(::getpid()));
    xbase::session s;

    catalogue()
    {
        fs::create_directories(dir);
        // The data folder's index definitions, which give the catalogue its tags.
        copy_shipped_tables(dir, {"index"});
        // 2,441 rows a chapter and the heading row.
        std::vector<std::pair<int, std::string>> chapters;
        for (int c = 10; c < 100 && 1 + (c - 10) * 2441 < 50000; ++c)
            chapters.emplace_back(c, bench::crow_chapter(c, 10, 40, 10, 10));
        bench::import_catalogue(s, dir, chapters, "cat", "cat2015");
    }
    ~catalogue()
    {
        s.close_all();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct fixture
{
    catalogue cat;
    tarnok::rawglobals globals{"bench", {}};
    tarnok::neutral_master_data data;
    tarnok::tree_host host;
    tarnok::treeimageskelm images{fs::path()};
    tarnok::oletree2 tree{tarnok::tree_context{cat.s, globals, data, cat.dir}, host, images};

    fixture() { tree.show(); }
};

fixture* made = nullptr;

fixture& shared()
{
    if (!made) made = new fixture;
    return *made;
}

void top_level(benchmark::State& state)
{
    fixture& f = shared();
    for (auto _ : state) {
        f.tree.Init("CAT");
        benchmark::DoNotOptimize(f.tree.node_count());
    }
    state.counters["rows"] = static_cast<double>(f.cat.s.get("cat").reccount());
}
BENCHMARK(top_level)->Unit(benchmark::kMillisecond);

void chapter(benchmark::State& state)
{
    fixture& f = shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.tree.Init("CAT");
        treeview::node* n = f.tree.find("15_");
        state.ResumeTiming();
        f.tree.set_expanded(n, true);
        benchmark::DoNotOptimize(n->childCount());
    }
    state.counters["rows"] = static_cast<double>(f.cat.s.get("cat").reccount());
}
BENCHMARK(chapter)->Unit(benchmark::kMillisecond);

void search(benchmark::State& state, const char* text)
{
    fixture& f = shared();
    const tarnok::search_choices c{.code = "CAT", .text = text, .waar = "Gehele hoofdcodeteksten"};
    std::size_t found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = tarnok::run_search(f.cat.s, c).rows.size());
    state.counters["rows"] = static_cast<double>(f.cat.s.get("cat").reccount());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(search, whole_texts, "TEKSTREGEL 4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, five_stars, "T*K*S*R*G*4")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete made; // the tree goes before Qt does
    return 0;
}

// Speed of the document library on a current 50,000-row document table: the schema
// upgrade's checks when nothing is missing (with the tag rebuild it always does), and
// the settings object's `Init` followed by `save`. Both are shares of opening and
// saving a document.

#include "catalogue_rows.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/schema_upgrade.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "tests/content/received_content.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct bench_document
{
    fs::path dir;
    tarnok::document_settings settings;
    std::unique_ptr<tarnok::fixed_document_host> host;
    xbase::session session;

    bench_document()
    {
        dir = fs::temp_directory_path() / ("document_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(BENCH_DATA_DIR) / "index.dbf", dir / "index.dbf",
                      fs::copy_options::overwrite_existing);
        files::set_data_folder(dir);
        settings.data_folder = dir;
        host = std::make_unique<tarnok::fixed_document_host>();
        host->alias = "_BENCHDOC";
        host->original = "/tmp/bench.bst";
        host->temporary = (dir / "_benchdoc").string();
        // A client's 2010 bestek read in, with catalogue items inserted until it holds 50,000
        // rows.
        const fs::path file = dir / "_benchdoc.bst";
        received_2010_bestek(file);
        bench::insert_items(file, BENCH_DATA_DIR, 50000);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        session.open(file, host->name(), o);
        tarnok::document::testbestek1(session, *host, settings);
    }
    ~bench_document()
    {
        session.close_all();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

bench_document& document()
{
    static bench_document d;
    return d;
}

void BM_upgrade_check_current_table(benchmark::State& state)
{
    auto& d = document();
    for (auto _ : state) {
        auto report = tarnok::document::testbestek1(d.session, *d.host, d.settings);
        benchmark::DoNotOptimize(report.rewritten);
    }
    state.counters["rows"] = static_cast<double>(d.session.current().reccount());
}
BENCHMARK(BM_upgrade_check_current_table)->Unit(benchmark::kMillisecond);

void BM_locals_init_and_save(benchmark::State& state)
{
    auto& d = document();
    d.session.select(d.host->name());
    for (auto _ : state) {
        tarnok::locals l(d.session, *d.host, d.settings);
        l.Init();
        l.save();
        benchmark::DoNotOptimize(l.s_versie);
    }
}
BENCHMARK(BM_locals_init_and_save)->Unit(benchmark::kMillisecond);

} // namespace

// Speed of the document library on a current 50,000-row document table: the schema
// upgrade's checks when nothing is missing (with the tag rebuild it always does), and
// the settings object's `Init` followed by `save`. Both are shares of opening and
// saving a document.

#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/schema_upgrade.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"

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
        const fs::path file = dir / "_benchdoc.bst";
        tarnok::document::create_document_table(file);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = session.open(file, host->name(), o);
        auto add = [&](const std::string& part, const std::string& ind, double line) {
            t.append_blank();
            t.set("bestekdeel", part);
            t.set("indicatief", ind);
            t.set("regelnr", line);
        };
        add("00", "10", 0);
        t.set("eenheid", "2015");
        for (int i = 0; t.reccount() < 50000; ++i) {
            const std::string item = "7" + text::padl(std::to_string(i), 4, U'0') + "0";
            add("23", item + "00", 0);
            add("23", item + "00", 1);
            t.set("tekstrtf", "Omschrijving van post " + item + " met enige tekst erbij.");
            add("23", item + "10", 1);
            t.set("defi_inh", "01");
            add("23", item + "CC", 1);
            t.set("hvrtarief", 1.5);
        }
        t.flush();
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

// Speed of the explorer's catalogue tree on a generated catalogue of at least 50,000 rows
// (chapters of 40 paragraphs each, main codes and text rows below): the top level (target:
// under 100 ms) and the first expansion of a chapter (target: under 50 ms); and the search
// page over every line with "Gehele hoofdcodeteksten", plainly and with a five-star
// pattern (target: under 100 ms each).

#include "app/settings/rawglobals.h"
#include "document/master_data.h"
#include "explorer/explorer_search.h"
#include "explorer/oletree2.h"
#include "explorer/tree_host.h"
#include "explorer/treeimageskelm.h"
#include "platform/text/number.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string digits(int n, int width)
{
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

struct catalogue
{
    fs::path dir = fs::temp_directory_path() / ("explorer_bench_" + std::to_string(::getpid()));
    xbase::session s;

    catalogue()
    {
        fs::create_directories(dir);
        xbase::table::create(
            dir / "cat.dbf",
            xbase::parse_field_list(
                "soortregel C(2); hoofdcode C(6); defi_pos C(2); tekst M; eenheid C(4) null"),
            xbase::table_variant::visual_foxpro);
        xbase::table& t = s.open(dir / "cat.dbf", "cat");
        auto row = [&t](const char* kind, const std::string& code, const std::string& text) {
            t.append_blank();
            t.set("soortregel", std::string(kind));
            t.set("hoofdcode", code);
            t.set("tekst", text);
            t.set("eenheid", std::string("m2"));
        };
        row("40", "", "2015 Benchcatalogus");
        long rows = 1;
        for (int c = 10; c < 100 && rows < 50000; ++c) {
            row("41", std::to_string(c), "Hoofdstuk " + std::to_string(c));
            ++rows;
            for (int p = 10; p < 50; ++p) {
                const std::string paragraph = std::to_string(c) + std::to_string(p);
                row("42", paragraph, "Paragraaf " + paragraph);
                for (int m = 0; m < 10; ++m) {
                    const std::string main = paragraph + digits(m * 10, 2);
                    row("43", main, "Hoofdcode " + main);
                    for (int l = 0; l < 5; ++l)
                        row("44", main, "Tekstregel " + std::to_string(l));
                }
                rows += 61;
            }
        }
        t.add_tag({"cat_t", "soortregel+hoofdcode", "INLIST(soortregel,\"40\",\"41\")"});
        t.add_tag({"cat_p", "hoofdcode", "soortregel=\"42\""});
        t.add_tag({"cat_h", "hoofdcode", "soortregel=\"43\""});
        t.add_tag({"cat_d", "hoofdcode+defi_pos"});
        t.flush();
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
    for (auto _ : state)
        benchmark::DoNotOptimize(tarnok::run_search(f.cat.s, c).rows.size());
    state.counters["rows"] = static_cast<double>(f.cat.s.get("cat").reccount());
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

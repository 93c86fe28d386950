// The renumbering dialog's apply of every item of a document of 50,000 rows up by ten,
// and a search through those rows for a text none holds.

#include "calc/calc.h"
#include "masterdata/data.h"
#include "tests/content/received_content.h"
#include "typed_lines.h"
#include "window/numbering/renumbering_list.h"
#include "window/search/search_rows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Items of ten rows each dropped from the 2010 catalogue into a client's 2010 bestek read in, as
// the explorer drops a main code, their text filled up with lines typed after Enter; 5,000 make
// some 50,000 rows.
void fill(content_fixture& f, int items = 5000)
{
    static constexpr const char* codes[] = {"711010", "721010", "711020"};
    xbase::table& t = *f.doc;
    for (int i = 0; i < items; ++i) {
        const std::string number = std::to_string(100000 + i * 10);
        if (!f.bestek->insertbestekspost(number, codes[i % 3], {}))
            throw std::runtime_error("item " + number + " not inserted");
        bench::fill_item_text(t, number, 10, "Een regel tekst van een bestekspost");
    }
    f.session.select(f.host.alias);
}

void renumber_every_item(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<content_fixture>(received_2010_bestek);
        fill(*f, int(state.range(0)));
        state.counters["rows"] = double(bench::held_rows(*f->doc));
        f->go("23");
        tarnok::renumbering_list list(*f->doc, *f->loc);
        for (auto& e : list.entries) {
            char to[24];
            std::snprintf(to, sizeof to, "%06ld", std::stol(e.origineel) + 10);
            e.nieuw = to;
        }
        // The window's engine: the apply checks each moved item's surcharge elements with it.
        tarnok::data master(f->session, f->settings.data_folder);
        tarnok::calc calc(f->session, f->host.alias, *f->loc, master, tarnok::calc_settings{});
        tarnok::numbering_context c{*f->doc, *f->loc, *f->journal, calc};
        state.ResumeTiming();
        if (!list.apply(c)) state.SkipWithError("the list was refused");
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
// 500 and 1,000 items show how the time grows with the document.
BENCHMARK(renumber_every_item)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(5000);

void search_through_50000_rows(benchmark::State& state)
{
    content_fixture f(received_2010_bestek);
    fill(f);
    state.counters["rows"] = double(bench::held_rows(*f.doc));
    for (auto _ : state) {
        f.doc->go_top();
        benchmark::DoNotOptimize(tarnok::search::find_row(*f.doc, "nergens te vinden"));
    }
}
BENCHMARK(search_through_50000_rows)->Unit(benchmark::kMillisecond);

} // namespace

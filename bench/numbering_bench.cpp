// The renumbering dialog's apply of every item of a document of 50,000 rows up by ten,
// and a search through those rows for a text none holds.

#include "tests/window/journal/journal_fixture.h"
#include "window/numbering/renumbering_list.h"
#include "window/search/search_rows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Main items of ten rows each: 5,000 make 50,000 rows.
void fill(journal_fixture& f, int items = 5000)
{
    char key[16];
    for (int i = 0; i < items; ++i)
        for (int line = 0; line < 10; ++line) {
            std::snprintf(key, sizeof key, "%06d00", 100000 + i * 10);
            f.add({{"bestekdeel", "23"},
                   {"indicatief", std::string(key)},
                   {"regelnr", line},
                   {"tekst", "Een regel tekst van een bestekspost"},
                   {"tekstrtf", "{\\rtf1 Een regel tekst van een bestekspost}"}});
        }
}

void renumber_every_item(benchmark::State& state)
{
    tarnok::no_calc calc;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<journal_fixture>();
        fill(*f, int(state.range(0)));
        f->go("23");
        tarnok::renumbering_list list(*f->doc, *f->loc);
        for (auto& e : list.entries) {
            char to[24];
            std::snprintf(to, sizeof to, "%06ld", std::stol(e.origineel) + 10);
            e.nieuw = to;
        }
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
    journal_fixture f;
    fill(f);
    for (auto _ : state) {
        f.doc->go_top();
        benchmark::DoNotOptimize(tarnok::search::find_row(*f.doc, "nergens te vinden"));
    }
}
BENCHMARK(search_through_50000_rows)->Unit(benchmark::kMillisecond);

} // namespace

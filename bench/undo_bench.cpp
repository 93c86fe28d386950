// Undo of one step that deleted a part of 1,000 rows (part 30: an article per
// ten rows), in a document of 10,000 rows, through the journal and the rows' own paste.

#include "tests/window/journal/journal_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void fill(journal_fixture& f)
{
    char key[16];
    for (int i = 0; i < 900; ++i)
        for (int line = 0; line < 10; ++line) {
            std::snprintf(key, sizeof key, "%06d00", 10000 + i * 10);
            f.add({{"bestekdeel", "23"},
                   {"indicatief", std::string(key)},
                   {"regelnr", line},
                   {"tekst", "Een regel tekst van een bestekspost"},
                   {"tekstrtf", "{\\rtf1 Een regel tekst van een bestekspost}"}});
        }
    for (int i = 0; i < 100; ++i)
        for (int line = 0; line < 10; ++line) {
            std::snprintf(key, sizeof key, "02%02d%02d%02d", 1 + i / 50, 1 + i % 50, line);
            f.add({{"bestekdeel", "30"},
                   {"indicatief", std::string(key)},
                   {"regelnr", line},
                   {"tekst", "Een bepaling"},
                   {"tekstrtf", "{\\rtf1 Een bepaling}"}});
        }
}

void BM_undo_of_a_1000_row_step(benchmark::State& state)
{
    journal_fixture f;
    fill(f);
    f.go("3002");
    f.journal->nieuw("Deel 3 wissen");
    f.journal->nieuweactie("WISDEEL", "30", "");
    for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
        if (f.doc->get("bestekdeel").as_string() == "30") f.doc->remove();
    f.journal->nieuwafsluiten();
    for (auto _ : state) {
        f.journal->maakongedaan();
        state.PauseTiming();
        f.journal->opnieuw();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_undo_of_a_1000_row_step)->Unit(benchmark::kMillisecond);

} // namespace

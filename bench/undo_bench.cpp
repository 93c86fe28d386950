// Undo of one step that deleted a part of 1,000 rows (part 30: an article per
// ten rows), in a document of 10,000 rows, through the journal and the rows' own paste.

#include "tests/content/received_content.h"
#include "typed_lines.h"
#include "window/deletion/tverw.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// A client's 2010 bestek read in: 100 articles in part 30 added as the window adds
// an article, nine lines of text typed in each, and items dropped from the catalogue as
// the explorer drops a main code, their text filled up to ten rows with typed lines,
// until the document holds 10,000 rows.
void fill(content_fixture& f)
{
    xbase::table& t = *f.doc;
    for (int i = 0; i < 100; ++i) {
        f.session.select(f.host.alias);
        char chapter[12];
        std::snprintf(chapter, sizeof chapter, "%02d", 1 + i);
        if (!f.bestek->insertbepaling(chapter, ""))
            throw std::runtime_error(std::string("article ") + chapter + " not added");
        const std::string key = "30" + text::rtrim(t.get("indicatief").as_string());
        for (int r = 1; r < 10; ++r)
            bench::type_line(t, key, r, "Een bepaling");
    }
    static constexpr const char* codes[] = {"711010", "721010", "711020"};
    for (int i = 0; t.reccount() < 10000; ++i) {
        const std::string number = std::to_string(100000 + i * 10);
        if (!f.bestek->insertbestekspost(number, codes[i % 3], {}))
            throw std::runtime_error("item " + number + " not inserted");
        bench::fill_item_text(t, number, 10, "Een regel tekst van een bestekspost");
    }
    f.session.select(f.host.alias);
}

long part_rows(xbase::table& t, const std::string& part)
{
    long n = 0;
    for (t.go_top(); !t.eof(); t.skip())
        n += t.get("bestekdeel").as_string() == part &&
             !text::alltrim(t.get("indicatief").as_string()).empty();
    return n;
}

void BM_undo_of_a_1000_row_step(benchmark::State& state)
{
    content_fixture f(received_2010_bestek);
    fill(f);
    const long articles = part_rows(*f.doc, "30"), rows = bench::held_rows(*f.doc);
    // Deel 3 emptied through the delete procedure, which makes the step of its own.
    f.go("30");
    tarnok::no_calc calc;
    tarnok::tverw_context c{*f.doc, *f.loc, *f.journal, calc};
    if (!tarnok::tverw(c, "no") || part_rows(*f.doc, "30") != 0) {
        state.SkipWithError("part 3 was not emptied");
        return;
    }
    for (auto _ : state) {
        f.journal->maakongedaan();
        state.PauseTiming();
        f.journal->opnieuw();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["step rows"] = double(articles);
}
BENCHMARK(BM_undo_of_a_1000_row_step)->Unit(benchmark::kMillisecond);

} // namespace

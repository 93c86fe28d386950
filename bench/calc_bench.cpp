// Speed of the calculation engine on a generated document of 5,000 items (every third a
// sub-item, a work package and ten dropped tariffs each, 990 document tariffs, percentage tail
// items, ten surcharge elements over item ranges and ten over tariff ranges) over 1,000
// elements. Targets (Release): the full recalculation (every item taken over from its
// build-up without undo, then `recalcall`) under 500 ms, `recalcall` alone under 50 ms,
// one typed build-up quantity with automatic take-over, its tariff (E7) inside a tariff
// range, under 2 ms; fixing the budget (every build-up line's price frozen into the
// tariff list, the surcharge elements over tariff ranges brought up to date) under 1 s.

#include "estimate_document.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using document = bench::estimate_document;

document& shared()
{
    static document d;
    return d;
}

void full_recalculation(benchmark::State& state)
{
    document& d = shared();
    for (auto _ : state) {
        d.engine->inschrijfprijzenrefresh("", "", true, "", false);
        d.engine->recalcall();
    }
    state.counters["s_totaal"] = d.l->s_totaal;
}
BENCHMARK(full_recalculation)->Unit(benchmark::kMillisecond);

void recalcall_alone(benchmark::State& state)
{
    document& d = shared();
    for (auto _ : state)
        d.engine->recalcall();
}
BENCHMARK(recalcall_alone)->Unit(benchmark::kMillisecond);

void typed_build_up_quantity(benchmark::State& state)
{
    document& d = shared();
    xbase::table& t = d.s.select(d.host.alias);
    t.set_order("zp1");
    double q = 3;
    for (auto _ : state) {
        t.go(d.typed_line);
        const double old = t.get("hoeveelhd").as_number();
        q = q == 3 ? 4 : 3;
        d.engine->sethoeveelheid(t, old, q, "3");
    }
}
BENCHMARK(typed_build_up_quantity)->Unit(benchmark::kMillisecond);

// Says yes to the question of fixing.
struct yes_window : tarnok::calc_window
{
    bool ask_yes_no(const std::string&, const std::string&) override { return true; }
};

// On a document of its own, as fixing changes the prices the others work with; each round
// starts from a budget that follows the master data, released by the same command.
void fixing_the_budget(benchmark::State& state)
{
    static yes_window window;
    static document d(&window);
    bool fixed = true;
    for (auto _ : state) {
        d.engine->fixeren();
        state.PauseTiming();
        fixed = fixed && !d.l->s_tari_aut;
        d.engine->fixeren();
        fixed = fixed && d.l->s_tari_aut;
        state.ResumeTiming();
    }
    state.counters["fixed"] = fixed ? 1 : 0;
}
BENCHMARK(fixing_the_budget)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

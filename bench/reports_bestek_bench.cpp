// Speed of the bestek family's builders on the generated estimate of 5,000 items with the
// bestek's parts 05 to 40 (about 25,000 text rows): the bestek drawn, numbered and saved
// as PDF, and the estimate with all 50,000 build-up lines.
// Targets (Release): the bestek under 2 s, the estimate under 3 s.

#include "print/engine/print_job.h"
#include "report_host.h"
#include "reports/bestek/bestek_print.h"

namespace {

void print(benchmark::State& state, const std::string& kind, bool pdf)
{
    bench::report_host host;
    host.d = &bench::shared_estimate();
    for (auto _ : state) {
        tarnok::settings o;
        o.afdruk = kind;
        o.dubbelzijdig = 0;
        o.c_werkbeschrijvingen = 1;
        o.c_subpostennietafdrukken = 0;
        tarnok::report_cells cells;
        tarnok::print_rows rows;
        tarnok::print_job job(o, &host, cells, rows);
        tarnok::bestek_window_state window;
        tarnok::maakrapport(job, window);
        if (pdf) job.printcontrol.savepdf("/tmp/reports_bestek_bench.pdf", "Bestek", "");
        state.counters["pages"] = job.printcontrol.totalpages();
    }
}

void bestek(benchmark::State& state)
{
    print(state, "bestek", true);
}
void estimate(benchmark::State& state)
{
    print(state, "calculatie", false);
}

BENCHMARK(bestek)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(estimate)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}

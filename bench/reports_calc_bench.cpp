// Speed of the calculation reports on the generated estimate of 5,000 items with 50,000
// build-up lines: the calculation check, the coverage overview and three breakdowns of the
// tariff overview, each drawn, numbered and saved as PDF on the real engine. Target
// (Release): each under 3 s.

#include "print/engine/print_job.h"
#include "report_host.h"
#include "reports/bestek/calc_report.h"

namespace {

void print(benchmark::State& state, const std::string& kind, int landscape,
           const std::string& breakdown = "")
{
    bench::report_host host;
    host.d = &bench::shared_estimate();
    for (auto _ : state) {
        tarnok::settings o;
        o.afdruk = kind;
        o.dubbelzijdig = 0;
        o.landscape = landscape;
        o.c_tariefuitdraai = breakdown;
        tarnok::report_cells cells;
        tarnok::print_rows rows;
        tarnok::print_job job(o, &host, cells, rows);
        tarnok::maakrapportcalc(job);
        job.printcontrol.savepdf("/tmp/reports_calc_bench.pdf", "Calculatie", "");
        state.counters["pages"] = job.printcontrol.totalpages();
    }
}

void calculation_check(benchmark::State& state)
{
    print(state, "controlecalc", 0);
}
void coverage(benchmark::State& state)
{
    print(state, "dekking", 1);
}

void tariffs_totals(benchmark::State& state)
{
    print(state, "tarieven", 0, "totalen");
}
void tariffs_per_item(benchmark::State& state)
{
    print(state, "tarieven", 0, "bestekspost");
}
void tariffs_extended(benchmark::State& state)
{
    print(state, "tarieven", 1, "totalenuitgebreid");
}

BENCHMARK(calculation_check)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(coverage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(tariffs_totals)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(tariffs_per_item)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(tariffs_extended)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}

// Generating the inspection plan of a document of 2,000 items with three work packages
// each, against 400 lines of the supervising authority and 600 main-code rows of the site
// inspector.

#include "tests/plans/plan_fixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class plan_bench : public plan_fixture
{
public:
    plan_bench()
    {
        std::vector<values> dir_lines, dir_codes, opz_lines, opz_codes;
        const char* chapters[] = {"22", "31", "41", "51", "61"};
        for (int i = 1; i <= 400; ++i) {
            const std::string n = std::to_string(i / 10) + "." + std::to_string(i % 10 + 1);
            dir_lines.push_back({n, "Aandachtspunt van de directie nummer " + n, "D", "Vooraf"});
            if (i % 2) dir_codes.push_back({n, std::string(chapters[i % 5])});
        }
        for (int i = 1; i <= 200; ++i) {
            const std::string n = std::to_string(i / 10) + "." + std::to_string(i % 10 + 1);
            opz_lines.push_back({n, "Controle", "A", "Bij uitvoering",
                                 std::string(120, 'k').replace(40, 1, " ").replace(80, 1, " "), "",
                                 i % 7 == 0 ? "1" : "10", "foto"});
        }
        // Most codes name one kind of item, a few a group of four digits.
        for (int i = 0; i < 600; ++i) {
            const std::string group =
                std::string(chapters[i % 5]) + "0" + std::to_string(i % 9 + 1);
            const std::string code = i % 10 == 0 ? group : group + "0" + std::to_string(i % 7 + 1);
            const int line = i % 200 + 1;
            opz_codes.push_back(
                {std::to_string(line / 10) + "." + std::to_string(line % 10 + 1), code});
        }
        directie(dir_lines, dir_codes);
        opzichter(opz_lines, opz_codes);
        for (int i = 0; i < 2000; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%06d", 10 + i * 10);
            const std::string main = std::string(chapters[i % 5]) + "0" +
                                     std::to_string(i % 9 + 1) + "0" + std::to_string(i % 7 + 1);
            item(number, main,
                 {main + "A", std::string(chapters[(i + 1) % 5]) + "1101B",
                  std::string(chapters[(i + 2) % 5]) + "0201C"});
        }
        table().flush();
    }
};

void BM_invoegenkeuringsplan(benchmark::State& state)
{
    plan_bench f;
    for (auto _ : state) {
        f.prompts.answer(ui::button::yes);
        f.prompts.answer(ui::button::yes);
        benchmark::DoNotOptimize(f.plan->invoegenkeuringsplan(1));
    }
    state.counters["plan lines"] = static_cast<double>(f.plan_lines().size());
}
BENCHMARK(BM_invoegenkeuringsplan)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

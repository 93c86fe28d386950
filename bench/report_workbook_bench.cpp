// A 500-page report's 50,000 recorded cells (two sheets, ten columns a row, a few joined
// texts and numbers with a comma) made into workbook text.

#include "exchange/report_workbook.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::vector<tarnok::report_cell> report_of_500_pages()
{
    std::vector<tarnok::report_cell> cells;
    cells.reserve(50000);
    for (int page = 1; page <= 500; ++page)
        for (int row = 0; row < 10; ++row)
            for (int column = 1; column <= 10; ++column) {
                tarnok::report_cell c;
                c.tab_name = page <= 250 ? "Bestek" : "Staat & <overzicht>";
                c.page = page;
                c.ypos = 400 + row * 250;
                c.xkolom = column;
                c.type = row == 0 ? "kopregels" : "row";
                c.value = column % 3 == 0 ? std::to_string(page * 10 + row) + ",50"
                                          : "Tekst " + std::to_string(column) + " ë";
                cells.push_back(std::move(c));
            }
    return cells;
}

void report_to_workbook(benchmark::State& state)
{
    const auto cells = report_of_500_pages();
    const auto width = [](std::string_view s) { return static_cast<int>(s.size()) * 7; };
    for (auto _ : state) {
        std::string text = tarnok::report_workbook(cells, width);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(report_to_workbook)->Unit(benchmark::kMillisecond);

} // namespace

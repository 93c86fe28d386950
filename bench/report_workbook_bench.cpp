// A report of about 500 pages made into workbook text: the bestek the print benches draw,
// printed through the print dialog's "Afdrukken" with the view "preview" as the user runs
// it, its recorded cells (one sheet a part, the texts of every line) as the preview's
// "Excel" hands them over, measured in the main window's font as the program measures them.

#include "written_provisions.h"

#include "exchange/report_workbook.h"
#include "print/dialog/preview_run.h"
#include "print/dialog/print_dialog.h"
#include "print/dialog/report_builders.h"
#include "reports/bestek/bestek_builders.h"

#include "../tests/print/dialog/dialog_doubles.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

struct preview_excel
{
    tarnok::report_cells cells;
    int pages = 0;
};

// "Afdrukken" in the print dialog opened with the view "preview" on the bestek, then
// "Excel" in the preview, where the report leaves it shown.
preview_excel excel_of_the_bestek()
{
    bench::written_provisions& d = bench::provisions_bestek();
    tarnok::bestek_report_builders builder;
    tarnok::memory_store store;
    bench::bestek_window_view document(d);
    preview_excel out;
    tarnok::print_dialog_env env;
    env.document = &document;
    env.store = &store;
    env.viewpro = [&](int action, tarnok::settings& o, const std::string& title,
                      tarnok::report_cells& cells, tarnok::print_rows& rawtemp) {
        tarnok::viewpro_env v;
        v.builders = &builder;
        v.host = &d.host;
        v.report2excelxml = [&](const tarnok::report_cells& handed) { out.cells = handed; };
        o.printrawlogo = 0;
        tarnok::viewpro_run run(v, o, cells, rawtemp);
        const bool preview = run.start(action, title);
        out.pages = run.job().printcontrol.pagecount();
        if (run.excel_output()) run.excel();
        return preview;
    };
    tarnok::print_dialog dialog(env, "preview", "bestek");
    dialog.setup();
    dialog.afdrukken();
    if (out.cells.rows.empty()) throw std::runtime_error("the preview handed over no cells");
    return out;
}

void report_to_workbook(benchmark::State& state)
{
    static const preview_excel report = excel_of_the_bestek();
    const QFontMetrics metrics(QGuiApplication::font());
    const auto width = [&metrics](std::string_view utf8) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    };
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = tarnok::report_workbook(report.cells.rows, width);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    std::set<std::string> sheets;
    for (const tarnok::report_cell& c : report.cells.rows)
        sheets.insert(c.tab_name);
    state.counters["cells"] = double(report.cells.rows.size());
    state.counters["sheets"] = double(sheets.size());
    state.counters["pages"] = report.pages;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(report_to_workbook)->Unit(benchmark::kMillisecond);

} // namespace

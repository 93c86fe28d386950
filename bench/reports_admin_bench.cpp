// A progress statement of 3,000 items with a remark on each and 87,000 day records (each
// day of the period booked, a remark in each of its four weeks, and one day in one of the
// 40 periods before), with its overview of those 40 periods, prepared by the print dialog,
// drawn through the administration report frame and saved as a PDF file. The items are
// typed with quantity and price into a client's bestek of catalogue 2010 read in.

#include "admi_remarks.h"
#include "admin/admi_object.h"
#include "admin/windowless_admi_view.h"
#include "admin_print.h"
#include "app/datafolder/index_rebuild.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/typed_item.h"
#include "master_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/dialog/statement_print.h"
#include "reports/admin/admi_report.h"
#include "session_host.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/print/dialog/dialog_doubles.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Numbers ending in 0: the items that take a remark of their own.
std::string number(int i)
{
    return "1" + text::padl(std::to_string(i * 10), 5, U'0');
}

std::vector<std::string> all_items()
{
    std::vector<std::string> out;
    for (int i = 1; i <= 3000; ++i)
        out.push_back(number(i));
    return out;
}

struct administration
{
    QTemporaryDir dir;
    fs::path data = fs::path(dir.path().toStdString()) / "data";
    xbase::session session;
    tarnok::fixed_document_host window;
    bench::session_host host;
    // The progress statement's rows and run values as the print dialog prepares them.
    tarnok::print_rows rows;
    tarnok::report_context run;
    tarnok::settings options;
    // The user defaults the print dialog keeps its choices in.
    tarnok::memory_store defaults;
    text::date start = text::date::from_ymd(2024, 1, 1);
    // The first day of period 41, the one printed.
    text::date period_start = start + 28 * 40;

    administration()
    {
        fs::create_directories(data);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data / f);
        window.alias = "_DIJK";
        window.temporary = dir.path().toStdString() + "/_dijk";
        host.s = &session;
        host.alias = window.alias;
        host.file = "/werk/dijk.bst";
        tarnok::document_settings ds;
        ds.data_folder = data;
        bench::new_bestek_2010(session, window);
        xbase::table& t = session.get(window.alias);
        // The items typed into the item-number column, then 100 m3 at 12.50 each in the
        // estimate.
        for (int i = 1; i <= 3000; ++i)
            tarnok::document::write_new_item(t, number(i), "");
        bench::type_figures(session, window, data, all_items(), 100.0, 12.5);
        bench::begin_administration(session, window, ds, start, 4);
        xbase::table& a = session.get(window.alias + "admi");
        // Each item worked one day in one of the periods before, so that each has an amount.
        for (int i = 1; i <= 3000; ++i)
            tarnok::document::store_day_quantity(a, {number(i), ""},
                                                 start + 28 * (i % 40) + i % 28, 1.0);
        fix_periods(ds);
        // Each day of period 41 (weeks 161 to 164 of the work) booked; the program keeps one
        // remark a week.
        for (int i = 1; i <= 3000; ++i) {
            for (int d = 0; d < 28; ++d)
                tarnok::document::store_day_quantity(a, {number(i), ""}, period_start + d, 1.0);
            for (int week = 161; week <= 164; ++week)
                bench::remark_week(a, number(i), start, week, "Regen");
        }
        bench::remark_items(session, window, ds, [](const std::string& item) {
            return "Let op de kabels en leidingen bij post " + item;
        });
        prepare(ds);
    }
    ~administration() { session.close_all(); }

    // "Termijnstaat" opened in the print dialog on the window's print copies, the remarks
    // and the overview of payments ticked, and the preview preparing period 41.
    void prepare(const tarnok::document_settings& ds)
    {
        bench::statement_choices choices;
        choices.ticked = [](tarnok::settings& o) {
            o.a_opmerkingen = 1;
            o.a_overzichtbetalingen = 1;
        };
        bench::prepare_statement(session, window, ds, defaults, options, period_start + 30, 41,
                                 run, rows, choices);
        // Each item's 28 days of 1 m3 at 12.50 earned in the period.
        bench::check_earned(rows, 3000 * 28 * 12.5, "28 m3 an item");
    }

    // Billing periods 1 to 40 of four weeks each fixed by the print of their progress
    // statements, each printed the day after it ends.
    void fix_periods(const tarnok::document_settings& ds)
    {
        bench::statement_choices printed;
        printed.print = true;
        for (int p = 1; p <= 40; ++p) {
            tarnok::settings fixing;
            tarnok::report_context values;
            tarnok::print_rows statement;
            bench::prepare_statement(session, window, ds, defaults, fixing, start + 28 * p, p,
                                     values, statement, printed);
            for (const char* alias : {"zp", "admi"})
                session.close(alias);
        }
        session.select(window.alias);
    }
};

void progress_statement(benchmark::State& state)
{
    administration a;
    for (auto _ : state) {
        tarnok::settings options = a.options;
        options.afdruk = "termijn";
        tarnok::report_cells cells;
        tarnok::print_rows rows = a.rows;
        tarnok::print_job job(options, &a.host, cells, rows);
        job.context = a.run;
        tarnok::admi_report_run run(job);
        run.folders = tarnok::index_folders{a.data, {}};
        tarnok::maakrapportadmi(run);
        const std::string failure = job.printcontrol.savepdf(
            a.dir.path().toStdString() + "/termijnstaat.pdf", "Termijnstaat", "");
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        state.counters["pages"] = job.printcontrol.pagecount();
        state.counters["rows"] = double(a.rows.rows.size());
    }
}
BENCHMARK(progress_statement)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}

// The cost allocation in view 3 of 3,000 catalogue items with 9,000 cost-split rows and the
// 6,000 settled lines the print dialog prepares from their day records, and the item book
// of those items with 60,000 day records, drawn through the administration report frame
// and saved as PDF files.

#include "admin/admi_object.h"
#include "admin/windowless_admi_view.h"
#include "admin_print.h"
#include "app/datafolder/index_rebuild.h"
#include "document/admi.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/cost_split_row.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "master_rows.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/dialog/admin_kinds_print.h"
#include "reports/admin/admi_report.h"
#include "session_host.h"
#include "tests/app/program/catalogue_items.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/print/dialog/dialog_doubles.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xbase::value;

// Items 100010 to 130000: a sixth digit other than 0 would make a sub-item, which the item
// book leaves out.
std::string item_number(int i)
{
    return "1" + text::padl(std::to_string(i * 10), 5, U'0');
}

std::vector<std::string> all_items()
{
    std::vector<std::string> out;
    for (int i = 1; i <= 3000; ++i)
        out.push_back(item_number(i));
    return out;
}

struct books
{
    QTemporaryDir dir;
    fs::path data = fs::path(dir.path().toStdString()) / "data";
    xbase::session session;
    tarnok::fixed_document_host window;
    bench::session_host host;
    // The window's administration object, where no window shows it.
    tarnok::quiet_admi_view view;
    std::unique_ptr<tarnok::locals> settings;
    std::unique_ptr<tarnok::admi_object> administratie;
    // The cost allocation's rows and run values as the print dialog prepares them.
    tarnok::print_rows settled;
    tarnok::report_context settled_run;
    tarnok::settings allocation;
    double settled_amount = 0;

    books()
    {
        fs::create_directories(data);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt", "kostplaats.dbf",
                              "kostplaats.cdx", "kostsoort.dbf", "kostsoort.cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data / f);
        window.alias = "_DIJK";
        window.temporary = dir.path().toStdString() + "/_dijk";
        host.s = &session;
        host.alias = window.alias;
        host.file = "/werk/dijk.bst";
        const fs::path file = window.temporary + ".bst";
        // The items dropped from the catalogue into a client's 2010 bestek read in, before its
        // window opens it.
        received_2010_bestek(file);
        std::vector<catalogue_item> dropped;
        for (int i = 1; i <= 3000; ++i)
            dropped.push_back({item_number(i), i % 2 ? "711010" : "721010"});
        if (!insert_from_catalogue(file, SAMPLE_DATA_DIR, dropped))
            throw std::runtime_error("the catalogue items were not inserted");
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = session.open(file, window.alias, o);
        tarnok::indexbst(session, tarnok::index_folders{data, {}});
        t.set_order("zp1");
        // Each item's quantity and price typed in the estimate.
        bench::type_figures(session, window, data, all_items(), 100.0, 10.0);
        tarnok::document_settings ds;
        ds.data_folder = data;
        // Work begun on 3 January in periods of four weeks typed in the administration's
        // properties.
        bench::begin_administration(session, window, ds, text::date::from_ymd(2024, 1, 3), 4);
        // Three cost centres dropped on each item, their cost kind chosen and share typed.
        const char* centres[] = {"100", "200", "300"};
        const char* names[] = {"Uitvoering", "Werkvoorbereiding", "Onderhoud"};
        const char* kinds[] = {"L", "M", ""};
        session.select(window.alias);
        for (int i = 1; i <= 3000; ++i)
            for (int k = 0; k < 3; ++k) {
                t.set_order("zp1");
                if (!tarnok::document::seek_row(t, "23" + item_number(i) + "00"))
                    throw std::runtime_error("item " + item_number(i) + " lost");
                t.skip();
                if (!tarnok::document::add_cost_split_row(t, centres[(i + k) % 3],
                                                          names[(i + k) % 3]) ||
                    !tarnok::document::store_cost_kind(t, kinds[k]).empty() ||
                    !tarnok::document::store_cost_split_percentage(t, 33.333).empty())
                    throw std::runtime_error("split of " + item_number(i) + " refused");
            }
        xbase::table& a = session.get(window.alias + "admi");
        const text::date start = text::date::from_ymd(2024, 1, 1);
        // Twenty weekly quantities typed into each item's day column.
        for (int i = 1; i <= 3000; ++i)
            for (int d = 0; d < 20; ++d)
                tarnok::document::store_day_quantity(a, {item_number(i), ""}, start + 7 * d, 2.5);
        // "Definitief" in the properties: the dialog offers the cost allocation's other views.
        bench::definitive_administration(session, window, ds);
        settings = std::make_unique<tarnok::locals>(session, window, ds);
        settings->Init();
        administratie =
            std::make_unique<tarnok::admi_object>(session, window, *settings, view, ds);
        prepare_allocation(ds, start + 7 * 20);
    }

    // "Kostenverdeling" opened in the print dialog on the window's print copies, view 3
    // with the items chosen, and "Afdrukken" preparing its rows.
    void prepare_allocation(const tarnok::document_settings& ds, text::date today)
    {
        bench::make_print_copies(session, window, ds);
        tarnok::memory_store store;
        tarnok::settings& options = allocation;
        const tarnok::statement_env env = bench::refusing_env(today);
        tarnok::admin_kinds_document d;
        d.alias = window.alias;
        d.s_admin = settings->s_admin;
        // The dialog's own administration object, as the print command makes one.
        tarnok::admi_object printing(session, window, *settings, view, ds);
        tarnok::admin_kinds_print dialog(session, printing, store, options, d, env);
        if (!dialog.open("kostenverdeling"))
            throw std::runtime_error("the cost allocation did not open");
        options.a_budgetuitdraai = 3;
        options.a_budgetbesteksposten = 1;
        options.a_budgetapart = 1;
        if (!dialog.prepare("kostenverdeling", settled_run, settled))
            throw std::runtime_error("the cost allocation was not prepared");
        session.select(window.alias);
        for (const tarnok::print_row& r : settled.rows)
            settled_amount += r.bedrag;
        // Each item settles its 20 x 2.5 processed against the 100 of its tender, at 10.
        if (settled_amount != 3000 * (20 * 2.5 - 100) * 10)
            throw std::runtime_error("settled " + std::to_string(settled_amount) +
                                     ", not 500 less on each item");
    }
    ~books() { session.close_all(); }

    void report(benchmark::State& state, tarnok::settings& options, tarnok::print_rows rows,
                const std::string& name, const tarnok::report_context& run_values = {})
    {
        tarnok::report_cells cells;
        tarnok::print_job job(options, &host, cells, rows);
        job.context = run_values;
        tarnok::admi_report_run run(job);
        run.window_admi = administratie.get();
        run.folders = tarnok::index_folders{data, {}};
        tarnok::maakrapportadmi(run);
        const std::string failure =
            job.printcontrol.savepdf(dir.path().toStdString() + "/" + name + ".pdf", name, "");
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        state.counters["pages"] = job.printcontrol.pagecount();
    }
};

void cost_allocation_view_3(benchmark::State& state)
{
    books b;
    for (auto _ : state) {
        tarnok::settings options = b.allocation;
        options.afdruk = "kostenverdeling";
        b.report(state, options, b.settled, "kostenverdeling", b.settled_run);
        state.counters["rows"] = double(b.settled.rows.size());
        state.counters["settled"] = b.settled_amount;
    }
}
BENCHMARK(cost_allocation_view_3)->Unit(benchmark::kMillisecond)->Iterations(3);

void item_book(benchmark::State& state)
{
    books b;
    for (auto _ : state) {
        tarnok::settings options;
        options.afdruk = "postenboek";
        options.a_kop = "Postenboek";
        b.report(state, options, {}, "postenboek");
    }
}
BENCHMARK(item_book)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

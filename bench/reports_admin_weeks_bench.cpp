// The weekly report of 3,000 items with remarks, its site hut's week 52 of a work-report
// table of 52 weeks for 40 persons and 20 machines, and a post-calculation of 5,000
// tariffs by work kind, drawn through the administration report frame and saved as PDF.

#include "admi_remarks.h"
#include "admin/work_report.h"
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "document/admi.h"
#include "document/admi_check.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/typed_item.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "reports/admin/admi_report.h"
#include "session_host.h"
#include "tests/typed_work_report.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xbase::value;

struct no_lock : tarnok::admi
{
    bool istermijnlocked(const std::string&, std::string_view) override { return false; }
};

std::string item_number(int i)
{
    return "1" + text::padl(std::to_string(i * 10), 5, U'0');
}

const text::date first_monday = text::date::from_ymd(2024, 1, 1);

struct weeks
{
    QTemporaryDir dir;
    fs::path data = fs::path(dir.path().toStdString()) / "data";
    xbase::session session;
    tarnok::fixed_document_host window;
    bench::session_host host;
    no_lock administratie;
    tarnok::print_rows items;

    weeks()
    {
        fs::create_directories(data);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data / f);
        window.alias = "_DIJK";
        window.temporary = dir.path().toStdString() + "/_dijk";
        host.s = &session;
        host.alias = window.alias;
        const fs::path file = window.temporary + ".bst";
        xbase::table::create(file, tarnok::document::document_fields(),
                             xbase::table_variant::older);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        session.open(file, window.alias, o);
        tarnok::indexbst(session, tarnok::index_folders{data, {}});
        session.select(window.alias).set_order("zp1");
        tarnok::document_settings ds;
        ds.data_folder = data;
        tarnok::createadmitable(session, window, ds);
        // The items typed into the item-number column, each remarked, with a remark in
        // week 52.
        xbase::table& t = session.select(window.alias);
        for (int i = 1; i <= 3000; ++i)
            tarnok::document::write_new_item(t, item_number(i), "");
        xbase::table& a = session.get(window.alias + "admi");
        for (int i = 1; i <= 3000; ++i)
            bench::remark_week(a, item_number(i), first_monday, 52, "Regen in de middag");
        bench::remark_items(session, window, ds, [](const std::string& item) {
            return "Let op kabels en leidingen langs de dijk " + item;
        });
        tarnok::createwraptable(session, window.alias, window.temporary, true, data);
        // Each week typed into its grid and stored as the page stores it.
        xbase::table& w = session.get(window.alias + "wrap");
        for (int week = 0; week < 52; ++week) {
            std::vector<tarnok::wrap_entry> typed;
            for (int day = 0; day < 5; ++day) {
                const text::date d = first_monday + 7 * week + day;
                typed.push_back({d, "WD", "", "", 1.0, 0.0});
                for (int p = 0; p < 60; ++p)
                    typed.push_back({d, p < 40 ? "PE" : "MA",
                                     (p < 40 ? "Medewerker " : "Machine ") + std::to_string(p), "",
                                     8.0, 45.5});
            }
            tarnok::store_work_report(w, typed);
        }
        session.select(window.alias);
        items.open = true;
        for (int i = 1; i <= 3000; ++i)
            for (double line : {0.0, 1.0}) {
                tarnok::print_row r;
                r.bestekdeel = "23";
                r.indicatief = item_number(i) + "00";
                r.regelnr = line;
                r.tekstrtf = "Ontgraven en afvoeren van grond " + std::to_string(i);
                r.eenheid = "m3";
                r.hoeveelhd = 100;
                r.admihvh = 10;
                r.admitot = 20;
                r.eh_prijs = 50;
                r.bedrag = line == 0 ? 1000 : 0;
                items.rows.push_back(r);
            }
    }
    ~weeks() { session.close_all(); }

    void report(benchmark::State& state, tarnok::settings& options, tarnok::print_rows rows,
                const std::string& name, bool work_administration,
                const tarnok::report_context& context = {})
    {
        tarnok::report_cells cells;
        tarnok::print_job job(options, &host, cells, rows);
        job.context = context;
        tarnok::admi_report_run run(job);
        run.window_admi = &administratie;
        run.folders = tarnok::index_folders{data, {}};
        run.admi_nacalc3 = work_administration;
        tarnok::maakrapportadmi(run);
        const std::string failure =
            job.printcontrol.savepdf(dir.path().toStdString() + "/" + name + ".pdf", name, "");
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        state.counters["pages"] = job.printcontrol.pagecount();
    }
};

void weekly_report_with_site_hut(benchmark::State& state)
{
    weeks w;
    for (auto _ : state) {
        tarnok::settings options;
        options.afdruk = "week";
        options.a_opmerkingen = 1;
        tarnok::report_context c;
        c.ntermijn = 52;
        c.startdatum = first_monday + 7 * 51;
        c.enddatum = c.startdatum + 6;
        w.report(state, options, w.items, "week", true, c);
    }
}
BENCHMARK(weekly_report_with_site_hut)->Unit(benchmark::kMillisecond)->Iterations(3);

void post_calculation_by_work_kind(benchmark::State& state)
{
    weeks w;
    for (auto _ : state) {
        state.PauseTiming();
        xbase::table& t = tarnok::create_ukraw(w.session, w.dir.path().toStdString(), "bench",
                                               tarnok::ukraw_layout_kind::work_kinds, false);
        for (int i = 0; i < 5000; ++i) {
            t.append_blank();
            t.set("nummer", value("01" + text::padl(std::to_string(i), 4, U'0')));
            t.set("omschrijf", value("Grondwerker " + std::to_string(i)));
            t.set("werksoort", value(double(i / 100)));
            t.set("vc_bedrag", value(100.0));
            t.set("nc_bedrag", value(90.0));
        }
        t.go_top();
        w.session.select(w.window.alias);
        tarnok::report_context c;
        c.ukraw = tarnok::ukraw_file(w.dir.path().toStdString(), "bench").string();
        c.afrekenstaat = 600000;
        state.ResumeTiming();
        tarnok::settings options;
        options.afdruk = "nacalculatie2";
        options.nc_afdruk = 3;
        options.nc_resume = 1;
        w.report(state, options, {}, "nacalculatie", false, c);
    }
}
BENCHMARK(post_calculation_by_work_kind)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

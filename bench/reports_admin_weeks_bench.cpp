// The weekly report of 3,000 items with remarks, its site hut's week 52 of a work-report
// table of 52 weeks for 40 persons and 20 machines, and a post-calculation of 5,000
// tariffs by work kind, drawn through the administration report frame and saved as PDF.
// The items are typed with quantity and price into a client's bestek of catalogue 2010 read
// in; the weekly report's rows are prepared by the print dialog.

#include "admi_remarks.h"
#include "admin/admi_object.h"
#include "admin/windowless_admi_view.h"
#include "admin/work_report.h"
#include "admin_print.h"
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "calc/calc.h"
#include "document/admi.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "master_rows.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/dialog/postcalc_table.h"
#include "print/dialog/site_report_print.h"
#include "reports/admin/admi_report.h"
#include "session_host.h"
#include "tests/admin/report_window_answer.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/document/calculation_properties_ok.h"
#include "tests/print/dialog/dialog_doubles.h"
#include "tests/registered_hours.h"
#include "tests/typed_work_report.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

const text::date first_monday = text::date::from_ymd(2024, 1, 1);

struct weeks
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
    // The weekly report's rows, run values and options as the print dialog prepares them.
    tarnok::print_rows items;
    tarnok::report_context items_run;
    tarnok::settings items_options;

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
        tarnok::document_settings ds;
        ds.data_folder = data;
        bench::new_bestek_2010(session, window);
        // The items typed into the item-number column, then 100 m3 at 50 each in the
        // estimate.
        xbase::table& t = session.select(window.alias);
        for (int i = 1; i <= 3000; ++i)
            tarnok::document::write_new_item(t, item_number(i), "");
        bench::type_figures(session, window, data, all_items(), 100.0, 50.0);
        // A work-report administration: "Werkadministratie" ticked in its properties, the
        // hours project P1 typed there.
        bench::begin_administration(session, window, ds, first_monday, 4,
                                    [](tarnok::admin_properties& p) {
                                        p.info.werkadministratie = true;
                                        p.info.project = "P1";
                                        return true;
                                    });
        settings = std::make_unique<tarnok::locals>(session, window, ds);
        settings->Init();
        administratie =
            std::make_unique<tarnok::admi_object>(session, window, *settings, view, ds);
        // Each item 10 m3 processed on the Monday of week 52, remarked, with a remark in
        // week 52.
        xbase::table& a = session.get(window.alias + "admi");
        for (int i = 1; i <= 3000; ++i) {
            tarnok::document::store_day_quantity(a, {item_number(i), ""}, first_monday + 7 * 51,
                                                 10.0);
            bench::remark_week(a, item_number(i), first_monday, 52, "Regen in de middag");
        }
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
        prepare_week(ds);
    }

    // "Weekrapport" opened in the print dialog on the window's print copies, the remarks
    // ticked, week 52 chosen and "Afdrukken" preparing its rows.
    void prepare_week(const tarnok::document_settings& ds)
    {
        const text::date today = first_monday + 7 * 52;
        // The report day moved to today in the report window and confirmed.
        if (!report_window_answer(*settings, session.get(window.alias + "admi"), *administratie,
                                  window, "A", today, today, true))
            throw std::runtime_error("the report day was not confirmed");
        session.select(window.alias);
        bench::make_print_copies(session, window, ds);
        // The user defaults the print dialog keeps its choices in.
        tarnok::memory_store store;
        const tarnok::statement_env env = bench::refusing_env(today);
        const tarnok::site_report_document d =
            tarnok::site_report_document_of(*settings, window.alias);
        if (!d.admi_nacalc3) throw std::runtime_error("no work-report administration");
        {
            // The dialog's own administration object, as the print command makes one.
            tarnok::admi_object printing(session, window, *settings, view, ds);
            tarnok::site_report_print dialog(session, printing, store, items_options, d, env);
            if (!dialog.open("weekrapport")) throw std::runtime_error("the report did not open");
            items_options.a_opmerkingen = 1; // "Opmerkingen afdrukken" ticked
            dialog.choose_week(52);
            if (!dialog.prepare("weekrapport", items_run, items))
                throw std::runtime_error("the weekly report was not prepared");
        }
        for (const char* alias : {"zp", "admi"})
            session.close(alias);
        session.select(window.alias);
        // Each item's 10 m3 at 50 earned in the week.
        bench::check_earned(items, 3000 * 10 * 50.0, "10 m3 an item");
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
        run.window_admi = administratie.get();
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
        tarnok::settings options = w.items_options;
        options.afdruk = "week";
        w.report(state, options, w.items, "week", true, w.items_run);
        state.counters["rows"] = double(w.items.rows.size());
    }
}
BENCHMARK(weekly_report_with_site_hut)->Unit(benchmark::kMillisecond)->Iterations(3);

// 5,000 tariffs in 50 work kinds (the first hundred without one) as the dialog's
// post-calculation finds them: each entered in the element window at a price of 100,
// without a work kind, dropped once on an item of its own, 1 piece, whose work kind is
// typed on its text row; the item administered in full, and one hour registered on the
// tariff at an own price of 90, a hundred a day.
struct registered_work
{
    std::vector<tarnok::typed_hours> hours;

    explicit registered_work(weeks& w)
    {
        for (int i = 0; i < 5000; ++i)
            if (!master_rows::enter_element(w.session, 0, "00", tariff(i),
                                            {{"opmerking", "Grondwerker " + std::to_string(i)},
                                             {"eenheid_c", "uur"},
                                             {"bedrag", "100"}}))
                throw std::runtime_error("tariff " + tariff(i) + " refused");
        w.session.get("tari").set_order("tari_n");
        tarnok::document_settings ds;
        ds.data_folder = w.data;
        w.session.select(w.window.alias);
        tarnok::locals l(w.session, w.window, ds);
        l.Init();
        tarnok::data lookup(w.session, w.data);
        tarnok::calc_settings c;
        c.data_folder = w.data;
        tarnok::calc engine(w.session, w.window.alias, l, lookup, c);
        xbase::table& t = w.session.select(w.window.alias);
        // The calculation properties: tender prices not adjusted, the tariffs of the
        // project P1; the window saves its settings.
        calculation_properties_ok(t, l, engine, lookup, w.window.original,
                                  [](tarnok::calculation_properties& p) {
                                      p.iscalcauto = 1;
                                      p.project = true;
                                      p.s_projekt = "P1";
                                  });
        w.session.select(w.window.alias);
        l.save();
        xbase::table& a = w.session.get(w.window.alias + "admi");
        const text::date day = text::date::from_ymd(2024, 3, 11);
        for (int i = 0; i < 5000; ++i) {
            const std::string item = "2" + text::padl(std::to_string(i * 10), 5, U'0');
            t.set_order(tarnok::document::tag_zp1);
            tarnok::document::write_new_item(t, item, "");
            const auto text_row = [&] {
                if (!tarnok::document::seek_row(t, "23" + item + "00"))
                    throw std::runtime_error("item " + item + " not written");
                t.skip();
            };
            text_row();
            tarnok::document::store_unit(
                t, tarnok::document::typed_unit("st", t.get("indicatief").as_string()));
            text_row();
            engine.sethoeveelheid(t, 0, 1, {});
            if (!drop_tariff(engine, w.session, w.window.alias, tariff(i), item, 1))
                throw std::runtime_error("tariff " + tariff(i) + " not dropped");
            text_row();
            if (i >= 100) tarnok::document::store_work_kind(t, double(i / 100));
            tarnok::document::store_day_quantity(a, {item, ""}, day, 1);
            w.session.select(w.window.alias);
            tarnok::typed_hours h;
            h.project = "P1";
            h.employee = "JAN";
            h.tariff = tariff(i);
            h.day = day + i / 100;
            h.quantity = 1;
            h.own_price = 90;
            h.item = item;
            h.kind = i / 100;
            hours.push_back(h);
        }
        tarnok::register_hours(w.data, hours);
        w.session.select(w.window.alias);
    }
    static std::string tariff(int i) { return "01" + text::padl(std::to_string(i), 4, U'0'); }
};

void post_calculation_by_work_kind(benchmark::State& state)
{
    weeks w;
    registered_work work(w);
    tarnok::data master(w.session, w.data);
    tarnok::document_settings ds;
    ds.data_folder = w.data;
    for (auto _ : state) {
        state.PauseTiming();
        tarnok::settings options;
        options.afdruk = "nacalculatie2";
        options.nc_afdruk = 3;
        options.nc_resume = 1;
        tarnok::report_context c;
        c.afrekenstaat = 600000;
        {
            // The print copies the dialog fills from.
            bench::make_print_copies(w.session, w.window, ds);
            w.session.get("zp").set_order("zp1");
            // What the print command hands the dialog from the window's settings.
            tarnok::locals window_settings(w.session, w.window, ds);
            w.session.select(w.window.alias);
            window_settings.Init();
            tarnok::postcalc_sources src;
            src.ukrs_project = window_settings.ukrs_project;
            src.tarieveninbestek = window_settings.tarieveninbestek;
            src.ukrb = w.data / "ukrb.dbf";
            src.data = &master;
            src.temp_folder = w.dir.path().toStdString();
            src.username = "bench";
            tarnok::fill_postcalc_table(w.session, src, options, *w.administratie, c);
            for (const char* alias : {"zp", "admi"})
                w.session.close(alias);
        }
        // What the dialog left: its rows, work kinds, planned and spent amounts.
        xbase::table& u = w.session.get("ukraw");
        std::set<double> kinds;
        double planned = 0, spent = 0;
        for (u.go_top(); !u.eof(); u.skip()) {
            kinds.insert(u.get("werksoort").as_number());
            planned += u.get("vc_bedrag").as_number();
            spent += u.get("nc_bedrag").as_number();
        }
        state.counters["rows"] = double(u.reccount());
        state.counters["work_kinds"] = double(kinds.size());
        state.counters["planned"] = planned;
        state.counters["spent"] = spent;
        u.go_top();
        w.session.select(w.window.alias);
        state.ResumeTiming();
        w.report(state, options, {}, "nacalculatie", false, c);
    }
}
BENCHMARK(post_calculation_by_work_kind)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// A progress statement of 3,000 items with a remark on each and 84,000 day records (each
// day of the period booked, a remark in each of its four weeks), with its overview of 40
// periods, drawn through the administration report frame and saved as a PDF file.

#include "admi_remarks.h"
#include "app/datafolder/index_rebuild.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/typed_item.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "reports/admin/admi_report.h"
#include "session_host.h"
#include "tests/saved_settings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using xbase::value;

// Numbers ending in 0: the items that take a remark of their own.
std::string number(int i)
{
    return "1" + text::padl(std::to_string(i * 10), 5, U'0');
}

struct administration
{
    QTemporaryDir dir;
    fs::path data = fs::path(dir.path().toStdString()) / "data";
    xbase::session session;
    tarnok::fixed_document_host window;
    bench::session_host host;
    tarnok::print_rows rows;
    text::date start = text::date::from_ymd(2024, 1, 1);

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
        const fs::path file = window.temporary + ".bst";
        xbase::table::create(file, tarnok::document::document_fields(),
                             xbase::table_variant::older);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = session.open(file, window.alias, o);
        tarnok::indexbst(session, tarnok::index_folders{data, {}});
        session.select(window.alias).set_order("zp1");
        // The items typed into the item-number column.
        for (int i = 1; i <= 3000; ++i)
            tarnok::document::write_new_item(t, number(i), "");
        saved_settings::save_settings(session, window.alias, saved_settings::work_from(start),
                                      data);
        tarnok::document_settings ds;
        ds.data_folder = data;
        tarnok::createadmitable(session, window, ds);
        xbase::table& a = session.get(window.alias + "admi");
        // Each day of the period booked; the program keeps one remark a week.
        for (int i = 1; i <= 3000; ++i) {
            for (int d = 0; d < 28; ++d)
                tarnok::document::store_day_quantity(a, {number(i), ""}, start + 7 * 39 + d, 1.0);
            for (int week = 40; week <= 43; ++week)
                bench::remark_week(a, number(i), start, week, "Regen");
        }
        bench::remark_items(session, window, ds, [](const std::string& item) {
            return "Let op de kabels en leidingen bij post " + item;
        });
        fix_periods(ds);
        xbase::open_options again;
        again.again = true;
        session.open(file, "zp", again);
        session.open(window.temporary + "admi.bwk", "admi", again);
        session.select(window.alias);

        rows.open = true;
        for (int i = 1; i <= 3000; ++i) {
            tarnok::print_row head;
            head.bestekdeel = "23";
            head.indicatief = number(i) + "00";
            head.tekstrtf = "Ontgraven en afvoeren van grond";
            head.eenheid = "m3";
            head.hoeveelhd = 100;
            head.admihvh = 10;
            head.admitot = 40;
            head.eh_prijs = 12.5;
            head.bedrag = 500;
            rows.rows.push_back(head);
            tarnok::print_row line = head;
            line.regelnr = 1;
            line.bedrag = 0;
            rows.rows.push_back(line);
        }
    }
    ~administration() { session.close_all(); }

    // Billing periods 1 to 40 of four weeks each fixed as the print of their progress
    // statements fixes them: "Definitief" answered, the document saved.
    void fix_periods(const tarnok::document_settings& ds)
    {
        struct fixing_view : quiet_admi_view
        {
            int frmtermijnvastleggen(int) override { return 1; }
            bool savebestek(const std::string&, bool) override { return true; }
        } view;
        tarnok::locals l(session, window, ds);
        l.Init();
        tarnok::admi_object fixing(session, window, l, view, ds);
        for (int p = 1; p <= 40; ++p) {
            tarnok::termijn_vastleggen period;
            period.ntermijn = p;
            period.printdatum = start + 28 * p;
            period.startdatum = start + 28 * (p - 1);
            period.enddatum = start + 28 * p - 1;
            period.alias = window.alias;
            period.subtotaal = 1000.0 * p;
            if (fixing.savetermijn(period) != 1)
                throw std::runtime_error("period " + std::to_string(p) + " not fixed");
        }
        session.select(window.alias);
    }
};

void progress_statement(benchmark::State& state)
{
    administration a;
    for (auto _ : state) {
        tarnok::settings options;
        options.afdruk = "termijn";
        options.a_kop2 = "Termijn";
        options.a_opmerkingen = 1;
        options.a_overzichtbetalingen = 1;
        tarnok::report_cells cells;
        tarnok::print_rows rows = a.rows;
        tarnok::print_job job(options, &a.host, cells, rows);
        job.context.ntermijn = 41;
        job.context.startdatum = a.start + 7 * 39;
        job.context.enddatum = a.start + 7 * 39 + 27;
        job.context.daanvangwerk = a.start;
        job.context.tmsub = 1500000;
        job.context.pntotaal = 1500000;
        tarnok::admi_report_run run(job);
        run.folders = tarnok::index_folders{a.data, {}};
        tarnok::maakrapportadmi(run);
        const std::string failure = job.printcontrol.savepdf(
            a.dir.path().toStdString() + "/termijnstaat.pdf", "Termijnstaat", "");
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        state.counters["pages"] = job.printcontrol.pagecount();
    }
}
BENCHMARK(progress_statement)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}

// Speed of the tender documents and of the inspection plan within the bestek on 5,000
// items: the generated estimate's tender documents in the calculation module (form filled,
// schedule of about 5,000 lines) saved as PDF, and the plan within the bestek of a
// document with the plan points the sample's plan masters give every item, saved as PDF.
// Targets (Release): the tender documents under 2 s, the plan under 3 s.

#include "crow_catalogue.h"
#include "print/engine/print_job.h"
#include "report_host.h"
#include "reports/bestek/bestek_print.h"

#include "document/document_table.h"
#include "document/properties_general.h"
#include "plans/plans.h"
#include "platform/files/folders.h"
#include "tests/quiet_content_window.h"
#include "tests/shipped_tables.h"
#include "tests/started_document.h"
#include "window/views/view_switch.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xbase::field_type;

// The real driver on the options `o` (report code in `afdruk`), saved as PDF to `file`.
void print_and_save(benchmark::State& state, tarnok::print_host& host, tarnok::settings o,
                    const char* file)
{
    for (auto _ : state) {
        tarnok::report_cells cells;
        tarnok::print_rows rows;
        tarnok::print_job job(o, &host, cells, rows);
        tarnok::bestek_window_state window;
        tarnok::maakrapport(job, window);
        const std::string error = job.printcontrol.savepdf(file, "Bestek", "");
        if (!error.empty()) state.SkipWithError(error.c_str());
        state.counters["pages"] = job.printcontrol.totalpages();
    }
}

// The estimate calculated, its item rows given a description of three lines in the
// schedule; the tender form of parts 39 and 40 is its template's.
bench::estimate_document& tender_estimate()
{
    bench::estimate_document& d = bench::shared_estimate();
    static const bool once = [&] {
        d.engine->inschrijfprijzenrefresh("", "", true, "", false);
        d.engine->recalcall();
        xbase::table& t = d.s.get(d.host.alias);
        // The item rows' texts typed in the text editor.
        std::vector<long> rows;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string ind = t.get("indicatief").as_string();
            if (t.get("bestekdeel").as_string() == "23" && ind.size() >= 8 &&
                ind.substr(6, 2) == "00" && t.get("regelnr").as_number() <= 1)
                rows.push_back(t.recno());
        }
        for (long r : rows) {
            t.go(r);
            const std::string ind = t.get("indicatief").as_string();
            bench::type_text(
                t, r,
                "Post " + ind.substr(0, 6) +
                    ": leveren en aanbrengen van materiaal volgens de tekeningen, "
                    "met alle bijkomende werkzaamheden, afvoeren van vrijkomende "
                    "grond en het herstellen van de omgeving na afloop van het werk.");
        }
        // The first tenderer as the properties dialog's OK stores it.
        t.clear_filter();
        tarnok::general_properties p = tarnok::read_general_properties(t, *d.l, false);
        p.inschrijvers[0].naam = "Bouw Noord";
        tarnok::write_tenderers(t, *d.l, p);
        if (tarnok::read_general_properties(t, *d.l, false).inschrijvers[0].naam != "Bouw Noord")
            throw std::runtime_error("tenderer not stored");
        return true;
    }();
    (void)once;
    return d;
}

void tender_documents(benchmark::State& state)
{
    bench::report_host host;
    host.d = &tender_estimate();
    // Switched into the calculation module, where a user prints the tender documents.
    tarnok::views::switch_module(*host.d->l, "CALC");
    tarnok::settings o;
    o.afdruk = "inschrijfstaat";
    o.dubbelzijdig = 0;
    o.printinschrijfbiljet = 1;
    o.printinschrijfstaat = 1;
    print_and_save(state, host, o, "/tmp/tender_print_bench_tender.pdf");
}

// A new bestek of the 2015 template with 5,000 items in part 23 dropped from a catalogue of
// the RAW 2010 import (main codes 711000 to 711099), and its inspection plan inserted as the
// program inserts it from the sample folder's plan master tables, which give each item its points.
struct plan_document
{
    fs::path dir =
        fs::temp_directory_path() / ("tender_print_bench_" + std::to_string(::getpid()));
    xbase::session s;
    tarnok::fixed_document_host host;
    std::unique_ptr<tarnok::locals> l;
    quiet_content_window content;
    tarnok::plan_window face;
    std::unique_ptr<tarnok::plans> plan;

    plan_document()
    {
        fs::create_directories(dir);
        copy_shipped_tables(dir, {"index", "plandir", "plandirh", "planopz", "planopzh", "plandoc",
                                  "planfreq", "planvers"});
        files::set_data_folder(dir);
        bench::import_catalogue(s, dir, {{71, bench::crow_chapter(71, 10, 1, 100, 1)}}, "cat2015",
                                "cat2015");
        started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, dir / "_plan.bst");
        host.alias = "_PLAN";
        host.original = (dir / "plan.bst").string();
        host.temporary = (dir / "_plan").string();
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        s.open(dir / "_plan.bst", host.alias, o).set_order("zp1");
        tarnok::document_settings settings;
        settings.data_folder = dir;
        l = std::make_unique<tarnok::locals>(s, host, settings);
        l->Init();
        plan = std::make_unique<tarnok::plans>(s, host, *l, content, face, settings);
        for (int i = 0; i < 5000; ++i) {
            char main[8];
            std::snprintf(main, sizeof main, "7110%02d", i % 100);
            if (!plan->insertbestekspost(bench::item_number(i), main, {}))
                throw std::runtime_error("item " + bench::item_number(i) + " not inserted");
        }
        if (!plan->invoegenkeuringsplan(1)) throw std::runtime_error("no inspection plan");
        s.select(host.alias);
    }
    ~plan_document()
    {
        plan.reset();
        s.close_all();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct plan_host : tarnok::print_host
{
    plan_document* d = nullptr;
    std::string originalfilename() const override { return "NIEUW: plan"; }
    std::string view_font_name() const override { return "Arial"; }
    tarnok::print_document_values values() const override { return {}; }
    xbase::session* document_session() const override { return &d->s; }
    std::string document_alias() const override { return d->host.alias; }
    tarnok::calc_interface* calc() const override { return nullptr; }
    tarnok::locals* print_locals() const override { return d->l.get(); }
};

void plan_within_the_bestek(benchmark::State& state)
{
    static plan_document d;
    plan_host host;
    host.d = &d;
    tarnok::settings o;
    o.afdruk = "keuringsplanbestek";
    o.dubbelzijdig = 0;
    o.keur_documenten = 0;
    print_and_save(state, host, o, "/tmp/tender_print_bench_plan.pdf");
}

BENCHMARK(tender_documents)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(plan_within_the_bestek)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}

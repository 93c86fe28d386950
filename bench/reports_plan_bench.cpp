// Speed of the plan builders: the safety-and-health plan with a risk table of 5,000 items
// of 2 risks each in main-code order, the plan inserted as the program inserts it, and the element
// list of 10,000 elements with three build-up rows each (the first three with fewer: a build-up
// takes elements entered before). Targets (Release): each under 3 s.

#include "crow_catalogue.h"

#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "masterdata/build_up.h"
#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "masterdata/new_record.h"
#include "plans/plans.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/basis_lists.h"
#include "reports/bestek/vgplan_print.h"
#include "session_host.h"
#include "tests/plans/risk_entry.h"
#include "tests/quiet_content_window.h"
#include "tests/shipped_tables.h"
#include "tests/started_document.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

std::string six(int n)
{
    std::string s = std::to_string(n);
    return std::string(6 - std::min<std::size_t>(6, s.size()), '0') + s;
}

struct plan_tables
{
    QTemporaryDir dir;
    xbase::session s;

    plan_tables()
    {
        const fs::path folder = dir.path().toStdString();
        write_risk_plan(folder);
        // The element master of a large office: the sample's own element and build-up
        // tables, with 10,000 elements more entered as the element window enters them:
        // "Nieuw", the number, description and price typed on "Details", then three rows
        // of its build-up, of the elements entered before it, with their figures typed.
        copy_shipped_tables(folder, {"_element", "_koppeling"});
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::table& tari = s.open(folder / "_element.dbf", "tari", exclusive);
        xbase::table& pm = s.open(folder / "_koppeling.dbf", "pm", exclusive);
        const std::string level = tarnok::level_key("01");
        for (int i = 1; i <= 10000; ++i) {
            const std::string number = std::to_string(100000 + i);
            tarnok::new_record_values values;
            values.calcset = 1;
            values.nivo = values.elementsoort = level;
            if (!tarnok::add_new_record(tari, values).added) std::abort();
            tarnok::settle_shown_element(s, tari);
            for (const auto& [field, typed] :
                 {std::pair<std::string, std::string>{"nummer", number},
                  {"opmerking", "Element " + std::to_string(i)},
                  {"bedrag", std::to_string(i % 97)}})
                if (!tarnok::store_detail(s, tari, field, typed).stored) std::abort();
            const tarnok::element_key_parts composite{1, level, number};
            for (int k = 1; k <= 3 && k < i; ++k) {
                tarnok::add_build_up_row(pm, composite, {1, level, std::to_string(100000 + i - k)},
                                         level);
                tarnok::edit_build_up(pm, 1, tarnok::build_up_cell::quantity, "1.5");
                tarnok::edit_build_up(pm, 1, tarnok::build_up_cell::production, "12.5");
            }
            tarnok::store_computed_price(s, tari);
        }
        s.select("plan");
    }

    // The content object's window: nothing to ask.
    struct plan_content_window : quiet_content_window
    {
    };

    // The document of 5,000 items as its plan is made, a new bestek of the 2015 template: a
    // catalogue of 500 main codes converted by the RAW 2010 import, two risks on each main code
    // entered in the own risk library, the items dropped from that catalogue, then the design
    // phase's plan inserted, which brings the template's documents and gives every item its
    // risks.
    void write_risk_plan(const fs::path& folder)
    {
        copy_shipped_tables(folder, {"index", "vgplani", "vgplanu", "vgplan31", "vgplan32"});
        bench::import_catalogue(s, folder, {{21, bench::crow_chapter(21, 0, 5, 100, 1)}},
                                "cat2015", "cat2015");

        xbase::table& risks = s.open(folder / "vgplan31.dbf", "vgplan");
        xbase::table& links = s.open(folder / "vgplan32.dbf", "vgplan32");
        for (int m = 0; m < 500; ++m)
            for (int r = 1; r <= 2; ++r) {
                const std::string n = std::to_string(m + 10) + "." + std::to_string(r);
                if (!enter_risk(risks, links,
                                {n,
                                 "O",
                                 {{"knelpunt", "Risico " + n + " soort 1"},
                                  {"verantw", "Risico " + n + " soort 2"},
                                  {"maatregel", "Risico " + n + " soort 3"},
                                  {"overleggen", "Risico " + n + " soort 4"},
                                  {"opmerking", "Risico " + n + " soort 5"}},
                                 {{six(210000 + m), "Grondwerk"}}}))
                    std::abort();
            }
        s.close("vgplan");
        s.close("vgplan32");

        started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, folder / "plan.bst");
        // Exclusive, as a document window holds its table.
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(folder / "plan.bst", "plan", exclusive);
        t.set_order("zp1");
        host_.alias = "plan";
        host_.original = (folder / "plan.bst").string();
        host_.temporary = (folder / "plan").string();
        tarnok::document_settings settings;
        settings.data_folder = folder;
        tarnok::locals l(s, host_, settings);
        l.Init();
        plan_content_window content;
        tarnok::plan_window face;
        tarnok::plans plan(s, host_, l, content, face, settings);
        for (int i = 1; i <= 5000; ++i)
            if (!plan.insertbestekspost(six(i * 10), six(210000 + i % 500), {})) std::abort();
        if (!plan.invoegenvgplan(1)) std::abort();
        s.close("cat");
        s.select("plan").set_order("zp1");
    }

    tarnok::fixed_document_host host_;
};

plan_tables& shared()
{
    static plan_tables t;
    return t;
}

void risk_table(benchmark::State& state)
{
    bench::session_host host;
    host.s = &shared().s;
    host.alias = "plan";
    for (auto _ : state) {
        tarnok::settings o;
        o.afdruk = "vgplan";
        o.vg_sortering = 2;
        o.vg_bundelen = 2;
        o.dubbelzijdig = 0;
        tarnok::report_cells cells;
        tarnok::print_rows rows;
        tarnok::print_job job(o, &host, cells, rows);
        tarnok::bestek_window_state window;
        tarnok::maakrapportvgplan(job, window);
        state.counters["pages"] = job.printcontrol.totalpages();
    }
}

void element_list(benchmark::State& state)
{
    for (auto _ : state) {
        tarnok::settings o;
        o.afdruk = "basiselementen|elementen|100001|01|";
        tarnok::report_cells cells;
        tarnok::print_rows rows;
        tarnok::print_job job(o, nullptr, cells, rows);
        tarnok::maakrapportbasis(job, &shared().s);
        state.counters["pages"] = job.printcontrol.totalpages();
    }
}

BENCHMARK(risk_table)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(element_list)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}

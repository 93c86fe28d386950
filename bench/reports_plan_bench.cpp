// Speed of the plan builders: the safety-and-health plan with a risk table of 5,000 items
// of 2 risks each in main-code order, and the element list of 10,000 elements with three
// build-up rows each (the first three with fewer: a build-up takes elements entered before).
// Targets (Release): each under 3 s.

#include "document/document_table.h"
#include "masterdata/build_up.h"
#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "masterdata/new_record.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/basis_lists.h"
#include "reports/bestek/vgplan_print.h"
#include "session_host.h"
#include "tests/shipped_tables.h"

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
        tarnok::document::create_document_table(folder / "plan.bst",
                                                tarnok::document::document_fields());
        // Exclusive, as a document window holds its table.
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(folder / "plan.bst", "plan", exclusive);
        auto row = [&](const std::string& part, const std::string& ind, double nr,
                       const std::string& text, const std::string& code = {},
                       const std::string& package = {}, const std::string& phase = {}) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(part));
            t.set("indicatief", xbase::value(ind));
            t.set("regelnr", xbase::value(nr));
            t.set("tekstrtf", xbase::value(text));
            t.set("hoofdcode", xbase::value(code));
            t.set("wpakket", xbase::value(package));
            t.set("code_hvh", xbase::value(phase));
        };
        row("44", "01000000", 0, "Risico's");
        row("44", "01000000", 1, "<<risico-tabel>>");
        for (int i = 1; i <= 5000; ++i) {
            const std::string item = six(i * 10);
            row("23", item + "00", 0, "Post " + item, six(210000 + i % 500));
            for (int r = 1; r <= 2; ++r)
                for (int k = 1; k <= 5; ++k)
                    row("23", item + "VG", 1,
                        "Risico " + std::to_string(i % 700) + " soort " + std::to_string(k),
                        std::to_string(k), "R" + std::to_string(r), "1");
        }
        t.add_tag({"zp1", "bestekdeel+indicatief+wpakket+hoofdcode+str(regelnr,6,2)"});
        t.set_order("zp1");

        // The element master of a large office: the sample's own element and build-up
        // tables, with 10,000 elements more entered as the element window enters them:
        // "Nieuw", the number, description and price typed on "Details", then three rows
        // of its build-up, of the elements entered before it, with their figures typed.
        copy_shipped_tables(folder, {"_element", "_koppeling"});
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
                tarnok::add_build_up_row(pm, composite,
                                         {1, level, std::to_string(100000 + i - k)}, level);
                tarnok::edit_build_up(pm, 1, tarnok::build_up_cell::quantity, "1.5");
                tarnok::edit_build_up(pm, 1, tarnok::build_up_cell::production, "12.5");
            }
            tarnok::store_computed_price(s, tari);
        }
        s.select("plan");
    }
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

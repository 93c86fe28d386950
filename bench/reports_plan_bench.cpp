// Speed of the plan builders: the safety-and-health plan with a risk table of 5,000 items
// of 2 risks each in main-code order, and the element list of 10,000 elements with three
// build-up rows each.
// Targets (Release): each under 3 s.

#include "document/document_table.h"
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

#include <filesystem>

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
        // tables, in their shipped layout, holding 10,000 elements more.
        copy_shipped_tables(folder, {"_element", "_koppeling"});
        xbase::table& tari = s.open(folder / "_element.dbf", "tari", exclusive);
        xbase::table& pm = s.open(folder / "_koppeling.dbf", "pm", exclusive);
        for (int i = 1; i <= 10000; ++i) {
            tari.append_blank();
            tari.set("calcset", xbase::value(1.0));
            tari.set("nivo", xbase::value("01"));
            tari.set("elementsoo", xbase::value("01"));
            tari.set("nummer", xbase::value(std::to_string(100000 + i)));
            tari.set("opmerking", xbase::value("Element " + std::to_string(i)));
            tari.set("bedrag", xbase::value(double(i % 97)));
            tari.set("prijsindex", xbase::value(-2.0));
            for (int k = 1; k <= 3; ++k) {
                pm.append_blank();
                pm.set("calcset", xbase::value(1.0));
                pm.set("nivo", xbase::value("01"));
                pm.set("wpakket", xbase::value(std::to_string(100000 + i)));
                pm.set("tcalcset", xbase::value(1.0));
                pm.set("tnivo", xbase::value("01"));
                pm.set("tarief", xbase::value(std::to_string(100000 + (i + k) % 10000 + 1)));
                pm.set("hoeveelhd", xbase::value(1.5));
                pm.set("productie", xbase::value(12.5));
            }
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

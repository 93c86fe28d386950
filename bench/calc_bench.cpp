// Speed of the calculation engine on a generated document of 5,000 items (every third a
// sub-item, work packages, ten build-up lines each, 400 document tariffs, percentage tail
// items, ten surcharge elements over item ranges and ten over tariff ranges) over 1,000
// elements. Targets (Release): the full recalculation (every item taken over from its
// build-up without undo, then `recalcall`) under 500 ms, `recalcall` alone under 50 ms,
// one typed build-up quantity with automatic take-over, its tariff (E7) inside a tariff
// range, under 2 ms; fixing the budget (every build-up line's price frozen into the
// tariff list, the surcharge elements over tariff ranges brought up to date) under 1 s.

#include "app/datafolder/index_rebuild.h"
#include "calc/calc.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "masterdata/data.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string item_number(int i)
{
    char s[7];
    std::snprintf(s, sizeof s, "%05d%d", 10000 + i / 3, i % 3);
    return s;
}

struct document
{
    fs::path dir;
    xbase::session s;
    tarnok::fixed_document_host host;
    std::unique_ptr<tarnok::locals> l;
    std::unique_ptr<tarnok::data> lookup;
    std::unique_ptr<tarnok::calc> engine;
    long typed_line = 0;

    explicit document(tarnok::calc_window* window = nullptr)
        : dir(fs::temp_directory_path() /
              ("calc_bench_" + std::to_string(::getpid()) + (window ? "_fixing" : "")))
    {
        fs::create_directories(dir);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(BENCH_DATA_DIR) / f))
                fs::copy_file(fs::path(BENCH_DATA_DIR) / f, dir / f,
                              fs::copy_options::overwrite_existing);
        make_master_tables();
        host.alias = "_BENCH";
        host.temporary = (dir / "_bench").string();
        tarnok::document::create_document_table(dir / "_bench.bst");
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(dir / "_bench.bst", host.alias, o);
        fill(t);
        tarnok::indexbst(s, tarnok::index_folders{dir, {}});
        s.select(host.alias);
        l = std::make_unique<tarnok::locals>(s, host, tarnok::document_settings{});
        l->iscalcauto = 2;
        l->calc_nietdoorrekenen929394 = 0;
        lookup = std::make_unique<tarnok::data>(s, dir);
        tarnok::calc_settings c;
        c.data_folder = dir;
        engine = std::make_unique<tarnok::calc>(s, host.alias, *l, *lookup, c, window);
    }
    ~document()
    {
        engine.reset();
        s.close_all();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void make_master_tables()
    {
        xbase::table::create(dir / "_element.dbf",
                             xbase::parse_field_list("calcset N(6); nivo C(2); nummer C(22); "
                                                     "bedrag N(16,6); bedragex N(16,6); "
                                                     "opslag N(7,3); eenheid_c C(4); type N(6)"),
                             xbase::table_variant::visual_foxpro);
        xbase::table::create(dir / "calcsets.dbf",
                             xbase::parse_field_list("nummer N(6); actief L"),
                             xbase::table_variant::visual_foxpro);
        xbase::table& sets = s.open(dir / "calcsets.dbf", "calcsets");
        sets.append_blank();
        sets.set("nummer", 0);
        sets.set("actief", true);
        sets.add_tag({"nummer", "STR(nummer,6)"});
        xbase::table& tari = s.open(dir / "_element.dbf", "tari");
        for (int n = 0; n < 1000; ++n) {
            tari.append_blank();
            tari.set("calcset", 0);
            tari.set("nivo", "00");
            tari.set("nummer", "E" + std::to_string(n));
            tari.set("bedrag", 1 + n * 0.37);
            tari.set("bedragex", 1 + n * 0.37);
            tari.set("eenheid_c", "st");
            tari.set("type", n % 3 + 1);
        }
        tari.add_tag({"tari_n", "STR(calcset,6)+nivo+nummer"});
        tari.set_order("tari_n");
    }

    static void row(xbase::table& t, const std::string& ind, int regelnr)
    {
        t.append_blank();
        t.set("bestekdeel", "23");
        t.set("indicatief", ind);
        t.set("regelnr", regelnr);
    }

    void fill(xbase::table& t)
    {
        for (int i = 0; i < 5000; ++i) {
            const std::string item = item_number(i);
            for (int r : {0, 1}) {
                row(t, item + "00", r);
                t.set("hoeveelhd", 10.0 + i % 7);
            }
            row(t, item + "CC", 1);
            t.set("aard_regel", "W");
            t.set("wpakket", "P1");
            t.set("hoeveelhd", 5.0);
            for (int k = 0; k < 10; ++k) {
                row(t, item + "CC", 1);
                t.set("hoofdcode", "E" + std::to_string((i * 10 + k) % 1000));
                t.set("hoeveelhd", 1.0 + k);
                t.set("prod_norm", "2");
                t.set("aant_norm", 1.0);
                if (k < 5) t.set("wpakket", "P1");
                if (i == 2500 && k == 7) typed_line = t.recno();
            }
        }
        for (const auto& [item, perc] :
             {std::pair{"929990", 8.0}, {"939990", 6.0}, {"949990", 5.0}, {"960010", 2.0}}) {
            for (int r : {0, 1}) {
                row(t, std::string(item) + "00", r);
                t.set("calcperc", perc);
            }
        }
        for (int k = 0; k < 10; ++k) {
            const std::string holder = "7000" + std::to_string(k) + "0";
            for (int r : {0, 1}) {
                row(t, holder + "00", r);
                t.set("hoeveelhd", 1.0);
            }
            const auto element = [&](int n, const std::string& type, const std::string& range) {
                row(t, holder + "CC", 1);
                char number[10];
                std::snprintf(number, sizeof number, "9999%03d99", n);
                t.set("aard_regel", "O");
                t.set("hoofdcode", number);
                t.set("wpakket", number);
                t.set("eenheid", "EUR");
                t.set("prijs", 1.0);
                t.set("opslagtype", type);
                t.set("postrange", range);
            };
            char items[32];
            std::snprintf(items, sizeof items, "%-7s%-7s%s", item_number(k * 450).c_str(),
                          item_number(k * 450 + 300).c_str(), "2.5");
            element(1, "1", items);
            char tariffs[64];
            std::snprintf(tariffs, sizeof tariffs, "%-22s%-22s%s",
                          ("E" + std::to_string(k)).c_str(),
                          ("E" + std::to_string(k) + "5").c_str(), "1.5");
            element(2, "2", tariffs);
        }
        for (int n = 0; n < 400; ++n) {
            t.append_blank();
            t.set("bestekdeel", "80");
            t.set("indicatief", "E" + std::to_string(n * 2));
            t.set("regelnr", 1);
            t.set("prijs", 2.0 + n);
            t.set("perc1", 5.0);
            t.set("code_aanw", n % 2 ? "1" : "");
        }
    }
};

document& shared()
{
    static document d;
    return d;
}

void full_recalculation(benchmark::State& state)
{
    document& d = shared();
    for (auto _ : state) {
        d.engine->inschrijfprijzenrefresh("", "", true, "", false);
        d.engine->recalcall();
    }
    state.counters["s_totaal"] = d.l->s_totaal;
}
BENCHMARK(full_recalculation)->Unit(benchmark::kMillisecond);

void recalcall_alone(benchmark::State& state)
{
    document& d = shared();
    for (auto _ : state)
        d.engine->recalcall();
}
BENCHMARK(recalcall_alone)->Unit(benchmark::kMillisecond);

void typed_build_up_quantity(benchmark::State& state)
{
    document& d = shared();
    xbase::table& t = d.s.select(d.host.alias);
    t.set_order("zp1");
    double q = 3;
    for (auto _ : state) {
        t.go(d.typed_line);
        const double old = t.get("hoeveelhd").as_number();
        q = q == 3 ? 4 : 3;
        d.engine->sethoeveelheid(t, old, q, "3");
    }
}
BENCHMARK(typed_build_up_quantity)->Unit(benchmark::kMillisecond);

// Says yes to the question of fixing.
struct yes_window : tarnok::calc_window
{
    bool ask_yes_no(const std::string&, const std::string&) override { return true; }
};

// On a document of its own, as fixing changes the prices the others work with; each round
// starts from a budget that follows the master data.
void fixing_the_budget(benchmark::State& state)
{
    static yes_window window;
    static document d(&window);
    for (auto _ : state) {
        d.l->s_tari_aut = true;
        d.engine->fixeren();
    }
    state.counters["fixed"] = d.l->s_tari_aut ? 0 : 1;
}
BENCHMARK(fixing_the_budget)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

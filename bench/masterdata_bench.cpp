// Speed of the cost master data: `zoekelement` on a table of 100,000 elements in ten
// calculation sets (target: under 3 µs a call).

#include "masterdata/data.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct tables
{
    fs::path dir = fs::temp_directory_path() / ("masterdata_bench_" + std::to_string(::getpid()));
    xbase::session s;

    tables()
    {
        fs::create_directories(dir);
        xbase::table::create(
            dir / "_element.dbf",
            xbase::parse_field_list("calcset N(6); nivo C(2); nummer C(22); "
                                    "kop N(1); bedrag N(16,6); hoeveelhd N(12,2)"),
            xbase::table_variant::visual_foxpro);
        xbase::table::create(dir / "calcsets.dbf",
                             xbase::parse_field_list("nummer N(6); actief L"),
                             xbase::table_variant::visual_foxpro);
        xbase::table::create(dir / "_koppeling.dbf",
                             xbase::parse_field_list("calcset N(6); nivo C(2); wpakket C(22); "
                                                     "tcalcset N(6); tnivo C(2); tarief C(22)"),
                             xbase::table_variant::visual_foxpro);
        xbase::table& sets = s.open(dir / "calcsets.dbf", "calcsets");
        for (int n = 0; n < 10; ++n) {
            sets.append_blank();
            sets.set("nummer", n);
            sets.set("actief", true);
        }
        sets.add_tag({"nummer", "STR(nummer,6)"});
        xbase::table& tari = s.open(dir / "_element.dbf", "tari");
        for (int n = 0; n < 100000; ++n) {
            tari.append_blank();
            tari.set("calcset", n % 10);
            tari.set("nivo", "00");
            tari.set("nummer", "T" + std::to_string(n));
            tari.set("bedrag", n * 0.5);
        }
        tari.add_tag({"tari_n", "STR(calcset,6)+nivo+nummer"});
        tari.add_tag({"tari_c", "STR(calcset,6)+nummer"});
        tari.set_order("tari_c");
        s.open(dir / "_koppeling.dbf", "pm");
    }
    ~tables()
    {
        s.close_all();
        fs::remove_all(dir);
    }
};

void zoekelement_on_100000_elements(benchmark::State& state)
{
    static tables t;
    tarnok::data lookup(t.s, t.dir);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 99999);
    long found = 0;
    for (auto _ : state) {
        const int n = pick(random);
        found += lookup.zoekelement(n % 10, "00", "T" + std::to_string(n)) ? 1 : 0;
    }
    if (found != state.iterations()) state.SkipWithError("an element was not found");
}
BENCHMARK(zoekelement_on_100000_elements);

} // namespace

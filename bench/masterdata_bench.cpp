// Speed of the cost master data: `zoekelement` on a table of 100,000 elements in ten
// calculation sets (target: under 3 µs a call), a changed price carried up to 1,000
// composite elements over three levels (target: under 100 ms), the recalculation of a set
// of 5,000 composites over three levels (target: under 500 ms) and the spreadsheet export
// of 20,000 elements (target: under 1 s).

#include "master_rows.h"

#include "masterdata/data.h"
#include "masterdata/element_export.h"
#include "masterdata/element_rules.h"
#include "masterdata/mass_change.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A scratch folder and session for the lookup benchmark, named after the process so that runs side
// by side stay apart.
struct tables
{
    fs::path dir = fs::temp_directory_path() / ("masterdata_bench_" + std::to_string(::getpid()));
    xbase::session s;

    tables()
    {
        fs::create_directories(dir);
        // Makes sets 0 to 9 active, the numbers n % 10 yields below.
        master_rows::master_tables(s, dir, 10);
        xbase::table& tari = s.get("tari");
        for (int n = 0; n < 100000; ++n)
            if (!master_rows::enter_element(s, n % 10, "00", "T" + std::to_string(n),
                                            {{"bedrag", master_rows::typed(n * 0.5)}}))
                throw std::runtime_error("element T" + std::to_string(n) + " refused");
        // The rows go in under tari_n, the order master_tables leaves; the lookups are measured
        // with tari_c as the current order.
        tari.set_order("tari_c");
    }
    ~tables()
    {
        s.close_all();
        fs::remove_all(dir);
    }
};

void zoekelement_on_100000_elements(benchmark::State& state)
{
    // The library may call this function several times while it looks for an iteration count;
    // static keeps the 100,000 rows from being entered again on each call.
    static tables t;
    tarnok::data lookup(t.s, t.dir);
    // The fixed seed repeats the same sequence of keys on each call.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 99999);
    long found = 0;
    for (auto _ : state) {
        // Follows the rule the table was filled by, so the key exists: 12345 is T12345 in set 5.
        // Building the number string is timed as well.
        const int n = pick(random);
        found += lookup.zoekelement(n % 10, "00", "T" + std::to_string(n)) ? 1 : 0;
    }
    // Checked once after the loop, which keeps the check out of the timing.
    if (found != state.iterations()) state.SkipWithError("an element was not found");
}
BENCHMARK(zoekelement_on_100000_elements);

// One element A; 10 composites use it, 100 use those, 890 use the second level.
struct chain
{
    fs::path dir = fs::temp_directory_path() / ("masterdata_chain_" + std::to_string(::getpid()));
    xbase::session s;

    chain()
    {
        fs::create_directories(dir);
        master_rows::master_tables(s, dir);
        // Without a component this enters a simple element; with one, a composite holding a single
        // build-up row of quantity 2.
        const auto element = [&](const std::string& level, const std::string& number,
                                 double quantity, const std::string& clevel = {},
                                 const std::string& component = {}) {
            // A composite's quantity goes first: the build-up's figures follow it.
            bool entered = master_rows::enter_element(
                s, 0, level, number,
                {{"hoeveelhd", master_rows::typed(quantity)}, {"bedrag", "1"}});
            // The row is added to the element tari stands on, so this must directly follow
            // enter_element, which leaves the table there.
            if (entered && !component.empty())
                entered = master_rows::enter_component(s, clevel, component, "2");
            if (!entered) throw std::runtime_error("element " + number + " refused");
        };
        // Components come before the composites that name them. The modulo below shares them out:
        // D889 uses C89, which uses B9, which uses A.
        element("00", "A", 0);
        for (int i = 0; i < 10; ++i)
            element("01", "B" + std::to_string(i), 1, "00", "A");
        for (int i = 0; i < 100; ++i)
            element("02", "C" + std::to_string(i), 1, "01", "B" + std::to_string(i % 10));
        for (int i = 0; i < 890; ++i)
            element("03", "D" + std::to_string(i), 1, "02", "C" + std::to_string(i % 100));
    }
    ~chain()
    {
        s.close_all();
        fs::remove_all(dir);
    }
};

void price_reaching_1000_composites(benchmark::State& state)
{
    static chain c;
    xbase::table& tari = c.s.get("tari");
    tari.set_order("tari_n");
    const tarnok::element_key_parts a{0, "00", "A"};
    double price = 1;
    for (auto _ : state) {
        price += 1;
        // The price is stored on the row the table stands on, and the previous iteration may have
        // left it elsewhere.
        tarnok::seek_element(tari, a);
        if (!tarnok::store_detail(c.s, tari, "bedrag", master_rows::typed(price)).price)
            state.SkipWithError("price refused");
        tarnok::price_walk walk;
        tarnok::recalc(c.s, a, walk);
    }
    // Each of the three levels doubles the price, hence 8: a price of 5 gives 10 on B9, 20 on C89
    // and 40 on D889.
    tarnok::seek_element(tari, {0, "03", "D889"});
    if (tari.get("bedrag").as_number() != price * 8) state.SkipWithError("not carried up");
}
BENCHMARK(price_reaching_1000_composites)->Unit(benchmark::kMillisecond);

// 50 simple elements; 500 composites of two of them, 1,500 of two of those, 3,000 of two
// of the second level.
struct set_of_composites
{
    // The name sets the folders of the two instances in this process apart; the process number
    // alone would be the same for both.
    fs::path dir;
    xbase::session s;

    explicit set_of_composites(const std::string& name)
        : dir(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
        master_rows::master_tables(s, dir);
        xbase::table& pm = s.get("pm");
        const auto element = [&](const std::string& level, const std::string& number) {
            if (!master_rows::enter_element(
                    s, 0, level, number,
                    {{"opmerking", "element " + number}, {"hoeveelhd", "1"}, {"bedrag", "1.5"}}))
                throw std::runtime_error("element " + number + " refused");
        };
        // Enters count composites, each of two neighbouring components from the level below,
        // wrapping at its end: B30 takes 60 and 61 modulo 50, so S10 and S11. The level below must
        // already be complete.
        const auto level = [&](const char* code, const char* prefix, int count, const char* below,
                               const char* below_prefix, int below_count) {
            for (int i = 0; i < count; ++i) {
                const std::string n = prefix + std::to_string(i);
                element(code, n);
                for (int k = 0; k < 2; ++k)
                    if (!master_rows::enter_component(
                            s, below, below_prefix + std::to_string((i * 2 + k) % below_count),
                            "0.5"))
                        throw std::runtime_error("build-up of " + n + " refused");
            }
        };
        for (int i = 0; i < 50; ++i)
            element("00", "S" + std::to_string(i));
        level("01", "B", 500, "00", "S", 50);
        level("02", "C", 1500, "01", "B", 500);
        level("03", "D", 3000, "02", "C", 1500);
        pm.set_order("pmn");
    }
    ~set_of_composites()
    {
        s.close_all();
        fs::remove_all(dir);
    }
};

void recalculation_of_5000_composites(benchmark::State& state)
{
    static set_of_composites c("masterdata_recalculation");
    xbase::table& tari = c.s.get("tari");
    double price = 1;
    for (auto _ : state) {
        // Typing the 50 new prices is kept out of the measured time.
        state.PauseTiming();
        price += 1;
        // Stops at the first row of another level, so it relies on the current order putting level
        // 00 first.
        for (tari.go_top(); !tari.eof() && tari.get("nivo").as_string() == "00"; tari.skip(1))
            if (!tarnok::store_detail(c.s, tari, "bedrag", master_rows::typed(price)).price)
                state.SkipWithError("price refused");
        state.ResumeTiming();
        benchmark::DoNotOptimize(tarnok::herberekenen(c.s, 0));
    }
    // Two components at 0.5 each pass a uniform price on unchanged: with 2 on the simple elements,
    // every level gives 1 + 1 = 2. D0 rests on S0 to S7 through C0, C1 and B0 to B3.
    tarnok::seek_element(tari, {0, "03", "D0"});
    if (tari.get("bedrag").as_number() != price) state.SkipWithError("not recalculated");
}
BENCHMARK(recalculation_of_5000_composites)->Unit(benchmark::kMillisecond);

void spreadsheet_export_of_20000_elements(benchmark::State& state)
{
    // An instance of its own, so the rows added below do not enlarge the set the recalculation is
    // measured on.
    static set_of_composites c("masterdata_sheet");
    // Filled once, however often the function is called. The 5,050 subtracted are the 50 simple
    // elements and 5,000 composites already there, so 14,950 are added. A refusal ends the
    // filling, and its result is kept for later calls.
    static const bool filled = [] {
        for (int i = 0; i < 20000 - 5050; ++i)
            if (!master_rows::enter_element(c.s, 0, "04", "E" + std::to_string(i),
                                            {{"opmerking", "element " + std::to_string(i)},
                                             {"bedrag", master_rows::typed(i * 0.25)}}))
                return false;
        return true;
    }();
    if (!filled) state.SkipWithError("an element was refused");
    // Each iteration writes to the same path, inside the folder that the destructor removes.
    const fs::path file = c.dir / "tarieven.xls";
    for (auto _ : state)
        if (!tarnok::write_element_sheet(c.s, file).empty()) state.SkipWithError("not written");
}
BENCHMARK(spreadsheet_export_of_20000_elements)->Unit(benchmark::kMillisecond);

} // namespace

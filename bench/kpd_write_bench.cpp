// A KPD estimate of 5,000 items (each with a tariff line) and a KPD administration of the
// same 5,000 items with 50 day reports of 100 quantities each, written from the shipped
// templates by the program's own Jet 4 writer, as a user without an ODBC source does.

#include "begun_administration.h"
#include "master_rows.h"
#include "tests/app/program/catalogue_items.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/received_d83.h"
#include "tests/started_document.h"

#include "calc/calc.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_settings.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/bab_writer.h"
#include "exchange/gcb_writer.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int items = 5000;
constexpr int day_reports = 50;
constexpr int quantities_a_day = 100;

// The dropped items' numbers, 200010 on: the bill's own item is 101010.
std::string item(int i)
{
    return std::to_string(200010 + 10 * i);
}

// A calculation document under "WERK", a client's GAEB bill of one item read in as the open
// reads one, and `items` catalogue items more, each priced and with one tariff line; with
// `administered` its companion holds the day reports.
struct estimate_document
{
    estimate_document(const fs::path& root, bool administered)
    {
        const std::string stem = (root / "werk").string();
        if (d83_test::received_d83(root, SAMPLE_DATA_DIR, "werk", ".bst").empty())
            throw std::runtime_error("the bill was not read");
        started_document::opened_from(stem + ".bst", SAMPLE_DATA_DIR, "werk.d83");
        // The items dropped from the catalogue of the document's year, as the explorer drops
        // a main code.
        std::vector<catalogue_item> dropped;
        for (int i = 0; i < items; ++i)
            dropped.push_back({item(i), i % 2 ? "711020" : "711010"});
        if (!insert_from_catalogue(stem + ".bst", SAMPLE_DATA_DIR, dropped))
            throw std::runtime_error("the catalogue items were not inserted");
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s.open(stem + ".bst", "WERK", ex);
        host.alias = "WERK";
        host.temporary = stem;
        // The settings the window reads as it opens the document.
        s.select("WERK");
        l.Init();
        c.data_folder = SAMPLE_DATA_DIR;
        c.temp_folder = root;
        // The excavator entered in the element window, then each item's quantity and price
        // typed and the excavator dropped on it.
        master_rows::master_tables(s, root);
        if (!master_rows::enter_element(
                s, 0, "00", "T01",
                {{"opmerking", "Graafmachine 20 ton"}, {"eenheid_c", "u"}, {"bedragex", "45"}}))
            throw std::runtime_error("tariff T01 refused");
        s.select("WERK");
        {
            tarnok::typed_item_figures figures(s, "WERK", l, root);
            figures.engine().geenrecalcopslagelementen = true; // no surcharge elements here
            for (int i = 0; i < items; ++i) {
                const std::string n = item(i);
                figures.type_quantity(n, 100.0 + i);
                figures.type_unit_price(n, 2.5);
                if (!drop_tariff(figures.engine(), s, "WERK", "T01", n, 0))
                    throw std::runtime_error("T01 not dropped on " + n);
            }
        }
        s.select("WERK");
        if (!administered) return;
        // Work begun on 5 January 2026 typed in the administration's properties, with the
        // data folder's index definitions beside the bench's master tables; the window's
        // settings then hold it.
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, root / f,
                              fs::copy_options::overwrite_existing);
        tarnok::document_settings ds;
        ds.data_folder = root;
        bench::begin_administration(s, host, ds, text::date::from_ymd(2026, 1, 5), 4);
        s.select("WERK");
        l.Init();
        if (l.admi_startdatum != text::date::from_ymd(2026, 1, 5))
            throw std::runtime_error("the start of work was not saved");
        xbase::table& a = s.select("WERKadmi");
        // Each day report's quantities typed into the day column of its items.
        for (int d = 0; d < day_reports; ++d)
            for (int q = 0; q < quantities_a_day; ++q)
                tarnok::document::store_day_quantity(a, {item(q * 50 + d), ""},
                                                     l.admi_startdatum + d, 1.5);
    }
    xbase::session s;
    tarnok::fixed_document_host host;
    tarnok::locals l{s, host, tarnok::document_settings{}};
    tarnok::kpd::kpd_context c{s};
};

void write_gcb(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    estimate_document d(root, false);
    // The window's engine over the bench's master tables: the writer asks it each line's price.
    tarnok::data master(d.s, root);
    tarnok::calc calc(d.s, d.host.alias, d.l, master, tarnok::calc_settings{});
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    for (auto _ : state)
        if (!tarnok::kpd::exp_gwwcalc(d.c, d.host, d.l, calc, (root / "uit.gcb").string()))
            state.SkipWithError("not written");
    state.counters["bytes"] = static_cast<double>(fs::file_size(root / "uit.gcb"));
}
BENCHMARK(write_gcb)->Unit(benchmark::kMillisecond);

void write_bab(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    estimate_document d(root, true);
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    for (auto _ : state)
        if (!tarnok::kpd::exp_gwwbesteksadministratie(d.c, d.host, d.l,
                                                      (root / "uit.bab").string()))
            state.SkipWithError("not written");
    state.counters["bytes"] = static_cast<double>(fs::file_size(root / "uit.bab"));
}
BENCHMARK(write_bab)->Unit(benchmark::kMillisecond);

} // namespace

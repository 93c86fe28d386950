// A progress statement of a 5,000-item administration with 250 report days, gathered from
// the print copies and priced, as the print dialog runs it; and the post-calculation of
// the same document with two build-up lines per item; and the work-report grid of a week
// with 40 persons and 40 machines over five years of stored weeks.

#include "admin/admi_object.h"
#include "admin/forms/wrap_page.h"
#include "admin/work_report.h"
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "begun_administration.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/print_copies.h"
#include "document/typed_cells.h"
#include "master_rows.h"
#include "new_document.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "tests/admin/quiet_admi_view.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/temp_table_paths.h"
#include "tests/typed_work_report.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using xbase::value;

class quiet_view : public quiet_admi_view
{
public:
    quiet_view() { clock = text::date::from_ymd(2025, 6, 30); }
};

class administration
{
public:
    static constexpr int items = 5000, days = 250, items_per_day = 20;

    administration()
    {
        root_ = dir_.path().toStdString();
        data_ = root_ / "data";
        fs::create_directories(data_);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
        files::set_data_folder(data_);
        temp_paths_.emplace(root_.string());
        settings_.data_folder = data_;
        host_.alias = "_BENCH";
        host_.original = (root_ / "bench.bst").string();
        host_.temporary = (root_ / "_bench").string();

        // A client's bestek of catalogue 2010 read in.
        tarnok::document_settings sample;
        sample.data_folder = SAMPLE_DATA_DIR;
        bench::open_received_2010_bestek(s_, host_, sample);
        type_estimate();
        // Work begun on 6 January 2025 in periods of four weeks, and the hours project,
        // typed in the administration's properties.
        bench::begin_administration(s_, host_, settings_, text::date::from_ymd(2025, 1, 6), 4,
                                    [](tarnok::admin_properties& p) {
                                        p.info.project = "BENCH";
                                        return true;
                                    });
        xbase::table& a = s_.get(host_.alias + "admi");
        const text::date start = text::date::from_ymd(2025, 1, 6);
        // Each report day's quantities typed into the day column of its items.
        for (int d = 0; d < days; ++d)
            for (int k = 0; k < items_per_day; ++k)
                tarnok::document::store_day_quantity(
                    a, {number((d * items_per_day + k) * 7 % items), ""}, start + d, 1.0 + k % 3);
        s_.select(host_.alias);
        locals_ = std::make_unique<tarnok::locals>(s_, host_, settings_);
        locals_->Init();
        if (text::rtrim(locals_->ukrs_project) != "BENCH")
            throw std::runtime_error("the hours project was not saved");
        object_ = std::make_unique<tarnok::admi_object>(s_, host_, *locals_, view_, settings_);
        print_copies();
    }

    void statement()
    {
        object_->startdatum = text::date::from_ymd(2025, 1, 6);
        object_->enddatum = text::date::from_ymd(2025, 9, 12);
        tarnok::delrawtemp(&s_);
        object_->initreporttermijn();
        auto totals = tarnok::statement_totals::with_vat();
        object_->initreporttermijn2("termijn", totals, false, false);
        benchmark::DoNotOptimize(totals);
    }

    void postcalculation()
    {
        object_->berekeningnacalculatiexcalc(text::date::from_ymd(2025, 1, 6),
                                             text::date::from_ymd(2025, 9, 12));
    }

private:
    // The tariffs of set 1 entered in the element window, then every item typed into the
    // estimate with its unit, quantity and price, its settlement code and VAT code chosen,
    // and two tariffs dropped on it.
    void type_estimate()
    {
        master_rows::master_tables(s_, data_, 2);
        for (int n = 0; n <= 300; ++n)
            if (!master_rows::enter_element(s_, 1, "00", "T" + std::to_string(n),
                                            {{"opmerking", "Tarief " + std::to_string(n)},
                                             {"eenheid_c", "u"},
                                             {"bedragex", "40"}}))
                throw std::runtime_error("tariff T" + std::to_string(n) + " refused");
        s_.select(host_.alias);
        tarnok::typed_item_figures figures(s_, host_, data_);
        // The document holds no surcharge elements, whose walk after every drop is deferred.
        figures.engine().geenrecalcopslagelementen = true;
        xbase::table& t = s_.get(host_.alias);
        for (int i = 0; i < items; ++i) {
            const std::string n = number(i);
            figures.type_new_item(n, "m2", 100.0 + i % 50, 12.5 + i % 9);
            s_.select(host_.alias);
            if (!tarnok::document::seek_row(t, "23" + n + "00"))
                throw std::runtime_error("item " + n + " not typed");
            t.skip();
            tarnok::document::store_with_head(t, "code_hvh", value(std::string(i % 7 ? "N" : "V")),
                                              true);
            tarnok::document::store_vat_code(t, 1);
            for (int line = 0; line < 2; ++line) {
                tarnok::calc::tariff_insertion d =
                    tariff_drop("T" + std::to_string(i % 300 + line), n, 10.0 + line);
                d.calcset = 1;
                if (!drop_tariff(figures.engine(), s_, host_.alias, d))
                    throw std::runtime_error("tariff not dropped on " + n);
            }
        }
        s_.select(host_.alias);
    }

    static std::string number(int i)
    {
        char n[12];
        std::snprintf(n, sizeof n, "%06d", 10 + i * 10);
        return n;
    }

    // The print copies `zp` and `admi` as the print command makes them in the
    // administration.
    void print_copies()
    {
        tarnok::document::print_copy_source from;
        from.alias = host_.alias;
        from.temporary = host_.temporary;
        from.administration = true;
        from.weeks_per_period = locals_->admi_wekenpertermijn;
        tarnok::document::make_print_copies(s_, from, tarnok::index_folders{data_, {}});
        s_.get("zp").set_order("zp1");
        s_.select(host_.alias);
    }

    QTemporaryDir dir_;
    fs::path root_, data_;
    std::optional<scoped_temp_table_paths> temp_paths_;
    tarnok::document_settings settings_;
    tarnok::fixed_document_host host_;
    xbase::session s_;
    quiet_view view_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<tarnok::admi_object> object_;
};

void BM_progress_statement(benchmark::State& state)
{
    administration a;
    for (auto _ : state)
        a.statement();
}
BENCHMARK(BM_progress_statement)->Unit(benchmark::kMillisecond);

void BM_postcalculation(benchmark::State& state)
{
    administration a;
    for (auto _ : state)
        a.postcalculation();
}
BENCHMARK(BM_postcalculation)->Unit(benchmark::kMillisecond);

// Five years of weeks: every day of each person and machine, a WD row and a remark.
class work_reports
{
public:
    static constexpr int weeks = 260, names = 40;

    work_reports()
    {
        root_ = dir_.path().toStdString();
        files::set_data_folder(root_);
        for (const char* f : {"index.dbf", "index.cdx", "index.fpt"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / f))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, root_ / f);
        tarnok::createwraptable(s_, "_BENCH", (root_ / "_bench").string(), true, root_);
        // Each week typed into its grid and stored as the page stores it.
        xbase::table& w = s_.get("_BENCHwrap");
        for (int week = 0; week < weeks; ++week) {
            std::vector<tarnok::wrap_entry> typed;
            for (int d = 0; d < 7; ++d) {
                const text::date day = first + (7 * week + d);
                for (const char* type : {"PE", "MA"})
                    for (int n = 0; n < names; ++n)
                        typed.push_back({day, type, std::string(type) + " " + std::to_string(n),
                                         "", d < 5 ? 8.0 : 0.0, 45.0});
                typed.push_back({day, "WD", "", "", 1.0, 0.0});
                typed.push_back({day, "AA", "", "Opmerking van de dag\r\nen een tweede regel"});
            }
            tarnok::store_work_report(w, typed);
        }
        w.flush();
    }

    std::vector<tarnok::wrap_section> rows()
    {
        return tarnok::getwrap(s_.get("_BENCHwrap"), first + 7 * (weeks - 1));
    }

    void build(tarnok::wrap_page& page)
    {
        page.getwrap(s_.get("_BENCHwrap"), first + 7 * (weeks - 1));
    }

private:
    const text::date first = text::date::from_ymd(2020, 1, 6);
    QTemporaryDir dir_;
    fs::path root_;
    xbase::session s_;
};

QApplication& bench_app()
{
    static int argc = 1;
    static char name[] = "admin_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

void BM_work_report_grid(benchmark::State& state)
{
    bench_app();
    work_reports r;
    tarnok::wrap_page page;
    for (auto _ : state)
        r.build(page);
}
BENCHMARK(BM_work_report_grid)->Unit(benchmark::kMillisecond);

// The week's rows alone, without the grid.
void BM_work_report_rows(benchmark::State& state)
{
    work_reports r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r.rows());
}
BENCHMARK(BM_work_report_rows)->Unit(benchmark::kMillisecond);

} // namespace

// Storing a quantity cell in the document window on a document of 50,000 rows: the
// column's undo step with the item's before-image, the quantity written through the
// window's calculation engine, and the line drawn again on the window's view control.
#include "catalogue_rows.h"
#include "tests/window/open_window_fixture.h"

#include "document/document_table.h"
#include "grid/kolom.h"
#include "grid/sheet.h"
#include "window/journal/undo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A new document of the 2015 template with catalogue items inserted until it holds
// 50,000 rows, opened by the form manager in a window.
class quantity_window : public window_test::open_window_test
{
public:
    quantity_window()
    {
        SetUp();
        window = &open_file(
            make_document("bench", {}, window_test::new_bestek_template, [](const fs::path& bst) {
                bench::insert_items(bst, SAMPLE_DATA_DIR, 50000);
            }));
    }
    ~quantity_window() override { TearDown(); }
    void TestBody() override {}

    // The item's text row as the window's current line, the caret on it.
    bool on_text_row(const std::string& item)
    {
        xbase::table& t = table(*window);
        t.set_order(tarnok::document::tag_zp1);
        if (!tarnok::document::seek_row(t, "23" + item + "00")) return false;
        t.skip();
        show_row(*window, t.recno());
        return !::testing::Test::HasFatalFailure();
    }

    tarnok::frmbestek* window = nullptr;
};

void BM_store_quantity_cell(benchmark::State& state)
{
    quantity_window w;
    if (!w.on_text_row("205000")) {
        state.SkipWithError("no item 205000");
        return;
    }
    tarnok::sheet& sh = *w.window->grid_sheet();
    tarnok::kolom* k = sh.getkolom("posthoeveelheid");
    if (!k || k->kolomnr < 1 || !sh.wijzigbaar(*k)) {
        state.SkipWithError("the quantity is not typed on the item's text row");
        return;
    }
    sh.kolomnr = k->kolomnr;
    tarnok::undo& journal = *w.window->journal();
    const long before = journal.undonummer;
    long n = 0;
    for (auto _ : state) {
        k->startedit("");
        k->bewaar = "12,50";
        k->afdruk = n++ % 2 ? "12,50" : "13";
        k->bewaar = n % 2 ? "12,50" : "13";
        k->opslaan();
        w.window->grid().afdrukken_regel();
        journal.nieuwafsluiten();
    }
    const long steps = journal.undonummer - before;
    state.counters["steps"] = double(steps);
    if (steps != long(state.iterations())) state.SkipWithError("a store made no undo step");
}
BENCHMARK(BM_store_quantity_cell)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    test_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

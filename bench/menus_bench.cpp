// The menus and toolbars of the program refreshed for a document window on a 50,000-row
// document: what a caret move runs (the copy and paste buttons, the calculation toolbar,
// the format toolbar) and what an activation runs (the View menu's refresh with the
// Insert, Format, print, Window and File menus it refreshes, the Edit menu and the
// toolbar's list of document parts).

#include "tests/window/program_menus_fixture.h"

#include "bench/catalogue_document.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int row_count = 50000;

// The program's menus over a real window, its document opened once.
class menus_window : public bench::catalogue_window<window_test::program_menus_test>
{
public:
    menus_window()
    {
        SetUp();
        window = &open_items(row_count);
        go_row(*window, "23", "20800000", 1);
    }
    ~menus_window() override { TearDown(); }
    void TestBody() override {}

    tarnok::frmbestek* window = nullptr;
};

menus_window* made = nullptr;

menus_window& the_window()
{
    if (!made) made = new menus_window;
    return *made;
}

// The three refreshes the caret's move to another line runs.
void caret_move_refresh(benchmark::State& state)
{
    menus_window& w = the_window();
    tarnok::document_window& g = w.window->grid();
    for (auto _ : state) {
        g.knoppen_kopierenplakken();
        g.toolbar_calculatie();
        g.toolbar_opmaak(0, true);
    }
}
BENCHMARK(caret_move_refresh)->Unit(benchmark::kMicrosecond);

// The whole refresh of an activation: the document pads shown, the View menu's refresh
// (which refreshes Insert, Format, the eight print popups, Window and File), the Edit
// menu's and the toolbar's list of document parts.
void activation_refresh(benchmark::State& state)
{
    menus_window& w = the_window();
    for (auto _ : state)
        w.window->activation_menus();
}
BENCHMARK(activation_refresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    test_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete made;
    return 0;
}

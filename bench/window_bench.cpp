// The grid in the document window as the program composes it: the window opened by the
// form manager on a 50,000-row document, its view control made by the edit build loaded
// from zpedit.so, 1920 x 1080 pixels. A full repaint, one line of scrolling with the bar,
// the Down key on a long and on a short document and a typed character, each through the
// control's own events and shown by Qt.

#include "tests/window/open_window_fixture.h"

#include "grid/rtfedit.h"

#include "bench/catalogue_document.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalBlocker>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int row_count = 50000;

namespace fs = std::filesystem;

// The fixture's application object, its document made and opened once.
class composed_window : public bench::catalogue_window<window_test::open_window_test>
{
public:
    composed_window()
    {
        SetUp();
        // The start's road: the edit build beside the program, registered and loaded.
        fs::copy_file(ZPEDIT_LIBRARY, app_->program_folder() / "zpedit.so",
                      fs::copy_options::overwrite_existing);
        tarnok::load_view_components(*app_);
        if (!app_->viewlib() || !app_->global->zpedit) std::abort();
        window = &open_items(row_count);
        compose(*window);
    }
    ~composed_window() override { TearDown(); }
    void TestBody() override {}

    // A document of `rows` rows in a window of its own beside the first, made once.
    tarnok::frmbestek& document_of(int rows)
    {
        if (rows == row_count) return *window;
        tarnok::frmbestek*& w = others_[rows];
        if (!w) {
            w = &open_items(rows);
            compose(*w);
        }
        return *w;
    }

    tarnok::schermmanager& scm() { return *window->grid_scm(); }
    viewctl::zpwindow& control() { return *window->grid().view(); }
    // The row becomes line 1 of a freshly drawn screen, the vertical bar showing where, as
    // it does after any input on the grid (else the bar's first step would be a jump).
    void show(const std::string& part, const std::string& code, double regelnr)
    {
        show(*window, part, code, regelnr);
    }
    void show(tarnok::frmbestek& w, const std::string& part, const std::string& code,
              double regelnr)
    {
        go_row(w, part, code, regelnr);
        w.grid_scm()->wissen();
        w.grid_scm()->afdrukken();
        const tarnok::scroll_bar_state& state = w.grid().vscroll;
        QScrollBar& bar = *w.vscrollbar();
        const QSignalBlocker quiet(bar);
        bar.setRange(state.min, std::max(state.min, state.max));
        bar.setPageStep(std::max(1, state.largechange));
        bar.setValue(state.value);
        QApplication::processEvents();
    }
    // The caret in the text column, as a click there puts it.
    void in_text_column() { in_text_column(*window); }
    void in_text_column(tarnok::frmbestek& w) { open_cell(w, w.grid_sheet()->tekstkolom); }
    void key(int code, const QString& text = {}) { key(*window, code, text); }
    void key(tarnok::frmbestek& w, int code, const QString& text = {})
    {
        press(w, code, Qt::NoModifier, text);
    }

    tarnok::frmbestek* window = nullptr;

    // The window at the full screen's size, its grid on its own input. A new size is a
    // size drag to the window, which lays out again once the size has rested: waited for
    // here, so that it does not fall into a benchmark's loop.
    static void compose(tarnok::frmbestek& w)
    {
        w.window()->resize(1920, 1080);
        w.resize(1920, 1080);
        w.formresize();
        QElapsedTimer clock;
        clock.start();
        do
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        while (!w.vscrollbar()->isVisibleTo(&w) && clock.elapsed() < 3000);
        QApplication::processEvents();
        w.set_grid_input(nullptr);
    }

private:
    std::map<int, tarnok::frmbestek*> others_;
};

composed_window* made = nullptr;

composed_window& the_window()
{
    if (!made) made = new composed_window;
    return *made;
}

void full_repaint(benchmark::State& state)
{
    composed_window& w = the_window();
    w.show("23", "20800000", 1);
    for (auto _ : state) {
        w.control().RePaint();
        QApplication::processEvents();
    }
    state.counters["lines"] = w.scm().regelaantal();
}
BENCHMARK(full_repaint)->Unit(benchmark::kMillisecond);

// A click on the vertical bar's down arrow; apart, so that a profiler can count it alone.
[[gnu::noinline]] void line_down(composed_window& w)
{
    w.window->vscrollbar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
}

// A click on the vertical bar's down arrow scrolls the screen by one line.
void scroll_one_line(benchmark::State& state)
{
    composed_window& w = the_window();
    w.show("23", "20500000", 1);
    // The first line is a display line of a record.
    const auto top = [&] { return std::pair(w.scm().regels[1].recno, w.scm().regels[1].regelnr); };
    const auto first = top();
    for (auto _ : state)
        line_down(w);
    if (top() == first) state.SkipWithError("the screen did not scroll");
}
BENCHMARK(scroll_one_line)->Unit(benchmark::kMillisecond);

// The Down key on the grid moves the caret one line down the screen and sets the vertical
// bar to the new row; the Up key that takes it back is not timed. On a short document and
// on the long one, which costs the same.
void arrow_down(benchmark::State& state)
{
    composed_window& w = the_window();
    const int rows = int(state.range(0));
    tarnok::frmbestek& doc = w.document_of(rows);
    if (!doc.Activate()) state.SkipWithError("the window did not activate");
    w.compose(doc);
    // The head row of an item in the middle of the document: one line.
    w.show(doc, "23", std::to_string(200000 + rows / 12) + "00", 0);
    w.in_text_column(doc);
    tarnok::schermmanager& scm = *doc.grid_scm();
    const int bar = doc.grid().vscroll.value;
    for (auto _ : state) {
        w.key(doc, Qt::Key_Down);
        QApplication::processEvents();
        state.PauseTiming();
        if (scm.regelnummer() != 2 || doc.grid().vscroll.value != bar + 1) {
            state.SkipWithError("the caret or the bar did not move down");
            break;
        }
        w.key(doc, Qt::Key_Up);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(doc.grid().document_table().reccount());
}
BENCHMARK(arrow_down)->Arg(row_count)->Arg(500)->Unit(benchmark::kMillisecond);

// A letter typed into a text row and taken out again with Backspace; two keys an
// iteration, each shown.
void type_a_character(benchmark::State& state)
{
    composed_window& w = the_window();
    w.show("21", "01000000", 1);
    w.in_text_column();
    w.window->grid().cursor.xpos = 1;
    tarnok::rtfedit& fe = *w.window->grid_rtfedit();
    const long length = fe.control().length();
    w.key(Qt::Key_X, "x");
    if (fe.control().length() != length + 1) state.SkipWithError("the key was not taken");
    w.key(Qt::Key_Backspace);
    for (auto _ : state) {
        w.key(Qt::Key_X, "x");
        QApplication::processEvents();
        w.key(Qt::Key_Backspace);
        QApplication::processEvents();
    }
    if (fe.control().length() != length) state.SkipWithError("the text did not come back");
    state.counters["key"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(type_a_character)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    test_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete made; // the window closed and the temp folder removed before Qt goes
    return 0;
}

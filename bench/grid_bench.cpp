// The grid on a 1920 x 1080 window: a full repaint of 60 lines, one line of scrolling
// with the scroll bar set, and laying out the screen from a record of a 50,000-row
// document.

#include "admin/admi_object.h"
#include "catalogue_rows.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "grid_window.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "tests/admin/quiet_admi_view.h"
#include "tests/content/received_content.h"
#include "viewctl/zpwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int row_count = 50000;
constexpr int lines_shown = 60;
const std::string words = "Ontgraven van grond voor de nieuwe riolering, tot de diepte die de "
                          "tekeningen aangeven, met het in depot zetten van de vrijkomende grond ";

// A 50,000-row document of catalogue items, open in order zp1 with its settings read.
struct benched_document
{
    benched_document()
    {
        host_.alias = "_BENCHDOC";
        const std::string file = dir_.filePath("_benchdoc.bst").toStdString();
        // A client's 2010 bestek read in, with catalogue items inserted until it holds 50,000
        // rows.
        received_2010_bestek(file);
        bench::insert_items(file, SAMPLE_DATA_DIR, row_count);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        table_ = &session_.open(file, host_.name(), o);
        table_->set_order("zp1");
        // The settings the window reads as it opens the document: the bestek module.
        locals_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        locals_->Init();
        table_->set_order("zp1");
        if (locals_->fold_mode != "BSTK") throw std::runtime_error("not in the bestek module");
    }
    QTemporaryDir dir_;
    xbase::session session_;
    tarnok::fixed_document_host host_;
    tarnok::document_settings settings_;
    xbase::table* table_ = nullptr;
    std::unique_ptr<tarnok::locals> locals_;
};

// The window over that document.
class bench_window : private benched_document, public bench::grid_window
{
public:
    bench_window() : bench::grid_window(*table_, *locals_)
    {
        add_claim();
        bestektop = 30;
        bestekbottom = 30 + lines_shown * 15;
        vscroll.largechange = lines_shown;
    }
    // An extra claim for the typing benchmark (its text free to type in), as the
    // administration's command adds it.
    void add_claim()
    {
        quiet_admi_view quiet;
        tarnok::admi_object(session_, host_, *locals_, quiet, settings_).addextradeclaratie();
        claim_row = table_->recno();
        table_->set_order("zp1");
    }
    long claim_row = 0; // the extra claim's row
};

// The window with its grid, made once for all benchmarks.
struct grid
{
    grid() : sh(window), fe(sh), scm(window, sh, fe), bar(window, sh, scm)
    {
        window.rtf = &fe;
        scm.scrollbar = &bar;
        window.cursor.attach(sh);
    }
    // Goes to the n-th row of the document part.
    void go_row(long n)
    {
        xbase::table& t = window.document_table();
        tarnok::goto_first_05(t);
        t.skip(n);
    }
    bench_window window;
    tarnok::sheet sh;
    tarnok::rtfedit fe;
    tarnok::schermmanager scm;
    tarnok::scrollbarv bar;
    bool claim_typed = false;
};

grid& the_grid()
{
    static grid g;
    return g;
}

void full_repaint(benchmark::State& state)
{
    grid& g = the_grid();
    g.go_row(row_count / 2);
    g.scm.startpagina();
    for (auto _ : state) {
        g.scm.wissen();
        g.sh.kopafdrukken();
        g.scm.afdrukken();
    }
    state.counters["lines"] = g.scm.regelaantal();
}
BENCHMARK(full_repaint)->Unit(benchmark::kMillisecond);

void scroll_one_line(benchmark::State& state)
{
    grid& g = the_grid();
    g.go_row(row_count / 3);
    g.scm.startpagina();
    g.scm.wissen();
    g.scm.afdrukken();
    g.scm.set_regelnummer(g.scm.regelaantal());
    for (auto _ : state)
        g.scm.cursoromlaag(); // with zetpositie through the current line
    state.counters["value"] = g.window.vscroll.value;
}
BENCHMARK(scroll_one_line)->Unit(benchmark::kMillisecond);

// The scroll bar's part of a move: counting the rows up to the current record.
void set_the_bar(benchmark::State& state)
{
    grid& g = the_grid();
    g.go_row(row_count / 3);
    for (auto _ : state)
        g.bar.zetpositie();
    state.counters["realmax"] = double(g.bar.realmax);
}
BENCHMARK(set_the_bar)->Unit(benchmark::kMillisecond);

void lay_out_from_a_record(benchmark::State& state)
{
    grid& g = the_grid();
    g.scm.scrollbar = nullptr; // the layout alone
    long n = 0;
    for (auto _ : state) {
        g.go_row((n += 7919) % (row_count - 100));
        g.scm.startpagina();
    }
    g.scm.scrollbar = &g.bar;
    state.counters["lines"] = g.scm.regelaantal();
}
BENCHMARK(lay_out_from_a_record)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// One character typed into a rich-text line and taken out again: the text changed in
// the formatter, its display lines compared and the changed one drawn, the caret
// placed. Each iteration is two keys.
void type_a_character(benchmark::State& state)
{
    grid& g = the_grid();
    xbase::table& t = g.window.document_table();
    t.go(g.window.claim_row);
    g.scm.startpagina();
    g.window.caret = true;
    g.scm.set_regelnummer(1);
    // The claim's text typed into its line first, once, as a user writes it.
    if (!g.claim_typed) {
        const std::string claim_text = words + words;
        g.window.cursor.xpos = 1;
        for (const char c : claim_text)
            g.scm.invoer(static_cast<unsigned char>(c));
        g.fe.flush();
        g.claim_typed = true;
        if (tarnok::document::row_plain_text(t) != text::rtrim(claim_text))
            state.SkipWithError("the claim's text was not taken");
    }
    const long length = g.fe.control().length();
    g.window.cursor.xpos = 10;
    g.scm.invoer('x');
    if (g.fe.control().length() != length + 1) state.SkipWithError("the key was not taken");
    g.scm.invoer(127);
    for (auto _ : state) {
        g.window.cursor.xpos = 10;
        g.scm.invoer('x');
        g.scm.invoer(127);
    }
    g.window.caret = false;
    if (g.fe.control().length() != length) state.SkipWithError("the text did not come back");
    state.counters["keys"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(type_a_character)->Unit(benchmark::kMillisecond);

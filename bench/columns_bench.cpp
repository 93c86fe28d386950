// Storing a quantity cell on a document of 50,000 rows: the column's undo step with the
// item's before-image, the quantity written through the calculation stand-in, and the
// line drawn again on the view control.
#include "catalogue_rows.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "grid/columns/figure_columns.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/xbase/session.h"
#include "viewctl/zpwindow.h"
#include "window/journal/undo.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

class bench_window : public tarnok::document_window
{
public:
    bench_window()
    {
        host.alias = "_BENCHDOC";
        host.temporary = dir.filePath("_werkkopie").toStdString();
        const std::string file = host.temporary + ".bst";
        // A new document from the 2010 template with catalogue items inserted until it
        // holds 50,000 rows.
        for (const std::string ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / ("dbstk2010" + ext),
                          host.temporary + (ext == ".dbf" ? ".bst" : ext));
        bench::insert_items(file, SAMPLE_DATA_DIR, 50000);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = session.open(file, host.alias, o);
        t.add_tag({"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+wpakket+"
                          "hoofdcode+STR(regelnr,6,2)"});
        t.set_order("zp1");
        table = &t;
        loc = std::make_unique<tarnok::locals>(session, host, settings);
        journal = std::make_unique<tarnok::undo>(session, host, *loc, journal_view);
        session.select(host.alias);
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 400);
        control = new viewctl::zp_window(viewctl::build::edit, parent.get());
        control->setGeometry(0, 0, 1000, 400);
        width = 1000;
    }

    viewctl::zpwindow* view() override { return control; }
    bool has_locals() const override { return true; }
    bool has_table() const override { return true; }
    void select_table() override { session.select(host.alias); }
    tarnok::locals& getlocals() override { return *loc; }
    xbase::table& document_table() override { return *table; }
    tarnok::undo_interface& getundo() override { return *journal; }
    void set_ischanged(bool c) override { host.changed = c; }
    double fontsizeoverig() const override { return 10; }
    long fcedittekst() const override { return 0; }
    long fcbackground() const override { return 16777215; }
    long scheme_colour(int) const override { return 0; }
    void keypress(short, short) override {}
    void mousedown(short, short, float, float) override {}
    void mousemove(short, short, float, float) override {}
    void mouseup(short, short, float, float) override {}
    void rightclick() override {}
    void dblclick() override {}
    void dragover(const QMimeData*, float, float, short) override {}
    void dragdrop(const QMimeData*, float, float) override {}
    bool isshortcut(short, short) override { return false; }
    void zetcursor() override {}
    void wiscursor() override {}
    void bitmapterugzetten() override {}
    void afdrukken() override {}
    void kopafdrukken() override {}
    std::string getkey() override { return {}; }
    // The current screen line drawn again, as the screen manager does after a store.
    void afdrukken_regel() override
    {
        if (grid) grid->afdrukken(40);
    }

    QTemporaryDir dir;
    xbase::session session;
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    tarnok::journal_window journal_view;
    xbase::table* table = nullptr;
    std::unique_ptr<tarnok::locals> loc;
    std::unique_ptr<tarnok::undo> journal;
    std::unique_ptr<QWidget> parent;
    viewctl::zp_window* control = nullptr;
    tarnok::sheet* grid = nullptr;
};

void BM_store_quantity_cell(benchmark::State& state)
{
    tarnok::register_grid_columns();
    tarnok::register_figure_columns();
    bench_window w;
    tarnok::sheet sh(w);
    w.grid = &sh;
    if (!tarnok::document::seek_row(w.document_table(), "2320500000")) {
        state.SkipWithError("no item 205000");
        return;
    }
    w.document_table().skip(); // the item's text row
    sh.bestekdeel = "xx";
    sh.zethuidigeindeling(true);
    tarnok::kolom* k = sh.getkolom("posthoeveelheid");
    long n = 0;
    for (auto _ : state) {
        k->startedit("");
        k->bewaar = "12,50";
        k->afdruk = n++ % 2 ? "12,50" : "13";
        k->bewaar = n % 2 ? "12,50" : "13";
        k->opslaan();
        w.afdrukken_regel();
        w.journal->nieuwafsluiten();
    }
    state.counters["steps"] = double(w.journal->undonummer);
}
BENCHMARK(BM_store_quantity_cell)->Unit(benchmark::kMillisecond);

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

// Reading a KPD bestek of 2,000 items and 20,000 item text rows into a working copy
// of the bestek template, as opening the file does, and writing it back as the save-as
// does; the file is reached through the SQLite driver standing in for an Access driver
// (the copy of the template is made outside the timing of the read). And the read of
// what the writer wrote, as a Jet 4 file through libmdb.

#include "kpd_jet_copy.h"

#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/gbb_reader.h"
#include "exchange/gbb_writer.h"
#include "platform/odbc/connection.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int item_count = 2000;
constexpr int rows_per_item = 10;

const std::string driver = ODBC_DRIVER_DIR "/libsqlite3odbc.so";

// Hand-made: a KPD bestek as the KPD program writes it (another party's file, which this
// program only reads).
void make_gbb(const fs::path& file)
{
    odbc::connection c("Driver={" + driver + "};Database=" + file.string());
    c.execute("CREATE TABLE \"Ini\" (keyword TEXT, setting TEXT)");
    c.execute("INSERT INTO \"Ini\" VALUES ('Jaarversie', '200510')");
    c.execute("CREATE TABLE \"22Inschr\" (post TEXT, postdeel TEXT, hoofdcode TEXT, romptekst "
              "TEXT, eenheid TEXT, hoeveelheid TEXT, aard TEXT, release TEXT, status TEXT, tab "
              "TEXT, paginaovergang TEXT, info TEXT)");
    c.execute("CREATE TABLE \"22Result\" (post TEXT, postdeel TEXT, deficode TEXT, regelnr TEXT, "
              "tekst TEXT, selekt TEXT, type TEXT, aanwijzing TEXT, release TEXT, vrij TEXT, "
              "bouwstof TEXT)");
    c.begin();
    odbc::statement item = c.prepare("INSERT INTO \"22Inschr\" VALUES (?, '1', '220101', "
                                     "'Ontgraven van grond', 'm3', '125.50', 'V', '200510', 'D', "
                                     "'', '', '')");
    odbc::statement line = c.prepare("INSERT INTO \"22Result\" VALUES (?, '1', ?, '010', "
                                     "'Ontgraven van grond in den droge volgens tekening en met "
                                     "een tweede regel tekst', 'T', 'S', '1', '200510', '0000', "
                                     "'[|r=1|e=m3|h=12.50|a=V|]')");
    for (int i = 0; i < item_count; ++i) {
        const std::string post = std::to_string(220000 + i * 10);
        item.execute({post});
        for (int d = 0; d < rows_per_item; ++d) {
            const std::string defi = (d < 10 ? "0" : "") + std::to_string(d) + "01";
            line.execute({post, d == 0 ? std::string("0000") : defi});
        }
    }
    c.commit();
}

// A document window's table: a working copy of the bestek template under "WERK".
struct bench_document
{
    bench_document(const fs::path& root, const std::string& stem_name)
    {
        const std::string stem = (root / stem_name).string();
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dbstk") + ext),
                          stem + (std::string(ext) == ".dbf" ? ".bst" : ext));
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s.open(stem + ".bst", "WERK", ex);
        host.alias = "WERK";
        host.temporary = stem;
        c.temp_folder = root;
        c.driver = driver;
        c.any_driver = true;
    }
    xbase::session s;
    tarnok::fixed_document_host host;
    tarnok::locals l{s, host, tarnok::document_settings{}};
    tarnok::kpd::kpd_context c{s};
};

// Reads `file` through `driver` (empty: libmdb) into a fresh working copy per round.
void read_rounds(benchmark::State& state, const fs::path& root, const fs::path& file,
                 const std::string& via)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<bench_document>(root, "_WERK" + std::to_string(++n));
        d->c.driver = via;
        state.ResumeTiming();
        const bool read = tarnok::kpd::imp_gwwbestek(d->c, d->host, d->l, file.string());
        state.PauseTiming();
        if (!read) state.SkipWithError("not read");
        d.reset();
        state.ResumeTiming();
    }
}

void read_gbb(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "groot.gbb";
    make_gbb(file);
    read_rounds(state, root, file, driver);
}
BENCHMARK(read_gbb)->Unit(benchmark::kMillisecond);

// A template "export.gbb" in `data` that holds every table the writer fills. Hand-made:
// the shipped template is a Jet file, which the SQLite driver standing in for an Access
// driver cannot open; its tables here in that driver's form.
void make_template(const fs::path& data)
{
    fs::create_directories(data);
    odbc::connection c("Driver={" + driver + "};Database=" + (data / "export.gbb").string());
    const char* tables[] = {
        "\"Ini\" (keyword TEXT, setting TEXT)",
        "\"Verklaring\" (par TEXT, titel TEXT, tekst TEXT)",
        "\"22Inschr\" (post TEXT, postdeel TEXT, hoofdcode TEXT, romptekst TEXT, eenheid "
        "TEXT, "
        "hoeveelheid TEXT, aard TEXT, release TEXT, type TEXT, status TEXT, tab TEXT)",
        "\"22Result\" (post TEXT, postdeel TEXT, deficode TEXT, regelnr TEXT, tekst TEXT, "
        "selekt TEXT, type TEXT, aanwijzing TEXT, release TEXT, vrij TEXT, bouwstof TEXT)",
        "\"3Artikel\" (post TEXT, tekst TEXT, tab TEXT)",
        "\"3Leden\" (post TEXT, lid TEXT, regelnr TEXT, type TEXT, tekst TEXT)",
        "\"Inschrijvingsbiljet\" (regelnr TEXT, tekst TEXT, vrij TEXT, aanwijzing TEXT)",
        "\"Kopregels\" (deel TEXT, regel1 TEXT, regel2 TEXT, regel3 TEXT)"};
    for (const char* t : tables)
        c.execute(std::string("CREATE TABLE ") + t);
}

// The bestek of `file` read once, ready for the writer and its template in root/data;
// nullptr when it is not read.
std::unique_ptr<bench_document> read_for_writing(const fs::path& root, const fs::path& file)
{
    auto d = std::make_unique<bench_document>(root, "_BRON");
    d->c.data_folder = root / "data";
    if (!tarnok::kpd::imp_gwwbestek(d->c, d->host, d->l, file.string())) return nullptr;
    // The settings a window reads from the document it has read: the file's year.
    d->s.select(d->host.alias);
    d->l.Init();
    if (d->l.s_versie != 2005) throw std::runtime_error("the bestek read is not of 2005");
    return d;
}

// The bestek read once and written by the program's writer, the written tables copied
// into a Jet 4 file, read as a user without a writing driver reads it: through libmdb.
void read_gbb_jet(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "groot.gbb", written = root / "geschreven.gbb",
                   jet = root / "jet.gbb";
    make_gbb(file);
    make_template(root / "data");
    {
        ui::scripted_prompter prompter;
        ui::scoped_prompter guard(prompter);
        const auto d = read_for_writing(root, file);
        if (!d || !tarnok::kpd::exp_gwwbestek(d->c, d->host, d->l, written.string()) ||
            !jet_copy(written, driver, jet)) {
            state.SkipWithError("no Jet file");
            return;
        }
    }
    read_rounds(state, root, jet, "");
}
BENCHMARK(read_gbb_jet)->Unit(benchmark::kMillisecond);

// The same bestek, read once, written into a copy of a template that holds every table
// the writer fills.
void write_gbb(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "groot.gbb";
    make_gbb(file);
    make_template(root / "data");
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    const auto d = read_for_writing(root, file);
    if (!d) {
        state.SkipWithError("not read");
        return;
    }
    for (auto _ : state) {
        if (!tarnok::kpd::exp_gwwbestek(d->c, d->host, d->l, (root / "uit.gbb").string()))
            state.SkipWithError("not written");
    }
}
BENCHMARK(write_gbb)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

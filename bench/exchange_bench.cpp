// Reading a KPD bestek of 2,000 items and 20,000 item text rows into a working copy
// of the bestek template, as opening the file does; the file is reached through
// the SQLite driver standing in for an Access driver (the copy of the template is made
// outside the timing).

#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/gbb_reader.h"
#include "platform/odbc/connection.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int item_count = 2000;
constexpr int rows_per_item = 10;

const std::string driver = ODBC_DRIVER_DIR "/libsqlite3odbc.so";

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

void read_gbb(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "groot.gbb";
    make_gbb(file);
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        xbase::session s;
        const std::string stem = (root / ("_WERK" + std::to_string(++n))).string();
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dbstk") + ext),
                          stem + (std::string(ext) == ".dbf" ? ".bst" : ext));
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s.open(stem + ".bst", "WERK", ex);
        tarnok::fixed_document_host host;
        host.alias = "WERK";
        host.temporary = stem;
        tarnok::locals l(s, host, tarnok::document_settings{});
        tarnok::kpd::kpd_context c{s};
        c.temp_folder = root;
        c.driver = driver;
        state.ResumeTiming();
        const bool read = tarnok::kpd::imp_gwwbestek(c, host, l, file.string());
        state.PauseTiming();
        if (!read) state.SkipWithError("not read");
        s.close_all();
        state.ResumeTiming();
    }
}
BENCHMARK(read_gbb)->Unit(benchmark::kMillisecond);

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

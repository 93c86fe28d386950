// A KPD administration database of 500 items and 50,000 day quantities read into a new
// administration through the SQLite stand-in.

#include "document/admi_check.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/bab_reader.h"
#include "platform/odbc/connection.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string bab_driver = ODBC_DRIVER_DIR "/libsqlite3odbc.so";
constexpr int bab_items = 500;
constexpr int bab_weeks = 100; // 500 items x 100 weeks x 1 day = 50,000 day quantities

void make_bab(const fs::path& file)
{
    odbc::connection c("Driver={" + bab_driver + "};Database=" + file.string());
    c.execute("CREATE TABLE \"Ini\" (keyword TEXT, setting TEXT)");
    c.execute("INSERT INTO \"Ini\" VALUES ('Aanvang', '05-01-2026')");
    c.execute("CREATE TABLE \"Besteksposten\" (type TEXT, post TEXT, omschrijving TEXT, eenheid "
              "TEXT, hoeveelheid TEXT, aard TEXT, prijs TEXT, percentage TEXT, info TEXT, "
              "weekgereed TEXT, btw TEXT)");
    c.execute(
        "CREATE TABLE \"Week\" (weekcode TEXT, weeknummer TEXT, weekdatum TEXT, status TEXT)");
    c.execute("CREATE TABLE \"Hoeveelheden\" (type TEXT, post TEXT, hoeveelheid TEXT, weekcode "
              "TEXT, correctieweek TEXT, maandag TEXT, dinsdag TEXT, woensdag TEXT, donderdag "
              "TEXT, vrijdag TEXT, zaterdag TEXT, zondag TEXT)");
    c.begin();
    odbc::statement item = c.prepare("INSERT INTO \"Besteksposten\" VALUES ('A', ?, 'Ontgraven "
                                     "van grond', 'm3', '1000', 'V', '2.5', '0', '', '', '')");
    odbc::statement week = c.prepare("INSERT INTO \"Week\" VALUES (?, '', ?, '')");
    odbc::statement day = c.prepare("INSERT INTO \"Hoeveelheden\" VALUES ('A', ?, '1', ?, '', "
                                    "'1', '0', '0', '0', '0', '0', '0')");
    const text::date start = text::date::from_ymd(2026, 1, 5);
    for (int w = 1; w <= bab_weeks; ++w) {
        std::string code = std::to_string(w);
        code = std::string(4 - code.size(), '0') + code;
        week.execute({code, (start + 7L * (w - 1)).dmy()});
    }
    for (int i = 0; i < bab_items; ++i) {
        const std::string post = std::to_string(100000 + i * 10);
        item.execute({post});
        for (int w = 1; w <= bab_weeks; ++w) {
            std::string code = std::to_string(w);
            code = std::string(4 - code.size(), '0') + code;
            day.execute({post, code});
        }
    }
    c.commit();
}

void read_bab(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "groot.bab";
    make_bab(file);
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string stem = (root / ("_ADMI" + std::to_string(++n))).string();
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                          stem + (std::string(ext) == ".dbf" ? ".bst" : ext));
        auto s = std::make_unique<xbase::session>();
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s->open(stem + ".bst", "WERK", ex);
        tarnok::fixed_document_host host;
        host.alias = "WERK";
        host.temporary = stem;
        tarnok::locals l{*s, host, tarnok::document_settings{}};
        tarnok::kpd::kpd_context c{*s};
        c.temp_folder = root;
        c.driver = bab_driver;
        tarnok::kpd::bab_administration a;
        a.createadmitable = [&] { tarnok::createadmitable(*s, host, {}, false); };
        state.ResumeTiming();
        if (!tarnok::kpd::imp_gwwbesteksadministratie(c, host, l, a, file.string()))
            state.SkipWithError("not read");
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(read_bab)->Unit(benchmark::kMillisecond);

} // namespace

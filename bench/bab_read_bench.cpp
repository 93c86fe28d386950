// A KPD administration database of 500 items and 50,000 day quantities read into a new
// administration through the SQLite stand-in; and what the program's writer writes of
// that administration, as a Jet 4 file read through libmdb.

#include "kpd_jet_copy.h"

#include "document/admi_check.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/bab_reader.h"
#include "exchange/bab_writer.h"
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

// Hand-made: a KPD administration as the KPD program writes it (another party's file,
// which this program only reads).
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

// A new administration under "WERK" in a copy of the administration template.
struct bab_document
{
    bab_document(const fs::path& root, const std::string& name)
    {
        const std::string stem = (root / name).string();
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("dcalcraw") + ext),
                          stem + (std::string(ext) == ".dbf" ? ".bst" : ext));
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        s->open(stem + ".bst", "WERK", ex);
        host.alias = "WERK";
        host.temporary = stem;
        c.temp_folder = root;
        c.driver = bab_driver;
        c.any_driver = true;
        a.createadmitable = [this] { tarnok::createadmitable(*s, host, {}, false); };
    }
    bool read(const fs::path& file)
    {
        return tarnok::kpd::imp_gwwbesteksadministratie(c, host, l, a, file.string());
    }
    std::unique_ptr<xbase::session> s = std::make_unique<xbase::session>();
    tarnok::fixed_document_host host;
    tarnok::locals l{*s, host, tarnok::document_settings{}};
    tarnok::kpd::kpd_context c{*s};
    tarnok::kpd::bab_administration a;
};

// Reads `file` through `driver` (empty: libmdb) into a fresh administration per round.
void read_rounds(benchmark::State& state, const fs::path& root, const fs::path& file,
                 const std::string& driver)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<bab_document>(root, "_ADMI" + std::to_string(++n));
        d->c.driver = driver;
        state.ResumeTiming();
        if (!d->read(file)) state.SkipWithError("not read");
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}

void read_bab(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "groot.bab";
    make_bab(file);
    read_rounds(state, root, file, bab_driver);
}
BENCHMARK(read_bab)->Unit(benchmark::kMillisecond);

// A template "export.bab" in `data` with the tables the writer fills. Hand-made: the
// shipped template is a Jet file, which the SQLite driver standing in for an Access
// driver cannot open; its tables here in that driver's form.
void make_bab_template(const fs::path& data)
{
    fs::create_directories(data);
    odbc::connection c("Driver={" + bab_driver + "};Database=" + (data / "export.bab").string());
    const char* tables[] = {
        "\"Ini\" (keyword TEXT, setting TEXT)",
        "\"Besteksposten\" (type TEXT, post TEXT, omschrijving TEXT, eenheid TEXT, hoeveelheid "
        "TEXT, aard TEXT, prijs TEXT, percentage TEXT, info TEXT, weekgereed TEXT, btw TEXT)",
        "\"Week\" (weekcode TEXT, weeknummer TEXT, weekdatum TEXT, status TEXT)",
        "\"Hoeveelheden\" (type TEXT, post TEXT, hoeveelheid TEXT, weekcode TEXT, correctieweek "
        "TEXT, maandag TEXT, dinsdag TEXT, woensdag TEXT, donderdag TEXT, vrijdag TEXT, "
        "zaterdag TEXT, zondag TEXT)",
        "\"Termijn\" (termijnnummer TEXT, vanweekcode TEXT, tmweekcode TEXT, handmatig TEXT, "
        "termijnbedrag TEXT)",
        "\"ExtraDeclaraties\" (weekcode TEXT, post TEXT, omschrijving TEXT, eenheid TEXT, "
        "hoeveelheid TEXT, btw TEXT, info TEXT, prijs TEXT)",
        "\"Werkbaar\" (weekcode TEXT, dag TEXT, werkbaar TEXT, onwerkbaar TEXT, Info TEXT)",
        "\"Herzien\" (type TEXT, post TEXT, termijnnummer TEXT, herzienevp TEXT)",
        "\"KopVoetTekst\" (staat TEXT, kop1 TEXT, kop2 TEXT)"};
    for (const char* t : tables)
        c.execute(std::string("CREATE TABLE ") + t);
}

// The administration read once and written by the program's writer, the written tables
// copied into a Jet 4 file, read through libmdb as a user without a writing driver does.
void read_bab_jet(benchmark::State& state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "groot.bab", written = root / "geschreven.bab",
                   jet = root / "jet.bab";
    make_bab(file);
    make_bab_template(root / "data");
    {
        ui::scripted_prompter prompter;
        ui::scoped_prompter guard(prompter);
        bab_document d(root, "_BRON");
        d.c.data_folder = root / "data";
        if (!d.read(file) ||
            !tarnok::kpd::exp_gwwbesteksadministratie(d.c, d.host, d.l, written.string()) ||
            !jet_copy(written, bab_driver, jet)) {
            state.SkipWithError("no Jet file");
            return;
        }
    }
    read_rounds(state, root, jet, "");
}
BENCHMARK(read_bab_jet)->Unit(benchmark::kMillisecond);

} // namespace

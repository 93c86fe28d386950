// Reading a RAW XML bestek of 5,000 items with texts (about 20 MB) into a document table,
// schema check included, beside `xmllint --noout --schema` on the same file with our
// schema, both in one run.

#include "rawexchange/rawxml_reader.h"

#include "../tests/rawexchange/xml_window.h"

#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string item(int i)
{
    const std::string nr = std::to_string(100000 + i * 10);
    std::string texts;
    for (int b = 0; b < 12; ++b)
        texts += "<hoofdcode.tekstblok><alinea.hoofdcode eenheid.bouwstof=\"m3\" "
                 "hoev.bouwstof=\"1.5\"><hoofdcode.vastetekst>Leveren en aanbrengen van zand "
                 "volgens de bepalingen, laagdikte </hoofdcode.vastetekst><hoofdcode.invultekst "
                 "lengte=\"10\">0,30 m</hoofdcode.invultekst></alinea.hoofdcode>"
                 "</hoofdcode.tekstblok>";
    return "<dl22.bpost.6cijfer.0><dl22.bpost.nr6.0>" + nr +
           "</dl22.bpost.nr6.0><dl22.hoofdcode><werkcategorie.nr>22</werkcategorie.nr>"
           "<subwerkcategorie.nr>01</subwerkcategorie.nr><hoofdcode.volgnr>01"
           "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>Grondwerk " +
           std::to_string(i) +
           "</romptekst><dl22.eenheid.res.verpl>m3</dl22.eenheid.res.verpl>"
           "<dl22.hoev.res.verpl kenmerk=\"V\">12</dl22.hoev.res.verpl><hoofdcode.hoofdtekst>"
           "<alinea.hoofdcode>Ontgraven van grond in den droge</alinea.hoofdcode>"
           "</hoofdcode.hoofdtekst>" +
           texts +
           "<deficode><positie.nr>1</positie.nr><inhoud.nr>1</inhoud.nr><deficode.inhoud.tekst>"
           "<alinea.hoofdcode>grondsoort: klei</alinea.hoofdcode></deficode.inhoud.tekst>"
           "</deficode></dl22.bpost.6cijfer.0>";
}

struct fixture
{
    QTemporaryDir dir;
    fs::path root, program, file, small;
    fixture()
    {
        root = dir.path().toStdString();
        program = root / "program";
        fs::create_directories(program);
        fs::copy(RSX_SOURCE_DIR, program / "RSX", fs::copy_options::recursive);
        file = root / "groot.rsx";
        std::ofstream out(file, std::ios::binary);
        out << "<raw.bestek><raw.contractinfo><versie.jaarversie>2015-01</versie.jaarversie>"
               "<raw.xml.versie>1.71</raw.xml.versie><raw.bestek.nr>BENCH</raw.bestek.nr>"
               "</raw.contractinfo><dl2.compleet><dl22.compleet><dl22.vsub.compleet>";
        for (int i = 0; i < 5000; ++i) {
            if (i % 50 == 0) out << "<dl22.resultaatsverpl>";
            out << item(i);
            if (i % 50 == 49) out << "</dl22.resultaatsverpl>";
        }
        out << "</dl22.vsub.compleet></dl22.compleet></dl2.compleet></raw.bestek>";
        small = root / "klein.rsx";
        std::ofstream(small, std::ios::binary)
            << "<raw.bestek><raw.contractinfo><raw.xml.versie>1.71</raw.xml.versie>"
               "</raw.contractinfo><dl2.compleet><dl22.compleet><dl22.vsub.compleet>"
               "<dl22.resultaatsverpl>"
            << item(0)
            << "</dl22.resultaatsverpl></dl22.vsub.compleet></dl22.compleet></dl2.compleet>"
               "</raw.bestek>";
    }
};

fixture& shared()
{
    static fixture f;
    return f;
}

// One reading into a fresh copy of the empty template; `pause` and `resume` bracket all
// but the reading.
template <class Pause, class Resume>
bool read_once(fixture& f, const fs::path& file, int n, Pause pause, Resume resume)
{
    pause();
    const fs::path data = SAMPLE_DATA_DIR;
    xbase::session s;
    tarnok::raw::exchange_context ctx{s};
    ctx.data_folder = data;
    const std::string alias = "werk" + std::to_string(n);
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        if (fs::exists(data / (std::string("dbstk2010") + ext)))
            fs::copy_file(data / (std::string("dbstk2010") + ext), f.root / (alias + ext),
                          fs::copy_options::overwrite_existing);
    s.open(f.root / (alias + ".dbf"), alias, {.mode = xbase::open_mode::exclusive});
    rawexchange_test::xml_window window(s, alias, data);
    resume();
    const auto r = tarnok::raw::imp_rsx(
        ctx, window, {.file = file, .working = f.root / alias, .program_folder = f.program});
    pause();
    s.close_all();
    resume();
    return r.result;
}

void read_rsx(benchmark::State& state)
{
    fixture& f = shared();
    ui::scripted_prompter prompter;
    ui::scoped_prompter guard(prompter);
    int n = 0;
    // What a running program has done before its first reading (fonts of the rich-text
    // object, the schema library) is done once on a small file, untimed.
    auto none = [] {};
    read_once(f, f.small, ++n, none, none);
    for (auto _ : state)
        if (!read_once(
                f, f.file, ++n, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); }))
            state.SkipWithError("not read");
    state.counters["MB"] = static_cast<double>(fs::file_size(f.file)) / 1e6;
}
BENCHMARK(read_rsx)->Unit(benchmark::kMillisecond);

void xmllint_schema(benchmark::State& state)
{
    fixture& f = shared();
    const std::string cmd = "xmllint --noout --schema '" +
                            (f.program / "RSX" / "1.71" / "RAWSX.xsd").string() + "' '" +
                            f.file.string() + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("xmllint refused the file");
}
BENCHMARK(xmllint_schema)->Unit(benchmark::kMillisecond);

} // namespace

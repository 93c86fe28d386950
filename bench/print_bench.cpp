// A specification of about 500 pages (provisions and paragraphs of real rich text) drawn
// through the print engine's printers, as the report builder drives them, and saved as a
// PDF file.

#include "print/engine/print_job.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct fixed_host : tarnok::print_host
{
    std::string originalfilename() const override { return "/werk/dijk.bst"; }
    std::string view_font_name() const override { return "Arial"; }
    tarnok::print_document_values values() const override { return {}; }
};

std::string two_digits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n % 100);
}

std::vector<tarnok::print_row> specification(int articles)
{
    static const char* const words[] = {"de",       "aannemer", "levert",   "en",
                                        "verwerkt", "zand",     "volgens",  "het",
                                        "bestek",   "tot",      "minimaal", "verdicht"};
    std::vector<tarnok::print_row> rows;
    auto add = [&](const char* part, std::string indicatief, double regelnr, std::string text) {
        tarnok::print_row r;
        r.bestekdeel = part;
        r.indicatief = std::move(indicatief);
        r.regelnr = regelnr;
        r.tekstrtf = std::move(text);
        rows.push_back(std::move(r));
    };
    add("21", "", 1, "");
    for (int i = 0; i < articles; ++i) {
        std::string body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 ";
        for (int w = 0; w < 30 + i % 20; ++w) {
            body += words[(i * 5 + w * 7) % 12];
            body += w == 8 ? " {\\b vet} " : " ";
            if (w == 12 && i % 3 == 0) body += "\\v aanwijzing voor de schrijver\\v0 ";
        }
        body += "\\par}";
        if (i % 4 == 0) {
            add("21", two_digits(i / 4 % 99 + 1) + "000000", 1, body);
        } else {
            const std::string ind =
                "01" + two_digits(i / 40 + 1) + two_digits(i / 4 % 10 + 1) + two_digits(i % 4 + 1);
            add("30", ind, 1, body);
        }
    }
    return rows;
}

void draw(tarnok::print_job& job)
{
    tarnok::rawprint& r = job.raw;
    r.fold_all = 1;
    r.settabs();
    job.printcontrol.startdoc();
    for (std::size_t i = 0; i < job.rawtemp.rows.size(); ++i) {
        job.rawtemp.current = i;
        const tarnok::print_row& p = job.rawtemp.rows[i];
        if (p.indicatief.empty())
            r.emptyindicatief();
        else if (p.bestekdeel == "30")
            r.bepalingen();
        else
            r.paragraaf();
    }
    job.printcontrol.enddoc();
}

void draw_and_save_specification(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/bestek.pdf").toStdString();
    const fixed_host host;
    tarnok::print_rows rows;
    rows.open = true;
    rows.rows = specification(int(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        tarnok::settings options;
        options.printrawlogo = 0;
        tarnok::report_cells cells;
        tarnok::print_job job(options, &host, cells, rows);
        draw(job);
        pages = job.printcontrol.pagecount();
        const std::string error = job.printcontrol.savepdf(file, "Bestek", "B-1");
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["pages"] = pages;
}
void draw_specification(benchmark::State& state)
{
    const fixed_host host;
    tarnok::print_rows rows;
    rows.open = true;
    rows.rows = specification(int(state.range(0)));
    for (auto _ : state) {
        tarnok::settings options;
        options.printrawlogo = 0;
        tarnok::report_cells cells;
        tarnok::print_job job(options, &host, cells, rows);
        draw(job);
        benchmark::DoNotOptimize(job.printcontrol.pagecount());
    }
}
BENCHMARK(draw_specification)->Arg(12700)->Unit(benchmark::kMillisecond);

BENCHMARK(draw_and_save_specification)->Arg(12700)->Unit(benchmark::kMillisecond);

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

// A bestek of about 500 pages (provisions and paragraphs of real rich text) drawn
// through the print engine's printers, as the report builder drives them, and saved as a
// PDF file; and an estimate of about 500 pages (items with their build-up, tail items,
// subtotal, total and VAT) laid out by the estimate's line printers and saved; a
// progress statement of about 500 pages (items with their amounts, headings, extra
// claims, part totals and the amount block) in the full layout, saved; and the print
// dialog's "Afdrukken" with the view "pdf" on that bestek through the preview.

#include "document/calc_interface.h"
#include "print/dialog/preview_run.h"
#include "print/dialog/print_dialog.h"
#include "print/dialog/report_builders.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_line.h"
#include "print/layouts/calculatie_totals.h"
#include "print/layouts/statement_lines.h"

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

std::vector<tarnok::print_row> bestek(int articles)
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

// Draws the rows through `draw` and saves the document as a PDF file, once a round.
template <class Draw>
void draw_and_save(benchmark::State& state, const tarnok::print_host& host,
                   std::vector<tarnok::print_row> content, const char* title,
                   const char* subject, Draw draw)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/afdruk.pdf").toStdString();
    tarnok::print_rows rows;
    rows.open = true;
    rows.rows = std::move(content);
    int pages = 0;
    for (auto _ : state) {
        tarnok::settings options;
        options.printrawlogo = 0;
        tarnok::report_cells cells;
        tarnok::print_job job(options, &host, cells, rows);
        draw(job);
        pages = job.printcontrol.pagecount();
        const std::string error = job.printcontrol.savepdf(file, title, subject);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["pages"] = pages;
}

void draw_and_save_bestek(benchmark::State& state)
{
    const fixed_host host;
    draw_and_save(state, host, bestek(int(state.range(0))), "Bestek", "B-1", draw);
}
// Draws the rows through `draw` once a round, without saving.
template <class Draw>
void draw_only(benchmark::State& state, const tarnok::print_host& host,
               std::vector<tarnok::print_row> content, Draw draw)
{
    tarnok::print_rows rows;
    rows.open = true;
    rows.rows = std::move(content);
    for (auto _ : state) {
        tarnok::settings options;
        options.printrawlogo = 0;
        tarnok::report_cells cells;
        tarnok::print_job job(options, &host, cells, rows);
        draw(job);
        benchmark::DoNotOptimize(job.printcontrol.pagecount());
    }
}

void draw_bestek(benchmark::State& state)
{
    const fixed_host host;
    draw_only(state, host, bestek(int(state.range(0))), draw);
}
BENCHMARK(draw_bestek)->Arg(12700)->Unit(benchmark::kMillisecond);

BENCHMARK(draw_and_save_bestek)->Arg(12700)->Unit(benchmark::kMillisecond);

// The bestek's builder: the preparation's rows into the job's print line table, then drawn.
struct bestek_builder : tarnok::report_builders
{
    const tarnok::print_rows* rows = nullptr;
    void build(int, tarnok::print_job& job, const std::string&, const std::string&) override
    {
        job.rawtemp = *rows;
        draw(job);
    }
};

// "Afdrukken" of the print dialog opened with the view "pdf": the options stored, the file
// asked for, the preview started, its builder drawing and the PDF saved.
void afdrukken_pdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/bestek.pdf").toStdString();
    const fixed_host host;
    tarnok::print_rows rows;
    rows.open = true;
    rows.rows = bestek(int(state.range(0)));
    bestek_builder builder;
    builder.rows = &rows;
    struct no_store : tarnok::option_store
    {
        std::string get(const std::string&, const std::string&) override { return {}; }
        void set(const std::string&, const std::string&, const std::string&) override {}
    } store;
    int pages = 0;
    for (auto _ : state) {
        tarnok::print_dialog_env env;
        env.store = &store;
        env.ask_pdf_file = [&] { return file; };
        env.viewpro = [&](int action, tarnok::settings& o, const std::string& title,
                          tarnok::report_cells& cells, tarnok::print_rows& rawtemp) {
            tarnok::viewpro_env v;
            v.builders = &builder;
            v.host = &host;
            o.printrawlogo = 0;
            tarnok::viewpro_run run(v, o, cells, rawtemp);
            const bool preview = run.start(action, title);
            pages = run.job().printcontrol.pagecount();
            return preview;
        };
        tarnok::print_dialog dialog(env, "pdf", "bestek");
        dialog.setup();
        dialog.afdrukken();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(afdrukken_pdf)->Arg(12700)->Unit(benchmark::kMillisecond);

// The engine's answers for every build-up line: a price and a production.
struct fixed_engine : tarnok::no_calc
{
    using tarnok::calc_interface::gettariefbedrag;
    double gettariefbedrag(const tarnok::tariff_query*, tarnok::tariff_results*) override
    {
        return geentoeslagen ? 40 : 42.5;
    }
    double getproductie() override { return 2.5; }
    double gethoeveelhd(std::string_view, bool) override { return 10; }
};

struct estimate_host : fixed_host
{
    tarnok::calc_interface* engine = nullptr;
    tarnok::calc_interface* calc() const override { return engine; }
};

std::vector<tarnok::print_row> estimate(int items)
{
    std::vector<tarnok::print_row> rows;
    auto add = [&](std::string indicatief, double regelnr,
                   std::string text) -> tarnok::print_row& {
        tarnok::print_row r;
        r.bestekdeel = "23";
        r.indicatief = std::move(indicatief);
        r.regelnr = regelnr;
        r.tekstrtf = std::move(text);
        rows.push_back(std::move(r));
        return rows.back();
    };
    auto item = [&](const std::string& number, double quantity, double amount,
                    const std::string& text) {
        tarnok::print_row& h = add(number + "00", 0, text);
        h.hoeveelhd = quantity;
        h.eenheid = "m3";
        h.code_hvh = "V";
        h.calcbedrag = amount;
        add(number + "00", 1, text).hoeveelhd = quantity;
    };
    for (int i = 0; i < items; ++i) {
        const std::string number =
            two_digits(i / 100 % 90 + 1) + two_digits(i / 10 % 10) + two_digits(i % 10);
        item(number.substr(0, 5) + "0", 10 + i % 7, 1275.5 + i, "Ontgraven en afvoeren van grond");
        tarnok::print_row& wp = add(number.substr(0, 5) + "0CC", 1, "Grondwerk");
        wp.aard_regel = "W";
        wp.hoeveelhd = 10;
        wp.calcbedrag = 850;
        for (int k = 0; k < 3; ++k) {
            tarnok::print_row& t =
                add(number.substr(0, 5) + "0CC", 1, "Graafmachine met machinist");
            t.hoofdcode = "E10" + std::to_string(k);
            t.hoeveelhd = 2 + k;
            t.level = k;
        }
    }
    item("919990", 0, 2500, "Eenmalige kosten");
    item("929990", 0, 1800, "Uitvoeringskosten");
    item("939990", 0, 900, "Algemene kosten");
    return rows;
}

// The estimate builder's loop over the rows: a new page when the page is full, the
// subtotal before the tail items, the total and VAT at the end.
void draw_estimate(tarnok::print_job& job)
{
    tarnok::rawprint& r = job.raw;
    tarnok::vsview& s = job.printcontrol;
    job.options.afdruk = "calculatie";
    r.fold_mode = "CALC";
    r.settabs();
    s.startdoc();
    s.currenty(0);
    r.newpage("23");
    double total = 0;
    bool tail = false;
    for (std::size_t i = 0; i < job.rawtemp.rows.size(); ++i) {
        job.rawtemp.current = i;
        const tarnok::print_row& p = job.rawtemp.rows[i];
        if (p.regelnr < 1) continue;
        if (!tail && p.indicatief[0] == '9') {
            tail = true;
            tarnok::calculatiesubtotaal(job, total, 0, 0);
        }
        if (s.currenty() >= r.paginalengte) r.newpage("23");
        total += tarnok::calculatieregel(job);
    }
    tarnok::calculatieaanneemsom(job, total, 0, {total, 0, 0, 21, 9, 0});
    s.enddoc();
}

void draw_and_save_estimate(benchmark::State& state)
{
    fixed_engine engine;
    estimate_host host;
    host.engine = &engine;
    draw_and_save(state, host, estimate(int(state.range(0))), "Calculatie", "C-1", draw_estimate);
}
BENCHMARK(draw_and_save_estimate)->Arg(6550)->Unit(benchmark::kMillisecond);

void draw_only_estimate(benchmark::State& state)
{
    fixed_engine engine;
    estimate_host host;
    host.engine = &engine;
    draw_only(state, host, estimate(int(state.range(0))), draw_estimate);
}
BENCHMARK(draw_only_estimate)->Arg(6550)->Unit(benchmark::kMillisecond);

// Items of part 23 under a heading every 20, then extra claims of part 27.
std::vector<tarnok::print_row> statement(int items)
{
    std::vector<tarnok::print_row> rows;
    for (int i = 0; i < items; ++i) {
        tarnok::print_row r;
        r.bestekdeel = "23";
        const std::string number = two_digits(i / 2000 + 1) + two_digits(i / 20 % 100) +
                                   (i % 20 == 0 ? std::string("  ") : two_digits(i % 20));
        r.indicatief = number + "00";
        r.tekst = i % 20 == 0 ? "grondwerk en bestratingen van vak " + std::to_string(i / 20)
                              : "Ontgraven en afvoeren van grond, vak " + std::to_string(i);
        r.eenheid = "m3";
        r.hoeveelhd = 100 + i % 50;
        r.code_hvh = "V";
        r.admihvh = 12.5;
        r.admitot = 40 + i % 90;
        r.eh_prijs = 8.5;
        r.bedrag = 106.25;
        r.btw = 1;
        r.gereed = i % 7 == 0;
        rows.push_back(std::move(r));
    }
    for (int i = 0; i < items / 10; ++i) {
        tarnok::print_row r;
        r.bestekdeel = "27";
        r.indicatief = "2403" + two_digits(i % 28 + 1) + "00";
        r.decltekst = "Extra werk op aanwijzing van de directie, opdracht " + std::to_string(i);
        r.eenheid = "st";
        r.hoeveelhd = 3;
        r.eh_prijs = 12.5;
        r.bedrag = 37.5;
        rows.push_back(std::move(r));
    }
    return rows;
}

void draw_statement(tarnok::print_job& job)
{
    tarnok::rawprint& r = job.raw;
    tarnok::vsview& s = job.printcontrol;
    r.fold_mode = "ADMI";
    job.options.afdruk = "termijn";
    r.settabs();
    s.startdoc();
    s.currenty(2000);
    auto line = [&](const std::string& part) {
        s.currenty(s.currenty() + s.textheight());
        if (s.currenty() >= r.paginalengte) r.newpage(part);
    };
    std::string part = "23";
    double total = 0;
    auto close_part = [&](const char* caption) {
        tarnok::termijnregeltotaal(job, "", "---", part);
        line(part);
        tarnok::termijnregeltotaal(job, caption, total, part);
        line(part);
        total = 0;
    };
    for (std::size_t i = 0; i < job.rawtemp.rows.size(); ++i) {
        job.rawtemp.current = i;
        const tarnok::print_row& p = job.rawtemp.rows[i];
        if (p.bestekdeel != part) {
            close_part("Totaal posten");
            part = p.bestekdeel;
            job.options.afdruk = "termijndeclaraties";
            r.settabs();
            r.newpage(part);
        }
        tarnok::termijnregel(job);
        total += p.bedrag;
        line(part);
    }
    close_part("Totaal extra declaraties");
    job.options.afdruk = "termijnbedrag";
    r.settabs();
    for (const char* caption : {"Subtotaal", "Staartkosten", "Meerwerk", "Totaal"}) {
        tarnok::termijnbedragregel(job, caption, 1000, 250.5, 1250.5, true);
        line(part);
    }
    s.enddoc();
}

void draw_and_save_statement(benchmark::State& state)
{
    const fixed_host host;
    draw_and_save(state, host, statement(int(state.range(0))), "Termijnstaat", "T-1", draw_statement);
}
BENCHMARK(draw_and_save_statement)->Arg(30000)->Unit(benchmark::kMillisecond);

void draw_only_statement(benchmark::State& state)
{
    const fixed_host host;
    draw_only(state, host, statement(int(state.range(0))), draw_statement);
}
BENCHMARK(draw_only_statement)->Arg(30000)->Unit(benchmark::kMillisecond);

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

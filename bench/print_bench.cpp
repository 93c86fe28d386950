// A bestek of about 500 pages (paragraphs of part 21 and provisions of part 3, their
// rich text typed in the text editor) drawn through the print engine's printers, as the
// report builder drives them, and saved as a PDF file; the generated estimate (items with
// their build-up lines, tail items, subtotal, total and VAT) laid out by the estimate's
// line printers on its calculation engine and saved; a progress statement (items under
// headings with their amounts, extra claims, part totals and the amount block) in the full
// layout, saved; and the print dialog's "Afdrukken" with the view "pdf" on that bestek
// through the preview, on the dialog's view of the document the program's window gives.
// Every document is written by the program's own commands and stores; the bestek and
// estimate rows are read as the bestek builder reads its document, the statement's rows
// and amounts as the print dialog prepares them.

#include "admin_print.h"
#include "estimate_document.h"
#include "new_document.h"
#include "report_host.h"
#include "session_host.h"
#include "written_provisions.h"

#include "admin/admi_object.h"
#include "admin/windowless_admi_view.h"
#include "content/bestek_content.h"
#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/row_editor_text.h"
#include "document/typed_item.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "print/dialog/preview_run.h"
#include "print/dialog/print_dialog.h"
#include "print/dialog/report_builders.h"
#include "print/dialog/session_document.h"
#include "print/dialog/statement_print.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_line.h"
#include "print/layouts/calculatie_totals.h"
#include "print/layouts/statement_lines.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/bestek_builders.h"
#include "window/editor/line_rows.h"

#include "../tests/admin/report_window_answer.h"
#include "../tests/admin/typed_claim.h"
#include "../tests/calc/typed_item_figures.h"
#include "../tests/print/dialog/dialog_doubles.h"
#include "../tests/shipped_tables.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void draw(tarnok::print_job& job)
{
    tarnok::rawprint& r = job.raw;
    r.fold_all = 1;
    r.settabs();
    job.printcontrol.startdoc();
    for (std::size_t i = 0; i < job.rawtemp.rows.size(); ++i) {
        job.rawtemp.current = i;
        const tarnok::print_row& p = job.rawtemp.rows[i];
        if (text::alltrim(p.indicatief).empty())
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
                   const tarnok::print_rows& content, const char* title, const char* subject,
                   Draw draw)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/afdruk.pdf").toStdString();
    tarnok::print_rows rows = content;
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
    state.counters["rows"] = double(content.rows.size());
}

// Draws the rows through `draw` once a round, without saving.
template <class Draw>
void draw_only(benchmark::State& state, const tarnok::print_host& host,
               const tarnok::print_rows& content, Draw draw)
{
    tarnok::print_rows rows = content;
    for (auto _ : state) {
        tarnok::settings options;
        options.printrawlogo = 0;
        tarnok::report_cells cells;
        tarnok::print_job job(options, &host, cells, rows);
        draw(job);
        benchmark::DoNotOptimize(job.printcontrol.pagecount());
    }
    state.counters["rows"] = double(content.rows.size());
}

void draw_bestek(benchmark::State& state)
{
    draw_only(state, bench::provisions_bestek().host, bench::provisions_bestek().rows, draw);
}
BENCHMARK(draw_bestek)->Unit(benchmark::kMillisecond);

void draw_and_save_bestek(benchmark::State& state)
{
    draw_and_save(state, bench::provisions_bestek().host, bench::provisions_bestek().rows,
                  "Bestek", "B-1", draw);
}
BENCHMARK(draw_and_save_bestek)->Unit(benchmark::kMillisecond);

// "Afdrukken" of the print dialog opened with the view "pdf" on that bestek: the options
// stored, the file asked for, the preview started, the program's bestek builder drawing
// and numbering the document and the PDF saved.
void afdrukken_pdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/bestek.pdf").toStdString();
    const bench::session_host& host = bench::provisions_bestek().host;
    tarnok::bestek_report_builders builder;
    tarnok::memory_store store;
    bench::bestek_window_view document(bench::provisions_bestek());
    int pages = 0;
    for (auto _ : state) {
        tarnok::print_dialog_env env;
        env.document = &document;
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
BENCHMARK(afdrukken_pdf)->Unit(benchmark::kMillisecond);

// The generated estimate (5,000 items with 50,000 build-up lines, about 900 pages), its
// amounts recalculated as "Herberekenen" does, and its rows of part 23 as the bestek
// builder reads them; printed on its own engine.
struct written_estimate
{
    bench::estimate_document d;
    bench::report_host host;
    tarnok::print_rows rows;

    written_estimate()
    {
        d.engine->recalcall();
        host.d = &d;
        rows = bench::builder_rows(host, {"23"});
    }
};

const written_estimate& estimate()
{
    static const written_estimate e;
    return e;
}

// The estimate builder's loop over the rows: a new page when the page is full, the
// subtotal before the tail items, the total and VAT at the end.
void draw_estimate(tarnok::print_job& job)
{
    tarnok::rawprint& r = job.raw;
    tarnok::vsview& s = job.printcontrol;
    job.options.afdruk = "calculatie";
    // The print engine's module, which the estimate's reports set themselves.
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
    draw_and_save(state, estimate().host, estimate().rows, "Calculatie", "C-1", draw_estimate);
}
BENCHMARK(draw_and_save_estimate)->Unit(benchmark::kMillisecond);

void draw_only_estimate(benchmark::State& state)
{
    draw_only(state, estimate().host, estimate().rows, draw_estimate);
}
BENCHMARK(draw_only_estimate)->Unit(benchmark::kMillisecond);

// A progress statement written in a client's bestek of catalogue 2010 read in: `items` numbers
// typed into the item-number column, every tenth a heading the content object adds, each item's
// quantity and price typed in the estimate; work begun on 1 January 2024 in periods of four weeks,
// each item reported on a day of period 1 and every seventh reported done; `claims` extra claims
// added on a day of the period and their cells and text typed. Its rows as the print dialog's
// "Termijnstaat" prepares period 1.
struct written_statement
{
    text::date start = text::date::from_ymd(2024, 1, 1);
    int items_ = 0;
    QTemporaryDir dir;
    fs::path data = fs::path(dir.path().toStdString()) / "data";
    xbase::session s;
    tarnok::fixed_document_host window;
    // The window as print jobs see it, and the statement's rows and run values as the print
    // dialog prepares them.
    bench::session_host host;
    std::unique_ptr<tarnok::locals> printed;
    tarnok::settings options;
    tarnok::print_rows rows;
    tarnok::report_context run;

    // Every tenth a heading of four digits, the nine main items under it numbered 10 to 90.
    static std::string number(int i)
    {
        return bench::two_digits(i / 1000 + 1) + bench::two_digits(i / 10 % 100) +
               (i % 10 == 0 ? std::string() : std::to_string(i % 10) + "0");
    }

    written_statement(int items, int claims)
    {
        fs::create_directories(data);
        copy_shipped_tables(data, {"index"});
        window.alias = "_DIJK";
        window.original = dir.filePath("dijk.bst").toStdString();
        window.temporary = dir.filePath("_dijk").toStdString();
        tarnok::document_settings sample;
        sample.data_folder = SAMPLE_DATA_DIR;
        tarnok::document_settings ds;
        ds.data_folder = data;
        std::vector<std::string> typed;
        {
            const auto l = bench::open_received_2010_bestek(s, window, sample);
            xbase::table& t = s.get(window.alias);
            bench::free_number_window numbers;
            numbers.t = &t;
            tarnok::bestek_content content(s, window, *l, numbers);
            for (int i = 0; i < items; ++i) {
                s.select(window.alias);
                if (i % 10 == 0) {
                    if (!content.addtussenhoofd(number(i)))
                        throw std::runtime_error("heading " + number(i) + " refused");
                } else {
                    tarnok::document::write_new_item(t, number(i), "");
                    typed.push_back(number(i));
                    ++items_;
                }
            }
        }
        master_rows::master_tables(s, data);
        s.select(window.alias);
        {
            tarnok::typed_item_figures figures(s, window, data);
            for (std::size_t i = 0; i < typed.size(); ++i) {
                figures.type_quantity(typed[i], 100.0 + double(i % 50));
                figures.type_unit_price(typed[i], 8.5);
            }
        }
        s.select(window.alias).set_order("zp1");
        bench::begin_administration(s, window, ds, start, 4);
        {
            xbase::table& a = s.get(window.alias + "admi");
            for (std::size_t i = 0; i < typed.size(); ++i)
                tarnok::document::store_day_quantity(a, {typed[i], ""}, start + int(i % 28), 12.5);
        }
        {
            tarnok::locals l(s, window, ds);
            l.Init();
            tarnok::quiet_admi_view view;
            view.clock = start + 10;
            tarnok::admi_object a(s, window, l, view, ds);
            tarnok::typed_item_figures figures(s, window, data);
            for (int c = 0; c < claims; ++c) {
                s.select(window.alias);
                a.addextradeclaratie();
                xbase::table& t = s.get(window.alias);
                if (t.eof() || t.get("regelnr").as_number() != 1)
                    throw std::runtime_error("claim " + std::to_string(c) + " not added");
                type_claim_cells(t, a, figures.engine(), "st", 3, 12.5, 1);
                const std::string plain =
                    "Extra werk op aanwijzing van de directie, opdracht " + std::to_string(c);
                bench::type_text(t, t.recno(), plain, 0, 5);
            }
            // "Gereed" on every seventh item on the report day 20 January, moved to in the
            // report window and confirmed.
            if (!report_window_answer(l, s.get(window.alias + "admi"), a, window, "A", start + 19,
                                      start + 19, true) ||
                l.fold_datum != start + 19)
                throw std::runtime_error("the report day was not confirmed");
            for (std::size_t i = 0; i < typed.size(); i += 7) {
                xbase::table& t = s.select(window.alias);
                t.set_order(tarnok::document::tag_zp1);
                if (!tarnok::document::seek_row(t, "23" + typed[i] + "00"))
                    throw std::runtime_error("item " + typed[i] + " lost");
                a.setgereed();
            }
        }
        prepare(ds);
    }

    // "Termijnstaat" opened in the print dialog on the window's print copies and the
    // preview preparing period 1.
    void prepare(const tarnok::document_settings& ds)
    {
        tarnok::memory_store store;
        bench::prepare_statement(s, window, ds, store, options, start + 30, 1, run, rows);
        // Each main item's 12.5 m3 at 8.50 earned in the period.
        bench::check_earned(rows, double(items_) * 12.5 * 8.5, "12.5 m3 an item");
        if (run.tmsub != double(items_) * 12.5 * 8.5)
            throw std::runtime_error("the period's subtotal is " + std::to_string(run.tmsub));
        // The window's locals as it opens the administered document.
        printed = std::make_unique<tarnok::locals>(s, window, ds);
        printed->Init();
        host.s = &s;
        host.alias = window.alias;
        host.file = "/werk/dijk.bst";
        host.l = printed.get();
    }
};

const written_statement& statement()
{
    // 3,000 rows of items and headings: the table engine's cost of each new row grows with
    // the document, so that typing ten times as many takes many minutes.
    static const written_statement w(3000, 300);
    return w;
}

void draw_statement(tarnok::print_job& job)
{
    tarnok::rawprint& r = job.raw;
    tarnok::vsview& s = job.printcontrol;
    // The print engine's module, which the administration's report frame sets itself.
    r.fold_mode = "ADMI";
    job.options.afdruk = "termijn";
    r.settabs();
    s.startdoc();
    s.currenty(2000);
    auto line = [&](const std::string& part) {
        s.currenty(s.currenty() + s.textheight());
        if (s.currenty() >= r.paginalengte) r.newpage(part);
    };
    std::string part = job.rawtemp.rows.empty() ? "23" : job.rawtemp.rows[0].bestekdeel;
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
    // The amount block's figures as the preparation computed them.
    const tarnok::report_context& c = statement().run;
    const struct
    {
        const char* caption;
        double before, now;
    } amounts[] = {{"Verwerkt van het subtotaal", c.totsub, c.tmsub},
                   {"Verwerkt van de staartkosten", c.totstaart, c.tmstaart},
                   {"Overschrijdingen", c.totmeerwerk, c.tmmeerwerk},
                   {"Bestekswijzigingen", c.totwijziging, c.tmwijziging},
                   {"Extra declaraties", c.totextradeclaraties, c.tmextradeclaraties}};
    for (const auto& a : amounts) {
        tarnok::termijnbedragregel(job, a.caption, a.before, a.now - a.before, a.now, true);
        line(part);
    }
    s.enddoc();
}

void draw_and_save_statement(benchmark::State& state)
{
    draw_and_save(state, statement().host, statement().rows, "Termijnstaat", "T-1",
                  draw_statement);
}
BENCHMARK(draw_and_save_statement)->Unit(benchmark::kMillisecond);

void draw_only_statement(benchmark::State& state)
{
    draw_only(state, statement().host, statement().rows, draw_statement);
}
BENCHMARK(draw_only_statement)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_report_benchmarks(argc, argv);
}

// A print job on a real document window: what the engine reads of the window's document.

#include "admin/forms/report_foot_forms.h"
#include "content/forms/frmkopregels.h"
#include "document/document_table.h"
#include "open_window_fixture.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_line.h"
#include "tests/print/engine/record_print_row.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace window_test;

class frmbestek_print_test : public open_window_test
{
};

// Compares the whole text of a run, so a string the layout splits over several runs is not found.
// The first match in drawing order wins, and the pointer aims into the page's own operations, so
// it holds only as long as that page does.
const printsurface::text_run* find_text(const printsurface::page& p, const std::string& t)
{
    for (const auto& op : p.operations)
        if (auto* run = std::get_if<printsurface::text_run>(&op); run && run->text == t)
            return run;
    return nullptr;
}

// The header, footer and document number reach the job by three routes: two forms and the window's
// locals. The job is built after all three are in place, then must leave the window's row and the
// selected alias alone.
TEST_F(frmbestek_print_test, a_job_prints_the_header_text_footer_lines_and_file_name_of_the_window)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    // The whole bestek's header typed in "Koptekst...", the administration's footer in its
    // footer editor.
    QTimer::singleShot(0, [&] {
        auto* e = dynamic_cast<tarnok::frmkopregels*>(QApplication::activeModalWidget());
        if (!e) return;
        // The form is filled and closed from inside its own modal loop: the zero timer is queued
        // before the command runs, and fires once the form is the active modal widget.
        e->rtfkopregels->setPlainText("Kop van het hele bestek");
        prompts_.answer(ui::button::no); // not over the parts' own headers
        e->schrijven();
        e->sluiten();
    });
    ASSERT_TRUE(app_->commands().run("frmkopregels()"));
    {
        // The block destroys the footer editor before the job is made; its first line is what
        // comes back as voet1.
        tarnok::frmvoetregelsadmi footer(&t);
        footer.txtRegel[0]->setText("Voetregel van de directie");
        footer.schrijven();
    }
    w.window_locals().besteknummer = "B-2024-7";
    t.go_top();
    // Two rows past the top, so a job that leaves the table on its first row would show up in the
    // record check below.
    t.skip(2);
    const long recno = t.recno();
    const std::string selected = app_->session().selected_alias();

    tarnok::settings options;
    options.printbestandsnaam = 1;
    options.printbestandsnaamzondermap = 1;
    tarnok::report_cells cells;
    tarnok::print_rows rows;
    rows.open = true;
    rows.rows = {tarnok::print_row{"23", "01010000"}};
    tarnok::print_job job(options, &w, cells, rows);
    tarnok::rawprint& r = job.raw;
    r.settabs();
    job.printcontrol.startdoc();
    r.kopregels();
    EXPECT_EQ(job.rtfkop.text(), "Kop van het hele bestek");
    r.leesvoetregels();
    EXPECT_EQ(r.voet1, "Voetregel van de directie");
    // The page is searched for the file name only after the document is ended.
    job.printcontrol.enddoc();

    const std::string file = std::filesystem::u8path(w.originalfilename()).filename().string();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(find_text(job.printcontrol.vsprint.pages().pages().at(0), file), nullptr)
        << "a saved document's name stands in the footer";
    EXPECT_EQ(t.recno(), recno) << "the window's table keeps its record";
    EXPECT_EQ(app_->session().selected_alias(), selected);

    const tarnok::print_document_values v = job.document_values();
    EXPECT_EQ(v.besteknummer, "B-2024-7");
    EXPECT_EQ(v.s_versie, 2015);
    EXPECT_EQ(w.view_font_name(), w.fontname());
    EXPECT_GT(v.pixelspercm, 0);
}


// The program-wide switches that tell the reports how to count reach the print job.
TEST_F(frmbestek_print_test, a_job_reads_the_program_switches_of_the_window)
{
    // The off round starts with empty settings, so it checks that both switches are false when
    // their keys are absent, not when they are set to 0.
    for (const bool on : {true, false}) {
        start_with_settings(
            {.ini = on ? "[calc]\nleveranciersprijzen=1\n[klant]\nkramel=1\n" : ""});
        // The window is opened after the settings are in place, anew in each round.
        tarnok::frmbestek& w = open();
        const tarnok::print_document_values v = static_cast<tarnok::print_host&>(w).values();
        EXPECT_EQ(v.levprijzen, on);
        EXPECT_EQ(v.issap, on);
    }
}

TEST_F(frmbestek_print_test, estimate_lines_ask_the_window_engine_on_their_own_rows)
{
    // The installation offers the purchase percentage in the column chooser.
    start_with_settings({.ini = "[calc]\nkolominkooppercentage=1\n"});
    tarnok::frmbestek& w = open();
    w.mychangefoldmode("CALC");
    // Each cell id typed into further down stands in this list.
    choose_columns_on(w, "postnr;posttekst;posthoeveelheid;postprijs;postperc1;postproductie;"
                         "postaantaltarief;");
    ASSERT_NE(w.calc(), nullptr) << "the window gives its engine";
    xbase::table& t = table(w);
    // Gives the record of the first row with this key and line number 1, or 0 when there is none;
    // "*" accepts any main code. The guard puts the table back on its row. The last return is 0L
    // because both returns of the lambda must have the same type.
    auto row_of = [&](const std::string& key, const std::string& number) {
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == 1 &&
                (number == "*" || text::alltrim(t.get("hoofdcode").as_string()) == number))
                return t.recno();
        return 0L;
    };
    // The build-up of item 010002 of quantity 2: two free tariffs typed on the entry line
    // Ctrl+T opens, their figures typed in their cells; production and units give the
    // line's quantity (units x 2 / production).
    const long item = row_of("01000200", "*");
    ASSERT_GT(item, 0);
    show_row(w, item);
    enter(w, "posthoeveelheid", "2");
    // For item quantity 2 the first line gives 2.5 x 2 / 2.5 = 2 and the second 6 x 2 / 4 = 3. The
    // 5 percent makes 100 into 105, so the amounts are 2 x 105 = 210 and 3 x 40 = 120. The bare
    // cost per unit is (2 x 100 + 3 x 40) / 2 = 160; with the surcharge counted it would be 165.
    const struct
    {
        const char* number;
        const char* production;
        const char* units;
        const char* price;
        const char* perc1;
        double quantity;
    } lines[] = {{"VRIJ01", "2,5", "2,5", "100", "5", 2}, {"VRIJ02", "4", "6", "40", "0", 3}};
    for (const auto& c : lines) {
        // Back to the item each round, since the previous one ended on its tariff line.
        show_row(w, item);
        press(w, Qt::Key_T, Qt::ControlModifier);
        type(w, c.number);
        press(w, Qt::Key_Return);
        const long line = row_of("010002CC", c.number);
        ASSERT_GT(line, 0) << c.number;
        for (const auto& [id, typed] :
             {std::pair{"postproductie", c.production}, std::pair{"postaantaltarief", c.units},
              std::pair{"postprijs", c.price}, std::pair{"postperc1", c.perc1}}) {
            show_row(w, line);
            enter(w, id, typed);
        }
        const xbase::position_guard keep(t);
        t.go(line);
        ASSERT_EQ(t.get("hoeveelhd").as_number(), c.quantity) << c.number;
    }
    // Main order puts the item's own rows before its tariff lines, as 01000200 sorts before
    // 010002CC; the indexes into the amounts rest on this.
    t.set_order(tarnok::document::tag_zp1);
    tarnok::print_rows rows;
    rows.open = true;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            text::left(t.get("indicatief").as_string(), 6) == "010002")
            rows.rows.push_back(tarnok::print_row_of(t));
    ASSERT_EQ(rows.rows.size(), 4u);
    // The window stands on a row of its own, far from the printed ones.
    t.go_top();
    const long window_row = t.recno();

    tarnok::settings options;
    options.afdruk = "calculatie";
    options.c_tvkostprijs = 1;
    tarnok::report_cells cells;
    tarnok::print_job job(options, &w, cells, rows);
    tarnok::rawprint& r = job.raw;
    r.settabs();
    job.printcontrol.startdoc();
    job.printcontrol.currenty(2000);
    std::vector<double> amounts;
    // Starts at the second row, so amounts[i - 1] belongs to rows[i]. The job sees each change of
    // the current row because it works on this same rows object.
    for (std::size_t i = 1; i < rows.rows.size(); ++i) {
        rows.current = i;
        amounts.push_back(tarnok::calculatieregel(job));
        // Moves down after each line, so the next one is printed lower on the page.
        job.printcontrol.currenty(job.printcontrol.currenty() + 300);
    }
    job.printcontrol.enddoc();
    EXPECT_EQ(t.recno(), window_row) << "the window's row stays where it was";

    const auto& page = job.printcontrol.vsprint.pages().pages().at(0);
    // Checks right alignment: the run's left edge without the margin, plus its width, must lie
    // within 1 of the next column's tab less 0.1 or 0.15. Only the first run with the text is
    // measured, so a figure printed in two columns is judged by its first place.
    auto at_column = [&](const std::string& text, int column) {
        const auto* run = find_text(page, text);
        if (!run) return false;
        const double end =
            run->x - job.printcontrol.marginleft() + job.printcontrol.gettextw(text);
        return std::abs(end - r.calcx(r.tabs23(column + 1) - 0.1)) < 1 ||
               std::abs(end - r.calcx(r.tabs23(column + 1) - 0.15)) < 1;
    };
    // Each line's own production, bare price, price and amount.
    EXPECT_TRUE(at_column("2,500", r.iproductie));
    EXPECT_TRUE(at_column("4,000", r.iproductie));
    EXPECT_TRUE(at_column("100,00", r.ikostprijs));
    EXPECT_TRUE(at_column("40,00", r.ikostprijs));
    EXPECT_TRUE(at_column("105,00", r.iprijs));
    EXPECT_TRUE(at_column("210,00", r.ibedrag));
    EXPECT_TRUE(at_column("120,00", r.ibedrag));
    // The item's cost price: its lines without surcharges, per unit of its quantity.
    EXPECT_TRUE(at_column("160,00", r.ikostprijs));
    // Three amounts for four rows, the first row being skipped. The first amount is that of the
    // item's own line and is not compared; the tariff lines follow at 1 and 2.
    ASSERT_EQ(amounts.size(), 3u);
    EXPECT_DOUBLE_EQ(amounts[1], 210);
    EXPECT_DOUBLE_EQ(amounts[2], 120);
}

} // namespace

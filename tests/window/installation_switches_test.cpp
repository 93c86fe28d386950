// The installation switches of tarnok.ini's section [module] on a real window: written as the
// installer writes them, read by the program's settings reader, then met where the user
// meets them.

#include "command_window_fixture.h"

#include "document/document_table.h"
#include "document/forms/frminfobestek.h"
#include "document/lock_file.h"
#include "document/save_document.h"
#include "exchange/forms/frmexportxls.h"
#include "platform/office/workbook_reader.h"
#include "platform/zip/archive.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_line.h"
#include "tests/print/engine/record_print_row.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace window_test;

class installation_switches : public command_window_test
{
};

// With the currency switch ("[module] valuta=1") the properties dialog gives a new (euro)
// document a currency of its own, never guilders again, and the estimate prints its amounts
// in it: multiplied by the rate typed on the page "Valuta". Without the switch neither is
// offered and the amounts print as they stand.
TEST_F(installation_switches, a_currency_of_its_own_prints_the_amounts_by_its_rate)
{
    open_program_master_data();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "currency switch on" : "no switch");
        start_with_settings({.ini = on ? "[module]\nvaluta=1\n" : ""});
        tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("010010", "711010", {});
        });
        ASSERT_EQ(w.window_locals().valuta_short, "EUR");
        // Item 010010 of quantity 2 and an amount of 200, typed in its cells.
        into_estimate(w, "postnr;posttekst;posthoeveelheid;postbedrag;");
        go_row(w, "23", "01001000", 1);
        const long item = table(w).recno();
        for (const auto& [id, typed] :
             {std::pair{"posthoeveelheid", "2"}, std::pair{"postbedrag", "200"}}) {
            // The part's columns laid out anew on the row, as on arriving at it.
            w.grid_sheet()->bestekdeel = "xx";
            show_row(w, item);
            enter(w, id, typed);
        }

        bool offered = false, paged = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
            if (!d) return;
            d->tabs()->setCurrentWidget(d->findChild<QWidget*>("pgalgemeen"));
            auto* choice = d->findChild<QComboBox*>("cboMunteenheid");
            offered = choice && choice->isVisible() && choice->findText("Zie tabblad") >= 0 &&
                      choice->findText("Gulden") < 0;
            for (int i = 0; i < d->tabs()->count(); ++i)
                paged = paged || d->tabs()->tabText(i) == "Valuta";
            if (offered && paged) {
                choice->setCurrentText("Zie tabblad");
                d->findChild<QLineEdit*>("txtValuta_short")->setText("USD");
                d->findChild<QLineEdit*>("txtValuta_long")->setText("dollar");
                d->findChild<QLineEdit*>("txtValuta_sign")->setText("$");
                d->findChild<QLineEdit*>("txtValuta_koers")->setText("0001.50000");
            }
            d->ok_button()->click();
        });
        w.eigenschappen();
        EXPECT_EQ(offered, on) << "the choice of a currency of its own";
        EXPECT_EQ(paged, on) << "the page \"Valuta\"";
        EXPECT_EQ(w.window_locals().valuta_short, on ? "USD" : "EUR");
        EXPECT_DOUBLE_EQ(w.window_locals().valuta_koers, on ? 1.5 : 1.0);

        // The item's rows as the estimate's print lists them, its item line printed.
        xbase::table& t = table(w);
        tarnok::print_rows rows;
        rows.open = true;
        {
            const xbase::position_guard keep(t);
            t.set_order(tarnok::document::tag_zp1);
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                    text::left(t.get("indicatief").as_string(), 6) == "010010")
                    rows.rows.push_back(tarnok::print_row_of(t));
        }
        ASSERT_GE(rows.rows.size(), 2u);
        ASSERT_DOUBLE_EQ(rows.rows[0].calcbedrag, 200) << "the amount as typed";
        tarnok::settings options;
        options.afdruk = "calculatie";
        tarnok::report_cells cells;
        tarnok::print_job job(options, &w, cells, rows);
        job.raw.settabs();
        job.printcontrol.startdoc();
        job.printcontrol.currenty(2000);
        rows.current = 1;
        const double printed = tarnok::calculatieregel(job);
        job.printcontrol.enddoc();
        EXPECT_DOUBLE_EQ(printed, on ? 300 : 200);
        const std::string amount = on ? "300,00" : "200,00";
        bool shown = false;
        for (const auto& op : job.printcontrol.vsprint.pages().pages().at(0).operations)
            if (auto* run = std::get_if<printsurface::text_run>(&op))
                shown = shown || run->text == amount;
        EXPECT_TRUE(shown) << amount << " printed";
        w.set_ischanged(false);
        ASSERT_TRUE(w.close());
    }
}

// With direct access ("[module] directaccess=1") the window opens the document's own table in
// place, shared, with no working copy and no lock beside it; the bestek number typed in the
// properties and saved is in that table itself, which stays a table, and opened again the
// window shows it.
TEST_F(installation_switches, direct_access_opens_and_saves_the_document_in_place)
{
    start_with_settings({.ini = "[module]\ndirectaccess=1\n"});
    tarnok::frmbestek& w = open();
    const fs::path doc = docs_ / "werk.bst";
    xbase::table& t = table(w);
    EXPECT_EQ(t.mode(), xbase::open_mode::shared);
    EXPECT_EQ(fs::weakly_canonical(t.path()), fs::weakly_canonical(doc));
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));

    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        d->findChild<QLineEdit*>("txtBesteknummer")->setText("B-2027-09");
        d->ok_button()->click();
    });
    w.eigenschappen();
    ASSERT_EQ(w.window_locals().besteknummer, "B-2027-09");
    // Saved without asking for a name: no lock is missed where none is ever written.
    ASSERT_TRUE(tarnok::savebestek(w));
    EXPECT_TRUE(prompts_.file_requests.empty());
    EXPECT_FALSE(w.ischanged());
    EXPECT_EQ(table(w).mode(), xbase::open_mode::shared) << "open in place again";
    EXPECT_EQ(fs::weakly_canonical(table(w).path()), fs::weakly_canonical(doc));
    ASSERT_TRUE(w.close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    {
        std::ifstream file(doc, std::ios::binary);
        char head[2] = {};
        file.read(head, 2);
        EXPECT_NE(std::string(head, 2), "PK") << "kept a table, not packed into a container";
    }

    app_->doform("bestek1", {doc.string()});
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->window_locals().besteknummer, "B-2027-09");
}

// With the spreadsheet switch ("[module] xlsinbestek=1") the plain save box of the bestek
// module offers the workbook, and choosing it writes the bestek's items into one.
TEST_F(installation_switches, the_bestek_modules_save_box_writes_a_workbook)
{
    start_with_settings({.ini = "[module]\nxlsinbestek=1\n"});
    // A program folder without the common-dialog control: the plain save box asks.
    app_->global->comdlg32 = false;
    tarnok::frmbestek& w = open();
    ASSERT_EQ(w.window_locals().fold_mode, "BSTK");
    int asked = 0;
    auto* poll = new QTimer(&w);
    QObject::connect(poll, &QTimer::timeout, [poll, &asked] {
        auto* d = dynamic_cast<tarnok::frmexportxls*>(QApplication::activeModalWidget());
        if (!d) return;
        poll->stop();
        ++asked;
        d->cmdOK->click();
    });
    poll->start(20);
    const fs::path workbook = docs_ / "werk.xls";
    prompts_.answer_file(ui::file_choice{workbook.string(), 4});
    tarnok::savebestekas(w);
    ASSERT_EQ(prompts_.file_requests.size(), 1u);
    std::vector<std::string> entries;
    for (const auto& f : prompts_.file_requests[0].filters)
        entries.push_back(f.first);
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[3], "XLS") << testing::PrintToString(entries);
    EXPECT_EQ(asked, 1) << "the layout asked";
    const auto sheet = office::read_first_sheet(workbook, nullptr);
    ASSERT_TRUE(sheet) << "no workbook written";
    std::vector<std::string> items;
    for (const auto& row : sheet->rows)
        if (!row.empty() && (row[0].text == "010001" || row[0].text == "010002"))
            items.push_back(row[0].text);
    EXPECT_EQ(items, (std::vector<std::string>{"010001", "010002"}));
    EXPECT_EQ(w.originalfilename(), (docs_ / "werk.bst").string())
        << "the document keeps its name";
}

// A document kept in its container cannot be opened in place: with direct access on it is
// opened through a working copy, and saved it goes back into its container.
TEST_F(installation_switches, direct_access_opens_a_packed_document_through_a_working_copy)
{
    start_with_settings({.ini = "[module]\ndirectaccess=1\n"});
    const fs::path doc = make_document("ingepakt");
    app_->doform("bestek1", {doc.string()});
    ASSERT_NE(active(), nullptr) << "the packed document opened";
    tarnok::frmbestek& w = *active();
    EXPECT_EQ(w.originalfilename(), doc.string());
    xbase::table& t = table(w);
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    EXPECT_EQ(fs::weakly_canonical(t.path().parent_path()), fs::weakly_canonical(temp_));
    EXPECT_TRUE(fs::exists(tarnok::lock_path(doc)));
    w.set_ischanged(true);
    ASSERT_TRUE(tarnok::savebestek(w));
    EXPECT_TRUE(prompts_.file_requests.empty());
    EXPECT_TRUE(zipfile::is_archive(doc)) << "back in its container";
    ASSERT_TRUE(w.close());
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
}

} // namespace

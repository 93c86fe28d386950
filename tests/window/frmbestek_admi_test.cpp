// The administration's day commands through the `admi` member of a real document window
// (offscreen): completion of an item on the report date, the next and previous report
// date, the caption with the status line, and the view kept when the properties write the
// document table anew.

#include "contract_variation.h"
#include "day_report_window.h"
#include "definitive_administration.h"
#include "fixed_period.h"
#include "program_menus_fixture.h"

#include "admin/forms/frmInfoAdmi.h"
#include "admin/forms/frminvoerweekrapport.h"
#include "document/admi_item_records.h"
#include "document/save_document.h"
#include "document/typed_item.h"
#include "grid/lineaal.h"
#include "platform/text/strings.h"
#include "print/dialog/print_dialog.h"
#include "print/engine/print_job.h"
#include "program/parts/print_dialog.h"
#include "reports/admin/admi_report.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace window_test;

text::date day(int d, int m, int y)
{
    return text::date::from_ymd(y, m, d);
}

class frmbestek_admi_test : public program_menus_test
{
protected:
    // The document switched into the administration module, made definitive in its
    // properties unless `definitive` is false (the properties the switch opens are then
    // cancelled).
    tarnok::frmbestek& open_admi(bool definitive = true)
    {
        // An item of the one-off costs typed into the item-number cell, for which the
        // opening adds their total 919990.
        tarnok::frmbestek& w = open_typed({"910010"});
        if (definitive) {
            EXPECT_TRUE(into_definitive_administration(w, answer_properties_));
        } else {
            EXPECT_TRUE(into_administration(w));
            EXPECT_EQ(w.window_locals().fold_mode, "ADMI");
        }
        return w;
    }

    // The provisional administration made definitive, `start` typed as the start of work.
    bool definitive_from(tarnok::frmbestek& w, const char* start)
    {
        return into_definitive_administration(
            w, answer_properties_, false,
            [start](tarnok::frmInfoAdmi& f) { f.txtDaanvang->setText(start); });
    }

    xbase::table& admi(tarnok::frmbestek& w) { return app_->session().get(w.name() + "admi"); }

    // A contract variation numbered `number`, added with the caret on item 910010: the
    // administration's view shows the main items only, and of this document's just that.
    void add_variation(tarnok::frmbestek& w, const std::string& number)
    {
        go_row(w, "23", "91001000", 1);
        window_test::add_variation(w, *app_->global, number);
    }

    // A quantity of the item on `d`, as its day column stores what is typed there.
    void dated_row(tarnok::frmbestek& w, const std::string& item, text::date d)
    {
        tarnok::document::store_day_quantity(admi(w), {item, ""}, d, 1);
        app_->session().select(w.name());
    }

    // The undated item rows of the administration: "post wijziging gereed dategereed";
    // not its header nor the risk shares ("ris_01"...) its properties write.
    std::vector<std::string> undated(tarnok::frmbestek& w)
    {
        xbase::table& a = admi(w);
        const xbase::position_guard keep(a);
        std::vector<std::string> out;
        for (long n = 1; n <= a.reccount(); ++n) {
            a.go(n);
            const std::string post = text::alltrim(a.get("post").as_string());
            if (a.deleted() || !a.get("datum").as_date().empty() || post.empty() ||
                post.starts_with("ris_"))
                continue;
            out.push_back(text::rtrim(
                a.get("post").as_string() + " " +
                text::padr(text::alltrim(a.get("wijziging").as_string()), 1) + " " +
                (a.get("gereed").as_logical() ? "T" : "F") + " " +
                (a.get("dategereed").as_date().empty() ? std::string()
                                                       : a.get("dategereed").as_date().dmy())));
        }
        return out;
    }

    // The document table on the row of part 23, in physical order (variation rows may be
    // out of the view's filter).
    void at_row(tarnok::frmbestek& w, const std::string& key, double line)
    {
        xbase::table& t = table(w);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (text::alltrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == line)
                return;
        }
        ADD_FAILURE() << key << " " << line;
    }

    // The report window, once it opens, gets the date typed and OK.
    static void enter_report(text::date on)
    {
        QTimer::singleShot(0, [on] {
            auto* d =
                dynamic_cast<tarnok::FRMINVOERWEEKRAPPORT*>(QApplication::activeModalWidget());
            if (!d) return;
            d->txtDatum->setText(QString::fromStdString(on.dmy()));
            d->datum_ingevoerd();
            d->cmdOK->click();
            if (d->isVisible()) static_cast<QDialog*>(d)->reject();
        });
    }

    void run(tarnok::frmbestek& w, const std::string& command)
    {
        const tarnok::command_table* member = w.member("admi");
        ASSERT_NE(member, nullptr);
        ASSERT_TRUE(member->run(command)) << command;
    }
};

TEST_F(frmbestek_admi_test, gereed_sets_lifts_and_refuses_by_the_report_date)
{
    tarnok::frmbestek& w = open_admi(false);
    ASSERT_TRUE(definitive_from(w, "04-03-2024"));
    w.set_today(20240401);
    add_variation(w, "010010");

    // Before the first report, without a report date: only a passing notice.
    at_row(w, "01000100", 1);
    prompts_.statuses.clear();
    prompts_.questions.clear();
    run(w, "setgereed()");
    EXPECT_TRUE(w.window_locals().fold_datum.empty());
    EXPECT_TRUE(undated(w).empty());
    EXPECT_TRUE(prompts_.questions.empty());
    ASSERT_FALSE(prompts_.statuses.empty());
    EXPECT_EQ(prompts_.statuses.back(), "Geen datum bekend...");

    struct gereed_case
    {
        const char* why;
        const char* item;
        double line;
        text::date on;
        std::vector<std::string> after;
        std::string message; // the message shown, empty for none
        bool changed;
    };
    const std::string taken_on = "Deze bestekspost is gereed verklaard op 12-03-2024\n\rU moet "
                                 "het opheffen op deze datum uitvoeren.";
    const gereed_case cases[] = {
        {"declared on 12-03-2024",
         "01000100",
         1,
         day(12, 3, 2024),
         {"010001   T 12-03-2024"},
         "",
         true},
        {"again on the same date: lifted",
         "01000100",
         0,
         day(12, 3, 2024),
         {"010001   F"},
         "",
         true},
        {"declared again", "01000100", 1, day(12, 3, 2024), {"010001   T 12-03-2024"}, "", true},
        {"on another date: refused with the date",
         "01000100",
         1,
         day(19, 3, 2024),
         {"010001   T 12-03-2024"},
         taken_on,
         false},
        {"a variation item gets its own marked row",
         "01001000",
         1,
         day(12, 3, 2024),
         {"010001   T 12-03-2024", "010010 * T 12-03-2024"},
         "",
         true},
        {"the variation item lifted",
         "01001000",
         0,
         day(12, 3, 2024),
         {"010001   T 12-03-2024", "010010 * F"},
         "",
         true},
        {"a tail item may not",
         "91999000",
         1,
         day(12, 3, 2024),
         {"010001   T 12-03-2024", "010010 * F"},
         "Deze bestekspost mag niet gereed verklaard worden.",
         false},
    };
    for (const gereed_case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(reported_in_window(w, c.on));
        at_row(w, c.item, c.line);
        w.set_ischanged(false);
        prompts_.questions.clear();
        if (!c.message.empty()) prompts_.answer(ui::button::ok);
        run(w, "setgereed()");
        EXPECT_EQ(undated(w), c.after);
        EXPECT_EQ(w.ischanged(), c.changed);
        ASSERT_EQ(prompts_.questions.size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(prompts_.questions[0].text, c.message);
            EXPECT_EQ(prompts_.questions[0].title, "Gereed verklaren");
        }
        // The document table is selected again, on the item's row.
        EXPECT_EQ(app_->session().selected_alias(), w.name());
    }
}

TEST_F(frmbestek_admi_test, next_and_previous_report_dates)
{
    tarnok::frmbestek& w = open_admi(false);
    ASSERT_TRUE(definitive_from(w, "04-03-2024"));
    w.set_today(20240401);
    go_row(w, "23", "91001000", 1);
    // No dated rows: the report date stays empty.
    run(w, "setnextday()");
    EXPECT_TRUE(w.window_locals().fold_datum.empty());
    for (const text::date d : {day(4, 3, 2024), day(11, 3, 2024), day(18, 3, 2024)}) {
        ASSERT_TRUE(reported_in_window(w, d));
        dated_row(w, "010001", d);
        dated_row(w, "010002", d);
    }
    // A report day without rows is what a report in a fixed period leaves.
    ASSERT_EQ(fix_period(w, 1, day(1, 4, 2024), day(4, 3, 2024), day(31, 3, 2024)), 1);
    struct day_case
    {
        const char* why;
        text::date from;
        const char* command;
        text::date to;
    };
    const day_case cases[] = {
        {"next from the first", day(4, 3, 2024), "setnextday()", day(11, 3, 2024)},
        {"next on the last stays", day(18, 3, 2024), "setnextday()", day(18, 3, 2024)},
        {"next from a date without rows: the last", day(6, 3, 2024), "setnextday()",
         day(18, 3, 2024)},
        {"previous from the last", day(18, 3, 2024), "setprevday()", day(11, 3, 2024)},
        {"previous on the first stays", day(4, 3, 2024), "setprevday()", day(4, 3, 2024)},
        {"previous from a date without rows: the first", day(13, 3, 2024), "setprevday()",
         day(4, 3, 2024)},
    };
    for (const day_case& c : cases) {
        SCOPED_TRACE(c.why);
        prompts_.answer(ui::button::ok);
        ASSERT_TRUE(reported_in_window(w, c.from));
        ASSERT_EQ(w.window_locals().fold_datum, c.from);
        go_row(w, "23", "91001000", 1);
        run(w, c.command);
        EXPECT_EQ(w.window_locals().fold_datum, c.to);
        EXPECT_EQ(app_->session().selected_alias(), w.name());
        // The index file keeps tag names in capitals, so a saved document reads back "DP".
        EXPECT_EQ(text::upper(admi(w).order()), "DP");
    }
    // A change of date shows in the status line.
    prompts_.answer(ui::button::ok);
    ASSERT_TRUE(reported_in_window(w, day(4, 3, 2024)));
    go_row(w, "23", "91001000", 1);
    run(w, "setnextday()");
    ASSERT_NE(w.sheetlineaal(), nullptr);
    EXPECT_EQ(w.sheetlineaal()->lblAdmi->text().toStdString(),
              "Weeknummer: 2  |  Datum: 11-03-2024  |  Week: 2024 11");
}

TEST_F(frmbestek_admi_test, caption_and_status_line)
{
    tarnok::frmbestek* shown = &open_admi(false);
    // The caption before and after the properties' "definitief", on two report days, and
    // once the document is saved and opened again with the open dialog's read-only box.
    const auto definitive = [&] { return definitive_from(*shown, "01-01-2020"); };
    const auto reported = [&](text::date d) {
        return [&, d] { return reported_in_window(*shown, d); };
    };
    const auto opened_read_only = [&] {
        const fs::path file = shown->originalfilename();
        if (!tarnok::savebestek(*shown) || !shown->close()) return false;
        QApplication::processEvents();
        shown = &open_chosen(file, true);
        shown->mychangefoldmode("ADMI");
        return shown->window_locals().fold_mode == "ADMI";
    };
    shown->set_today(20250101);
    struct caption_case
    {
        const char* why;
        std::function<bool()> step;
        bool read_only;
        std::string status;
    };
    const caption_case cases[] = {
        {"not definitive", [] { return true; }, false, "Administratie is nog niet definitief"},
        {"definitive without a date", definitive, false,
         "Administratie is definitief  |  Nog geen week geopend"},
        {"ISO week 1 of the next year", reported(day(30, 12, 2024)), false,
         "Weeknummer: 262  |  Datum: 30-12-2024  |  Week: 2025 1"},
        {"ISO week 53 of the year before", reported(day(1, 1, 2021)), false,
         "Weeknummer: 53  |  Datum: 01-01-2021  |  Week: 2020 53"},
        {"opened read-only, on the report day it was saved with", opened_read_only, true,
         "Weeknummer: 53  |  Datum: 01-01-2021  |  Week: 2020 53"},
    };
    for (const caption_case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(c.step());
        run(*shown, "setwindowcaption()");
        EXPECT_EQ(shown->windowTitle().toStdString(),
                  std::string("werk.bst") + (c.read_only ? " (alleen-lezen)" : ""));
        EXPECT_EQ(shown->sheetlineaal()->lblAdmi->text().toStdString(), c.status);
    }
}

// The print items for an administration only: "voorlopig" greys them, and the window
// offers them once the properties' "definitief" is taken and once the next report is shown.
TEST_F(frmbestek_admi_test, print_items_follow_the_properties_and_the_next_report)
{
    tarnok::frmbestek& w = open_admi(false);
    tarnok::locals& l = w.window_locals();
    const auto termijnstaat = [this] {
        for (const auto& slot : menus_->omenuafdrukken[1]->items())
            if (slot->visible() && slot->caption() == "Termijnstaat...") return slot->enabled();
        ADD_FAILURE() << "no Termijnstaat...";
        return false;
    };
    w.menubeeld();
    ASSERT_FALSE(termijnstaat());

    properties_watch_.stop();
    bool taken = false;
    QTimer::singleShot(0, [&taken] {
        auto* d = dynamic_cast<tarnok::frmInfoAdmi*>(QApplication::activeModalWidget());
        if (!d) return;
        d->txtDaanvang->setText("04-03-2024");
        d->cboVersie->setCurrentIndex(1);
        emit d->cboVersie->activated(1);
        taken = d->cboVersie->currentText() == "definitief";
        d->cmdOK->click();
        if (d->isVisible()) static_cast<QDialog*>(d)->reject();
    });
    w.eigenschappen();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(l.s_admin);
    EXPECT_TRUE(termijnstaat()) << "after the properties' OK";

    for (const text::date d : {day(11, 3, 2024), day(4, 3, 2024)})
        ASSERT_TRUE(reported_in_window(w, d));
    ASSERT_EQ(l.fold_datum, day(4, 3, 2024));
    // A second document, its administration still provisional (its properties cancelled),
    // draws the shared menus greyed; the first one's next report is to set them right.
    properties_watch_.start(10);
    tarnok::frmbestek& other = open({}, new_bestek_template, "ander");
    ASSERT_TRUE(into_administration(other));
    ASSERT_FALSE(other.window_locals().s_admin);
    ASSERT_FALSE(termijnstaat()) << "drawn for the other document";
    run(w, "setnextday()");
    EXPECT_EQ(l.fold_datum, day(11, 3, 2024));
    EXPECT_TRUE(termijnstaat()) << "after the next report";
}

// A new day report from the calculation module: the window lands in the administration's
// weekly-report view below the headings, the status line shows the report's week at once,
// and a date in a fixed period is said once.
TEST_F(frmbestek_admi_test, a_new_day_report_lands_in_the_weekly_report_view)
{
    tarnok::frmbestek& w = open_admi();
    tarnok::locals& l = w.window_locals();
    ASSERT_TRUE(definitive_from(w, "08-01-2024"));
    w.set_today(20240301);
    properties_watch_.stop();
    struct report_case
    {
        const char* why;
        text::date on;
        std::string status;
        std::vector<std::string> messages;
    };
    const report_case cases[] = {
        {"the first report",
         day(12, 2, 2024),
         "Weeknummer: 6  |  Datum: 12-02-2024  |  Week: 2024 7",
         {}},
        {"a date in the fixed period 1",
         day(15, 1, 2024),
         "Weeknummer: 2  |  Datum: 15-01-2024  |  Week: 2024 3",
         {"Deze termijn is afgesloten. U kunt binnen deze termijn\r\ngeen gegevens meer "
          "wijzigen of toevoegen. \r\nMet menukeuze Bestand - Eigenschappen kunt u termijnen "
          "verwijderen."}},
    };
    for (const report_case& c : cases) {
        SCOPED_TRACE(c.why);
        into_module(w, "CALC");
        w.mychangeview("hoofd- en deficodes"); // "Beeld" › "Werkbeschrijvingen"
        go_row(w, "23", "01000100", 1);
        run(w, "setwindowcaption()");
        prompts_.questions.clear();
        for (std::size_t n = 0; n < c.messages.size(); ++n)
            prompts_.answer(ui::button::ok);
        enter_report(c.on);
        w.grid().getadmi().nieuwdagrapport();
        EXPECT_EQ(l.fold_mode, "ADMI");
        EXPECT_EQ(std::vector<int>({l.fold_all, l.fold_romp, l.fold_calc}),
                  std::vector<int>({3, 3, 0}));
        EXPECT_EQ(l.fold_datum, c.on);
        ASSERT_NE(w.sheetlineaal(), nullptr);
        EXPECT_TRUE(w.sheetlineaal()->lblAdmi->isVisibleTo(&w));
        EXPECT_EQ(w.sheetlineaal()->lblAdmi->text().toStdString(), c.status);
        std::vector<std::string> asked;
        for (const auto& q : prompts_.questions)
            if (q.title != "BESTEK DEFINITIEF MAKEN!") asked.push_back(q.text);
        EXPECT_EQ(asked, c.messages);
        EXPECT_EQ(text::alltrim(table(w).get("bestekdeel").as_string()), "23");
        // Period 1 (8 January to 4 February 2024) fixed for the next case.
        if (&c == &cases[0]) {
            ASSERT_EQ(fix_period(w, 1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024)), 1);
        }
    }
}

// The run an administration report gets from the program: the printed window's own
// administration member (the item book's start of work, the site hut's work table) and
// the program's spreadsheet switch, also while another document is active; a job of
// another host is left as it came.
TEST_F(frmbestek_admi_test, an_administration_report_runs_with_the_printed_window_s_member)
{
    tarnok::frmbestek& w = open_admi();
    ASSERT_NE(w.window_admi(), nullptr);
    app_->global->flexcell = true;
    tarnok::settings options;
    tarnok::report_cells cells;
    tarnok::print_rows rows;
    tarnok::print_job job(options, &w, cells, rows);
    tarnok::admi_report_run run(job);
    tarnok::fill_admi_run(*app_, run);
    EXPECT_EQ(run.window_admi, w.window_admi());
    EXPECT_TRUE(run.flexcell);
    EXPECT_TRUE(run.s_admin);

    tarnok::print_job other(options, nullptr, cells, rows);
    tarnok::admi_report_run none(other);
    tarnok::fill_admi_run(*app_, none);
    EXPECT_EQ(none.window_admi, nullptr);
    EXPECT_FALSE(none.flexcell);

    // A second document activated after it: the printed one still gives its own member.
    tarnok::frmbestek& later = open();
    ASSERT_EQ(qobject_cast<tarnok::frmbestek*>(app_->getactivebestek()), &later);
    tarnok::admi_report_run again(job);
    tarnok::fill_admi_run(*app_, again);
    EXPECT_EQ(again.window_admi, w.window_admi());
    EXPECT_NE(again.window_admi, later.window_admi());
    EXPECT_TRUE(again.s_admin);
}

// While the print dialog is open on a window, a restored screen copy leaves the window's
// caret where it is; closing the dialog gives it back.
TEST_F(frmbestek_admi_test, the_print_dialog_holds_the_window_s_caret_while_open)
{
    tarnok::frmbestek& w = open();
    const std::unique_ptr<tarnok::print_dialog_document> document =
        tarnok::window_print_document(w);
    tarnok::print_dialog_env env;
    env.document = document.get();
    {
        tarnok::print_dialog d(env, "preview", "Inschrijfstaat");
        ASSERT_TRUE(d.setup());
        EXPECT_TRUE(w.grid().ignorezetcursor);
        d.unload();
    }
    EXPECT_FALSE(w.grid().ignorezetcursor);
}

} // namespace

// The shipped sample in the administration's weekly-report view: switching the framework
// risk scheme on rewrites the document table with its three extra columns, after which the
// window still shows the same rows under the view's filter and order.
class frmbestek_admi_sample_test : public frmbestek_admi_test
{
protected:
    tarnok::frmbestek& open_sample(const std::string& stem = "Werk")
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("Voorbeeldbestek") + ext),
                          docs_ / (stem + ext));
        return open_file(docs_ / (stem + ".bst"));
    }

    // What the window shows before a structure change, to be shown the same after it.
    struct shown
    {
        std::string current, order;
        std::vector<std::string> items, screen;
    };

    // The sample in the administration's weekly-report view, the caret on its first item
    // a few lines down the screen.
    shown weekly_report_view(tarnok::frmbestek& w)
    {
        // The first switch asks to take over the tender prices.
        prompts_.answer(ui::button::yes);
        into_administration(w);
        w.mychangeview("weekrapport"); // "Beeld" › "Weekrapport"
        QApplication::processEvents();
        go_row(w, "22", "01000000", 1);
        w.grid_scm()->set_regelnummer(4);
        xbase::table& t = table(w);
        shown before;
        before.current = row_key(t);
        before.order = t.order();
        {
            // The caret's row stays current.
            const xbase::position_guard keep(t);
            before.items = shown_items(w);
        }
        before.screen = screen_rows(w);
        return before;
    }

    void shows_the_same(tarnok::frmbestek& w, const shown& before)
    {
        xbase::table& after = table(w);
        EXPECT_EQ(row_key(after), before.current);
        // Tag names have no case: the sample's index writes them in capitals.
        EXPECT_EQ(text::lower(after.order()), text::lower(before.order));
        EXPECT_EQ(shown_items(w), before.items);
        EXPECT_EQ(screen_rows(w), before.screen);
    }

    std::vector<std::string> asked() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompts_.questions)
            out.push_back(q.title + ": " + q.text);
        return out;
    }
};

TEST_F(frmbestek_admi_sample_test, the_framework_columns_keep_the_weekly_report_view)
{
    tarnok::frmbestek& w = open_sample();
    const shown before = weekly_report_view(w);
    ASSERT_EQ(before.current, "23 10001000 0");
    ASSERT_FALSE(table(w).has_field("rrdatum"));
    ASSERT_FALSE(before.items.empty()) << "the weekly-report view shows the sample's items";
    ASSERT_GT(before.screen.size(), 1u);

    properties_watch_.stop();
    prompts_.questions.clear();
    bool taken = false;
    QTimer::singleShot(0, [&taken] {
        auto* d = dynamic_cast<tarnok::frmInfoAdmi*>(QApplication::activeModalWidget());
        if (!d) return;
        d->cboRisico->setCurrentIndex(0);
        emit d->cboRisico->activated(0);
        d->cboRisicoRaam->setCurrentIndex(0);
        emit d->cboRisicoRaam->activated(0);
        taken = d->cboRisicoRaam->currentText() == "Ja";
        d->cmdOK->click();
        if (d->isVisible()) static_cast<QDialog*>(d)->reject();
    });
    EXPECT_NO_THROW(w.eigenschappen());
    ASSERT_TRUE(taken);
    EXPECT_EQ(asked(), std::vector<std::string>{});
    EXPECT_TRUE(table(w).has_field("rrdatum"));
    shows_the_same(w, before);
}

// The first merge writes the document table anew with its two quantity columns, leaving
// the sample's deleted rows out: the window still shows the same rows after it.
TEST_F(frmbestek_admi_sample_test, the_first_merge_keeps_the_weekly_report_view)
{
    // The other administration: the sample as the program administers and saves it.
    std::string other;
    {
        tarnok::frmbestek& a = open_sample("Ander");
        prompts_.answer(ui::button::yes);
        into_administration(a);
        other = a.originalfilename();
        ASSERT_TRUE(tarnok::savebestek(a));
        ASSERT_TRUE(a.close());
        QApplication::processEvents();
    }
    tarnok::frmbestek& w = open_sample();
    const shown before = weekly_report_view(w);
    ASSERT_EQ(before.current, "23 10001000 0");
    ASSERT_FALSE(table(w).has_field("oldhvh"));

    properties_watch_.stop();
    prompts_.questions.clear();
    prompts_.answer(ui::button::yes);
    prompts_.answer_file(ui::file_choice{other});
    prompts_.answer_file(std::nullopt);
    // The merge's log.
    QTimer log_watch;
    QObject::connect(&log_watch, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    log_watch.start(10);
    EXPECT_NO_THROW(run(w, "samenvoegenadministratie"));
    log_watch.stop();
    ASSERT_EQ(prompts_.file_requests.size(), 2u);
    ASSERT_EQ(prompts_.questions.size(), 1u) << "only the warning is asked";
    EXPECT_TRUE(table(w).has_field("oldhvh"));
    shows_the_same(w, before);
}

// Started on a row outside part "23", the report takes the row into that part, below its
// headings and off the item's head row, and the caret goes with it.
TEST_F(frmbestek_admi_sample_test, a_report_started_outside_the_items_puts_the_caret_on_them)
{
    tarnok::frmbestek& w = open_sample();
    weekly_report_view(w);
    tarnok::locals& l = w.window_locals();
    ASSERT_TRUE(
        into_definitive_administration(w, answer_properties_, false, [](tarnok::frmInfoAdmi& f) {
            f.txtDaanvang->setText("08-01-2024");
        }));
    ASSERT_EQ(l.admi_startdatum, day(8, 1, 2024));
    w.set_today(20240301);
    properties_watch_.stop();
    go_row(w, "22", "01000000", 1);
    const tarnok::schermmanager& scm = *w.grid_scm();
    prompts_.questions.clear();
    prompts_.answer(ui::button::yes);
    enter_report(day(12, 2, 2024));
    w.grid().getadmi().nieuwdagrapport();
    EXPECT_EQ(l.fold_datum, day(12, 2, 2024));
    xbase::table& t = table(w);
    EXPECT_EQ(row_key(t), "23 10001000 1");
    const int line = scm.regelnummer();
    ASSERT_TRUE(line >= 1 && line <= scm.regelaantal()) << line;
    EXPECT_EQ(scm.regels[std::size_t(line)].recno, t.recno())
        << "the caret's line shows the row the report is on";
}

// The daily and weekly report window offscreen with the scripted prompter: its first
// date, the date and week controls, loading and storing, the extra pages, the copy, page
// colours, the close question, the period message, fixed periods and a second user.

#include "../admin_fixture.h"
#include "tests/masterdata/element_entry.h"
#include "tests/masterdata/simple_entry.h"
#include "tests/registered_hours.h"
#include "tests/shipped_tables.h"

#include "admin/day_report.h"
#include "admin/forms/frminvoerweekrapport.h"
#include "admin/forms/frmmemoweekrapport.h"
#include "admin/forms/frmtabname.h"
#include "admin/forms/hours_pages.h"
#include "admin/forms/wrap_page.h"
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/tabellenopenen.h"
#include "calc/calc.h"
#include "document/document_table.h"
#include "document/explorer_pickers.h"
#include "document/row_editor_text.h"
#include "document/row_plain_text.h"
#include "masterdata/data.h"
#include "window/views/view_switch.h"

#include "forms_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <map>

namespace admin_test {
namespace {

using tarnok::FRMINVOERWEEKRAPPORT;

// Reads in binary mode, so two results compare byte for byte, table header included. The table
// must be flushed before this is called, or rows still held in memory are missing from the result.
// A file that cannot be opened gives an empty string.
std::string bytes_of(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture keeps what the window asks of its surroundings as plain members: the current day,
// the count of change reports and the queue of tab names. The callbacks of env() point back into
// the fixture, so a test steers a window by setting those members, and a window must be gone
// before the fixture is.
class report_window : public admin_folder
{
protected:
    // The start of work is typed before the module is switched to ADMI because the window refuses
    // to open without one. A test that needs another start calls work_begun() again before it
    // makes its window.
    void SetUp() override
    {
        forms_app();
        admin_folder::SetUp();
        administered();
        work_begun(day(8, 1, 2025));
        tarnok::views::switch_module(*locals_, "ADMI");
    }
    // The start of work typed in the administration's properties (empty: none), OK.
    void work_begun(text::date start)
    {
        properties_ok([start](tarnok::admin_info& i) { i.aanvang = start; });
    }
    // Returns a filled environment by value, so a test can add to its own copy (hours folder, user
    // name, calculation engine, menu callback) before handing it to a window. What is not set here
    // keeps the default of the struct.
    tarnok::weekrapport_env env()
    {
        tarnok::weekrapport_env e;
        e.session = &session_;
        e.alias = host_.alias;
        e.l = locals_.get();
        e.admi = object_.get();
        e.data_folder = data_;
        // Handed over as a callback, not as a date, so an assignment to `today` in a test counts
        // from the next time the window asks.
        e.today = [this] { return today; };
        e.extra_tabs = true;
        e.ischanged = [this] { ++changed; };
        // Stands in for the name dialog. It notes the old name it was given, then hands out the
        // next scripted one in the dialog's own form, short name, carriage return, long name. With
        // an empty queue it returns the empty string, which is also what the dialog returns on
        // cancel.
        e.tabname = [this](const std::string& old) {
            names_asked.push_back(old);
            if (tab_names.empty()) return std::string();
            // Copied before pop_front(), which destroys the element front() refers to.
            const std::string n = tab_names.front();
            tab_names.pop_front();
            return n;
        };
        return e;
    }
    // The shown week's hours per tariff: a row added below the last one by the down
    // arrow, its tariff, actual price and hours typed (OK stores them).
    static void type_week_hours(FRMINVOERWEEKRAPPORT& w, const char* tariff, const char* price,
                                const char* hours)
    {
        // Starts on the last row because the down arrow adds a row there and elsewhere merely
        // moves. An empty `price` leaves the row without an actual price.
        w.pgfRapport->setCurrentWidget(w.pgUren);
        sheetgrid::grid& g = *w.pgUren->grdUkraw;
        g.set_active(g.rows() - 1, 7);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&g, &down);
        g.set_cell_text(g.active_row(), 0, tariff);
        // The row is asked for again after the tariff is typed, since the edited row stays current
        // but need not keep its number. Price and hours written to the old number could land in
        // another tariff's row.
        const int r = g.active_row();
        g.set_cell_text(r, 6, price);
        g.set_cell_text(r, 7, hours);
    }
    // With the hours table and a project code: the two "Nacalculatie" pages.
    tarnok::weekrapport_env hours_window_env()
    {
        // Both the table and the project code must exist before the window is prepared: without a
        // project the hours pages are left out and the project field is hidden.
        tarnok::make_hours_table(data_);
        properties_ok([](tarnok::admin_info& i) { i.project = "P1"; });
        auto e = env();
        e.temp_folder = root_;
        e.username = "tester";
        return e;
    }
    // Uses EXPECT and not ASSERT because the function returns a value, and ASSERT needs a void
    // function. The tests show the difference between the choices: "A" opens on today, "B" on the
    // report day that the last OK left in the locals.
    std::unique_ptr<FRMINVOERWEEKRAPPORT> window(const std::string& keuze = "A")
    {
        auto w = std::make_unique<FRMINVOERWEEKRAPPORT>(env());
        EXPECT_TRUE(w->prepare(keuze));
        return w;
    }
    // Looks a fixed page up by its table field, not by its place on the tab strip. The result is
    // null for a field without a page; the callers dereference it directly, so a misspelt field
    // name crashes the test instead of failing it.
    static QPlainTextEdit* text_of(FRMINVOERWEEKRAPPORT& w, const std::string& field)
    {
        for (auto& p : w.fixed_pages)
            if (p.field == field) return p.edit;
        return nullptr;
    }
    // Takes the captions from left to right, so the result also pins the order of the tabs. The
    // six fixed pages come first, which is why the tests on extra pages compare from index 6 with
    // mid(6).
    static QStringList captions(FRMINVOERWEEKRAPPORT& w)
    {
        QStringList out;
        for (int i = 0; i < w.pgfRapport->count(); ++i)
            out << QString::fromStdString(w.caption_of(i));
        return out;
    }
    static void close_by_button(FRMINVOERWEEKRAPPORT& w, bool& accepted)
    {
        // A close event starts out accepted and the window turns it down by ignoring it. Sending
        // it directly also works for a window that was not shown, and leaves the event at hand to
        // read the outcome.
        QCloseEvent e;
        QApplication::sendEvent(&w, &e);
        accepted = e.isAccepted();
    }
    // A new report made in the window: `d` typed in its date field and OK.
    void reported_in_window(text::date d)
    {
        // setText() does not raise the signals of a user's edit, so the handler for an entered
        // date is called by hand. The closing check matters to the callers: a following
        // window("B") opens on the day that OK leaves in fold_datum.
        auto w = window("A");
        w->txtDatum->setText(QString::fromStdString(d.dmy()));
        w->datum_ingevoerd();
        w->cmdOK->click();
        ASSERT_EQ(locals_->fold_datum, d) << "the report day";
    }
    long day_records()
    {
        // Counts the report records in the administration: rows with a date and no item number. A
        // blank date may come as an empty string or as eight spaces, so both are excluded.
        // Bookings carry an item in `post` and are left out, so booked() does not change the
        // count.
        long n = 0;
        for (const auto& r : admi_rows())
            n += !r.datum.empty() && r.datum != "        " && r.post.empty();
        return n;
    }

    // Administration weeks count from the Monday on or before the start of work. From Monday 6
    // January to Monday 3 March is 56 days, eight full weeks, so 5 March falls in week 9. The
    // calendar week of the same day is 10, which is the number found in the window's `week` and in
    // the hours table.
    text::date today = day(5, 3, 2025); // a Wednesday in administration week 9
    // Raised by the window's ischanged callback; one OK is expected to raise it once.
    int changed = 0;
    std::deque<std::string> tab_names;
    std::vector<std::string> names_asked;
};

TEST_F(report_window, it_opens_on_today_or_after_the_last_reported_week_or_not_at_all)
{
    ASSERT_TRUE(locals_->fold_datum.empty()) << "a new administration has no report day";
    auto w = window();
    EXPECT_EQ(w->startdatum, day(6, 1, 2025)) << "the Monday on or before Wednesday 8 January";
    EXPECT_EQ(locals_->fold_datum, w->startdatum) << "the empty report day becomes the start";
    EXPECT_EQ(w->datum, today);
    EXPECT_EQ(w->weeknr, 9);
    EXPECT_EQ(w->cboWeeknr->count(), 9);
    // Year and calendar week, a different count from weeknr, which starts at the beginning of the
    // work. Mixing them up shifts the result by one here: 10 against 9.
    EXPECT_EQ(w->week, "2025 10");
    EXPECT_EQ(w->txtDatum->text(), "05-03-2025");
    EXPECT_EQ(captions(*w), (QStringList{"Afspraken", "Materieel", "Bouwstoffen", "Stukken",
                                         "Wijzigingen", "Weer", "V&G-plan"}));
    EXPECT_TRUE(w->txtUkrsProject->isHidden()) << "no hours project: no hours pages";
    w.reset();

    // After the last reported week.
    booked("010010", day(15, 1, 2025), 1);
    // The booking of Wednesday 15 January lies in week 2, which runs from 13 to 19 January. One
    // week further is Monday 20 January, week 3.
    auto e = env();
    e.laatste_week_plus_een = true;
    FRMINVOERWEEKRAPPORT after(e);
    ASSERT_TRUE(after.prepare("A"));
    EXPECT_EQ(after.datum, day(20, 1, 2025));
    EXPECT_EQ(after.weeknr, 3);

    // Another choice opens on the window's date, that of the last report.
    reported_in_window(day(10, 2, 2025));
    // 10 February is 35 days after 6 January, five full weeks, hence week 6. Today is still 5
    // March, so the date can come only from the stored report day.
    auto b = window("B");
    EXPECT_EQ(b->datum, day(10, 2, 2025));
    EXPECT_EQ(b->weeknr, 6);

    // Without a start of work it does not open.
    work_begun({});
    // The prompter answers from a queue, so the answer has to be there before the window asks.
    // Queued afterwards, it would be too late for the message that prepare() shows.
    prompts_.answer(ui::button::ok);
    FRMINVOERWEEKRAPPORT none(env());
    EXPECT_FALSE(none.prepare("A"));
    ASSERT_FALSE(prompts_.questions.empty());
    EXPECT_NE(prompts_.questions.back().text.find("Er is nog geen begindatum ingevoerd."),
              std::string::npos);

    // Today the Monday of the start: the week list holds 1 only.
    work_begun(day(8, 1, 2025));
    // The list holds the weeks from the start up to today's. On 6 January that is week 1 alone,
    // and on 13 January, exactly seven days later, week 2 has joined it. The two Mondays check the
    // edge at which a new week begins.
    today = day(6, 1, 2025);
    EXPECT_EQ(window()->cboWeeknr->count(), 1);
    today = day(13, 1, 2025);
    EXPECT_EQ(window()->cboWeeknr->count(), 2);
}

TEST_F(report_window, the_date_and_week_controls_move_store_and_load)
{
    auto w = window();
    // The steps run in this order on one window, and each starts from the date the previous one
    // left. Inserting, dropping or moving a step changes what the later ones must yield. A step
    // that should reload therefore expects the date of the step before it.
    const struct
    {
        const char* what;
        std::function<void()> act;
        text::date to;
        std::size_t warnings;
    } steps[] = {
        {"a day on from today warns not", [&] { w->cmdDagVerder->click(); }, day(6, 3, 2025), 0},
        {"from tomorrow it warns", [&] { w->cmdDagVerder->click(); }, day(7, 3, 2025), 1},
        {"back one week from this week", [&] { w->cmdWeekTerug->click(); }, day(24, 2, 2025), 0},
        {"a week text",
         [&] {
             // Calendar week 2 of 2025 begins on 6 January, which is also the first Monday of the
             // work, so the date is accepted. The faulty week texts that follow must leave the
             // window on this day.
             w->txtWeek->setText("2025 02");
             w->week_ingevoerd();
         },
         day(6, 1, 2025), 0},
        {"week 54 reloads",
         [&] {
             w->txtWeek->setText("2025 54");
             w->week_ingevoerd();
         },
         day(6, 1, 2025), 0},
        {"week 0 reloads",
         [&] {
             w->txtWeek->setText("2025 00");
             w->week_ingevoerd();
         },
         day(6, 1, 2025), 0},
        {"an empty week part reloads",
         [&] {
             w->txtWeek->setText("2025 ");
             w->week_ingevoerd();
         },
         day(6, 1, 2025), 0},
        {"week 53 of 2025 reloads without hanging",
         [&] {
             // 2025 has 52 calendar weeks; 29 December already belongs to week 1 of 2026. A search
             // for the Monday of week 53 would not find one in that year, so the entry has to end
             // in a reload.
             w->txtWeek->setText("2025 53");
             w->week_ingevoerd();
         },
         day(6, 1, 2025), 0},
        {"the day back stops at the start", [&] { w->cmdDagTerug->click(); }, day(6, 1, 2025), 0},
        {"a date before the start",
         [&] {
             // 1 January lies before the window's first date, 6 January, and is refused even
             // though it is a valid date.
             w->txtDatum->setText("01-01-2025");
             w->datum_ingevoerd();
         },
         day(6, 1, 2025), 0},
        {"the week list", [&] { w->weeknr_gekozen(3); }, day(27, 1, 2025), 0},
        {"the week forward", [&] { w->cmdWeekVerder->click(); }, day(3, 2, 2025), 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Exactly as many answers are queued as the step should use, and the questions are counted
        // after that. A missing warning and a superfluous one then both show up in the difference.
        for (std::size_t i = 0; i < s.warnings; ++i)
            prompts_.answer(ui::button::ok);
        const std::size_t asked = prompts_.questions.size();
        s.act();
        EXPECT_EQ(w->datum, s.to);
        EXPECT_EQ(prompts_.questions.size() - asked, s.warnings);
        if (s.warnings) {
            EXPECT_EQ(prompts_.questions.back().text,
                      "Let op!\r\nU gaat met de datum verder dan vandaag.");
        }
    }
    // The steps crossed many dates and left no report record on one of them. A record made merely
    // by looking at a date would show up later among the bookings that the previous and next
    // buttons walk through.
    EXPECT_EQ(day_records(), 0) << "moving over untouched dates appends nothing";

    // Typed text is stored as the date is left and shown again when it comes back.
    text_of(*w, "afspraken")->setPlainText("kraan geleverd");
    EXPECT_TRUE(w->wijzig);
    // Leaving the date stores the text and puts the change flag down. The empty page on 4 February
    // shows that the fields were loaded again and did not keep the text of the day before.
    w->cmdDagVerder->click();
    EXPECT_FALSE(w->wijzig);
    EXPECT_TRUE(text_of(*w, "afspraken")->toPlainText().isEmpty());
    w->cmdDagTerug->click();
    EXPECT_EQ(text_of(*w, "afspraken")->toPlainText(), "kraan geleverd");
    // The tab colour tells which pages hold text without opening them: page 0 was filled on this
    // date and turns blue, page 1 is empty and stays black.
    EXPECT_EQ(w->pgfRapport->tabBar()->tabTextColor(0), QColor(0, 0, 255)) << "a filled page";
    EXPECT_EQ(w->pgfRapport->tabBar()->tabTextColor(1), QColor(0, 0, 0));

    // The bookings: back and on, and the messages at the ends.
    w->cmdDagVerder->click();
    // Starts from 4 February, a date without a record, and finds the one on 3 February. That is
    // the single record in the table, so a search onward from there ends in a message and leaves
    // the date alone.
    w->cmdPrev->click();
    EXPECT_EQ(w->datum, day(3, 2, 2025));
    prompts_.answer(ui::button::ok);
    w->cmdNext->click();
    EXPECT_EQ(prompts_.questions.back().text, "Geen verdere boekingen aanwezig.");
    EXPECT_EQ(w->datum, day(3, 2, 2025));

    // OK stores an empty record for an untouched date and leaves the date in the window.
    w->cmdDagVerder->click();
    // Moving over an untouched date stores nothing, but OK does. With the text of 3 February that
    // makes two records, and 4 February becomes the day on which choice "B" opens next.
    w->cmdOK->click();
    EXPECT_TRUE(w->retval);
    EXPECT_EQ(day_records(), 2);
    EXPECT_EQ(locals_->fold_datum, day(4, 2, 2025));
    EXPECT_EQ(changed, 1);
}

TEST_F(report_window, the_week_forward_crosses_the_years)
{
    work_begun(day(1, 12, 2025));
    // Set well beyond the dates this test reaches, so the warning about moving past today does not
    // come up and no answers need to be queued.
    today = day(1, 6, 2027);
    reported_in_window(day(22, 12, 2025));
    auto w = window("B");
    // The Monday decides little about the year: 29 December 2025 already belongs to week 1 of
    // 2026, because the week is numbered by the year that holds its Thursday, here 1 January 2026.
    // The week forward must add seven days and take the year along.
    const struct
    {
        text::date to;
        const char* week;
    } steps[] = {{day(29, 12, 2025), "2026 1"}, {day(5, 1, 2026), "2026 2"}};
    for (const auto& s : steps) {
        w->cmdWeekVerder->click();
        EXPECT_EQ(w->datum, s.to);
        EXPECT_EQ(w->week, s.week);
    }
    // 2026 begins on a Thursday and so has 53 weeks. From 21 December, week 52, the next step must
    // give week 53 and not jump to week 1; the step after that starts 2027.
    w->move_to(day(21, 12, 2026));
    w->cmdWeekVerder->click();
    EXPECT_EQ(w->week, "2026 53");
    EXPECT_EQ(w->datum, day(28, 12, 2026));
    w->cmdWeekVerder->click();
    EXPECT_EQ(w->week, "2027 1");
}

TEST_F(report_window, extra_pages_are_added_renamed_and_removed)
{
    auto w = window();
    ASSERT_EQ(w->extra_pages.size(), 1u) << "V&G-plan";
    // One name for each click on the new-tab button that follows. The second consists of blanks
    // around the carriage return and has to count as no name, so three clicks add two pages.
    tab_names = {"Keet\rKeetoverleg", "   \r  ", "Derde\rDerde pagina"};
    w->cmdNieuwTab->click();
    w->cmdNieuwTab->click(); // blank: nothing
    w->cmdNieuwTab->click();
    EXPECT_EQ(captions(*w).mid(6), (QStringList{"V&G-plan", "Keet", "Derde"}));
    // The short name goes on the tab and the long name above the text, so both halves of the
    // scripted name are checked.
    EXPECT_EQ(w->extra_pages[1].label->text(), "Keetoverleg");

    // Text typed in an extra page is stored, but does not count as a change.
    w->extra_pages[2].edit->setPlainText("derde tekst");
    EXPECT_FALSE(w->wijzig);
    // Going to another day and back sends the text through the table. It survives although the
    // change flag stayed down, so storing must not depend on that flag alone.
    w->cmdDagVerder->click();
    w->cmdDagTerug->click();
    EXPECT_EQ(w->extra_pages[2].edit->toPlainText(), "derde tekst");

    // Renaming by a double click on the tab strip.
    tab_names = {"Overleg\rWeekoverleg"};
    // The rename works on the current page. Index 7 below is that page: six fixed tabs, then
    // V&G-plan at 6.
    w->pgfRapport->setCurrentWidget(w->extra_pages[1].page);
    w->hernoem_tabblad();
    EXPECT_EQ(names_asked.back(), "Keet\rKeetoverleg");
    EXPECT_EQ(captions(*w)[7], "Overleg");

    // Removing the middle page hides the third until a new page takes its number.
    prompts_.answer(ui::button::yes);
    // The extra pages carry numbers, here V&G-plan 1, Overleg 2 and Derde 3. Without number 2 the
    // third is no longer shown, but its text stays in the table. The new page takes number 2, and
    // after reopening Derde is back with the text typed earlier.
    w->cmdVerwijderTab->click();
    EXPECT_EQ(prompts_.questions.back().text, "Moet tabblad Overleg verwijderd worden?");
    EXPECT_EQ(captions(*w).mid(6), (QStringList{"V&G-plan"}));
    tab_names = {"Nieuw\rNieuw"};
    w->cmdNieuwTab->click();
    EXPECT_EQ(captions(*w).mid(6), (QStringList{"V&G-plan", "Nieuw"}));
    // The old window is released before the new one is made. In a plain assignment window() would
    // run first, with the old window still open, and the new one could not show what is read again
    // from a closed state.
    w.reset();
    w = window();
    EXPECT_EQ(captions(*w).mid(6), (QStringList{"V&G-plan", "Nieuw", "Derde"}));
    EXPECT_EQ(w->extra_pages[2].edit->toPlainText(), "derde tekst");

    // A fixed page cannot go; V&G-plan comes back at the next opening.
    w->pgfRapport->setCurrentIndex(0);
    // Index 0 is a fixed page. The single answer is for the refusal message; no question about
    // removing comes before it.
    prompts_.answer(ui::button::ok);
    w->cmdVerwijderTab->click();
    EXPECT_EQ(prompts_.questions.back().text, "Dit tabblad kan niet verwijderd worden.");
    w->pgfRapport->setCurrentWidget(w->extra_pages[0].page);
    prompts_.answer(ui::button::yes);
    w->cmdVerwijderTab->click();
    w.reset();
    w = window();
    EXPECT_EQ(captions(*w).mid(6), (QStringList{"V&G-plan", "Nieuw", "Derde"}))
        << "the new V&G-plan takes the free number 1";
}

TEST_F(report_window, the_copy_appends_the_last_text_and_the_weather_flags)
{
    auto w = window();
    // The copy works on the page in front, so the weather page is brought forward first. It is the
    // page with the check boxes for parts of the day.
    w->pgfRapport->setCurrentIndex(5);
    text_of(*w, "weer")->setPlainText("  storm  ");
    w->chkMorgen->setChecked(true);
    // Stores the storm text under 5 March and opens 4 March, which is still empty. The copy then
    // has one record to take its text from.
    w->cmdDagTerug->click();
    text_of(*w, "weer")->setPlainText("eerst ");
    prompts_.answer(ui::button::ok);
    w->cmdKopie->click();
    // The copied text is trimmed and put straight behind what stands there. The space between the
    // words is the one typed after "eerst", not one added by the copy.
    EXPECT_EQ(text_of(*w, "weer")->toPlainText(), "eerst storm");
    EXPECT_TRUE(w->chkMorgen->isChecked());
    EXPECT_FALSE(w->chkMiddag->isChecked());
    EXPECT_TRUE(w->wijzig);

    // Cancel ends it; on the V&G page nothing matches but the window counts a change.
    w->setvars(false);
    prompts_.answer(ui::button::cancel);
    w->cmdKopie->click();
    EXPECT_FALSE(w->wijzig);
    w->pgfRapport->setCurrentWidget(w->extra_pages[0].page);
    prompts_.answer(ui::button::ok);
    w->cmdKopie->click();
    EXPECT_TRUE(w->wijzig);
}

TEST_F(report_window, the_close_question_yes_no_cancel)
{
    // The order of the cases matters, as they share one table and the expected number of records
    // is that at the end of the case. Cancel and no must leave it at 0; yes comes last because its
    // record stays.
    const struct
    {
        ui::button answer;
        bool closes, retval;
        long records;
    } cases[] = {
        {ui::button::cancel, false, false, 0},
        {ui::button::no, true, false, 0},
        {ui::button::yes, true, true, 1},
    };
    for (const auto& c : cases) {
        // A new window for each case. After cancel it is still open and unsaved, and it goes away
        // at the end of the pass without a record being written, as the count in the next case
        // confirms.
        auto w = window();
        text_of(*w, "materieel")->setPlainText("graafmachine");
        prompts_.answer(c.answer);
        bool accepted = false;
        close_by_button(*w, accepted);
        EXPECT_EQ(accepted, c.closes);
        EXPECT_EQ(w->retval, c.retval);
        EXPECT_EQ(prompts_.questions.back().text, "Wilt u de wijzigingen opslaan?");
        EXPECT_EQ(prompts_.questions.back().title, "Dag- en weekrapport");
        EXPECT_EQ(day_records(), c.records);
    }
    // Without changes it closes without asking.
    auto w = window();
    const std::size_t asked = prompts_.questions.size();
    bool accepted = false;
    close_by_button(*w, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(prompts_.questions.size(), asked);
}

TEST_F(report_window, the_period_message_names_the_next_period)
{
    // With periods of four weeks, period 1 runs from 6 January to 2 February, 28 days, and period
    // 2 from 3 February to 2 March. On 5 March period 2 is over and can be made; on 20 February it
    // is still running, so the second call stays silent.
    properties_ok([](tarnok::admin_info& i) { i.weken = 4; });
    fix_period(1, day(7, 2, 2025), day(6, 1, 2025), day(2, 2, 2025));
    auto w = window();
    prompts_.answer(ui::button::ok);
    w->ismeldingtermijnmaken();
    ASSERT_FALSE(prompts_.questions.empty());
    EXPECT_EQ(prompts_.questions.back().text, "Het is mogelijk termijn 2 te maken.");
    const std::size_t asked = prompts_.questions.size();
    w->move_to(day(20, 2, 2025));
    w->ismeldingtermijnmaken();
    EXPECT_EQ(prompts_.questions.size(), asked) << "still inside period 2";
}

TEST_F(report_window, a_fixed_date_is_read_only_and_ok_leaves_the_table_as_it_was)
{
    // Period 1 ends on 2 February, so 12 February can still be reported when the window below
    // opens. The block closes that window before period 2 is fixed, which makes its record one
    // written beforehand.
    fix_period(1, day(7, 2, 2025), day(6, 1, 2025), day(2, 2, 2025));
    {
        // Reported on 12 February while period 2 was still open, its V&G-plan page typed.
        auto w = window("A");
        w->txtDatum->setText("12-02-2025");
        w->datum_ingevoerd();
        text_of(*w, "afspraken")->setPlainText("afspraak van 12 februari");
        w->extra_pages[0].edit->setPlainText("van voor het vastleggen");
        w->cmdOK->click();
    }
    fix_period(2, day(7, 3, 2025), day(3, 2, 2025), day(2, 3, 2025));
    const long records = day_records();
    ASSERT_EQ(records, 1);
    // 19 February lies in the period just fixed. OK writes no record for it but still leaves the
    // date in the locals, which is how the next window comes to open on a fixed day.
    reported_in_window(day(19, 2, 2025));
    ASSERT_EQ(day_records(), records) << "nothing written on a fixed date";
    // Brings pending writes to the file first, here and before the second reading. Without the
    // flush the comparison could differ through a late write, or miss a change still held in
    // memory.
    admi().flush();
    const std::string before = bytes_of(host_.temporary + "admi.bwk");
    auto w = window("B");
    EXPECT_TRUE(w->readonly);
    EXPECT_TRUE(text_of(*w, "afspraken")->isReadOnly());
    EXPECT_FALSE(w->chkMorgen->isEnabled());
    // The copy still asks its question on a fixed date, but even after OK the text must stay
    // empty. The file comparison below would also notice a record that was added or a header that
    // was touched.
    prompts_.answer(ui::button::ok);
    w->cmdKopie->click();
    EXPECT_TRUE(text_of(*w, "afspraken")->toPlainText().isEmpty());
    w->cmdOK->click();
    admi().flush();
    EXPECT_EQ(bytes_of(host_.temporary + "admi.bwk"), before);

    // A page holding text written on a fixed date before the fixing stays.
    reported_in_window(day(12, 2, 2025));
    w = window("B");
    ASSERT_EQ(w->extra_pages[0].edit->toPlainText(), "van voor het vastleggen");
    w->pgfRapport->setCurrentWidget(w->extra_pages[0].page);
    // Two answers, used in this order: yes to the question about removing, then OK to the message
    // that refuses it.
    prompts_.answer(ui::button::yes);
    prompts_.answer(ui::button::ok);
    w->cmdVerwijderTab->click();
    EXPECT_EQ(prompts_.questions.back().text,
              "Dit tabblad bevat teksten van afgesloten termijnen en kan niet verwijderd worden.");
    EXPECT_EQ(w->extra_pages.size(), 1u);
    // The page is backed by a field of the table. Removing it would have dropped the texts of the
    // fixed period along with the field, so the field itself is checked and not just the tab.
    EXPECT_TRUE(admi().has_field("tab1"));
}

TEST_F(report_window, a_second_user_keeps_the_window_closed)
{
    // SetUp has already made an administration without direct access. The setting is therefore
    // changed first and the steps of SetUp are repeated, so that the tables are opened under it.
    settings_.isdirectaccess = true;
    fresh();
    administered();
    work_begun(day(8, 1, 2025));
    tarnok::views::switch_module(*locals_, "ADMI");
    const fs::path file = host_.temporary + "admi.bwk";
    // Under direct access the document window holds its administration shared.
    session_.close(host_.alias + "admi");
    // The table is opened again in shared mode under the alias the window looks for, and its order
    // is chosen again on the newly opened table. The bytes read next are the measure for the
    // refused opening.
    session_.open(file, host_.alias + "admi", xbase::open_options{});
    admi().set_order("dp");
    const std::string before = bytes_of(file);

    // Two pipes keep the processes in step: over `ready` the child says that it has the table
    // open, over `done` the parent tells it to let go. Waiting by time instead would make the
    // result depend on the speed of the machine.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        {
            // The session sits in its own block so that it closes the table before _exit(), which
            // runs no destructors.
            xbase::session s;
            xbase::open_options o;
            s.open(file, "other", o);
            char c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);
        }
        // Ends the child without running the exit handlers and test reporting it inherited from
        // the parent; a normal return would let it carry on with the remaining tests.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child holds the table. Trying to open the window earlier could succeed,
    // because nobody else would be there yet.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    prompts_.answer(ui::button::ok);
    {
        // The block ends the refused window before the table is checked. The document must then
        // still have its administration open and shared, so a failed attempt at exclusive use may
        // not leave it closed.
        FRMINVOERWEEKRAPPORT w(env());
        EXPECT_FALSE(w.prepare("A"));
    }
    ASSERT_FALSE(prompts_.questions.empty());
    EXPECT_EQ(prompts_.questions.back().text,
              "Het dag- en weekrapport kan nu niet worden geopend: het bestek is ook door een "
              "ander geopend.");
    EXPECT_TRUE(session_.used(host_.alias + "admi"));
    EXPECT_EQ(admi().mode(), xbase::open_mode::shared);
    (void)!write(done[1], &c, 1);
    int status = 0;
    // Waits until the child has ended and its hold on the file is gone. Only then can the second
    // half of the test expect exclusive use.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_EQ(bytes_of(file), before);

    // Alone again: it opens, and gives the table back shared when it closes.
    {
        auto w = window();
        // The window holds the table exclusively while it is open and returns it to shared when it
        // is destroyed. The inner block is there to make that moment come before the last check.
        EXPECT_EQ(admi().mode(), xbase::open_mode::exclusive);
    }
    EXPECT_EQ(admi().mode(), xbase::open_mode::shared);
}

TEST_F(report_window, with_the_work_administration_the_week_report_is_kept_per_week)
{
    // Must be set before a window is made, since the choice of pages is made while it is prepared.
    // The day's text pages and the extra pages then stay away, and no field is added for them.
    locals_->admi_nacalc3 = true;
    reported_in_window(day(3, 2, 2025)); // Monday of administration week 5
    auto w = window("B");
    EXPECT_EQ(captions(*w), (QStringList{"Weekrapport"})) << "no day texts, no V&G-plan page";
    EXPECT_FALSE(admi().has_field("tab1"));
    EXPECT_TRUE(w->cmdKopie->isHidden());
    ASSERT_NE(w->pgWrap, nullptr);
    sheetgrid::grid& g = *w->pgWrap->fcWrap;
    // Looks the title of the PE section up anew at each use, because the rows move when the grid
    // is loaded or a row is added. Row 0 is skipped, and -1 means that there is no such title.
    const auto pe_title = [&] {
        for (int r = 1; r < g.rows(); ++r)
            if (w->pgWrap->is_title(r) && w->pgWrap->type_of(r) == "PE") return r;
        return -1;
    };
    // The new row is added relative to the active one, so the cursor is put on the section's title
    // first. Afterwards the added row is the active one, which gives `r`.
    g.set_active(pe_title(), 2);
    w->pgWrap->toevoegen();
    const int r = g.active_row();
    g.set_cell_text(r, 2, "Jansen");
    for (int c = 5; c <= 9; ++c)
        g.set_cell_text(r, c, "8");
    EXPECT_TRUE(w->wijzig) << "an edit of the grid counts for the close question";

    // Moving within the week keeps the grid; on to the next week stores it as week 5.
    w->cmdDagVerder->click();
    EXPECT_EQ(g.cell_text(r, 2), "Jansen");
    w->cmdWeekVerder->click();
    EXPECT_EQ(w->weeknr, 6);
    // The first row of the section stands two below its title. In a section without rows that
    // place already belongs to the next section, whose type is MA.
    EXPECT_EQ(w->pgWrap->type_of(pe_title() + 2), "MA") << "week 6 has no rows of Jansen";
    w->cmdWeekTerug->click();
    EXPECT_EQ(w->weeknr, 5);
    const int back = pe_title() + 2;
    EXPECT_EQ(g.cell_text(back, 2), "Jansen");
    // The hours come back from the table with two decimals and a decimal comma. Column 10 was left
    // alone and reads back as zero, not as an empty cell.
    EXPECT_EQ(g.cell_text(back, 5), "8,00");
    EXPECT_EQ(g.cell_text(back, 9), "8,00");
    EXPECT_EQ(g.cell_text(back, 10), "0,00");
    w->cmdOK->click();
    xbase::table& wrap = session_.get(host_.alias + "wrap");
    long rows = 0;
    for (wrap.go_top(); !wrap.eof(); wrap.skip())
        ++rows;
    EXPECT_EQ(rows, 7);
}

TEST_F(report_window, the_day_registration_loads_stores_and_refuses_unknown_machines)
{
    auto e = hours_window_env();
    // The shipped machine table has to be in the data folder before the window is made, as the
    // machine cell checks what is typed against it.
    copy_shipped_tables(data_, {"machine"});
    FRMINVOERWEEKRAPPORT w(e);
    ASSERT_TRUE(w.prepare("A"));
    EXPECT_FALSE(w.txtUkrsProject->isHidden());
    EXPECT_EQ(w.txtUkrsProject->text(), "P1");
    // Both hours pages carry the same caption, so the tests reach them through their widgets and
    // not by name.
    EXPECT_EQ(captions(w).count("Nacalculatie"), 2);
    ASSERT_NE(w.pgProjUren, nullptr);

    w.pgfRapport->setCurrentWidget(w.pgProjUren);
    sheetgrid::grid& g = *w.pgProjUren->grdUkraw2;
    ASSERT_EQ(g.rows(), 1) << "an empty day shows one row";
    // "K0" is the beginning of the existing number K01. A look-up that is content with a matching
    // start would accept it, so the refusal checks that the whole number is compared.
    g.set_cell_text(0, 1, "K0");
    EXPECT_EQ(g.cell_text(0, 1), "") << "machine K0 is not the sample's K01";
    g.set_cell_text(0, 1, "K01");
    g.set_cell_text(0, 2, "GW");
    g.set_cell_text(0, 9, "8");
    EXPECT_TRUE(w.wijzig);
    // The move stores the row under 5 March and loads 4 March, which has none. The same grid
    // object is filled again, so the reference `g` stays valid while its contents change.
    w.cmdDagTerug->click();
    ASSERT_EQ(g.rows(), 1);
    EXPECT_EQ(g.cell_text(0, 1), "") << "the day before has none";
    w.cmdDagVerder->click();
    EXPECT_EQ(g.cell_text(0, 1), "K01");
    EXPECT_EQ(g.cell_text(0, 9), "8.00");

    // The down arrow below the last row, which has a quantity, adds a row; below an
    // empty one it does not.
    g.set_active(0, 9);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.active_row(), 1);
    QApplication::sendEvent(&g, &down);
    EXPECT_EQ(g.rows(), 2);
    // Going to the day before and back writes the rows and reads them again. The added row has no
    // quantity and nothing typed in it, so one row is left.
    w.cmdDagTerug->click();
    w.cmdDagVerder->click();
    EXPECT_EQ(g.rows(), 1) << "the empty row is not stored";

    // Deleted, the day shows an empty row again.
    g.set_active(0, 0);
    // Takes the active row of the day it is given, hence the cursor on row 0 first. The trip to
    // the other day then shows that the row has gone from the table as well.
    w.pgProjUren->cmdDelete(w.shown_day());
    w.cmdDagTerug->click();
    w.cmdDagVerder->click();
    EXPECT_EQ(g.cell_text(0, 1), "");
}

// The day rows look machines up by their whole number: machine "12" never finds "123".
TEST_F(report_window, machine_look_ups_match_whole_numbers)
{
    // The empty machine table as the start's check makes it, then the machines entered.
    tarnok::create_master_table(data_, "machine");
    tarnok::indexrebuild(session_, "machine", true, {data_, {}});
    // Entered out of order, with 1 and 12 both beginnings of 123. A look-up that stops at the
    // first partial match would therefore give a wrong machine for some of the cases below.
    for (const char* n : {"123", "1", "12"})
        simple_entry::enter_row(data_, "frmmachine",
                                {{"nummer", n}, {"omschrijf", std::string("machine ") + n}});
    xbase::table& m = session_.open(data_ / "machine.dbf", "machine", xbase::open_options{});
    const struct
    {
        const char* value;
        // " 12 " must be trimmed before the search, "2" occurs inside a number but is none itself,
        // and an empty value may not match the first row it meets.
        const char* found;
    } cases[] = {{"12", "machine 12"}, {" 12 ", "machine 12"}, {"123", "machine 123"},
                 {"1", "machine 1"},   {"2", ""},                {"", ""}};
    for (const auto& c : cases) {
        const bool hit = tarnok::find_number(m, c.value);
        EXPECT_EQ(hit ? text::rtrim(m.get("omschrijf").as_string()) : std::string(), c.found)
            << "'" << c.value << "'";
    }
}

// "Verwijder regel" shows on the day registration only; deleting the last row left enters
// the grid after the work table's end, which appends an empty row; deleting one of two
// appends nothing.
TEST_F(report_window, the_delete_button_removes_a_row_and_an_emptied_grid_gets_a_new_one)
{
    auto e = hours_window_env();
    FRMINVOERWEEKRAPPORT w(e);
    ASSERT_TRUE(w.prepare("A"));
    // A widget counts as visible only when its window is shown, and it has the keyboard focus only
    // in the active window. The checks on the delete button and on the focus would fail without
    // this wait.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.pgfRapport->setCurrentWidget(w.pgUren);
    EXPECT_FALSE(w.cmdDelete->isVisible());
    EXPECT_EQ(w.cmdDelete->toolTip(), "Verwijder regel");
    w.pgfRapport->setCurrentWidget(w.pgProjUren);
    EXPECT_TRUE(w.cmdDelete->isVisible());

    sheetgrid::grid& g = *w.pgProjUren->grdUkraw2;
    // Sends the rows through the table by moving a day back and on, then gives tariff and quantity
    // joined by a space. An empty row comes out as a single space, the value expected at the end
    // of the test.
    const auto stored_rows = [&] {
        w.cmdDagTerug->click();
        w.cmdDagVerder->click();
        std::vector<std::string> out;
        for (int r = 0; r < g.rows(); ++r)
            out.push_back(g.cell_text(r, 2) + " " + g.cell_text(r, 9));
        return out;
    };
    ASSERT_EQ(g.rows(), 1);
    g.set_cell_text(0, 2, "GW");
    g.set_cell_text(0, 9, "8");
    g.set_active(0, 9);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    g.set_cell_text(1, 2, "KR");
    g.set_cell_text(1, 9, "2");
    ASSERT_EQ(stored_rows(), (std::vector<std::string>{"GW 8.00", "KR 2.00"}));

    // Focus, column and change flag are first put in another state, so that the checks after the
    // click show what the deletion itself does: back to column 0, the grid in focus and the flag
    // up.
    w.txtDatum->setFocus();
    g.set_active(0, 3);
    w.wijzig = false;
    w.cmdDelete->click();
    EXPECT_EQ(g.rows(), 1) << "a row is left: nothing appended";
    EXPECT_EQ(g.cell_text(0, 2), "KR");
    EXPECT_EQ(g.active_col(), 0) << "the employee column";
    EXPECT_TRUE(g.hasFocus());
    EXPECT_TRUE(w.wijzig);

    w.txtDatum->setFocus();
    w.cmdDelete->click();
    ASSERT_EQ(g.rows(), 1) << "the emptied grid, entered again, got a new row";
    EXPECT_EQ(g.cell_text(0, 2), "");
    EXPECT_EQ(g.active_row(), 0);
    EXPECT_EQ(g.active_col(), 0);
    EXPECT_TRUE(g.hasFocus());
    EXPECT_EQ(stored_rows(), (std::vector<std::string>{" "})) << "both deleted rows are gone";
    w.hide();
}

TEST_F(report_window, the_hours_per_tariff_store_what_is_typed_for_the_shown_week)
{
    tarnok::make_hours_table(data_);
    properties_ok([](tarnok::admin_info& i) { i.project = "P1"; });
    auto e = env();
    e.temp_folder = root_;
    {
        FRMINVOERWEEKRAPPORT typed(e);
        ASSERT_TRUE(typed.prepare("A"));
        // Six hours at an actual price of 40 give the second window a row to load. The first is
        // closed by the block, so the values can reach the second only through the hours table.
        type_week_hours(typed, "GW", "40", "6");
        typed.cmdOK->click();
    }
    FRMINVOERWEEKRAPPORT w(e);
    ASSERT_TRUE(w.prepare("A"));
    w.pgfRapport->setCurrentWidget(w.pgUren);
    sheetgrid::grid& g = *w.pgUren->grdUkraw;
    ASSERT_EQ(g.rows(), 1);
    EXPECT_EQ(g.cell_text(0, 0), "GW");
    EXPECT_EQ(g.cell_text(0, 7), "6.00") << "the registered hours of week 10";
    EXPECT_TRUE(w.cmdKopie->isHidden());
    g.set_cell_text(0, 7, "9");
    EXPECT_TRUE(w.wijzig);
    // The amount follows the actual price: 9 x 40 = 360. It has to be recomputed on the edit,
    // without storing first.
    EXPECT_EQ(g.cell_text(0, 8), "360.00") << "9 hours at the actual 40";
    w.cmdPrev->click(); // nothing on a Nacalculatie page
    EXPECT_EQ(w.datum, today);
    w.cmdOK->click();

    xbase::table& u = session_.get("ukrb");
    double total = 0;
    // Sums the rows of calendar week 10. The edit changed 6 into 9 hours, so the total must be 9;
    // storing the new value beside the old one would give 15.
    for (u.go_top(); !u.eof(); u.skip())
        if (u.get("week").as_number() == 10) total += u.get("aantal").as_number();
    EXPECT_DOUBLE_EQ(total, 9);
}

// The document window's calculation engine, noting the tariffs the window asks it to keep
// in the document's tariff list before it keeps them.
class tariff_calc : public tarnok::calc
{
public:
    using tarnok::calc::bewaartariefinbestek2;
    using tarnok::calc::calc;
    // One noted request. The price before surcharge is left out, so a test compares just the
    // fields the window is expected to choose. The defaulted comparison is what lets whole lists
    // be checked with EXPECT_EQ.
    struct kept
    {
        std::string number, text, unit;
        double price;
        bool change;
        bool operator==(const kept&) const = default;
    };
    void bewaartariefinbestek2(const std::string& number, const std::string& text,
                               const std::string& unit, double price_ex, double price,
                               double surcharge, double calcset, const std::string& level,
                               bool change) override
    {
        // Checked on each call, whichever test causes it: the window keeps its free tariffs in set
        // 0 and at level "00".
        EXPECT_EQ(calcset, 0);
        EXPECT_EQ(level, "00");
        list.push_back({number, text, unit, price, change});
        // Passes the request on to the real engine after noting it. The tariff then really lands
        // in the document, and tariff_list() can check the stored result beside the request.
        tarnok::calc::bewaartariefinbestek2(number, text, unit, price_ex, price, surcharge,
                                            calcset, level, change);
    }
    std::vector<kept> list;
};

class hours_rules : public report_window
{
protected:
    // The order is fixed by what each step reads: master tables and their changes, then the
    // document, then the opened tables, then the engine that works on them. The hours table and
    // the earlier day come last, as they need a window with the engine in place.
    void SetUp() override
    {
        report_window::SetUp();
        // The sample's master tables: employees M01 and M02 on T100 "Grondwerker" at 45,00,
        // machine K01 on T200 "Hydraulische kraan 20 ton" at 99,75, its hire company LEV001
        // typed into T200 through the element window, T300 "Zand" supplied by LEV002, work
        // kinds 1 and 2; and the truck T700 of the inactive set 1 entered there.
        copy_shipped_tables(data_, {"_element", "_koppeling", "calcsets", "levprijs", "prijsidx",
                                    "ptari", "medew", "machine", "reken", "werksrt"});
        element_entry::change_element(data_, 0, "00", "T200", {{"leverancr", "LEV001"}});
        element_entry::enter_elements(
            data_, 1, "00",
            {{"T700", {{"opmerking", "Vrachtwagen"}, {"eenheid_c", "uur"}, {"bedrag", "70"}}}});
        fresh();
        administered_typed([this](tarnok::locals&) {
            namespace dc = tarnok::document;
            xbase::table& d = doc();
            dc::write_new_item(d, "020010", "");
            // The text as the text cell's editor stores it; the work kind typed in the
            // sheet's work-kind cell of the item's text row.
            ASSERT_TRUE(dc::seek_row(d, "2302001000"));
            dc::store_row_text(d, d.recno(), "Ontgraven\r\nen afvoeren");
            // The item's key leads to its first row; the text is stored from there and the row
            // with line number 1 follows it. The work kind belongs on that line, so the number is
            // checked before it is written.
            d.skip(1);
            ASSERT_EQ(d.get("regelnr").as_number(), 1);
            dc::store_work_kind(d, 1.0);
        });
        work_begun(day(8, 1, 2025));
        tarnok::tabellen_context tables;
        tables.data_folder = data_;
        tables.temp_folder = root_;
        tarnok::tabellenopenen(session_, tables);
        // Makes the document the current table again after the master tables have been opened.
        session_.select(host_.alias);
        tarnok::views::switch_module(*locals_, "ADMI");
        properties_ok([](tarnok::admin_info& i) { i.project = "P1"; });
        master_ = std::make_unique<tarnok::data>(session_, data_);
        // The engine is built on the master data object, so that is made first and released last.
        calc = std::make_unique<tariff_calc>(session_, host_.alias, *locals_, *master_,
                                             tarnok::calc_settings{});
        // The estimate's own tariff CALC, kept in its tariff list as the reading of an
        // estimate keeps the tariffs it brings.
        calc->bewaartariefinbestek("CALC", "Uit de calculatie", "st", 77);
        tarnok::make_hours_table(data_);
        // An earlier day of M01 at 50 (the latest price rule takes it), registered on the
        // day page on Friday of week 9.
        today = day(28, 2, 2025);
        {
            auto w = hours_window();
            w->pgfRapport->setCurrentWidget(w->pgProjUren);
            sheetgrid::grid& g = *w->pgProjUren->grdUkraw2;
            // The employee goes first, because typing it fills in tariff and price. The 50 typed
            // after it replaces that price; the other way round, the employee would overwrite the
            // 50.
            for (const auto& [col, typed] : {std::pair{0, "M01"}, {8, "50"}, {9, "8"}}) {
                g.set_active(0, col);
                g.set_cell_text(0, col, typed);
            }
            w->cmdOK->click();
        }
        today = day(5, 3, 2025);
        // Forgets what the preparation asked of the engine, so that a test finds just its own
        // requests in the list.
        calc->list.clear();
    }
    std::unique_ptr<FRMINVOERWEEKRAPPORT> hours_window()
    {
        auto e = env();
        e.temp_folder = root_;
        e.username = "tester";
        e.calc = calc.get();
        // Records which master window was asked for and with what value, joined by a space. With
        // an empty cell the entry therefore ends in that space.
        e.stamgegevens = [this](const std::string& form, const std::string& value) {
            forms_opened.push_back(form + " " + value);
        };
        auto w = std::make_unique<FRMINVOERWEEKRAPPORT>(e);
        EXPECT_TRUE(w->prepare("A"));
        return w;
    }
    // The document's tariff list: each tariff's number and text.
    std::vector<std::string> tariff_list()
    {
        std::vector<std::string> out;
        xbase::table& d = doc();
        for (long n = 1; n <= d.reccount(); ++n) {
            d.go(n);
            if (!d.deleted() && text::alltrim(d.get("bestekdeel").as_string()) == "80" &&
                d.get("regelnr").as_number() == 1)
                out.push_back(text::rtrim(d.get("indicatief").as_string()) + "|" +
                              tarnok::document::row_plain_text(d));
        }
        return out;
    }
    void TearDown() override
    {
        // The pickers are set globally and may hold references to a test's local variables, so
        // they are taken away first. Then the engine goes, then the master data it uses, and the
        // tables of the base fixture last.
        tarnok::set_explorer_pickers({}, {});
        calc.reset();
        master_.reset();
        report_window::TearDown();
    }
    std::unique_ptr<tarnok::data> master_;
    std::unique_ptr<tariff_calc> calc;
    std::vector<std::string> forms_opened;
};

TEST_F(hours_rules, a_day_row_takes_its_tariff_supplier_and_work_kind_from_the_master_data)
{
    auto w = hours_window();
    w->pgfRapport->setCurrentWidget(w->pgProjUren);
    tarnok::pgProjUren_page& p = *w->pgProjUren;
    sheetgrid::grid& g = *p.grdUkraw2;
    ASSERT_EQ(g.rows(), 1);
    // Puts the cursor in the cell before typing, as a user would. Entering a cell has effects of
    // its own, such as looking the item up again.
    const auto typed = [&](int col, const char* v) {
        g.set_active(0, col);
        g.set_cell_text(0, col, v);
    };
    const auto row = [&] {
        std::vector<std::string> out;
        for (int c = 0; c < g.cols(); ++c)
            out.push_back(g.cell_text(0, c));
        return out;
    };

    typed(0, "PIET");
    EXPECT_EQ(g.cell_text(0, 0), "") << "an unknown employee is refused";
    EXPECT_EQ(p.labMedewerker->text(), "Medewerker niet gevonden.");

    // The employee's tariff: priced by the engine from the master data, then the latest
    // registered price; a tariff the engine prices is not kept in the document's list.
    typed(0, "M01");
    // The master price of T100 is 45, but the latest registered price, 50 on 28 February, takes
    // its place. The quantity in the last column stays empty: master data fills in everything but
    // what was worked.
    EXPECT_EQ(row(), (std::vector<std::string>{"M01", "", "T100", "Grondwerker", "", "", "", "uur",
                                               "50.00", ""}));
    EXPECT_EQ(p.labMedewerker->text(), "J. Jansen");
    EXPECT_EQ(p.LabTarief->text(), "Grondwerker");
    EXPECT_EQ(p.labBestekspost->text(), "Bestekspost niet gevonden");
    EXPECT_EQ(g.foreground(0, 8), QColor(Qt::red)) << "50 is not the master's price";
    EXPECT_TRUE(calc->list.empty());
    EXPECT_TRUE(w->wijzig);

    typed(8, "45");
    EXPECT_EQ(g.foreground(0, 8), QColor(Qt::black)) << "the master's price";

    // Values the master data does not know are refused and the cell keeps its value.
    typed(4, "LEV001");
    EXPECT_EQ(p.labLeverancier->text(), "Zandhandel De Voorbeeldput");
    const struct
    {
        int col;
        const char* typed;
        // Each entry gives column, typed value and what must remain. LEV001 was accepted before,
        // so a refusal has to restore it and not empty the cell; the other cells were empty and
        // stay so.
        const char* kept;
    } refused[] = {{4, "XX", "LEV001"}, {6, "9", ""}, {5, "999999", ""}, {1, "12", ""}};
    for (const auto& r : refused) {
        typed(r.col, r.typed);
        EXPECT_EQ(g.cell_text(0, r.col), r.kept) << r.typed;
    }
    // Work kind 2 is set first so that the item, which brings 1, visibly replaces it.
    typed(6, "2");
    EXPECT_EQ(p.labWerksoort->text(), "Bestrating");
    // The item gives its work kind and its text without line breaks.
    typed(5, "020010");
    EXPECT_EQ(g.cell_text(0, 6), "1");
    EXPECT_EQ(p.labWerksoort->text(), "Grondwerk");
    // The stored text is "Ontgraven", a line break and "en afvoeren". The break is dropped without
    // a space in its place, so the two words run together.
    EXPECT_EQ(p.labBestekspost->text(), "Ontgravenen afvoeren");

    // The estimate's own tariff, which the engine prices from the document's list; a
    // master tariff brings its supplier; an unknown one becomes a free tariff in the list,
    // and its description typed afterwards updates the list's entry.
    typed(2, "CALC");
    EXPECT_EQ(g.cell_text(0, 3), "Uit de calculatie");
    EXPECT_EQ(g.cell_text(0, 7), "st");
    EXPECT_EQ(g.cell_text(0, 8), "77.00");
    typed(2, "T300");
    EXPECT_EQ(g.cell_text(0, 3), "Zand 0/2 mm, geleverd");
    // The supplier that comes with the tariff replaces LEV001, typed earlier in the test. The free
    // tariff typed next brings none, so LEV002 stays and is what the stored row holds at the end.
    EXPECT_EQ(g.cell_text(0, 4), "LEV002");
    EXPECT_EQ(p.labLeverancier->text(), "Bouwstoffen Proefstede");
    EXPECT_TRUE(calc->list.empty()) << "tariffs the engine prices are not kept";
    typed(2, "VRIJ");
    EXPECT_EQ(g.cell_text(0, 3), "");
    EXPECT_EQ(g.cell_text(0, 8), "");
    typed(3, "Eigen werk");
    EXPECT_EQ(p.LabTarief->text(), "Eigen werk");
    // An unknown tariff is put in the list at once, still without a description and not as a
    // change. The description typed later sends the same number again, now as a change, so the
    // list ends with one VRIJ entry and not two.
    EXPECT_EQ(calc->list, (std::vector<tariff_calc::kept>{{"VRIJ", "", "", 0, false},
                                                          {"VRIJ", "Eigen werk", "", 0, true}}));
    EXPECT_EQ(tariff_list(),
              (std::vector<std::string>{"CALC|Uit de calculatie", "VRIJ|Eigen werk"}));
    typed(9, "8");
    // Entering the item cell looks the item up again.
    {
        // Changes the item's work kind in the document while the window is open. The window cannot
        // know of it until it looks the item up again.
        xbase::table& d = doc();
        ASSERT_TRUE(tarnok::document::seek_row(d, "2302001000"));
        d.skip(1);
        tarnok::document::store_work_kind(d, 2.0);
    }
    // Goes to the neighbouring cell first, since the look-up happens on entering column 5 and the
    // cursor may already be there.
    g.set_active(0, 4);
    g.set_active(0, 5);
    EXPECT_EQ(g.cell_text(0, 6), "2");
    w->cmdOK->click();

    xbase::table& u = session_.get("ukrb");
    // The checks stand inside the search, so they would be skipped silently if no row matched. The
    // flag makes that a failure.
    bool stored = false;
    for (u.go_top(); !u.eof(); u.skip())
        if (text::alltrim(u.get("tarief").as_string()) == "VRIJ") {
            stored = true;
            EXPECT_EQ(text::alltrim(u.get("reken").as_string()), "LEV002");
            EXPECT_EQ(u.get("werksoort").as_number(), 2);
            EXPECT_EQ(text::alltrim(u.get("postnr").as_string()), "020010");
            EXPECT_EQ(u.get("aantal").as_number(), 8);
        }
    EXPECT_TRUE(stored);
}

TEST_F(hours_rules, f3_picks_into_the_cell_and_f8_opens_the_master_window)
{
    std::vector<std::string> asked;
    // Answers in the column layout of the pickers, keyed by the table asked for. The cell must cut
    // out its own part: M01 from the front, T200 from behind the set number, and 020010 from
    // behind the two characters of the part. The empty answer for "reken" is a cancelled pick.
    const std::map<std::string, std::string> answers = {{"medew", "M01     J. Jansen"},
                                                        {"tari", "     0T200"},
                                                        {"aktieve bestek", "23020010  Ontgraven"},
                                                        {"werksrt", "2    Bestrating"},
                                                        {"reken", ""}};
    tarnok::set_explorer_pickers({}, [&](const std::vector<std::string>& p) {
        asked.push_back(p.at(1));
        const auto it = answers.find(p.at(1));
        return it == answers.end() ? std::string() : it->second;
    });
    auto w = hours_window();
    w->pgfRapport->setCurrentWidget(w->pgProjUren);
    sheetgrid::grid& g = *w->pgProjUren->grdUkraw2;
    const auto key = [&](int col, Qt::Key k) {
        g.set_active(0, col);
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&g, &e);
    };
    const struct
    {
        int col;
        const char* shown;
    } picks[] = {{0, "M01"}, {2, "T200"}, {6, "2"}, {5, "020010"}, {4, "LEV001"}};
    for (const auto& p : picks) {
        key(p.col, Qt::Key_F3);
        EXPECT_EQ(g.cell_text(0, p.col), p.shown) << p.col;
    }
    EXPECT_EQ(asked,
              (std::vector<std::string>{"medew", "tari", "werksrt", "aktieve bestek", "reken"}));
    EXPECT_EQ(g.cell_text(0, 3), "Hydraulische kraan 20 ton")
        << "the picked tariff goes through the tariff rule";
    EXPECT_EQ(g.cell_text(0, 4), "LEV001") << "the tariff's supplier; the cancelled pick keeps it";
    EXPECT_EQ(g.cell_text(0, 6), "1") << "the picked item's work kind";

    for (int col : {0, 1, 4, 6, 2})
        key(col, Qt::Key_F8);
    // Five keys give four windows, as the tariff cell opens none. The machine cell is empty, so
    // its window is asked for without a value.
    EXPECT_EQ(forms_opened, (std::vector<std::string>{"frmmedewerker M01", "frmmachine ",
                                                      "frmleverancier LEV001", "frmwerksoort 1"}))
        << "the tariff cell has no master window";
}

TEST_F(hours_rules, a_machine_brings_its_tariff_price_and_supplier)
{
    auto w = hours_window();
    w->pgfRapport->setCurrentWidget(w->pgProjUren);
    tarnok::pgProjUren_page& p = *w->pgProjUren;
    sheetgrid::grid& g = *p.grdUkraw2;
    g.set_active(0, 1);
    g.set_cell_text(0, 1, "K01");
    // One machine number sets off a chain: K01 leads to tariff T200, and that to the unit, the
    // price of 99,75 and the supplier. The employee stays empty, which its label reports without
    // stopping the rest.
    EXPECT_EQ(g.cell_text(0, 2), "T200");
    EXPECT_EQ(g.cell_text(0, 7), "uur");
    EXPECT_EQ(g.cell_text(0, 8), "99.75");
    EXPECT_EQ(g.cell_text(0, 4), "LEV001");
    EXPECT_EQ(p.labMachine->text(), "Kraan op rupsen 20 ton");
    EXPECT_EQ(p.labMedewerker->text(), "Medewerker niet gevonden");

    // A row with a tariff and a price keeps both.
    g.set_active(0, 2);
    g.set_cell_text(0, 2, "CALC");
    g.set_active(0, 1);
    // The number is cleared and typed again so that the machine rule runs a second time. CALC and
    // its 77 are now in the row, and the machine's T200 and 99,75 may not replace them.
    g.set_cell_text(0, 1, "");
    g.set_cell_text(0, 1, "K01");
    EXPECT_EQ(g.cell_text(0, 2), "CALC");
    EXPECT_EQ(g.cell_text(0, 8), "77.00");
}

TEST_F(hours_rules, the_hours_per_tariff_price_a_typed_tariff_and_colour_what_exceeds)
{
    {
        // Today machine K01 on the day page, no hours yet; this week's hours of T100.
        auto typed = hours_window();
        typed->pgfRapport->setCurrentWidget(typed->pgProjUren);
        sheetgrid::grid& day_rows = *typed->pgProjUren->grdUkraw2;
        day_rows.set_active(0, 1);
        day_rows.set_cell_text(0, 1, "K01");
        type_week_hours(*typed, "T100", "", "6");
        typed->cmdOK->click();
    }
    auto w = hours_window();
    w->pgfRapport->setCurrentWidget(w->pgUren);
    sheetgrid::grid& g = *w->pgUren->grdUkraw;
    ASSERT_GE(g.rows(), 1);
    // Rows are found by their tariff, not by position, since the page makes up the list from
    // several sources. Not finding the row stops the test before -1 is used as an index.
    int gw = -1;
    for (int r = 0; r < g.rows(); ++r)
        if (g.cell_text(r, 0) == "T100") gw = r;
    ASSERT_GE(gw, 0);
    EXPECT_TRUE(g.locked(gw, 0)) << "a tariff with hours keeps its number";
    EXPECT_TRUE(g.locked(gw, 1)) << "a master tariff keeps its description";
    // Quantity and amount turn red when they exceed what was calculated. Six hours were registered
    // for T100 and none calculated, so both cells are over.
    EXPECT_EQ(g.foreground(gw, 7), QColor(Qt::red)) << "6 registered against 0 calculated";
    EXPECT_EQ(g.foreground(gw, 8), QColor(Qt::red));

    // The machine's row: its tariff and the master's price as the calculated one.
    int machine = -1;
    for (int r = 0; r < g.rows(); ++r)
        if (g.cell_text(r, 0) == "T200") machine = r;
    ASSERT_GE(machine, 0);
    // Column 3 holds the calculated price and column 6 the actual one. The machine was entered on
    // the day page without a quantity, so the row is there but still open for another tariff.
    EXPECT_EQ(g.cell_text(machine, 3), "99.75");
    EXPECT_FALSE(g.locked(machine, 0)) << "without quantities the tariff may change";

    // The tariff rule in the row's set (0): the engine's price, else the master's, else
    // a free tariff whose description and unit may be typed (T700 is a master of set 1).
    const struct
    {
        const char* typed;
        const char* description;
        const char* unit;
        const char* price;
        bool open;
    } tariffs[] = {{"CALC", "Uit de calculatie", "st", "77.00", true},
                   {"T200", "Hydraulische kraan 20 ton", "uur", "99.75", false},
                   {"T700", "", "", "", true}};
    for (const auto& t : tariffs) {
        g.set_active(machine, 0);
        g.set_cell_text(machine, 0, t.typed);
        // Reads the row number again after each tariff, because the row may move when its number
        // changes; the check that follows makes sure it is the same row.
        machine = g.active_row();
        ASSERT_EQ(g.cell_text(machine, 0), t.typed) << "the edited row stays current";
        EXPECT_EQ(g.cell_text(machine, 1), t.description) << t.typed;
        EXPECT_EQ(g.cell_text(machine, 2), t.unit) << t.typed;
        EXPECT_EQ(g.cell_text(machine, 6), t.price) << t.typed;
        EXPECT_EQ(g.locked(machine, 1), !t.open) << t.typed;
    }
    g.set_active(machine, 7);
    g.set_cell_text(machine, 7, "2");
    // Without an actual price the amount uses the calculated one: 2 x 99.75 = 199.50. Once 80 is
    // typed as the actual price it takes over, giving 2 x 80 = 160.
    EXPECT_EQ(g.cell_text(machine, 8), "199.50")
        << "2 at the calculated 99,75 when no actual price";
    g.set_cell_text(machine, 6, "80");
    EXPECT_EQ(g.cell_text(machine, 8), "160.00");

    // F3 in an open tariff cell picks a master tariff; a tariff with hours is kept.
    tarnok::set_explorer_pickers({}, [](const std::vector<std::string>& p) {
        return p.at(1) == "tari" ? std::string("     0T200") : std::string();
    });
    const auto f3 = [&](int row) {
        g.set_active(row, 0);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(&g, &e);
    };
    // The row still has 2 hours, so the pick must leave T700 in place. With the hours cleared, the
    // same key on the same row does change the tariff.
    f3(machine);
    EXPECT_EQ(g.cell_text(machine, 0), "T700") << "2 hours registered";
    g.set_cell_text(machine, 7, "");
    f3(machine);
    machine = g.active_row();
    EXPECT_EQ(g.cell_text(machine, 0), "T200");
    EXPECT_EQ(g.cell_text(machine, 1), "Hydraulische kraan 20 ton");

    // Down on the last row adds a row; its tariff and hours are stored for the week.
    const int rows = g.rows();
    g.set_active(rows - 1, 7);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    ASSERT_EQ(g.rows(), rows + 1);
    int added = g.active_row();
    EXPECT_EQ(g.cell_text(added, 0), "");
    EXPECT_FALSE(g.locked(added, 0));
    g.set_cell_text(added, 0, "ONB");
    added = g.active_row();
    ASSERT_EQ(g.cell_text(added, 0), "ONB");
    EXPECT_FALSE(g.locked(added, 1)) << "a free tariff's description may be typed";
    g.set_active(added, 7);
    g.set_cell_text(added, 7, "3");
    w->cmdOK->click();
    xbase::table& u = session_.get("ukrb");
    double onb = 0;
    for (u.go_top(); !u.eof(); u.skip())
        if (text::alltrim(u.get("tarief").as_string()) == "ONB" && u.get("week").as_number() == 10)
            onb += u.get("aantal").as_number();
    // The row with tariff ONB did not exist before this window, so its 3 hours must be the whole
    // total for week 10.
    EXPECT_DOUBLE_EQ(onb, 3);
}

TEST_F(report_window, the_fixed_texts_show_the_text_box_menu_and_the_extra_pages_none)
{
    std::vector<bool> shown;
    auto e = env();
    e.popuptextbox = [&](bool has_selection) { shown.push_back(has_selection); };
    FRMINVOERWEEKRAPPORT w(e);
    ASSERT_TRUE(w.prepare("A"));
    ASSERT_EQ(w.fixed_pages.size(), 6u);
    for (auto& p : w.fixed_pages) {
        EXPECT_EQ(p.edit->contextMenuPolicy(), Qt::CustomContextMenu) << p.field;
        p.edit->setPlainText("regen");
        // The signal is raised directly in place of a right click. The first time the text has no
        // selection; after the whole document is selected it is raised again, so a page should
        // report false and then true.
        emit p.edit->customContextMenuRequested({});
        QTextCursor c = p.edit->textCursor();
        c.select(QTextCursor::Document);
        p.edit->setTextCursor(c);
        emit p.edit->customContextMenuRequested({});
    }
    std::vector<bool> expected;
    for (int i = 0; i < 6; ++i)
        expected.insert(expected.end(), {false, true});
    EXPECT_EQ(shown, expected) << "copy and cut follow the selection";
    ASSERT_FALSE(w.extra_pages.empty());
    for (auto& p : w.extra_pages)
        EXPECT_EQ(p.edit->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST(tab_name_dialog, the_fields_and_the_result)
{
    forms_app();
    const struct
    {
        const char* given;
        const char* kort;
        const char* lang;
    } opened[] = {
        {"Kort\rLang", "Kort", "Lang"}, {"alleen lang", "", "alleen lang"}, {"", "", ""}};
    for (const auto& o : opened) {
        // The name is split at the carriage return. Without one, the whole text is taken as the
        // long name and the short one stays empty.
        tarnok::frmtabname d(o.given);
        EXPECT_EQ(d.txtKort->text(), o.kort) << o.given;
        EXPECT_EQ(d.txtLang->text(), o.lang) << o.given;
        EXPECT_EQ(d.windowTitle(), "Nieuw tabblad");
    }
    tarnok::frmtabname empty;
    empty.cmdOK->click();
    // An accepted but empty dialog must differ from a cancelled one, which gives the empty string.
    // The caller can tell them apart by the carriage return.
    EXPECT_EQ(empty.result(), "\r") << "both empty: the carriage return alone";

    tarnok::frmtabname full;
    full.txtKort->setText(QString(20, 'k'));
    full.txtLang->setText(QString(50, 'l'));
    full.cmdOK->click();
    // Twenty and fifty characters go in, fifteen and forty come out: the fields limit the short
    // and the long name.
    EXPECT_EQ(full.result(), std::string(15, 'k') + "\r" + std::string(40, 'l'));

    tarnok::frmtabname cancelled("Kort\rLang");
    cancelled.cmdAnnuleren->click();
    EXPECT_EQ(cancelled.result(), "");
    EXPECT_EQ(tarnok::frmtabname::open("x\ry", [] { return false; }), "")
        << "refused without a document window";
}

TEST(memo_editor, a_key_is_typed_at_the_caret_and_the_close_button_keeps_the_text)
{
    forms_app();
    const struct
    {
        int key;
        // The caret starts at position 2, between b and c, so 'x' gives "abxc". Codes 13 and 0 put
        // nothing in the text. The editor shows a line break as a single newline, while the result
        // keeps the carriage return and newline it was given.
        const char* shown;
    } keys[] = {{'x', "abxc\nd"}, {13, "abc\nd"}, {0, "abc\nd"}};
    for (const auto& k : keys) {
        tarnok::frmmemoweekrapport m("abc\r\nd", "Opmerkingen van de aannemer - Maandag", 2,
                                     k.key);
        EXPECT_EQ(m.txtMemo->toPlainText(), k.shown) << k.key;
        EXPECT_EQ(m.windowTitle(), "Opmerkingen van de aannemer - Maandag");
        EXPECT_EQ(m.result(), "abc\r\nd") << "closed without Sluiten";
    }
    tarnok::frmmemoweekrapport m("abc", "t", 3, 'd');
    // The 'd' typed at position 3 and the added line reach the result only through the close
    // action, which also turns the newline back into a carriage return and newline.
    m.txtMemo->appendPlainText("e");
    m.mnuSluiten->trigger();
    EXPECT_EQ(m.result(), "abcd\r\ne");

    // Something is put on the clipboard first, so the empty result shows that copying without a
    // selection clears it and does not just leave it alone.
    QApplication::clipboard()->setText("vol");
    tarnok::frmmemoweekrapport copy("abc", "t", 0, 0);
    copy.mnuKopieren->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "") << "nothing selected";
    EXPECT_EQ(copy.mnuSluiten->toolTip(), "Sluiten (Ctrl+S)");
}

} // namespace
} // namespace admin_test

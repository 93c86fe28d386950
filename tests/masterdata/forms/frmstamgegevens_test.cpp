/*
 * Drives the master-data window over real dbf tables and compares three views of a row: the edit
 * boxes (shown), the window's own cursor (selected) and the file on disk (stored). With buffering
 * on, an edit reaches the first two at once and the file only when it is committed, so many checks
 * read one value in two places. Answers to message boxes are queued in prompts before the action
 * that asks, and the count of questions afterwards shows whether one was asked. Record numbers
 * start at 1 while codes and list rows start at 0, so code 01 is record 2 and list row 1.
 */
#include "master_window_fixture.h"

#include "../../platform/xbase/child_process.h"
#include "../code_entry.h"
#include "app/settings/settings_access.h"
#include "masterdata/forms/frmzoekstam.h"
#include "platform/gdi/colours.h"
#include "settings_store/settings_store.h"

#include <QApplication>
#include <QTableWidget>
#include <QToolBar>

#include <deque>

namespace masterdata_test {
namespace {

using tarnok::frmstamgegevens;

// The levels window as the class makes it: its table buffered, two detail boxes.
class levels : public master_window
{
protected:
    // Init is left to the tests, because each picks its own start code and some set options or
    // show the window first.
    void SetUp() override
    {
        w.open_table("nivo", "nivo", "nummer", true);
        nummer = w.add_field("Nummer", "nummer", "txtNummer");
        omschrijf = w.add_field("Omschrijving", "omschrijf", "txtOmschrijf");
        // Takes the place of the search question: it notes the text the window offers as a default
        // and hands back the next queued answer. A test must queue one answer per search, since
        // front() on an empty deque is undefined.
        w.ask_search = [this](const std::string& previous) {
            offered.push_back(previous);
            const std::string a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    // Reads through the window's cursor, so a held edit is seen before it is in the file. The trim
    // drops the blanks that pad a fixed-width field.
    std::string here() { return text::rtrim(w.selected().get("nummer").as_string()); }
    // A cell of the list typed over as the grid's editor leaves it.
    void type_in_list(int row, int column, const QString& text)
    {
        // The cell is made current first, so that the edit lands on the row the window regards as
        // selected. Events are processed afterwards so that work queued by the change is done
        // before the test looks.
        w.grid1->setCurrentCell(row, column);
        w.grid1->item(row, column)->setText(text);
        QCoreApplication::processEvents();
    }

    frmstamgegevens w{menus, env()};
    QLineEdit *nummer = nullptr, *omschrijf = nullptr;
    std::deque<std::string> answers;
    std::vector<std::string> offered;
};

// Next has one position beyond the last record, with empty boxes, and stays there when repeated.
// Previous from that position returns to 03, not 02.
TEST_F(levels, next_runs_past_the_last_record_and_previous_stops_at_the_first)
{
    ASSERT_TRUE(w.Init());
    EXPECT_EQ(shown(nummer), "00");
    for (const char* expected : {"01", "02", "03"}) {
        w.cmdNext();
        EXPECT_EQ(shown(nummer), expected);
    }
    w.cmdNext();
    EXPECT_TRUE(w.selected().eof());
    EXPECT_EQ(shown(nummer), "");
    EXPECT_EQ(shown(omschrijf), "");
    w.cmdNext();
    EXPECT_TRUE(w.selected().eof());
    w.cmdPrev();
    EXPECT_EQ(shown(nummer), "03");
    // Three steps lead from 03 to 00; the other two must leave the window on the first record.
    for (int i = 0; i < 5; ++i)
        w.cmdPrev();
    EXPECT_EQ(shown(nummer), "00");
    EXPECT_EQ(shown(omschrijf), "Tarieven");
}

TEST_F(levels, a_start_code_positions_the_window_and_an_unknown_one_leaves_it_past_the_last)
{
    ASSERT_TRUE(w.Init("02"));
    EXPECT_EQ(shown(omschrijf), "Constructies");
    // A second Init on the same window positions it anew, so the row of the first call does not
    // linger.
    ASSERT_TRUE(w.Init("77"));
    EXPECT_TRUE(w.selected().eof());
}

TEST_F(levels, an_edit_is_held_until_the_row_changes_and_the_toolbar_runs_the_actions)
{
    ASSERT_TRUE(w.Init());
    type_into(omschrijf, "Uurtarieven");
    EXPECT_EQ(stored("nivo", 1, "omschrijf"), "Tarieven");
    commandbar::toolbar* bar = w.cbm()->find_toolbar("Toolbar");
    ASSERT_NE(bar, nullptr);
    for (const char* item :
         {"mnuSluiten", "mnuNieuw", "mnuWissen", "mnuVorige", "mnuVolgende", "mnuZoeken"})
        EXPECT_TRUE(bar->find(item) && bar->find(item)->visible()) << item;
    EXPECT_FALSE(bar->find("mnuPrint")->visible());
    EXPECT_FALSE(bar->find("mnuKopieren")->visible());
    // Moving from record 1 to record 2 is what commits the edit; nothing here calls cmdSave.
    ASSERT_TRUE(bar->find("mnuVolgende")->run());
    EXPECT_EQ(shown(nummer), "01");
    EXPECT_EQ(stored("nivo", 1, "omschrijf"), "Uurtarieven");
}

// Rows 1 and 2 of the list are records 2 and 3. Undo takes back record 3, the current one, and
// leaves record 2 held.
TEST_F(levels, undo_restores_the_current_row_only_and_the_other_is_written_at_the_next_commit)
{
    ASSERT_TRUE(w.Init());
    w.PageFrame1->setCurrentWidget(w.PgLijst);
    ASSERT_EQ(w.grid1->rowCount(), 4);
    type_in_list(1, 1, "Pakketten");
    type_in_list(2, 1, "Bouwdelen");
    EXPECT_EQ(w.grid1->item(2, 1)->text(), "Bouwdelen");
    w.CmdRevert();
    EXPECT_EQ(shown(omschrijf), "Constructies");
    EXPECT_EQ(w.selected().held_rows(), (std::vector<long>{2}));
    // Still the old text: going from one list row to the next did not write the row that was left.
    EXPECT_EQ(stored("nivo", 2, "omschrijf"), "Werkpakketten");
    // Saving writes held rows other than the current one too: the cursor is on record 3, the edit
    // belongs to record 2.
    EXPECT_TRUE(w.cmdSave());
    EXPECT_EQ(stored("nivo", 2, "omschrijf"), "Pakketten");
    EXPECT_EQ(stored("nivo", 3, "omschrijf"), "Constructies");
}

TEST_F(levels, the_close_box_writes_the_edit_without_a_question)
{
    w.show();
    ASSERT_TRUE(w.Init("03"));
    type_into(omschrijf, "Profielen en platen");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(stored("nivo", 4, "omschrijf"), "Profielen en platen");
    EXPECT_TRUE(prompts.questions.empty());
}

// The other process changes record 1 and then locks record 2, the very row edited here. A refused
// write must lose nothing: the window stays open and the typed text stays in its box.
TEST_F(levels, a_row_another_user_holds_is_reported_kept_and_keeps_the_window_open)
{
    w.show();
    ASSERT_TRUE(w.Init("01"));
    type_into(omschrijf, "Pakketten");
    const fs::path file = data_ / "nivo.dbf";
    xbase_test::child_process other([&](xbase_test::child_process& c) {
        auto t = xbase::table::open(file);
        t->go(1);
        t->set("omschrijf", xbase::value("Tarieven van de ander"));
        // Without the lock the test would prove nothing, so the child ends with a code that the
        // check on wait() rejects. _exit skips the exit handlers and destructors that the child
        // shares with the test program.
        if (!t->lock_record(2)) ::_exit(3);
        c.step_done();
        t->unlock();
    });
    // The close may only be tried once the child has its lock; the lock then has to last until
    // tell_child.
    other.wait_for_child();
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Wijziging van 01 kon niet worden opgeslagen.");
    EXPECT_EQ(shown(omschrijf), "Pakketten");
    EXPECT_EQ(stored("nivo", 2, "omschrijf"), "Werkpakketten");

    other.tell_child();
    ASSERT_EQ(other.wait(), 0);
    // The row of the other user's write, changed here meanwhile: the later write wins.
    w.cmdPrev();
    type_into(omschrijf, "Tarieven hier");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(stored("nivo", 1, "omschrijf"), "Tarieven hier");
    // The edit kept through the refused close reaches the file once the lock is gone, without
    // being typed again.
    EXPECT_EQ(stored("nivo", 2, "omschrijf"), "Pakketten");
}

// The first failing close gives one message. Later ones repeat that message and then ask whether
// to drop the rows, so the question count runs 1, 3, 5 and the drop questions sit at indexes 2 and
// 4.
TEST_F(levels, a_second_close_that_cannot_write_offers_to_drop_the_named_rows)
{
    w.show();
    ASSERT_TRUE(w.Init("01"));
    type_into(omschrijf, "Pakketten"); // held until written; another user holds its lock
    const fs::path file = data_ / "nivo.dbf";
    xbase_test::child_process other([&](xbase_test::child_process& c) {
        auto t = xbase::table::open(file);
        if (!t->lock_record(2)) ::_exit(3);
        c.step_done();
        t->unlock();
    });
    other.wait_for_child();
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(w.close()) << "the first refusal only says so";
    ASSERT_EQ(prompts.questions.size(), 1u);

    const std::string question = "De wijzigingen van 01 kunnen niet worden opgeslagen.\r"
                                 "Wilt u het venster toch sluiten? Deze wijzigingen gaan dan "
                                 "verloren.";
    prompts.answer(ui::button::ok);
    prompts.answer(ui::button::no);
    // cmdClose continues where close() left off: the refusal counted there already leads to the
    // drop question here.
    EXPECT_FALSE(w.cmdClose());
    ASSERT_EQ(prompts.questions.size(), 3u);
    EXPECT_EQ(prompts.questions[2].text, question);
    EXPECT_EQ(prompts.questions[2].code, 36);
    EXPECT_TRUE(w.isVisible());

    prompts.answer(ui::button::ok);
    prompts.answer(ui::button::yes);
    EXPECT_TRUE(w.close());
    ASSERT_EQ(prompts.questions.size(), 5u);
    EXPECT_EQ(prompts.questions[4].text, question);
    EXPECT_FALSE(w.isVisible());
    // The child keeps its lock through all three attempts, so the edit had no chance to be written
    // before it was dropped.
    other.tell_child();
    ASSERT_EQ(other.wait(), 0);
    EXPECT_EQ(stored("nivo", 2, "omschrijf"), "Werkpakketten") << "the dropped edit is gone";
}

// After 03 comes 04, held as record 5 until saved. After 99 would come 100, one digit more than
// the other codes have; the window reports this and the record count stays 5.
TEST_F(levels, new_continues_the_codes_and_a_code_that_does_not_fit_adds_nothing)
{
    ASSERT_TRUE(w.Init("03"));
    w.cmdNew();
    EXPECT_EQ(shown(nummer), "04");
    EXPECT_EQ(shown(omschrijf), "Nieuw");
    EXPECT_TRUE(w.selected().held());
    w.cmdSave();
    EXPECT_EQ(stored("nivo", 5, "nummer"), "04");

    type_into(nummer, "99");
    prompts.answer(ui::button::ok);
    w.cmdNew();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Het nieuwe nummer past niet in het veld.");
    EXPECT_EQ(w.selected().reccount(), 5);
}

TEST_F(levels, wissen_deletes_without_a_question_and_goes_back_one)
{
    ASSERT_TRUE(w.Init("02"));
    w.cmdDelete();
    EXPECT_EQ(shown(nummer), "01");
    w.cmdSave();
    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(data_ / "nivo.dbf", ro);
    // Deleting only marks the record, so number 3 can still be visited and asked for its mark.
    t->go(3);
    EXPECT_TRUE(t->deleted());
    EXPECT_TRUE(prompts.questions.empty());
}

TEST_F(levels, search_by_key_and_a_repeated_text_and_a_miss_in_the_status_bar)
{
    ASSERT_TRUE(w.Init());
    // A key match wins for "02". The text "e" is found inside descriptions: a new text starts at
    // the top, the same text again goes on after the current row. A miss or an empty answer leaves
    // the row alone.
    answers = {"02", "e", "e", "asfalt", ""};
    w.cmdZoek();
    EXPECT_EQ(shown(nummer), "02");
    w.cmdZoek(); // "e": from the top, Tarieven
    EXPECT_EQ(shown(nummer), "00");
    w.cmdZoek(); // again: Werkpakketten
    EXPECT_EQ(shown(nummer), "01");
    w.cmdZoek();
    EXPECT_EQ(shown(nummer), "01");
    ASSERT_FALSE(prompts.statuses.empty());
    EXPECT_EQ(prompts.statuses.back(), "asfaltniet gevonden...");
    w.cmdZoek(); // cancelled
    EXPECT_EQ(shown(nummer), "01");
    // Each search offers the answer given to the one before it, even when that one found nothing.
    EXPECT_EQ(offered, (std::vector<std::string>{"", "02", "e", "e", "asfalt"}));
}

// A table keyed by a number: the typed number is found through the key.
TEST_F(master_window, search_in_a_numeric_table_finds_the_number_through_its_key)
{
    // Laid here: a plain numeric key comes only with a table an installation adds; the
    // program keys every number it lays out as text (STR).
    xbase::table::create(data_ / "codes.dbf",
                         xbase::parse_field_list("nummer N(6); omschrijf C(35)"),
                         xbase::table_variant::visual_foxpro);
    {
        auto t = xbase::table::open(data_ / "codes.dbf");
        t->add_tag({"nummer", "nummer"});
        t->set_order("nummer");
        // Each description contains "30", so a text search from the top would stop at number 3
        // with "code 303". Landing on 30 proves that the key was used.
        code_entry::enter_codes(*t,
                                {{"3", "code 303"}, {"30", "code 3030"}, {"300", "code 30300"}});
    }
    frmstamgegevens w(menus, env());
    w.open_table("codes", "codes", "nummer", true);
    w.ask_search = [](const std::string&) { return std::string("30"); };
    ASSERT_TRUE(w.Init());
    w.cmdZoek();
    EXPECT_EQ(w.selected().get("nummer").as_number(), 30);
}

TEST_F(levels, the_list_takes_typed_values_under_the_window_s_checks)
{
    w.unique_numbers = true;
    ASSERT_TRUE(w.Init());
    w.PageFrame1->setCurrentWidget(w.PgLijst);
    // Queued before typing, because the duplicate check asks while the cell change is being
    // handled.
    prompts.answer(ui::button::ok);
    type_in_list(1, 0, "03"); // the code of another row
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Dit nummer komt al een keer voor.");
    EXPECT_EQ(w.grid1->item(1, 0)->text(), "01"); // the list shows the stored code again
    type_in_list(1, 0, "05");
    EXPECT_EQ(here(), "05");
    EXPECT_EQ(stored("nivo", 2, "nummer"), "01"); // held until the row is left
    // Changing page carries the held code to the edit box without writing it.
    w.PageFrame1->setCurrentWidget(w.pgEdit);
    EXPECT_EQ(shown(nummer), "05");
    EXPECT_TRUE(w.cmdSave());
    EXPECT_EQ(stored("nivo", 2, "nummer"), "05");
}

TEST_F(levels, the_toolbar_stands_in_its_band_on_the_bars_theme_colour)
{
    w.show();
    ASSERT_TRUE(w.Init());
    QToolBar* bar = w.cbm()->find_toolbar("Toolbar")->widget();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->window(), &w) << "the toolbar is a window of its own";
    // Mapped to the window's coordinates so that the bar can be compared with the page frame.
    // QRect's bottom() is top + height - 1, so a bar at 0 that is 31 high just meets the limit of
    // 30.
    const QRect in_window(bar->mapTo(&w, QPoint(0, 0)), bar->size());
    EXPECT_GE(in_window.top(), 0);
    EXPECT_LE(in_window.bottom(), 30);
    EXPECT_LE(in_window.bottom(), w.PageFrame1->geometry().top());
    const QColor theme = gdi::colour(menus.scheme_colour(1));
    // If the theme colour equalled the default ground, the next check would pass without any
    // colouring.
    ASSERT_NE(theme, QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(w.palette().color(QPalette::Window), theme);

    menus.customtheme = 2; // this theme keeps the window's own ground
    // Neither shown nor initialised: the ground is settled when the window is made, so customtheme
    // has to be set before this line.
    frmstamgegevens plain(menus, env());
    EXPECT_EQ(plain.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window));
}

TEST_F(master_window, the_search_question_opens_again_where_the_user_left_it)
{
    const fs::path program = fs::path(dir_.path().toStdString()) / "program";
    fs::create_directories(program);
    xbase::session s;
    tarnok::default_store_options o;
    o.start_folder = program;
    tarnok::default_store store(s, o);
    tarnok::settings_access settings(store, [] { return std::string("ZPTjan"); });
    QWidget main;
    main.resize(1000, 800);
    {
        // The block ends the first question's life, and with it the position is stored; settings
        // must therefore outlive it.
        tarnok::frmzoekstam first("", nullptr, &settings, &main);
        first.setGeometry(120, 90, 300, 120);
    }
    // Stored as top, left, height, width, whereas setGeometry takes x, y, width, height: 120, 90,
    // 300, 120 becomes "90,120,120,300".
    EXPECT_EQ(settings.text("frmzoekstam", "scherm"), "90,120,120,300");
    tarnok::frmzoekstam again("beton", nullptr, &settings, &main);
    EXPECT_EQ(again.geometry(), QRect(120, 90, 300, 120));
    EXPECT_EQ(again.txtZoek->text(), "beton");
}

} // namespace
} // namespace masterdata_test

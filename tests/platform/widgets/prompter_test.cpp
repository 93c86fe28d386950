/*
 * Tests the prompters behind ui::current(): the silent default, which answers by itself, the
 * scripted one, which answers from a queue and keeps a record, and the Qt one, which opens real
 * widgets. A message is described by one number, the sum of a button set, an icon and a default
 * button, and the same codes are put to different prompters to show that they agree. Questions of
 * the Qt prompter block, so the click or key that answers is queued on a zero timer beforehand.
 * Status, progress and notices return at once and are examined directly.
 */
#include "platform/ui/scripted_prompter.h"
#include "platform/widgets/progress_window.h"
#include "platform/widgets/qt_prompter.h"
#include "widgets_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <stdexcept>

namespace {

TEST(button_code, splits_icon_and_button_set)
{
    struct row
    {
        int code;
        ui::icon icon;
        int set;
    };
    // A code is a sum: 52 is 48 for the exclamation icon plus button set 4, and 36 + 256 adds a
    // default button that must disturb neither part. For 9, which matches no button set, the
    // answer is set 0 without an icon.
    for (const row& r : {row{16, ui::icon::stop, 0}, row{33, ui::icon::question, 1},
                         row{35, ui::icon::question, 3}, row{36, ui::icon::question, 4},
                         row{52, ui::icon::exclamation, 4}, row{65, ui::icon::information, 1},
                         row{0, ui::icon::none, 0}, row{36 + 256, ui::icon::question, 4},
                         row{9, ui::icon::none, 0}}) {
        EXPECT_EQ(ui::icon_of(r.code), r.icon) << r.code;
        EXPECT_EQ(ui::button_set_of(r.code), r.set) << r.code;
    }
}

TEST(current_prompter, scoped_install_and_silent_default)
{
    ui::scripted_prompter outer;
    ui::scripted_prompter inner;
    {
        // Installs nest: when b goes out of scope the outer prompter is current again, and when a
        // does, the silent default is.
        ui::scoped_prompter a(outer);
        {
            ui::scoped_prompter b(inner);
            EXPECT_EQ(&ui::current(), &inner);
        }
        EXPECT_EQ(&ui::current(), &outer);
    }
    // Without a prompter nobody is asked; the first button answers.
    EXPECT_EQ(ui::current().ask("Doorgaan?", "Tarnok", 36), ui::button::yes);
    EXPECT_EQ(ui::current().ask("Klaar", "Tarnok", 64), ui::button::ok);
}

TEST(scripted_prompter, records_and_refuses_unexpected_questions)
{
    ui::scripted_prompter p;
    p.answer(ui::button::no);
    EXPECT_EQ(p.ask("Opslaan?", "Tarnok", 35), ui::button::no);
    // The queue is empty after one answer, so this question throws. It is recorded before that,
    // which is why two questions are counted below.
    EXPECT_THROW(p.ask("Nog een?", "Tarnok", 36), std::logic_error);
    ASSERT_EQ(p.questions.size(), 2u);
    EXPECT_EQ(p.questions[0].text, "Opslaan?");
    EXPECT_EQ(p.questions[0].code, 35);
}

TEST(scripted_prompter, answers_the_colour_chooser_from_its_queue)
{
    ui::scripted_prompter p;
    p.answer_colour(255);
    // An empty optional in the queue stands for a cancelled chooser, which differs from an empty
    // queue: that one throws.
    p.answer_colour(std::nullopt);
    EXPECT_EQ(p.choose_colour(16777215), 255);
    EXPECT_EQ(p.choose_colour(255), std::nullopt);
    EXPECT_THROW(p.choose_colour(0), std::logic_error);
    // The 0 is in the list although its call threw, since the offered colour is noted first.
    EXPECT_EQ(p.colours_offered, (std::vector<long>{16777215, 255, 0}));
}

// A form shows only when the test expects it by its title; any other fails at once, where
// its window would wait for a user. Without a prompter the form shows.
TEST(scripted_prompter, shows_only_the_forms_it_expects)
{
    ui::scripted_prompter p;
    int shown = 0;
    // Counts its calls and returns true for the first one only. The count shows whether a form was
    // really run, and the result shows that form() passes on what the callback returns.
    const auto show = [&shown] { return ++shown == 1; };
    p.show_form("Besteksposten plakken");
    EXPECT_TRUE(p.form("Besteksposten plakken", show));
    // The expectation was used up by the first showing; one show_form allows one form.
    EXPECT_THROW(p.form("Besteksposten plakken", show), std::logic_error);
    p.show_form("Omnummeren");
    // A form is expected, but under another title, so this is refused as well and the callback is
    // not run.
    EXPECT_THROW(p.form("Besteksposten plakken", show), std::logic_error);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(p.forms, (std::vector<std::string>{"Besteksposten plakken", "Besteksposten plakken",
                                                 "Besteksposten plakken"}));
    // Outside any script the callback runs a second time, so it returns false.
    EXPECT_FALSE(ui::current().form("Besteksposten plakken", show));
    EXPECT_EQ(shown, 2);
}

// Clicks the button with `caption` of the message box that opens next, and
// records the captions it offered.
void click_when_shown(const QString& caption, QStringList& offered, QString& default_caption)
{
    // Must be called before the blocking ask, whose event loop fires the timer. The two references
    // have to outlive that call. The caption must be one the box offers, as nothing else here
    // closes the box.
    QTimer::singleShot(0, [caption, &offered, &default_caption] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            // The captions are gathered before any click, because a click ends the box.
            for (QAbstractButton* b : box->buttons())
                offered << b->text();
            if (box->defaultButton()) default_caption = box->defaultButton()->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption) b->click();
            return;
        }
    });
}

TEST(qt_prompter, dutch_buttons_and_the_answer)
{
    application();
    struct row
    {
        int code;
        const char* click;
        QStringList offered;
        ui::button answer;
    };
    // 35 is 32 + 3, the set with three buttons, and 33 is 32 + 1, OK and cancel. Each list of
    // captions starts with the default button, which the last check of the loop takes from the
    // front.
    const row rows[] = {
        {35, "Annuleren", {"Ja", "Nee", "Annuleren"}, ui::button::cancel},
        {36, "Nee", {"Ja", "Nee"}, ui::button::no},
        {33, "OK", {"OK", "Annuleren"}, ui::button::ok},
        {48, "OK", {"OK"}, ui::button::ok},
        {52, "Ja", {"Ja", "Nee"}, ui::button::yes},
    };
    ui::qt_prompter p;
    for (const row& r : rows) {
        QStringList offered;
        QString default_caption;
        click_when_shown(QString::fromUtf8(r.click), offered, default_caption);
        EXPECT_EQ(p.ask("Vraag", "Titel", r.code), r.answer) << r.code;
        // Qt may order the buttons by platform style; the set is what counts.
        QStringList sorted = offered, expected = r.offered;
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected) << r.code;
        EXPECT_EQ(default_caption, r.offered.front()) << r.code;
    }
}

// Enter presses the default button: the first, unless 256 (the second) or 512 (the third)
// is added and the set has that button. The silent prompter answers it, the scripted one
// records it.
TEST(qt_prompter, enter_presses_the_default_button_the_code_names)
{
    application();
    const struct
    {
        // With 4 + 32 + 512 the third button is asked for in a set of two, so the default falls
        // back to the first, yes. In the same way 48 + 256 has OK alone and stays with it.
        int code;
        ui::button answer;
    } rows[] = {
        {36, ui::button::yes},           {4 + 32 + 256, ui::button::no},
        {3 + 32 + 256, ui::button::no},  {3 + 32 + 512, ui::button::cancel},
        {4 + 32 + 512, ui::button::yes}, {48 + 256, ui::button::ok},
    };
    ui::qt_prompter p;
    for (const auto& r : rows) {
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // sendEvent delivers at once and does not take ownership, so the event can
                    // live on the stack. The box itself receives the key, and QDialog then clicks
                    // its default button.
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(box, &enter);
                    return;
                }
        });
        EXPECT_EQ(p.ask("Vraag", "Titel", r.code), r.answer) << r.code;
        EXPECT_EQ(ui::current().ask("Vraag", "Titel", r.code), r.answer) << r.code;
        ui::scripted_prompter script;
        // The scripted answer is cancel for each row, even where the set has no such button. The
        // recorded default therefore comes from the code and not from the answer.
        script.answer(ui::button::cancel);
        script.ask("Vraag", "Titel", r.code);
        EXPECT_EQ(script.questions.at(0).default_button, r.answer) << r.code;
    }
}

// A text from the web service may hold markup: it is shown as it stands.
TEST(qt_prompter, texts_are_plain_never_markup)
{
    application();
    // Starts with a value other than the expected one, so the test fails if the timer finds no
    // box.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                format = box->textFormat();
                shown = box->text();
                box->buttons().front()->click();
            }
    });
    ui::qt_prompter p;
    p.ask("<b>Nieuw</b> <a href='x'>hier</a>", "Update-notes", 64);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "<b>Nieuw</b> <a href='x'>hier</a>");
}

TEST(qt_prompter, status_goes_to_the_main_window)
{
    application();
    QMainWindow main;
    main.show();
    ui::qt_prompter p;
    p.status("Document geopend");
    // The prompter was not told about this window; it finds the main window by itself. statusBar()
    // makes a status bar if there is none yet.
    EXPECT_EQ(main.statusBar()->currentMessage(), "Document geopend");
    p.status("");
    EXPECT_TRUE(main.statusBar()->currentMessage().isEmpty());

    std::string sunk;
    // Once a sink is set, status texts go to it.
    p.set_status_sink([&sunk](const std::string& s) { sunk = s; });
    p.status("Naar het paneel");
    EXPECT_EQ(sunk, "Naar het paneel");
}

TEST(qt_prompter, progress_window_opens_moves_and_closes)
{
    application();
    QMainWindow main;
    main.show();
    ui::qt_prompter p;
    EXPECT_FALSE(p.progress_showing());
    // Opening makes the window with its title and maximum and puts the main window under the wait
    // cursor. After progress_close the window pointer is null again, so it should be asked for
    // anew and not kept.
    p.progress_open("Bestek openen", 12);
    ASSERT_NE(p.window(), nullptr);
    EXPECT_TRUE(p.window()->isVisible());
    EXPECT_EQ(p.window()->title(), "Bestek openen");
    EXPECT_EQ(p.window()->maximum(), 12);
    EXPECT_EQ(main.cursor().shape(), Qt::WaitCursor);
    p.progress_set(5);
    EXPECT_EQ(p.progress_value(), 5);
    // The user cannot close it.
    p.window()->close();
    EXPECT_TRUE(p.window()->isVisible());
    p.progress_close();
    EXPECT_FALSE(p.progress_showing());
    EXPECT_EQ(p.window(), nullptr);
}

TEST(qt_prompter, colour_dialog_answers_a_windows_colour_number_or_nothing)
{
    application();
    ui::qt_prompter p;
    struct row
    {
        bool accept;
        std::optional<long> answer;
    };
    // RGB(0, 128, 192) chosen; then the same dialog cancelled.
    for (const row r : {row{true, 12615680L}, row{false, std::nullopt}}) {
        QColor offered;
        QTimer::singleShot(0, [&offered, r] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QColorDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                offered = dialog->currentColor();
                // Set in both rounds, so the second one shows that a colour picked before
                // cancelling is not returned.
                dialog->setCurrentColor(QColor(0, 128, 192));
                r.accept ? dialog->accept() : dialog->reject();
            }
        });
        EXPECT_EQ(p.choose_colour(255), r.answer);
        EXPECT_EQ(offered, QColor(255, 0, 0));
    }
}

} // namespace

namespace {

// The transient message window stands near the main window's top right with one text,
// goes when replaced or cleared, and an acknowledged one goes at a key.
TEST(qt_prompter, the_transient_message_window)
{
    application();
    QMainWindow main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    ui::qt_prompter p;
    p.notice("Ogenblikje, bezig met importeren...");
    QWidget* first = p.notice_window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(first)->text().toStdString(),
              "Ogenblikje, bezig met importeren...");
    // The top right quarter of the main window in screen coordinates: for 800 by 600 it starts 400
    // to the right and measures 400 by 300.
    const QRect top_right(main.mapToGlobal(QPoint(main.width() / 2, 0)), main.size() / 2);
    EXPECT_TRUE(top_right.contains(first->geometry().center()));
    p.notice("Tweede");
    // Fetched again, since the window behind first goes when its text is replaced.
    ASSERT_NE(p.notice_window(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(p.notice_window())->text().toStdString(), "Tweede");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(p.notice_window(), &key);
    EXPECT_NE(p.notice_window(), nullptr); // not to be acknowledged: it stays
    p.notice("");
    EXPECT_EQ(p.notice_window(), nullptr);
    // The second argument asks for acknowledgement. The same key that left the earlier notice
    // standing now removes this one.
    p.notice("Gelezen?", true);
    QApplication::sendEvent(p.notice_window(), &key);
    EXPECT_EQ(p.notice_window(), nullptr);
}

} // namespace

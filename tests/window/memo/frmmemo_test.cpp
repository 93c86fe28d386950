/*
 * Checks the modal text window through real Qt widgets, with scripted answers in place of file and
 * message dialogs. A test either constructs the window and calls its methods directly, or goes
 * through `open_modal`, which blocks until the window closes. For the blocking form, the step that
 * edits and closes the window is queued first with `when_shown`. Answers for the prompter are
 * likewise queued before the call that uses them. The callbacks handed to the window read the
 * fixture's flags, so a test changes its surroundings by setting a flag.
 */
#include "window/memo/frmmemo.h"

#include "menus/kelm.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"

#include "../../menus/gui_app.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using tarnok::frmmemo;

// Bases are built before members, so `with_gui` comes up ahead of the widgets below.
class frmmemo_test : public testing::Test, with_gui
{
protected:
    frmmemo_test() : menus(main_window, menus_env()) {}

    static tarnok::kelm_env menus_env()
    {
        tarnok::kelm_env e;
        // Identity translation: the expected captions are the untranslated texts.
        e.vertaal = [](const std::string& t) { return t; };
        e.icons_folder = "/nowhere/icons";
        return e;
    }
    tarnok::memo_env env()
    {
        tarnok::memo_env e;
        // Both callbacks capture the fixture and read the flag when called, so a flag set after
        // `env()` still counts.
        e.editor_stays_open = [this] { return editor_open; };
        e.document_protected = [this] { return protected_document; };
        e.start_folder = dir.path().toStdString();
        return e;
    }
    // Runs `step` on the text window once it shows modally.
    static void when_shown(std::function<void(frmmemo&)> step)
    {
        // The timer fires only once an event loop runs, here the one inside `open_modal`, so this
        // must be called before it. `step` is copied because this function has returned by then.
        // The step has to close the window, or `open_modal` keeps waiting.
        QTimer::singleShot(0, [step] {
            auto* w = dynamic_cast<frmmemo*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr) << "the text window did not show";
            step(*w);
        });
    }
    std::string file_text(const std::string& path)
    {
        // Binary mode keeps every \r and \n as written, which the line-end checks depend on.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    QMainWindow main_window;
    // Declared after `main_window`, which its constructor takes.
    tarnok::kelm menus;
    QTemporaryDir dir;
    bool editor_open = false;
    bool protected_document = false;
    ui::scripted_prompter prompter;
    // Declared after `prompter`, so it is destroyed first and never refers to a dead prompter.
    ui::scoped_prompter installed{prompter};
};

// Mixes a CR LF with a bare CR; both have to count as one line break.
const std::string sample = "Post   Eenheid\r\n230010 m2\r230020 st";

TEST_F(frmmemo_test, the_command_bar_holds_close_save_and_print)
{
    frmmemo w(menus, env(), sample);
    EXPECT_EQ(w.windowTitle().toStdString(), "Tekstverwerker");
    auto* bar = w.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> captions;
    for (auto* action : bar->actions())
        if (!action->isSeparator()) captions.push_back(action->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"Sluiten", "Opslaan", "Afdrukken"}));
    EXPECT_EQ(w.buttonopslaan->name(), "mnuOpslaan");
    EXPECT_TRUE(w.buttonopslaan->begin_group());
    EXPECT_EQ(w.buttonopslaan->icon(), "/nowhere/icons/kelm_filesave.bmp");
    // The bar is part of the shown window, in its top band: not a window of its own, not
    // pushed down by an empty menu bar.
    w.show();
    EXPECT_EQ(bar->window(), &w);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_LT(bar->mapTo(&w, QPoint(0, 0)).y(), 10);
}

TEST_F(frmmemo_test, lines_show_one_a_row_in_a_fixed_width_font)
{
    frmmemo w(menus, env(), sample, "Bestek repareren", true);
    EXPECT_EQ(w.windowTitle().toStdString(), "Bestek repareren");
    // Two breaks give three blocks; a CR LF counted twice would give four.
    EXPECT_EQ(w.edtMemo->document()->blockCount(), 3);
    EXPECT_EQ(w.edtMemo->font().family().toStdString(), "Liberation Mono");
    // The bare CR comes back as CR LF: `text()` gives uniform line ends.
    EXPECT_EQ(w.text(), "Post   Eenheid\r\n230010 m2\r\n230020 st");
    EXPECT_FALSE(w.edtMemo->isReadOnly());
}

TEST_F(frmmemo_test, without_save_to_file_save_hands_back_the_edited_text)
{
    when_shown([](frmmemo& w) {
        w.edtMemo->appendPlainText("erbij");
        w.buttonopslaan->run();
    });
    EXPECT_EQ(frmmemo::open_modal(menus, env(), "tekst"), "tekst\r\nerbij");
}

TEST_F(frmmemo_test, closing_or_escape_answers_the_text_given)
{
    when_shown([](frmmemo& w) {
        w.edtMemo->appendPlainText("erbij");
        w.sluiten();
    });
    // The edit is dropped: "erbij" was appended but is not in the answer.
    EXPECT_EQ(frmmemo::open_modal(menus, env(), "tekst", "Inlezen Excel-sheet", false), "tekst");

    when_shown([](frmmemo& w) {
        w.edtMemo->appendPlainText("erbij");
        // Sent straight to the window, so the test does not depend on which widget has the focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape);
    });
    EXPECT_EQ(frmmemo::open_modal(menus, env(), "tekst"), "tekst");
}

TEST_F(frmmemo_test, saving_to_a_file_twice_adds_the_text_twice_and_stays_open)
{
    const std::string file = dir.filePath("log.txt").toStdString();
    // Answers are used in order: two saves to the same file, then a cancel.
    prompter.answer_file(ui::file_choice{file});
    prompter.answer_file(ui::file_choice{file});
    prompter.answer_file(std::nullopt);
    when_shown([](frmmemo& w) {
        w.opslaan();
        w.opslaan();
        w.opslaan(); // cancelled: nothing
        EXPECT_TRUE(w.isVisible());
        w.sluiten();
    });
    // Closing returns the argument itself, bare CR included, not the normalised text that went to
    // the file.
    EXPECT_EQ(frmmemo::open_modal(menus, env(), "a\rb", "Bestek repareren", true), "a\rb");
    // Each save appends "a\r\nb" with no line end after it, so the second copy starts right behind
    // the first "b".
    EXPECT_EQ(file_text(file), "a\r\nba\r\nb");
    ASSERT_EQ(prompter.file_requests.size(), 3u);
    EXPECT_EQ(prompter.file_requests[0].title, "Bewaar als");
    EXPECT_EQ(prompter.file_requests[0].name, "*.txt");
    EXPECT_EQ(prompter.file_requests[0].folder, dir.path().toStdString());
    EXPECT_EQ(prompter.file_requests[0].mode, ui::file_request::kind::save);
}

TEST_F(frmmemo_test, an_unwritable_file_is_said_and_nothing_is_lost)
{
    // The folders "geen/map" do not exist, so the file cannot be created.
    prompter.answer_file(ui::file_choice{dir.filePath("geen/map/log.txt").toStdString()});
    prompter.answer(ui::button::ok);
    frmmemo w(menus, env(), "tekst", "Log", true);
    w.opslaan();
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_NE(prompter.questions[0].text.find("kan niet worden geschreven"), std::string::npos);
    EXPECT_EQ(w.text(), "tekst");
}

TEST_F(frmmemo_test, a_protected_document_allows_no_editing_or_saving)
{
    protected_document = true;
    frmmemo w(menus, env(), "tekst", "Log", true);
    EXPECT_TRUE(w.edtMemo->isReadOnly());
    EXPECT_FALSE(w.buttonopslaan->effective_enabled());
    // A disabled button's `run` answers false and never reaches the file dialog.
    EXPECT_FALSE(w.buttonopslaan->run());
    EXPECT_TRUE(prompter.file_requests.empty());
}

TEST_F(frmmemo_test, an_open_cell_editor_keeps_the_window_from_opening)
{
    editor_open = true;
    // The answer is empty, not the text given, unlike a window that was opened and closed. No step
    // is queued, as no event loop would run it.
    EXPECT_EQ(frmmemo::open_modal(menus, env(), "tekst"), "");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(frmmemo_test, printing_previews_under_the_caption_or_says_the_component_is_missing)
{
    {
        // `env()` sets no `preview`, which leads to the message.
        frmmemo w(menus, env(), "regel", "Inlezen materiaallijst", true);
        prompter.answer(ui::button::ok);
        w.afdrukken();
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].text,
                  "Het afdrukcomponent is niet geïnstalleerd. De afdruk kan niet gemaakt worden.");
        EXPECT_EQ(prompter.questions[0].title, "Afdrukken");
    }
    auto e = env();
    // Declared before `w`, because the preview callback writes to them by reference.
    std::string title, text;
    e.preview = [&](const std::string& t, const std::string& x) {
        title = t;
        text = x;
    };
    frmmemo w(menus, e, "regel", "Inlezen materiaallijst", true);
    w.afdrukken();
    EXPECT_EQ(title, "Inlezen materiaallijst");
    EXPECT_EQ(text, "regel");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(frmmemo_test, copy_and_cut_put_the_selection_on_the_clipboard_and_paste_takes_it)
{
    frmmemo w(menus, env(), "grond ontgraven");
    // `textCursor` returns a copy, so the selection takes effect only through `setTextCursor`.
    // Positions 0 to 5 cover "grond" and leave the blank after it.
    QTextCursor c = w.edtMemo->textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    w.edtMemo->setTextCursor(c);
    // With "X" the selection is removed as well as copied.
    w.copy("X");
    EXPECT_EQ(ui::clipboard::plain_text(), "grond");
    EXPECT_EQ(w.text(), " ontgraven");
    c = w.edtMemo->textCursor();
    c.movePosition(QTextCursor::End);
    w.edtMemo->setTextCursor(c);
    w.paste();
    EXPECT_EQ(w.text(), " ontgravengrond");
}

} // namespace

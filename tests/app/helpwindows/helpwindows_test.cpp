#include "app/helpwindows/frmhulpopafstand.h"
#include "app/helpwindows/frmreleasenotes.h"

#include "../qt_app.h"
#include "platform/ui/scripted_prompter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Runs `act` on the modal window once it shows.
void when_shown(const std::function<void(QWidget&)>& act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w)) {
                act(*w);
                return;
            }
    });
}

TEST(frmreleasenotes, notes_break_at_their_markers_and_the_texts_stay_plain)
{
    test_application();
    const struct
    {
        const char* why;
        std::string notes, shown;
    } cases[] = {
        {"no marker: one paragraph", "Nieuw in 8.1", "Nieuw in 8.1"},
        {"one marker per line", "Nieuw~~Beter~~Sneller", "Nieuw\nBeter\nSneller"},
        {"two markers in a row: an empty line", "Nieuw~~~~Beter", "Nieuw\n\nBeter"},
        {"markup is text", "<b>vet</b>~~&amp;", "<b>vet</b>\n&amp;"},
    };
    for (const auto& c : cases) {
        tarnok::frmreleasenotes w("<i>Wilt u?</i>\nJa of nee", c.notes);
        EXPECT_EQ(w.findChild<QPlainTextEdit*>("notes")->toPlainText().toStdString(), c.shown)
            << c.why;
        EXPECT_TRUE(w.findChild<QPlainTextEdit*>("notes")->isReadOnly());
        auto* question = w.findChild<QLabel*>("question");
        EXPECT_EQ(question->textFormat(), Qt::PlainText);
        EXPECT_EQ(question->text().toStdString(), "<i>Wilt u?</i>\nJa of nee");
        EXPECT_EQ(w.windowTitle().toStdString(), "Controle op updates");
    }
}

TEST(frmreleasenotes, ja_answers_j_and_every_other_way_out_nothing)
{
    test_application();
    const struct
    {
        const char* why;
        std::function<void(QWidget&)> act;
        std::string answer;
    } cases[] = {
        {"Ja", [](QWidget& w) { w.findChild<QPushButton*>("Ja")->click(); }, "J"},
        {"Nee", [](QWidget& w) { w.findChild<QPushButton*>("Nee")->click(); }, ""},
        {"close box", [](QWidget& w) { w.close(); }, ""},
        {"Esc", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, ""},
    };
    for (const auto& c : cases) {
        when_shown(c.act);
        EXPECT_EQ(tarnok::frmreleasenotes::vraag("Wilt u?", "Nieuw"), c.answer) << c.why;
    }
    // "Ja" stands left of "Nee", both at the bottom right.
    tarnok::frmreleasenotes w("Wilt u?", "");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect ja = w.findChild<QPushButton*>("Ja")->geometry();
    const QRect nee = w.findChild<QPushButton*>("Nee")->geometry();
    EXPECT_LT(ja.right(), nee.left());
    EXPECT_EQ(nee.right(), w.width() - 5 - 1);
    EXPECT_EQ(nee.bottom(), w.height() - 5 - 1);
}

struct hulpopafstand : ::testing::Test
{
    QTemporaryDir dir;
    fs::path folder() const { return dir.path().toStdString(); }
    fs::path marker() const { return folder() / "gestart.txt"; }

    // A stand-in of the remote-support tool that writes where it was started.
    void install_tool(const std::string& name)
    {
        const fs::path tool = folder() / name;
        std::ofstream(tool) << "#!/bin/sh\npwd > gestart.txt\n";
        fs::permissions(tool, fs::perms::owner_all);
    }
    bool marker_written() const
    {
        QElapsedTimer t;
        t.start();
        while (!fs::exists(marker()) && t.elapsed() < 5000)
            QTest::qWait(20);
        return fs::exists(marker());
    }
};

TEST_F(hulpopafstand, starts_the_tool_in_the_program_folder_and_closes)
{
    test_application();
    install_tool("support.EXE"); // found without regard to case
    tarnok::frmhulpopafstand w(folder());
    EXPECT_EQ(w.windowTitle().toStdString(), "Hulp op afstand");
    const std::string text = w.findChild<QPlainTextEdit*>("uitleg")->toPlainText().toStdString();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "three lines";
    EXPECT_NE(text.find("Zandrel & Pormis meekijken op uw computer"), std::string::npos);
    when_shown([](QWidget& d) { d.findChild<QPushButton*>("starten")->click(); });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    ASSERT_TRUE(marker_written());
    std::ifstream in(marker());
    std::string where;
    std::getline(in, where);
    EXPECT_EQ(fs::canonical(where), fs::canonical(folder()));
}

// A tool that is missing or does not start left the user waiting for an id in silence.
TEST_F(hulpopafstand, a_tool_that_does_not_start_is_said_with_its_place)
{
    test_application();
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    struct way
    {
        const char* why;
        std::function<void()> setup;
        const char* tool;
    };
    const way ways[] = {
        {"no tool", [] {}, "Support.exe"},
        {"a tool that may not be run",
         [&] {
             install_tool("support.exe");
             fs::permissions(folder() / "support.exe", fs::perms(0644));
         },
         "support.exe"},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.why);
        w.setup();
        prompter.questions.clear();
        prompter.answer(ui::button::ok);
        tarnok::frmhulpopafstand d(folder());
        when_shown([](QWidget& q) { q.findChild<QPushButton*>("starten")->click(); });
        d.exec();
        EXPECT_FALSE(d.isVisible()) << "closed all the same";
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].text,
                  "Hulp op afstand kan niet worden gestart:\r" + (folder() / w.tool).string());
        EXPECT_EQ(prompter.questions[0].title, "Hulp op afstand");
    }
}

TEST_F(hulpopafstand, on_cancel_it_closes_without_starting_the_tool)
{
    test_application();
    install_tool("Support.exe");
    for (auto act : {std::function<void(QWidget&)>(
                         [](QWidget& d) { d.findChild<QPushButton*>("Annuleren")->click(); }),
                     std::function<void(QWidget&)>(
                         [](QWidget& d) { QTest::keyClick(&d, Qt::Key_Escape); })}) {
        tarnok::frmhulpopafstand w(folder());
        when_shown(act);
        EXPECT_EQ(w.exec(), QDialog::Rejected);
    }
    QTest::qWait(300);
    EXPECT_FALSE(fs::exists(marker())) << "cancelled: the tool was not started";
}

} // namespace

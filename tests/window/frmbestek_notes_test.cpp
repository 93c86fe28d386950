// Notes and new provisions on a real document window (offscreen): the context menu's note
// command, Ctrl+Delete on a note row, and the dialog of a new provision.

#include "command_window_fixture.h"

#include "content/forms/frmnieuwebepaling.h"
#include "grid/sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_notes_test : public command_window_test
{
protected:
    // The rows of the part whose key ends in a note code, as "key line text".
    std::vector<std::string> notes(tarnok::frmbestek& w)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (key.ends_with("OA") || key.ends_with("OB") || key.ends_with("OC"))
                out.push_back(key + " " + std::to_string(int(t.get("regelnr").as_number())) + " " +
                              t.get("tekstrtf").as_string());
        }
        return out;
    }
};

TEST_F(frmbestek_notes_test, a_note_is_added_from_the_menu_and_deleted_with_ctrl_delete)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000200", 1);
    run("gcStatehandler.execute2('bestek.aantekeninginvoegen')");
    EXPECT_EQ(notes(w), std::vector<std::string>{"010002OB 10 Notitie:"});
    EXPECT_EQ(text::rtrim(table(w).get("indicatief").as_string()), "010002OB");
    EXPECT_TRUE(w.ischanged());
    tarnok::sheet& g = *w.grid_sheet();
    EXPECT_EQ(g.kolomnr, g.tekstkolom);
    EXPECT_EQ(w.grid().cursor.xpos, 9);

    // In a module without notes the note row under the caret goes, after the question: the
    // inspection plan, generated from the Insert menu, which opens its module, in the view
    // of the item rows (View > Werkbeschrijvingen), which shows the note.
    run("gcStatehandler.execute2('bestek.invoegenkeuringsplan(1)')");
    ASSERT_EQ(w.window_locals().fold_mode, "KEUR");
    w.mychangeview("hoofd- en deficodes");
    go_row(w, "23", "010002OB", 10);
    ui::scripted_prompter script;
    script.answer(ui::button::yes);
    const ui::scoped_prompter installed(script);
    press(w, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text, "Notitie bij bestekspost 010002 verwijderen?");
    EXPECT_TRUE(notes(w).empty());
}

TEST_F(frmbestek_notes_test, a_new_provision_is_asked_in_its_dialog)
{
    tarnok::frmbestek& w = open();
    QTimer answer;
    int asked = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<tarnok::frmnieuwebepaling*>(QApplication::activeModalWidget());
        if (!d) return;
        ++asked;
        EXPECT_EQ(d->windowTitle().toStdString(), "Nieuwe bepaling");
        d->opgbepaling[2]->setChecked(true); // "Paragraaf - 4 cijfers"
        d->txtnummer->setText("0103");
        d->cmdok->click();
    });
    answer.start(20);
    run("gcStatehandler.execute2('bestek.addbepaling')");
    answer.stop();
    EXPECT_EQ(asked, 1);
    xbase::table& t = table(w);
    EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "01030000");
    xbase::position_guard keep(t);
    t.clear_filter();
    std::vector<std::string> rows;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "30")
            rows.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                           text::rtrim(t.get("opmaakcode").as_string()));
    std::sort(rows.begin(), rows.end());
    // The paragraph's two rows; its chapter's title was made as it was missing.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "01030000 L"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "01030000 "), rows.end());
    EXPECT_TRUE(w.ischanged());
}

} // namespace

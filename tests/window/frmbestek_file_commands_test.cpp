#include "open_window_fixture.h"

#include "document/row_plain_text.h"
#include "platform/ui/clipboard/clipboard.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// The head row of main code 711020 as the sample catalogue gives it.
const std::string head_text = "Aanvullen met zand";

class frmbestek_file_commands : public open_window_test
{
protected:
    // Answers the modal windows the command opens: the options dialog with its boxes
    // cleared and OK (or Annuleren), and any other window closed; their captions are kept.
    void answer_dialogs(bool ok)
    {
        auto* timer = new QTimer(window_.get());
        QObject::connect(timer, &QTimer::timeout, [this, timer, ok] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal) return;
            shown_.push_back(modal->windowTitle().toStdString());
            if (modal->objectName() == "frmHerbouwen") {
                for (QCheckBox* c : modal->findChildren<QCheckBox*>())
                    c->setChecked(false);
                modal->findChild<QPushButton*>(ok ? "Command2" : "Command1")->click();
            } else {
                modal->reject();
                timer->stop();
            }
        });
        timer->start(10);
    }
    // Item 010003 from the catalogue and a second paragraph of part 05, then the damage
    // the repair mends: a line break in the item's head row's text, which a paste of
    // several lines at the end of the head row leaves (Enter is refused there, a paste
    // keeps the pasted text's line breaks).
    tarnok::frmbestek& document()
    {
        tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("010003", "711020", {});
            c.insertparagraaf("05");
        });
        go_row(w, "23", "01000300", 0);
        open_cell(w, w.grid_sheet()->tekstkolom);
        w.grid().cursor.xpos = int(text::len(head_text)) + 1;
        ui::clipboard::set_text("\r\nmeer");
        app_->cliptext.clear();
        w.paste();
        w.grid_rtfedit()->flush();
        EXPECT_EQ(head_plain(w), head_text + "\r\nmeer");
        return w;
    }
    // The plain text of item 010003's head row.
    std::string head_plain(tarnok::frmbestek& w)
    {
        go_row(w, "23", "01000300", 0);
        return tarnok::document::row_plain_text(table(w));
    }
    // The damage of the session: the second paragraph of part 05 cut, whose rows stay
    // free in the open document until a save purges them.
    void cut_paragraph(tarnok::frmbestek& w)
    {
        xbase::table& t = table(w);
        go_row(w, "05", "02000000", 1);
        w.selection().myselect(t, w.window_locals(), {}, false, false);
        w.copy("X");
        long free = 0;
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            free += !t.deleted() && text::alltrim(t.get("bestekdeel").as_string()).empty();
        }
        ASSERT_GT(free, 0) << "the cut keeps its rows as free rows";
    }
    long live_rows(xbase::table& t)
    {
        long n = 0;
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (!t.deleted() && !text::alltrim(t.get("bestekdeel").as_string()).empty()) ++n;
        }
        return n;
    }
    std::vector<std::string> shown_;
};

TEST_F(frmbestek_file_commands, the_file_menu_command_repairs_and_shows_the_report)
{
    tarnok::frmbestek& w = document();
    cut_paragraph(w);
    xbase::table& before = table(w);
    const long rows = live_rows(before);
    w.journal()->nieuw("Intypen");
    ASSERT_GT(w.journal()->undonummer, 0);
    answer_dialogs(true);

    const auto result = w.member("bestek")->run("herbouwen");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(shown_, (std::vector<std::string>{"Bestek repareren", "Bestek repareren"}))
        << "the options, then the report";
    xbase::table& t = table(w);
    EXPECT_EQ(t.reccount(), rows) << "the free rows are packed away";
    EXPECT_EQ(t.order(), "zp1");
    go_row(w, "23", "01000300", 0);
    EXPECT_EQ(table(w).get("tekstrtf").as_string(), head_text) << "the head row on one line";
    EXPECT_EQ(w.journal()->undonummer, 0);
}

TEST_F(frmbestek_file_commands, with_direct_access_the_fold_works_on_the_repaired_table)
{
    start_with_settings({.ini = "[module]\ndirectaccess=1\n"});
    tarnok::frmbestek& w = document();
    ASSERT_EQ(table(w).mode(), xbase::open_mode::shared);
    w.mychangeview("inschrijfstaat"); // View > Inschrijvingsstaat: items by their head rows
    answer_dialogs(true);
    ASSERT_TRUE(w.member("bestek")->run("herbouwen").has_value());

    xbase::table& t = table(w);
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    ASSERT_TRUE(t.has_filter());
    EXPECT_EQ(shown_items(w), (std::vector<std::string>{"01000100/0", "01000100/1", "01000200/0",
                                                        "01000200/1", "01000300/0", "01000300/1"}))
        << "the item's text row 2 stays folded away";
}

TEST_F(frmbestek_file_commands, the_bestek_member_forwards_the_1995_conversion)
{
    tarnok::frmbestek& w = document();
    const long count = table(w).reccount();
    prompts_.answer(ui::button::ok);
    ASSERT_TRUE(w.member("bestek")->run("conv2000").has_value());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Dit is geen catalogus 1995 bestek.\rBestek wordt niet geconverteerd.");
    EXPECT_EQ(table(w).reccount(), count) << "a 2010 bestek stays as it is";
}

TEST_F(frmbestek_file_commands, annuleren_leaves_the_document_as_it_was)
{
    tarnok::frmbestek& w = document();
    const long count = table(w).reccount();
    answer_dialogs(false);
    const auto result = w.member("bestek")->run("herbouwen");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(shown_, (std::vector<std::string>{"Bestek repareren"}));
    EXPECT_EQ(table(w).reccount(), count);
    EXPECT_EQ(head_plain(w), head_text + "\r\nmeer");
}

TEST_F(frmbestek_file_commands,
       eigenschappen_opens_the_properties_dialog_and_ok_marks_the_document)
{
    tarnok::frmbestek& w = document();
    w.set_ischanged(false);
    std::vector<std::string> tabs;
    QTimer::singleShot(20, [&tabs] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->objectName(), "frmInfoBestek");
        if (auto* t = modal->findChild<QTabWidget*>("tabs"))
            for (int i = 0; i < t->count(); ++i)
                tabs.push_back(t->tabText(i).toStdString());
        modal->findChild<QPushButton*>("cmdAkkoord")->click();
    });
    ASSERT_TRUE(w.methods().run("eigenschappen").has_value());
    EXPECT_FALSE(tabs.empty());
    EXPECT_EQ(tabs.front(), "Algemeen");
    EXPECT_TRUE(w.ischanged()) << "every OK marks the document changed";
}

} // namespace

// "Koptekst..." on a real document window (offscreen): the menu's command opens the
// header-lines editor on the active window, and what it stores lands in the document.

#include "open_window_fixture.h"

#include "content/forms/frmkopregels.h"
#include "platform/rtf/reader.h"

#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_koptekst_test : public open_window_test
{
};

TEST_F(frmbestek_koptekst_test, the_command_edits_the_header_of_the_active_document)
{
    tarnok::frmbestek& w = open();
    w.set_ischanged(false);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* e = dynamic_cast<tarnok::frmkopregels*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen = true;
        e->rtfkopregels->setPlainText("Kop van het werk");
        prompts_.answer(ui::button::no); // not over the parts' own headers
        e->schrijven();
        e->sluiten();
    });
    ASSERT_TRUE(app_->commands().run("frmkopregels()"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(w.ischanged());
    xbase::table& t = table(w);
    std::string stored;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "00" &&
            text::alltrim(t.get("indicatief").as_string()) == "20010000")
            stored = t.get("tekstrtf").as_string();
    EXPECT_EQ(text::alltrim(rtf::rtf2tekst(stored)), "Kop van het werk");

    // The general bestek file opens protected, and then no editor opens on it.
    tarnok::frmbestek& general = open_as_general_bestek_file();
    ASSERT_TRUE(general.window_locals().isreadonly);
    seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* opened = QApplication::activeModalWidget();
        seen = opened != nullptr;
        if (auto* e = dynamic_cast<tarnok::frmkopregels*>(opened)) e->sluiten();
    });
    ASSERT_TRUE(app_->commands().run("frmkopregels()"));
    QApplication::processEvents();
    EXPECT_FALSE(seen);
}

} // namespace

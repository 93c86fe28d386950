// What a document window the program opens hands its sheet: the program's settings as the
// program read them and the user's auto-correct pairs as the start reads them; and what
// every open window takes when the options change them.
#include "open_window_fixture.h"
#include "options_dialog.h"
#include "window_fixture.h"

#include "app/dialogs/setting_controls.h"
#include "app/procedures/autocorrect.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class program_settings_window : public window_fixture
{
};

TEST_F(program_settings_window, the_sheet_takes_the_programs_settings_and_auto_correct_pairs)
{
    // The pairs as the options' auto-correct page writes them, read as the start reads them.
    const fs::path program = root_ / "programma";
    fs::create_directories(program);
    ASSERT_TRUE(tarnok::write_autocorrect_file(program / "Tarnok.acl", {{"vb", "bijvoorbeeld"}}));
    app_->acl = tarnok::autocorrectie(program, root_ / "geen documenten");
    ASSERT_EQ(app_->acl.size(), 1u);

    app_->doform("bestek1", {make_document("werk").string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    const tarnok::grid_globals& g = w->grid().global;
    EXPECT_EQ(g.acl, app_->acl);
    // The program's defaults, which the grid's own copy does not share.
    EXPECT_TRUE(g.autocorrectie);
    EXPECT_TRUE(g.istariefbedragnietaanpassen);
    EXPECT_TRUE(g.istarieftekstnietaanpassen);
    EXPECT_TRUE(g.defisel);
}

class options_in_open_windows : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        // The user's documents folder, where the auto-correct page writes its list.
        fs::create_directories(root_ / "config");
        std::ofstream(root_ / "config" / "user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"" << docs_.string() << "\"\n";
    }
    // The paragraph text typed in the window as a user types it, as the row keeps it.
    std::string typed_in(tarnok::frmbestek& w, const std::string& words)
    {
        w.window()->activateWindow();
        EXPECT_TRUE(w.Activate());
        write_text(w, "05", "01000000", 1, words);
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(recno_of(w, "05", "01000000", 1));
        return text::rtrim(rtf::rtf2tekst(t.get("tekstrtf").as_string()));
    }
};

TEST_F(options_in_open_windows, every_open_window_follows_the_options_ok_without_reopening)
{
    tarnok::frmbestek& first = open();
    tarnok::frmbestek& second = open();
    // Each window types into its own grid, as two windows of the program do.
    first.set_grid_input(nullptr);
    second.set_grid_input(nullptr);
    const long red = 255;
    ASSERT_NE(first.grid_sheet()->kleurlocked, red);
    ASSERT_TRUE(first.grid().global.istarieftekstnietaanpassen);

    // A user's pair on the auto-correct page, the text lock switched off on the
    // calculation page and the fixed text coloured red on the appearance page, then OK.
    options_dialog options(*app_);
    QTest::keyClicks(&options.on_page<QLineEdit>("pgAutoCorrectie", "txtVervangen"), "vb");
    QTest::keyClicks(&options.on_page<QLineEdit>("pgAutoCorrectie", "txtDoor"), "bijvoorbeeld");
    QTest::mouseClick(&options.on_page<QPushButton>("pgAutoCorrectie", "cmdNieuw"),
                      Qt::LeftButton);
    options.on_page<tarnok::chkdefault>("calculatie", "chkIsTariefTekstNietAanpassen")
        .setChecked(false);
    prompts_.answer_colour(red);
    QTest::mouseClick(&options.on_page<tarnok::shpdefault>("kleuren", "shpfcLockedText"),
                      Qt::LeftButton);
    ASSERT_TRUE(options.ok());

    for (tarnok::frmbestek* w : {&first, &second}) {
        const std::string which = w == &first ? "first window" : "second window";
        EXPECT_EQ(w->grid_sheet()->kleurlocked, red) << which << ": fixed text in red";
        EXPECT_FALSE(w->grid().global.istarieftekstnietaanpassen) << which;
        EXPECT_EQ(typed_in(*w, "een vb "), "een bijvoorbeeld") << which;
    }
}

} // namespace

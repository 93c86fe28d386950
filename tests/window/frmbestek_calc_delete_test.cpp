// Ctrl+Del on build-up lines in a real document window: the question, the line with its
// continuation rows, a whole work package, and undo bringing the rows back.

#include "command_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"
#include "tree_entry_drop.h"

#include "document/locals.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/undo.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// The build-up of item 010002 is made as a user makes it on the sample's master data:
// tariff T100 and work package W100 (T100 and T200 inside) dragged from the explorer, and
// a free package added with Ctrl+M with T300 dragged into it.
class frmbestek_calc_delete : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        open_program_master_data();
    }
    void drop_on_row(tarnok::frmbestek& w, long rec, const std::string& number,
                     const std::string& level)
    {
        ASSERT_GT(rec, 0) << number;
        show_row(w, rec);
        drop_tree_entry(w, app_->global.get(), number, level, y_of(w, rec));
    }
    // The record of the item's first row of this package and main code; 0 without one.
    long line_of(tarnok::frmbestek& w, const std::string& package, const std::string& number)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == "010002CC" &&
                text::alltrim(t.get("wpakket").as_string()) == package &&
                text::alltrim(t.get("hoofdcode").as_string()) == number &&
                t.get("regelnr").as_number() == 1)
                return t.recno();
        return 0;
    }
    static long rows_of(xbase::table& t, const std::string& package, const std::string& number)
    {
        long n = 0;
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == "010002CC" &&
                text::alltrim(t.get("wpakket").as_string()) == package &&
                text::alltrim(t.get("hoofdcode").as_string()) == number)
                ++n;
        return n;
    }
};

TEST_F(frmbestek_calc_delete, lines_and_packages_go_after_yes_and_come_back_with_undo)
{
    tarnok::frmbestek& w = open();
    into_estimate(w, "postnr;posttekst;posthoeveelheid;");
    w.grid_sheet()->bestekdeel = "xx";
    xbase::table& t = table(w);
    const long item = recno_of(w, "23", "01000200", 1);
    drop_on_row(w, item, "T100", "00");
    const long t100 = line_of(w, "", "T100");
    ASSERT_GT(t100, 0) << "the dropped tariff";
    {
        // No writer of this program makes a second row of a build-up line (the editor
        // adds rows to plan lines only); documents of older versions carry them.
        const xbase::position_guard keep(t);
        t.go(t100);
        const xbase::value set = t.get("calcset");
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("23")));
        t.set("indicatief", xbase::value(std::string("010002CC")));
        t.set("regelnr", xbase::value(2.0));
        t.set("hoofdcode", xbase::value(std::string("T100")));
        t.set("calcset", set);
        t.set("tekst", xbase::value(std::string("vervolg")));
    }
    drop_on_row(w, item, "W100", "01");
    ASSERT_GT(line_of(w, "W100", ""), 0) << "the package's head line";
    ASSERT_EQ(rows_of(t, "W100", "T200"), 1) << "the package's own lines";
    show_row(w, line_of(w, "W100", ""));
    press(w, Qt::Key_M, Qt::ControlModifier);
    // Ctrl+M opened the free package's text; it stays empty.
    w.grid_sheet()->startedit("xx");
    const std::string free_package = text::alltrim(t.get("wpakket").as_string());
    ASSERT_FALSE(free_package.empty());
    ASSERT_NE(free_package, "W100");
    drop_on_row(w, line_of(w, free_package, ""), "T300", "00");
    ASSERT_EQ(rows_of(t, free_package, "T300"), 1) << "the tariff in the free package";
    ASSERT_EQ(rows_of(t, "", "T100"), 2);

    const auto before = document_snapshot(t);
    struct key_case
    {
        const char* why;
        std::string package, number;
        ui::button answer;
        long left;
    };
    const key_case cases[] = {{"a line, answered No", "", "T100", ui::button::no, 2},
                              {"a line with its continuation row", "", "T100", ui::button::yes, 0},
                              {"a work package", "W100", "", ui::button::yes, 0}};
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.why);
        ui::scripted_prompter script;
        script.answer(c.answer);
        const ui::scoped_prompter installed(script);
        // The line of the case is the window's current screen line.
        show_row(w, line_of(w, c.package, c.number));
        press(w, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(script.answers_left(), 0u);
        ASSERT_EQ(script.questions.size(), 1u);
        EXPECT_EQ(script.questions[0].title, "Verwijderen");
        EXPECT_EQ(rows_of(t, c.package, c.number), c.left);
    }
    EXPECT_EQ(rows_of(t, "W100", "T200"), 0) << "the package's lines went with its head";
    EXPECT_EQ(rows_of(t, free_package, "T300"), 1) << "another package stays";
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Werkpakket W100 wissen");
    run("gcStatehandler.execute2('undo.maakongedaan')");
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_TRUE(document_snapshot(t) == before);
}

} // namespace

// Ctrl+Del on build-up lines in a real document window: the question, the line with its
// continuation rows, a whole work package, and undo bringing the rows back.

#include "command_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"

#include "document/locals.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/undo.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_calc_delete : public command_window_test
{
protected:
    static void line(xbase::table& t, const std::string& number, double regelnr,
                     const std::string& package, const std::string& kind)
    {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("23")));
        t.set("indicatief", xbase::value(std::string("010002CC")));
        t.set("regelnr", xbase::value(regelnr));
        t.set("hoofdcode", xbase::value(number));
        t.set("wpakket", xbase::value(package));
        t.set("aard_regel", xbase::value(kind));
        t.set("tekst", xbase::value("regel " + number));
        t.set("hoeveelhd", xbase::value(2.0));
        t.set("prijs", xbase::value(3.0));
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
    tarnok::frmbestek& w = open([](xbase::table& t) {
        line(t, "T100", 1, "", "");
        line(t, "T100", 2, "", "");
        line(t, "", 1, "22010a", "W");
        line(t, "T200", 1, "22010a", "");
        line(t, "T300", 1, "220101", "");
    });
    w.mychangefoldmode("CALC");
    w.window_locals().fold_calc = 1;
    w.scope();
    xbase::table& t = table(w);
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
                              {"a work package", "22010a", "", ui::button::yes, 0}};
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.why);
        ui::scripted_prompter script;
        script.answer(c.answer);
        const ui::scoped_prompter installed(script);
        {
            // The line of the case is the window's current screen line.
            t.set_order("zp1");
            for (t.go_top(); !t.eof(); t.skip())
                if (text::alltrim(t.get("indicatief").as_string()) == "010002CC" &&
                    text::alltrim(t.get("wpakket").as_string()) == c.package &&
                    text::alltrim(t.get("hoofdcode").as_string()) == c.number &&
                    t.get("regelnr").as_number() == 1)
                    break;
            ASSERT_FALSE(t.eof());
            const long rec = t.recno();
            tarnok::schermmanager& scm = *w.grid_scm();
            scm.startpagina();
            t.go(rec);
            scm.startpagina();
            scm.set_regelnummer(1);
            ASSERT_EQ(scm.regels[1].recno, rec);
            w.grid().cursor.top = scm.regels[1].y;
            w.grid().cursor.zetcursor();
        }
        press(w, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(script.answers_left(), 0u);
        ASSERT_EQ(script.questions.size(), 1u);
        EXPECT_EQ(script.questions[0].title, "Verwijderen");
        EXPECT_EQ(rows_of(t, c.package, c.number), c.left);
    }
    EXPECT_EQ(rows_of(t, "22010a", "T200"), 0) << "the package's lines went with its head";
    EXPECT_EQ(rows_of(t, "220101", "T300"), 1) << "another package stays";
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Werkpakket 22010a wissen");
    run("gcStatehandler.execute2('undo.maakongedaan')");
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_TRUE(document_snapshot(t) == before);
}

} // namespace

#include "open_window_fixture.h"

#include "platform/rtf/reader.h"
#include "platform/ui/clipboard/clipboard.h"
#include "window/journal/undo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_clipboard : public open_window_test
{
protected:
    // What another program leaves on the clipboard.
    static void other_client(const QByteArray& rtf, const QString& plain)
    {
        auto* data = new QMimeData;
        if (!rtf.isEmpty()) data->setData("text/rtf", rtf);
        if (!plain.isEmpty()) data->setText(plain);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The editor pastes into the text column of the item's second text row.
    tarnok::frmbestek& in_text_column()
    {
        tarnok::frmbestek& w = open();
        go_row(w, "23", "01000100", 2);
        tarnok::sheet& g = *w.grid_sheet();
        g.kolomnr = g.invoerkolomnr = g.tekstkolom;
        return w;
    }
};

TEST_F(frmbestek_clipboard, text_of_another_program_is_pasted_at_the_caret)
{
    struct case_
    {
        const char* name;
        QByteArray rtf;
        QString plain;
        std::string pasted;
    };
    const case_ cases[] = {
        {"rich text, taken as the dialog's plain choice", "{\\rtf1\\ansi Vet {\\b woord}}",
         "anders", "text Vet woord"},
        {"plain text only", {}, "Gewone tekst", "text Gewone tekst"},
        {"garbled rich text: the plain text instead", "geen rtf", "Leesbaar", "text Leesbaar"},
    };
    tarnok::frmbestek& w = in_text_column();
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        input_.calls.clear();
        other_client(c.rtf, c.plain);
        const int steps = w.journal()->undonummer;
        w.line_editor()->selectieplakken();
        EXPECT_EQ(input_.calls, std::vector<std::string>{c.pasted});
        EXPECT_EQ(w.journal()->undonummer, steps + 1);
        EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Tekst plakken");
    }
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(frmbestek_clipboard, the_programs_own_copy_is_pasted_formatted)
{
    tarnok::frmbestek& w = in_text_column();
    app_->cliptext = "{\\rtf1\\ansi Eigen {\\i tekst}}";
    // Copied by the program itself: the clipboard holds its plain form.
    other_client({}, "Eigen tekst");
    w.line_editor()->selectieplakken();
    EXPECT_EQ(input_.calls, std::vector<std::string>{"text " + app_->cliptext});
}

TEST_F(frmbestek_clipboard, an_oversized_text_is_pasted_bounded_and_an_empty_one_changes_nothing)
{
    tarnok::frmbestek& w = in_text_column();
    // Rich text beyond the bound is not read; the plain text is cut to the bound.
    const QString huge(static_cast<int>(ui::clipboard::max_bytes) + 100, QChar('x'));
    other_client(QByteArray("{\\rtf1 ") + huge.toLatin1() + "}", huge);
    w.line_editor()->selectieplakken();
    ASSERT_EQ(input_.calls.size(), 1u);
    EXPECT_EQ(input_.calls[0].size(), std::string("text ").size() + ui::clipboard::max_bytes);

    input_.calls.clear();
    const int steps = w.journal()->undonummer;
    QGuiApplication::clipboard()->clear();
    w.line_editor()->selectieplakken();
    EXPECT_TRUE(input_.calls.empty());
    EXPECT_EQ(w.journal()->undonummer, steps);
}

TEST_F(frmbestek_clipboard, a_selection_copied_from_a_line_goes_on_the_clipboard_plain_and_rich)
{
    struct copy_case
    {
        const char* type;
        bool fixed;          // the estimate is fixed
        bool on_clipboard;   // the selection reached the clipboard
        const char* left;    // the line's text afterwards
        const char* message; // what was said, "" nothing
    };
    const copy_case cases[] = {
        {"C", false, true, "Eerste regel van de paragraaf", ""},
        {"C", true, true, "Eerste regel van de paragraaf", ""},
        {"X", true, false, "Eerste regel van de paragraaf", "Dit bestek is gefixeerd."},
        {"X", false, true, "Eerste", ""},
    };
    tarnok::frmbestek& w = open();
    ASSERT_TRUE(w.window_locals().s_tari_aut) << "a new document opens not fixed";
    xbase::table& t = table(w);
    write_text(w, "05", "01000000", 1, "Eerste regel van de paragraaf");
    for (const copy_case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.fixed ? " fixed" : ""));
        go_row(w, "05", "01000000", 1);
        const long row = t.recno();
        tarnok::sheet& g = *w.grid_sheet();
        g.kolomnr = g.invoerkolomnr = g.tekstkolom;
        if (c.fixed == w.window_locals().s_tari_aut) fix_estimate(w, c.fixed);
        other_client({}, "van een ander");
        app_->cliptext.clear();
        prompts_.questions.clear();
        if (*c.message) prompts_.answer(ui::button::ok);
        // "regel van de paragraaf" selected by keys: the caret after "Eerste ", then
        // Shift+End.
        press(w, Qt::Key_Home);
        for (int i = 0; i < 7; ++i)
            press(w, Qt::Key_Right);
        press(w, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_NE(w.grid().cursor.sellength, 0);

        const auto result = w.member("bestek")->run(std::string("copy('") + c.type + "')");
        ASSERT_TRUE(result.has_value());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        if (c.on_clipboard) {
            EXPECT_EQ(data->text().toStdString(), "regel van de paragraaf");
            const std::string rich = data->data("text/rtf").toStdString();
            EXPECT_TRUE(rtf::is_rtf(rich)) << rich;
            EXPECT_EQ(text::alltrim(rtf::rtf2tekst(rich)), "regel van de paragraaf");
            EXPECT_EQ(data->data("Rich Text Format").toStdString(), rich);
            EXPECT_EQ(app_->cliptext, rich) << "the program's own copy, pasted formatted";
        } else {
            EXPECT_EQ(data->text().toStdString(), "van een ander");
            EXPECT_TRUE(app_->cliptext.empty());
        }
        // Leaving the line stores its edited text.
        press(w, Qt::Key_Down);
        t.go(row);
        EXPECT_EQ(text::rtrim(rtf::rtf2tekst(t.get("tekstrtf").as_string())), c.left);
        if (*c.message) {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text, c.message);
        } else {
            EXPECT_TRUE(prompts_.questions.empty());
        }
    }
}

} // namespace

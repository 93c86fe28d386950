#include "open_window_fixture.h"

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

} // namespace

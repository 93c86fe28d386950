// Search, replace and go to in a real document window: page breaks, capitals, the view
// filter, one replacement per click, and the near seek of a jump.

#include "command_window_fixture.h"
#include "definitive_administration.h"
#include "tests/window/journal/journal_fixture.h"

#include "content/bestek_content.h"
#include "document/row_plain_text.h"
#include "platform/rtf/reader.h"
#include "platform/ui/scripted_prompter.h"
#include "window/frmzoek.h"
#include "window/journal/undo.h"
#include "window/search/search_rows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// Types into a field as the user does: every key an edit.
void type_into(QLineEdit& field, const std::string& letters)
{
    for (char c : letters) {
        field.insert(QString(QChar(c)));
        emit field.textEdited(field.text());
    }
}

class frmbestek_search : public command_window_test
{
protected:
    // The fixture document with a second paragraph of part 05, its first row marked as a
    // page break by Ctrl+Enter on the paragraph's head, the first paragraph's words typed,
    // and a free item 010003 whose text the new-item command takes as given.
    tarnok::frmbestek& open_with_words()
    {
        tarnok::frmbestek& w = open();
        auto& c = dynamic_cast<tarnok::bestek_content&>(*w.content());
        c.insertparagraaf("05");
        c.insertbestekspost("010003", "711099", "ontgraven hier en ontgraven daar");
        write_text(w, "05", "01000000", 1, "Over de pagina");
        write_text(w, "05", "02000000", 0, "Nieuwe bladzijde");
        go_row(w, "05", "02", 0);
        press(w, Qt::Key_Return, Qt::ControlModifier, "\n");
        return w;
    }
    // The selection of the window: row text, start and length.
    std::string selected(tarnok::frmbestek& w)
    {
        const tarnok::tekstcursor& c = w.grid().cursor;
        if (c.selrecno <= 0) return "(geen)";
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(c.selrecno);
        return tarnok::document::row_plain_text(t) + " @" + std::to_string(c.selstart) + "+" +
               std::to_string(c.sellength);
    }
};

TEST_F(frmbestek_search, searches_find_page_breaks_capitals_and_the_next_occurrence)
{
    tarnok::frmbestek& w = open_with_words();
    xbase::table& t = table(w);
    ui::scripted_prompter script;
    script.answer(ui::button::ok);
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    go_row(w, "21", "01000000", 1);

    bool from_start = true;
    EXPECT_TRUE(w.zoeken("  pagina ", from_start));
    EXPECT_FALSE(from_start) << "a hit goes on from the cursor";
    // The paragraph's title row, in capitals as its title is kept.
    EXPECT_EQ(tarnok::document::row_plain_text(t), "NIEUWE BLADZIJDE")
        << "the page break, not the word";

    // Capitals or not, every occurrence in document order, two of them in one row; then
    // nothing more: said, and the caret's row stays.
    from_start = true;
    std::vector<std::string> hits;
    for (const char* wanted = "ONTGRAVEN"; hits.size() < 10 && w.zoeken(wanted, from_start);
         wanted = "ontgraven")
        hits.push_back(selected(w));
    EXPECT_EQ(hits, (std::vector<std::string>{
                        "Ontgraven van proefgrond @0+9",
                        "Ontgraven van grond in den droge, volgens tekening {.....}. @0+9",
                        "ontgraven grond in depot zetten binnen het werk @0+9",
                        "ontgraven hier en ontgraven daar @0+9",
                        "ontgraven hier en ontgraven daar @18+9",
                        "ontgraven hier en ontgraven daar @0+9",
                        "ontgraven hier en ontgraven daar @18+9"}));
    const long here = t.recno();
    EXPECT_FALSE(w.zoeken("ontgraven", from_start));
    ASSERT_EQ(script.questions.size(), 2u);
    EXPECT_EQ(script.questions[0].text, "Het doorzoeken is voltooid.");
    EXPECT_EQ(script.questions[0].title, "Zoeken");
    EXPECT_EQ(t.recno(), here);
    // Blanks only: nothing happens.
    EXPECT_FALSE(w.zoeken("   ", from_start));
    EXPECT_EQ(script.questions.size(), 2u);
}

TEST_F(frmbestek_search, the_view_filter_holds_during_a_search)
{
    tarnok::frmbestek& w = open_with_words();
    xbase::table& t = table(w);
    go_row(w, "21", "01000000", 1);
    t.set_filter([&t] { return text::rtrim(t.get("indicatief").as_string()) != "01000300"; });
    ui::scripted_prompter script;
    script.answer(ui::button::ok);
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    // The catalogue item's occurrences are found, the hidden free item's not.
    bool from_start = true;
    int hits = 0;
    while (hits < 10 && w.zoeken("ontgraven", from_start))
        ++hits;
    EXPECT_EQ(hits, 3);
    EXPECT_FALSE(w.zoeken("daar", from_start));
    EXPECT_EQ(script.questions.size(), 2u);
    t.clear_filter();
}

TEST_F(frmbestek_search, one_replacement_per_click_in_its_own_undo_step)
{
    tarnok::frmbestek& w = open_with_words();
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    // The words typed while the document was made are steps of their own.
    const int typed = w.journal()->undonummer;
    go_row(w, "23", "01000200", 1);
    bool from_start = false;
    ASSERT_TRUE(w.zoeken("ontgraven", from_start));
    ASSERT_EQ(selected(w), "ontgraven hier en ontgraven daar @0+9");
    EXPECT_TRUE(w.vervangen(" afgraven ", "ontgraven", from_start));
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        bool seen = false;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "01000300" &&
                t.get("regelnr").as_number() == 0) {
                EXPECT_EQ(rtf::rtf2tekst(t.get("tekstrtf").as_string()),
                          "afgraven hier en ontgraven daar");
                seen = true;
            }
        EXPECT_TRUE(seen);
    }
    // The search went on to the occurrence that is left.
    EXPECT_EQ(w.grid().cursor.selstart, 17);
    bool captioned = false;
    for (int n = 1; n <= w.journal()->undonummer; ++n)
        captioned = captioned || w.journal()->caption(n) == "Tekst vervangen";
    EXPECT_TRUE(captioned);
    // Without a selection nothing is replaced; the search still goes on.
    w.grid().cursor.sellength = 0;
    w.grid().cursor.selrecno = 0;
    ui::scripted_prompter script;
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    const int steps = w.journal()->undonummer;
    w.vervangen("afgraven", "nergens", from_start);
    EXPECT_EQ(w.journal()->undonummer, steps);
    while (w.journal()->undonummer > typed)
        run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_search, go_to_seeks_near_and_the_lists_hold_items_and_paragraphs)
{
    tarnok::frmbestek& w = open_with_words();
    xbase::table& t = table(w);
    w.ganaar_key("23", "01000150");
    EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "01000200");
    EXPECT_EQ(t.get("regelnr").as_number(), 1);
    const long here = t.recno();
    w.ganaar_key("23", "geen");
    EXPECT_EQ(t.recno(), here) << "a key without a number jumps nowhere";

    const tarnok::search::goto_lists lists = tarnok::search::vulcombos(t, w.window_locals());
    EXPECT_NE(std::find(lists.items.begin(), lists.items.end(), "010003"), lists.items.end());
    ASSERT_GE(lists.paragraphs.size(), 3u);
    EXPECT_EQ(lists.paragraphs[0],
              (std::pair<std::string, long>{"Vrije gedeelte voor bestek", 5}));
    EXPECT_EQ(lists.paragraphs[1], (std::pair<std::string, long>{"  01", 501}));
    EXPECT_EQ(tarnok::search::paragraph_key(501), "0501");
}

TEST_F(frmbestek_search, the_dialog_keeps_its_two_fields_as_one_and_goes_on_from_the_hit)
{
    tarnok::frmbestek& w = open_with_words();
    xbase::table& t = table(w);
    go_row(w, "21", "01000000", 1);
    tarnok::frmzoek dialog(w, "V", "afgraven");
    EXPECT_EQ(dialog.pageframe->currentIndex(), 1);
    EXPECT_EQ(dialog.txtvervang->text().toStdString(), "afgraven");
    EXPECT_TRUE(dialog.cmdvervangen->isEnabled());
    dialog.txtzoek2->setText("");
    type_into(*dialog.txtzoek2, "ontgraven");
    EXPECT_EQ(dialog.txtzoek->text().toStdString(), "ontgraven");
    dialog.optbegin->click();
    EXPECT_TRUE(dialog.optbegin2->isChecked());
    dialog.zoeken();
    EXPECT_EQ(selected(w), "Ontgraven van proefgrond @0+9");
    EXPECT_TRUE(dialog.optcursor->isChecked() && dialog.optcursor2->isChecked());

    // The go-to page jumps to the item chosen and closes.
    dialog.pageframe->setCurrentIndex(2);
    dialog.cbobestekspost->setCurrentText("010003");
    dialog.zoeken();
    EXPECT_EQ(text::rtrim(t.get("indicatief").as_string()), "01000300");
    EXPECT_FALSE(dialog.isVisible());

    // Under a definitive administration the replace page is not offered.
    ASSERT_TRUE(into_definitive_administration(w, answer_properties_));
    w.mychangefoldmode("BSTK");
    tarnok::frmzoek blocked(w, "V");
    EXPECT_FALSE(blocked.pageframe->isTabEnabled(1));
    EXPECT_EQ(blocked.pageframe->currentIndex(), 0);
}

// The go-to page opens on "Bestekspost:", also when the document has provisions to list;
// what the user types in a list still picks that list.
TEST_F(frmbestek_search, the_go_to_page_opens_on_the_item_list)
{
    tarnok::frmbestek& w = open();
    add_provisions(w);
    tarnok::frmzoek dialog(w, "G");
    ASSERT_GE(dialog.cbobepaling->count(), 2);
    EXPECT_TRUE(dialog.optpost->isChecked());
    EXPECT_FALSE(dialog.optbepaling->isChecked());
    dialog.cbobepaling->setCurrentText("0101");
    EXPECT_TRUE(dialog.optbepaling->isChecked());
    dialog.cbobestekspost->setCurrentText("010002");
    EXPECT_TRUE(dialog.optpost->isChecked());
}

// The window command of the Edit menu's search items: one dialog at a time, on the page
// of its letter.
TEST_F(frmbestek_search, the_window_command_opens_one_dialog_on_the_page_of_its_letter)
{
    tarnok::frmbestek& w = open_with_words();
    auto dialogs = [] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<tarnok::frmzoek*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<tarnok::frmzoek*>(top); d && d->isVisible())
                out.push_back(d);
        return out;
    };
    for (const auto& [command, page] :
         {std::pair{"zoeken('V')", 1}, std::pair{"zoeken('G')", 2}, std::pair{"zoeken", 0}}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(w.methods().run(command).has_value());
        const auto open = dialogs();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->pageframe->currentIndex(), page);
    }
    dialogs()[0]->close();
    EXPECT_TRUE(dialogs().empty());
}

} // namespace

// The spelling check, the symbol table and the document font on a real document window:
// a small hunspell dictionary of the test's own, the reported word selected in the
// window, a replacement pasted once, ignored and added words, the symbol labels, and the
// font rewritten in the rows the view shows.

#include "../app/program/document_rows.h"
#include "../grid/exchange_document.h"
#include "command_window_fixture.h"

#include "app/procedures/questions.h"
#include "app/windows/list_controls.h"
#include "platform/rtf/reader.h"
#include "platform/ui/scripted_prompter.h"
#include "window/frmlettertype.h"
#include "window/frmspelling.h"
#include "window/frmsymbool.h"
#include "window/journal/undo.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace window_test;

class frmbestek_spelling : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        dict_ = root_ / "dict";
        fs::create_directories(dict_);
        std::ofstream(dict_ / "sscedu.aff")
            << "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n";
        const char* words[] = {"eerste", "regel",      "van",       "de",        "paragraaf",
                               "tweede", "algemene",   "grondwerk", "ontgraven", "tot",
                               "m",      "straatwerk", "tekst",     "is",        "goed",
                               "hier",   "staat",      "iets",      "fout",      "fuut",
                               "nog",    "een"};
        std::ofstream dic(dict_ / "sscedu.dic");
        dic << std::size(words) << "\n";
        for (const char* w : words)
            dic << w << "\n";
    }

    // A client's bestek read in: paragraph 01 of part 05 and item 010001 whose fixed lines
    // follow the catalogue, its last one a fill-in field alone with an unknown word, as a
    // full RAW catalogue has them (the shipped one has none); then three paragraphs of
    // part 05 as the paragraph command adds them, a line of each typed (a doubled word in
    // the second, the same unknown word in the first and the last).
    tarnok::frmbestek& open_with_errors()
    {
        std::vector<std::string> body;
        for (const char* line : {"000", "001"})
            body.push_back(
                raw_text_record({{1, "0501000000"}, {11, line}, {14, "00"}, {81, "1"}}));
        const char* item[][2] = {{"00", "Ontgraven van proefgrond"},
                                 {"01", "Ontgraven van grond in den droge, volgens tekening"},
                                 {"02", "Verrekening naar het profiel van ontgraving."},
                                 {"03", "{fuot}"}};
        for (const auto& [line, words] : item)
            body.push_back(client_item_line("01000100", line, "0", words));
        tarnok::frmbestek& w = open_received("werk", [&body](const fs::path& bst) {
            read_raw_text_document_as(bst, client_bestek_2005_file(body));
            write_through_content(bst, SAMPLE_DATA_DIR,
                                  [](tarnok::bestek_content& c, xbase::table&) {
                                      for (int n = 0; n < 3; ++n)
                                          c.insertparagraaf("05");
                                  });
        });
        // A client's bestek opens in the estimate; the user goes to the bestek.
        w.mychangefoldmode("BSTK");
        const char* lines[] = {"De tekts is goed", "hier staat staat iets", "nog een tekts"};
        for (int n = 0; n < 3; ++n)
            write_text(w, "05", paragraphs[n], 1, lines[n]);
        return w;
    }
    static constexpr const char* paragraphs[] = {"02000000", "03000000", "04000000"};

    tarnok::spelling_places places() const
    {
        tarnok::spelling_places p;
        p.data_folder = dict_;
        p.program_folder = root_ / "program";
        p.v_isbestek = false;
        p.zoek_vervang = &app_->global->zoek_vervang;
        return p;
    }

    std::string row_text(tarnok::frmbestek& w, long recno)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(recno);
        return text::rtrim(rtf::rtf2tekst(t.get("tekstrtf").as_string()));
    }

    std::string selected(tarnok::frmbestek& w)
    {
        const tarnok::tekstcursor& c = w.grid().cursor;
        if (c.selrecno <= 0) return "(geen)";
        return text::substr(row_text(w, c.selrecno), c.selstart + 1, c.sellength);
    }

    fs::path dict_;
};

TEST_F(frmbestek_spelling, the_check_walks_forward_selects_words_and_changes_them_once)
{
    tarnok::frmbestek& w = open_with_errors();
    // The catalogue's own line, fixed and not beginning with a fill-in field, has words the
    // dictionary lacks.
    const long fixed = recno_of(w, "23", "01000100", 1);
    const std::string fixed_text = row_text(w, fixed);
    go_row(w, "05", "01000000", 1);
    tarnok::frmspelling f(w, places());
    // "tekts" is the first unknown word from the caret on: selected in the window.
    EXPECT_EQ(f.txtNiet->text().toStdString(), "tekts");
    EXPECT_EQ(f.lblNiet->text().toStdString(), "Niet in woordenlijst:");
    EXPECT_EQ(f.cmdWijzigen->text().toStdString(), "Wijzigen");
    const long first = recno_of(w, "05", paragraphs[0], 1);
    EXPECT_EQ(f.currrecno, first);
    EXPECT_EQ(selected(w), "tekts");
    ASSERT_GT(f.lstSuggesties->count(), 0);
    EXPECT_EQ(f.txtWijzigen->text().toStdString(), "tekst") << "the first suggestion";

    const int steps = w.journal()->undolaatste;
    f.wijzigen();
    EXPECT_EQ(row_text(w, first), "De tekst is goed") << "pasted once";
    EXPECT_EQ(app_->global->zoek_vervang, "tekst");
    EXPECT_EQ(w.journal()->undolaatste, steps + 1) << "the paste's own undo step";

    // The doubled word: "Wissen" without a replacement field, and it leaves the line.
    EXPECT_EQ(f.txtNiet->text().toStdString(), "staat");
    EXPECT_EQ(f.cmdWijzigen->text().toStdString(), "Wissen");
    EXPECT_EQ(f.lblNiet->text().toStdString(), "Dubbel woord:");
    EXPECT_TRUE(f.txtWijzigen->isHidden());
    EXPECT_EQ(f.lstSuggesties->count(), 0);
    const long second = recno_of(w, "05", paragraphs[1], 1);
    f.wijzigen();
    EXPECT_EQ(row_text(w, second), "hier staat iets");

    // Ignored: the same word in a later line is no longer reported; then the line of a
    // fixed item row that begins with a fill-in field, not the one that does not.
    EXPECT_EQ(f.txtNiet->text().toStdString(), "tekts");
    EXPECT_EQ(f.currrecno, recno_of(w, "05", paragraphs[2], 1));
    f.negeren();
    EXPECT_EQ(f.txtNiet->text().toStdString(), "fuot");
    EXPECT_EQ(f.currrecno, recno_of(w, "23", "01000100", 3));
    // "Wijzigen" with an empty replacement deletes the word.
    f.txtWijzigen->clear();
    f.wijzigen();
    EXPECT_EQ(row_text(w, recno_of(w, "23", "01000100", 3)), "{}");
    // The end: empty fields, back on the row the last search started from.
    EXPECT_TRUE(f.txtNiet->text().isEmpty());
    EXPECT_TRUE(f.txtWijzigen->text().isEmpty());
    EXPECT_EQ(table(w).recno(), recno_of(w, "23", "01000100", 3));
    EXPECT_EQ(row_text(w, fixed), fixed_text);
}

TEST_F(frmbestek_spelling, a_word_added_is_written_to_the_user_dictionary_made_when_missing)
{
    tarnok::frmbestek& w = open_with_errors();
    // A row the view hides is not checked.
    xbase::table& t = table(w);
    const long hidden = recno_of(w, "05", paragraphs[0], 1);
    t.set_filter([&t, hidden] { return t.recno() != hidden; });
    go_row(w, "05", "01000000", 1);
    const fs::path user = dict_ / "userdic.tlx";
    ASSERT_FALSE(fs::exists(user));
    {
        tarnok::frmspelling f(w, places());
        EXPECT_EQ(f.txtNiet->text().toStdString(), "staat");
        f.negeren();
        EXPECT_EQ(f.txtNiet->text().toStdString(), "tekts");
        EXPECT_EQ(f.currrecno, recno_of(w, "05", paragraphs[2], 1));
        f.toevoegen();
        EXPECT_EQ(f.txtNiet->text().toStdString(), "fuot");
    }
    std::ifstream in(user);
    std::string words((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(words.find("tekts"), std::string::npos);
    t.clear_filter();

    // A later check accepts the added word.
    go_row(w, "05", "01000000", 1);
    tarnok::frmspelling again(w, places());
    EXPECT_EQ(again.txtNiet->text().toStdString(), "staat");
    again.negeren();
    EXPECT_EQ(again.txtNiet->text().toStdString(), "fuot");
}

TEST_F(frmbestek_spelling, without_the_control_the_command_says_so)
{
    tarnok::frmbestek& w = open_with_errors();
    app_->global->wspell = false;
    ui::scripted_prompter script;
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    run("gcStatehandler.execute2('spelling')");
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text, "De spellingcontrole is niet geïnstalleerd.");
    EXPECT_EQ(script.questions[0].title, "Spelling");
    EXPECT_EQ(script.questions[0].code, 48);
    (void)w;
}

TEST_F(frmbestek_spelling, symbol_labels_and_the_insert_at_the_caret)
{
    struct label_case
    {
        int row, column;
        int code;
        const char* label;
    };
    const label_case cases[] = {
        {1, 1, 32, "Toetsaanslag: Spatiebalk"},
        {4, 11, 126, "Toetsaanslag: ~"},
        {4, 12, 127, "Toetsaanslag: Alt+0127"},
        {8, 28, 255, "Toetsaanslag: Alt+0255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tarnok::frmsymbool::code_of(c.row, c.column), c.code);
        EXPECT_EQ(tarnok::frmsymbool::keystroke(c.row, c.column), c.label);
    }

    tarnok::frmbestek& w = open_with_errors();
    go_row(w, "23", "01000100", 2);
    tarnok::sheet& g = *w.grid_sheet();
    g.kolomnr = g.tekstkolom;
    w.grid().cursor.xpos = 1;
    tarnok::frmsymbool form(&w);
    EXPECT_TRUE(form.cmdInvoegen->isEnabled());
    form.choose(8, 28);
    EXPECT_EQ(form.lblToetsaanslag->text().toStdString(), "Toetsaanslag: Alt+0255");
    form.choose(2, 6); // "A"
    input_.calls.clear();
    const int steps = w.journal()->undonummer;
    form.invoegen();
    // Pasted at the caret through the line editor, without its paste question.
    EXPECT_EQ(input_.calls, std::vector<std::string>{"text A"});
    EXPECT_EQ(w.journal()->undonummer, steps + 1);
    EXPECT_TRUE(w.line_editor()->plakkeuze);
    const std::string after = row_text(w, recno_of(w, "23", "01000100", 2));
    input_.calls.clear();

    // Another column, or no document window: the insert is off and does nothing.
    g.kolomnr = g.tekstkolom == 1 ? 2 : 1;
    tarnok::frmsymbool elsewhere(&w);
    EXPECT_FALSE(elsewhere.cmdInvoegen->isEnabled());
    elsewhere.choose(3, 3);
    elsewhere.invoegen();
    EXPECT_TRUE(input_.calls.empty());
    EXPECT_EQ(row_text(w, recno_of(w, "23", "01000100", 2)), after);
    tarnok::frmsymbool none(nullptr);
    EXPECT_FALSE(none.cmdInvoegen->isEnabled());
    EXPECT_EQ(none.fcSymbolen->item(0, 0)->font().family().toStdString(),
              QFont("Arial").family().toStdString());
}

TEST_F(frmbestek_spelling, the_font_rewrites_the_shown_rows_and_the_code_page_waits_for_ok)
{
    tarnok::frmbestek& w = open_with_errors();
    xbase::table& t = table(w);
    write_text(w, "05", "01000000", 1, "Eerste regel");
    const long hidden = recno_of(w, "05", paragraphs[1], 1);
    const std::string hidden_rtf = [&] {
        const xbase::position_guard keep(t);
        t.go(hidden);
        return t.get("tekstrtf").as_string();
    }();
    t.set_filter([&t, hidden] { return t.recno() != hidden; });
    w.window_locals().fontsize23 = 14;
    go_row(w, "05", "01000000", 1);
    const long before = t.recno();
    const std::uint8_t mark = t.code_page();
    {
        tarnok::frmlettertype form(w, true);
        form.choose_code_page = [](int) { return std::optional<int>(1250); };
        form.lookup_code_page();
        EXPECT_EQ(form.txtCodePage2->text().toStdString(), "1250");
        EXPECT_EQ(t.code_page(), mark) << "not before OK";
        form.reject();
    }
    EXPECT_EQ(t.code_page(), mark) << "cancelled";

    tarnok::frmlettertype form(w, true);
    EXPECT_EQ(form.txtCodePage2->text().toStdString(), "1252");
    EXPECT_EQ(form.fontname->currentText().toStdString(), w.fontname());
    ASSERT_GE(form.fontname->findText("Liberation Serif"), 0);
    form.fontname->setCurrentIndex(form.fontname->findText("Liberation Serif"));
    form.fontsize->setCurrentText("12");
    form.choose_code_page = [](int) { return std::optional<int>(1250); };
    form.lookup_code_page();
    w.set_ischanged(false);
    form.ok();
    EXPECT_EQ(w.fontname(), "Liberation Serif");
    EXPECT_EQ(w.fontsize(), 12);
    EXPECT_EQ(w.window_locals().fontsizeoverig, 12);
    EXPECT_EQ(w.window_locals().fontsize23, 12) << "both sizes equal";
    EXPECT_TRUE(w.ischanged());
    EXPECT_EQ(t.recno(), before) << "the row before";
    t.clear_filter();
    for (const long r : {recno_of(w, "05", "01000000", 1), recno_of(w, "23", "01000100", 1)}) {
        t.go(r);
        const std::string rtf = t.get("tekstrtf").as_string();
        EXPECT_EQ(text::left(rtf, 5), "{\\rtf") << "plain text stored back as rich text";
        EXPECT_NE(rtf.find("Liberation Serif"), std::string::npos);
        EXPECT_NE(rtf.find("\\fs24"), std::string::npos);
    }
    t.go(hidden);
    EXPECT_EQ(t.get("tekstrtf").as_string(), hidden_rtf) << "a hidden row keeps its font";
    EXPECT_EQ(tarnok::code_page_number(t.code_page()), 1250);
    // The mark reads back from the file.
    t.flush();
    const fs::path copy = root_ / "codepage.dbf";
    fs::copy_file(t.path(), copy);
    fs::copy_file(fs::path(t.path()).replace_extension(".fpt"), root_ / "codepage.fpt");
    xbase::session s;
    EXPECT_EQ(tarnok::code_page_number(s.open(copy, "CP").code_page()), 1250);
}

} // namespace

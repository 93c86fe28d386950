// Paragraph and provision numbers: the numbers shown, the checks of a typed number, the
// renumbering with its undo step, and a provision move that cuts only what was copied.
#include "../../general_bestek_file.h"
#include "../../quiet_content_window.h"
#include "../exchange_document.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/typed_item.h"
#include "dropped_lines.h"
#include "figure_columns_fixture.h"
#include "grid/columns/all_columns.h"
#include "grid/columns/text_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using tarnok::kolom;

class numbering_window : public column_window
{
public:
    using column_window::column_window;
    int omnummervraag(const std::string& question) override
    {
        questions.push_back(question);
        return answer;
    }
    // The window's own drop of lines: the rows copied to the new number.
    bool oledragdrop(const std::string& drag) override
    {
        calls.push_back("drop " + drag);
        return lines.drop(drag);
    }
    void cut() override { calls.push_back("cut"); }
    int answer = 0;
    std::vector<std::string> questions;
    dropped_lines lines{*this};
};

class numbering_fixture : public cell_fixture<numbering_window>
{
public:
    // A new bestek whose rows `write` adds.
    explicit numbering_fixture(const std::function<void(numbering_window&)>& write)
    {
        // Every column class, as the program registers them at start-up.
        tarnok::register_all_columns();
        write(w);
        make_sheet();
        answer = ui::button::yes;
    }
    // A document the program read, its settings read as the window's opening reads them;
    // rows `write` adds.
    explicit numbering_fixture(const std::filesystem::path& document,
                               const std::function<void(numbering_window&)>& write = {})
        : cell_fixture<numbering_window>(document)
    {
        tarnok::register_all_columns();
        if (write) write(w);
        make_sheet();
        answer = ui::button::yes;
    }
};

// Paragraphs 01 to `last` of part 10 as "Paragraaf toevoegen" adds them, one after another,
// the caret on item 010010 typed before.
void add_paragraphs(numbering_window& w, int last)
{
    tarnok::document::write_new_item(w.document_table(), "010010", "");
    quiet_content_window view;
    tarnok::bestek_content content(w.session(), w.host, w.getlocals(), view);
    for (int n = 1; n <= last; ++n)
        content.insertparagraaf("10");
}

// Each chapter added by "Hoofdstuk toevoegen", then after each the provisions of `levels`
// by their insert command, one after another; the caret on item 010010 typed before.
void add_provisions(numbering_window& w, const std::vector<std::string>& chapters,
                    const std::vector<int>& levels)
{
    tarnok::document::write_new_item(w.document_table(), "010010", "");
    quiet_content_window view;
    tarnok::bestek_content content(w.session(), w.host, w.getlocals(), view);
    for (const std::string& chapter : chapters) {
        if (!content.insertbepaling(chapter, "")) throw std::logic_error("no chapter " + chapter);
        for (int level : levels)
            if (!content.insertbepaling(level)) throw std::logic_error("a provision was refused");
    }
}

TEST(paragraph_number, shows_the_number_of_its_part)
{
    struct shown_case
    {
        const char* part;
        const char* ind;
        const char* shown;
    };
    const std::vector<shown_case> cases{{"10", "09000000", "09"},  {"44", "03020100", "3.2.1"},
                                        {"44", "03020000", "3.2"}, {"44", "03000000", "3"},
                                        {"48", "01000000", "A"},   {"48", "01020100", "2.1"},
                                        {"68", "02020000", "2"}};
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::paragraph_number(c.part, c.ind), c.shown) << c.part << c.ind;
}

TEST(paragraph_number, fixed_paragraphs_and_wrong_numbers_are_refused)
{
    // Deel 10 is a 2010 bestek's (a new document, of 2015, has none): a client's file read in.
    QTemporaryDir read;
    numbering_fixture f(read_exchange_document(read, bestek_2010_file(), "rsx"),
                        [](numbering_window& w) { add_paragraphs(w, 9); });
    const std::vector<std::string> before = f.keys("10");
    // The part's title rows the opening gives it, then three rows for each paragraph.
    ASSERT_EQ(before.size(), 2u + 27u);
    EXPECT_EQ(std::vector<std::string>(before.begin(), before.begin() + 2),
              (std::vector<std::string>{"/0", "/1"}));
    kolom& k = f.cells->column("deel1", "parnr");
    // Paragraphs up to the highest fixed one, 07, are locked; the ones after it are not.
    for (const auto& [key, editable] :
         {std::pair{"1005000000", false}, std::pair{"1007000000", false},
          std::pair{"1008000000", true}, std::pair{"1009000000", true}}) {
        f.at(key, 0);
        EXPECT_EQ(f.cells->may_edit(k), editable) << key;
    }
    f.answer = ui::button::ok;
    for (const char* fixed : {"05", "07"}) {
        f.prompts.questions.clear();
        f.store("deel1", "parnr", "1009000000", 0, fixed);
        EXPECT_EQ(f.asked(), " Geen geldig paragraafnummer. Kies een nummer hoger dan 07")
            << fixed;
        EXPECT_EQ(k.afdruk, "09") << fixed;
        EXPECT_EQ(f.keys("10"), before) << fixed;
    }
}

TEST(paragraph_number, renumbering_moves_the_paragraph_with_one_step)
{
    // Deel 32 has paragraphs only when a RAW bestek read in brings them (its command adds to
    // part 38 otherwise): the client's bestek of the 2010 catalogue, whose part after the bestek
    // holds paragraph 09 with two lines of text and paragraph 11.
    QTemporaryDir read;
    numbering_fixture f(read_client_bestek(
        read, "<dlx.na.compleet><dlx.paragraaf><dlx.paragraafnummer>09"
              "</dlx.paragraafnummer><dlx.paragraafnaam>Oplevering</dlx.paragraafnaam>"
              "<dlx.paragraaftekst>Het werk wordt in delen opgeleverd.<br/>Elk deel "
              "apart.</dlx.paragraaftekst></dlx.paragraaf><dlx.paragraaf>"
              "<dlx.paragraafnummer>11</dlx.paragraafnummer><dlx.paragraafnaam>Onderhoud"
              "</dlx.paragraafnaam></dlx.paragraaf></dlx.na.compleet>"));
    // The part's title rows, then each paragraph's heading, title and text rows.
    ASSERT_EQ(f.keys("32"),
              (std::vector<std::string>{"/0", "/1", "09/0", "09000000/0", "09000000/1", "11/0",
                                        "11000000/0", "11000000/1"}));
    f.store("vrij2", "parnr", "3209000000", 0, "12");
    EXPECT_EQ(f.asked(), "Paragraaf 09 omnummeren naar 12");
    EXPECT_EQ(f.keys("32"),
              (std::vector<std::string>{"/0", "/1", "11/0", "11000000/0", "11000000/1", "12/0",
                                        "12000000/0", "12000000/1"}));
    f.w.journal->steps().go_top();
    EXPECT_EQ(text::rtrim(f.w.journal->steps().get("tekst").as_string()),
              "Paragraaf 09 omnummeren");
    f.w.journal->actions().go_top();
    EXPECT_EQ(f.w.journal->actions().get("inhoud").as_string(), "3209    12    ");
    // A taken number is refused; a single digit counts as two.
    f.answer = ui::button::ok;
    f.store("vrij2", "parnr", "3212000000", 0, "11");
    EXPECT_EQ(f.asked(), "Paragraaf bestaat al");
    f.answer = ui::button::yes;
    f.store("vrij2", "parnr", "3211000000", 0, "5");
    EXPECT_EQ(f.asked(), "Paragraaf 11 omnummeren naar 05");
    EXPECT_EQ(f.keys("32"),
              (std::vector<std::string>{"/0", "/1", "05/0", "05000000/0", "05000000/1", "12/0",
                                        "12000000/0", "12000000/1"}));
}

TEST(paragraph_number, a_plan_section_moves_alone_without_a_question)
{
    // Sections 3, 3.1 and 3.1.1 of the safety plan's part 44, numbered in their dialog.
    numbering_fixture f([](numbering_window& w) {
        tarnok::document::write_new_item(w.document_table(), "010010", "");
        section_numbers view;
        view.numbers = {"03", "030100", "030101"};
        tarnok::bestek_content content(w.session(), w.host, w.getlocals(), view);
        for (int n = 0; n < 3; ++n)
            content.insertparagraaf("44");
    });
    std::vector<std::string> moved;
    for (const std::string& key : f.keys("44"))
        moved.push_back(
            key.starts_with("0301") && !key.starts_with("030101") ? "0302" + key.substr(4) : key);
    const std::size_t asked = f.prompts.questions.size();
    f.store("vg2", "parnr", "4403010000", 0, "3.2");
    EXPECT_EQ(f.prompts.questions.size(), asked);
    // Section 3.1's rows become 3.2's; 3.1.1 keeps its number. In key order.
    std::vector<std::string> after = f.keys("44");
    std::sort(after.begin(), after.end());
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(after, moved);
}

// The number typed in a provision's number cell, on its head row: the row after its title
// row, whose number it does not edit.
void type_provision_number(numbering_fixture& f, const std::string& key, const std::string& typed)
{
    f.at(key, 0);
    f.t().skip(1);
    f.prompts.answer(f.answer);
    kolom& k = f.cells->column("deel3", "bepalingnr");
    f.cells->open(k);
    ASSERT_TRUE(f.cells->type(typed));
    f.cells->leave();
    f.w.journal->nieuwafsluiten();
}

TEST(provision_number, checks_then_asks_and_cuts_only_what_was_copied)
{
    struct provision_case
    {
        const char* reason;
        const char* key;
        const char* typed;
        int answer;
        bool read_only;
        std::string message, question;
        std::vector<std::string> calls;
        std::size_t steps;
        bool copied;
    };
    const std::vector<provision_case> cases{
        {"0, 8 and 9 only in chapter 01",
         "3003020000",
         "03  09",
         1,
         false,
         "Ongeldig paragraafnummer.\r\n\r\nParagraafnummers die eindigen op 0, 8 of 9\r\nzijn "
         "niet "
         "toegestaan in de RAW-systematiek",
         "",
         {},
         0,
         false},
        {"chapter 02 ends at paragraph 03",
         "3002020000",
         "02  04",
         1,
         false,
         "Ongeldig paragraafnummer.\r\n\r\nIn hoofdstuk 02 is paragraaf 03 het hoogste "
         "paragraafnummer (volgens de RAW-systematiek)",
         "",
         {},
         0,
         false},
        {"a move that copied cuts the old provision",
         "3001020000",
         "01  09",
         1,
         false,
         "Onderliggende bepalingen ook kopiëren?",
         "Artikel 0102 verplaatsen of kopiëren naar 0109?",
         {"drop _GRIDDOC1|300102|0109", "cut"},
         1,
         true},
        {"a copy leaves it",
         "3001020000",
         "01  09",
         2,
         false,
         "Onderliggende bepalingen ook kopiëren?",
         "Artikel 0102 verplaatsen of kopiëren naar 0109?",
         {"drop _GRIDDOC1|300102|0109"},
         1,
         true},
        // A protected document's drop refuses its paste.
        {"a move whose drop copied nothing cuts nothing",
         "3001020000",
         "01  09",
         1,
         true,
         "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.",
         "Artikel 0102 verplaatsen of kopiëren naar 0109?",
         {"drop _GRIDDOC1|300102|0109"},
         0,
         false},
        {"cancelled",
         "3001020000",
         "01  09",
         3,
         false,
         "",
         "Artikel 0102 verplaatsen of kopiëren naar 0109?",
         {},
         0,
         false},
    };
    for (const auto& c : cases) {
        // Chapters 01 to 03 of the provisions with their paragraphs 01 and 02.
        numbering_fixture f([](numbering_window& w) {
            add_provisions(w, {"01", "02", "03"}, {2, 2});
        });
        f.answer = ui::button::ok;
        f.w.answer = c.answer;
        // Saved as the general bestek file, its start protects it; under another name it
        // stays open to changes.
        EXPECT_EQ(
            opened_from_folder(f.w.getlocals(), f.t(), f.w.dir.path().toStdString(), c.read_only),
            c.read_only);
        f.w.calls.clear();
        type_provision_number(f, c.key, c.typed);
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        EXPECT_EQ(f.w.questions.empty() ? "" : f.w.questions.back(), c.question) << c.reason;
        std::vector<std::string> calls;
        for (const auto& call : f.w.calls)
            if (call.starts_with("drop") || call == "cut") calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << c.reason;
        EXPECT_EQ(f.w.journal->undonummer, int(c.steps)) << c.reason;
        EXPECT_EQ(tarnok::document::seek_row(f.t(), "300109"), c.copied) << c.reason;
    }
}

TEST(provision_number, a_clause_shows_its_two_digits_and_edits_all_four_groups)
{
    // Chapter 01 with paragraphs 0101 and 0102, articles 010201 to 010203 and clause
    // 01020301.
    numbering_fixture f([](numbering_window& w) {
        add_provisions(w, {"01"}, {2, 2, 3, 3, 3, 4});
    });
    kolom& k = f.cells->column("deel3", "bepalingnr");
    f.at("3001020300", 0);
    f.t().skip(1); // past the title row
    EXPECT_EQ(f.cells->shown(k), "01  02  03");
    f.at("3001020301", 1);
    EXPECT_EQ(f.cells->shown(k), "01  02  03  01");
    EXPECT_TRUE(f.cells->may_edit(k));
    f.definitive();
    f.at("3001020301", 1);
    EXPECT_FALSE(f.cells->may_edit(k));
}

} // namespace

// The window's commands beside its keys and clicks, and what the application asks of
// every document window.
#include "../grid/exchange_document.h"
#include "definitive_administration.h"
#include "document/explorer_pickers.h"
#include "open_window_fixture.h"

#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "grid/lineaal.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"

#include <QCursor>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_commands : public open_window_test
{
protected:
    long first_line_record(tarnok::frmbestek& w) { return w.grid_scm()->regels[1].recno; }
    std::string row_of(tarnok::frmbestek& w, long rec)
    {
        xbase::table& t = table(w);
        t.go(rec);
        return text::alltrim(t.get("bestekdeel").as_string()) + " " +
               text::alltrim(t.get("indicatief").as_string()) + " " +
               std::to_string(int(t.get("regelnr").as_number()));
    }
};

TEST_F(frmbestek_commands, ganaar_puts_the_parts_first_line_at_the_top_or_leaves_the_window)
{
    tarnok::frmbestek& w = open();
    struct go_case
    {
        const char* part;
        const char* first_line; // part, code and line number; empty: as it was
    };
    const go_case cases[] = {
        {"05", "05  1"}, // part 05 starts on its title row
        {"23", "23  1"}, // a later part: its title, the row after its opening row
        {"77", ""},      // a part the document lacks
    };
    for (const go_case& c : cases) {
        SCOPED_TRACE(c.part);
        go_row(w, "21", "01000000", 1);
        const long before = table(w).recno();
        const long top_before = first_line_record(w);
        w.ganaar(c.part);
        if (*c.first_line) {
            EXPECT_EQ(row_of(w, first_line_record(w)), c.first_line);
            EXPECT_EQ(w.grid_scm()->regelnummer(), 1);
        } else {
            EXPECT_EQ(table(w).recno(), before);
            EXPECT_EQ(first_line_record(w), top_before);
        }
    }
}

TEST_F(frmbestek_commands, a_right_click_on_the_header_of_an_item_offers_the_standard_widths)
{
    tarnok::frmbestek& w = open();
    struct header_case
    {
        const char* part;
        const char* code;
        double regelnr;
        bool asked;
    };
    const header_case cases[] = {
        {"23", "01000100", 1, true},
        {"05", "01000000", 1, false},
    };
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.part);
        go_row(w, c.part, c.code, c.regelnr);
        prompts_.questions.clear();
        prompts_.answer(ui::button::no);
        QCursor::setPos(w.view_widget()->mapToGlobal(QPoint(100, 3)));
        ASSERT_LT(w.view_widget()->mapFromGlobal(QCursor::pos()).y(), w.grid().bestektop);
        w.grid().rightclick();
        if (c.asked) {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text,
                      "Moeten de kolombreedtes gewijzigd worden in de standaardinstelling?");
            EXPECT_EQ(prompts_.questions[0].title, "Kolommen");
        } else {
            EXPECT_TRUE(prompts_.questions.empty());
        }
        EXPECT_FALSE(w.window_locals().neembreedtetekstkolom);
    }
}

TEST_F(frmbestek_commands, the_application_copies_relays_and_reactivates_its_document_windows)
{
    tarnok::frmbestek& w = open();
    app_->forms2bitmap(0);
    EXPECT_TRUE(w.grid().schermkopie);
    app_->forms2bitmap(1);
    EXPECT_FALSE(w.grid().schermkopie);

    // A grid laid out for another size comes back to the window's own.
    w.indeactivate = true;
    w.grid().height = 10;
    app_->repaintforms();
    EXPECT_FALSE(w.indeactivate);
    EXPECT_EQ(w.grid().height, w.view_widget()->height());
    EXPECT_GT(w.grid().height, 10);
}

TEST_F(frmbestek_commands, the_explorer_key_sends_no_picker_key_outside_a_main_code_cell)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    open_cell(w, w.grid_sheet()->tekstkolom);
    input_.calls.clear();
    ASSERT_FALSE(w.picker_key());
    tarnok::tooncatalogus(*app_);
    EXPECT_TRUE(input_.calls.empty());
}

TEST_F(frmbestek_commands, the_explorer_key_in_an_items_main_code_cell_sends_the_picker_key)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    struct picker_case
    {
        const char* name;
        bool fixed; // the estimate is fixed: no cell may be edited
        bool open_cell;
        bool sent;
    };
    const picker_case cases[] = {
        {"an open main-code cell", false, true, true},
        {"the same cell in a fixed estimate", true, true, false},
        {"no cell open", false, false, false},
    };
    ASSERT_TRUE(w.window_locals().s_tari_aut) << "a new document opens not fixed";
    for (const picker_case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fixed == w.window_locals().s_tari_aut) fix_estimate(w, c.fixed);
        go_row(w, "23", "01000100", 1);
        tarnok::sheet& g = *w.grid_sheet();
        tarnok::kolom* k = g.getkolom("posthoofdcode");
        ASSERT_NE(k, nullptr);
        const std::string code = t.get("hoofdcode").as_string();
        if (c.open_cell)
            open_cell(w, k->kolomnr);
        else
            g.startedit("xx");
        input_.calls.clear();
        EXPECT_EQ(w.picker_key(), c.sent);
        if (c.sent) {
            EXPECT_EQ(input_.calls, std::vector<std::string>{"sheet -2"});
        } else {
            EXPECT_TRUE(input_.calls.empty());
        }
        // Through the application's key: the same answer, and only the picker key then.
        input_.calls.clear();
        tarnok::tooncatalogus(*app_);
        EXPECT_EQ(input_.calls.size(), c.sent ? 1u : 0u);
        // No entry is chosen (the picker is not there): the main code stays.
        EXPECT_EQ(t.get("hoofdcode").as_string(), code);
    }
}

TEST_F(frmbestek_commands, f3_in_an_items_main_code_cell_writes_the_picked_main_code)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    const std::string before = text::alltrim(table(w).get("hoofdcode").as_string());
    // Another main code of the document's catalogue, as the picker's node text has it.
    std::string other;
    xbase::table& cat = app_->session().get("cat");
    for (cat.go_top(); !cat.eof() && other.empty(); cat.skip())
        if (cat.get("soortregel").as_string() == "43" &&
            text::alltrim(cat.get("hoofdcode").as_string()) != before &&
            !text::alltrim(cat.get("hoofdcode").as_string()).ends_with("99"))
            other = text::alltrim(cat.get("hoofdcode").as_string());
    ASSERT_FALSE(other.empty());
    std::vector<std::vector<std::string>> asked;
    tarnok::set_explorer_pickers(
        [&](const std::vector<std::string>& p) {
            asked.push_back(p);
            return other + "  Gekozen hoofdcode";
        },
        {});
    go_row(w, "23", "01000100", 1);
    tarnok::sheet& g = *w.grid_sheet();
    tarnok::kolom* k = g.getkolom("posthoofdcode");
    ASSERT_NE(k, nullptr);
    open_cell(w, k->kolomnr);
    g.invoer(-2); // F3
    g.opslaan();
    g.startedit("xx");
    tarnok::set_explorer_pickers({}, {});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].at(0), "xx");
    EXPECT_EQ(asked[0].at(1), "cat");
    go_row(w, "23", "01000100", 1);
    EXPECT_EQ(text::alltrim(table(w).get("hoofdcode").as_string()), other);
}

TEST_F(frmbestek_commands, the_project_store_save_writes_only_a_document_of_its_own_file)
{
    tarnok::frmbestek& w = open();
    const std::string file = w.originalfilename();
    ASSERT_TRUE(fs::exists(file));
    struct save_case
    {
        const char* name;
        const char* transaction; // the document's VISI transaction
        bool nieuw;              // a new document, not saved before
        bool saved;
    };
    const save_case cases[] = {
        // The project store is not there: both answer false and write nothing.
        {"a document with a VISI transaction", "T-12", false, false},
        {"a new document", "", true, false},
        {"a document of its own file", "", false, true},
    };
    for (const save_case& c : cases) {
        SCOPED_TRACE(c.name);
        w.visilocals.transnr = c.transaction;
        w.set_originalfilename(c.nieuw ? "NIEUW: bestek1" : file);
        fs::remove(file);
        w.set_ischanged(true);
        const auto result = w.methods().run("savebestekselect()");
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(commandbar::logical_argument({*result}, 0), c.saved);
        EXPECT_EQ(fs::exists(file), c.saved);
        EXPECT_EQ(w.ischanged(), !c.saved);
        EXPECT_TRUE(prompts_.questions.empty());
    }
}

// The administration of an agreement with open items is refused while it has none; an
// agreement without open items and a bestek begin theirs. Agreements come only in the
// client's file: one with open items in the XML, one without in an older RAW text file.
TEST_F(frmbestek_commands, no_administration_is_begun_on_an_agreement_with_open_items)
{
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> read;
        bool agreement, open, refused;
    } cases[] = {
        {"an agreement with open items",
         [](const fs::path& bst) {
             read_exchange_document_as(bst, open_agreement_2010_file(), "rsx");
         },
         true, true, true},
        {"an agreement without open items",
         [](const fs::path& bst) {
             read_raw_text_document_as(bst, closed_agreement_2005_records());
         },
         true, false, false},
        {"a bestek", nullptr, false, false, false},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = "soort" + std::to_string(++made);
        // A client's file is read into the table the program copies for it.
        const std::string templ = c.read ? received_file_table : new_bestek_template;
        const fs::path doc = make_document(stem, {}, templ, [&c](const fs::path& bst) {
            if (c.read) c.read(bst);
            write_fixture_document(bst);
        });
        tarnok::frmbestek& w = open_file(doc);
        tarnok::locals& l = w.window_locals();
        ASSERT_EQ(l.s_overeenkomst, c.agreement);
        ASSERT_EQ(l.s_open, c.open);
        // A working copy whose administration has not been made.
        app_->session().close(w.name() + "admi");
        app_->session().select(w.name());
        prompts_ = ui::scripted_prompter();
        if (c.refused) prompts_.answer(ui::button::ok);
        const std::string before = l.fold_mode;
        into_administration(w);
        if (c.refused) {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text,
                      "Het is niet mogelijk een administratie te voeren op een overeenkomst met "
                      "open posten");
            EXPECT_EQ(prompts_.questions[0].title, "Administratie");
            EXPECT_EQ(l.fold_mode, before);
        } else {
            EXPECT_TRUE(prompts_.questions.empty());
            EXPECT_EQ(l.fold_mode, "ADMI");
            ASSERT_NE(w.sheetlineaal(), nullptr);
            EXPECT_TRUE(w.sheetlineaal()->lblAdmi->isVisibleTo(w.sheetlineaal()));
        }
        w.close();
        QApplication::processEvents();
    }
}

} // namespace

namespace {

// The switch into the administration opens its properties only while the basic data are
// incomplete, and not again while the window stays in the module.
TEST_F(frmbestek_commands, the_switch_into_the_administration_asks_for_missing_basic_data)
{
    tarnok::frmbestek& w = open();
    tarnok::locals& l = w.window_locals();
    EXPECT_TRUE(into_administration(w)) << "no start of work: the properties open";
    EXPECT_EQ(l.fold_mode, "ADMI");
    EXPECT_FALSE(into_administration(w)) << "already in the module";

    w.mychangefoldmode("BSTK");
    ASSERT_TRUE(
        into_definitive_administration(w, answer_properties_, false, [](tarnok::frmInfoAdmi& f) {
            f.txtDaanvang->setText("10-01-2024");
        }));
    ASSERT_EQ(l.admi_startdatum, text::date::from_ymd(2024, 1, 10));
    w.mychangefoldmode("BSTK");
    EXPECT_FALSE(into_administration(w)) << "a definitive administration with its start";
    EXPECT_EQ(l.fold_mode, "ADMI");
}

} // namespace

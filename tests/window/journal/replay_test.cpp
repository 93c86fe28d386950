// The journal's undo and redo where the window's paste refuses or throws partway, the
// step refused or left half done, the cell being edited, and the totals it hands the
// window: a stand-in window counts what it is asked and refuses or throws where a case
// says, which the document window offers no way to cause. The document is one the
// program's writers made; the replay of every kind of
// step on the document window itself is the window's own test (frmbestek_replay).
#include "journal_fixture.h"

#include "../../app/program/catalogue_items.h"
#include "../../calc/dropped_tariff.h"
#include "../../calc/typed_item_figures.h"
#include "../../plans/retyped_row.h"
#include "../../started_document.h"
#include "../editor/recording_editor_host.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/row_editor_text.h"
#include "masterdata/data.h"
#include "platform/rtf/rich_edit.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "window/deletion/tverw.h"
#include "window/editor/editor.h"
#include "window/journal/row_image.h"
#include "window/numbering/renumbering_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

namespace {

using row = journal_fixture::row;
using journal_window_cell = tarnok::journal_window::cell_edit;

// A new bestek of "2015 bestek.zps" as "Nieuw bestek" makes it and the window starts it, then:
// two paragraphs of part 05 as the paragraph command adds them, heading 01 with items 010001
// (main code 711010) and 010002 (721010) from the catalogue, item 910010 typed in under the
// opening's tail heading 91, and the paragraph texts typed. Tariffs T100 and T200 are then
// dropped on item 010001 and T100 on 010002, which lists the tariffs, and both items get a
// quantity and a price typed.
void write_replay_rows(const std::filesystem::path& bst)
{
    started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, bst);
    write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table&) {
        c.insertparagraaf("05");
        c.insertparagraaf("05");
        ASSERT_TRUE(c.addtussenhoofd("01"));
        ASSERT_TRUE(c.insertbestekspost("010001", "711010", {}));
        ASSERT_TRUE(c.insertbestekspost("010002", "721010", {}));
    });
    for (const std::string& refusal : typed_item_numbers(bst, SAMPLE_DATA_DIR, {"910010"}))
        ASSERT_EQ(refusal, "");
    write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content&, xbase::table& t) {
        ASSERT_TRUE(retype_row(t, "0501", "Eerste regel", 1));
        ASSERT_TRUE(retype_row(t, "0502", "Tweede paragraaf", 1));
    });
}

// The switch "isCopyTariefAsPost" on, as the window hands it its engine: a tariff dropped on
// a head row comes in as a post of its own, priced.
tarnok::calc_settings engine_settings()
{
    tarnok::calc_settings c;
    c.iscopytariefaspost = true;
    return c;
}

// The engine's window: its journal is the document's, as the document window's is.
class journalled_calc_window : public tarnok::calc_window
{
public:
    tarnok::undo_interface* undo() override { return journal; }
    tarnok::undo_interface* journal = nullptr;
};

// The window as the line editor sees it, its journal the document's: the editor records
// the typing's step itself. The window's line input needs the grid, so a key the editor
// hands on goes into the row's text at the caret as the editor's store writes it.
class typing_host : public editor_test_support::recording_host
{
public:
    typing_host(xbase::table& t, tarnok::locals& l, tarnok::undo& journal)
        : recording_host(t, l), journal_(journal)
    {
    }
    // `words` typed from the start of line `line` of `part_and_key`, key by key.
    void type(const std::string& part_and_key, double line, const std::string& words)
    {
        xbase::table& t = document();
        ASSERT_TRUE(tarnok::document::seek_row(t, part_and_key)) << part_and_key;
        while (!t.eof() && t.get("regelnr").as_number() != line)
            t.skip();
        ASSERT_FALSE(t.eof()) << part_and_key << " line " << line;
        record = t.recno();
        column = 1;
        tarnok::editor edit(*this);
        for (const char c : words)
            ASSERT_TRUE(edit.invoer(static_cast<unsigned char>(c))) << c << " refused";
    }
    void scm_invoer(int key) override
    {
        xbase::table& t = document();
        rtf::rich_edit edit;
        tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
        edit.select(column - 1, 0);
        edit.replace_selection(std::string(1, static_cast<char>(key)));
        tarnok::document::store_row_text(t, t.recno(), edit.rtf());
        ++column;
    }
    void undo_step(const std::string& caption) override { journal_.nieuw(caption); }
    void undo_action(const std::string& action, const std::string& part,
                     const std::string& key) override
    {
        journal_.nieuweactie(action, part, key);
    }
    void undo_drop() override { journal_.nieuwwissen(); }
    void undo_close() override { journal_.nieuwafsluiten(); }

private:
    tarnok::undo& journal_;
};

class replay_doc
{
public:
    replay_doc()
    {
        for (const auto& [tariff, item, quantity] :
             {std::tuple{"T100", "010001", 4.0}, {"T200", "010001", 2.0}, {"T100", "010002", 3.0}})
            EXPECT_NE(
                drop_tariff(figures.engine(), f.session, f.host.alias, tariff, item, quantity), 0)
                << tariff << " on " << item;
        figures.type_quantity("010001", 10);
        figures.type_quantity("010002", 5);
        figures.type_unit_price("010001", 12.05);
        figures.type_unit_price("010002", 8);
        f.session.select(f.host.alias);
        // The document as written is where each case starts: the engine records from here.
        engine_window.journal = f.journal.get();
    }

    // The renumbering dialog's list given the new numbers `to` (old number: new) and applied.
    void renumber(const std::map<std::string, std::string>& to)
    {
        tarnok::renumbering_list list(*f.doc, *f.loc);
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            const auto n = to.find(text::rtrim(list.entries[i].origineel));
            if (n != to.end()) {
                ASSERT_TRUE(list.set_new(i, n->second)) << n->first;
            }
        }
        tarnok::numbering_context c{*f.doc, *f.loc, *f.journal, figures.engine()};
        ASSERT_TRUE(list.apply(c));
    }
    // "Tarieven indexeren" on every tariff of the list: one step with an action for each of
    // the list's two tariffs and one for the re-pricing of every item.
    void raise_tariffs()
    {
        tarnok::surcharge_raise all;
        all.percentage = 10;
        all.selectie = 3;
        ASSERT_TRUE(engine.indexeren(all));
        ASSERT_EQ(f.steps(),
                  std::vector<std::string>{raised + ": DIVERSE DIVERSE ALLESDOORREKENEN"});
    }
    const std::string raised = "Tarieven indexeren";
    // The current row's element deleted as the Delete key deletes it, its question answered
    // Yes.
    void delete_here()
    {
        ui::scripted_prompter yes;
        yes.answer(ui::button::yes);
        const ui::scoped_prompter installed(yes);
        tarnok::tverw_context c{*f.doc, *f.loc, *f.journal, figures.engine()};
        ASSERT_TRUE(tarnok::tverw(c));
    }
    journal_fixture f{SAMPLE_DATA_DIR, write_replay_rows};
    // The window's settings read from the document, and the tariff list the drops take
    // their tariffs from.
    bool opened = [this] {
        f.loc->Init();
        f.session.open(std::filesystem::path(SAMPLE_DATA_DIR) / "_element.dbf", "tari")
            .set_order("tari_n");
        f.session.select(f.host.alias);
        return true;
    }();
    journalled_calc_window engine_window;
    tarnok::data master{f.session, SAMPLE_DATA_DIR};
    tarnok::calc engine{f.session, f.host.alias,      *f.loc,
                        master,    engine_settings(), &engine_window};
    tarnok::typed_item_figures figures{f.session, f.host.alias, *f.loc, engine};
};

struct change_case
{
    const char* name;
    std::function<void(replay_doc&)> change;
    const char* step; // the step recorded, as "caption: KIND"
};

// Each case stands on the item it changes and changes it through the command or the editor,
// which records its step.
const std::vector<change_case>& changes()
{
    static const std::vector<change_case> cases = {
        {"typing in an item",
         [](replay_doc& t) {
             typing_host typing(*t.f.doc, *t.f.loc, *t.f.journal);
             typing.type("2301000100", 1, "Ontgraven! ");
             typing.type("2301000100", 2, "tot 0,5 m ");
         },
         "Intypen: INTYPEN"},
        {"part 23 renumbered by the dialog",
         [](replay_doc& t) {
             t.f.go("2301000100");
             t.renumber({{"010001", "010011"}, {"010002", "010012"}});
         },
         "Besteksposten hernummeren: HERNUMMER23"},
    };
    return cases;
}

// The check beforehand lets the step through, the paste itself refuses: the rows taken out
// for it come back and the step stays where it was.
TEST(replay_test, a_reinsertion_the_paste_refuses_puts_the_rows_back_and_keeps_the_step)
{
    // One kind that removes rows before its paste, and one that only pastes.
    for (const change_case& c : changes()) {
        SCOPED_TRACE(c.name);
        replay_doc d;
        journal_fixture& f = d.f;
        const auto before = document_snapshot(*f.doc);
        c.change(d);
        f.journal->nieuwafsluiten();
        const auto after = document_snapshot(*f.doc);
        ASSERT_NE(snapshot_difference(after, before), "");
        ASSERT_EQ(f.steps(), std::vector<std::string>{c.step});
        const std::string step = f.steps().at(0);
        const std::string caption = step.substr(0, step.find(':'));

        f.window.paste_refuses = true;
        f.journal->maakongedaan();
        EXPECT_EQ(f.journal->undonummer, 1);
        EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), after), "") << "undo refused";
        EXPECT_EQ(f.window.messages.back(), "Niet ongedaan gemaakt: " + caption);
        EXPECT_FALSE(f.journal->busy);

        f.window.paste_refuses = false;
        f.journal->maakongedaan();
        ASSERT_EQ(f.journal->undonummer, 0);
        ASSERT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "") << "undo";
        f.window.paste_refuses = true;
        f.journal->opnieuw();
        EXPECT_EQ(f.journal->undonummer, 0);
        EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "") << "redo refused";
        EXPECT_EQ(f.window.messages.back(), "Niet opnieuw uitgevoerd: " + caption);

        f.window.paste_refuses = false;
        f.journal->opnieuw();
        EXPECT_EQ(f.journal->undonummer, 1);
        EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), after), "") << "redo";
    }
}

// A step of three actions whose middle paste is refused: what was reversed (replayed)
// before it is done again (undone again), so the step stands whole or not at all.
TEST(replay_test, a_step_refused_halfway_is_taken_back_whole)
{
    replay_doc d;
    journal_fixture& f = d.f;
    const auto before = document_snapshot(*f.doc);
    f.go("2301000100");
    d.raise_tariffs();
    const auto after = document_snapshot(*f.doc);
    ASSERT_NE(before, after);
    ASSERT_EQ(f.journal->undonummer, 1) << testing::PrintToString(f.steps());

    f.window.pastes = 0;
    f.window.refused_paste = 2;
    f.journal->maakongedaan();
    EXPECT_EQ(f.journal->undonummer, 1);
    EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), after), "") << "undo refused halfway";
    EXPECT_FALSE(f.journal->busy);

    f.window.refused_paste = 0;
    f.journal->maakongedaan();
    ASSERT_EQ(f.journal->undonummer, 0);
    ASSERT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "") << "undo";

    f.window.pastes = 0;
    f.window.refused_paste = 2;
    f.journal->opnieuw();
    EXPECT_EQ(f.journal->undonummer, 0);
    EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "")
        << "redo refused halfway";
}

// The same step where what was already reversed (replayed) cannot be done again
// either: the user is told which step stands half done, never that nothing changed; and a
// paste that throws leaves the journal ready for the next undo.
TEST(replay_test, a_half_step_that_cannot_be_taken_back_is_told_and_a_throw_ends_the_replay)
{
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed{prompter};
    replay_doc d;
    journal_fixture& f = d.f;
    const auto before = document_snapshot(*f.doc);
    f.go("2301000100");
    d.raise_tariffs();
    const std::string& raised = d.raised;

    struct way
    {
        bool redo;
        std::string title, done;
    };
    for (const way& w : {way{false, "Ongedaan maken", "ongedaan gemaakt"},
                         way{true, "Opnieuw uitvoeren", "opnieuw uitgevoerd"}}) {
        SCOPED_TRACE(w.title);
        f.window.pastes = 0;
        f.window.refused_from = 2;
        prompter.answer(ui::button::ok);
        w.redo ? f.journal->opnieuw() : f.journal->maakongedaan();
        EXPECT_EQ(f.journal->undonummer, w.redo ? 0 : 1) << "the step stays where it was";
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].title, w.title);
        EXPECT_EQ(prompter.questions[0].text,
                  "De stap \"" + raised + "\" is maar voor een deel " + w.done +
                      ": het deel dat al " + w.done +
                      " was, kon niet worden teruggedraaid. Controleer het document "
                      "voordat u het opslaat; het bestand op schijf is niet gewijzigd.");
        EXPECT_NE(f.window.messages.back(), "Niet ongedaan gemaakt: " + raised);
        EXPECT_NE(f.window.messages.back(), "Niet opnieuw uitgevoerd: " + raised);
        EXPECT_FALSE(f.journal->busy);
        prompter.questions.clear();
        // The user's own undo puts the document right again.
        f.window.refused_from = 0;
        w.redo ? f.journal->opnieuw() : f.journal->maakongedaan();
        EXPECT_EQ(f.journal->undonummer, w.redo ? 1 : 0);
        if (!w.redo) {
            ASSERT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "");
        }
    }
    EXPECT_NE(document_snapshot(*f.doc), before);

    f.window.pastes = 0;
    f.window.throwing_paste = 1;
    EXPECT_THROW(f.journal->maakongedaan(), std::runtime_error);
    EXPECT_FALSE(f.journal->busy) << "the next undo is not refused";
    f.window.throwing_paste = 0;
    f.journal->maakongedaan();
    EXPECT_EQ(f.journal->undonummer, 0);
    EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "")
        << "undo after the throw";
    EXPECT_TRUE(prompter.questions.empty());
}

} // namespace

namespace {

// A cell entering a new item is only escaped, and the step stays; an ordinary cell is
// stored first and the step is undone.
TEST(replay_test, a_cell_entering_a_new_item_is_escaped_and_an_ordinary_cell_stored_first)
{
    replay_doc d;
    journal_fixture& f = d.f;
    const auto before = document_snapshot(*f.doc);
    f.go("2301000200");
    d.delete_here();
    ASSERT_EQ(f.steps(), std::vector<std::string>{"Bestekspost 010002 wissen: WISPOST"});
    const auto after = document_snapshot(*f.doc);

    f.window.cell = journal_window_cell::entering_new;
    f.journal->maakongedaan();
    EXPECT_EQ(f.window.escapes, 1);
    EXPECT_EQ(f.window.stores, 0);
    EXPECT_EQ(f.journal->undonummer, 1);
    EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), after), "");

    f.window.cell = journal_window_cell::editing;
    f.journal->maakongedaan();
    EXPECT_EQ(f.window.stores, 1);
    EXPECT_EQ(f.journal->undonummer, 0);
    EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "");
    EXPECT_FALSE(f.journal->busy);
}

TEST(replay_test, undoing_an_added_priced_post_takes_its_amount_out_of_the_totals_first)
{
    replay_doc d;
    journal_fixture& f = d.f;
    // Tariff T100 dropped on the head row of heading 01: it comes in as the new post 010003.
    const auto before = document_snapshot(*f.doc);
    f.go("2301    00");
    tarnok::calc::tariff_insertion as_post = tariff_drop("T100", "010003", 0);
    as_post.regelnr = 0;
    as_post.no_paint = false;
    d.engine.addfromtarieven(as_post);
    ASSERT_EQ(f.steps(), std::vector<std::string>{"Tarief T100 toevoegen: NIEUWPOST DIVERSE"});
    ASSERT_TRUE(tarnok::document::seek_row(*f.doc, "2301000300"));
    const double priced = f.doc->get("calcbedrag").as_number();
    ASSERT_GT(priced, 0) << "the tariff prices the post";
    f.journal->maakongedaan();
    ASSERT_EQ(f.window.recalcs.size(), 1u);
    EXPECT_DOUBLE_EQ(f.window.recalcs[0].first, priced);
    EXPECT_DOUBLE_EQ(f.window.recalcs[0].second, 0);
    // The post is gone: no live row of it is left.
    bool any = false;
    for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
        any = any || journal_fixture::text_of(*f.doc, "indicatief").starts_with("010003");
    EXPECT_FALSE(any);
    EXPECT_EQ(snapshot_difference(document_snapshot(*f.doc), before), "");
}

} // namespace

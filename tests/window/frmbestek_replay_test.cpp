// The journal's replay on the document window the program opens for the shipped sample:
// every kind of step, recorded as its command records it, is undone and redone through
// the Edit menu's commands, whose paste of the window's own rows puts the document's rows
// back, field by field, as they were; the document stands where the step began, and the
// module and view of the step come back.

#include "../calc/dropped_tariff.h"
#include "../calc/typed_item_figures.h"
#include "command_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"

#include "calc/calc.h"
#include "document/document_table.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "window/forms/frmhernummeren.h"
#include "window/journal/row_image.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"
#include "explorer/catalogus.h"
#include "explorer/explorer_drag.h"
#include "program/parts/explorer.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

using namespace window_test;

class frmbestek_replay : public command_window_test
{
public:
    // A copy of the shipped sample under `stem`, in a window of its own.
    tarnok::frmbestek& open_sample(const std::string& stem = "voorbeeld")
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / ("voorbeeld" + std::string(ext))))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / ("voorbeeld" + std::string(ext)),
                              docs_ / (stem + ext), fs::copy_options::overwrite_existing);
        tarnok::frmbestek& w = open_file(docs_ / (stem + ".bst"));
        window_ = &w;
        doc_ = &table(w);
        journal_ = w.journal();
        return w;
    }
    tarnok::frmbestek& window() { return *window_; }
    xbase::table& doc() { return *doc_; }
    tarnok::undo& journal() { return *journal_; }
    tarnok::calc& engine() { return dynamic_cast<tarnok::calc&>(window_->calc_engine()); }
    xbase::session& session() { return app_->session(); }
    void master_data() { open_program_master_data(); }
    // Ctrl+Del on line `line` of `key` in `part`, its questions answered Yes.
    void delete_row(const std::string& part, const std::string& key, double line, int questions)
    {
        go_row(window(), part, key, line);
        for (int i = 0; i < questions; ++i)
            prompts_.answer(ui::button::yes);
        press(window(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(prompts_.answers_left(), 0u) << part << key;
    }
    // The same on the first text row of the item or deficode `key` of part 23.
    void delete_key(const std::string& key) { delete_row("23", key, 1, 1); }
    long text_row(const std::string& key) { return recno_of(window(), "23", key, 1); }
    // The renumbering dialog on the part the document stands in: each new number typed
    // into the row of its old number, then OK; `answers` to the questions it asks.
    void renumber_in_dialog(const std::vector<std::pair<std::string, std::string>>& typed,
                            const std::vector<ui::button>& answers = {})
    {
        for (ui::button b : answers)
            prompts_.answer(b);
        bool shown = false, applied = false;
        QTimer::singleShot(0, [&typed, &shown, &applied] {
            auto* form = dynamic_cast<tarnok::frmhernummeren*>(QApplication::activeModalWidget());
            if (!form) return;
            shown = true;
            QTableWidget& grid = *form->grdlijst;
            for (const auto& [from, to] : typed) {
                int row = 0;
                while (row < grid.rowCount() && grid.item(row, 1)->text().toStdString() != from)
                    ++row;
                EXPECT_LT(row, grid.rowCount()) << from;
                if (row < grid.rowCount()) grid.item(row, 0)->setText(QString::fromStdString(to));
            }
            form->cmdok->click();
            applied = !form->isVisible();
            if (!applied) form->reject();
        });
        window().frmhernummeren();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(applied);
        EXPECT_EQ(prompts_.answers_left(), 0u);
    }
    // The first build-up line of item `item` deleted by the engine's delete in the
    // calculation module, where tariff lines show, its question answered Yes.
    void delete_tariff_line(const std::string& item)
    {
        window().mychangefoldmode("CALC");
        go("23" + item + "CC");
        prompts_.answer(ui::button::yes);
        engine().deltarief();
        EXPECT_EQ(prompts_.answers_left(), 0u) << item;
    }
    // Words typed at the start of the first text row of item `key`.
    void typed_text(const std::string& key, const std::string& words)
    {
        write_text(window(), "23", key, 1, words);
    }

    // The live rows whose part + key begin with `prefix`, by record number, whatever the
    // module's filter shows.
    std::vector<long> rows(const std::string& prefix)
    {
        std::vector<long> out;
        xbase::table& t = doc();
        const xbase::position_guard keep(t);
        const auto filter = t.filter();
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if ((t.get("bestekdeel").as_string() + t.get("indicatief").as_string())
                    .starts_with(prefix))
                out.push_back(t.recno());
        if (filter) t.set_filter(filter);
        return out;
    }
    void go(const std::string& key) { ASSERT_TRUE(tarnok::document::seek_row(doc(), key)) << key; }
    // The group at line `line` of `key` in `part` marked, as a click in the margin marks it.
    void select_group(const std::string& part, const std::string& key, double line)
    {
        go_row(window(), part, key, line);
        window().selection().myselect(doc(), window().window_locals(), {}, false, false);
    }
    // "Nieuw artikel" (level 3) or "Nieuw lid" (4) on the title row of the provision `key`.
    void add_after(const std::string& key, int level)
    {
        auto& c = dynamic_cast<tarnok::bestek_content&>(*window().content());
        show_row(window(), title_row(window(), key));
        ASSERT_TRUE(c.insertbepaling(level)) << key;
    }
    // The explorer on the deficode list of item `item` at the first position of its main
    // code, as the item's deficode key opens it, and the first deficode of that position
    // other than the item's dragged onto the item's text row: it takes the item's place.
    void drop_deficode(const std::string& item)
    {
        tarnok::register_explorer(*app_);
        const std::string code = "711010";
        xbase::table& cat = session().get("cat");
        std::string position;
        for (cat.go_top(); !cat.eof() && position.empty(); cat.skip())
            if (cat.get("soortregel").as_string() == "45" &&
                text::alltrim(cat.get("hoofdcode").as_string()) == code)
                position = cat.get("defi_pos").as_string();
        ASSERT_FALSE(position.empty()) << code;
        std::string held;
        for (long r : rows("23" + item + text::left(position, 2))) {
            doc().go(r);
            held = text::alltrim(doc().get("defi_inh").as_string());
        }
        const long line = recno_of(window(), "23", item + "00", 1);
        go_row(window(), "23", item + "00", 1);
        app_->doform("catalogus",
                     {std::string("Deficodes"), code, position, std::string("00"), item});
        auto* e = dynamic_cast<tarnok::catalogus*>(app_->isformactive("_catalogus"));
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->deficode_mode());
        const auto& list = e->defi().alstarray;
        std::size_t other = 0;
        while (other < list.size() && (list[other].regelnr == 0 || list[other].inh == held))
            ++other;
        ASSERT_LT(other, list.size()) << "no other deficode at " << position;
        e->deficode_drag = [this, e, line] {
            std::unique_ptr<QMimeData> data(tarnok::explorer_drag_data(e->deficode_view()));
            drop_on(window(), *data, line);
        };
        e->deficode_view().setCurrentItem(e->deficode_view().row_at(int(other)));
        e->deficode_dragged(1);
        EXPECT_TRUE(e->dragok);
        EXPECT_TRUE(journal().caption(journal().undolaatste).starts_with("Deficode ")) << "no drop";
        delete e;
    }
    // Words typed at the start of line `line` of `key` in `part`.
    void typed_in(const std::string& part, const std::string& key, double line,
                  const std::string& words)
    {
        write_text(window(), part, key, line, words);
    }
    void answer(ui::button b) { prompts_.answer(b); }
    std::size_t answers_left() const { return prompts_.answers_left(); }
    void undo() { run("gcStatehandler.execute2('undo.maakongedaan')"); }
    void redo() { run("gcStatehandler.execute2('undo.opnieuw')"); }

    tarnok::frmbestek* window_ = nullptr;
    xbase::table* doc_ = nullptr;
    tarnok::undo* journal_ = nullptr;
};

struct change_case
{
    const char* name;
    std::function<void(frmbestek_replay&)> change;
    // What the document needs before the step, written by the program's commands.
    std::function<void(frmbestek_replay&)> prepare{};
    // The setting that makes a tariff dropped on an item's head row an item of its own;
    // the engine takes it when the window opens.
    bool tariff_as_item = false;
};

// Each case stands on the row it changes and runs the command that changes it, which opens
// and records its step: typing through the text and quantity cells, deletions through
// Ctrl+Del or the engine's delete of a tariff line, a cut of marked groups, provisions
// added by their commands, items renumbered by the window's renumbering, tariffs dropped
// and stored through the engine and a tender price taken over from the build-up. The
// sample's item 010010 has deficodes at positions 10 and 20 and two tariff lines; part 30
// holds paragraph 0101 with article 010101 and its member 01.
const std::vector<change_case>& changes()
{
    static const std::vector<change_case> cases = {
        {"typing in an item", [](frmbestek_replay& t) { t.typed_text("01001000", "Ontgraven!"); }},
        {"a post deleted", [](frmbestek_replay& t) { t.delete_key("01002000"); }},
        // Item 010010, marked on a deficode row, and the member of article 010101, then cut.
        {"selected rows of two parts cut",
         [](frmbestek_replay& t) {
             t.select_group("23", "01001010", 1);
             t.select_group("30", "01010101", 1);
             t.window().copy("X");
         }},
        {"a deficode deleted", [](frmbestek_replay& t) { t.delete_key("01001010"); }},
        // Tariff lines show in the calculation module only.
        {"a tariff line deleted", [](frmbestek_replay& t) { t.delete_tariff_line("010010"); }},
        // The part's title row, both questions answered Yes; its general head stays.
        {"part 30 deleted", [](frmbestek_replay& t) { t.delete_row("30", "", 1, 2); },
         // An article after the sample's, past the head the deletion keeps.
         [](frmbestek_replay& t) { t.add_after("01010100", 3); }},
        {"a paragraph of a free part deleted",
         [](frmbestek_replay& t) { t.delete_row("05", "01000000", 1, 1); }},
        // Tariff T100 dropped on the head row of item 010030 with the setting on: an item
        // of its own, priced by the tariff.
        {"a priced post added",
         [](frmbestek_replay& t) {
             t.go("2301003000");
             tarnok::calc::tariff_insertion d = tariff_drop("T100", "010040", 1);
             d.regelnr = 0;
             d.no_paint = false;
             t.engine().addfromtarieven(d);
         },
         {}, true},
        {"a deficode dropped from the explorer",
         [](frmbestek_replay& t) { t.drop_deficode("010010"); }},
        // "Nieuw lid" on the title row of article 010101: member 02.
        {"a member added",
         [](frmbestek_replay& t) {
             t.add_after("01010100", 4);
         }},
        {"a tariff stored in the tariff list",
         [](frmbestek_replay& t) {
             t.go("2301001000");
             t.journal().nieuw("Tarief T300 toevoegen");
             t.engine().bewaartariefinbestek2("T300", "Zand 0/2 mm, geleverd", "m3", 12.5, 12.5, 0,
                                              0.0, "00", false);
         }},
        {"first tariff lines under a post that had none",
         [](frmbestek_replay& t) {
             t.go("2301002000");
             // Dropped on the window, which paints and records the step.
             tarnok::calc::tariff_insertion d = tariff_drop("T100", "010020", 1);
             d.no_paint = false;
             ASSERT_GT(drop_tariff(t.engine(), t.session(), t.window().name(), d), 0);
         }},
        {"a quantity stored",
         [](frmbestek_replay& t) {
             type_quantity_in_estimate(t.window(), t.session(), t.text_row("01001000"), "25");
         }},
        {"a post renumbered",
         [](frmbestek_replay& t) {
             t.go("2301002000");
             t.journal().nieuw("Bestekspost 010020 omnummeren");
             EXPECT_EQ(t.window().omnummer(false, 0, "010020", "010050"), 1);
         }},
        // Item 010020 given the number 010010 in use: the groups from 01001 on move up one
        // to make room, the question answered Yes.
        {"posts renumbered to make room",
         [](frmbestek_replay& t) {
             t.go("2301002000");
             t.journal().nieuw("Bestekspost 010020 omnummeren");
             t.answer(ui::button::yes);
             EXPECT_EQ(t.window().omnummer(false, 0, "010020", "010010"), 1);
             EXPECT_EQ(t.answers_left(), 0u);
         }},
        {"part 30 renumbered by the dialog",
         [](frmbestek_replay& t) {
             t.go("3001010100");
             t.renumber_in_dialog({{"0101", "0105"}}, {ui::button::yes});
         }},
        {"part 23 renumbered by the dialog",
         [](frmbestek_replay& t) {
             t.go("2301001000");
             t.renumber_in_dialog({{"010020", "010120"}, {"010010", "010110"}});
         }},
        // In the calculation module, where the build-up lines show: an amount typed over
        // item 010010's build-up, then its tender price taken over from the build-up.
        {"a post's tender price recalculated",
         [](frmbestek_replay& t) {
             t.go("2301001000");
             t.engine().prijsovernemen(0, false, false, false);
         },
         [](frmbestek_replay& t) {
             t.window().mychangefoldmode("CALC");
             tarnok::typed_item_figures(t.session(), t.window().name(), t.window().window_locals(),
                                        t.engine())
                 .type_amount("010010", 150.0);
         }},
    };
    return cases;
}

TEST_F(frmbestek_replay, undo_restores_every_row_and_redo_replays_the_change)
{
    // The master tables as the program's start opens them, before the windows whose
    // engines take them.
    master_data();
    int n = 0;
    for (const change_case& c : changes()) {
        SCOPED_TRACE(c.name);
        app_->global->iscopytariefaspost = c.tariff_as_item;
        open_sample("voorbeeld" + std::to_string(++n));
        // The preparation's own steps are not the case's.
        if (c.prepare) {
            c.prepare(*this);
            journal().reset();
        }
        const auto before = content_snapshot(doc());
        c.change(*this);
        journal().nieuwafsluiten();
        const auto after = content_snapshot(doc());
        ASSERT_NE(before, after);
        ASSERT_EQ(journal().undonummer, 1);

        undo();
        EXPECT_EQ(journal().undonummer, 0);
        EXPECT_EQ(snapshot_difference(content_snapshot(doc()), before), "") << "undo";
        redo();
        EXPECT_EQ(journal().undonummer, 1);
        EXPECT_EQ(snapshot_difference(content_snapshot(doc()), after), "") << "redo";
        undo();
        EXPECT_EQ(snapshot_difference(content_snapshot(doc()), before), "") << "undo after redo";
        EXPECT_FALSE(journal().busy);
    }
}

// The document stands where the step began after an undo, and where it was undone after
// the redo, the caret at the start of the text column. On an article header of part 30 it
// is the row after it; on a tariff line as many tariff lines on as stood before it; line 0
// of a free paragraph is passed for the row after it.
TEST_F(frmbestek_replay, the_document_stands_where_the_step_began_and_redo_where_it_was_undone)
{
    struct place_case
    {
        const char* name;
        const char* module;
        const char* start; // part + key the step opens on
        int rows_on;       // rows on from the first of `start`
        // The command that makes the step where the document stands.
        std::function<void(frmbestek_replay&)> step;
        const char* undone_on;
        int after_undo, after_redo; // rows on from `start` and from `undone_on`
    };
    const place_case cases[] = {
        {"an item's text line", "BSTK", "2301003000", 1,
         [](frmbestek_replay& t) { t.typed_text("01003000", "Anders"); }, "3001010101", 1, 0},
        // Words typed on the header of article 010101.
        {"an article header", "BSTK", "3001010100", 0,
         [](frmbestek_replay& t) { t.typed_in("30", "01010100", 0, "Anders"); },
         "2301002000", 1, 0},
        // The engine's delete of the line, its question answered Yes.
        {"the second tariff line", "CALC", "23010010CC", 1,
         [](frmbestek_replay& t) {
             t.answer(ui::button::yes);
             t.engine().deltarief();
             EXPECT_EQ(t.answers_left(), 0u);
         },
         "0501", 1, 1},
    };
    int n = 0;
    for (const place_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open_sample("plaats" + std::to_string(++n));
        w.mychangefoldmode(c.module);
        auto record_at = [&](const char* key, int on) {
            go(key);
            doc().skip(on);
            return doc().recno();
        };
        record_at(c.start, c.rows_on);
        const auto before = content_snapshot(doc());
        c.step(*this);
        journal().nieuwafsluiten();
        ASSERT_EQ(journal().undonummer, 1);
        ASSERT_NE(content_snapshot(doc()), before);
        record_at(c.undone_on, 0);
        undo();
        const long after_undo = doc().recno();
        EXPECT_EQ(after_undo, record_at(c.start, c.after_undo));
        EXPECT_EQ(w.grid_sheet()->kolomnr, w.grid_sheet()->tekstkolom);
        EXPECT_EQ(w.grid().cursor.xpos, 1);
        go("2301001000");
        redo();
        const long after_redo = doc().recno();
        EXPECT_EQ(after_redo, record_at(c.undone_on, c.after_redo));
    }
}

// Undo and redo do nothing when there is nothing to do, when undo is off, in the
// administration module and while a replay runs; a document the window refuses to paste
// into (fixed) keeps the step and its rows and the status bar says why; the replay says
// what it undoes and clears the message after.
TEST_F(frmbestek_replay, undo_and_redo_refuse_what_they_cannot_do_and_leave_the_journal_ready)
{
    ui::scripted_prompter prompter;
    const ui::scoped_prompter installed{prompter};
    tarnok::frmbestek& w = open_sample();
    tarnok::locals& l = w.window_locals();
    // The administration begun once, its offer to take the tender prices over declined:
    // the first switch writes the administration's fields into the items.
    prompter.answer(ui::button::no);
    into_administration(w);
    into_module(w, "BSTK");
    const auto before = content_snapshot(doc());
    undo();
    redo();
    EXPECT_EQ(journal().undonummer, 0);
    EXPECT_FALSE(journal().busy);
    EXPECT_EQ(snapshot_difference(content_snapshot(doc()), before), "");

    // Item 010020 deleted by Ctrl+Del, its question answered Yes.
    go_row(w, "23", "01002000", 1);
    prompter.answer(ui::button::yes);
    press(w, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(prompter.answers_left(), 0u);
    journal().nieuwafsluiten();
    const auto after = content_snapshot(doc());
    ASSERT_NE(after, before);

    ASSERT_TRUE(app_->global);
    app_->global->isundo = false;
    undo();
    app_->global->isundo = true;
    into_administration(w);
    ASSERT_EQ(l.fold_mode, "ADMI");
    undo();
    into_module(w, "BSTK");
    journal().busy = true;
    undo();
    journal().busy = false;
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(snapshot_difference(content_snapshot(doc()), after), "");

    // Fixed by its command and released again after the undo, each question answered Yes.
    prompter.answer(ui::button::yes);
    run("gcStatehandler.execute2('calc.fixeren')");
    ASSERT_FALSE(l.s_tari_aut);
    undo();
    prompter.answer(ui::button::yes);
    run("gcStatehandler.execute2('calc.fixeren')");
    ASSERT_TRUE(l.s_tari_aut);
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(snapshot_difference(content_snapshot(doc()), after), "");
    ASSERT_FALSE(prompter.statuses.empty());
    EXPECT_EQ(prompter.statuses.back(), "Niet ongedaan gemaakt: Dit bestek is gefixeerd.");
    EXPECT_FALSE(journal().busy);

    prompter.statuses.clear();
    undo();
    EXPECT_EQ(journal().undonummer, 0);
    EXPECT_EQ(snapshot_difference(content_snapshot(doc()), before), "");
    ASSERT_FALSE(prompter.statuses.empty());
    EXPECT_EQ(prompter.statuses.back(), "");
    EXPECT_NE(std::find(prompter.statuses.begin(), prompter.statuses.end(),
                        "Bezig met ongedaan maken van: Bestekspost 010020 wissen"),
              prompter.statuses.end());

    // After the undo the next change is recorded as usual and beyond it nothing is left
    // to redo.
    go("2301001000");
    journal().nieuweactie("INTYPEN", "23", "01001000");
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(journal().undolaatste, 1);
    EXPECT_EQ(journal().caption(1), "Intypen");
}

// A new item's entry given up by Escape in its main-code column throws its step away: the
// item's rows go, the step before it is the last, and nothing is left to redo.
TEST_F(frmbestek_replay, a_step_thrown_away_is_reversed_and_cannot_be_redone)
{
    tarnok::frmbestek& w = open_sample();
    const auto before = content_snapshot(doc());
    typed_text("01001000", "Eerste");
    journal().nieuwafsluiten();
    ASSERT_EQ(journal().undonummer, 1);
    const auto first = content_snapshot(doc());
    // The new-item command on item 010010, number 010050 typed: the item's rows stand and
    // its main-code cell is open.
    go_row(w, "23", "01001000", 1);
    run("gcStatehandler.execute2('bestek.addbestekspost')");
    type(w, "010050");
    press(w, Qt::Key_Return);
    const tarnok::sheet& g = *w.grid_sheet();
    ASSERT_TRUE(g.invoerkolomnr >= 1 && g.invoerkolomnr <= g.kolomaantal);
    ASSERT_EQ(g.kolom[std::size_t(g.invoerkolomnr)]->id, "posthoofdcode");
    ASSERT_EQ(journal().undonummer, 2);
    ASSERT_NE(content_snapshot(doc()), first) << "no item was added";
    press(w, Qt::Key_Escape);
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(journal().undolaatste, 1);
    EXPECT_EQ(journal().caption(2), "");
    EXPECT_EQ(snapshot_difference(content_snapshot(doc()), first), "") << "the item stays";
    undo();
    EXPECT_EQ(snapshot_difference(content_snapshot(doc()), before), "");
    redo();
    redo();
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(snapshot_difference(content_snapshot(doc()), first), "") << "redo";
}

// The window goes back to the module and the view of the step; where it stands in them
// already, it stays. The plan module's own view (its plan parts shown) comes with it.
TEST_F(frmbestek_replay, undo_and_redo_go_back_to_the_module_and_view_of_the_step)
{
    tarnok::frmbestek& w = open_sample();
    tarnok::locals& l = w.window_locals();
    w.mychangefoldmode("VGPL");
    ASSERT_EQ(l.fold_all, 3);
    typed_text("01001000", "Ontgraven!");
    journal().nieuwafsluiten();
    ASSERT_EQ(journal().undonummer, 1);
    w.mychangefoldmode("CALC");
    w.mychangeview("hoofd- en deficodes"); // "Beeld" › "Werkbeschrijvingen"
    ASSERT_EQ(l.fold_all, 1);
    ASSERT_EQ(l.fold_vgplan, 0);
    undo();
    EXPECT_EQ(l.fold_mode, "VGPL");
    EXPECT_EQ(l.fold_all, 3);
    EXPECT_EQ(l.fold_vgplan, 1) << "the window's own switch to the plan module";
    redo();
    EXPECT_EQ(l.fold_mode, "VGPL");
}

} // namespace

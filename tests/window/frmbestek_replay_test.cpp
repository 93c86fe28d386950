// The journal's replay on the document window the program opens for the shipped sample:
// every kind of step, recorded as its command records it, is undone and redone through
// the Edit menu's commands, whose paste of the window's own rows puts the document's rows
// back, field by field, as they were; the document stands where the step began, and the
// module and view of the step come back.

#include "../calc/dropped_tariff.h"
#include "command_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"

#include "calc/calc.h"
#include "document/document_table.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "window/forms/frmhernummeren.h"
#include "window/journal/row_image.h"
#include "window/journal/undo.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
    void remove(const std::string& prefix)
    {
        for (long r : rows(prefix)) {
            doc().go(r);
            doc().remove();
        }
    }
    void rekey(const std::string& prefix, const std::string& from, const std::string& to)
    {
        for (long r : rows(prefix)) {
            doc().go(r);
            const std::string ind = doc().get("indicatief").as_string();
            doc().set("indicatief", to + ind.substr(from.size()));
            doc().flush();
        }
    }
    void set(const std::string& key, int line, const char* field, const xbase::value& v)
    {
        for (long r : rows(key)) {
            doc().go(r);
            if (doc().get("regelnr").as_number() == line) {
                doc().set(field, v);
                doc().flush();
            }
        }
    }
    // The rows a command appends for what it adds.
    void add(const journal_fixture::row& values)
    {
        doc().append_blank();
        for (const auto& [field, v] : values)
            doc().set(field, v);
        doc().flush();
    }
    // "Nieuw artikel" on the title row of the article `key` of part 30.
    void add_article_after(const std::string& key)
    {
        auto& c = dynamic_cast<tarnok::bestek_content&>(*window().content());
        show_row(window(), title_row(window(), key));
        ASSERT_TRUE(c.insertbepaling(3)) << key;
    }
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
};

// Each case stands on the row it changes, opens its step (typing opens its own), records
// its actions as the command does and then changes the rows; typing goes through the text
// and quantity cells, deletions through Ctrl+Del or the engine's delete of a tariff line,
// an item renumbered by the window's renumbering, and a tariff stored in the list and one
// dropped on an item through the engine's stores. The sample's item 010010 has
// deficodes at positions 10 and 20 and two tariff lines; part 30 holds paragraph 0101 with
// article 010101 and its member 01.
const std::vector<change_case>& changes()
{
    static const std::vector<change_case> cases = {
        {"typing in an item", [](frmbestek_replay& t) { t.typed_text("01001000", "Ontgraven!"); }},
        {"a post deleted", [](frmbestek_replay& t) { t.delete_key("01002000"); }},
        {"selected rows of two parts cut",
         [](frmbestek_replay& t) {
             t.set("2301001010", 1, "selected", xbase::value(true));
             t.set("3001010101", 0, "selected", xbase::value(true));
             t.set("3001010101", 1, "selected", xbase::value(true));
             t.go("2301001010");
             t.journal().nieuw("Selectie wissen");
             t.journal().nieuweactie("KNIPPOST", "23", "01001010");
             t.remove("2301001010");
             t.remove("3001010101");
         }},
        {"a deficode deleted", [](frmbestek_replay& t) { t.delete_key("01001010"); }},
        // Tariff lines show in the calculation module only.
        {"a tariff line deleted", [](frmbestek_replay& t) { t.delete_tariff_line("010010"); }},
        // The part's title row, both questions answered Yes; its general head stays.
        {"part 30 deleted", [](frmbestek_replay& t) { t.delete_row("30", "", 1, 2); },
         // An article after the sample's, past the head the deletion keeps.
         [](frmbestek_replay& t) { t.add_article_after("01010100"); }},
        {"a paragraph of a free part deleted",
         [](frmbestek_replay& t) { t.delete_row("05", "01000000", 1, 1); }},
        {"a priced post added",
         [](frmbestek_replay& t) {
             t.go("2301003000");
             t.journal().nieuw("Bestekspost 010040 toevoegen");
             t.journal().nieuweactie("NIEUWPOST", "23", "010040");
             t.add({{"bestekdeel", "23"},
                    {"indicatief", "01004000"},
                    {"regelnr", 0},
                    {"calcbedrag", 75.0}});
             t.add({{"bestekdeel", "23"}, {"indicatief", "01004000"}, {"regelnr", 1}});
         }},
        {"a member added and a deficode added",
         [](frmbestek_replay& t) {
             t.go("3001010100");
             t.journal().nieuw("Lid 02 toevoegen");
             t.journal().nieuweactie("NIEUWLID", "30", "01010102");
             t.journal().nieuweactie("NIEUWDEFICODE", "23", "01001030");
             t.add({{"bestekdeel", "30"}, {"indicatief", "01010102"}, {"regelnr", 1}});
             t.add({{"bestekdeel", "23"}, {"indicatief", "01001030"}, {"regelnr", 1}});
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
         },
         [](frmbestek_replay& t) { t.master_data(); }},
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
        {"an article renumbered",
         [](frmbestek_replay& t) {
             t.go("3001010100");
             t.journal().nieuw("Artikel 010102 omnummeren");
             t.journal().nieuweactie("OMNUMMERPOST", "30", "010101  010102  ");
             t.rekey("30010101", "010101", "010102");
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
        {"a post's tender price recalculated",
         [](frmbestek_replay& t) {
             t.go("2301001000");
             t.journal().nieuw("Inschrijfprijzen aanpassen");
             t.journal().nieuweactie("DOORREKENEN", "23", "010010");
             t.set("2301001000", 0, "prijs", xbase::value(9.5));
             t.set("2301001000", 0, "calcbedrag", xbase::value(95.0));
         }},
    };
    return cases;
}

TEST_F(frmbestek_replay, undo_restores_every_row_and_redo_replays_the_change)
{
    int n = 0;
    for (const change_case& c : changes()) {
        SCOPED_TRACE(c.name);
        open_sample("voorbeeld" + std::to_string(++n));
        // The preparation's own steps are not the case's.
        if (c.prepare) {
            c.prepare(*this);
            journal().reset();
        }
        const auto before = document_snapshot(doc());
        c.change(*this);
        journal().nieuwafsluiten();
        const auto after = document_snapshot(doc());
        ASSERT_NE(before, after);
        ASSERT_EQ(journal().undonummer, 1);

        undo();
        EXPECT_EQ(journal().undonummer, 0);
        EXPECT_EQ(snapshot_difference(document_snapshot(doc()), before), "") << "undo";
        redo();
        EXPECT_EQ(journal().undonummer, 1);
        EXPECT_EQ(snapshot_difference(document_snapshot(doc()), after), "") << "redo";
        undo();
        EXPECT_EQ(snapshot_difference(document_snapshot(doc()), before), "") << "undo after redo";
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
        const char* undone_on;
        int after_undo, after_redo; // rows on from `start` and from `undone_on`
    };
    const place_case cases[] = {
        {"an item's text line", "BSTK", "2301003000", 1, "3001010101", 1, 0},
        {"an article header", "BSTK", "3001010100", 0, "2301002000", 1, 0},
        {"the second tariff line", "CALC", "23010010CC", 1, "0501", 1, 1},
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
        journal().nieuw("Wijzigen");
        journal().nieuweactie("DIVERSE", "23", "010020");
        set("2301002000", 1, "tekst", xbase::value(std::string("Anders")));
        journal().nieuwafsluiten();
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
    const auto before = document_snapshot(doc());
    undo();
    redo();
    EXPECT_EQ(journal().undonummer, 0);
    EXPECT_FALSE(journal().busy);
    EXPECT_EQ(snapshot_difference(document_snapshot(doc()), before), "");

    go("2301002000");
    journal().nieuw("Bestekspost 010020 wissen");
    journal().nieuweactie("WISPOST", "23", "010020");
    remove("23010020");
    journal().nieuwafsluiten();
    const auto after = document_snapshot(doc());

    ASSERT_TRUE(app_->global);
    app_->global->isundo = false;
    undo();
    app_->global->isundo = true;
    l.fold_mode = "ADMI";
    undo();
    l.fold_mode = "BSTK";
    journal().busy = true;
    undo();
    journal().busy = false;
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(snapshot_difference(document_snapshot(doc()), after), "");

    l.s_tari_aut = false;
    undo();
    l.s_tari_aut = true;
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(snapshot_difference(document_snapshot(doc()), after), "");
    ASSERT_FALSE(prompter.statuses.empty());
    EXPECT_EQ(prompter.statuses.back(), "Niet ongedaan gemaakt: Dit bestek is gefixeerd.");
    EXPECT_FALSE(journal().busy);

    prompter.statuses.clear();
    undo();
    EXPECT_EQ(journal().undonummer, 0);
    EXPECT_EQ(snapshot_difference(document_snapshot(doc()), before), "");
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

TEST_F(frmbestek_replay, a_step_thrown_away_is_reversed_and_cannot_be_redone)
{
    open_sample();
    const auto before = document_snapshot(doc());
    go("2301001000");
    journal().nieuw("Eerste");
    journal().nieuweactie("DIVERSE", "23", "010010");
    set("2301001000", 1, "tekst", xbase::value(std::string("Eerste")));
    journal().nieuwafsluiten();
    journal().nieuw("Tweede");
    journal().nieuweactie("DIVERSE", "23", "010010");
    set("2301001000", 1, "tekst", xbase::value(std::string("Tweede")));
    journal().undo_last_and_forget();
    EXPECT_EQ(journal().undonummer, 1);
    EXPECT_EQ(journal().undolaatste, 1);
    EXPECT_EQ(journal().caption(2), "");
    undo();
    EXPECT_EQ(snapshot_difference(document_snapshot(doc()), before), "");
}

// The window goes back to the module and the view of the step; where it stands in them
// already, it stays. The plan module's own view (its plan parts shown) comes with it.
TEST_F(frmbestek_replay, undo_and_redo_go_back_to_the_module_and_view_of_the_step)
{
    tarnok::frmbestek& w = open_sample();
    tarnok::locals& l = w.window_locals();
    w.mychangefoldmode("VGPL");
    l.fold_all = 3;
    go("2301001000");
    journal().nieuw("Intypen");
    journal().nieuweactie("DIVERSE", "23", "010010");
    journal().nieuwafsluiten();
    w.mychangefoldmode("CALC");
    l.fold_all = 1;
    ASSERT_EQ(l.fold_vgplan, 0);
    undo();
    EXPECT_EQ(l.fold_mode, "VGPL");
    EXPECT_EQ(l.fold_all, 3);
    EXPECT_EQ(l.fold_vgplan, 1) << "the window's own switch to the plan module";
    redo();
    EXPECT_EQ(l.fold_mode, "VGPL");
}

} // namespace

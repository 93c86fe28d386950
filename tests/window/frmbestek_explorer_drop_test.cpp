// The explorer's entries dragged onto a real document window: the explorer opened over
// the window by its key, a catalogue chapter and a deficode of the deficode list dragged
// with the explorer's drag data and dropped on the window's view control.
#include "command_window_fixture.h"
#include "temp_paths_fixture.h"
#include "tree_entry_drop.h"
#include "../masterdata/element_entry.h"
#include "../shipped_tables.h"

#include "app/datafolder/temp_tables.h"
#include "content/bestek_content.h"
#include "app/settings/rawglobals.h"
#include "app/shell/main_window_services.h"
#include "document/save_document.h"
#include "explorer/catalogus.h"
#include "explorer/explorer_drag.h"
#include "explorer/olelist.h"
#include "explorer/oletree2.h"
#include "platform/files/folders.h"
#include "program/parts/explorer.h"
#include "window/journal/undo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <variant>

#include <tuple>
#include <variant>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_explorer_drop : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        tarnok::register_explorer(*app_);
    }
    void TearDown() override
    {
        if (QWidget* e = app_->isformactive("_catalogus")) delete e;
        command_window_test::TearDown();
    }

    tarnok::catalogus& explorer()
    {
        tarnok::tooncatalogus(*app_);
        auto* e = dynamic_cast<tarnok::catalogus*>(app_->isformactive("_catalogus"));
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // The drag data a drag from a control carries, dropped on the line of the row.
    void drop(tarnok::frmbestek& w, QMimeData* data, long recno)
    {
        std::unique_ptr<QMimeData> keep(data);
        drop_on(w, *data, recno);
    }

    // The first chapter node of the catalogue tree; nullptr without one.
    static treeview::node* first_chapter(tarnok::oletree2& tree)
    {
        for (treeview::node* n : tree.nodes())
            if (!n->parent() && text::len(tarnok::oletree2::text(n)) > 4 &&
                std::isdigit(static_cast<unsigned char>(tarnok::oletree2::text(n)[0])))
                return n;
        return nullptr;
    }
};

TEST_F(frmbestek_explorer_drop, a_chapter_dragged_from_the_catalogue_tree_becomes_a_free_item)
{
    tarnok::frmbestek& w = open();
    tarnok::catalogus& e = explorer();
    tarnok::oletree2& tree = e.tree();
    ASSERT_EQ(tree.currentalias, "CAT");
    treeview::node* chapter = first_chapter(tree);
    ASSERT_NE(chapter, nullptr);
    const std::string digits = text::left(tarnok::oletree2::text(chapter), 2);
    // The drag starts from a move with the button held over the node.
    std::unique_ptr<QMimeData> dragged;
    tree.start_drag = [&] { dragged.reset(tarnok::explorer_drag_data(tree)); };
    const QRect r = tree.visualItemRect(chapter);
    tree.MouseMove(Qt::LeftButton, {}, r.center().x(), r.center().y());
    ASSERT_TRUE(dragged);
    drop(w, dragged.release(), recno_of(w, "23", "01000200", 1));
    EXPECT_EQ(value_at(w, "2301000300", 0, "hoofdcode"), digits + "9999");
    EXPECT_EQ(w.journal()->caption(w.journal()->undolaatste), "Bestekspost 010003 toevoegen");
    EXPECT_FALSE(app_->noactivatecat);
}

TEST_F(frmbestek_explorer_drop, a_deficode_dragged_onto_its_item_lands_and_the_list_moves_on)
{
    tarnok::frmbestek& w = open();
    // Item 010003 of the first main code of the catalogue that has deficodes, as the
    // catalogue insertion makes it with the setting of first deficodes off: none of them.
    xbase::table& cat = app_->session().get("cat");
    std::string code, position;
    for (cat.go_top(); !cat.eof() && code.empty(); cat.skip())
        if (cat.get("soortregel").as_string() == "45") {
            code = text::alltrim(cat.get("hoofdcode").as_string());
            position = cat.get("defi_pos").as_string();
        }
    ASSERT_FALSE(code.empty());
    app_->global->iseerstedeficodes = false;
    ASSERT_TRUE(dynamic_cast<tarnok::bestek_content&>(*w.content())
                    .insertbestekspost("010003", code, {}));
    app_->global->iseerstedeficodes = true;
    xbase::table& t = table(w);
    auto deficodes = [&t] {
        std::vector<std::string> out;
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (key.rfind("010003", 0) == 0 && key.size() == 8 && key.substr(6) != "00" &&
                key.substr(6) != "ZZ")
                out.push_back(key.substr(6) + "/" + text::alltrim(t.get("defi_inh").as_string()));
        }
        return out;
    };
    ASSERT_EQ(deficodes(), std::vector<std::string>{});
    go_row(w, "23", "01000300", 1);
    // The explorer on the deficode list of the item, as the item's deficode key opens it.
    app_->doform("catalogus", {std::string("Deficodes"), code, position, std::string("00"),
                               std::string("010003")});
    auto* opened = dynamic_cast<tarnok::catalogus*>(app_->isformactive("_catalogus"));
    ASSERT_NE(opened, nullptr);
    tarnok::catalogus& e = *opened;
    ASSERT_TRUE(e.deficode_mode());
    ASSERT_FALSE(e.defi().alstarray.empty());
    const auto first = e.defi().alstarray.front();
    std::unique_ptr<QMimeData> dragged;
    e.deficode_drag = [&] {
        drop(w, tarnok::explorer_drag_data(e.deficode_view()), recno_of(w, "23", "01000300", 1));
    };
    e.deficode_view().setCurrentItem(e.deficode_view().row_at(0));
    e.deficode_dragged(1);
    EXPECT_TRUE(e.dragok);
    EXPECT_EQ(deficodes(), std::vector<std::string>{first.pos + "/" + first.inh});
    EXPECT_EQ(w.journal()->caption(w.journal()->undolaatste),
              "Deficode " + std::to_string(std::atoi(first.inh.c_str())) + " positie " +
                  first.pos.substr(0, 1) + " toevoegen");
    // The list went on to the next position.
    EXPECT_NE(e.defi().defipos, first.pos);
}

// A reference document's item chosen in the explorer's tree shows its build-up in the info
// pane; the lines unmarked there stay behind when the pane is dragged onto an item.
TEST_F(frmbestek_explorer_drop, the_info_panes_build_up_arrives_without_its_unmarked_lines)
{
    struct pane_case
    {
        const char* name;
        const char* unmarked; // the line unmarked in the pane
        std::vector<std::string> arrive, stay_behind;
    };
    const pane_case cases[] = {
        {"a tariff unmarked",
         "Zand 0/2 mm, geleverd",
         {"Ontgraven en in depot zetten", "Grondwerker", "Hydraulische kraan 20 ton"},
         {"Zand 0/2 mm, geleverd"}},
        {"a work package unmarked with its lines",
         "Ontgraven en in depot zetten",
         {"Zand 0/2 mm, geleverd"},
         {"Ontgraven en in depot zetten", "Grondwerker", "Hydraulische kraan 20 ton"}},
    };
    // Item 010010 of the reference built up in its window from the explorer's tree of
    // elements: work package W100 (T100 and T200) and tariff T300 of its own, saved.
    open_program_master_data();
    {
        tarnok::frmbestek& r = open_document(
            {},
            [](tarnok::bestek_content& c, xbase::table&) {
                c.insertbestekspost("010010", "711010", {});
            },
            new_bestek_template, "referentie");
        r.mychangefoldmode("CALC");
        for (const auto& [number, level] : {std::pair{"W100", "01"}, std::pair{"T300", "00"}}) {
            const long text_row = recno_of(r, "23", "01001000", 1);
            show_row(r, text_row);
            drop_tree_entry(r, app_->global.get(), number, level, y_of(r, text_row));
        }
        ASSERT_TRUE(tarnok::savebestek(r));
        ASSERT_TRUE(r.close());
        QApplication::processEvents();
    }
    const fs::path reference = docs_ / "referentie.bst";
    // The program's temporary tables, which the copy passes through.
    const temp_table_paths keep_paths;
    app_->global->refs = {reference.string()};
    app_->global->verkennerlistview = true;
    for (const pane_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open();
        // The build-up view is the calculation module's.
        w.mychangefoldmode("CALC");
        tarnok::catalogus& e = explorer();
        int source = 0;
        for (int row = 1; row <= int(e.afiles.size()); ++row)
            if (const auto* path = std::get_if<std::string>(&e.afiles[row - 1].value);
                path && *path == reference.string())
                source = row;
        ASSERT_GT(source, 0) << "the reference is no source";
        e.choose_source(source);
        // The item's node, opened down to from its part, clicked.
        tarnok::oletree2& tree = e.tree();
        treeview::node* item = nullptr;
        std::vector<treeview::node*> folders;
        for (treeview::node* n : tree.nodes())
            if (!n->parent() && tarnok::oletree2::key(n) == "23_") folders.push_back(n);
        while (!item && !folders.empty()) {
            treeview::node* open = folders.back();
            folders.pop_back();
            tree.set_expanded(open, true);
            for (int i = 0; i < open->childCount(); ++i) {
                treeview::node* n = open->child(i);
                if (tarnok::oletree2::text(n).starts_with("010010"))
                    item = n;
                else if (n->childCount() > 0)
                    folders.push_back(n);
            }
        }
        ASSERT_NE(item, nullptr);
        tree.setCurrentItem(item);
        tarnok::olelist* pane = e.info();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->slepen);
        treeview::row* unmark = nullptr;
        for (int i = 0; i < pane->row_count(); ++i)
            for (int col = 0; col < pane->columnCount(); ++col)
                if (treeview::report_view::text(pane->row_at(i), col) == c.unmarked)
                    unmark = pane->row_at(i);
        ASSERT_NE(unmark, nullptr) << "no pane line " << c.unmarked;
        pane->selecteren(unmark);
        ASSERT_FALSE(app_->global->tarievennietgeselecteerd.empty());
        // Dragged by its head line, let go over item 010002.
        pane->start_drag = [&] {
            drop(w, tarnok::explorer_drag_data(*pane), recno_of(w, "23", "01000200", 1));
        };
        const QRect head = pane->visualItemRect(pane->row_at(0));
        pane->on_mouse_move(Qt::LeftButton, head.center().x(), head.center().y());
        std::vector<std::string> lines;
        xbase::table& t = table(w);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "010002CC")
                lines.push_back(text::rtrim(t.get("tekstrtf").as_string()));
        for (const std::string& l : c.arrive)
            EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end())
                << l << " in " << testing::PrintToString(lines);
        for (const std::string& l : c.stay_behind)
            EXPECT_EQ(std::find(lines.begin(), lines.end(), l), lines.end()) << l;
        if (QWidget* open = app_->isformactive("_catalogus")) delete open;
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
    }
}

// A modal explorer (a picker's host) starts no drag from its tree, and a drag that names
// one of its controls lands nothing on the document.
TEST_F(frmbestek_explorer_drop, a_modal_explorer_starts_no_drag_and_lands_none)
{
    tarnok::frmbestek& w = open();
    tarnok::catalogus& e = explorer();
    tarnok::oletree2& tree = e.tree();
    treeview::node* chapter = first_chapter(tree);
    ASSERT_NE(chapter, nullptr);
    const QRect r = tree.visualItemRect(chapter);
    std::unique_ptr<QMimeData> dragged;
    tree.start_drag = [&] { dragged.reset(tarnok::explorer_drag_data(tree)); };
    tree.MouseMove(Qt::LeftButton, {}, r.center().x(), r.center().y());
    ASSERT_TRUE(dragged) << "the free explorer starts the drag";
    e.setWindowModality(Qt::ApplicationModal);
    bool started = false;
    tree.start_drag = [&] { started = true; };
    tree.MouseMove(Qt::LeftButton, {}, r.center().x(), r.center().y());
    EXPECT_FALSE(started);
    const int journal = w.journal()->undolaatste;
    drop(w, dragged.release(), recno_of(w, "23", "01000200", 1));
    EXPECT_EQ(value_at(w, "2301000300", 0, "hoofdcode"), "(none)");
    EXPECT_EQ(w.journal()->undolaatste, journal);
    e.setWindowModality(Qt::NonModal);
}

// The look-up button over the tree of the open document moves that document's window to
// the row after the chosen node's.
TEST_F(frmbestek_explorer_drop, the_look_up_button_moves_the_open_document_to_the_chosen_node)
{
    tarnok::frmbestek& w = open();
    tarnok::catalogus& e = explorer();
    e.refresh_source_list();
    int row = 0;
    for (std::size_t i = 0; i < e.afiles.size(); ++i)
        if (e.afiles[i].code.rfind("BESTEK", 0) == 0 &&
            std::holds_alternative<std::string>(e.afiles[i].value) &&
            std::get<std::string>(e.afiles[i].value).find(w.name()) != std::string::npos)
            row = static_cast<int>(i) + 1;
    ASSERT_GT(row, 0) << "the open document is no source";
    e.choose_source(row);
    ASSERT_TRUE(e.lookup_shown());
    // The items' part opened: its items are the nodes below it.
    treeview::node* part = e.tree().find("23_");
    ASSERT_NE(part, nullptr);
    e.tree().set_expanded(part, true);
    treeview::node* item = e.tree().find("23010002_");
    ASSERT_NE(item, nullptr);
    e.tree().select(item);
    go_row(w, "05", "01000000", 1);
    e.lookup_button().click();
    EXPECT_EQ(table(w).recno(), recno_of(w, "23", "01000200", 1));
}

// Two tariffs checked in the real explorer's element tree, one of them dragged onto the
// document: the window's engine builds both into the item, and the marks are gone.
TEST_F(frmbestek_explorer_drop, two_checked_tariffs_dragged_onto_an_item_build_it_up)
{
    open_master_copies({{"_element", "tari"}, {"calcsets", "calcsets"}, {"nivo", "nivo"}});
    // The tariffs entered through the element window on the copy, which the session lets
    // go of meanwhile; the window opens the build-up table beside it.
    app_->session().close("tari");
    copy_shipped_tables(temp_ / "stam", {"_koppeling"});
    std::vector<element_entry::element> entered;
    for (const char* number : {"T321", "T322", "T323"})
        entered.push_back({number, {{"opmerking", std::string("Tarief ") + number}}});
    element_entry::enter_elements(temp_ / "stam", 0, "00", entered);
    app_->session().open(temp_ / "stam" / "_element.dbf", "tari");

    tarnok::frmbestek& w = open();
    tarnok::catalogus& e = explorer();
    e.refresh_source_list();
    int row = 0;
    for (std::size_t i = 0; i < e.afiles.size(); ++i)
        if (e.afiles[i].code == "ELEMENTEN") row = static_cast<int>(i) + 1;
    ASSERT_GT(row, 0) << "no element set among the sources";
    e.choose_source(row);
    tarnok::oletree2& tree = e.tree();
    ASSERT_EQ(tree.currentalias, "TARI");
    treeview::node* level = tree.find("00N_");
    ASSERT_NE(level, nullptr);
    tree.set_expanded(level, true);
    // The tariffs stand under the heading their numbers begin with.
    std::vector<treeview::node*> headings;
    for (treeview::node* n : tree.nodes())
        if (n->parent() == level && tarnok::oletree2::image(n) == "ClsdFold")
            headings.push_back(n);
    for (treeview::node* n : headings)
        tree.set_expanded(n, true);
    std::map<std::string, treeview::node*> tariffs;
    for (treeview::node* n : tree.nodes())
        if (tarnok::oletree2::image(n) == "unchecked")
            tariffs[text::alltrim(text::substr(tarnok::oletree2::tag(n), 7))] = n;
    ASSERT_TRUE(tariffs.count("T321") && tariffs.count("T322") && tariffs.count("T323")) << [&] {
        std::string all;
        for (treeview::node* n : tree.nodes())
            all += tarnok::oletree2::key(n) + "=" + tarnok::oletree2::tag(n) + "; ";
        return all;
    }();
    // T322 checked with the space bar; T321 checked by the drag that starts on it.
    tree.select(tariffs["T322"]);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    tree.KeyPress(&space);
    std::unique_ptr<QMimeData> dragged;
    tree.start_drag = [&] { dragged.reset(tarnok::explorer_drag_data(tree)); };
    tree.make_visible(tariffs["T321"]);
    const QRect r = tree.visualItemRect(tariffs["T321"]);
    tree.MouseMove(Qt::LeftButton, {}, r.center().x(), r.center().y());
    ASSERT_TRUE(dragged);
    drop(w, dragged.release(), recno_of(w, "23", "01000200", 1));
    std::vector<std::string> built;
    {
        xbase::table& doc = table(w);
        const xbase::position_guard keep(doc);
        doc.clear_filter();
        for (doc.go_top(); !doc.eof(); doc.skip())
            if (text::rtrim(doc.get("indicatief").as_string()).starts_with("010002CC"))
                built.push_back(text::rtrim(doc.get("hoofdcode").as_string()) + " " +
                                text::rtrim(doc.get("tekst").as_string()));
    }
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<std::string>{"T321 Tarief T321", "T322 Tarief T322"}));
    for (const auto& [number, n] : tariffs)
        EXPECT_NE(tarnok::oletree2::image(n), "checked") << number;
    EXPECT_FALSE(app_->global->tarievenselectie);
    // A click on a tariff's picture checks it in the free explorer only, never in a modal one.
    treeview::node* third = tariffs["T323"];
    const QRect picture = tree.visualItemRect(third);
    const int px = picture.left() + 8, py = picture.center().y();
    e.setWindowModality(Qt::ApplicationModal);
    tree.MouseDown(Qt::LeftButton, {}, px, py);
    EXPECT_EQ(tarnok::oletree2::image(third), "unchecked");
    e.setWindowModality(Qt::NonModal);
    tree.MouseDown(Qt::LeftButton, {}, px, py);
    EXPECT_EQ(tarnok::oletree2::image(third), "checked");
}

// The user marks content 02 of position 10 of main code 711010 in the explorer's info pane
// and then starts a new item instead of dropping: the new item's number cell forgets the
// marks, so the main code typed there brings its first deficodes, not the marks.
TEST_F(frmbestek_explorer_drop, a_new_item_typed_takes_its_first_deficodes_not_earlier_marks)
{
    tarnok::frmbestek& w = open();
    tarnok::catalogus& e = explorer();
    tarnok::oletree2& tree = e.tree();
    tree.set_expanded(tree.find("71_"), true);
    tree.set_expanded(tree.find("7110_"), true);
    treeview::node* code = tree.find("711010_");
    ASSERT_NE(code, nullptr);
    e.zetinfo(code);
    ASSERT_NE(e.info(), nullptr);
    tarnok::olelist& pane = *e.info();
    for (int i = 0; i < pane.row_count(); ++i)
        if (treeview::report_view::tag(pane.row_at(i)) == "1002") pane.selecteren(pane.row_at(i));
    ASSERT_NE(app_->global->deficodesgeselecteerd.find("1002"), std::string::npos);
    ASSERT_TRUE(w.Activate());
    go_row(w, "23", "01000200", 1);
    run("gcStatehandler.execute2('bestek.addbestekspost')");
    EXPECT_EQ(app_->global->deficodesgeselecteerd, "XX");
    type(w, "010050");
    press(w, Qt::Key_Return);
    type(w, "711010");
    press(w, Qt::Key_Return);
    std::vector<std::string> deficodes;
    xbase::table& t = table(w);
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (key.starts_with("010050") && key.size() == 8 && key.substr(6) != "00" &&
                key.substr(6) != "ZZ" && t.get("regelnr").as_number() == 1)
                deficodes.push_back(key.substr(6) + "/" +
                                    text::alltrim(t.get("defi_inh").as_string()));
        }
    }
    EXPECT_EQ(deficodes, (std::vector<std::string>{"10/01", "20/01"}));
}

} // namespace

/*
 * Drives the explorer's search page, deficode list, pickers and extra-info page through their
 * windows and checks what reaches the document, the shared globals or a picker's answer. The
 * fixture adds to the general explorer one a way to make pickers, enter tariffs and open the
 * catalogue tree down to a main code. OK in the free explorer hands a result to the document that
 * document_ points to; in a picker the answer is left in hoofdcode_. Tests that change tables
 * through entry windows close the session's aliases first and open them again afterwards. Tree
 * nodes arrive as their parents are expanded, so a lookup has to expand before it can find.
 */
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "explorer/lstzoeken.h"
#include "explorer/olelist.h"
#include "masterdata/data.h"
#include "platform/text/strings.h"

#include "window_fixture.h"
#include "writing_windows.h"

#include "tests/calc/dropped_tariff.h"
#include "tests/masterdata/calcset_entry.h"
#include "tests/masterdata/element_entry.h"

#include <fstream>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

using namespace explorer_window_test;
using treeview::report_view;

// Gives the texts in row order, so one comparison checks both the choices and their sequence.
strings items(const QComboBox& box)
{
    strings out;
    for (int i = 0; i < box.count(); ++i)
        out.push_back(box.itemText(i).toStdString());
    return out;
}

// Searches at once with the choices as they stand, so a test that wants another field or scope
// sets those boxes before calling this.
void search(catalogus& w, const char* text)
{
    w.zettab(2);
    w.search_box().setEditText(text);
    w.cmdzoeken();
}

class explorer_pages : public explorer_window
{
protected:
    // A picker over the same tables, as the program makes one.
    std::unique_ptr<catalogus> picker(catalogus::picker kind, std::vector<std::string> params,
                                      catalogus* explorer = nullptr)
    {
        tarnok::explorer_env env{s_, globals_, data_lookup_, data_, ICONS_DIR};
        // The document is looked up at the moment of the call, so a test may set or change
        // document_ after the window was made.
        env.active_document = [this] { return document_; };
        auto w = std::make_unique<catalogus>(std::move(env));
        // The window becomes a picker before Init, because Init already behaves differently for
        // one. For a tree picker the mode in the second parameter is first turned into a source,
        // "hoofdcode" into "cat" for example, and the same call sets the prompt.
        w->make_picker(kind, nullptr);
        if (kind == catalogus::picker::tree) params = w->picker_parameters(params);
        EXPECT_TRUE(w->Init(params));
        // Null when there is no explorer to cover. Otherwise the picker takes over its geometry
        // and hides it until the picker closes.
        w->take_place_of(explorer);
        w->show();
        return w;
    }
    // A tariff of level "00" in calculation set `set`, entered through the element window
    // (a new set first through the calculation-set window, active) while the session lets
    // go of the tables.
    void enter_tariff(double set, const char* number, const char* description)
    {
        // The entry windows work on the same files, so both aliases are closed before either
        // window runs.
        for (const char* alias : {"tari", "calcsets"})
            s_.close(alias);
        // Set 0 is used as it stands. Another set, such as 12, has to exist before a tariff can be
        // entered in it.
        if (set != 0) calcset_entry::enter_set(data_, int(set), "twaalf", true);
        element_entry::enter_elements(data_, set, "00", {{number, {{"opmerking", description}}}});
        // Opened again under the same aliases, since the explorer's sources are reached through
        // the session by these names.
        s_.open(data_ / "calcsets.dbf", "calcsets");
        s_.open(data_ / "_element.dbf", "tari");
    }
    // Opens the levels from the top: for "711010" it expands "71_", then "7110_", and returns
    // "711010_". The order matters because the children of a level come in when it is expanded.
    // The code needs at least four characters, as the first two and the first four are cut from
    // it; callers check the result for null.
    treeview::node* main_code(catalogus& w, const char* code)
    {
        w.tree().set_expanded(w.tree().find(std::string(code, 2) + "_"), true);
        w.tree().set_expanded(w.tree().find(std::string(code, 4) + "_"), true);
        return w.tree().find(std::string(code) + "_");
    }
};

TEST_F(explorer_pages, the_choices_follow_the_source)
{
    catalogus& w = open();
    w.zettab(2);
    EXPECT_EQ(items(w.zoeken_in()), (strings{"Omschrijving", "Nummer"}));
    EXPECT_EQ(items(w.waar()), (strings{"Gehele hoofdcodeteksten", "Titels"}));
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(w.waar().isVisibleTo(&w));
    EXPECT_FALSE(w.waar2().isVisibleTo(&w));
    emit w.zoeken_in().activated(1); // "Nummer" searches the titles
    w.zoeken_in().setCurrentIndex(1);
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the test moves the
    // index first and then emits the signal itself.
    emit w.zoeken_in().activated(1);
    EXPECT_EQ(w.waar().currentText(), "Titels");
    w.choose_source(5); // an element set
    EXPECT_EQ(items(w.waar()), (strings{"Gedeelte van het veld", "Heel veld", "Begin van het veld",
                                        "Eind van het veld"}));
    EXPECT_TRUE(w.waar2().isVisibleTo(&w));
    EXPECT_EQ(items(w.waar2()), strings{"In alles"});
    w.tree().select(w.tree().topLevelItem(0));
    // The choices are rebuilt while a node is selected, which adds a second entry to the third
    // list.
    w.initzoeken();
    EXPECT_EQ(items(w.waar2()).size(), 2u); // and the selected group
    w.zoeken_in().setCurrentIndex(1);
    emit w.zoeken_in().activated(1);
    EXPECT_EQ(w.waar().currentText(), "Begin van het veld");
    w.waar().setCurrentIndex(1);
    emit w.waar2().activated(1); // the third list sets "Waar" back
    EXPECT_EQ(w.waar().currentText(), "Gedeelte van het veld");
    w.choose_source(3); // a document: no choices shown
    EXPECT_EQ(items(w.waar()), strings{"Tekst"});
    EXPECT_FALSE(w.waar().isVisibleTo(&w));
}

TEST_F(explorer_pages, a_result_fills_the_pane_and_is_inserted)
{
    recording_document bestek("BSTK", 2015);
    // Set before the window opens, so that the explorer starts out with this document's module and
    // year.
    document_ = &bestek;
    catalogus& w = open();
    search(w, "grondsoort");
    ASSERT_GE(w.results().count(), 1);
    EXPECT_EQ(w.results().currentRow(), 0);
    EXPECT_EQ(w.results().column(1), "711010");
    EXPECT_EQ(w.results().column(2), "Ontgraven van proefgrond  (m3)");
    EXPECT_EQ(w.infopost, "711010");
    ASSERT_TRUE(w.info());
    EXPECT_GT(w.info()->row_count(), 5);
    w.cmdok();
    // Stops the test here if nothing was handed over, since the next line reads the first entry.
    ASSERT_EQ(bestek.handed.size(), 1u);
    EXPECT_EQ(bestek.handed[0].substr(0, 5), "list:");
    EXPECT_EQ(w.history(), strings{"grondsoort"});
    search(w, "bestaat niet");
    EXPECT_EQ(w.results().count(), 0);
    EXPECT_EQ(w.info()->row_count(), 0); // an empty result empties the pane
    QApplication::clipboard()->setText("GRONDSOORT");
    w.cmdplakken();
    // The newest search comes first, and a text that differs only in case replaces its older
    // entry. The list was "bestaat niet", "grondsoort"; pasting GRONDSOORT removes the old
    // spelling and puts the new one in front, so two entries remain instead of three.
    EXPECT_EQ(w.history(), (strings{"GRONDSOORT", "bestaat niet"}));
    EXPECT_EQ(w.search_box().currentText(), "GRONDSOORT");
}

// Showing a node again must not rebuild its pane, or the marks the user set there would be lost as
// soon as a drag starts. Going to another node does clear them.
TEST_F(explorer_pages, the_same_node_twice_keeps_the_marks)
{
    catalogus& w = open();
    treeview::node* n = main_code(w, "711010");
    ASSERT_TRUE(n);
    w.zetinfo(n);
    tarnok::olelist& pane = *w.info();
    // "XX" is the value that stands for no deficodes chosen.
    EXPECT_EQ(globals_.deficodesgeselecteerd, "XX");
    // Stays -1 when no row carries the tag, which the assertion after the loop catches before the
    // index is used.
    int zand = -1;
    for (int i = 0; i < pane.row_count(); ++i)
        if (report_view::tag(pane.row_at(i)) == "1002") zand = i;
    ASSERT_GE(zand, 0);
    pane.selecteren(pane.row_at(zand));
    // A copy, because the global itself may be rewritten by the next zetinfo and the comparison
    // needs the earlier value.
    const std::string chosen = globals_.deficodesgeselecteerd;
    EXPECT_NE(chosen.find("1002"), std::string::npos);
    w.zetinfo(n); // a click or a drag start on the same node
    EXPECT_EQ(globals_.deficodesgeselecteerd, chosen);
    EXPECT_EQ(report_view::image(pane.row_at(zand)), "checked");
    w.zetinfo(main_code(w, "711020"));
    EXPECT_EQ(globals_.deficodesgeselecteerd, "XX");
    EXPECT_EQ(w.infopost, "711020");
}

// Follows the list through its whole course: insert by OK, advance by dragging, show all
// positions, and leave the mode by choosing another source. Each step starts from the position the
// one before it left behind, so the order of the steps is part of the test.
TEST_F(explorer_pages, the_deficode_list_inserts_and_moves_on)
{
    recording_document bestek("BSTK", 2015);
    document_ = &bestek;
    catalogus& w = open({"Deficodes", "711010", "10", "02", "010010"});
    EXPECT_TRUE(w.deficode_mode());
    EXPECT_TRUE(w.deficode_view().isVisibleTo(&w));
    EXPECT_FALSE(w.splitter()->isVisibleTo(&w));
    EXPECT_EQ(w.labhoofdcode().text(), "711010");
    EXPECT_EQ(w.defipostnr, "010010");
    ASSERT_EQ(w.deficode_view().row_count(), 4);
    // The list opens with the second of its four rows current, the one that the parameters "10"
    // and "02" point at, and OK then hands over just that pair.
    EXPECT_EQ(w.deficode_view().indexOfTopLevelItem(w.deficode_view().currentItem()), 1);
    EXPECT_EQ(report_view::text(w.deficode_view().row_at(1), 6), "* grondsoort: zand");
    w.cmdok();
    ASSERT_EQ(bestek.handed.size(), 1u);
    EXPECT_EQ(bestek.handed[0], "deficodes:10:02");
    EXPECT_EQ(w.defipos(), "2"); // the next position
    EXPECT_EQ(w.deficode_view().row_count(), 3);
    // A drag that the drop took moves on too; one it did not take stays.
    bestek.on_drop = nullptr;
    // The real drag is replaced by a function that only reports its outcome through dragok. With
    // false and button 2 the position reads "20" afterwards; with true and button 1 it goes on
    // from "2" to "1". The getdefi("2") between the two puts the starting position back.
    w.deficode_drag = [&] { w.set_dragok(false); };
    w.deficode_dragged(2);
    EXPECT_EQ(w.defipos(), "20");
    EXPECT_EQ(w.button(), 2);
    w.getdefi("2");
    w.deficode_drag = [&] { w.set_dragok(true); };
    w.deficode_dragged(1);
    EXPECT_EQ(w.defipos(), "1"); // from 2 round to 1
    w.toonalles();
    // The seven rows equal the four listed for position 1 plus the three listed for position 2.
    EXPECT_EQ(w.deficode_view().row_count(), 7);
    w.cmdok();
    EXPECT_EQ(w.deficode_view().row_count(), 7); // all shown: no advance
    w.choose_source(1);
    EXPECT_FALSE(w.deficode_mode());
    EXPECT_FALSE(w.deficode_view().isVisibleTo(&w));
    // "Deficodes" from the list without a document table: the tree stays.
    w.choose_source(2);
    EXPECT_FALSE(w.deficode_mode());
    EXPECT_TRUE(w.tree().isVisibleTo(&w));
}

// A document window whose table the explorer's session holds.
class table_document : public recording_document, public tarnok::fixed_document_host
{
public:
    // The alias is an inherited member, so it is assigned in the body and not in the initializer
    // list. It must name a table that the session already holds open; the test below opens the
    // file as DEFIDOC first.
    table_document(const std::string& table) : recording_document("BSTK", 2015) { alias = table; }
};

// The Deficodes row takes the main code of an item's text or deficode row; on a heading
// or a build-up line it has none.
TEST_F(explorer_pages, the_deficodes_row_takes_the_main_code_of_an_items_own_rows_only)
{
    // Item 010010 inserted from the catalogue with main code 711010 and its default
    // deficodes, heading 01 added, and tariff T100 dropped on the item; each row's record
    // noted.
    const fs::path file = data_ / "deficodes.bst";
    // Zero means that a row was not found. A failing assertion inside the writing function leaves
    // just that function, so the remaining numbers stay zero and the check in the loop below
    // reports them.
    long text_row = 0, deficode_row = 0, heading = 0, build_up = 0;
    explorer_test::write_document_file(data_, "2015 bestek.zps", file, [&](auto& w) {
        xbase::table& doc = w.session.get("doc");
        // Returns the record number of the first text row under a key, or 0 when the key is
        // absent.
        auto row_of = [&doc](const std::string& key) {
            if (!tarnok::document::seek_row(doc, key)) return 0L;
            doc.skip(1); // past the head row to the first text row
            return doc.recno();
        };
        ASSERT_TRUE(w.plans.insertbestekspost("010010", "711010", ""));
        ASSERT_TRUE(w.plans.addtussenhoofd("01"));
        // The keys are "23", the position in six characters and two closing digits. Item 010010
        // with "00" gives 2301001000, heading 01 is filled out with four spaces to "2301    00",
        // and the item's deficode row ends in "10".
        text_row = row_of("2301001000");
        heading = row_of("2301    00");
        ASSERT_TRUE(tarnok::document::seek_row(doc, "2301001010")) << "no default deficode";
        // No skip here: the row that the seek lands on is itself the deficode row.
        deficode_row = doc.recno();
        // The tariff is dropped within the writer's own session, so the tariff table has to be
        // open there too, with its order set, before the calculation engine starts.
        w.session.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        tarnok::data master(w.session, data_);
        tarnok::calc_settings settings;
        settings.data_folder = data_;
        tarnok::calc engine(w.session, "doc", w.locals, master, settings);
        build_up = drop_tariff(engine, w.session, "doc", "T100", "010010", 5);
    });
    // Opened in the test's session after the writing has finished. The record numbers noted above
    // are then used to position this table.
    xbase::table& t = s_.open(file, "DEFIDOC");
    table_document bestek("DEFIDOC");
    document_ = &bestek;
    const struct
    {
        const char* row;
        long recno;
        const char* shown;
    } cases[] = {
        {"an item's text row", text_row, "711010"},
        {"a deficode row", deficode_row, "711010"},
        {"a heading", heading, ""},
        {"a build-up line", build_up, ""},
    };
    catalogus& w = open();
    for (const auto& c : cases) {
        ASSERT_NE(c.recno, 0) << c.row;
        // Choosing the row reads the table's current record, so the record is moved first and the
        // source chosen again for every case.
        t.go(c.recno);
        w.choose_source(2);
        EXPECT_TRUE(w.deficode_mode()) << c.row;
        EXPECT_EQ(w.labhoofdcode().text(), c.shown) << c.row;
        // The position is taken over even where there is no main code: on the heading the code
        // label is empty, yet the first six characters of indicatief still arrive.
        EXPECT_EQ(w.defipostnr, text::left(t.get("indicatief").as_string(), 6)) << c.row;
    }
}

// The third parameter joins level and number, "00" and "321", and the fourth is the set. The
// answer has the level, the set right-aligned in six places and the number: "00", "    12", "321".
// From the tree the number is filled out to 22 characters, hence 19 spaces; from the search page
// it comes without them.
TEST_F(explorer_pages, the_element_picker_hands_back_level_set_and_number)
{
    enter_tariff(12, "321", "Tarief 321");
    auto p = picker(catalogus::picker::modal, {"xx", "elementen", "00321", "12"});
    ASSERT_TRUE(p->tree().selected());
    EXPECT_EQ(oletree2::text(p->tree().selected()).substr(0, 3), "321");
    p->cmdakkoord();
    EXPECT_EQ(p->hoofdcode_, "00    12321" + std::string(19, ' '));
    EXPECT_FALSE(p->isVisible());
    // A picker that has answered is closed, so the second way of choosing gets a new one.
    p = picker(catalogus::picker::modal, {"xx", "elementen", "00321", "12"});
    // Index 1 is "Nummer" and index 2 "Begin van het veld". Both are set before the search, which
    // runs immediately.
    p->zoeken_in().setCurrentIndex(1);
    p->waar().setCurrentIndex(2);
    search(*p, "321");
    ASSERT_EQ(p->results().count(), 1);
    p->cmdok(); // the double click's OK
    EXPECT_EQ(p->hoofdcode_, "00    12321");
}

// A tariff box's picker answers in the tree's shape from its search page too: the set and the
// number, which the box cuts its code from.
TEST_F(explorer_pages, the_tariff_box_picker_answers_alike_from_the_tree_and_the_search_page)
{
    // Set 0 needs no entry of its own, so only the tariff is added.
    enter_tariff(0, "X321", "Tarief zoeken");
    auto t = picker(catalogus::picker::tree, {"", "tari"});
    ASSERT_EQ(t->tree().currentalias, "TARI");
    treeview::node* level = t->tree().find("00N_");
    ASSERT_TRUE(level);
    // The tariffs under the level must be loaded before first_child can return one.
    t->tree().set_expanded(level, true);
    treeview::node* tariff = t->tree().first_child(level);
    // The space after the number belongs to the comparison: without it a longer number that begins
    // with X321 would match as well.
    while (tariff && oletree2::text(tariff).rfind("X321 ", 0) != 0)
        tariff = t->tree().next_sibling(tariff);
    ASSERT_TRUE(tariff);
    t->tree().select(tariff);
    t->cmdakkoord();
    // Trimmed because the tree's answer may be padded, and copied because the picker it comes from
    // is replaced below. Unlike the modal picker's, this answer has no level: "     0X321" is set
    // 0 in six places followed by the number.
    const std::string from_tree = text::rtrim(t->hoofdcode_);
    EXPECT_EQ(from_tree, "     0X321");
    t = picker(catalogus::picker::tree, {"", "tari"});
    t->zoeken_in().setCurrentIndex(1); // "Nummer"
    t->waar().setCurrentIndex(1);      // "Heel veld"
    search(*t, "X321");
    ASSERT_EQ(t->results().count(), 1);
    t->cmdakkoord();
    EXPECT_EQ(t->hoofdcode_, from_tree);
}

TEST_F(explorer_pages, catalogue_pickers_cancel_and_the_covered_explorer)
{
    catalogus& explorer = open();
    auto p = picker(catalogus::picker::modal, {"xx", "cat", "711010"}, &explorer);
    EXPECT_FALSE(explorer.isVisible()); // the picker takes its place
    EXPECT_EQ(p->geometry(), explorer.geometry());
    EXPECT_FALSE(p->selector().isEnabled());
    search(*p, "grondsoort");
    p->cmdakkoord();
    EXPECT_EQ(p->hoofdcode_, "711010 ");
    EXPECT_TRUE(explorer.isVisible()); // and comes back
    p = picker(catalogus::picker::modal, {"xx", "cat", "711010"});
    // The event can live on the stack, as sendEvent delivers it before returning and does not take
    // it over.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(p.get(), &escape);
    EXPECT_EQ(p->hoofdcode_, "");
    EXPECT_FALSE(p->isVisible());
    auto t = picker(catalogus::picker::tree, {"xx", "hoofdcode"}, &explorer);
    ASSERT_TRUE(t->prompt());
    EXPECT_EQ(t->prompt()->text(), "Kies een andere hoofdcode:");
    EXPECT_EQ(t->tree().currentalias, "CAT");
    search(*t, "grondsoort");
    // The search has a result, but a tree picker also requires a selected node. Without one, OK
    // leaves the answer empty and the window open.
    t->tree().select(nullptr);
    t->cmdakkoord();
    EXPECT_EQ(t->hoofdcode_, ""); // no node chosen in the tree: nothing yet
    EXPECT_TRUE(t->isVisible());
    // Any node will do to let OK through here: the first chapter is selected, yet the answer is
    // the main code found by the search.
    t->tree().select(t->tree().topLevelItem(0));
    t->cmdakkoord();
    EXPECT_EQ(t->hoofdcode_, "711010    Ontgraven van proefgrond  (m3)");
    EXPECT_TRUE(explorer.isVisible());
}

TEST_F(explorer_pages, work_kinds_and_suppliers_from_the_tree_and_the_search_page)
{
    // These two sources read tables that have to be open in the session under these aliases before
    // the pickers are made.
    s_.open(data_ / "werksrt.dbf", "werksrt");
    s_.open(data_ / "reken.dbf", "reken");
    struct
    {
        const char* source;
        const char* text;
        const char* found;
    } cases[] = {
        {"werksrt", "bestrating", "2    Bestrating"},
        {"reken", "proefstede", "LEV002    Bouwstoffen Proefstede"},
    };
    for (const auto& c : cases) {
        auto p = picker(catalogus::picker::modal, {"xx", c.source, ""});
        ASSERT_TRUE(p->tree().topLevelItem(0)) << c.source;
        p->tree().select(p->tree().topLevelItem(0));
        const std::string node = oletree2::text(p->tree().topLevelItem(0));
        p->cmdakkoord();
        EXPECT_EQ(p->hoofdcode_, node) << c.source; // the tree: the node's text
        p = picker(catalogus::picker::modal, {"xx", c.source, ""});
        // The first node is selected here too, so the expected text shows that the search result
        // takes precedence over the tree.
        p->tree().select(p->tree().topLevelItem(0));
        search(*p, c.text);
        ASSERT_EQ(p->results().count(), 1) << c.source;
        p->cmdakkoord();
        EXPECT_EQ(p->hoofdcode_, c.found) << c.source;
    }
}

// The window is neither initialised nor shown: translating a mode into a source and setting the
// prompt needs no more than make_picker. The first parameter passes through untouched, and a mode
// that is not recognised stays its own source with a general prompt.
TEST_F(explorer_pages, the_tree_pickers_modes)
{
    tarnok::explorer_env env{s_, globals_, data_lookup_, data_, ICONS_DIR};
    catalogus w(std::move(env));
    w.make_picker(catalogus::picker::tree, nullptr);
    struct
    {
        const char* mode;
        const char* source;
        const char* prompt;
    } cases[] = {
        {"hoofdcode", "cat", "Kies een andere hoofdcode:"},
        {"printbegin", "aktieve bestek", "Kies beginpositie voor het afdrukken:"},
        {"printeinde", "aktieve bestek", "Kies eindpositie voor het afdrukken:"},
        {"medew", "medew", "Kies een medewerker:"},
        {"tari", "tari", "Kies een tarief:"},
        {"uitv", "uitv", "Kies een ploeg:"},
        {"Hoofdcode", "Hoofdcode", "Maak een keuze:"}, // compared exactly
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w.picker_parameters({"doc", c.mode}), (strings{"doc", c.source})) << c.mode;
        EXPECT_EQ(w.prompt()->text().toStdString(), c.prompt) << c.mode;
    }
    EXPECT_EQ(w.picker_parameters({"doc", "hoofdcode", "x"}),
              (strings{"doc", "hoofdcode", "x"})); // more parameters pass unchanged
}

TEST_F(explorer_pages, the_tree_picker_types_ahead)
{
    auto t = picker(catalogus::picker::tree, {"xx", "hoofdcode"});
    // Typing ahead looks through nodes that already exist, so the branch with the wanted main code
    // is opened first.
    ASSERT_TRUE(main_code(*t, "711020")); // the nodes made so far
    t->tree().setFocus();
    for (QChar c : QString("xaanv")) { // a letter that begins no word is dropped
        // The key code is the same for every letter; the letter itself travels in the event's
        // text, which is what the tree has to read.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&t->tree(), &key);
    }
    EXPECT_EQ(t->prompt()->text(), "Kies een andere hoofdcode: aanv");
    ASSERT_TRUE(t->tree().selected());
    EXPECT_NE(oletree2::text(t->tree().selected()).find("Aanv"), std::string::npos);
    // Home throws the typed letters away, and the prompt returns to its bare text.
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(&t->tree(), &home);
    EXPECT_EQ(t->prompt()->text(), "Kies een andere hoofdcode:");
}

TEST_F(explorer_pages, extra_info_follows_the_element)
{
    fs::create_directories(data_ / "Fotos");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((data_ / "Fotos" / "kraan.png").string())));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // window tries to load it as a picture.
    std::ofstream(data_ / "Fotos" / "geen.png") << "geen plaatje";
    // T100's explanation typed and, for T300, a file that is no picture chosen, on the
    // element window's extra-info page, while the session lets go of the tables.
    for (const char* alias : {"tari", "calcsets"})
        s_.close(alias);
    element_entry::change_element(data_, 0, "00", "T100", {{"uitleg", "Grondwerker per uur"}});
    element_entry::change_element(data_, 0, "00", "T300",
                                  {{"fotopad", (data_ / "Fotos" / "geen.png").string()}});
    s_.open(data_ / "calcsets.dbf", "calcsets");
    xbase::table& tari = s_.open(data_ / "_element.dbf", "tari");
    // T200's picture under a Windows path relative to the data folder, in another case:
    // the window stores the full path it chose, so only a table from a Windows
    // installation holds such a path, and it is written here.
    for (tari.go_top(); !tari.eof(); tari.skip())
        if (tari.get("nummer").as_string().starts_with("T200"))
            tari.set("fotopad", std::string("Fotos\\KRAAN.png"));
    tari.flush();
    // Made after the tables were opened again, and also queried directly below to confirm that
    // T100 can be found.
    tarnok::data lookup(s_, data_);
    tarnok::explorer_env env{s_, globals_, lookup, data_, ICONS_DIR};
    auto w = std::make_unique<catalogus>(std::move(env));
    ASSERT_TRUE(w->Init({"xx", "elementen"}));
    w->show();
    // Returns the node of a tariff or null. It captures w by reference, so after w has been
    // replaced further down it walks the new window's tree.
    auto node_of = [&](const char* number) -> treeview::node* {
        // A round expands the nodes known when it began; their children come into view in the next
        // one. Three rounds therefore reach tariffs that lie below folders not yet loaded.
        for (int round = 0; round < 3; ++round) {
            strings keys; // expanding replaces placeholders: walk by key
            for (treeview::node* n : w->tree().nodes())
                keys.push_back(oletree2::key(n));
            for (const std::string& k : keys)
                if (treeview::node* n = w->tree().find(k)) {
                    // The tag starts with the set in six places, so a tariff's number begins at
                    // offset 6. Folders, and tags that hold the same text elsewhere, do not match.
                    if (oletree2::tag(n).find(number) == 6) return n;
                    w->tree().set_expanded(n, true);
                }
        }
        return nullptr;
    };
    ASSERT_TRUE(node_of("T100"));
    EXPECT_EQ(w->source_code(), "ELEMENTEN");
    EXPECT_TRUE(lookup.zoekelement(0, "00", "T100", false));
    EXPECT_EQ(w->tree().getparentnivo(node_of("T100")), "00");
    w->zetinfo(node_of("T100"));
    ASSERT_TRUE(w->has_info_page());
    // The stack counts from 0 while the window's tabs count from 1, so the info page, tab 3, is
    // widget 2.
    QWidget* page = w->findChild<QStackedWidget*>("pfVerkenner")->widget(2);
    EXPECT_EQ(page->findChild<QTextEdit*>("edtUitleg")->toPlainText(), "Grondwerker per uur");
    EXPECT_FALSE(page->findChild<QLabel*>("imgFoto")->isVisibleTo(page));
    w->zetinfo(node_of("T200"));
    ASSERT_TRUE(w->has_info_page());
    // Fetched anew after zetinfo, so the test does not rely on the page object staying the same
    // from one element to the next.
    page = w->findChild<QStackedWidget*>("pfVerkenner")->widget(2);
    EXPECT_TRUE(page->findChild<QLabel*>("imgFoto")->isVisibleTo(page));
    EXPECT_FALSE(page->findChild<QTextEdit*>("edtUitleg")->isVisibleTo(page)); // picture alone
    // The chosen file exists but cannot be read as a picture, and T300 has no explanation either,
    // so nothing is left to show and the page goes.
    w->zetinfo(node_of("T300"));
    EXPECT_FALSE(w->has_info_page());
    // With the pane switched off the page still follows the element.
    globals_.verkennerlistview = false;
    tarnok::explorer_env env2{s_, globals_, lookup, data_, ICONS_DIR};
    auto off = std::make_unique<catalogus>(std::move(env2));
    ASSERT_TRUE(off->Init({"xx", "elementen"}));
    EXPECT_EQ(off->info(), nullptr);
    // The first window is destroyed here, and node_of continues with the second.
    w = std::move(off);
    w->zetinfo(node_of("T100"));
    EXPECT_TRUE(w->has_info_page());
    EXPECT_EQ(globals_.deficodesgeselecteerd, "XX");
}

} // namespace

namespace {

using namespace explorer_window_test;

// A document whose answer about its cell editor can be switched by the test. It starts out as one
// that keeps the editor open.
class editing_document : public recording_document
{
public:
    editing_document() : recording_document("BSTK", 2015) {}
    bool editor_stays_open() override { return editing; }
    bool editing = true;
};

// The free explorer does not open over a cell editor that stays open; a picker does.
TEST_F(explorer_window, the_explorer_stays_closed_while_the_document_keeps_its_cell_editor)
{
    editing_document bestek;
    document_ = &bestek;
    const auto make = [this] {
        tarnok::explorer_env env{s_, globals_, data_lookup_, data_, ICONS_DIR};
        env.active_document = [this] { return document_; };
        return std::make_unique<catalogus>(std::move(env));
    };
    // Init reports the refusal through its return value, and the temporary window goes away with
    // the expression.
    EXPECT_FALSE(make()->Init({}));
    auto picker = make();
    // Being a picker is what lifts the refusal, so this has to precede Init.
    picker->make_picker(catalogus::picker::modal, nullptr);
    EXPECT_TRUE(picker->Init({"xx", "cat", ""}));
    bestek.editing = false;
    EXPECT_TRUE(make()->Init({}));
}

} // namespace

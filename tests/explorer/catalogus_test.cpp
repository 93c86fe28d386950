/*
 * Checks which sources the explorer offers and how its window opens, follows settings and
 * documents, walks its tree and stores its state. The source tests call load_sources and
 * refresh_sources directly on a context; the others drive a window through its methods or through
 * Qt events sent by hand. Input goes in through globals_, document_ and windows_, and results are
 * read from the window, from the recording document's drops, from stored_ or from globals_ again.
 * Values set before open() shape the new window, while later changes reach it through onactivate
 * or follow_settings.
 */
#include "window_fixture.h"

#include "document/fixed_document_host.h"
#include "explorer/olelist.h"
#include "masterdata/calcsets.h"
#include "tests/masterdata/calcset_entry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace {

using namespace explorer_window_test;

// Whole lists are compared, so the order counts as well as the content. Rows are addressed by
// number elsewhere, and a shifted row would select another source.
TEST_F(explorer_window, the_sources_follow_the_module_and_the_catalogue)
{
    const strings calculation = captions(tarnok::load_sources(context("CALC")));
    EXPECT_EQ(calculation,
              (strings{"RAW-Catalogus 2015 (2015-07)", "Deficodes", "Algemeen Besteksbestand 2015",
                       "Algemeen Besteksbestand 2010-12", "standaard", "IMAG-tijdnormen",
                       "Kostenplaatsen"}));
    EXPECT_EQ(captions(tarnok::load_sources(context("KEUR"))),
              (strings{"Aandachts- en controlepunten directievoerder",
                       "Aandachts- en controlepunten opzichter"}));
    EXPECT_EQ(captions(tarnok::load_sources(context("VGPL"))),
              (strings{"Veiligheid- en gezondheidsplan"}));
    EXPECT_EQ(captions(tarnok::load_sources(context("BSTK", 2012)))[0],
              "RAW-Catalogus 2010 (2010-07)");
    // Loading the sources has a side effect: for a document of 2012 the session's "cat" alias now
    // holds the catalogue of 2010.
    EXPECT_EQ(s_.get("cat").path().filename(), "cat2010.dbf");

    // References of the settings and the INI file, listed only when present.
    fs::copy_file(data_ / "Voorbeeldbestek.bst", data_ / "referentie.bst");
    // The second file does not exist and must drop out without leaving a gap. With the reference
    // from the INI file, two rows follow the eight fixed ones.
    globals_.refs = {(data_ / "referentie.bst").string(), (data_ / "weg.bst").string()};
    ini_reference_ = (data_ / "voorbeeld.bst").string();
    const auto rows = tarnok::load_sources(context());
    const strings all = captions(rows);
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[8], "referentie");
    EXPECT_EQ(all[9], "voorbeeld");
    // The number in the code is the row counted from 1, so index 9 becomes BESTEK10.
    EXPECT_EQ(rows[9].code, "BESTEK10");
}

// In ERP mode the document's set brings its parts: a set of kind "C" that exists as an
// element source, a present file as a document source, each once.
TEST_F(explorer_window, in_erp_mode_the_document_set_brings_its_parts)
{
    globals_.issap = true;
    fs::copy_file(data_ / "Voorbeeldbestek.bst", data_ / "deel.bst");
    // The parts as the set window adds them: sets 1 and 77 (since deleted), a document gone
    // and one present; and two it lets through although the explorer lists them already:
    // the set itself and the general bestek file.
    calcset_entry::add_parts(data_, 0, {"1  onderaanneming", "77  vervallen", "0  standaard"},
                             {(data_ / "missing.bst").string(), (data_ / "deel.bst").string(),
                              (data_ / "abb-2015-01.bst").string()});
    // Of the five parts two remain. Set 77 and missing.bst no longer exist, and "standaard" and
    // the general bestek file are already in the list.
    const auto sources = tarnok::load_sources(context("CALC"));
    EXPECT_EQ(captions(sources),
              (strings{"RAW-Catalogus 2015 (2015-07)", "Deficodes", "Algemeen Besteksbestand 2015",
                       "Algemeen Besteksbestand 2010-12", "standaard", "deel", "onderaanneming",
                       "IMAG-tijdnormen", "Kostenplaatsen"}));
    // Numbered by place in the whole list: the sixth row gives BESTEK6, although it is not the
    // sixth document.
    EXPECT_EQ(sources[5].code, "BESTEK6");
    EXPECT_EQ(sources[6].code, "ELEMENTEN");
    // An element source carries its set number as a double, whereas a document source carries a
    // path. std::get throws if the row holds the other kind.
    EXPECT_EQ(std::get<double>(sources[6].value), 1.0);
}

TEST_F(explorer_window, a_2016_catalogue_marks_its_captions_as_errata)
{
    {
        // Hand-made: the errata catalogue of 2016 is the publisher's; the sample ships 2015.
        xbase::table& cat = s_.open(data_ / "cat2015.dbf", "cat2015");
        cat.go_top();
        cat.set("tekst", std::string("2016 Errata"));
        // Closed before the sources are loaded, so that the changed first record is read from the
        // file. The block keeps the table reference from being used after this.
        s_.close("cat2015");
    }
    const strings all = captions(tarnok::load_sources(context()));
    // One changed catalogue record alters two captions, that of the catalogue and that of the
    // general bestek file of the same generation.
    EXPECT_EQ(all[0], "RAW-Catalogus 2015 (errata 2016)");
    EXPECT_EQ(all[2], "Algemeen Besteksbestand 2015 (errata 2016)");
}

TEST_F(explorer_window, open_documents_come_after_the_fixed_sources_once)
{
    auto rows = tarnok::load_sources(context());
    // Taken before the first refresh: this count tells refresh_sources where the fixed rows end
    // and the replaceable ones begin.
    const std::size_t fixed = rows.size();
    const std::vector<tarnok::open_document> open{
        {"/werk/a.bst", "/tmp/_a"}, {"/werk/b.bst", "/tmp/_b"}, {"", ""}};
    // Called twice on purpose. The rows after the fixed ones are rebuilt and not appended to, so
    // the count stays at two, and the entry without names is passed over.
    tarnok::refresh_sources(rows, fixed, open);
    tarnok::refresh_sources(rows, fixed, open);
    ASSERT_EQ(rows.size(), fixed + 2);
    EXPECT_EQ(rows[fixed].code, "BESTEK" + std::to_string(fixed + 1));
    // The row points at the working copy with .bst added, not at the document's own file.
    EXPECT_EQ(std::get<std::string>(rows[fixed + 1].value), "/tmp/_b.bst");
}

TEST_F(explorer_window, without_a_document_it_opens_on_the_catalogue)
{
    catalogus& w = open();
    EXPECT_EQ(w.objectName(), "_catalogus");
    EXPECT_EQ(w.windowTitle(), "Verkenner");
    EXPECT_EQ(w.source_code(), "CAT");
    EXPECT_EQ(w.tree().currentalias, "CAT");
    EXPECT_EQ(w.selector().currentText(), "RAW-Catalogus 2015 (2015-07)");
    EXPECT_GT(w.tree().topLevelItemCount(), 0);
    // The chosen source is remembered in the globals, from which a later window can restore it.
    EXPECT_EQ(globals_.cataloguscombovalue, "CAT");
    EXPECT_EQ(globals_.deficodesgeselecteerd, "XX");
    EXPECT_FALSE(w.lookup_shown());
}

// Goes through the rules in turn: the module gives a default, a remembered source replaces it, and
// a source named in the parameters goes before both.
TEST_F(explorer_window, the_module_and_the_parameters_choose_the_source)
{
    recording_document calc("CALC", 2015);
    document_ = &calc;
    EXPECT_EQ(open().source_code(), "ELEMENTEN");
    // The remembered value and its row belong together: "Kostenplaatsen" is the seventh row of the
    // calculation list, counted from 1.
    globals_.cataloguscombovalue = "KOSTPLAATS";
    globals_.cataloguscombolistindex = 7;
    EXPECT_EQ(open().source_code(), "KOSTPLAATS");
    EXPECT_EQ(open({"xx", "medew"}).source_code(), "MEDEW");
    // Named as a parameter, the same source sits at row 1 and not at its remembered row 7.
    EXPECT_EQ(open({"xx", "kostplaats"}).listindex(), 1);
    // A remembered element source is not restored.
    globals_.cataloguscombovalue = "ELEMENTEN";
    // Row 5 is the set "standaard" in the calculation list. For a bestek document the window falls
    // back to the catalogue.
    globals_.cataloguscombolistindex = 5;
    recording_document bestek("BSTK", 2015);
    document_ = &bestek;
    EXPECT_EQ(open().source_code(), "CAT");
}

TEST_F(explorer_window, tabs_info_page_and_look_up_button)
{
    catalogus& w = open();
    commandbar::toolbar* tabs = w.bars().find_toolbar("ToolbarTab");
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(tabs->find("mnuInhoud")->checked());
    EXPECT_FALSE(tabs->find("mnuInfo")->visible());
    // Runs the command as text, the way a toolbar button does, so the command's registration is
    // tested along with the page change.
    w.commands().run("zettab2()");
    EXPECT_EQ(w.active_page(), 2);
    EXPECT_FALSE(tabs->find("mnuInhoud")->checked());
    EXPECT_TRUE(tabs->find("mnuZoeken")->checked());
    // The second call must change nothing: the page may be asked for again while it already
    // exists.
    w.maakpginfo();
    w.maakpginfo();
    EXPECT_TRUE(w.has_info_page());
    EXPECT_TRUE(tabs->find("mnuInfo")->visible());
    w.zettab(3);
    EXPECT_EQ(w.active_page(), 3);
    EXPECT_TRUE(tabs->find("mnuInfo")->checked());
    EXPECT_EQ(w.bars().find_toolbar("cmdBar")->find("cmdAkkoord")->tooltip(), "Akkoord");
    EXPECT_EQ(w.bars().find_toolbar("cmdBar")->find("cmdSluiten")->tooltip(), "Sluiten");

    w.choose_source(3); // the general bestek file
    EXPECT_EQ(w.tree().currentalias, "BESTEK1");
    EXPECT_TRUE(w.lookup_shown());
    EXPECT_EQ(w.lookup_button().toolTip(), "Zoek op in bestek of stamgegevens");
    // The flag takes effect at the next lookup(), which then hides the button even on a source
    // that otherwise shows it.
    w.hidelookup = true;
    w.lookup();
    EXPECT_FALSE(w.lookup_shown());
}

// A document window as the program's form list holds it: its file and working copy.
class open_document_window : public QWidget, public tarnok::fixed_document_host
{
public:
    // Both names are inherited members and so are set in the body. The selector shows the first;
    // the second is the working copy.
    open_document_window(const std::string& file, const std::string& working)
    {
        original = file;
        temporary = working;
    }
};

// Documents opened after the explorer join its list on the next activation and leave it
// when the selector is left after they closed; the search page serves only the sources it
// can search.
TEST_F(explorer_window, the_source_list_follows_the_open_documents_and_the_search_its_source)
{
    catalogus& w = open();
    EXPECT_TRUE(w.bars().find_toolbar("ToolbarTab")->find("mnuZoeken")->enabled())
        << "the catalogue can be searched from the start";
    const int fixed = w.selector().count();
    open_document_window later("/werk/later.bst", "/tmp/_later");
    // The list holds a plain pointer to a local object, so it is emptied again below while that
    // object still exists.
    windows_.push_back(&later);
    w.onactivate();
    ASSERT_EQ(w.selector().count(), fixed + 1);
    EXPECT_EQ(w.selector().itemText(fixed).toStdString(), "/werk/later.bst");
    windows_.clear();
    // Closing a document does not by itself remove its row; the selector does that when it loses
    // focus, which is imitated here.
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(&w.selector(), &left);
    EXPECT_EQ(w.selector().count(), fixed);

    commandbar::item* search = w.bars().find_toolbar("ToolbarTab")->find("mnuZoeken");
    w.zettab(2);
    // choose_source counts rows from 1 and the combo box from 0, hence the row - 1 for the
    // caption.
    for (int row = 1; row <= fixed; ++row) {
        const std::string caption = w.selector().itemText(row - 1).toStdString();
        // Without a document table this choice keeps the tree that was there, so source_code would
        // say nothing about the row itself.
        if (caption == "Deficodes") continue;
        w.choose_source(row);
        const bool searchable = w.source_code() != "KOSTPLAATS";
        EXPECT_EQ(w.search_enabled(), searchable) << caption;
        EXPECT_EQ(search->enabled(), searchable) << caption;
        // A source that cannot be searched must not leave the user on the search page, so the
        // window goes back to page 1.
        if (!searchable) {
            EXPECT_EQ(w.active_page(), 1) << caption;
        }
        // Asks for the search page again, so the next source is chosen from there and not from the
        // contents page.
        w.zettab(2);
    }
}

TEST_F(explorer_window, new_explorer_settings_reach_the_open_window)
{
    catalogus& w = open();
    globals_.verkennerfontname = "DejaVu Sans";
    globals_.verkennerfontsize = 14;
    globals_.verkennerontop = true;
    globals_.verkennerlistview = true;
    // The window does not watch the globals; the new values are applied by this call.
    w.follow_settings();
    EXPECT_EQ(w.tree().font().family(), "DejaVu Sans");
    EXPECT_EQ(w.tree().font().pointSize(), 14);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags change, so staying on top may be switched only if the
    // window is shown again afterwards. The same is checked after switching it off.
    EXPECT_TRUE(w.isVisible());
    ASSERT_NE(w.info(), nullptr);
    EXPECT_TRUE(w.info()->isVisible()) << "the catalogue's detail pane";

    globals_.verkennerontop = false;
    globals_.verkennerlistview = false;
    w.follow_settings();
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.info()->isVisible());
}

TEST_F(explorer_window, checked_tariffs_are_collected_and_cleared)
{
    catalogus& w = open({"xx", "elementen"});
    oletree2& tree = w.tree();
    // The loaded nodes are replaced by hand-made ones, so the expected selection does not depend
    // on the sample tables.
    tree.clear_nodes();
    auto tariff = [&](const char* key, const std::string& number) {
        treeview::node* n = tree.add(nullptr, key, number, "checked");
        // The tag is the set in six places and the number filled out to 22 characters. The number
        // may not be longer than 22, because the subtraction is unsigned and would wrap to a huge
        // count.
        oletree2::set_tag(n, "     5" + number + std::string(22 - number.size(), ' '));
        return n;
    };
    treeview::node* a = tariff("1_", "101");
    treeview::node* b = tariff("2_", "202");
    // A folder without a tariff tag, which the collection has to pass over.
    tree.add(nullptr, "3_", "map", "ClsdFold");
    w.getselection();
    EXPECT_TRUE(globals_.tarievenselectie);
    EXPECT_EQ(globals_.tarievengeselecteerd,
              "101" + std::string(19, ' ') + "|202" + std::string(19, ' ') + "|");
    // Two numbers of 22 characters, each closed by a bar, make 2 x 23 = 46. The fixed width lets a
    // reader of the string cut it by position.
    EXPECT_EQ(globals_.tarievengeselecteerd.size(), 46u);
    EXPECT_EQ(oletree2::image(a), "unchecked");
    EXPECT_EQ(oletree2::image(b), "unchecked");
    // The first call cleared the marks it collected, so a second one finds nothing and resets both
    // the flag and the text.
    w.getselection();
    EXPECT_FALSE(globals_.tarievenselectie);
    EXPECT_EQ(globals_.tarievengeselecteerd, "");
    // An activation clears the marks.
    tree.set_image(a, "checked");
    globals_.tarievenselectie = true;
    w.onactivate();
    EXPECT_EQ(oletree2::image(a), "unchecked");
    EXPECT_FALSE(globals_.tarievenselectie);
}

TEST_F(explorer_window, digits_walk_down_the_catalogue_and_insert_the_main_code)
{
    recording_document bestek("BSTK", 2015);
    document_ = &bestek;
    catalogus& w = open();
    ASSERT_EQ(w.tree().currentalias, "CAT");
    // With nothing selected the typed digits start at the top level and not below the node that
    // was current.
    w.tree().select(nullptr);
    const std::string main = oletree2::key(w.tree().topLevelItem(0)).substr(0, 2);
    // Sends one key press per digit, with the digit both as key code and as text. Only '0' to '9'
    // may be passed, as the code is computed from '0'.
    auto type = [&](const std::string& digits) {
        for (char c : digits) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier,
                          QString(QChar(c)));
            QApplication::sendEvent(&w.tree(), &key);
        }
    };
    // Two digits make one level: "71" selects 71_, the next "10" selects 7110_ and the last one
    // 711010_. The document receives nothing until all six digits are in.
    type("71");
    EXPECT_EQ(oletree2::key(w.tree().selected()), "71_");
    type("10");
    EXPECT_EQ(oletree2::key(w.tree().selected()), "7110_");
    EXPECT_TRUE(bestek.drops.empty());
    type("10");
    EXPECT_EQ(oletree2::key(w.tree().selected()), "711010_");
    ASSERT_EQ(bestek.drops.size(), 1u);
    // Four characters of source, six of main code and two spaces make the twelve compared; what
    // follows them is left open.
    EXPECT_EQ(bestek.drops[0].substr(0, 12), "CAT:711010  ");
    EXPECT_FALSE(noactivatecat_);
}

// Next and previous step through the siblings, wrapping; with Shift they expand every
// node, children that arrive on expanding included, and collapse them all.
TEST_F(explorer_window, next_and_previous_walk_the_siblings_and_with_shift_open_or_close_all)
{
    recording_document bestek("BSTK", 2015);
    document_ = &bestek;
    catalogus& w = open();
    oletree2& tree = w.tree();
    const int top = tree.topLevelItemCount();
    // With a single node, next and previous would both stay where they are and the wrapping would
    // prove nothing.
    ASSERT_GT(top, 1);
    tree.select(tree.topLevelItem(top - 1));
    w.cmdnext();
    EXPECT_EQ(tree.selected(), tree.topLevelItem(0)) << "past the last sibling: the first";
    w.cmdprevious();
    EXPECT_EQ(tree.selected(), tree.topLevelItem(top - 1));

    // The argument stands for the Shift key.
    w.cmdnext(true);
    int nodes = 0, closed = 0;
    // Nodes still to be visited. Taking one off the end and adding its children covers the whole
    // tree without recursion.
    std::vector<treeview::node*> walk;
    for (int i = 0; i < top; ++i)
        walk.push_back(tree.topLevelItem(i));
    while (!walk.empty()) {
        treeview::node* n = walk.back();
        walk.pop_back();
        ++nodes;
        // A node without children cannot be open, so it is counted as a node but not as closed.
        if (n->childCount() > 0 && !n->isExpanded()) ++closed;
        for (int i = 0; i < n->childCount(); ++i)
            walk.push_back(n->child(i));
    }
    // Without this, a tree in which no children had been loaded would pass the next check just as
    // well.
    EXPECT_GT(nodes, top * 2) << "the chapters' paragraphs and main codes came in";
    EXPECT_EQ(closed, 0);
    w.cmdprevious(true);
    for (int i = 0; i < top; ++i)
        EXPECT_FALSE(tree.topLevelItem(i)->isExpanded());
}

TEST_F(explorer_window, an_element_folder_inserts_nothing_and_no_document_nothing)
{
    catalogus& w = open({"xx", "elementen"});
    treeview::node* level = w.tree().topLevelItem(0);
    ASSERT_TRUE(level);
    w.tree().select(level);
    recording_document calc("CALC", 2015);
    w.cmdakkoord(); // no document
    // The same window and the same selected folder, now with a document, so the second refusal
    // comes from the node and not from the missing document.
    document_ = &calc;
    w.cmdakkoord();
    EXPECT_TRUE(calc.drops.empty());
}

TEST_F(explorer_window, a_catalogue_generation_change_rebuilds_the_list)
{
    // The document's year selects the catalogue generation: 2012 gives 2010, 2016 gives 2015 and
    // 2005 gives 2000. The text is compared over 18 characters, the length of "RAW-Catalogus
    // 2010", so that the date behind it does not matter.
    struct
    {
        int from, to;
        const char* first_after;
    } cases[] = {{2015, 2012, "RAW-Catalogus 2010"},
                 {2012, 2016, "RAW-Catalogus 2015"},
                 {2000, 2005, "RAW-Catalogus 2000"}};
    for (const auto& c : cases) {
        recording_document before("BSTK", c.from);
        document_ = &before;
        catalogus& w = open();
        recording_document after("BSTK", c.to);
        document_ = &after;
        // The new document is noticed on activation; until then the window keeps the list it
        // opened with.
        w.onactivate();
        EXPECT_EQ(w.afiles[0].caption.substr(0, 18), c.first_after) << c.from << "-" << c.to;
        EXPECT_EQ(w.tree().currentalias, "CAT");
    }
}

TEST_F(explorer_window, closing_keeps_the_search_history_and_the_open_nodes)
{
    globals_.verkenner_zoeken = {"", "oud", "", "zand"};
    catalogus& w = open();
    EXPECT_EQ(w.history(), (strings{"oud", "zand"})); // empty entries stay behind
    w.tree().set_expanded(w.tree().find("71_"), true);
    // The space at the end is trimmed before the text enters the history, which stores "klei".
    w.search_box().setEditText("klei ");
    w.cmdzoeken();
    // The history and the open nodes are written back to the globals on closing, so they are
    // checked after this. The newest search text stands first.
    w.close();
    EXPECT_EQ(globals_.verkenner_zoeken, (strings{"klei", "oud", "zand"}));
    EXPECT_EQ(globals_.verkenner_treecat.at(1), "71_");
}

TEST_F(explorer_window, the_splitter_is_stored_when_its_drag_ends)
{
    catalogus& w = open();
    ASSERT_TRUE(w.info());
    w.resize(300, 600);
    w.splitter()->setSizes({300, 200});
    // Lets the layout settle, so that the handle has its final size and place before its middle is
    // computed.
    QApplication::processEvents();
    // The handle pressed, moved 100 pixels down and let go, as the mouse does.
    QWidget* handle = w.splitter()->handle(1);
    const QPointF grip(handle->width() / 2.0, handle->height() / 2.0);
    const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    // Read back and not assumed to be 300, since the splitter may adjust the sizes it is given to
    // the room it has.
    const int before = w.splitter()->sizes().value(0);
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    for (int dy = 20; dy <= 100; dy += 20)
        mouse(QEvent::MouseMove, grip + QPointF(0, dy), Qt::LeftButton);
    EXPECT_TRUE(stored_.empty()) << "nothing is stored while the handle moves";
    // In a release event the button that was let go is no longer among the pressed ones, hence
    // NoButton here while the lambda still names the left button as the cause.
    mouse(QEvent::MouseButtonRelease, grip + QPointF(0, 100), Qt::NoButton);
    const QList<int> sizes = w.splitter()->sizes();
    EXPECT_GT(sizes.value(0), before);
    ASSERT_EQ(stored_.size(), 1u);
    EXPECT_EQ(stored_[0].first, "verkennersplit");
    EXPECT_EQ(stored_[0].second, globals_.verkennersplit);
    // The upper pane's share is stored as a percentage: sizes of 300 and 200 would give 60. The
    // margin of 1 leaves room for rounding.
    EXPECT_NEAR(globals_.verkennersplit,
                100.0 * sizes.value(0) / (sizes.value(0) + sizes.value(1)), 1);
}

} // namespace

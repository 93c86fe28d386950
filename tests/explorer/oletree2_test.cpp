/*
 * Builds an oletree2 for one source after another and compares the texts, keys, tags and pictures
 * of its nodes with the fixture's tables. Init makes the top level, in most sources with
 * placeholder children, and expanding a node swaps the placeholder for rows read at that moment.
 * Later steps such as searching, marking, dragging and remembering open nodes work on what has
 * been filled so far, so the tests expand the way down first. The session s_, globals_ and host_
 * are shared with the tree, and several tests check what it leaves behind in them.
 */
#include "tree_fixture.h"

#include "explorer/tree_fields.h"
#include "plans/plan_master.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <QKeyEvent>

namespace explorer_test {
namespace {

using tarnok::oletree2;

using strings = std::vector<std::string>;

TEST_F(tree_fixture, the_catalogue_opens_on_its_chapters_and_fills_on_expansion)
{
    // The code may be given in lower case; currentalias holds it in capitals.
    ASSERT_TRUE(tree_->Init("cat"));
    EXPECT_EQ(tree_->currentalias, "CAT");
    EXPECT_EQ(host_.caption, "Verkenner");
    EXPECT_EQ(top_texts(),
              (strings{"71  Voorbeeldwerken in grond", "72  Voorbeeldwerken in verharding"}));
    // Before expansion the chapter holds one child with an empty text, which makes it expandable.
    // The real paragraph later appears under the same key, so the text tells the two apart, not
    // the key.
    EXPECT_EQ(oletree2::key(child(top(0), 0)), "7110_");
    EXPECT_EQ(oletree2::text(child(top(0), 0)), "");

    expand(top(0));
    EXPECT_EQ(oletree2::image(top(0)), "OpenFold");
    EXPECT_EQ(child_texts(top(0)), (strings{"7110  Ontgraven"}));
    treeview::node* paragraph = child(top(0), 0);
    EXPECT_EQ(oletree2::key(paragraph), "7110_");
    EXPECT_EQ(oletree2::image(paragraph), "ClsdFold");

    expand(paragraph);
    EXPECT_EQ(child_texts(paragraph),
              (strings{"711010  Ontgraven van proefgrond  (m3)",
                       "711020  Aanvullen met zand  (m3)", "711099  Vrije hoofdcode"}));
    // The free code's key is not its visible number: the text shows 711099, while the key is the
    // preceding main code 711020 followed by 99.
    EXPECT_EQ(oletree2::key(child(paragraph, 2)), "71102099_");
    EXPECT_EQ(oletree2::image(child(paragraph, 2)), "Doc");
}

TEST_F(tree_fixture, a_publishers_units_and_empty_paragraphs)
{
    publisher_catalogue("2015 Testcatalogus");
    ASSERT_TRUE(tree_->Init("cat"));
    expand(top(0));
    expand(child(top(0), 0));
    // Guilders show as euros.
    EXPECT_EQ(child_texts(child(top(0), 0))[1], "221020  Afvoeren, EUR .... per vracht  (EUR)");
    // A main code without a unit shows none.
    expand(child(top(0), 1));
    EXPECT_EQ(child_texts(child(top(0), 1))[0], "222010  Aanvullen met zand");
    // A chapter whose paragraphs have no main codes gets none, and no free code.
    expand(top(1));
    expand(child(top(1), 0));
    // The placeholder goes even when nothing replaces it, and the picture stays closed because
    // there is nothing to show.
    EXPECT_EQ(oletree2::child_count(child(top(1), 0)), 0);
    EXPECT_EQ(oletree2::image(child(top(1), 0)), "ClsdFold");
}

TEST_F(tree_fixture, a_catalogue_before_2010_is_not_available)
{
    publisher_catalogue("2009 Oude catalogus");
    // Init still returns true here; the refusal shows only as a single message node, without
    // expansion buttons.
    ASSERT_TRUE(tree_->Init("CAT"));
    ASSERT_EQ(tree_->node_count(), 1);
    EXPECT_EQ(oletree2::key(top(0)), "magniet");
    EXPECT_EQ(oletree2::text(top(0)), "Deze catalogus is niet beschikbaar in versie 8");
    EXPECT_FALSE(tree_->rootIsDecorated());
    // The next build of a current catalogue has its buttons back.
    open_sample_catalogue();
    tree_->Init("CAT");
    EXPECT_TRUE(tree_->rootIsDecorated());
}

TEST_F(tree_fixture, builds_and_expansions_leave_the_shared_tables_as_they_were)
{
    xbase::table& cat = s_.get("cat");
    // The table is put in a state a build would disturb: an order of its own and a record that is
    // not the first. Both have to be back after the builds.
    cat.set_order("cat_h");
    cat.go_top();
    cat.skip();
    const long rec = cat.recno();
    const std::string order = cat.order();
    xbase::table& tari = s_.get("tari");
    // The filter limits the rows that can be read, so a build has to work around it and leave it
    // in place afterwards.
    tari.set_filter([&tari] { return tari.get("calcset").as_number() == 1; });
    tari.go(3);
    // The selected work area is neither of the two tables the builds read, so a build that forgets
    // to select it again is noticed.
    s_.select("imag");
    tree_->Init("CAT");
    expand(top(0));
    expand(child(top(0), 0));
    tree_->Init("TARI", 2);
    expand(top(0));
    EXPECT_EQ(cat.order(), order);
    EXPECT_EQ(cat.recno(), rec);
    EXPECT_EQ(tari.order(), "");
    EXPECT_EQ(tari.recno(), 3);
    EXPECT_TRUE(tari.has_filter());
    EXPECT_EQ(s_.selected_alias(), "imag");
}

TEST_F(tree_fixture, an_element_set_shows_its_levels_headings_and_free_element)
{
    ASSERT_TRUE(tree_->Init("ELEMENTEN", 2));
    // ELEMENTEN is another name for the same source: the alias becomes TARI, and later tests pass
    // TARI directly.
    EXPECT_EQ(tree_->currentalias, "TARI");
    EXPECT_EQ(top_texts(), (strings{"00  Tarieven", "02  Constructies"}));
    EXPECT_EQ(oletree2::key(top(0)), "00N_");
    EXPECT_EQ(oletree2::tag(top(0)), "nivo");
    // Levels use a key of their own for the placeholder, the level's key plus "dummy_", unlike the
    // catalogue, which uses the first child's key.
    EXPECT_EQ(oletree2::key(child(top(0), 0)), "00N_dummy_");

    expand(top(0));
    // The heading C has no element below it and is not shown.
    ASSERT_EQ(child_texts(top(0)),
              (strings{"A01    Graafmachine,          12.50 / uur ", "B    Grondverzet"}));
    treeview::node* a01 = child(top(0), 0);
    // The tag is a number right-aligned in six characters, then the element number padded with
    // spaces. Code that compares tags has to keep the padding.
    EXPECT_EQ(oletree2::tag(a01), "     1A01                   ");
    EXPECT_EQ(oletree2::image(a01), "unchecked");
    treeview::node* b = child(top(0), 1);
    EXPECT_EQ(oletree2::image(b), "ClsdFold");
    // The level is found by going up from the node, so a heading or leaf gives the same answer as
    // its level: 00 here, 02 for W11 below.
    EXPECT_EQ(tree_->getparentnivo(b), "00");

    expand(b);
    // B1 and B2 are headings followed by headings of their length: leaves.
    EXPECT_EQ(
        child_texts(b),
        (strings{"B1    Laden,           0.00 /     ", "B2    Lossen,           0.00 /     ",
                 "B3    Rijden", "B4    Shovel,          55.00 / uur ", "B99   Vrij (Tarieven)"}));
    EXPECT_EQ(oletree2::image(child(b, 2)), "ClsdFold");
    // The free number is the heading's number plus 99: B gives B99, B3 gives B399 and W1 gives
    // W199. Its tag has no trailing spaces, unlike that of a stored element.
    EXPECT_EQ(oletree2::tag(child(b, 4)), "     1B99");
    EXPECT_EQ(oletree2::image(child(b, 4)), "unchecked");
    expand(child(b, 2));
    EXPECT_EQ(child_texts(child(b, 2)),
              (strings{"B31    Kipper,          40.00 / uur ", "B399   Vrij (Tarieven)"}));

    // Level 02: leaves are documents, and the free element names the level.
    expand(top(1));
    treeview::node* w1 = child(top(1), 0);
    expand(w1);
    EXPECT_EQ(child_texts(w1), (strings{"W11    Buis leggen,           0.00 / m1  ",
                                        "W199   Vrij (Constructies)"}));
    // The picture depends on the level: a leaf of level 00 has a box to check, one of level 02 a
    // plain document.
    EXPECT_EQ(oletree2::image(child(w1, 0)), "Doc");
    EXPECT_EQ(tree_->getparentnivo(child(w1, 0)), "02");
    // Without a node the answer falls back to level 00.
    EXPECT_EQ(tree_->getparentnivo(nullptr), "00");
}

// Descriptions stored with line feeds alone (the element window's until it wrote carriage
// returns) show their first line as those with carriage returns do.
TEST(tree_fields, the_first_line_ends_at_either_line_break)
{
    // The three values cover CR LF, LF alone and CR alone. The last one also has spaces around the
    // line, which have to be trimmed.
    for (const char* stored : {"Graafmachine\r\nmet machinist", "Graafmachine\nmet machinist",
                               " Graafmachine \rmet machinist"})
        EXPECT_EQ(tarnok::tree_fields::first_line(stored), "Graafmachine") << stored;
}

TEST_F(tree_fixture, an_existing_free_number_and_sap_mode_add_no_free_element)
{
    enter_elements(1, "02", {{"W199", {{"opmerking", "Vrij"}}}});
    tree_->Init("TARI", 2);
    expand(top(1));
    expand(child(top(1), 0));
    EXPECT_EQ(child_texts(child(top(1), 0)).back().substr(0, 5), "W199 ");
    // The count decides here, since a generated free element would also start with "W199 ". Two
    // children means W11 and the stored W199, with no second W199.
    EXPECT_EQ(oletree2::child_count(child(top(1), 0)), 2);

    globals_.issap = true;
    tree_->Init("TARI", 2);
    expand(top(0));
    // In this mode the free entries sit in one folder at the front of the level, which moves
    // heading B from index 1 to index 2.
    treeview::node* free = child(top(0), 0);
    EXPECT_EQ(oletree2::text(free), "Vrije tarieven");
    EXPECT_EQ(oletree2::tag(free), "     1Vrij");
    EXPECT_EQ(child_texts(free), (strings{"Vrij tarief Service", "Vrij tarief Service niet Sap",
                                          "Vrij tarief Artikel", "Vrij tarief Artikel niet SAP"}));
    EXPECT_EQ(oletree2::tag(child(free, 1)), "     1SN   99");
    expand(child(top(0), 2));
    // B4 is now the last child, where B99 stood without the SAP mode.
    EXPECT_EQ(child_texts(child(top(0), 2)).back(), "B4    Shovel,          55.00 / uur ");
}

TEST_F(tree_fixture, extended_numbers_hide_their_prefix)
{
    // Set 0 of the sample: the extended number sorts before its tariffs.
    enter_elements(
        0, "00", {{"KR01-A01", {{"opmerking", "Kraan"}, {"eenheid_c", "uur"}, {"bedrag", "80"}}}});
    // With extended numbers on, the two IMAG- rows do not show at the top level. The remaining row
    // loses its number as well: "1" disappears and only its description is left.
    make_imag({{"1", "Grondwerk"}, {"IMAG-12", "Lang"}, {"IMAG-121", "Norm"}});
    globals_.extelementnr = true;
    tree_->Init("TARI", 0);
    expand(top(0));
    EXPECT_EQ(oletree2::text(child(top(0), 0)),
              "A01                  Kraan,          80.00 / uur ");
    tree_->Init("IMAG");
    EXPECT_EQ(top_texts(), (strings{"Grondwerk"}));
}

// A source the data folder has no table for shows an empty tree rather than failing.
TEST_F(tree_fixture, a_master_table_the_data_folder_lacks_leaves_the_tree_empty)
{
    for (const char* code : {"IMAG", "KOSTPLAATS"}) {
        SCOPED_TRACE(code);
        const std::string stem = text::lower(code);
        // An open table is closed before its files go, so that the session cannot keep serving it
        // to the tree.
        if (s_.used(stem)) s_.close(stem);
        // fs::remove returns false for a file that does not exist instead of throwing, so a table
        // without a memo or index file needs no special case.
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            fs::remove(folder_ / (stem + ext));
        // An absent table counts as an empty source, not as a failure: Init returns true and
        // currentalias still changes.
        EXPECT_TRUE(tree_->Init(code));
        EXPECT_EQ(tree_->node_count(), 0);
        EXPECT_EQ(tree_->currentalias, code);
    }
    // A table that is there still fills it.
    ASSERT_TRUE(tree_->Init("TARI", 2));
    EXPECT_GT(tree_->node_count(), 0);
}

TEST_F(tree_fixture, imag_chapters_expand_to_their_norms_with_productions)
{
    ASSERT_TRUE(tree_->Init("IMAG"));
    ASSERT_EQ(top_texts(), (strings{"1    Grondwerk", "2    Bestrating"}));
    EXPECT_EQ(oletree2::tag(top(0)), "     01");
    // Chapter 1 lists its norms directly, while chapter 2 below has a heading 21 in between. A
    // norm without a production, such as 10102AB, ends after its description.
    expand(top(0));
    EXPECT_EQ(child_texts(top(0)),
              (strings{"10101AB    Ontgraven,      5.000 m3   per uur", "10102AB    Aanvullen"}));
    EXPECT_EQ(oletree2::tag(child(top(0), 0)), "     010101AB   ");
    expand(top(1));
    ASSERT_EQ(child_texts(top(1)), (strings{"21    Klinkers"}));
    expand(child(top(1), 0));
    EXPECT_EQ(child_texts(child(top(1), 0)),
              (strings{"21010AB    Straten,     15.000 m2   per uur"}));
}

TEST_F(tree_fixture, flat_tables_list_their_rows)
{
    struct
    {
        const char* code;
        strings texts;
        std::string first_key;
    } cases[] = {
        // In number order, the centre added last first.
        {"KOSTPLAATS",
         {"050    Directie", "100    Uitvoering", "200    Werkvoorbereiding"},
         "050_"},
        // A numeric number stays right-aligned in its width, in the table's own order.
        {"werksrt",
         {"     1   Grondwerk", "     2   Bestrating", "    12   Riolering",
          "     7   Verharding"},
         "     1_"},
    };
    for (const auto& c : cases) {
        tree_->Init(c.code);
        EXPECT_EQ(top_texts(), c.texts) << c.code;
        // The key keeps the padding of a numeric number: it is "     1_", not "1_", and a search
        // by key has to use that form.
        EXPECT_EQ(oletree2::key(top(0)), c.first_key) << c.code;
        EXPECT_EQ(oletree2::image(top(0)), "Doc") << c.code;
    }
}

TEST_F(tree_fixture, the_risk_library_shows_both_phases_filled)
{
    ASSERT_TRUE(tree_->Init("VGPLAN"));
    EXPECT_EQ(top_texts(), (strings{"Ontwerpfase", "Uitvoeringsfase"}));
    // No expand comes before this: both phases have their headings, and these their lines, as soon
    // as Init returns.
    EXPECT_EQ(child_texts(top(0)), (strings{"2  Ontwerp van de bouwput"}));
    treeview::node* heading = child(top(1), 0);
    EXPECT_EQ(oletree2::key(heading), "1U");
    // A line's key pads the number to a fixed width before the phase letter, while the heading's
    // key above, "1U", has no padding.
    EXPECT_EQ(oletree2::key(child(heading, 0)), "1.1             U");
    expand(heading);
    EXPECT_EQ(child_texts(heading), (strings{"1.1  Instorten", "1.2  Vallen in de sleuf"}));
    EXPECT_EQ(oletree2::image(child(heading, 0)), "Doc");
}

TEST_F(tree_fixture, generated_keys_count_on_over_a_rebuild)
{
    tree_->Init("IMAG");
    const long after_first = tree_->nlastnodekey;
    EXPECT_GT(after_first, 0);
    tree_->Init("IMAG");
    // The counter is not reset by a new build. If the first build ends at 5, the first node of the
    // second one gets "6_", so a key noted earlier does not turn up on another node.
    EXPECT_EQ(oletree2::key(top(0)), std::to_string(after_first + 1) + "_");
}

TEST_F(tree_fixture, open_nodes_and_selection_come_back_on_the_next_build)
{
    tree_->Init("CAT");
    expand(top(0));
    expand(tree_->find("7110_"));
    tree_->select(tree_->find("711020_"));
    tree_->Destroy();
    // The selected key comes first, then the open nodes with parents before children. Reopening in
    // that order fills 71_ before 7110_ is needed, and 7110_ before the selection 711020_ can be
    // found.
    EXPECT_EQ(globals_.verkenner_treecat, (strings{"711020_", "71_", "7110_"}));
    tree_->Init("TARI", 2);
    // The build of TARI in between must not overwrite the memory, which only now is read back.
    tree_->Init("CAT");
    EXPECT_TRUE(oletree2::is_expanded(tree_->find("7110_")));
    EXPECT_EQ(tree_->selected(), tree_->find("711020_"));
    // Other sources leave the memory alone.
    tree_->Init("IMAG");
    tree_->Destroy();
    EXPECT_EQ(globals_.verkenner_treecat.size(), 3u);
}

TEST_F(tree_fixture, the_search_walk_opens_the_way_to_the_first_match)
{
    tree_->Init("CAT");
    expand(top(0));
    expand(tree_->find("7110_"));
    // The chapter is closed again although its children stay loaded, so the walk has to reopen it
    // to show the match.
    tree_->set_expanded(top(0), false);
    // The match is made on the visible text, where two spaces follow the number; the key 711020_
    // does not contain them.
    EXPECT_TRUE(tree_->walktree(top(0), "711020  "));
    EXPECT_EQ(tree_->selected(), tree_->find("711020_"));
    EXPECT_TRUE(oletree2::is_expanded(top(0)));
    // Unfilled levels are not searched.
    EXPECT_FALSE(tree_->walktree(top(1), "Bestraten"));
}

TEST_F(tree_fixture, marks_toggle_on_the_picture_or_with_ctrl_but_not_in_a_modal_host)
{
    tree_->Init("TARI", 2);
    expand(top(0));
    treeview::node* a01 = child(top(0), 0);
    // The rectangle is taken after the expansion, as a node has no place on screen before its
    // parent is open. From its left edge, 4 pixels falls on the picture and 40 on the text.
    const QRect r = tree_->visualItemRect(a01);
    const int y = r.center().y();
    const int on_picture = r.left() + 4;
    const int on_text = r.left() + 40;
    tree_->MouseDown(Qt::LeftButton, Qt::NoModifier, on_picture, y);
    EXPECT_EQ(oletree2::image(a01), "checked");
    tree_->MouseDown(Qt::LeftButton, Qt::NoModifier, on_text, y);
    EXPECT_EQ(oletree2::image(a01), "checked");
    tree_->MouseDown(Qt::LeftButton, Qt::ControlModifier, on_text, y);
    EXPECT_EQ(oletree2::image(a01), "unchecked");
    host_.modal = true;
    tree_->MouseDown(Qt::LeftButton, Qt::NoModifier, on_picture, y);
    EXPECT_EQ(oletree2::image(a01), "unchecked");
    host_.modal = false;
    // The space bar works on the selected node, so the selection has to come first.
    tree_->select(a01);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(tree_.get(), &space);
    EXPECT_EQ(oletree2::image(a01), "checked");
}

TEST_F(tree_fixture, a_drag_hands_over_the_node_with_its_button)
{
    tree_->Init("CAT");
    globals_.dragdata = "between windows";
    const QRect r = tree_->visualItemRect(top(0));
    tree_->MouseMove(Qt::RightButton, Qt::NoModifier, r.left() + 30, r.center().y());
    // The drag receives the button as a number, 2 for the right and 1 for the left, while the host
    // is told 1 here even though the right button is held.
    EXPECT_EQ(drag_buttons_, (std::vector<int>{2}));
    EXPECT_EQ(host_.buttons.back(), 1);
    EXPECT_EQ(tree_->nodx, top(0));
    EXPECT_EQ(host_.info.back(), top(0));
    EXPECT_EQ(globals_.dragdata, "");

    // Element folders are not dragged, a tariff is checked by its drag, the right button
    // drags only the catalogue, and a modal host never drags.
    tree_->Init("TARI", 2);
    expand(top(0));
    auto at = [&](treeview::node* n) { return tree_->visualItemRect(n); };
    treeview::node* b = child(top(0), 1);
    // The folder B is tried with the left button and the tariff with the right one. Neither adds
    // to the list, so the size of 1 is still the catalogue's drag.
    tree_->MouseMove(Qt::LeftButton, Qt::NoModifier, at(b).left() + 30, at(b).center().y());
    treeview::node* a01 = child(top(0), 0);
    tree_->MouseMove(Qt::RightButton, Qt::NoModifier, at(a01).left() + 30, at(a01).center().y());
    EXPECT_EQ(drag_buttons_.size(), 1u);
    // The left button on a tariff starts the drag and checks the box in one go; Init had just
    // built it unchecked.
    tree_->MouseMove(Qt::LeftButton, Qt::NoModifier, at(a01).left() + 30, at(a01).center().y());
    EXPECT_EQ(drag_buttons_, (std::vector<int>{2, 1}));
    EXPECT_EQ(oletree2::image(a01), "checked");
    host_.modal = true;
    tree_->MouseMove(Qt::LeftButton, Qt::NoModifier, at(a01).left() + 30, at(a01).center().y());
    EXPECT_EQ(drag_buttons_.size(), 2u);
}

TEST_F(tree_fixture, expanding_a_filled_node_again_changes_only_its_picture)
{
    tree_->Init("CAT");
    expand(top(0));
    tree_->set_expanded(top(0), false);
    EXPECT_EQ(oletree2::image(top(0)), "ClsdFold");
    // Holds the number of nodes while the chapter is closed. Reading the rows a second time would
    // add nodes and raise it.
    const long keys = tree_->node_count();
    expand(top(0));
    EXPECT_EQ(tree_->node_count(), keys);
    EXPECT_EQ(oletree2::image(top(0)), "OpenFold");
}

} // namespace
} // namespace explorer_test

namespace explorer_test {
namespace {

TEST_F(tree_fixture, plan_points_list_headings_and_their_lines)
{
    // Both parties' points as their master window enters them, over the shipped lines
    // deleted; the tree opens the tables from the data folder itself.
    copy_shipped_tables(folder_, {"plandir", "plandirh", "planopz", "planopzh"});
    for (bool opzichter : {false, true}) {
        // Declared before master so that it outlives it. Both end with each pass, before the tree
        // opens the same tables below.
        xbase::session own;
        tarnok::plan_master master(own, folder_, opzichter);
        // Starts from the top after each deletion instead of skipping on, and ends when go_top
        // finds no line left.
        for (master.lines().go_top(); !master.lines().eof(); master.lines().go_top())
            master.delete_line();
        for (const auto& [number, omschr] :
             std::initializer_list<std::pair<const char*, const char*>>{{"10", "Grondwerk"},
                                                                        {"101", "Keuren zand"},
                                                                        {"1011", "Monster"},
                                                                        {"11", "Riolering"},
                                                                        {"1101", "Buis"},
                                                                        {"2", "Kort"}}) {
            master.new_line();
            ASSERT_TRUE(master.accept_number(number));
            ASSERT_TRUE(master.set_field("omschr", omschr));
        }
        // One write stores all six lines, after each has passed its number check.
        ASSERT_TRUE(master.write());
    }
    // The same six points give two shapes. PLANDIR shows the one-character heading 2 and puts 101
    // and 1011 side by side under 10; PLANOPZ leaves 2 out and keeps 1011 for the level below 101.
    struct
    {
        const char* code;
        strings top;
        strings below_10;
    } cases[] = {
        {"PLANDIR",
         {"10  Grondwerk", "11  Riolering", "2  Kort"},
         {"101  Keuren zand", "1011  Monster"}},
        {"PLANOPZ", {"10  Grondwerk", "11  Riolering"}, {"101  Keuren zand"}},
    };
    // The checks after the loop go on with the tree of the last case, so PLANOPZ has to stay at
    // the end.
    for (const auto& c : cases) {
        tree_->Init(c.code);
        EXPECT_EQ(top_texts(), c.top) << c.code;
        EXPECT_EQ(oletree2::key(child(top(0), 0)), "10_dummy_") << c.code;
        expand(top(0));
        EXPECT_EQ(child_texts(top(0)), c.below_10) << c.code;
    }
    // A three-character heading of the site inspector lists its longer lines; a heading
    // without three-character lines lists the longer ones at once.
    expand(child(top(0), 0));
    EXPECT_EQ(child_texts(child(top(0), 0)), (strings{"1011  Monster"}));
    expand(top(1));
    EXPECT_EQ(child_texts(top(1)), (strings{"1101  Buis"}));
}

} // namespace
} // namespace explorer_test

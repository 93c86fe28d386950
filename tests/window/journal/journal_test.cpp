// The undo journal: its tables, recording, merging of keystrokes, switches, the rows each
// kind images, row images that round-trip every value, and the Edit menu's captions.
#include "../../app/program/catalogue_items.h"
#include "../../calc/dropped_tariff.h"
#include "../../calc/typed_item_figures.h"
#include "../../started_document.h"
#include "../provision_rows.h"
#include "content/bestek_content.h"
#include "journal_fixture.h"
#include "platform/text/date.h"
#include "window/journal/journal_ranges.h"
#include "window/journal/row_image.h"
#include "window/selection/line_selection.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;
using tarnok::journal::image_rows;
using tarnok::journal::row_field;

// "part+key/line" of every row of an image.
std::vector<std::string> keys_of(const std::string& image)
{
    // Both the part and the key come from the image with their inner blanks, so heading 01 reads
    // "2301    00/0", while blanks at the end of a short key are gone, as in "1001/0". The three
    // fields are dereferenced unchecked, so the image has to hold them in each row.
    std::vector<std::string> out;
    for (auto r : image_rows(image))
        out.push_back(*row_field(r, "bestekdeel") + *row_field(r, "indicatief") + "/" +
                      std::to_string(int(std::stod(*row_field(r, "regelnr")))));
    // REGELNR is imaged as padded decimal text; going through a number gives "/0" or "/99" instead
    // of blanks and decimals. An empty image gives an empty list.
    return out;
}

// A new bestek of "2015 bestek.zps" as "Nieuw bestek" makes it and the window starts it (which
// adds the tail headings 9 and 91), then: two paragraphs of part 10 and one of part 11 as the
// paragraph command adds them; heading 01 with items 010010 (main code 711010), 010011
// (721010) and 010020 (711010) from the catalogue; item 910010 under heading 91 and tail item
// 929990 typed in; the provisions' chapter 01 with paragraphs 0101 and 0102, articles 010101,
// 010201 with its clause 01020101 and 010202, each added by the provision command.
void new_bestek(const fs::path& bst)
{
    started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, bst);
}
// Passed to journal_fixture as its `made` callback, so it runs before the fixture opens the
// document exclusively. The expected rows further down depend on exactly these insertions.
void write_skeleton(const fs::path& bst)
{
    new_bestek(bst);
    // The lambda returns void because a failing ASSERT leaves with a plain return; that ends the
    // lambda, not write_skeleton.
    write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table& t) {
        for (const char* part : {"10", "10", "11"})
            c.insertparagraaf(part);
        // The heading comes before its items, which are numbered under it.
        ASSERT_TRUE(c.addtussenhoofd("01"));
        for (const auto& [item, code] : std::vector<std::pair<const char*, const char*>>{
                 {"010010", "711010"}, {"010011", "721010"}, {"010020", "711010"}})
            ASSERT_TRUE(c.insertbestekspost(item, code, {})) << item;
        ASSERT_TRUE(c.insertbepaling("01", "Algemeen"));
        // Each pair is the provision to stand on and the level to add there. On 01000000 level 2
        // gives paragraph 0101; on 01010000 level 3 gives article 010101 and level 2 the next
        // paragraph, 0102; on 01020000 level 3 gives 010201; on 01020100 level 4 gives clause
        // 01020101 and level 3 article 010202. The order matters, since later pairs stand on rows
        // that earlier ones made.
        for (const auto& [key, level] : std::vector<std::pair<const char*, int>>{
                 {"01000000", 2},
                 {"01010000", 3},
                 {"01010000", 2},
                 {"01020000", 3},
                 {"01020100", 4},
                 {"01020100", 3}}) {
            // insertbepaling gets only a level, so the current row decides where the provision
            // goes; each round has to position the table anew.
            window_test::to_provision(t, key);
            ASSERT_TRUE(c.insertbepaling(level)) << key;
        }
    });
    // One refusal text comes back per typed number, empty when it was accepted. The typed "92"
    // becomes the tail item 929990 of item_929990.
    for (const std::string& refusal : typed_item_numbers(bst, SAMPLE_DATA_DIR, {"910010", "92"}))
        ASSERT_EQ(refusal, "");
}

// The rows of each item of the written document, by "part+key/line".
const std::vector<std::string> heading_01{"2301    00/0", "2301    00/1", "2301    ZZ/99"};
// The two equal CC entries are the calculation lines that SetUp adds by dropping T100 and T200;
// write_skeleton alone does not make them. They share key and line number, so this list cannot
// tell one from the other.
const std::vector<std::string> item_010010{"2301001000/0", "2301001000/1", "2301001000/2",
                                           "2301001010/1", "2301001020/1", "23010010CC/1",
                                           "23010010CC/1", "23010010ZZ/99"};
// Shares the five characters 01001 with item 010010 but not the sixth. The item rule must
// therefore leave it out, and the quantity rule must take it in.
const std::vector<std::string> item_010011{"2301001100/0", "2301001100/1", "2301001112/1",
                                           "23010011ZZ/99"};
// Made from the same main code as 010010, so it has the same rows apart from the calculation
// lines, which were dropped on 010010 only.
const std::vector<std::string> item_010020{"2301002000/0", "2301002000/1", "2301002000/2",
                                           "2301002010/1", "2301002020/1", "23010020ZZ/99"};
// The key is a single 9 padded with blanks, unlike the tail items with their six digits; a
// whole-part image of part 23 takes this heading and leaves those items out.
const std::vector<std::string> heading_9{"239     00/0", "239     00/1", "239     ZZ/99"};
const std::vector<std::string> item_929990{"2392999000/0", "2392999000/1", "23929990ZZ/99"};

// Keeps the order of its arguments. Images are compared element by element, so callers list the
// items in the document's key order.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The written document with tariffs T100 and T200 dropped on item 010010 (its two
// calculation lines), the window's settings read from it.
class journal_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window's settings are initialised first, because the figures built below are handed
        // *f.loc.
        f.loc->Init();
        f.session.open(fs::path(SAMPLE_DATA_DIR) / "_element.dbf", "tari").set_order("tari_n");
        tarnok::typed_item_figures figures{f.session, f.host.alias, *f.loc, SAMPLE_DATA_DIR};
        // Zero from drop_tariff means that no line was added. Both drops have to succeed, or
        // item_010010 no longer matches the document.
        for (const char* tariff : {"T100", "T200"})
            ASSERT_NE(drop_tariff(figures.engine(), f.session, f.host.alias, tariff, "010010", 2.0),
                      0)
                << tariff;
        // The tariff table was opened in the same session, so the document is selected again;
        // tests start from there, and the first one checks that "_DOC1" is still the selected
        // alias.
        f.session.select(f.host.alias);
    }
    // Built anew for each test, before SetUp runs, so a test may change rows, switches and step
    // numbers without affecting another.
    journal_fixture f{SAMPLE_DATA_DIR, write_skeleton};
};

TEST_F(journal_test, the_two_tables_live_beside_the_working_copy_and_go_with_the_journal)
{
    // The journal's files take the working copy's path without its extension as their prefix:
    // "_abcdefgh" gives "_abcdefghbst1.bwk" and "_abcdefghbst2.bwk".
    const std::string base = f.host.temporary;
    EXPECT_TRUE(fs::exists(base + "bst1.bwk"));
    EXPECT_TRUE(fs::exists(base + "bst2.bwk"));
    EXPECT_TRUE(f.journal->steps().has_tag("iun"));
    EXPECT_TRUE(f.journal->actions().has_tag("iua"));
    EXPECT_EQ(f.session.selected_alias(), "_DOC1");
    // Two files planted to test the clean-up: the .tmp file belongs to bst1 and has to go as well,
    // while bst10.bwk merely starts with the same characters and has to stay. Deleting by the bare
    // prefix "bst1" would take both.
    std::ofstream(base + "bst1.tmp") << "x";
    std::ofstream(base + "bst10.bwk") << "another file";
    // Destroying the journal triggers the clean-up. The document itself stays open, so its .bst,
    // .cdx and .fpt files are still expected.
    f.journal.reset();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(f.dir.path().toStdString()))
        left.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"_abcdefgh.bst", "_abcdefgh.cdx", "_abcdefgh.fpt",
                                        "_abcdefghbst10.bwk"}));
}

TEST_F(journal_test, keystrokes_in_one_item_merge_and_another_step_ends_the_merging)
{
    f.go("2301001010");
    // Three keystrokes on the same key give one step with one action: its image from before the
    // first keystroke already covers the later ones.
    for (int i = 0; i < 3; ++i)
        f.journal->nieuweactie("INTYPEN", "23", "01001010");
    // Another item, so typing here may not join the step of 010010.
    f.go("2301002000");
    f.journal->nieuweactie("INTYPEN", "23", "01002000");
    f.journal->nieuw("Tekst vervangen");
    f.journal->nieuweactie("DIVERSE", "23", "010020");
    f.journal->nieuwafsluiten();
    // The same item and key as the second step, yet a fourth step is expected: the closed "Tekst
    // vervangen" lies between, and merging across it would put this typing before that replacement
    // in the undo order.
    f.journal->nieuweactie("INTYPEN", "23", "01002000");
    EXPECT_EQ(f.steps(),
              (std::vector<std::string>{"Intypen: INTYPEN", "Intypen: INTYPEN",
                                        "Tekst vervangen: DIVERSE", "Intypen: INTYPEN"}));
    // The item rule: six key characters, so the main item with its sub-items and lines.
    EXPECT_EQ(keys_of(f.inhoud(1)), item_010010);
    // Six recording calls outside and inside steps end as four steps; with nothing undone, the
    // current number equals the last.
    EXPECT_EQ(f.journal->undonummer, 4);
    EXPECT_EQ(f.journal->undolaatste, 4);
    EXPECT_TRUE(f.host.changed);
}

TEST_F(journal_test, a_step_remembers_where_the_document_stood)
{
    f.go("23010010CC");
    f.doc->skip(); // the second calculation line
    ASSERT_TRUE(tarnok::views::set_view_flags(*f.loc, "inschrijfprijzen"));
    const std::string order = f.doc->order();
    f.journal->nieuw("Een heel lang opschrift dat niet in dertig past");
    xbase::table& st = f.journal->steps();
    st.go_top();
    // The caption is cut to thirty characters, which ends this one in the middle of "niet".
    EXPECT_EQ(journal_fixture::text_of(st, "tekst"), "Een heel lang opschrift dat ni");
    EXPECT_EQ(journal_fixture::text_of(st, "post"), "23010010CC");
    EXPECT_EQ(journal_fixture::text_of(st, "foldmode"), "BSTK");
    EXPECT_EQ(st.get("foldall").as_number(), 3);
    EXPECT_EQ(st.get("foldromp").as_number(), 2);
    EXPECT_EQ(st.get("regel").as_number(), 1);
    EXPECT_EQ(st.get("regelww").as_number(), 1);
    // 7, 45 and 3 are what counting_journal_window returns for caret_xpos, caret_top and
    // grid_column. They differ from each other, so values stored in the wrong field would show.
    EXPECT_EQ(st.get("pos").as_number(), 7);
    EXPECT_EQ(st.get("cursortop").as_number(), 45);
    EXPECT_EQ(st.get("kol").as_number(), 3);
    // Opening a step sets the Edit menu's undo entry once.
    EXPECT_EQ(f.window.menu_sets, 1);
    // The document's own row and order are as they were.
    EXPECT_EQ(journal_fixture::text_of(*f.doc, "indicatief"), "010010CC");
    EXPECT_EQ(f.doc->get("regelnr").as_number(), 1);
    EXPECT_EQ(f.doc->order(), order);
}

TEST_F(journal_test, switches_refuse_recording_silently)
{
    // One way of switching recording off, and whether nieuw still opens a step under it.
    struct switch_case
    {
        const char* reason;
        std::function<void(journal_fixture&)> set;
        bool step_recorded;
    };
    const std::vector<switch_case> cases{
        {"the program's switch off", [](auto& f) { f.window.undo_on = false; }, false},
        {"the administration module",
         [](auto& f) { tarnok::views::switch_module(*f.loc, "ADMI"); }, false},
        {"disabled by a caller", [](auto& f) { f.journal->disabled = true; }, false},
        {"busy undoing: the step opens, its actions are refused",
         [](auto& f) { f.journal->busy = true; }, true},
    };
    // A separate fixture per case, because a switch stays set once it is thrown and would hide the
    // effect of the next one.
    for (const auto& c : cases) {
        // Item 010010 as the catalogue insertion writes it in a new bestek, its head row
        // current.
        journal_fixture g{
            SAMPLE_DATA_DIR, [](const fs::path& bst) {
                new_bestek(bst);
                ASSERT_TRUE(insert_from_catalogue(bst, SAMPLE_DATA_DIR, {{"010010", "711010"}}));
            }};
        g.go("2301001000");
        ASSERT_FALSE(g.doc->eof());
        // Thrown after the row is found, so just the three recording calls below run under the
        // switch.
        c.set(g);
        g.journal->nieuw("Plakken");
        // The two calls cover both routes: WISPOST needs a step that is already open, whereas
        // INTYPEN could open one of its own. Neither may leave an action.
        g.journal->nieuweactie("WISPOST", "23", "010010");
        g.journal->nieuweactie("INTYPEN", "23", "01001000");
        // The document is marked changed even when nothing is recorded: the flag is about the
        // document, not about whether the change can be undone.
        EXPECT_TRUE(g.host.changed) << c.reason;
        EXPECT_EQ(g.steps(), c.step_recorded ? std::vector<std::string>{"Plakken:"}
                                             : std::vector<std::string>{})
            << c.reason;
    }
}

TEST_F(journal_test, an_action_outside_an_open_step_is_ignored_but_typing_opens_its_own)
{
    f.go("2301001000");
    // DIVERSE does not open a step by itself, so without a preceding nieuw it leaves no trace.
    f.journal->nieuweactie("DIVERSE", "23", "010010");
    EXPECT_TRUE(f.steps().empty());
    // PLAKTEKST opens a step like typing does, with a caption of its own.
    f.journal->nieuweactie("PLAKTEKST", "23", "01001000");
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Tekst plakken: PLAKTEKST"}));
}

TEST_F(journal_test, each_kind_images_its_rows)
{
    struct kind_case
    {
        const char* reason;
        const char* stand_on; // the current row chooses the rule
        const char* kind;
        const char* part;
        const char* key;
        std::vector<std::string> rows;
    };
    const std::vector<kind_case> cases{
        {"range rule in part 23: the key as a prefix", "2301001000", "DIVERSE", "23", "010010",
         item_010010},
        {"range rule in part 23 on one deficode position",
         "2301001010",
         "WISPOST",
         "23",
         "01001010",
         {"2301001010/1"}},
        {"range rule in part 30, an article header: its first six",
         "3001020100",
         "DIVERSE",
         "30",
         "01020100",
         {"3001020100/0", "3001020100/0", "3001020101/0", "3001020101/1"}},
        {"range rule in part 30, a clause: the key as a prefix",
         "3001020101",
         "DIVERSE",
         "30",
         "01020101",
         {"3001020101/0", "3001020101/1"}},
        {"range rule elsewhere: the paragraph",
         "1001",
         "DIVERSE",
         "10",
         "02000000",
         {"1002/0", "1002000000/0", "1002000000/1"}},
        {"item rule in a free part: two characters",
         "1001",
         "INTYPEN",
         "10",
         "02000000",
         {"1002/0", "1002000000/0", "1002000000/1"}},
        {"quantity: the item with its variants by five characters", "2301001000", "WIJZIGHOEV",
         "23", "010010", joined({item_010010, item_010011})},
        {"a whole part 23 without its tail posts nor empty keys; the opening's heading 9 is none",
         "2301001000", "WISDEEL", "23", "",
         joined({heading_01, item_010010, item_010011, item_010020, heading_9})},
        {"a whole part 30 above 010101",
         "3001020100",
         "WISDEEL",
         "30",
         "",
         {"3001020000/0", "3001020000/0", "3001020100/0", "3001020100/0", "3001020101/0",
          "3001020101/1", "3001020200/0", "3001020200/0"}},
        {"renumbering a part takes every row",
         "1001",
         "HERNUMMER23",
         "10",
         "",
         {"1001/0", "1001000000/0", "1001000000/1", "1002/0", "1002000000/0", "1002000000/1"}},
        {"recalculating: head rows only, the sub-items by a five-digit key",
         "2301001000",
         "DOORREKENEN",
         "23",
         "01001",
         {"2301001000/0", "2301001100/0"}},
        {"recalculating by tariff: head rows of the listed items",
         "2301001000",
         "ALLESDOORREKENEN",
         "23",
         "010020,929990",
         {"2301002000/0", "2392999000/0"}},
    };
    for (const auto& c : cases) {
        f.go(c.stand_on);
        // Called directly, so no step has to be open. The last argument is the part of the current
        // row, not of the key: the paragraph case stands on paragraph 01 and names 02000000, and
        // gets the rows of 02.
        const std::string image = tarnok::journal::before_image(
            *f.doc, c.kind, c.part, c.key, journal_fixture::text_of(*f.doc, "bestekdeel"));
        EXPECT_EQ(keys_of(image), c.rows) << c.reason;
    }
}

TEST_F(journal_test, the_filter_is_lifted_while_reading_and_put_back)
{
    f.doc->set_filter([&] { return f.doc->get("regelnr").as_number() == 1; });
    f.go("2301001000");
    f.journal->nieuw("Intypen");
    f.journal->nieuweactie("DIVERSE", "23", "01001000");
    // The eight-character key 01001000 takes only the item's own lines, all three of them in spite
    // of the filter.
    EXPECT_EQ(keys_of(f.inhoud(1)),
              (std::vector<std::string>{"2301001000/0", "2301001000/1", "2301001000/2"}));
    EXPECT_TRUE(f.doc->has_filter());
    EXPECT_EQ(journal_fixture::text_of(*f.doc, "indicatief"), "01001000");
    // Lifting the filter and reading the rows moves the table, so the position has to be restored
    // along with the filter.
    EXPECT_EQ(f.doc->get("regelnr").as_number(), 1);
}

TEST_F(journal_test, a_cut_images_every_selected_row_and_keys_kinds_carry_their_text)
{
    // Items 010011 and 929990 selected as the user selects them, the items between not.
    tarnok::line_selection selection;
    // The selection is built item by item from the current row, leaving 010020 unselected between
    // the two.
    for (const char* item : {"2301001100", "2392999000"}) {
        f.go(item);
        selection.myselect(*f.doc, *f.loc, {});
    }
    f.journal->nieuw("Selectie wissen");
    // The key is empty because a cut takes its rows from the selection, not from a key.
    f.journal->nieuweactie("KNIPPOST", "23", "");
    f.journal->nieuweactie("NIEUWPOST", "23", "010030");
    f.journal->nieuweactie("OMNUMMERPOST", "23", "010010010020");
    EXPECT_EQ(keys_of(f.inhoud(1, 1)), joined({item_010011, item_929990}));
    // For a new item there are no earlier rows to image; the content is the part followed by the
    // key, "23" + "010030".
    EXPECT_EQ(f.inhoud(1, 2), "23010030");
    // Renumbering carries two six-character keys, 010010 and 010020, behind the part.
    EXPECT_EQ(f.inhoud(1, 3), "23010010010020");
}

TEST_F(journal_test, opening_a_step_drops_the_steps_beyond_it)
{
    for (const char* c : {"Een", "Twee", "Drie"}) {
        f.journal->nieuw(c);
        f.journal->nieuweactie("DIVERSE", "23", "010010");
        f.journal->nieuwafsluiten();
    }
    // undolaatste is still 3 here, so steps 2 and 3 are open to redo until the next nieuw.
    f.journal->undonummer = 1; // as after two undos
    f.journal->nieuw("Vier");
    // "Vier" takes number 2, after the step still in force; "Twee" and "Drie" are gone, as they no
    // longer follow from the document's state.
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Een: DIVERSE", "Vier:"}));
    EXPECT_EQ(f.journal->undolaatste, 2);
    // With no step beyond the current one, the redo caption falls back to the bare word.
    EXPECT_EQ(f.journal->menu_items().redo_caption, "Opnieuw");
}

TEST_F(journal_test, the_actions_of_each_step_are_numbered_from_one_in_order)
{
    // Per step the order numbers of its actions, as the table holds them.
    auto orders = [&] {
        // The vectors keep the order in which the table gives the actions, so a wrong number and a
        // wrong sequence both make the comparison fail.
        std::map<int, std::vector<int>> out;
        xbase::table& ac = f.journal->actions();
        for (ac.go_top(); !ac.eof(); ac.skip())
            out[int(ac.get("nummer").as_number())].push_back(
                int(ac.get("volgnummer").as_number()));
        return out;
    };
    // Eleven steps, so that step 1 and steps 10 and 11 share leading key characters.
    std::map<int, std::vector<int>> want;
    for (int step = 1; step <= 11; ++step) {
        f.journal->nieuw("Stap");
        // Gives 1, 2, 3, 0 actions in turn, so step 10 has two and step 11 three. Steps without
        // actions get no entry in `want`, just as orders() makes none for them.
        const int count = step % 4; // step 4 and step 8 have none
        for (int n = 1; n <= count; ++n) {
            f.journal->nieuweactie("DIVERSE", "23", "010010");
            want[step].push_back(n);
        }
        f.journal->nieuwafsluiten();
    }
    EXPECT_EQ(orders(), want);
    // A step made anew after an undo numbers its actions from one again.
    f.journal->undonummer = 9;
    // Becomes step 10 again and drops the old 10 and 11. The old step 10 had two actions as well:
    // if they were left behind, the result would be four entries instead of {1, 2}.
    f.journal->nieuw("Opnieuw");
    for (int n = 1; n <= 2; ++n)
        f.journal->nieuweactie("DIVERSE", "23", "010010");
    want.erase(11);
    want[10] = {1, 2};
    EXPECT_EQ(orders(), want);
}

TEST_F(journal_test, dropping_the_open_step_removes_it_and_its_actions)
{
    f.journal->nieuw("Een");
    f.journal->nieuwafsluiten();
    f.journal->nieuw("Twee");
    f.journal->nieuweactie("DIVERSE", "23", "010010");
    // Step 2 is still open, so it goes together with its action, and both counters return to 1.
    f.journal->nieuwwissen();
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Een:"}));
    EXPECT_EQ(f.journal->undonummer, 1);
    EXPECT_EQ(f.journal->undolaatste, 1);
    EXPECT_EQ(f.window.menu_refreshes, 1);
    // A closed step is not dropped.
    f.journal->nieuwwissen();
    // "Een" was closed before "Twee" was opened, so the second call finds no open step and leaves
    // it alone.
    EXPECT_EQ(f.steps().size(), 1u);
}

TEST_F(journal_test, the_edit_menu_reads_the_captions)
{
    struct menu_case
    {
        const char* reason;
        std::function<void(journal_fixture&)> act;
        tarnok::undo_menu_items expected;
    };
    // The captions are cut at thirty characters before the menu's own words are put in front:
    // "Bestekspost 010010 toevoegen" has 28 and stays whole, "Deficode 12 positie 03 toevoegen"
    // loses its last two.
    const std::vector<menu_case> cases{
        {"nothing recorded", [](auto&) {}, {true, "Ongedaan maken", "Opnieuw", false, false}},
        {"one step",
         [](auto& g) { g.journal->nieuw("Bestekspost 010010 toevoegen"); },
         {true, "Ongedaan maken Bestekspost 010010 toevoegen", "Opnieuw", true, false}},
        {"a long caption cut to 30",
         [](auto& g) { g.journal->nieuw("Deficode 12 positie 03 toevoegen"); },
         {true, "Ongedaan maken Deficode 12 positie 03 toevoeg", "Opnieuw", true, false}},
        {"after an undo",
         [](auto& g) {
             g.journal->nieuw("Een");
             g.journal->nieuw("Twee");
             // Step 1 is now the next to undo and step 2 the next to redo, so both captions are
             // filled at once.
             g.journal->undonummer = 1;
         },
         {true, "Ongedaan maken Een", "Opnieuw Twee", true, true}},
        {"after reset",
         [](auto& g) {
             g.journal->nieuw("Een");
             g.journal->reset();
         },
         {true, "Ongedaan maken", "Opnieuw", false, false}},
        {"the switch off hides both",
         [](auto& g) { g.window.undo_on = false; },
         {false, "Ongedaan maken", "Opnieuw", false, false}},
    };
    for (const auto& c : cases) {
        // Every case needs an empty journal; a new bestek without items is enough, since only
        // captions are recorded.
        journal_fixture g{SAMPLE_DATA_DIR, new_bestek};
        c.act(g);
        const auto m = g.journal->menu_items();
        EXPECT_EQ(m.visible, c.expected.visible) << c.reason;
        EXPECT_EQ(m.undo_caption, c.expected.undo_caption) << c.reason;
        EXPECT_EQ(m.redo_caption, c.expected.redo_caption) << c.reason;
        EXPECT_EQ(m.undo_enabled, c.expected.undo_enabled) << c.reason;
        EXPECT_EQ(m.redo_enabled, c.expected.redo_enabled) << c.reason;
    }
}

// The journal's row image format itself, over a table of every field type: the rows laid
// field by field are its subject.
class row_image_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = dir.filePath("t.dbf").toStdString();
        // One field of each type that the image must write and read back; the memo and the binary
        // number are stored differently from the plain text fields.
        xbase::table::create(file,
                             xbase::parse_field_list("naam C(20); memo M; ok L; bedrag N(12,3); "
                                                     "teller I; dag D; moment T; prijs B"),
                             xbase::table_variant::visual_foxpro);
        t = xbase::table::open(file, {.mode = xbase::open_mode::exclusive});
    }
    // Declared before the table, so it is destroyed after it: the table is closed before its
    // folder is removed.
    QTemporaryDir dir;
    std::string file;
    std::unique_ptr<xbase::table> t;
};

TEST_F(row_image_test, every_value_comes_back_as_it_was)
{
    // Holds bytes 0, 1 and 2. In an image byte 0 starts a field and byte 1 ends a row, so
    // unescaped they would split this value. The length 7 is given because construction from the
    // bare literal would stop at the first zero byte.
    const std::string awkward = std::string("a\0b\1c\2d", 7);
    t->append_blank();
    t->set("naam", awkward);
    t->set("memo", "regel 1\r\nregel 2 " + awkward);
    t->set("ok", true);
    t->set("bedrag", -1234.125);
    t->set("teller", 42);
    t->set("dag", text::date::from_ymd(2012, 10, 1));
    t->set("moment", text::datetime(text::date::from_ymd(2026, 12, 28), 3600 + 2 * 60 + 3));
    t->set("prijs", 0.000015);
    std::string image;
    tarnok::journal::append_row_image(*t, image);
    // The same row twice in one image: rows must be appended, not overwritten, and the awkward
    // bytes must not make more than two of them.
    tarnok::journal::append_row_image(*t, image);
    ASSERT_EQ(image_rows(image).size(), 2u);
    // restore_row fills the current row, so a blank one is appended first.
    t->append_blank();
    tarnok::journal::restore_row(*t, image_rows(image)[1]);
    // Seven characters padded to the field's width of 20; a memo has no fixed width and comes back
    // without padding.
    EXPECT_EQ(t->get("naam").as_string(), awkward + std::string(13, ' '));
    EXPECT_EQ(t->get("memo").as_string(), "regel 1\r\nregel 2 " + awkward);
    EXPECT_TRUE(t->get("ok").as_logical());
    EXPECT_DOUBLE_EQ(t->get("bedrag").as_number(), -1234.125);
    EXPECT_EQ(t->get("teller").as_number(), 42);
    EXPECT_EQ(t->get("dag").as_date(), text::date::from_ymd(2012, 10, 1));
    // 3600 + 2 * 60 + 3 seconds after midnight is 01:02:03.
    EXPECT_EQ(t->get("moment").as_datetime().ttos(), "20261228010203");
    EXPECT_DOUBLE_EQ(t->get("prijs").as_number(), 0.00002); // five decimals
}

TEST_F(row_image_test, rows_come_back_byte_for_byte_and_a_blank_field_has_an_empty_value)
{
    // Row 1 has a zero written, row 3 a number never set; row 2 repeats row 1's name, so
    // its text is the one made for row 1; row 4 has its name back after row 3's.
    const std::vector<std::vector<std::pair<const char*, xbase::value>>> rows = {
        {{"naam", xbase::value("gelijk")}, {"bedrag", xbase::value(0.0)}},
        {{"naam", xbase::value("gelijk")}, {"bedrag", xbase::value(12.5)}, {"ok", true}},
        {{"naam", xbase::value("anders")}, {"memo", xbase::value("tekst")}},
        {{"naam", xbase::value("gelijk")}, {"ok", false}, {"teller", 0}},
    };
    // Fields that a row does not name are never set, so they stay blank in the table; the test
    // needs that difference from a written zero.
    for (const auto& row : rows) {
        t->append_blank();
        for (const auto& [name, v] : row)
            t->set(name, v);
    }
    std::string image, one_by_one;
    // One imager serves all four rows and may reuse text between them; its result has to equal
    // that of append_row_image, which is called afresh for each row.
    tarnok::journal::row_imager imager(*t);
    for (long r = 1; r <= 4; ++r) {
        t->go(r);
        imager.append(*t, image);
        tarnok::journal::append_row_image(*t, one_by_one);
    }
    EXPECT_EQ(image, one_by_one);
    const auto images = image_rows(image);
    ASSERT_EQ(images.size(), 4u);
    // A written zero is imaged as a number with five decimals, a blank field as an empty value. If
    // both gave the same text, restoring would turn blanks into zeros.
    EXPECT_EQ(row_field(images[0], "bedrag"), std::optional<std::string>("        0.00000"));
    EXPECT_EQ(row_field(images[2], "bedrag"), std::optional<std::string>(""));
    EXPECT_EQ(row_field(images[1], "naam"), std::optional<std::string>("gelijk"));
    EXPECT_EQ(row_field(images[3], "naam"), std::optional<std::string>("gelijk"));
    for (long r = 1; r <= 4; ++r) {
        t->append_blank();
        tarnok::journal::restore_row(*t, images[std::size_t(r - 1)]);
        // The copies become records 5 to 8, so the originals 1 to 4 stay in place for the
        // comparison.
        const long copy = t->recno();
        for (int f = 0; f < t->field_count(); ++f) {
            t->go(r);
            // Raw bytes show the difference between a blank and a zero, which get() could hide. A
            // memo is compared by its text, because its raw field holds a reference into the memo
            // file that differs per row. The value is copied to a string while row r is current,
            // before the table moves to the copy.
            const std::string was = t->field(f).type == xbase::field_type::memo
                                        ? t->get(f).as_string()
                                        : std::string(t->raw(f));
            t->go(copy);
            const std::string is = t->field(f).type == xbase::field_type::memo
                                       ? t->get(f).as_string()
                                       : std::string(t->raw(f));
            EXPECT_EQ(is, was) << "row " << r << ", " << t->field(f).name;
        }
    }
}

TEST_F(row_image_test, an_image_without_escapes_reads_and_missing_fields_stay_blank)
{
    // An image of a value without bytes 0 to 2, as a writer without escapes leaves it.
    const std::string old_image = std::string("\0NAAM=oud\0OK=0\0BEDRAG=      12.50000\1", 38);
    t->append_blank();
    // Set beforehand to show that restoring overwrites the whole row: teller is missing from the
    // image and must go back to blank, read as 0, not keep its 9.
    t->set("teller", 9);
    t->set("ok", true);
    tarnok::journal::restore_row(*t, image_rows(old_image)[0]);
    EXPECT_EQ(journal_fixture::text_of(*t, "naam"), "oud");
    EXPECT_FALSE(t->get("ok").as_logical());
    EXPECT_DOUBLE_EQ(t->get("bedrag").as_number(), 12.5);
    EXPECT_EQ(t->get("teller").as_number(), 0);
    // A field missing from the image gives no value at all, unlike a blank field, which gives an
    // empty one.
    EXPECT_FALSE(row_field(image_rows(old_image)[0], "teller").has_value());
}

} // namespace

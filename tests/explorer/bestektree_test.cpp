#include "bestek_fixture.h"

#include "../content/received_content.h"
#include "../received_estimate.h"

#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "document/typed_item.h"
#include "window/views/view_switch.h"

#include <fstream>

namespace explorer_test {
namespace {

using tarnok::bestektree;
using treeview::node;
using strings = std::vector<std::string>;

class bestektree_test : public bestek_fixture
{
protected:
    bestektree& tree()
    {
        tree_ = std::make_unique<bestektree>(window_, "tvInhoud");
        tree_->set_images(&images_);
        tree_->Init();
        return *tree_;
    }
    node* open(const std::string& key)
    {
        node* n = tree_->find(key);
        EXPECT_NE(n, nullptr) << key;
        if (n) tree_->set_expanded(n, true);
        return n;
    }
    strings keys(const node* parent) const
    {
        strings out;
        for (int i = 0; i < parent->childCount(); ++i)
            out.push_back(treeview::tree_view::key(parent->child(i)));
        return out;
    }
    std::unique_ptr<bestektree> tree_;
};

TEST_F(bestektree_test, the_top_level_follows_catalogue_year_document_kind_and_module)
{
    using maker = std::function<void(const fs::path&)>;
    const auto of_template = [](const char* templ) -> maker {
        return [templ](const fs::path& file) {
            started_document::new_of_template(templ, SAMPLE_DATA_DIR, file);
        };
    };
    struct case_
    {
        const char* name;
        maker made;
        int year;
        const char* module;
        strings texts;
    };
    const strings tail{"Vrije gedeelte na bestek", "Vrije gedeelte voor inschrijvingsdocumenten",
                       "Inschrijvingsbiljet", "Veiligheids- en gezondheidsplan",
                       "Keuringsplandocumenten", "Documenten"};
    auto with_tail = [&](strings head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const case_ cases[] = {
        // The client's bestek gets the data folder's contribution form at its start.
        {"a 2010 document has parts 0 and 1",
         received_2010_bestek,
         2010,
         "BSTK",
         {"Vrije gedeelte voor bestek", "Deel 0. Totstandkoming overeenkomst", "Deel 1. Algemeen",
          "Deel 2.1. Algemene gegevens", "Verklaring Deel 2.2", "Deel 2.2. Nadere beschrijving",
          "Deel 3. Bepalingen", "Vrije gedeelte na bestek",
          "Vrije gedeelte voor inschrijvingsdocumenten", "Inschrijvingsbiljet",
          "Veiligheids- en gezondheidsplan", "Bijdrageformulier", "Keuringsplandocumenten",
          "Documenten"}},
        {"a 2005 document has parts 0 and 1", received_2005_bestek, 2005, "BSTK",
         with_tail({"Vrije gedeelte voor bestek", "Deel 0. Totstandkoming overeenkomst",
                    "Deel 1. Algemeen", "Deel 2.1. Algemene gegevens", "Verklaring Deel 2.2",
                    "Deel 2.2. Nadere beschrijving", "Deel 3. Bepalingen"})},
        {"a 2015 document has part 1 alone", of_template("2015 bestek.zps"), 2015, "BSTK",
         with_tail({"Vrije gedeelte voor bestek", "Deel 1. Algemeen",
                    "Deel 2.1. Algemene gegevens", "Verklaring Deel 2.2",
                    "Deel 2.2. Nadere beschrijving", "Deel 3. Bepalingen"})},
        // Before 2005 there is no part 11: a client's bestek of 1995 read in. (A window holds
        // one of 2000 only right after converting a 1995 one, which needs the 2000 catalogue
        // and texts the sample does not ship; on opening, 2000 counts as 2005.)
        {"a 1995 document has no part 11 and calls part 10 part 1", received_1995_bestek, 95,
         "BSTK",
         with_tail({"Vrije gedeelte voor bestek", "Deel 1. Algemeen",
                    "Deel 2.1. Algemene gegevens", "Verklaring Deel 2.2",
                    "Deel 2.2. Nadere beschrijving", "Deel 3. Bepalingen"})},
        {"the administration adds claims and discounts", of_template("2015 bestek.zps"), 2015,
         "ADMI",
         with_tail({"Vrije gedeelte voor bestek", "Deel 1. Algemeen",
                    "Deel 2.1. Algemene gegevens", "Verklaring Deel 2.2",
                    "Deel 2.2. Nadere beschrijving", "Extra declaraties", "Kortingen",
                    "Deel 3. Bepalingen"})},
        {"a calculation-only document shows the estimate's names and its own titles",
         [](const fs::path& file) { received_estimate(file); },
         2015,
         "CALC",
         {"Begroting", "Veiligheids- en gezondheidsplan", "Keuringsplandocumenten",
          "Tarieven in dit bestek", "Documenten"}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        // Each with the safety and inspection plans.
        made_document(c.made);
        ASSERT_EQ(locals_.s_versie, c.year);
        ASSERT_TRUE(plans().invoegenvgplan(1));
        ASSERT_TRUE(plans().invoegenkeuringsplan(1));
        tarnok::views::switch_module(locals_, c.module);
        bestektree& t = tree();
        const node* root = t.find("root");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(texts(root), c.texts);
        // The tender form cannot be expanded; "Documenten" always can.
        if (const node* tender = t.find("40_")) {
            EXPECT_EQ(tender->childCount(), 0);
            EXPECT_EQ(t.image(tender), "Doc");
        }
        EXPECT_EQ(t.find("DC_")->childCount(), 1);
    }
}

TEST_F(bestektree_test, the_plan_node_holds_the_four_plan_parts_and_documenten_may_stay_empty)
{
    new_document();
    ASSERT_TRUE(plans().invoegenvgplan(1));
    tree();
    node* vg = open("VG_");
    EXPECT_EQ(texts(vg), (strings{"Kennisgevingsformulier",
                                  "Veiligheids- en gezondheidsplan ontwerpfase",
                                  "Veiligheids- en gezondheidsdossier", "Overige documenten"}));
    EXPECT_EQ(keys(vg), (strings{"42_", "44_", "46_", "48_"}));
    node* dc = open("DC_");
    EXPECT_EQ(dc->childCount(), 0);
}

TEST_F(bestektree_test, item_headings_and_items_take_their_case_from_the_code)
{
    // The sample's heading 010, "Grondwerk", holds its items 010010 to 010030; a heading
    // 020 with a sub-heading 0200 and a catalogue item below them, and a contract variation
    // of 010020 as the variation number writes it.
    open_sample();
    ASSERT_TRUE(content().addtussenhoofd("020"));
    ASSERT_TRUE(content().addtussenhoofd("0200"));
    ASSERT_TRUE(content().insertbestekspost("020010", "721010", {}));
    tarnok::document::write_variation_item(s_.get("bestek1"), "010020", "");
    tarnok::views::switch_module(locals_, "ADMI");
    tree();
    node* items = open("23_");
    // The new headings' titles are still to be typed.
    EXPECT_EQ(texts(items),
              (strings{"010  GRONDWERK", "020  ", "9  STAARTPOSTEN", "Bestekswijzigingen"}));
    EXPECT_EQ(tree_->image(items->child(0)), "ClsdFold");
    node* h = open("23020_");
    EXPECT_EQ(texts(h), (strings{"0200  "}));
    node* h2 = open("230200_");
    EXPECT_EQ(texts(h2), (strings{"020010  Aanbrengen van proefbestrating"}));
    EXPECT_EQ(tree_->image(h2->child(0)), "Doc");
    EXPECT_EQ(tree_->image(h), "OpenFold");
    // A variation item stands only under "Bestekswijzigingen".
    EXPECT_EQ(texts(open("23010_")),
              (strings{"010010  Ontgraven van proefgrond", "010020  Aanvullen", "010030  Proefsleuven"}));
    node* variations = open("23*_");
    EXPECT_EQ(texts(variations), (strings{"010020  BESTEKSWIJZIGING"}));
    EXPECT_EQ(keys(variations), (strings{"23*010020_"}));
}

TEST_F(bestektree_test, an_item_title_is_cut_to_50_characters_when_its_node_is_listed)
{
    open_sample();
    // Hand-made: a publisher's main code whose title runs past 50 characters, added to the
    // published 2015 catalogue the sample opens; the program only reads that catalogue.
    const std::string title =
        "Aanbrengen van betonstraatstenen in keperverband op een zandbed van vijf cm";
    xbase::table& cat = s_.get("cat");
    for (double line : {0.0, 1.0}) {
        cat.append_blank();
        cat.set("soortregel", std::string(line == 0 ? "43" : "44"));
        cat.set("hoofdcode", std::string("729910"));
        cat.set("defi_pos", std::string("00"));
        cat.set("defi_inh", std::string("00"));
        cat.set("regelnr", line);
        cat.set("tekst", line == 0 ? title : std::string("Bestraten volgens tekening."));
        cat.set("eenheid", std::string("m2"));
        cat.set("muteer", std::string("0"));
    }
    cat.flush();
    s_.select("bestek1");
    // The item inserted from it takes the whole title.
    ASSERT_TRUE(content().insertbestekspost("010040", "729910", {}));
    ASSERT_TRUE(tarnok::document::seek_row(s_.get("bestek1"), "2301004000"));
    ASSERT_EQ(tarnok::document::row_plain_text(s_.get("bestek1")), title);
    tree();
    open("23_");
    EXPECT_EQ(texts(open("23010_")).back(), "010040  " + title.substr(0, 50));
    // Typing in the title retitles the node with the whole text until the next listing.
    ASSERT_TRUE(tarnok::document::seek_row(s_.get("bestek1"), "2301004000"));
    const std::string rich = "{\\rtf1 " + title + " en zand}";
    tree_->bijwerken(1, &rich);
    EXPECT_EQ(texts(tree_->find("23010_")).back(), "010040  " + title + " en zand");
    tree_->set_expanded(tree_->find("23010_"), false);
    EXPECT_EQ(texts(open("23010_")).back(), "010040  " + title.substr(0, 50));
}

TEST_F(bestektree_test, a_paragraph_group_holds_the_paragraphs_that_continue_it)
{
    // Chapter 22 with its title, then the provisions by their numbers as the user gives
    // them: the group 22.1 with two paragraphs, a paragraph outside it and its article.
    new_document();
    ASSERT_TRUE(content().insertbepaling("22", "Grondwerk"));
    for (const char* number : {"221", "2211", "2212", "2221", "222101"}) {
        plan_window_.provision = number;
        plans().addbepaling();
    }
    tree();
    node* chapters = open("30_");
    EXPECT_EQ(texts(chapters), (strings{"22  Grondwerk"}));
    node* chapter = open("3022_");
    // Their titles are still to be typed: the numbers stand aligned before blanks.
    EXPECT_EQ(texts(chapter), (strings{"22.1   ", "22.21  "}));
    node* group = open("30221 _");
    EXPECT_EQ(texts(group), (strings{"22.11  ", "22.12  "}));
    node* paragraph = open("302221_");
    EXPECT_EQ(texts(paragraph), (strings{"22.21.01  "}));
}

TEST_F(bestektree_test, attached_entries_show_their_kind_and_missing_ones_are_grey)
{
    const fs::path docs = fs::path(dir_.path().toStdString()) / "bijlagen";
    fs::create_directories(docs / "sub");
    for (const char* f : {"a.pdf", "b.XLS", "c.doc", "d.bst", "e.zip", "f.txt", "g.dwg"})
        std::ofstream(docs / f) << "x";
    std::ofstream(docs / "sub" / "in.pdf") << "x";
    // The document lies in the folder the relative path starts from.
    window_.file = (fs::path(dir_.path().toStdString()) / "werk.bst").string();
    new_document();
    auto link = [&](const fs::path& p, bool folder = false) {
        plan_window_.chosen = p.string();
        plans().insertdocument(folder);
    };
    for (const char* f : {"a.pdf", "b.XLS", "c.doc", "d.bst", "e.zip", "f.txt", "g.dwg"})
        link(docs / f);
    // A file linked and gone since.
    std::ofstream(docs / "weg.pdf") << "x";
    link(docs / "weg.pdf");
    fs::remove(docs / "weg.pdf");
    // A file linked from a document in a folder that has been moved: its absolute path is
    // gone, its path from the document is found beside the document's new place.
    const fs::path old_place = fs::path(dir_.path().toStdString()) / "oud";
    fs::create_directories(old_place / "bijlagen");
    std::ofstream(old_place / "bijlagen" / "a.pdf") << "x";
    const std::string new_place = document_.original;
    document_.original = (old_place / "werk.bst").string();
    link(old_place / "bijlagen" / "a.pdf");
    document_.original = new_place;
    fs::remove_all(old_place);
    link(docs / "sub", true);
    fs::create_directories(docs / "map");
    link(docs / "map", true);
    fs::remove_all(docs / "map");
    // An older version stored the path from the document with backslashes.
    {
        xbase::table& t = s_.get("bestek1");
        t.append_blank();
        t.set("bestekdeel", "03");
        t.set("indicatief", "DC");
        t.set("regelnr", 1.0);
        t.set("hoofdcode", "12");
        t.set("tekst", "/oud/pad/c.doc*bijlagen\\c.doc");
        t.flush();
    }
    tree();
    node* dc = open("DC_");
    ASSERT_EQ(dc->childCount(), 12);
    struct want
    {
        const char *key, *text, *image;
        bool grey;
    };
    const want wanted[] = {{"DC10_", "sub", "ClsdFold", false},
                           {"DC11_", "map", "ClsdFold", true},
                           {"DC8_", "weg.pdf", "DocPDF", true},
                           {"DC2_", "b.XLS", "DocXLS", false}};
    for (const want& w : wanted) {
        node* c = tree_->find(w.key);
        ASSERT_NE(c, nullptr) << w.key;
        EXPECT_EQ(tree_->text(c), w.text);
        EXPECT_EQ(tree_->image(c), w.image);
        EXPECT_EQ(tree_->fore_colour(c) == QColor(128, 128, 128), w.grey) << w.key;
    }
    const std::vector<std::pair<std::string, std::string>> images{
        {"DC1_", "DocPDF"}, {"DC2_", "DocXLS"}, {"DC3_", "DocWord"}, {"DC4_", "DocRAW"},
        {"DC5_", "DocZip"}, {"DC6_", "Doc"},    {"DC7_", "DocAcad"}, {"DC8_", "DocPDF"}};
    for (const auto& [key, image] : images)
        EXPECT_EQ(tree_->image(tree_->find(key)), image) << key;
    EXPECT_EQ(tree_->fore_colour(tree_->find("DC8_")), QColor(128, 128, 128));
    // The relative path resolves: that file is shown and used.
    const std::pair<const char*, const char*> moved[] = {{"DC9_", "a.pdf"}, {"DC12_", "c.doc"}};
    for (const auto& [key, file] : moved) {
        node* m = tree_->find(key);
        ASSERT_NE(m, nullptr) << key;
        EXPECT_EQ(tree_->tag(m), (docs / file).string()) << key;
        EXPECT_NE(tree_->fore_colour(m), QColor(128, 128, 128)) << key;
    }
    // A folder's entries join its number and their place; "." and ".." count.
    node* sub = open("DC10_");
    EXPECT_EQ(keys(sub), (strings{"DC10.3_"}));
    EXPECT_EQ(tree_->find("DC11_")->childCount(), 0);

    // Delete reaches `deldocument` for a stored entry, and nothing inside a folder.
    tree_->select(tree_->find("DC1_"));
    int key = 46;
    tree_->KeyDown(key);
    tree_->select(tree_->find("DC10.3_"));
    key = 46;
    tree_->KeyDown(key);
    EXPECT_EQ(window_.calls, (strings{"del a.pdf 1"}));
    // A double click on a missing file says so; on a present one opens it.
    tree_->select(tree_->find("DC8_"));
    tree_->DblClick();
    tree_->select(tree_->find("DC1_"));
    tree_->DblClick();
    ASSERT_EQ(window_.calls.size(), 3u);
    EXPECT_EQ(window_.calls[1], (docs / "weg.pdf").string() + "\nBestand niet gevonden.");
    EXPECT_EQ(window_.calls[2], "open " + (docs / "a.pdf").string());
}

TEST_F(bestektree_test, registration_workbooks_are_found_by_name_only)
{
    const fs::path folder = fs::path(dir_.path().toStdString()) / "Registratieformulieren";
    fs::create_directories(folder);
    for (const char* f : {"R12 Keuring v001.xls", "R12 keuring v002.xls", "R12 Meting v001.xls",
                          "R13 Keuring v001.xls", "R12 Los.txt", "R12 keuring v003.xlsx"})
        std::ofstream(folder / f) << "x";
    new_document();
    ASSERT_TRUE(plans().invoegenregistratieformulieren());
    locals_.isregistratie2 = true;
    struct case_
    {
        const char* id;
        strings forms;
    };
    // The standard forms' first row after the head of their standard data comes first.
    const std::string first = "Projectomschrijving\t: {Reconstructie Dorpsstraat}";
    const case_ cases[] = {{"R12", {first, "keuring", "meting"}},
                           {"r12", {first, "keuring", "meting"}},
                           {"R1*", {first}},
                           {"../R12", {first}},
                           {"", {first}}};
    for (const case_& c : cases) {
        SCOPED_TRACE(c.id);
        locals_.regformid = c.id;
        tree();
        EXPECT_EQ(tree_->find("60_"), nullptr);
        EXPECT_EQ(texts(open("RF_")), c.forms);
    }
    locals_.regformid = "R12";
    tree();
    open("RF_");
    node* keuring = open("RF1_");
    EXPECT_EQ(texts(keuring), (strings{"versie 001", "versie 002", "versie 003"}));
    EXPECT_EQ(tree_->image(keuring->child(0)), "DocXLS");
    tree_->select(keuring->child(1));
    tree_->DblClick();
    EXPECT_EQ(window_.calls,
              (strings{"open " + (folder / "R12 keuring v002.xls").string() + " reg"}));
}

TEST_F(bestektree_test, refreshes_keep_the_open_nodes_and_retitles_change_one_node)
{
    xbase::table& t = open_sample();
    tree();
    EXPECT_EQ(tree_->text(tree_->find("root")), "2026-014");
    open("23_");
    open("23010_");
    // An item dropped from the catalogue shows after a refresh, inside the nodes that stay
    // open.
    content().insertbestekspost("010040", "711010", {});
    tree_->bijwerken();
    EXPECT_TRUE(tree_->is_expanded(tree_->find("23_")));
    EXPECT_TRUE(tree_->is_expanded(tree_->find("23010_")));
    EXPECT_EQ(texts(tree_->find("23010_")),
              (strings{"010010  Ontgraven van proefgrond", "010020  Aanvullen", "010030  Proefsleuven",
                       "010040  Ontgraven van proefgrond"}));
    // A refresh leaves the keyboard with the document.
    EXPECT_EQ(window_.enabled, 0);

    // Typing retitles the item's node without a rebuild.
    node* item = tree_->find("23010020_");
    ASSERT_TRUE(t.seek(xbase::value(std::string("2301002000"))));
    const std::string rich = "{\\rtf1 Afgraven}";
    tree_->bijwerken(1, &rich);
    EXPECT_EQ(tree_->text(item), "010020  Afgraven");
    EXPECT_EQ(tree_->find("23010020_"), item);

    // Mode 2 in the administration rebuilds with the claims and the variations.
    tarnok::views::switch_module(locals_, "ADMI");
    tree_->bijwerken(2);
    EXPECT_EQ(texts(open("27_")),
              (strings{"Verkeersmaatregelen tijdens de avonduren, in overleg met de gemeente en "
                       "de hulpdiensten",
                       "Extra proefsleuven bij de kruising met de Kerkweg"}));
    EXPECT_TRUE(tree_->is_expanded(tree_->find("23010_")));
    EXPECT_EQ(texts(tree_->find("23_")).back(), "Bestekswijzigingen");
    EXPECT_EQ(tree_->selected(), nullptr);

    // Mode 3 after saving under a new name without a number.
    locals_.besteknummer.clear();
    window_.file = "/data/Nieuw project.bst";
    tree_->bijwerken(3);
    EXPECT_EQ(tree_->text(tree_->find("root")), "Nieuw project.bst");
}

TEST_F(bestektree_test, presses_and_keys_jump_and_the_table_stays_where_it_was)
{
    // The sample's record 84 is the title row of the first paragraph of part 05; record 92
    // is the head row of its heading 010, and 93 its text row; the tail items' heading 9
    // follows.
    xbase::table& t = open_sample();
    tree();
    node* items = open("23_");
    ASSERT_EQ(items->childCount(), 2);
    // The view filter and the record stay through expansion.
    t.set_filter([&t] { return t.get("bestekdeel").as_string() != "30"; });
    t.go(84);
    open("05_");
    EXPECT_EQ(t.recno(), 84);
    EXPECT_TRUE(t.has_filter());

    tree_->select(items->child(0));
    int key = 'A';
    tree_->KeyDown(key);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(window_.shown.empty());
    key = 40;
    tree_->KeyDown(key);
    EXPECT_EQ(key, 40);
    EXPECT_TRUE(window_.shown.empty());
    key = 13;
    tree_->KeyDown(key);
    // The row after the heading's head row is current.
    EXPECT_EQ(window_.shown, (std::vector<long>{93}));

    // A press on a row enables the pane, selects the node and jumps; on the root it opens
    // the properties.
    tree_->resize(300, 400);
    tree_->show();
    QApplication::processEvents();
    window_.shown.clear();
    const QRect item = tree_->visualItemRect(items->child(0));
    tree_->MouseDown(Qt::LeftButton, item.right() + 20, item.center().y());
    EXPECT_EQ(tree_->selected(), items->child(0));
    EXPECT_EQ(window_.shown, (std::vector<long>{93}));
    EXPECT_GT(window_.enabled, 0);
    const QRect root = tree_->visualItemRect(tree_->find("root"));
    tree_->MouseDown(Qt::LeftButton, root.center().x(), root.center().y());
    EXPECT_EQ(window_.calls, (strings{"eigenschappen"}));
    EXPECT_EQ(t.recno(), 93) << "the jump moved the record; the properties leave it";
}

} // namespace
} // namespace explorer_test

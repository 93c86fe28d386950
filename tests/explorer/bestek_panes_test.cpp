#include "bestek_fixture.h"

#include "../calc/typed_item_figures.h"
#include "calc/calc.h"
#include "document/document_table.h"
#include "masterdata/data.h"

#include "explorer/bestek_panes.h"
#include "explorer/search_match.h"
#include "platform/navpane/navigation_pane.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace explorer_test {
namespace {

using tarnok::bestekstructuurkelm;
using treeview::node;
using strings = std::vector<std::string>;

class bestek_panes : public bestek_fixture
{
protected:
    bestek_panes()
    {
        tarnok::add_bestek_panes(classes_, window_, &images_);
        pane_ = new navpane::navigation_pane(classes_, &top_);
        pane_->add_button("btnInhoud", "Bestekstructuur", {}, "_paneinhoud");
        pane_->add_button("btnCalendar", "Zoeken", {}, "_panezoeken");
        box_ = std::make_unique<bestekstructuurkelm>(*pane_);
    }

    // Runs a search as the user would and answers the result tree's nodes, each as its
    // text with its children's texts indented below it.
    strings search(const std::string& text, const QString& field, const QString& place = {})
    {
        pane_->select("btnCalendar");
        tarnok::_paneitemzoeken* z = box_->getpanezoeken();
        z->set_text(QString::fromStdString(text));
        z->set_field(field);
        if (!place.isEmpty()) z->set_place(place);
        z->cmdZoeken->click();
        return shown();
    }

    strings shown() const
    {
        strings out;
        tarnok::bestektree* t = box_->gettvresultaat();
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            const node* n = t->topLevelItem(i);
            out.push_back(t->text(n));
            for (int k = 0; k < n->childCount(); ++k)
                out.push_back("  " + t->text(n->child(k)));
        }
        return out;
    }

    QWidget top_;
    navpane::loader classes_;
    navpane::navigation_pane* pane_ = nullptr;
    std::unique_ptr<bestekstructuurkelm> box_;
};

TEST_F(bestek_panes, element_numbers_match_as_the_place_choice_says)
{
    // The sample's item 010010 has the calculation lines of the master's tariffs T100 and
    // T200.
    open_sample();
    const strings t200{"010010  Ontgraven van proefgrond", "  T200  Hydraulische kraan 20 ton"};
    const strings t100{"010010  Ontgraven van proefgrond", "  T100  Grondwerker"};
    const strings both{"010010  Ontgraven van proefgrond", "  T100  Grondwerker",
                       "  T200  Hydraulische kraan 20 ton"};
    struct case_
    {
        const char *name, *text, *place;
        strings nodes;
    };
    const case_ cases[] = {
        {"whole field", "T200", "Heel veld", t200},
        {"whole field, its beginning", "T2", "Heel veld", {}},
        {"beginning", "T1", "Begin van het veld", t100},
        {"beginning of both", "T", "Begin van het veld", both},
        {"end", "100", "Einde van het veld", t100},
        {"part", "00", "Gedeelte van het veld", both},
        {"a pattern matches anywhere", "2*0", "Heel veld", t200},
        {"a question mark alone is a character", "T?0", "Gedeelte van het veld", {}},
        {"a question mark in a pattern is any character, of either case", "t2?0*",
         "Gedeelte van het veld", t200},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(search(c.text, "Elementnummer", c.place), c.nodes);
    }
    // A text with "*" switched the place to the first of the list.
    EXPECT_EQ(box_->getpanezoeken()->cboWaar->currentText(), "Gedeelte van het veld");
}

TEST_F(bestek_panes, the_pattern_helper_matches_characters_not_bytes)
{
    EXPECT_TRUE(tarnok::pattern_match("FINANCIËLE", "FIN?NCI?LE"));
    EXPECT_FALSE(tarnok::pattern_match("AB", "A?B"));
    EXPECT_TRUE(tarnok::pattern_match("X12304Y", tarnok::as_pattern("12*4")));
    EXPECT_FALSE(tarnok::search_matches("1234", "123", "Heel veld"));
}

// The calculation engine of the window with its surcharge element dialog answered.
struct element_dialog : tarnok::calc_window
{
    std::optional<tarnok::surcharge_element_values>
    frmopslagelement(const std::string&, bool, const tarnok::surcharge_element_values&) override
    {
        return answer;
    }
    tarnok::surcharge_element_values answer;
};

class surcharge_panes : public bestek_panes
{
protected:
    // An element added on the head row of `item` of the sample as the dialog answers it.
    void add_element(const std::string& item, const tarnok::surcharge_element_values& v)
    {
        xbase::table& t = s_.select("bestek1");
        ASSERT_TRUE(tarnok::document::seek_row(t, "23" + item + "00"));
        dialog_.answer = v;
        engine_.addopslagelement(true);
        s_.select("bestek1");
    }
    tarnok::data master_{s_, SAMPLE_DATA_DIR};
    element_dialog dialog_;
    tarnok::calc engine_{s_, "bestek1", locals_, master_, engine_settings(), &dialog_};

private:
    static tarnok::calc_settings engine_settings()
    {
        tarnok::calc_settings c;
        c.data_folder = SAMPLE_DATA_DIR;
        return c;
    }
};

TEST_F(surcharge_panes, surcharge_elements_are_listed_with_their_four_lines)
{
    open_sample();
    // Item 010020 priced as the calculator types it: 300 m3 at 1,50.
    tarnok::typed_item_figures typed(s_, "bestek1", locals_, engine_);
    typed.type_unit_price("010020", 1.5);
    // On item 010030: one over the items 010010 to 010020, 7,5 % of 450,00; one over
    // tariffs with an upper bound still to be chosen.
    add_element("010030", {"1", "Risico", "010010", "010020", 7.5});
    add_element("010030", {"2", "Winst", "A", "?", 12});
    tarnok::bestekstructuurkelm& box = *box_;
    box.zoekopslagelementen();
    EXPECT_EQ(shown(), (strings{"Risico", "  Van 010010 t/m 010020 ", "  Opslagpercentage: 7,5%",
                                "  Bedrag: 33,75", "  In bestekspost: 010030", "Winst",
                                "  Van A t/m ?                     ", "  Opslagpercentage: 12,0%",
                                "  Bedrag: 0,00", "  In bestekspost: 010030"}));
    tarnok::bestektree* t = box.gettvresultaat();
    EXPECT_TRUE(t->is_expanded(t->topLevelItem(0)));
    EXPECT_NE(t->fore_colour(t->topLevelItem(0)->child(0)), QColor(255, 0, 0));
    EXPECT_EQ(t->fore_colour(t->topLevelItem(1)->child(0)), QColor(255, 0, 0));
    EXPECT_EQ(t->image(t->topLevelItem(0)), "min");
    EXPECT_EQ(t->image(t->topLevelItem(0)->child(0)), "");
    // A text narrows the listing on the shown description.
    EXPECT_EQ(search("winst", "Opslagelementen").front(), "Winst");
    EXPECT_EQ(shown().size(), 5u);
}

TEST_F(surcharge_panes, choosing_surcharge_elements_lists_them_at_once)
{
    open_sample();
    add_element("010010", {"1", "Risico", "010010", "010030", 5});
    pane_->select("btnCalendar");
    QComboBox* field = box_->getpanezoeken()->cboZoekenIn;
    emit field->activated(field->findText("Opslagelementen"));
    EXPECT_EQ(shown().front(), "Risico");
}

TEST_F(bestek_panes, descriptions_group_their_hits_under_numbered_head_rows)
{
    // An item from the catalogue, a chapter of provisions, the safety plan of the design
    // phase, two new plan documents in part 48 and one in 68 and the registration forms.
    new_document();
    ASSERT_TRUE(content().insertbestekspost("010101", "711010", {}));
    ASSERT_TRUE(content().insertbepaling("01", "Grondwerk"));
    ASSERT_TRUE(plans().invoegenvgplan(1));
    content_window_.paragraph = "01";
    content().insertparagraaf("48");
    content().insertparagraaf("68");
    content_window_.paragraph = "02";
    content().insertparagraaf("48");
    ASSERT_TRUE(plans().invoegenregistratieformulieren());
    struct case_
    {
        const char* text;
        strings nodes;
    };
    const case_ cases[] = {
        // An item's head and text row open its group without a line of their own.
        {"grond",
         {"010101  Ontgraven van proefgrond", "  grondsoort: klei",
          "  ontgraven grond in depot zetten binnen het werk", "01  Grondwerk"}},
        // The plan's paragraphs number with points.
        {"plan",
         {"1  Algemeen", "  Dit plan beschrijft de risico's van het werk en de maatregelen daartegen.",
          "2.3.2  Overleg", "  De coördinator bespreekt het plan op elk bouwoverleg."}},
        // The titles of new plan documents are in their rich text alone.
        {"nieuw document", {"A  NIEUW DOCUMENT", "B  NIEUW DOCUMENT", "A  NIEUW DOCUMENT"}},
        // A tab shows as three blanks, braces as one.
        {"dorpsstraat",
         {"1  Melding vooraf",
          "  Voorafgaande kennisgeving aan de Arbeidsinspectie van het werk in de Dorpsstraat",
          "Standaardgegevens", "  Projectomschrijving   :  Reconstructie Dorpsstraat"}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search(c.text, "Omschrijving"), c.nodes);
    }
}

TEST_F(bestek_panes, the_declaration_of_part_2_2_is_not_searched)
{
    // The sample's free part says the bestek "beschrijft" the work, its declaration of part
    // 2.2 that the items "beschrijven" it: only the free part's paragraph is found.
    open_sample();
    EXPECT_EQ(search("beschrij", "Omschrijving"),
              (strings{"01  INLEIDING",
                       "  Dit bestek beschrijft de reconstructie van de Dorpsstraat te "
                       "Voorbeeld, met het vervangen van de riolering, de verharding en de "
                       "openbare verlichting."}));
}

TEST_F(bestek_panes, the_search_keeps_a_history_and_its_own_window_rows)
{
    open_sample();
    search("ABC", "Omschrijving");
    search("abd", "Omschrijving");
    search("AB", "Omschrijving");
    EXPECT_EQ(box_->getpanezoeken()->history(), (strings{"AB"}));
    search("kraan", "Omschrijving");
    search("kraan", "Omschrijving");
    EXPECT_EQ(box_->getpanezoeken()->history(), (strings{"kraan", "AB"}));
    // An empty text leaves the results.
    const strings before = shown();
    search("", "Omschrijving");
    EXPECT_EQ(shown(), before);
    // Rows the view hides are not found, and the record stays.
    xbase::table& t = *s_.find("bestek1");
    // The sample's item 010010 has the calculation lines of tariffs T200 and T100.
    t.set_filter([&t] { return !t.get("hoofdcode").as_string().starts_with("T100"); });
    t.go(10);
    EXPECT_EQ(search("T", "Elementnummer", "Begin van het veld"),
              (strings{"010010  Ontgraven van proefgrond", "  T200  Hydraulische kraan 20 ton"}));
    EXPECT_EQ(t.recno(), 10);
}

TEST_F(bestek_panes, each_window_searches_its_own_rows_and_a_free_row_keeps_the_record)
{
    // The shipped sample in this window, the shipped general bestek in the other.
    open_sample();
    const fs::path general = fs::path(dir_.path().toStdString()) / "abb-2015-01.bst";
    copy_sample_files("abb-2015-01", general.parent_path(), "abb-2015-01");
    s_.open(general, "bestek2").set_order(tarnok::document::tag_zp1);
    s_.select("bestek1");
    tarnok::locals other_locals(s_, document_, settings_);
    recording_window other(s_, other_locals);
    other.alias = "bestek2";
    navpane::loader other_classes;
    tarnok::add_bestek_panes(other_classes, other, &images_);
    navpane::navigation_pane other_pane(other_classes);
    other_pane.add_button("btnCalendar", "Zoeken", {}, "_panezoeken");
    bestekstructuurkelm other_box(other_pane);
    other_box.zoektarief("T200");
    EXPECT_EQ(other_box.gettvresultaat()->topLevelItemCount(), 0);
    EXPECT_EQ(search("ontgravingsdiepte", "Omschrijving"), strings{});
    EXPECT_EQ(search("kraan", "Omschrijving").front(), "010010  Ontgraven van proefgrond");
    other_box.getpanezoeken()->set_text("ontgravingsdiepte");
    other_box.getpanezoeken()->set_field("Omschrijving");
    other_box.getpanezoeken()->cmdZoeken->click();
    EXPECT_EQ(other_box.gettvresultaat()->text(other_box.gettvresultaat()->topLevelItem(0)),
              "22.01.01  De ontgravingsdiepte is aangegeven op tekening.");

    // A hit whose row has become a free row leaves the record where it was: an instruction
    // row of a catalogue item, found, and the instructions taken out again.
    ASSERT_TRUE(content().insertbestekspost("010040", "711010", {}));
    content().addaanwijzingen();
    // The sample's item 010010 is of the same main code: two groups, each with its hit.
    ASSERT_EQ(search("grondonderzoek", "Omschrijving").size(), 4u);
    content().removeaanwijzingen();
    xbase::table& t = *s_.find("bestek1");
    tarnok::bestektree* results = box_->gettvresultaat();
    node* hit = results->topLevelItem(0)->child(0);
    t.go(std::stol(results->tag(hit)));
    ASSERT_TRUE(tarnok::document::is_free_row(t));
    t.go(1);
    results->select(hit);
    results->spring();
    EXPECT_EQ(t.recno(), 1);
    EXPECT_TRUE(window_.selected.empty());
}

TEST_F(bestek_panes, main_codes_compare_the_beginning_of_the_code_as_stored)
{
    new_document();
    ASSERT_TRUE(content().insertbestekspost("010101", "711010", {}));
    ASSERT_TRUE(content().insertbestekspost("010102", "721010", {}));
    struct case_
    {
        const char* text;
        strings nodes;
    };
    const case_ cases[] = {{"71", {"010101  Ontgraven van proefgrond"}},
                           {"721010", {"010102  Aanbrengen van proefbestrating"}},
                           {"10", {}}};
    for (const case_& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search(c.text, "Hoofdcodenummer"), c.nodes);
    }
}

TEST_F(bestek_panes, zoektarief_sets_the_choices_and_a_click_selects_the_word)
{
    // The sample's item 010010 has the calculation lines of tariffs T200 and T100, records
    // 109 and 113.
    open_sample();
    EXPECT_EQ(box_->gettvinhoud(), nullptr);
    pane_->select("btnInhoud");
    EXPECT_NE(box_->gettvinhoud(), nullptr);
    EXPECT_EQ(box_->gettvresultaat(), nullptr);
    EXPECT_EQ(box_->getpanezoeken(), nullptr);
    box_->zoektarief("T200");
    tarnok::_paneitemzoeken* z = box_->getpanezoeken();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->cboZoekenIn->currentText(), "Elementnummer");
    EXPECT_EQ(z->cboWaar->currentText(), "Heel veld");
    EXPECT_EQ(shown(),
              (strings{"010010  Ontgraven van proefgrond", "  T200  Hydraulische kraan 20 ton"}));
    EXPECT_EQ(z->history(), (strings{"T200"}));
    // Enter on a group jumps to its first child's row; the number is not in its text.
    tarnok::bestektree* t = box_->gettvresultaat();
    t->select(t->topLevelItem(0));
    int key = 13;
    t->KeyDown(key);
    EXPECT_EQ(window_.shown, (std::vector<long>{109}));
    EXPECT_TRUE(window_.selected.empty());
    // A hit of the description search selects the searched word in its row.
    // The tariff list's own row of T200 is a hit of its own.
    EXPECT_EQ(search("kraan", "Omschrijving"),
              (strings{"010010  Ontgraven van proefgrond", "  T200  Hydraulische kraan 20 ton",
                       "Hydraulische kraan 20 ton"}));
    EXPECT_EQ(t->searched, "KRAAN");
    t->select(t->topLevelItem(0)->child(0));
    ASSERT_EQ(t->selected(), t->topLevelItem(0)->child(0));
    window_.shown.clear();
    key = 13;
    t->KeyDown(key);
    EXPECT_TRUE(window_.shown.empty());
    EXPECT_EQ(window_.selected, (std::vector<recording_window::selection>{{109, 13, 5}}));
}

TEST_F(bestek_panes, the_contents_tree_is_refreshed_through_the_container)
{
    open_sample();
    pane_->select("btnInhoud");
    tarnok::bestektree* tree = box_->gettvinhoud();
    ASSERT_NE(tree, nullptr);
    tree->set_expanded(tree->find("23_"), true);
    tree->set_expanded(tree->find("239_"), true);
    // The provisional sums' heading, as the new-item command adds it for number 95, below
    // the tail items' heading.
    ASSERT_TRUE(content().addtussenhoofd("95"));
    box_->bijwerken();
    EXPECT_EQ(texts(tree->find("23_")), (strings{"010  GRONDWERK", "9  STAARTPOSTEN"}));
    EXPECT_EQ(texts(tree->find("239_")), (strings{"91  EENMALIGE KOSTEN", "95  STELPOSTEN"}));
}

TEST_F(bestek_panes, the_search_text_gives_the_shortcuts_back_when_it_loses_the_focus)
{
    open_sample();
    auto* shortcut = new QShortcut(QKeySequence("Ctrl+F3"), &top_);
    pane_->select("btnCalendar");
    QLineEdit* edit = box_->getpanezoeken()->cboZoeken->lineEdit();
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    EXPECT_FALSE(shortcut->isEnabled());
    QApplication::sendEvent(edit, &out);
    EXPECT_TRUE(shortcut->isEnabled());
}

} // namespace
} // namespace explorer_test

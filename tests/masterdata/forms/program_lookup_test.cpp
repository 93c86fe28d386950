#include "../../app/sample_data_lock.h"
#include "../../window/window_fixture.h"

#include "app/shell/application.h"
#include "document/explorer_pickers.h"
#include "explorer/catalogus.h"
#include "explorer/lstzoeken.h"
#include "explorer/oletree2.h"
#include "program/parts/explorer.h"
#include "grid/document_window.h"
#include "masterdata/forms/frmelementen2.h"
#include "program/parts/masterdata.h"
#include "menus/kelm.h"
#include "platform/text/strings.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// Both open tables of the sample data folder in place, which the program's start tests
// open exclusively.
class program_lookup : public window_fixture
{
protected:
    sample_data_lock lock_;
    void SetUp() override
    {
        window_fixture::SetUp();
        xbase::open_options ro;
        ro.read_only = true;
        xbase::session& s = app_->session();
        s.open(fs::path(SAMPLE_DATA_DIR) / "_element.dbf", "tari", ro).set_order("tari_n");
        s.open(fs::path(SAMPLE_DATA_DIR) / "_koppeling.dbf", "pm", ro).set_order("pmn");
        s.open(fs::path(SAMPLE_DATA_DIR) / "calcsets.dbf", "calcsets", ro).set_order("nummer");
        tarnok::register_masterdata(*app_);
    }
};

TEST_F(program_lookup, the_document_windows_grid_finds_the_sample_elements_through_oapp_data)
{
    ASSERT_NE(app_->data, nullptr);
    app_->doform("bestek1", {make_document("lookup").string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    tarnok::master_data& lookup = w->grid().getdata();
    EXPECT_EQ(&lookup, app_->data.get());

    xbase::table& tari = app_->session().get("tari");
    ASSERT_TRUE(lookup.zoekelement(0, "00", "T200"));
    EXPECT_DOUBLE_EQ(tari.get("bedrag").as_number(), 99.75);
    EXPECT_EQ(text::rtrim(tari.get("eenheid_c").as_string()), "uur");
    EXPECT_FALSE(lookup.zoekelement(1, "00", "T200")); // the sample's set 1 is inactive
    ASSERT_TRUE(lookup.zoekkoppeling(0, "01", "W100"));
    EXPECT_EQ(text::rtrim(app_->session().get("pm").get("tarief").as_string()), "T100");
    EXPECT_EQ(lookup.master_table("calcsets"), app_->session().find("calcsets"));
}

// Elements dragged from the real explorer onto the element window: a node of an element
// set's tree and a row of its search result, each making the dropped element the window's
// current one with its set and level; a drag of the catalogue is ignored.
class element_explorer_drop : public program_lookup
{
protected:
    void SetUp() override
    {
        program_lookup::SetUp();
        // The levels, which the element set's tree lists.
        xbase::open_options ro;
        ro.read_only = true;
        app_->session().open(fs::path(SAMPLE_DATA_DIR) / "nivo.dbf", "nivo", ro);
        app_->domenu(true);
        tarnok::register_explorer(*app_);
    }
    void TearDown() override
    {
        if (QWidget* e = app_->isformactive("_catalogus")) delete e;
        // The explorer's pickers and the menu builder go with their program.
        tarnok::set_explorer_pickers({}, {});
        delete tarnok::goKelm;
        tarnok::goKelm = nullptr;
        program_lookup::TearDown();
    }
    tarnok::frmstamElementen& elements(const std::string& number, const std::string& level)
    {
        app_->doform("frmelementen2", {0.0, number, level});
        tarnok::frmstamElementen* w = nullptr;
        for (const auto& row : app_->forms)
            if (row.form && row.form_file == "frmelementen2")
                w = dynamic_cast<tarnok::frmstamElementen*>(row.form.data());
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // The explorer on the element set 0 of the sample data.
    tarnok::catalogus& explorer_on_set_0()
    {
        app_->doform("catalogus");
        auto* e = dynamic_cast<tarnok::catalogus*>(app_->isformactive("_catalogus"));
        EXPECT_NE(e, nullptr);
        for (int row = 1; e && row <= int(e->afiles.size()); ++row)
            if (e->afiles[row - 1].code == "ELEMENTEN" && e->calcset_at(row) == 0) {
                e->choose_source(row);
                return *e;
            }
        ADD_FAILURE() << "no element set 0 among the explorer's sources";
        return *e;
    }
    static std::string shown(tarnok::frmstamElementen& w)
    {
        return text::rtrim(w.selected().get("nummer").as_string()) + " " +
               w.cboNivo->currentData().toString().toStdString();
    }
};

TEST_F(element_explorer_drop, a_dragged_element_becomes_the_current_one_with_its_level)
{
    tarnok::frmstamElementen& w = elements("T100", "00");
    ASSERT_EQ(shown(w), "T100 00");
    tarnok::catalogus& e = explorer_on_set_0();
    tarnok::oletree2& tree = e.tree();
    ASSERT_EQ(text::upper(tree.currentalias), "TARI");
    // The work package W100 in its level's folder, as the user opens it and drags it.
    treeview::node* level = nullptr;
    for (treeview::node* n : tree.nodes())
        if (!n->parent() && tarnok::oletree2::text(n).starts_with("01")) level = n;
    ASSERT_NE(level, nullptr);
    // Opened folder by folder, as the user clicks down to it.
    treeview::node* element = nullptr;
    std::vector<treeview::node*> folders{level};
    while (!element && !folders.empty()) {
        treeview::node* open = folders.back();
        folders.pop_back();
        tree.set_expanded(open, true);
        for (int i = 0; i < open->childCount(); ++i) {
            treeview::node* n = open->child(i);
            if (tarnok::oletree2::text(n).starts_with("W100"))
                element = n;
            else if (n->childCount() > 0)
                folders.push_back(n);
        }
    }
    ASSERT_NE(element, nullptr);
    bool dropped = false;
    tree.start_drag = [&] { dropped = w.drop_element(&tree); };
    tree.scrollToItem(element);
    const QRect r = tree.visualItemRect(element);
    ASSERT_TRUE(r.isValid());
    tree.MouseMove(Qt::LeftButton, {}, r.center().x(), r.center().y());
    EXPECT_TRUE(dropped);
    EXPECT_EQ(shown(w), "W100 01");
    EXPECT_EQ(w.findChild<QLineEdit*>("txtNummer")->text(), "W100");

    // A result row of the search page: number, set and level from its hidden columns.
    e.zettab(2);
    e.search_box().setEditText("T200");
    e.zoeken_in().setCurrentIndex(1); // "Nummer"
    emit e.zoeken_in().activated(1);
    e.cmdzoeken();
    int found = -1;
    for (int row = 0; row < e.results().count(); ++row)
        if (text::alltrim(e.results().column(row, 3)) == "T200") found = row;
    ASSERT_GE(found, 0);
    e.results().setCurrentRow(found);
    e.results().item(found)->setSelected(true);
    EXPECT_TRUE(w.drop_element(&e.results()));
    EXPECT_EQ(shown(w), "T200 00");

    // The catalogue's tree is another source: its drag changes nothing.
    for (int row = 1; row <= int(e.afiles.size()); ++row)
        if (e.afiles[row - 1].code == "CAT") {
            e.choose_source(row);
            break;
        }
    ASSERT_EQ(e.source_code(), "CAT");
    e.tree().select(e.tree().topLevelItem(0));
    e.tree().nodx = e.tree().selected();
    EXPECT_FALSE(w.drop_element(&e.tree()));
    EXPECT_EQ(shown(w), "T200 00");
}

} // namespace

namespace {

using namespace window_test;

class master_forms : public window_fixture
{
protected:
    sample_data_lock lock_;
    void SetUp() override
    {
        window_fixture::SetUp();
        app_->domenu(true);
        tarnok::register_masterdata(*app_);
    }
    void TearDown() override
    {
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
        // The menu builder goes with its program, as the program's clean-up does.
        delete tarnok::goKelm;
        tarnok::goKelm = nullptr;
        window_fixture::TearDown();
    }
    QWidget* open_form(const std::string& form, const std::string& code = {})
    {
        if (code.empty())
            app_->doform(form);
        else
            app_->doform(form, {code});
        for (const auto& row : app_->forms)
            if (row.form && row.form_file == form) return row.form;
        return nullptr;
    }
};

TEST_F(master_forms, the_master_data_windows_open_through_doform_once_each)
{
    struct
    {
        const char* form;
        const char* code;
        const char* caption;
        const char* shows; // the number box after the start
    } cases[] = {
        {"frmmedewerker", "M02", "Stamgegevens ", "M02"},
        {"frmproject", "", "Stamgegevens ", nullptr},
        {"frmwerksoort", "2", "Stamgegevens werksoorten", "2"},
        {"frmleverancier", "", "Stamgegevens ", nullptr},
        {"frmmachine", "", "Stamgegevens ", nullptr},
        {"frmbedrijfsonderdelen", "", "Stamgegevens bedrijfsonderdelen", nullptr},
        {"frmkostenplaatsen", "200", "Stamgegevens kostenplaatsen", "200"},
        {"frmkostensoorten", "", "Stamgegevens kostensoorten", nullptr},
        {"frmcalcset", "1", "Stamgegevens calculatie-sets", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QWidget* w = open_form(c.form, c.code);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), c.caption);
        if (c.shows) {
            auto* number = w->findChild<QLineEdit*>("txtNummer");
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text().toStdString(), c.shows);
        }
        const std::size_t open_forms = app_->forms.size();
        EXPECT_EQ(open_form(c.form), w); // activated, not made again
        EXPECT_EQ(app_->forms.size(), open_forms);
    }
    // The element window is opened by the calculation engine with set, number and level.
    app_->doform("frmelementen2", {0.0, std::string("W100"), std::string("01")});
    QWidget* w = nullptr;
    for (const auto& row : app_->forms)
        if (row.form && row.form_file == "frmelementen2") w = row.form;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Stamgegevens elementen");
    EXPECT_EQ(w->findChild<QLineEdit*>("txtNummer")->text(), "W100");
    EXPECT_FALSE(w->findChild<QWidget*>("cboCalcset")->isEnabled());
    const std::size_t open_forms = app_->forms.size();
    app_->doform("frmelementen2", {0.0, std::string("T100"), std::string("00")});
    EXPECT_EQ(app_->forms.size(), open_forms);
    EXPECT_EQ(w->findChild<QLineEdit*>("txtNummer")->text(), "W100"); // brought forward unchanged
}

} // namespace

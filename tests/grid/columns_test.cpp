// The item text column and the unit column's start of editing; the base column in a
// text column.
#include "content/bestek_content.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "document/row_plain_text.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/rtfedit.h"
#include "grid/sheet.h"
#include "recording_window.h"
#include "window/views/view_switch.h"
#include "written_part_rows.h"

#include <functional>

namespace {

using tarnok::sheet;

// The window with its content operations, which keep the variation forms equal.
class text_window : public recording_window
{
public:
    using recording_window::recording_window;
    tarnok::bestek* getbestek() override { return &content; }
    quiet_content_window view;
    tarnok::bestek_content content{session(), host(), getlocals(), view};
};

class columns_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tarnok::register_grid_columns();
        window.width = 1200;
        window.getlocals().breedtetekstkolom = 9;
        sh = std::make_unique<sheet>(window);
        fe = std::make_unique<tarnok::rtfedit>(*sh);
        window.rtf = fe.get();
        sh->kantlijn = 10;
    }
    // The row laid by hand, or with no fields the current one, shown with text `t`.
    void line(const std::vector<std::pair<std::string, xbase::value>>& row, const std::string& t)
    {
        if (!row.empty()) window.add_row(row);
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling();
        fe->recno = 0;
        fe->opmaak(t, window.document_table().recno());
        window.control().hdc()->fill_rect(QRect(0, 0, 1200, 400), Qt::white);
    }
    // First x with a pixel other than white in the row band, -1 for none.
    int first_ink(int y)
    {
        const QImage& img = window.control().hdc()->image();
        for (int x = 0; x < img.width(); ++x)
            for (int row = y; row < y + 15; ++row)
                if ((img.pixel(x, row) & 0xFFFFFF) != 0xFFFFFF) return x;
        return -1;
    }

    QTemporaryDir dir;
    text_window window{new_document_of{}};
    std::unique_ptr<sheet> sh;
    std::unique_ptr<tarnok::rtfedit> fe;
};

TEST_F(columns_test, the_catalogue_makes_the_registered_classes)
{
    write_item_row(window);
    line({}, "");
    EXPECT_NE(dynamic_cast<tarnok::kolomposttekst*>(sh->getkolom("posttekst")), nullptr);
    EXPECT_NE(dynamic_cast<tarnok::kolomposteenheid*>(sh->getkolom("posteenheid")), nullptr);
    EXPECT_EQ(sh->getkolom("posteenheid")->editlengte, 4);
    EXPECT_EQ(*sh->getkolom("posttekst")->wijzigbaar(), true);
    EXPECT_FALSE(sh->getkolom("postnr")->wijzigbaar().has_value());
}

TEST_F(columns_test, a_text_cell_shows_its_display_line_and_a_title_nothing)
{
    write_item_row(window);
    line({}, "WWWW");
    tarnok::kolom& k = *sh->getkolom("posttekst");
    sh->afdrukken(60);
    const int left = int(sh->kantlijn + k.x - sh->margelinks);
    EXPECT_GE(first_ink(60), left);
    EXPECT_LT(first_ink(60), left + 10);
    EXPECT_EQ(k.afdruk, "");
    EXPECT_EQ(k.afdrukx, int(k.x - sh->margelinks));

    // A part title is neither erased nor drawn by the column.
    go_to_template_row(window, "23", 0);
    line({}, "Titel");
    window.control().hdc()->fill_rect(QRect(0, 60, 1200, 15), Qt::black);
    k.afdrukx = int(k.x);
    k.afdrukken(60);
    EXPECT_EQ(window.control().hdc()->image().pixel(left + 5, 65) & 0xFFFFFF, 0u);

    // Rows the column leaves empty: head rows of other views (the item's), a form head, an
    // item's filler row.
    const std::vector<std::function<void()>> empty_rows = {
        [&] { write_item_row(window, "010020", 0); },
        [&] {
            insert_forms(window);
            go_to_form_row(window, "10", 0);
        },
        [&] { write_filler_row(window); },
    };
    for (const auto& row : empty_rows) {
        row();
        line({}, "WWWW");
        sh->afdrukken(60);
        tarnok::kolom* text = sh->kolom[sh->tekstkolom];
        const int x = int(sh->kantlijn + text->x);
        const int ink = first_ink(60);
        EXPECT_TRUE(ink < 0 || ink < x || ink > x + text->width) << ink;
    }
}

TEST_F(columns_test, calculation_lines_indent_by_level_with_a_fold_icon)
{
    // A layered line of an older document without the layer fields, its depth in "nivo",
    // and its level mode: laid and set by hand, since the properties that switch the mode on
    // add the fields.
    window.getlocals().level = true;
    tarnok::views::switch_module(window.getlocals(), "CALC");
    line({{"bestekdeel", "23"}, {"indicatief", "010010CC"}, {"regelnr", 1}, {"nivo", "2"}},
         "IIII");
    tarnok::kolom& k = *sh->getkolom("posttekst");
    sh->afdrukken(60);
    const int left = int(sh->kantlijn + k.x);
    const int ink = first_ink(60);
    EXPECT_GE(ink, left + 45);
    EXPECT_LT(ink, left + 55);
}

TEST_F(columns_test, storing_a_variation_form_copies_it_to_the_others)
{
    insert_forms(window);
    xbase::table& t = window.document_table();
    // A line of form 15 (a variation form) and of form 05 typed in and stored by the text
    // column.
    for (const char* form : {"15", "05"}) {
        go_to_form_row(window, form, 1);
        tarnok::document::store_row_text(t, t.recno(), std::string("Regel van ") + form);
        go_to_form_row(window, form, 1);
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling();
        window.calls.clear();
        sh->getkolom("posttekst") ? sh->getkolom("posttekst")->opslaan()
                                  : sh->kolom[sh->tekstkolom]->opslaan();
    }
    // Form 15's line stands in the other variation forms; storing form 05's line after it
    // changed neither.
    for (const char* form : {"10", "20"}) {
        go_to_form_row(window, form, 1);
        EXPECT_EQ(tarnok::document::row_plain_text(t), "Regel van 15") << form;
    }
}

TEST_F(columns_test, a_budget_unit_opens_the_list)
{
    struct unit_case
    {
        const char* indicatief;
        long recno;
        bool object, unit;
    };
    // The budget item typed into the item-number column, a second text row added as Enter
    // adds one, the item's head row, and a tariff dropped on the item.
    xbase::table& t = window.document_table();
    write_item_row(window, "990010", 2);
    const long budget_second = t.recno();
    t.skip(-1);
    const long budget_text = t.recno();
    write_item_row(window, "010010", 0);
    const long item_head = t.recno();
    const long line = write_calculation_line(window, dir);
    for (const auto& c :
         {unit_case{"99001000", budget_text, true, true},
          unit_case{"99001000", budget_second, false, true},
          unit_case{"01001000", item_head, false, true}, unit_case{"010010CC", line, false, false}}) {
        t.go(c.recno);
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling();
        tarnok::kolom& unit = *sh->getkolom("posteenheid");
        unit.startedit("");
        EXPECT_EQ(unit.editobject, c.object) << c.indicatief;
        EXPECT_EQ(unit.isbestekeenheid, c.unit) << c.indicatief;
        EXPECT_EQ(unit.editobjectname, "cboeenheid99");
    }
}

TEST(base_kolom, an_unknown_class_makes_a_base_column_with_the_base_defaults)
{
    auto k = tarnok::make_kolom("kolomonbekend");
    EXPECT_EQ(k->classname, "kolomonbekend");
    EXPECT_EQ(k->breedte, 100);
    EXPECT_EQ(k->captionalignment, 1);
    EXPECT_EQ(k->achtergrondkleur, -1);
    EXPECT_FALSE(k->caption.has_value());
}

} // namespace

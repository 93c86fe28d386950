// Drag and drop on real document windows of one process: a press on a selected line starts
// the drag of lines, the other window's view control takes the drop of the program's drag
// type, the settings and the source come back as they were, and the explorer's entries
// (catalogue main codes, deficodes, work packages, cost centres) land in the document.
#include "../delivered_time_norms.h"
#include "../grid/exchange_document.h"
#include "../masterdata/details_entry.h"
#include "../shipped_tables.h"
#include "command_window_fixture.h"
#include "definitive_administration.h"
#include "explorer_entry_double.h"
#include "temp_paths_fixture.h"
#include "tree_entry_drop.h"
#include "typed_cell.h"

#include "app/datafolder/temp_tables.h"
#include "app/settings/rawglobals.h"
#include "document/row_plain_text.h"
#include "plans/plans.h"
#include "platform/ui/clipboard/drag.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

#include <QMimeData>

#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace window_test;
using ui::button;

class frmbestek_drop : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        paths_.emplace();
        app_->global->iscopyvastpostnr = false;
        app_->global->iscopyvastbepalingnr = true;
    }
    void TearDown() override
    {
        tarnok::delrawcopytemp(&app_->session());
        command_window_test::TearDown();
        paths_.reset();
    }
    std::optional<temp_table_paths> paths_;

    // The source has a chapter of the provisions with a paragraph, an article and its
    // clause, added by the provision commands and their words typed, beside the
    // fixture's two items, the first of 8; the target is the fixture document.
    void open_both()
    {
        const std::string n = std::to_string(++opened_);
        w1_ = &open({}, new_bestek_template, "bron" + n);
        write_source(*w1_);
        w2_ = &open({}, new_bestek_template, "doel" + n);
    }
    void write_source(tarnok::frmbestek& w)
    {
        add_provisions(w);
        // The first item's quantity, typed in the estimate.
        type_quantity_in_estimate(w, app_->session(), recno_of(w, "23", "01000100", 1), "8");
    }
    void close_all()
    {
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
    }

    // Every live row with a key of every part as "part key/line text", in main order.
    std::vector<std::string> rows_of(tarnok::frmbestek& w, const std::string& part = {})
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string p = text::alltrim(t.get("bestekdeel").as_string());
            if ((!part.empty() && p != part) ||
                text::alltrim(t.get("indicatief").as_string()).empty())
                continue;
            out.push_back((part.empty() ? p + " " : std::string()) +
                          text::rtrim(t.get("indicatief").as_string()) + "/" +
                          std::to_string(int(t.get("regelnr").as_number())) + " " +
                          tarnok::document::row_plain_text(t));
        }
        return out;
    }
    static bool has(const std::vector<std::string>& rows, const std::string& row)
    {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    int steps(tarnok::frmbestek& w) { return w.journal()->undolaatste; }

    tarnok::frmbestek* w1_ = nullptr;
    tarnok::frmbestek* w2_ = nullptr;
};

TEST_F(frmbestek_drop, a_press_on_a_selected_line_drags_it_and_the_other_window_takes_the_rows)
{
    open_both();
    go_row(*w1_, "23", "01000100", 0);
    w1_->selection().myselect(table(*w1_), w1_->window_locals(), {}, false, false);
    std::unique_ptr<QMimeData> dragged;
    w1_->drag_runner = [&](QMimeData* d) { dragged.reset(d); };
    const long head = recno_of(*w1_, "23", "01000100", 0);
    const QPointF at(40, y_of(*w1_, head));
    QMouseEvent down(QEvent::MouseButtonPress, at, w1_->view_widget()->mapToGlobal(at),
                     Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w1_->view_widget(), &down);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(ui::drag::lines_of(dragged.get()).value_or("-"), w1_->name());
    EXPECT_EQ(app_->global->dragdata, w1_->name());

    const auto source = rows_of(*w1_);
    drop_on(*w2_, *dragged, recno_of(*w2_, "23", "01000200", 1));
    const auto rows = rows_of(*w2_, "23");
    EXPECT_TRUE(has(rows, "01000300/0 Ontgraven van proefgrond"))
        << ::testing::PrintToString(rows);
    EXPECT_TRUE(has(rows, "01000300/2 Verrekening naar het profiel van ontgraving."));
    EXPECT_TRUE(has(rows, "01000310/1 grondsoort: klei"));
    EXPECT_EQ(rows_of(*w1_), source);
    EXPECT_TRUE(app_->global->dragdata.empty());
    EXPECT_FALSE(w2_->ispostenkopieren || w2_->copybinnenbestek);
    EXPECT_EQ(w2_->journal()->caption(steps(*w2_)), "Plakken");
}

TEST_F(frmbestek_drop, within_one_window_the_copy_is_renumbered_and_the_settings_come_back)
{
    open_both();
    app_->global->iscopyvastpostnr = true;
    xbase::table& t = table(*w1_);
    t.set_filter([&t] { return text::alltrim(t.get("bestekdeel").as_string()) != "30"; });
    go_row(*w1_, "23", "01000200", 1);
    const long row = t.recno();
    const long target = recno_of(*w1_, "23", "01000200", 1);
    EXPECT_TRUE(w1_->OLEDragDrop(w1_->name() + "|23010001", 0, 40, y_of(*w1_, target)));
    const auto rows = rows_of(*w1_, "23");
    EXPECT_TRUE(has(rows, "01000100/0 Ontgraven van proefgrond"));
    EXPECT_TRUE(has(rows, "01000300/0 Ontgraven van proefgrond"))
        << ::testing::PrintToString(rows);
    EXPECT_TRUE(has(rows, "01000310/1 grondsoort: klei"));
    EXPECT_TRUE(app_->global->iscopyvastpostnr);
    EXPECT_TRUE(app_->global->iscopyvastbepalingnr);
    EXPECT_FALSE(w1_->copybinnenbestek);
    // The view's filter is back; the rows it hid were not copied into part 23.
    EXPECT_TRUE(t.filter() != nullptr);
    (void)row;
}

// A drop that ends before pasting: what it was given, what it asks and answers, and the
// message it shows; both documents, the settings and the journal stay as they were.
struct refused_drop
{
    const char* name;
    std::function<void(tarnok::frmbestek& source, tarnok::frmbestek& target)> set;
    std::function<std::string(tarnok::frmbestek& source)> data;
    std::vector<button> answers;
    const char* text; // empty: nothing is asked or said
    const char* title = "";
    bool plain_text = false; // dropped as foreign text instead of the program's type
};

TEST_F(frmbestek_drop, refused_drops_change_nothing)
{
    const auto part23 = [](tarnok::frmbestek& s) { return s.name() + "|23"; };
    const refused_drop cases[] = {
        {"all items answered No",
         {},
         part23,
         {button::no},
         "Alle besteksposten kopiëren?",
         "Kopiëren"},
        {"all provisions answered No",
         {},
         [](auto& s) { return s.name() + "|30"; },
         {button::no},
         "Alle bepalingen kopiëren?",
         "Kopiëren"},
        {"the general bestek file as the target",
         [this](auto&, auto&) {
             w2_ = &open_as_general_bestek_file();
             ASSERT_TRUE(w2_->window_locals().isreadonly);
         },
         part23,
         {button::ok},
         "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.",
         "Tarnok"},
        {"the administration is definitive",
         [this](auto&, auto& t) {
             ASSERT_TRUE(into_definitive_administration(t, answer_properties_));
             t.mychangefoldmode("BSTK");
             t.set_ischanged(false);
         },
         part23,
         {button::ok},
         "Administratie is actief. U kunt dit bestek niet wijzigen.",
         "Tarnok"},
        {"catalogue 1995 onto 2010",
         [this](auto&, auto&) {
             w1_ = &open_received("oud" + std::to_string(++opened_), [](const fs::path& bst) {
                 read_raw_text_document_as(bst, bestek_1995_records());
             });
             ASSERT_EQ(w1_->window_locals().s_versie, 95);
             // The target, behind the new window, brought forward from the Window menu.
             run(("oapp.activatewindow('" + w2_->name() + "')").c_str());
         },
         [](auto& s) { return s.name() + "|23010001"; },
         {button::ok},
         "De bestekken zijn met verschillende catalogi gemaakt.\rKopiëren tussen verschillende "
         "jaarversies mag niet.",
         "Kopiëren"},
        {"provisions into a call-off order",
         [this](auto&, auto&) {
             // The client's call-off order of a framework agreement, with the fixture's items;
             // its opening reports the template's tender rows it may not hold.
             prompts_.answer(button::ok);
             w2_ = &open_received("deel" + std::to_string(++opened_), [](const fs::path& bst) {
                 read_exchange_document_as(bst, call_off_order_file(), "rsx");
                 write_fixture_document(bst);
             });
             ASSERT_EQ(prompts_.answers_left(), 0u);
             ASSERT_TRUE(w2_->window_locals().s_deelopdracht);
             ASSERT_EQ(w2_->window_locals().s_versie, 2015);
         },
         [](auto& s) { return s.name() + "|3001010100"; },
         {button::ok},
         "Een deelopdracht bevat geen deel 3.",
         "Kopiëren"},
        {"an alias that is no document window",
         {},
         [](auto&) { return std::string("cat|23"); },
         {},
         ""},
        {"foreign text naming an alias", {}, part23, {}, "", "", true},
    };
    for (const refused_drop& c : cases) {
        SCOPED_TRACE(c.name);
        open_both();
        if (c.set) c.set(*w1_, *w2_);
        const auto source = rows_of(*w1_);
        const auto target = rows_of(*w2_);
        const int journal = steps(*w2_);
        prompts_.questions.clear();
        for (button b : c.answers)
            prompts_.answer(b);
        QMimeData* data = ui::drag::lines(c.data(*w1_));
        if (c.plain_text) {
            delete data;
            data = new QMimeData;
            data->setText(QString::fromStdString(c.data(*w1_)));
        }
        drop_on(*w2_, *data, recno_of(*w2_, "23", "01000200", 1));
        delete data;
        if (*c.text) {
            ASSERT_EQ(prompts_.questions.size(), 1u);
            EXPECT_EQ(prompts_.questions[0].text, c.text);
            EXPECT_EQ(prompts_.questions[0].title, c.title);
        } else
            EXPECT_TRUE(prompts_.questions.empty());
        EXPECT_EQ(rows_of(*w1_), source);
        EXPECT_EQ(rows_of(*w2_), target);
        EXPECT_EQ(steps(*w2_), journal);
        EXPECT_FALSE(app_->global->iscopyvastpostnr);
        EXPECT_TRUE(app_->global->iscopyvastbepalingnr);
        EXPECT_TRUE(app_->global->dragdata.empty());
        close_all();
    }
}

TEST_F(frmbestek_drop, groups_take_their_rows)
{
    struct group_case
    {
        const char* name;
        const char* group;
        std::vector<button> answers;
        std::vector<std::string> present{};
        std::vector<std::string> absent{};
        double quantity = 0; // of the target's item 010001 afterwards
    };
    const group_case cases[] = {
        {"an article takes its clause",
         "30010101",
         {},
         {"30 01010100/0 ARTIKEL EEN", "30 01010101/1 Tekst van het lid"}},
        // The paste completes the titles above the clause from the source.
        {"a clause alone",
         "3001010101",
         {},
         {"30 01010101/1 Tekst van het lid", "30 01010100/0 ARTIKEL EEN"}},
        // Both items overwrite the target's after Yes: the source's quantity comes along.
        {"all items keep their numbers",
         "23",
         {button::yes, button::yes},
         {"23 01000100/0 Ontgraven van proefgrond", "23 01000110/1 grondsoort: klei"},
         {"23 01000300/0 Ontgraven van proefgrond"},
         8},
        {"the calculation lines alone take nothing from an item without them",
         "23010002",
         {},
         {"23 01000200/0 Aanbrengen van proefbestrating"},
         {"23 01000300/0 Aanbrengen van proefbestrating"}},
    };
    for (const group_case& c : cases) {
        SCOPED_TRACE(c.name);
        open_both();
        for (button b : c.answers)
            prompts_.answer(b);
        const long target = recno_of(*w2_, "23", "01000200", 1);
        const bool effect2 = std::string(c.group) == "23010002";
        go_row(*w2_, "23", "01000200", 1);
        w2_->OLEDragDrop(w1_->name() + "|" + c.group, effect2 ? 2 : 0, 40, y_of(*w2_, target));
        const auto rows = rows_of(*w2_);
        for (const std::string& r : c.present)
            EXPECT_TRUE(has(rows, r)) << r << "\n" << ::testing::PrintToString(rows);
        for (const std::string& r : c.absent)
            EXPECT_FALSE(has(rows, r)) << r;
        if (c.quantity != 0) {
            // One text row of the item, the source's.
            EXPECT_EQ(std::count_if(
                          rows.begin(), rows.end(),
                          [](const std::string& r) { return r.starts_with("23 01000100/1 "); }),
                      1);
            xbase::table& t = table(*w2_);
            t.go(recno_of(*w2_, "23", "01000100", 1));
            EXPECT_DOUBLE_EQ(t.get("hoeveelhd").as_number(), c.quantity);
        }
        close_all();
    }
}

TEST_F(frmbestek_drop, a_new_number_from_the_number_cell_places_the_copied_item_there)
{
    open_both();
    go_row(*w1_, "23", "01000200", 1);
    EXPECT_TRUE(w1_->OLEDragDrop(w1_->name() + "|23010001|010005", 0, 0, 0));
    const auto rows = rows_of(*w1_, "23");
    EXPECT_TRUE(has(rows, "01000500/0 Ontgraven van proefgrond"))
        << ::testing::PrintToString(rows);
    EXPECT_TRUE(has(rows, "01000100/0 Ontgraven van proefgrond"));

    // The general bestek file opens protected and refuses the number cell's copy as the
    // view's drop does.
    tarnok::frmbestek& general = open_as_general_bestek_file();
    ASSERT_TRUE(general.window_locals().isreadonly);
    go_row(general, "23", "01000200", 1);
    const auto general_rows = rows_of(general, "23");
    prompts_.questions.clear();
    prompts_.answer(button::ok);
    EXPECT_FALSE(general.OLEDragDrop(general.name() + "|23010001|010006", 0, 0, 0));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.");
    EXPECT_EQ(rows_of(general, "23"), general_rows);
}

TEST_F(frmbestek_drop, explorer_entries_land_at_the_line_under_the_drop)
{
    open_both();
    tarnok::frmbestek& w = *w2_;
    const long straatwerk = recno_of(w, "23", "01000200", 1);
    const std::pair<int, int> at{40, y_of(w, straatwerk)};

    // A work package of the management folder onto an item's text row.
    explorer_double package;
    package.alias = "BHRPAKKET";
    package.text = "WP12 Sleuf graven      m3";
    w.DragDrop(package, at);
    auto rows = rows_of(w, "23");
    EXPECT_TRUE(has(rows, "010002CC/1 Sleuf graven      m3")) << ::testing::PrintToString(rows);

    // A cost centre outside the cost-split view is refused.
    explorer_double centre;
    centre.alias = "KOSTPLAATS";
    centre.text = "4711 Onderhoud";
    prompts_.questions.clear();
    prompts_.answer(button::ok);
    const auto before = rows_of(w);
    w.DragDrop(centre, at);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Kostenverdelingsregels kunnen toegevoegd worden in 'Beeld - Kostenverdeling'.");
    EXPECT_EQ(rows_of(w), before);

    // A provisional sum's main code where the proposed number does not begin with 95.
    explorer_double sum;
    sum.alias = "CAT";
    sum.caption_ = "RAW-Catalogus 2010";
    sum.text = "610501  Stelpost";
    prompts_.questions.clear();
    prompts_.answer(button::ok);
    w.DragDrop(sum, at);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Het bestekspostnummer van een stelpost moet met \"95\" beginnen.");
    EXPECT_EQ(prompts_.questions[0].title, "Toevoegen");
    EXPECT_EQ(rows_of(w), before);

    // A source form that is not the explorer inserts nothing.
    struct other_form : explorer_double
    {
        std::string form_name() const override { return "frmElementen2"; }
    } other;
    other.alias = "BHRPAKKET";
    other.text = "WP13 Ander pakket      m2";
    w.DragDrop(other, at);
    EXPECT_EQ(rows_of(w), before);
    EXPECT_FALSE(app_->noactivatecat);
}

TEST_F(frmbestek_drop, a_free_main_code_dropped_becomes_a_new_item_after_the_line)
{
    open_both();
    tarnok::frmbestek& w = *w2_;
    explorer_double code;
    code.alias = "CAT";
    code.caption_ = "RAW-Catalogus 2010";
    code.text = "22  Verhardingen";
    const int journal = steps(w);
    w.DragDrop(code, std::pair<int, int>{40, y_of(w, recno_of(w, "23", "01000200", 1))});
    // A chapter's node gives the chapter's free main code; its title is the item's text.
    EXPECT_EQ(value_at(w, "2301000300", 0, "hoofdcode"), "229999");
    EXPECT_NE(value_at(w, "2301000300", 1, "tekstrtf").find("Verhardingen"), std::string::npos);
    EXPECT_EQ(steps(w), journal + 1);
    EXPECT_EQ(w.journal()->caption(steps(w)), "Bestekspost 010003 toevoegen");
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(value_at(w, "2301000300", 0, "hoofdcode"), "(none)");
}

TEST_F(frmbestek_drop, a_deficode_the_item_has_changes_nothing_and_sets_no_step)
{
    open_both();
    tarnok::frmbestek& w = *w1_;
    explorer_double list;
    list.alias = "CAT";
    list.caption_ = "Deficodes";
    list.main = "711010";
    list.pos = "10";
    list.inh = "01";
    list.item = "010001";
    list.control_ = "deficodes";
    const auto before = rows_of(w);
    const int journal = steps(w);
    go_row(w, "23", "01000100", 1);
    w.DragDrop(list, std::pair<int, int>{40, y_of(w, recno_of(w, "23", "01000100", 1))});
    EXPECT_EQ(rows_of(w), before);
    EXPECT_EQ(steps(w), journal);
    EXPECT_FALSE(list.dragok);
}

} // namespace

namespace {

TEST_F(frmbestek_drop, a_dropped_tender_form_comes_from_the_template_with_the_rules_name)
{
    struct tender_case
    {
        const char* name;
        bool without_rules_record;
        const char* rules;
    };
    const tender_case cases[] = {
        {"the rules of record 03000003", false, "{Aanbestedingsreglement Werken 2016}"},
        {"no rules record", true, "{Aanbestedingsreglement Werken 2005}"},
    };
    for (const tender_case& c : cases) {
        SCOPED_TRACE(c.name);
        open_both();
        xbase::table& t = table(*w2_);
        if (c.without_rules_record)
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("bestekdeel").as_string() +
                                t.get("indicatief").as_string()) == "03000003")
                    t.remove();
        prompts_.questions.clear();
        prompts_.answer(button::yes);
        go_row(*w2_, "23", "01000200", 1);
        EXPECT_TRUE(w2_->OLEDragDrop(w1_->name() + "|40", 0, 0, 0));
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text, "Alles van dit bestekdeel kopiëren?");
        // The template's rows hold their text in the rich-text field only.
        EXPECT_NE(value_at(*w2_, "4001", 1, "tekstrtf").find("Inschrijvingsbiljet"),
                  std::string::npos);
        EXPECT_NE(value_at(*w2_, "4005", 1, "tekstrtf").find(c.rules), std::string::npos)
            << value_at(*w2_, "4005", 1, "tekstrtf");
        EXPECT_EQ(w2_->window_locals().biljetversie, "1.5");
        EXPECT_EQ(value_at(*w2_, "0130", 0, "wpakket"), "1.5");
        close_all();
    }
}

} // namespace

namespace {

// The build-up lines of `item` in the document's order as "main/package unit quantity
// price", the price to the cent; a work package as "W package".
std::vector<std::string> priced_lines(xbase::table& t, const std::string& item)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order("zp1");
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text::rtrim(t.get("bestekdeel").as_string()) != "23" ||
            text::rtrim(t.get("indicatief").as_string()) != item + "CC")
            continue;
        char price[32];
        std::snprintf(price, sizeof price, "%.2f", t.get("prijs").as_number());
        out.push_back(text::rtrim(t.get("aard_regel").as_string()) == "W"
                          ? "W " + text::rtrim(t.get("wpakket").as_string())
                          : text::rtrim(t.get("hoofdcode").as_string()) + "/" +
                                text::rtrim(t.get("wpakket").as_string()) + " " +
                                text::rtrim(t.get("eenheid").as_string()) + " " +
                                text::alltrim(text::str(t.get("hoeveelhd").as_number(), 12, 2)) +
                                " " + price);
    }
    return out;
}

// The window's own engine on the sample's master data: T100 is 45.00 an hour, T200 95.00
// with a surcharge of 5 % (99.75), W100 a work package of 0.05 of each.
TEST_F(frmbestek_drop, tariffs_elements_and_time_norms_reach_the_engine)
{
    open_program_master_data();
    // The time norms are a publisher's file that the program only reads and the sample
    // lacks, delivered into the master folder and open as the explorer opens it: a norm
    // of 12 minutes a square metre gives a production of 5 an hour.
    delivered_time_norms::deliver(temp_ / "stam", {{"4711", "Sleuf graven", "m2", 12}});
    app_->session().open(temp_ / "stam" / "imag.dbf", "imag");
    struct engine_case
    {
        const char* name;
        const char* alias;
        const char* control;
        const char* level;
        const char* tag;
        const char* target; // the row dropped on: "text", "head" or "line"
        bool as_item = false;
        std::vector<std::string> lines{}; // the item's build-up lines after the drop
        // The items after the first as "number text price".
        std::vector<std::string> items{"010002 Aanbrengen van proefbestrating 0.00"};
    };
    // The line dropped on, itself dropped first: T300, sand at 17.95 a cubic metre; a time
    // norm of 5 an hour makes its quantity 40 / 5 = 8.
    const std::string sand = "T300/ m3 0.00 17.95";
    // The package takes the item's 40 pieces, its lines 0.05 hour of each: 2 hours.
    const std::vector<std::string> package{"W W100", "T100/W100 uur 2.00 45.00",
                                           "T200/W100 uur 2.00 99.75"};
    const engine_case cases[] = {
        {"a tariff on an item's text row with the two checked ones",
         "TARI",
         "tree",
         "00",
         "     0T100",
         "text",
         false,
         {"T100/ uur 0.00 45.00", "T200/ uur 0.00 99.75"}},
        {"a tariff on a calculation line",
         "TARI",
         "tree",
         "00",
         "     0T100",
         "line",
         false,
         {"T100/ uur 0.00 45.00", "T200/ uur 0.00 99.75", sand}},
        {"a tariff on an item's head row without the setting", "TARI", "tree", "00", "     0T100",
         "head"},
        // The proposed number is the head's own: the item there moves up to make room, and
        // each further checked tariff takes the next free number past it.
        {"checked tariffs on a head row become new items",
         "TARI",
         "tree",
         "00",
         "     0T100",
         "head",
         true,
         {},
         {"010002 Grondwerker 45.00", "010012 Aanbrengen van proefbestrating 0.00",
          "010022 Hydraulische kraan 20 ton 99.75"}},
        {"an element of a level", "TARI", "tree", "01", "     0W100", "text", false, package},
        {"two selected search results, one after the other",
         "TARI",
         "list",
         "01",
         "",
         "text",
         false,
         {"W W100", "T100/W100 uur 2.00 45.00", "T200/W100 uur 2.00 99.75",
          // The caret stands on the package the first one made.
          "T200/W100 uur 0.00 99.75"}},
        {"a time norm on a calculation line",
         "IMAG",
         "tree",
         "00",
         "",
         "line",
         false,
         {"T300/ m3 8.00 17.95"}},
        {"a time norm elsewhere", "IMAG", "tree", "00", "", "text"},
    };
    for (const engine_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(++opened_);
        // A setting the engine takes when the window makes it.
        app_->global->iscopytariefaspost = c.as_item;
        tarnok::frmbestek& w = open({}, new_bestek_template, "calc" + n);
        // Item 010002 of 40 square metres, its quantity typed in the estimate.
        const long paving = recno_of(w, "23", "01000200", 1);
        type_quantity_in_estimate(w, app_->session(), paving, "40");
        tariff_tree source;
        source.globals = app_->global.get();
        const std::string target = c.target;
        if (target == "line") {
            source.alias = "TARI";
            source.caption_ = "Elementen";
            source.tag = "     0T300";
            source.text = "T300    Zand 0/2 mm, geleverd";
            source.checked.clear();
            go_row(w, "23", "01000200", 1);
            w.DragDrop(source, std::pair<int, int>{40, y_of(w, recno_of(w, "23", "01000200", 1))});
            ASSERT_EQ(priced_lines(table(w), "010002"), std::vector<std::string>{sand});
        }
        source.alias = c.alias;
        source.control_ = c.control;
        source.level = c.level;
        source.caption_ = std::string(c.alias) == "IMAG" ? "IMAG-tijdnormen" : "Elementen";
        // The search results come without checked tariffs in the tree.
        source.checked = std::string(c.control) == "list" ? "" : "T100|T200|";
        source.tag = c.tag;
        source.text = std::string(c.alias) == "IMAG" ? "4711 Sleuf graven" : "";
        source.results = {{"", "Ontgraven en in depot zetten", "W100", "0", "01"},
                          {"", "Grondwerker", "T100", "0", "00"},
                          {"", "Hydraulische kraan 20 ton", "T200", "0", "00"}};
        source.selected = {true, false, true};
        go_row(w, "23", "01000200", 0);
        if (target == "line") {
            // The view hides the calculation lines: the explorer's OK inserts at the caret's
            // row.
            xbase::table& t = table(w);
            t.clear_filter();
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == "010002CC") break;
            ASSERT_FALSE(t.eof());
            w.DragDrop(source);
        } else {
            const long row = target == "head" ? recno_of(w, "23", "01000200", 0)
                                              : recno_of(w, "23", "01000200", 1);
            w.DragDrop(source, std::pair<int, int>{40, y_of(w, row)});
        }
        EXPECT_EQ(priced_lines(table(w), "010002"), c.lines);
        std::vector<std::string> items;
        {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            t.clear_filter();
            t.set_order("zp1");
            for (t.go_top(); !t.eof(); t.skip()) {
                const std::string key = text::rtrim(t.get("indicatief").as_string());
                if (text::alltrim(t.get("bestekdeel").as_string()) != "23" || key.size() != 8 ||
                    !key.ends_with("00") || key.starts_with("010001") || key.starts_with("9") ||
                    t.get("regelnr").as_number() != 0)
                    continue;
                char price[32];
                std::snprintf(price, sizeof price, "%.2f", t.get("prijs").as_number());
                items.push_back(text::left(key, 6) + " " + tarnok::document::row_plain_text(t) +
                                " " + price);
            }
        }
        EXPECT_EQ(items, c.items);
        if (std::string(c.name) == "a time norm on a calculation line") {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            t.clear_filter();
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == "010002CC") break;
            ASSERT_FALSE(t.eof());
            EXPECT_EQ(text::rtrim(t.get("prod_norm").as_string()), "   5.000");
        }
        EXPECT_FALSE(app_->global->tarievenselectie);
        EXPECT_TRUE(app_->global->tarievengeselecteerd.empty());
        close_all();
    }
    app_->global->iscopytariefaspost = false;
    app_->session().close("imag");
}

TEST_F(frmbestek_drop, an_item_arrives_without_the_build_up_lines_unchecked_in_the_pane)
{
    const std::string n = std::to_string(++opened_);
    open_program_master_data();
    w1_ = &open({}, new_bestek_template, "bron" + n);
    // T100 and T200 dragged from the explorer onto item 010001 in the estimate.
    into_estimate(*w1_, "postnr;posttekst;posthoeveelheid;");
    w1_->grid_sheet()->bestekdeel = "xx";
    for (const char* main : {"T100", "T200"}) {
        const long row = recno_of(*w1_, "23", "01000100", 1);
        show_row(*w1_, row);
        drop_tree_entry(*w1_, app_->global.get(), main, "00", y_of(*w1_, row));
    }
    w1_->mychangefoldmode("BSTK");
    w2_ = &open({}, new_bestek_template, "doel" + n);
    // The record and text of the line of `main` on item 010001 of the source.
    const auto line_text_of = [&](const std::string& main) {
        xbase::table& t = table(*w1_);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "010001CC" &&
                text::alltrim(t.get("hoofdcode").as_string()) == main)
                return std::pair{t.recno(), tarnok::document::row_plain_text(t)};
        return std::pair{0L, std::string()};
    };
    const auto [first, first_text] = line_text_of("T100");
    const auto [second, second_text] = line_text_of("T200");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_NE(first_text, second_text);
    app_->global->tarievennietgeselecteerd = "T" + std::to_string(second) + "|";
    go_row(*w2_, "23", "01000200", 1);
    EXPECT_TRUE(w2_->OLEDragDrop(w1_->name() + "|23010001", 2, 40,
                                 y_of(*w2_, recno_of(*w2_, "23", "01000200", 1))));
    const auto rows = rows_of(*w2_, "23");
    EXPECT_TRUE(has(rows, "010002CC/1 " + first_text)) << ::testing::PrintToString(rows);
    EXPECT_FALSE(has(rows, "010002CC/1 " + second_text));
    // Only the build-up lines come: the item's own rows stay where they are.
    EXPECT_FALSE(has(rows, "01000300/0 Grondwerk"));
    app_->global->tarievennietgeselecteerd.clear();
}

} // namespace

namespace {

// What one explorer case leaves: the document's rows, the last undo caption, the priced
// build-up lines of the window's engine (of an element source) and the messages.
struct explorer_outcome
{
    std::vector<std::string> added{}, lines{}, messages{};
    std::string caption{};
};

TEST_F(frmbestek_drop, every_explorer_source_lands_as_its_case_says_in_both_catalogue_years)
{
    struct explorer_case
    {
        const char* name;
        const char* alias;
        const char* caption;
        const char* target; // the row dropped on, as part, key and line "23 01000200/1"
        std::function<void(tariff_tree&)> arrange;
        explorer_outcome expected;
        std::function<void(tarnok::frmbestek&)> viewed{}; // what the user chose in the window
    };
    // The administration's cost-split view, as "Beeld" > "Kostenverdeling" gives it. It
    // shows main items only, so main item 010010 is inserted first.
    const auto cost_split_view = [](tarnok::frmbestek& w) {
        ASSERT_TRUE(dynamic_cast<tarnok::bestek_content&>(*w.content())
                        .insertbestekspost("010010", "711010", {}));
        w.mychangefoldmode("ADMI");
        w.mychangeview("budgetten administratie");
        ASSERT_EQ(w.window_locals().fold_romp, 6);
    };
    // A safety-and-health plan and an inspection plan as their insertion commands make them
    // of the sample's plan tables.
    const auto safety_plan = [](tarnok::frmbestek& w) {
        ASSERT_TRUE(dynamic_cast<tarnok::plans&>(*w.content()).invoegenvgplan(1));
    };
    const auto inspection_plan = [](tarnok::frmbestek& w) {
        ASSERT_TRUE(dynamic_cast<tarnok::plans&>(*w.content()).invoegenkeuringsplan(1));
    };
    // The long description of inspection point 2.1 of the sample's inspector's plan.
    const std::string shipped_point = "Controle van de vrijkomende grond op soort en klasse "
                                      "aan de hand van het bodemonderzoek";
    const explorer_case cases[] = {
        {"A: a form that is not the explorer",
         "BHRPAKKET",
         "",
         "23 01000200/1",
         [](tariff_tree& s) {
             s.form = "frmElementen2";
             s.text = "WP13 Ander pakket      m2";
         },
         {}},
        {"B: a deficode of the item's main code",
         "CAT",
         "Deficodes",
         "23 01000100/1",
         [](tariff_tree& s) {
             s.control_ = "deficodes";
             s.main = "711010";
             s.pos = "10";
             s.inh = "02";
             s.item = "010001";
         },
         // In place of the catalogue insertion's first deficode of that position.
         {{"01000110/1 grondsoort: zand"}, {}, {}, "Deficode 2 positie 1 toevoegen"}},
        {"B: a deficode at a position the item's main code lacks",
         "CAT",
         "Deficodes",
         "23 01000100/1",
         [](tariff_tree& s) {
             s.control_ = "deficodes";
             s.main = "711020";
             s.pos = "30";
             s.inh = "01";
             s.item = "010001";
         },
         {{},
          {},
          {"Kopiëren: U kunt deze deficode niet naar deze positie kopiëren.\rZie de catalogus."}}},
        {"C: a control without a source", "", "", "23 01000200/1", {}, {}},
        {"D: a catalogue main code",
         "CAT",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.text = "711010  Ontgraven van proefgrond"; },
         {{"01000300/0 Ontgraven van proefgrond",
           "01000300/1 Ontgraven van grond in den droge, volgens tekening {.....}."},
          {},
          {},
          "Bestekspost 010003 toevoegen"}},
        {"D: the right button gives the free main code of the group",
         "CAT",
         "",
         "23 01000200/1",
         [](tariff_tree& s) {
             s.text = "711010  Ontgraven van proefgrond";
             s.button_ = 2;
         },
         {{"01000300/0 Ontgraven van proefgrond", "01000300/1 Ontgraven van proefgrond"},
          {},
          {},
          "Bestekspost 010003 toevoegen"}},
        {"E: an item of a reference document",
         "BESTEK2",
         "Naslagbestek",
         "23 01000200/1",
         [](tariff_tree& s) { s.key = "2301000500_"; },
         {{"01000300/0 Naslagpost", "01000300/1 Naslagpost"}, {}, {}, "Plakken"}},
        {"E: a tariff of its tariff list onto a heading row",
         "BESTEK2",
         "Naslagbestek",
         "05 01000000/1",
         [](tariff_tree& s) {
             s.control_ = "info";
             s.info_tag = "80";
         },
         {}},
        {"F: a work package",
         "BHRPAKKET",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.text = "WP12 Sleuf graven      m3"; },
         {{"010002CC/1 Sleuf graven      m3"}}},
        {"F: a work package onto a heading row",
         "BHRPAKKET",
         "",
         "05 01000000/1",
         [](tariff_tree& s) { s.text = "WP12 Sleuf graven      m3"; },
         {}},
        {"G: a tariff with its description",
         "TARI",
         "Elementen",
         "23 01000200/1",
         [](tariff_tree& s) { s.text = "T100    Grondwerker"; },
         {{"010002CC/1 Grondwerker", "010002CC/1 Hydraulische kraan 20 ton"},
          {"T100/ uur 0.00 45.00", "T200/ uur 0.00 99.75"},
          {},
          "Tarieven toevoegen"}},
        {"H: an element of a level",
         "TARI",
         "Elementen",
         "23 01000200/1",
         [](tariff_tree& s) {
             s.level = "01";
             s.tag = "     0W100";
             s.text = "W100    Ontgraven en in depot zetten";
         },
         {{"010002CC/1 Ontgraven en in depot zetten"},
          {"W W100", "T100/W100 uur 0.00 45.00", "T200/W100 uur 0.00 99.75"},
          {},
          "Element W100 toevoegen"}},
        {"I: a risk outside a safety-and-health plan",
         "VGPLAN",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.key = "12A"; },
         {}},
        // The sample library's risk 1.1 of the execution phase: five rows of the item.
        {"I: a risk into a safety-and-health plan",
         "VGPLAN",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.key = "1.1U"; },
         {{"010002VG/1 "}},
         safety_plan},
        {"I: a risk of a phase the library does not hold",
         "VGPLAN",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.key = "1.1O"; },
         {},
         safety_plan},
        {"J: an inspection point of the site inspector",
         "PLANOPZ",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.key = "2.1_"; },
         {{"010002KP/1 " + shipped_point}},
         inspection_plan},
        {"J: an inspection point outside an inspection plan",
         "PLANDIR",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.key = "2.1_"; },
         {}},
        {"K: a time norm onto a text row",
         "IMAG",
         "IMAG-tijdnormen",
         "23 01000200/1",
         [](tariff_tree& s) { s.text = "12345AB Graven"; },
         {}},
        {"L: a cost centre in the cost-split view",
         "KOSTPLAATS",
         "",
         "23 01001000/1",
         [](tariff_tree& s) { s.text = "4711 Onderhoud"; },
         {{"010010FF/1 Onderhoud"}},
         cost_split_view},
        {"L: a cost centre elsewhere",
         "KOSTPLAATS",
         "",
         "23 01000200/1",
         [](tariff_tree& s) { s.text = "4711 Onderhoud"; },
         {{},
          {},
          {"Toevoegen: Kostenverdelingsregels kunnen toegevoegd worden in 'Beeld - "
           "Kostenverdeling'."}}},
    };
    // The inspector's points the sample data folder ships, as the explorer opens them.
    const fs::path plan = temp_ / "planopz.dbf";
    copy_shipped_tables(temp_, {"planopz"});
    open_program_master_data();
    // The documents of each year as a user has them: of 2015 new ones, of 2010 the client's
    // bestek read in (the new-document dialog offers no 2010 bestek).
    const auto read_2010 = [](const fs::path& bst) {
        read_exchange_document_as(bst, bestek_2010_file(), "rsx");
    };
    for (const int year : {2010, 2015}) {
        for (const explorer_case& c : cases) {
            SCOPED_TRACE(std::to_string(year) + ": " + c.name);
            const std::string n = std::to_string(++opened_);
            tarnok::frmbestek& w = year == 2015
                                       ? open({}, new_bestek_template, "geval" + n)
                                       : open_received("geval" + n, [&](const fs::path& bst) {
                                             read_2010(bst);
                                             write_fixture_document(bst);
                                         });
            ASSERT_EQ(w.window_locals().s_versie, year);
            xbase::session& s = app_->session();
            // The explorer's copy of a reference document holding one item: its item 010005
            // a free item of the catalogue with its own text.
            const std::string naslag = "naslag" + n;
            make_document(
                naslag, {}, year == 2015 ? new_bestek_template : received_file_table,
                [&](const fs::path& bst) {
                    if (year == 2010) read_2010(bst);
                    write_through_content(
                        bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table&) {
                            ASSERT_TRUE(c.insertbestekspost("010005", "711099", "Naslagpost"));
                        });
                });
            const fs::path ref = temp_ / (naslag + ".dbf");
            for (const char* ext : {".bst", ".fpt", ".cdx"})
                fs::copy_file(
                    build_ / ("_SET" + naslag + ext),
                    fs::path(ref).replace_extension(std::string(ext) == ".bst" ? ".dbf" : ext));
            s.open(ref, "BESTEK2");
            s.open(plan, "planopz");
            s.select(w.name());
            tariff_tree source;
            source.globals = app_->global.get();
            source.alias = c.alias;
            source.caption_ = *c.caption ? c.caption
                              : std::string(c.alias) == "CAT"
                                  ? (year == 2015 ? "RAW-Catalogus 2015" : "RAW-Catalogus 2010")
                                  : "";
            source.tag = "     0T100";
            if (c.arrange) c.arrange(source);
            if (c.viewed) c.viewed(w);
            const std::string target = c.target;
            const std::string part = target.substr(0, 2);
            const std::size_t slash = target.find('/');
            const std::string key = target.substr(3, slash - 3);
            go_row(w, part, key, std::stod(target.substr(slash + 1)));
            if (c.viewed) {
                xbase::table& shown = table(w);
                EXPECT_TRUE(!shown.has_filter() || shown.filter()()) << "a row the view shows";
            }
            const auto before = rows_of(w, "23");
            const int journal = steps(w);
            prompts_.questions.clear();
            prompts_.answer(button::ok);
            const int y = y_of(w, recno_of(w, part, key, std::stod(target.substr(slash + 1))));
            w.DragDrop(source, std::pair<int, int>{40, y});
            explorer_outcome got;
            for (const std::string& r : rows_of(w, "23"))
                if (!has(before, r)) got.added.push_back(r);
            if (std::string(c.alias) == "TARI") got.lines = priced_lines(table(w), "010002");
            for (const auto& q : prompts_.questions)
                got.messages.push_back(q.title.empty() ? q.text : q.title + ": " + q.text);
            if (steps(w) != journal) got.caption = w.journal()->caption(steps(w));
            // The rows named arrive (a catalogue item brings the deficodes of its year too).
            for (const std::string& r : c.expected.added)
                EXPECT_TRUE(has(got.added, r))
                    << r << " in " << ::testing::PrintToString(got.added);
            EXPECT_EQ(got.added.empty(), c.expected.added.empty())
                << ::testing::PrintToString(got.added);
            EXPECT_EQ(got.lines, c.expected.lines);
            EXPECT_EQ(got.messages, c.expected.messages);
            EXPECT_EQ(got.caption, c.expected.caption);
            EXPECT_FALSE(app_->noactivatecat);
            EXPECT_TRUE(app_->global->dragdata.empty());
            if (std::string(c.name) ==
                "D: the right button gives the free main code of the group") {
                EXPECT_EQ(value_at(w, "2301000300", 0, "hoofdcode"), "711099");
            } else if (!c.expected.caption.empty() && c.alias == std::string("CAT") &&
                       c.expected.caption.starts_with("Bestekspost")) {
                EXPECT_EQ(value_at(w, "2301000300", 0, "hoofdcode"), "711010");
            }
            if (std::string(c.alias) == "PLANOPZ" && !c.expected.added.empty()) {
                EXPECT_EQ(value_at(w, "23010002KP", 1, "hoofdcode"), "2.1");
                EXPECT_EQ(value_at(w, "23010002KP", 1, "tekstrtf"), shipped_point);
            }
            if (std::string(c.name) == "B: a deficode of the item's main code") {
                // The caret stands on the new deficode's first line, hidden.
                const tarnok::schermmanager& scm = *w.grid_scm();
                std::string under;
                for (int i = 1; i <= scm.regelaantal(); ++i)
                    if (scm.regels[std::size_t(i)].y == w.grid().cursor.top) {
                        xbase::table& t = table(w);
                        const xbase::position_guard keep(t);
                        t.go(scm.regels[std::size_t(i)].recno);
                        under = text::rtrim(t.get("indicatief").as_string());
                    }
                EXPECT_EQ(under, "01000110");
                EXPECT_TRUE(source.dragok);
            }
            s.close("planopz");
            s.close("BESTEK2");
            close_all();
        }
    }
}

} // namespace

namespace {

// The build-up lines of `item` in the document: a work package as "W " and its code, a
// line as its main code, "/" and its package.
std::vector<std::string> built_up(xbase::table& t, const std::string& item)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
            text::rtrim(t.get("indicatief").as_string()) == item + "CC")
            out.push_back(text::rtrim(t.get("aard_regel").as_string()) == "W"
                              ? "W " + text::rtrim(t.get("wpakket").as_string())
                              : text::rtrim(t.get("hoofdcode").as_string()) + "/" +
                                    text::rtrim(t.get("wpakket").as_string()));
    return out;
}

// An element dropped while the explorer shows its info list brings only the components
// checked there: the list holds the components that exist and have a production or a
// quantity, in build-up order.
TEST_F(frmbestek_drop, an_element_takes_the_components_checked_in_the_info_list)
{
    xbase::session& s = app_->session();
    open_master_copies({{"_element", "tari"}, {"_koppeling", "pm"}, {"calcsets", "calcsets"}});
    xbase::table& tari = s.get("tari");
    tari.set_order("tari_n");
    xbase::table& pm = s.get("pm");
    pm.set_order("pmn");
    s.get("calcsets").set_order("nummer");
    // Entered as the element window enters them: the tariffs, the element E100 of level 02
    // and its build-up, T9 typed in it as a number no element has.
    for (const char* number : {"T1", "T2", "T3", "T5"})
        ASSERT_NE(details_entry::enter_element(s, {0, "00", number}), 0) << number;
    ASSERT_NE(details_entry::enter_element(s, {0, "02", "E100"}), 0);
    using cell = tarnok::build_up_cell;
    // T2 has neither a quantity nor a production, T9 is no element: the list leaves both out.
    struct component
    {
        const char* number;
        double quantity, production;
    };
    // Only the figures a component has are typed: the page keeps quantity and production
    // of a row in step.
    std::vector<details_entry::component> build_up;
    for (const component& c : {component{"T1", 0, 1}, component{"T2", 0, 0}, component{"T3", 0, 2},
                               component{"T9", 1, 1}, component{"T5", 1, 0}}) {
        details_entry::component typed{0, "00", c.number};
        if (c.quantity != 0)
            typed.figures.push_back({cell::quantity, details_entry::typed(c.quantity)});
        if (c.production != 0)
            typed.figures.push_back({cell::production, details_entry::typed(c.production)});
        build_up.push_back(typed);
    }
    ASSERT_NE(details_entry::enter_build_up(s, {0, "02", "E100"}, build_up), 0);
    tari.set_order("tari_n");
    pm.set_order("pmn");
    struct info_case
    {
        const char* name;
        bool setting, shown;
        std::vector<bool> checked;
        std::vector<std::string> built;
    };
    // Without a choice the element brings every component the list would offer.
    const std::vector<std::string> whole{"W E100", "T1/E100", "T3/E100", "T5/E100"};
    const info_case cases[] = {
        {"the first and the third entry checked",
         true,
         true,
         {true, false, true},
         {"W E100", "T1/E100", "T5/E100"}},
        {"none checked", true, true, {false, false, false}, {"W E100"}},
        {"the info list hidden", true, false, {true, true, true}, whole},
        {"the setting off", false, true, {true, true, true}, whole},
    };
    for (const info_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open({}, new_bestek_template, "info" + std::to_string(++opened_));
        app_->global->verkennerlistview = c.setting;
        tariff_tree source;
        source.alias = "TARI";
        source.caption_ = "Elementen";
        source.level = "02";
        source.tag = "     0E100";
        source.text = "E100 Samengesteld";
        source.info_shown = c.shown;
        source.info_checked = c.checked;
        go_row(w, "23", "01000200", 1);
        w.DragDrop(source, std::pair<int, int>{40, y_of(w, recno_of(w, "23", "01000200", 1))});
        EXPECT_EQ(built_up(table(w), "010002"), c.built);
        EXPECT_FALSE(app_->global->tarievenselectie);
        close_all();
    }
    app_->global->verkennerlistview = false;
    for (const char* alias : {"tari", "pm", "calcsets"})
        s.close(alias);
}

} // namespace

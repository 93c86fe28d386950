// Build-up lines added in the sheet of a real document window: a free work
// package, Ctrl+T's entry line in the number column with a typed tariff number (single
// layer and layered), Escape on the entry, and "Open element".

#include "../calc/typed_item_figures.h"
#include "../delivered_time_norms.h"
#include "command_window_fixture.h"

#include "app/shell/application.h"
#include "document/typed_cells.h"
#include "document/locals.h"
#include "grid/kolom.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/dbf_format.h"
#include "window/journal/undo.h"
#include "window/views/folding.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_calc_entry : public command_window_test
{
protected:
    tarnok::frmbestek& open_calc(const std::function<void(xbase::table&)>& more)
    {
        tarnok::frmbestek& w = open(more);
        // The switch shows the build-up lines.
        w.mychangefoldmode("CALC");
        return w;
    }
    // Makes the build-up line of that package and code the current screen line.
    void go_line(tarnok::frmbestek& w, const std::string& item, const std::string& package,
                 const std::string& number)
    {
        xbase::table& t = table(w);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == item + "CC" &&
                text::alltrim(t.get("wpakket").as_string()) == package &&
                text::alltrim(t.get("hoofdcode").as_string()) == number)
                break;
        ASSERT_FALSE(t.eof()) << package << " " << number;
        show_row(w, t.recno());
    }
    void type(tarnok::frmbestek& w, const char* digits)
    {
        for (const char* d = digits; *d; ++d)
            press(w, Qt::Key_0 + (*d - '0'), Qt::NoModifier, QString(QChar(*d)));
    }
    // Build-up lines typed in the window, as the cases' fixtures: Ctrl+M on the item's
    // text row or on a package's line adds a free package (000000001, …) below it, Ctrl+T
    // and a number typed on its entry line a line of that number, in the package of the
    // line it stands on (none on the item's row).
    void free_package(tarnok::frmbestek& w, const std::string& item, const std::string& after,
                      const std::string& number)
    {
        if (after.empty())
            go_row(w, "23", item + "00", 1);
        else
            go_line(w, item, after, number);
        press(w, Qt::Key_M, Qt::ControlModifier);
    }
    void typed_line(tarnok::frmbestek& w, const char* digits)
    {
        press(w, Qt::Key_T, Qt::ControlModifier);
        ASSERT_EQ(open_column(w), "postwerkpakket");
        type(w, digits);
        press(w, Qt::Key_Return);
    }
    // Item 010002 with free package 000000001 holding line 11 and 000000002 holding 12
    // (or, without `second_line`, empty).
    void two_packages(tarnok::frmbestek& w, bool second_line = true)
    {
        free_package(w, "010002", "", "");
        typed_line(w, "11");
        free_package(w, "010002", "000000001", "11");
        if (second_line) typed_line(w, "12");
    }
    std::string last_step(tarnok::frmbestek& w)
    {
        return w.journal()->caption(w.journal()->undonummer);
    }
    std::string open_column(tarnok::frmbestek& w)
    {
        const tarnok::sheet& g = *w.grid_sheet();
        if (g.invoerkolomnr < 1 || g.invoerkolomnr > g.kolomaantal) return {};
        return g.kolom[std::size_t(g.invoerkolomnr)]->id;
    }
};

// The key routing adds a free package on 13 with Ctrl; the keyboard gives that code with
// Ctrl+M, as Ctrl+Enter gives 10, the hard page break.
TEST_F(frmbestek_calc_entry, ctrl_m_numbers_free_packages_and_opens_the_text)
{
    tarnok::frmbestek& w = open_calc({});
    two_packages(w);
    ASSERT_EQ(build_up_lines(w, "010002"), (std::vector<std::string>{"000000001", "000000001 11",
                                                                     "000000002", "000000002 12"}));
    w.set_ischanged(false);
    go_row(w, "23", "01000100", 1);
    press(w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(build_up_lines(w, "010001"), std::vector<std::string>{"000000001"});
    EXPECT_EQ(open_column(w), "posttekst");
    EXPECT_EQ(last_step(w), "Werkpakket toevoegen");
    EXPECT_TRUE(w.ischanged());

    go_line(w, "010002", "000000001", "");
    press(w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(build_up_lines(w, "010002"),
              (std::vector<std::string>{"000000001", "000000001 11", "000000002", "000000003",
                                        "000000003 12"}));
    // The new package's head line is the one being described.
    xbase::table& t = table(w);
    EXPECT_EQ(text::alltrim(t.get("wpakket").as_string()), "000000002");
    EXPECT_EQ(text::alltrim(t.get("aard_regel").as_string()), "W");

    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(
        build_up_lines(w, "010002"),
        (std::vector<std::string>{"000000001", "000000001 11", "000000002", "000000002 12"}));
}

// Ctrl+Enter on an item's row of the estimate adds the free package as Ctrl+M does; on the
// same row outside the estimate it sets the hard page break.
TEST_F(frmbestek_calc_entry, ctrl_enter_adds_a_free_package_in_the_estimate_only)
{
    tarnok::frmbestek& w = open_calc({});
    go_row(w, "23", "01000100", 1);
    press(w, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(build_up_lines(w, "010001"), std::vector<std::string>{"000000001"});
    EXPECT_EQ(last_step(w), "Werkpakket toevoegen");

    w.mychangefoldmode("BSTK");
    go_row(w, "23", "01000200", 1);
    press(w, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(build_up_lines(w, "010002").empty());
    EXPECT_EQ(value_at(w, "2301000200", 1, "opmaakcode"), "1");
}

TEST_F(frmbestek_calc_entry, ctrl_t_takes_a_typed_tariff_into_the_current_work_package)
{
    tarnok::frmbestek& w = open_calc({});
    two_packages(w, false);
    go_row(w, "23", "01000200", 1);
    typed_line(w, "13");
    ASSERT_EQ(build_up_lines(w, "010002"),
              (std::vector<std::string>{"13", "000000001", "000000001 11", "000000002"}));
    go_line(w, "010002", "000000001", "11");
    press(w, Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(open_column(w), "postwerkpakket");
    type(w, "4711");
    press(w, Qt::Key_Return);
    EXPECT_EQ(build_up_lines(w, "010002"),
              (std::vector<std::string>{"13", "000000001", "000000001 11", "000000001 4711",
                                        "000000002"}));
    EXPECT_EQ(last_step(w), "Tarief 4711 toevoegen");
}

TEST_F(frmbestek_calc_entry, an_empty_or_escaped_entry_changes_nothing_and_returns)
{
    tarnok::frmbestek& w = open_calc({});
    free_package(w, "010002", "", "");
    typed_line(w, "11");
    go_line(w, "010002", "000000001", "11");
    typed_line(w, "12");
    const std::vector<std::string> before = build_up_lines(w, "010002");
    ASSERT_EQ(before, (std::vector<std::string>{"000000001", "000000001 11", "000000001 12"}));
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "empty Enter");
        go_line(w, "010002", "000000001", "11");
        const long here = table(w).recno();
        press(w, Qt::Key_T, Qt::ControlModifier);
        ASSERT_EQ(open_column(w), "postwerkpakket");
        if (escape) {
            type(w, "12");
            press(w, Qt::Key_Escape);
        } else {
            press(w, Qt::Key_Return);
        }
        EXPECT_EQ(build_up_lines(w, "010002"), before);
        EXPECT_EQ(table(w).recno(), here);
    }
}

TEST_F(frmbestek_calc_entry, ctrl_t_in_a_layered_item_adds_a_child_after_the_lines_below)
{
    // Each item a free package (Ctrl+M) with a line typed in it, made layered: the package
    // head on layer 0, its line on 1. In 010002 lines 4 and 5 typed under line 3 (layer 2)
    // and line 3 folded by its fold cell.
    tarnok::frmbestek& w = open_calc({});
    for (const char* item : {"010001", "010002"}) {
        free_package(w, item, "", "");
        typed_line(w, std::string_view(item) == "010001" ? "2" : "3");
    }
    w.calc_engine().converteernaarlagen(false);
    ASSERT_TRUE(w.window_locals().level);
    // The table was written anew: the view's filter is made on it again.
    w.scope();
    for (const char* number : {"4", "5"}) {
        go_line(w, "010002", "", "3");
        typed_line(w, number);
    }
    xbase::table& t = table(w);
    const auto line_field = [&t](const char* item, const char* number, const char* field) {
        // By record number: the folded lines are out of the view's filter.
        const xbase::position_guard keep(t);
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (text::alltrim(t.get("indicatief").as_string()) == std::string(item) + "CC" &&
                text::alltrim(t.get("hoofdcode").as_string()) == number)
                return t.get(field).as_number();
        }
        ADD_FAILURE() << item << " " << number;
        return -1.0;
    };
    go_line(w, "010002", "", "3");
    tarnok::views::fold_line(t);
    w.scope();
    for (const char* number : {"4", "5"}) {
        ASSERT_EQ(line_field("010002", number, "level"), 2) << number;
        ASSERT_EQ(line_field("010002", number, "verborgen"), 1) << number;
    }
    ASSERT_EQ(line_field("010002", "3", "status"), 2);
    ASSERT_EQ(line_field("010001", "2", "level"), 1);
    ASSERT_GT(line_field("010002", "5", "volgnr"), line_field("010002", "4", "volgnr"));
    struct layer_case
    {
        const char* item;
        const char* on;
        double volgnr;
    };
    // The child comes right after the last line below the line it is added to.
    const double after_2 = line_field("010001", "2", "volgnr") + 1,
                 after_5 = line_field("010002", "5", "volgnr") + 1;
    for (const layer_case& c :
         {layer_case{"010001", "2", after_2}, layer_case{"010002", "3", after_5}}) {
        SCOPED_TRACE(c.on);
        go_line(w, c.item, "", c.on);
        press(w, Qt::Key_T, Qt::ControlModifier);
        ASSERT_EQ(open_column(w), "postwerkpakket");
        type(w, "4711");
        press(w, Qt::Key_Return);
        bool found = false;
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == std::string(c.item) + "CC" &&
                text::alltrim(t.get("hoofdcode").as_string()) == "4711") {
                found = true;
                EXPECT_EQ(t.get("level").as_number(), 2);
                EXPECT_EQ(t.get("volgnr").as_number(), c.volgnr);
            }
        EXPECT_TRUE(found);
    }
    // The folded line was unfolded before its child came.
    for (t.go_top(); !t.eof(); t.skip())
        if (text::left(t.get("indicatief").as_string(), 6) == "010002" &&
            (text::alltrim(t.get("hoofdcode").as_string()) == "4" ||
             text::alltrim(t.get("hoofdcode").as_string()) == "5")) {
            EXPECT_EQ(t.get("verborgen").as_number(), 0);
        }
}

// The call the explorer's drop makes: the norm's production and quantity on the line, or
// the message and no change for an item in another unit.
TEST_F(frmbestek_calc_entry, an_imag_norm_through_the_window_prices_the_line_or_refuses_the_unit)
{
    // Delivered into a data folder of its own (the sample's stays as it is) and open as the
    // explorer leaves it once it has shown the norms.
    const fs::path folder = temp_ / "stam";
    fs::create_directories(folder);
    delivered_time_norms::deliver(folder, {{"12345AB", "Graafwerk", "STUK", 12}});
    tarnok::frmbestek& w = open_calc({});
    // Each item's unit and 30 typed into its columns, then line 11 with Ctrl+T.
    tarnok::typed_item_figures typed(app_->session(), w.name(), w.window_locals(),
                                     dynamic_cast<tarnok::calc&>(w.calc_engine()));
    for (auto [item, unit] : {std::pair{"010001", "st"}, std::pair{"010002", "m2"}}) {
        go_row(w, "23", std::string(item) + "00", 1);
        tarnok::document::store_unit(table(w), unit);
        typed.type_quantity(item, 30);
        go_row(w, "23", std::string(item) + "00", 1);
        typed_line(w, "11");
    }
    app_->session().open(folder / "imag.dbf", "imag").set_order("imag");
    app_->session().select(w.name());

    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);
    go_line(w, "010001", "", "11");
    run("gcStatehandler.execute2('calc.setimagtijdnorm(\"12345AB\")')");
    xbase::table& t = table(w);
    EXPECT_EQ(t.get("hoeveelhd").as_number(), 6);
    EXPECT_EQ(text::rtrim(t.get("prod_norm").as_string()), "   5.000");
    EXPECT_TRUE(script.questions.empty());

    go_line(w, "010002", "", "11");
    script.answer(ui::button::ok);
    run("gcStatehandler.execute2('calc.setimagtijdnorm(\"12345AB\")')");
    EXPECT_EQ(t.get("hoeveelhd").as_number(), 0);
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text,
              "Eenheden van imag-tijdnorm en bestekspost zijn niet gelijk");
    EXPECT_EQ(script.questions[0].code, 48);
}

TEST_F(frmbestek_calc_entry, open_element_names_the_package_or_the_tariff)
{
    std::vector<std::string> opened;
    app_->register_form("frmelementen2", [&opened](const std::vector<tarnok::form_argument>& a) {
        opened.push_back(commandbar::text_argument(a, 1));
        return nullptr;
    });
    tarnok::frmbestek& w = open_calc({});
    two_packages(w);
    go_line(w, "010002", "000000002", "");
    run("gcStatehandler.execute2('calc.openelement')");
    go_line(w, "010002", "000000002", "12");
    run("gcStatehandler.execute2('calc.openelement')");
    EXPECT_EQ(opened, (std::vector<std::string>{"000000002", "12"}));
}

} // namespace

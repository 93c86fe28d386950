#include "window/mouse/mouse_routing.h"

#include "../views/written_rows.h"

#include "document/fixed_document_host.h"
#include "platform/xbase/guard.h"

namespace {

using namespace views_test;
namespace mr = tarnok::mouserouting;

TEST(mouse_routing, a_press_goes_to_the_header_a_drag_a_selection_or_the_cell)
{
    using mr::press_action;
    struct case_
    {
        const char* name;
        mr::press p;
        press_action expected;
    };
    const case_ cases[] = {
        {"header", {1, 0, true}, press_action::border_test},
        {"right press in the header", {2, 0, true}, press_action::border_test},
        {"on the selection", {1, 0, false, true, true}, press_action::drag_selection},
        {"Ctrl on the selection", {1, 2, false, true, true}, press_action::toggle_select},
        {"Alt", {1, 4}, press_action::drag_item},
        {"Shift", {1, 1}, press_action::shift_select},
        {"Ctrl", {1, 2}, press_action::toggle_select},
        {"outside the selection", {1, 0, false, true, false}, press_action::clear_selection},
        {"a head row of the selection",
         {1, 0, false, true, false, true},
         press_action::clear_selection},
        {"right press outside the selection",
         {2, 0, false, true, false},
         press_action::cell_click},
        {"plain", {1, 0}, press_action::cell_click},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mr::on_press(c.p), c.expected) << c.name;
}

TEST(mouse_routing, a_border_drag_leaves_at_least_25_pixels_in_the_modules_list)
{
    const std::vector<int> lefts = {20, 120, 220};
    EXPECT_EQ(mr::border_column(116, lefts), 2);
    EXPECT_EQ(mr::border_column(119, lefts), 2);
    EXPECT_EQ(mr::border_column(120, lefts), 0);
    EXPECT_EQ(mr::border_column(115, lefts), 0);
    EXPECT_EQ(mr::border_column(217, lefts), 3);

    // Released 10 pixels right of the resized column's left edge.
    EXPECT_DOUBLE_EQ(mr::dragged_width(30, 20), 25.3);
    EXPECT_DOUBLE_EQ(mr::dragged_width(90, 20), 70.3);
    EXPECT_EQ(mr::with_width("|postprijs=80|postprijsindex=40", "postprijs", 25.3),
              "|postprijsindex=40|postprijs=25");
    EXPECT_EQ(mr::with_width("", "posthoeveelheid", 70.6), "|posthoeveelheid=71");

    xbase::session s;
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    tarnok::locals l(s, host, settings);
    EXPECT_EQ(mr::width_list(l, "CALC"), &l.kolommencalcbreedte);
    EXPECT_EQ(mr::width_list(l, "KEUR"), &l.kolommenkeurbreedte);
    EXPECT_EQ(mr::width_list(l, "PROJ"), nullptr);
}

TEST(mouse_routing, a_click_on_a_column_reaches_its_operation)
{
    using mr::cell_operation;
    struct case_
    {
        const char* id;
        int button;
        bool admin, booked;
        cell_operation expected;
    };
    const case_ cases[] = {
        {"posthoeveelheid", 2, false, false, cell_operation::quantity},
        {"inuitklappen", 1, false, false, cell_operation::fold_line},
        {"posttekst", 1, false, false, cell_operation::text_selection},
        {"postnr", 1, true, true, cell_operation::administration_remark},
        {"postnr", 1, true, false, cell_operation::start_cell},
        {"vgselect", 1, false, false, cell_operation::toggle_vgselect},
        {"postvast", 1, false, false, cell_operation::toggle_vast},
        {"kpklaar", 1, false, false, cell_operation::toggle_kpklaar},
        {"kpklaar", 2, false, false, cell_operation::start_cell},
        {"kpcontroleerbaar", 1, false, false, cell_operation::toggle_kpcontrole},
        {"tariefstam", 1, false, false, cell_operation::store_tariff},
        {"formversie", 2, false, false, cell_operation::version_picker},
        {"postdeficode", 1, false, false, cell_operation::deficode},
        {"postdeficode", 2, false, false, cell_operation::text_column_only},
        {"posteenheid", 1, false, false, cell_operation::start_cell},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mr::on_cell(c.id, c.button, c.admin, c.booked), c.expected)
            << c.id << " " << c.button;
}

class mouse_rows : public written_rows
{
protected:
    mouse_rows() : l(session_, host, settings) { l.s_tari_aut = true; }
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    tarnok::locals l;
};

row item_row(const char* name, const char* code, double regelnr,
             std::map<std::string, xbase::value> more = {})
{
    row r{{"bestekdeel", v("23")},
          {"indicatief", v(code)},
          {"regelnr", v(regelnr)},
          {"tekst", v(name)}};
    for (auto& [k, value] : more)
        r[k] = value;
    return r;
}

TEST_F(mouse_rows, the_quantity_cell_opens_the_formula_its_line_has)
{
    using mr::quantity_dialog;
    struct case_
    {
        const char* name;
        row line;
        int x;
        quantity_dialog expected;
    };
    const case_ cases[] = {
        {"build-up line with a formula", item_row("cc", "230010CC", 1, {{"formule", v("2*3")}}),
         50, quantity_dialog::formula_with_variables},
        {"build-up line without", item_row("cc", "230010CC", 1), 50, quantity_dialog::none},
        {"sub-item text with an own formula",
         item_row("sub", "23001100", 1, {{"excelname", v("=a*b")}}), 50,
         quantity_dialog::informative_formula},
        {"item with a linked quantity", item_row("post", "23001000", 1, {{"excelname", v("|1")}}),
         5, quantity_dialog::update_links},
        {"item link mark missed", item_row("post", "23001000", 1, {{"excelname", v("|1")}}), 12,
         quantity_dialog::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.close_all();
        xbase::table& t = make({c.line});
        EXPECT_EQ(mr::on_quantity(t, c.x), c.expected);
    }
}

TEST_F(mouse_rows, check_boxes_flip_their_group_and_done_stamps_the_clicked_row)
{
    auto fields = tarnok::document::document_fields();
    fields.push_back({"kpklaar", xbase::field_type::logical, 1, 0});
    fields.push_back({"kpuser", xbase::field_type::character, 25, 0});
    fields.push_back({"kpdatum", xbase::field_type::character, 10, 0});
    xbase::table& t = make({item_row("kp1", "230010KP", 1, {{"wpakket", v("1")}}),
                            item_row("kp1b", "230010KP", 2, {{"wpakket", v("1")}}),
                            item_row("kp2", "230010KP", 1, {{"wpakket", v("2")}}),
                            item_row("vg1", "230010VG", 1, {{"wpakket", v("1")}}),
                            item_row("vg1b", "230010VG", 2, {{"wpakket", v("1")}})},
                           fields);
    const auto today = text::date::from_ymd(2026, 12, 28);
    go_to(t, "kp1b");
    ASSERT_TRUE(mr::toggle_kpklaar(t, "ZP\\jansen", today));
    std::string out;
    for (t.go_top(); !t.eof(); t.skip())
        out += name(t) + (t.get("kpklaar").as_logical() ? "+" : "-") +
               text::rtrim(t.get("kpuser").as_string()) +
               text::rtrim(t.get("kpdatum").as_string()) + " ";
    EXPECT_EQ(out, "kp1+ kp1b+jansen28-12-2026 kp2- vg1- vg1b- ");
    go_to(t, "kp1b");
    mr::toggle_kpklaar(t, "ZP\\jansen", today);
    EXPECT_EQ(text::rtrim(t.get("kpuser").as_string()), "");
    EXPECT_EQ(name(t), "kp1b");

    go_to(t, "vg1");
    ASSERT_TRUE(mr::toggle_vgselect(t));
    std::set<std::string> selected;
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("vgselect").as_logical()) selected.insert(name(t));
    EXPECT_EQ(selected, (std::set<std::string>{"vg1", "vg1b"}));
    EXPECT_FALSE(mr::toggle_kpcontrole(t)) << "no kpcontrole field";
}

TEST_F(mouse_rows, shift_click_extends_an_item_selection_by_whole_groups)
{
    xbase::table& t = written({{"230010", "711010"}, {"230020", "711020"}, {"230030", "721010"}});
    const auto key = [](const xbase::table& x) {
        return x.key_value("zp1").as_string() + x.get("hoofdcode").as_string();
    };
    const auto marked = [&t] {
        std::set<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("selected").as_logical()) out.insert(code_line(t));
        return out;
    };
    go_to_line(t, "23002000", 0);
    std::string selstart = key(t), selend = selstart;
    t.set("selected", xbase::value(true));
    go_to_line(t, "23003000", 1);
    mr::extend_item_selection(t, selstart, selend, key);
    EXPECT_EQ(code_line(t), "23003000.1");
    // Each item with its text rows, sub-item rows and filler row.
    const std::set<std::string> b = {"23002000.0", "23002000.1", "23002010.1", "230020ZZ.99"};
    const std::set<std::string> c = {"23003000.0", "23003000.1", "23003012.1", "230030ZZ.99"};
    std::set<std::string> b_and_c = b;
    b_and_c.insert(c.begin(), c.end());
    EXPECT_EQ(marked(), b_and_c);

    go_to_line(t, "23001000", 1);
    mr::extend_item_selection(t, selstart, selend, key);
    std::set<std::string> all = b_and_c;
    all.insert(
        {"23001000.0", "23001000.1", "23001000.2", "23001010.1", "23001020.1", "230010ZZ.99"});
    EXPECT_EQ(marked(), all);
}

TEST_F(mouse_rows, a_double_click_adds_what_the_line_calls_for)
{
    using mr::double_click;
    struct case_
    {
        const char* name;
        row line;
        bool admin, v_isbestek;
        double_click expected;
    };
    const case_ cases[] = {
        {"paragraph of part 05 asks",
         {{"bestekdeel", v("05")}, {"indicatief", v("01")}, {"regelnr", v(1)}},
         false,
         true,
         double_click::ask_new_paragraph},
        {"part 10 without the bestek functions",
         {{"bestekdeel", v("10")}, {"indicatief", v("01")}, {"regelnr", v(1)}},
         false,
         false,
         double_click::back},
        {"plan paragraph without asking",
         {{"bestekdeel", v("42")}, {"indicatief", v("01")}, {"regelnr", v(1)}},
         false,
         true,
         double_click::new_paragraph},
        // Rows of kinds the calculation and the deficode columns write, and of parts the
        // test lays out alone.
        {"surcharge line", item_row("o", "230010CC", 1, {{"aard_regel", v("O")}}), false, true,
         double_click::surcharge_element},
        {"deficode choice", item_row("d", "23001000", 2, {{"defisel", v(2)}}), false, true,
         double_click::choose_deficode},
        {"provision",
         {{"bestekdeel", v("30")}, {"indicatief", v("01010100")}, {"regelnr", v(1)}},
         false,
         true,
         double_click::new_provision},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.close_all();
        xbase::table& t = make({c.line});
        EXPECT_EQ(mr::on_double_click(t, l, c.admin, c.v_isbestek), c.expected);
    }
    // An item as the catalogue insertion writes it.
    struct item_case
    {
        const char* code;
        double line;
        double_click expected;
    };
    const item_case item_cases[] = {
        {"23001000", 1, double_click::add_command},
        {"23001000", 2, double_click::nothing},
        {"230010ZZ", 99, double_click::add_command},
    };
    xbase::table& t = written({{"230010", "711010"}});
    for (const auto& c : item_cases) {
        SCOPED_TRACE(std::string(c.code) + "." + std::to_string(int(c.line)));
        go_to_line(t, c.code, c.line);
        EXPECT_EQ(mr::on_double_click(t, l, false, true), c.expected);
    }
    l.isreadonly = true;
    EXPECT_EQ(mr::on_double_click(session_.get("_BESTEK1"), l, false, true),
              double_click::nothing);
    l.isreadonly = false;
    l.s_versie = 2000;
    EXPECT_EQ(mr::paragraph_part("10", l), "11");
    l.s_versie = 2015;
    EXPECT_EQ(mr::paragraph_part("10", l), "10");
}

} // namespace

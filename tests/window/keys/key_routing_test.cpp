/*
 * Checks how a key press becomes an operation, and what some of those operations do to the row
 * under the caret. The first three tests hand the routing plain values and need no document. The
 * others write a document through the `line_commands` fixture, stand on one of its rows and call
 * the command directly, with the module, view and rights carried by the fixture's locals. A key
 * meant for the add command thus passes two stages, each tested apart: `dispatch` picks the action
 * from the key context, then `add_command_target` picks what is added from that context and the
 * locals. Most tests loop over a table of cases.
 */
#include "window/keys/key_routing.h"

#include "../../general_bestek_file.h"
#include "../views/written_rows.h"

#include "../../fixed_tariffs.h"
#include "document/fixed_document_host.h"

namespace {

using namespace views_test;
namespace kr = tarnok::keyrouting;
using kr::action;

// The key and the caret's line as the window hands them to the routing, its module and state
// left as a case sets them: the window copies them into this context from its settings, and
// the routing reads nothing else.
kr::key_context on(const char* part, const char* code, double regelnr, int key, int shift = 0)
{
    // Fields not assigned here keep the context's own defaults, so a case that depends on an
    // administration, a fold mode, a selection or an open new entry has to set it itself.
    kr::key_context k;
    k.bestekdeel = part;
    k.indicatief = code;
    k.regelnr = regelnr;
    k.code = key;
    k.shift = shift;
    return k;
}

// A code means nothing without its shift value and line. Code 13 is Enter with shift 0 and Ctrl+M
// with shift 2; code 4 is Right with shift 0 and Ctrl+D with shift 2. Code 2 with shift 2 is both
// Ctrl+B and Ctrl+Right, so the part decides: 05 toggles the format, 23 moves the caret unless the
// tariffs are fixed. The line code matters too: 23001000 is an item, while 23001 00, with a blank
// in sixth place, is a heading, and there Ctrl+D moves the caret instead of taking a price.
TEST(key_routing, each_key_reaches_the_operation_its_line_asks_for)
{
    struct case_
    {
        const char* name;
        kr::key_context k;
        action expected;
    };
    // Works on its own copy of the context and returns it. `change` has to take its parameter by
    // reference, as the cases do with `auto& k`; by value the change would be lost and the case
    // would test the plain context.
    const auto with = [](kr::key_context k, auto change) {
        change(k);
        return k;
    };
    // clang-format off
    const case_ cases[] = {
        {"Ctrl+B in part 05 toggles bold", on("05", "01", 1, 2, 2), action::format_toggle},
        {"Ctrl+Right in part 23 moves a word", on("23", "23001000", 1, 2, 2), action::move_caret},
        {"Ctrl+Right in a fixed estimate", with(on("23", "23001000", 1, 2, 2), [](auto& k) { k.tariffs_fixed = true; }), action::format_toggle},
        {"Ctrl+L on a text row of part 10", on("10", "01", 1, 12, 2), action::toggle_rule},
        {"Ctrl+L in part 23", on("23", "23001000", 1, 12, 2), action::none},
        {"Enter on a deficode choice", with(on("23", "23001000", 2, 13), [](auto& k) { k.defisel = 2; }), action::choose_deficode},
        {"Shift+Down extends", on("23", "23001000", 1, 50, 1), action::extend_selection},
        {"a brace in an item", on("23", "23001000", 1, '{'), action::none},
        {"a brace in part 10 is typed", on("10", "01", 1, '{'), action::type},
        {"Enter on an item head row adds an item", on("23", "23001000", 0, 13), action::add_item_or_dblclick},
        {"Enter on a provision head row", on("30", "01010100", 0, 13), action::add_item_or_dblclick},
        {"Enter on a head row under an administration", with(on("23", "23001000", 0, 13), [](auto& k) { k.administration = true; }), action::type},
        {"Enter on a filler row adds an item", on("23", "230010ZZ", 99, 13), action::add_item},
        {"Ctrl+Tab types a tab", on("23", "23001000", 1, 148, 2), action::type_tab},
        {"Tab in part 05 types a tab", on("05", "01", 1, 9), action::type_tab},
        {"Tab in part 23", on("23", "23001000", 1, 9), action::none},
        {"Escape", on("23", "23001000", 1, 27), action::type},
        {"Enter on a text row", on("23", "23001000", 1, 13), action::type},
        {"Enter on a tariff line in the estimate", with(on("23", "230010CC", 1, 13), [](auto& k) { k.fold_mode = "CALC"; }), action::add_tariff},
        {"Enter on a tariff line elsewhere", on("23", "230010CC", 1, 13), action::none},
        {"Enter on a work package line", with(on("23", "230010CC", 1, 13), [](auto& k) { k.aard_regel = "W"; }), action::type},
        {"a character", on("23", "23001000", 1, 'a'), action::type},
        {"Delete with a row selection", with(on("23", "23001000", 1, 147, 2), [](auto& k) { k.row_selection = true; }), action::delete_command},
        {"F2", on("23", "23001000", 1, -1), action::type},
        {"Ctrl+D on an item", on("23", "23001000", 1, 4, 2), action::take_price},
        {"Ctrl+D on a heading", on("23", "23001 00", 1, 4, 2), action::move_caret},
        {"Down", on("23", "23001000", 1, 24), action::move_caret},
        {"Down while a new entry is open", with(on("23", "23001000", 1, 24), [](auto& k) { k.new_entry_open = true; }), action::none},
        {"Left at column 1 of a new entry", with(on("23", "23001000", 1, 19), [](auto& k) { k.new_entry_open = k.caret_at_column_1 = true; }), action::none},
        {"Right in a new entry", with(on("23", "23001000", 1, 4), [](auto& k) { k.new_entry_open = true; }), action::move_caret},
        {"Insert", on("23", "23001000", 1, 22), action::toggle_insert},
        {"F5", on("23", "23001000", 1, -4), action::next_view},
        {"F3", on("23", "23001000", 1, -2), action::type},
        {"Ctrl+F3", on("23", "23001000", 1, 96, 2), action::type},
        {"F10", on("23", "23001000", 1, -9), action::none},
        {"Ctrl+M on an item", on("23", "23001000", 1, 13, 2), action::add_free_package},
        {"Ctrl+Enter on an item in the estimate", with(on("23", "23001000", 1, 10, 2), [](auto& k) { k.fold_mode = "CALC"; }), action::add_free_package},
        {"Ctrl+Enter on an item outside the estimate", on("23", "23001000", 1, 10, 2), action::page_break},
        {"Ctrl+Enter on a heading in the estimate", with(on("23", "23001 00", 1, 10, 2), [](auto& k) { k.fold_mode = "CALC"; }), action::page_break},
        {"Ctrl+Enter in part 30 of the estimate", with(on("30", "010203", 1, 10, 2), [](auto& k) { k.fold_mode = "CALC"; }), action::page_break},
        {"Ctrl+Insert", on("23", "23001000", 1, 146, 2), action::add_command},
        {"Ctrl+T in the estimate", with(on("23", "23001000", 1, 20, 2), [](auto& k) { k.fold_mode = "CALC"; }), action::add_tariff},
        {"Ctrl+W in the estimate", with(on("23", "23001000", 1, 23, 2), [](auto& k) { k.fold_mode = "CALC"; }), action::add_work_package},
        {"Ctrl+W outside the estimate", on("23", "23001000", 1, 23, 2), action::none},
        {"Ctrl+End in the estimate moves, not adds", with(on("23", "23001000", 1, kr::ctrl_end, 2), [](auto& k) { k.fold_mode = "CALC"; }), action::move_caret},
        {"Ctrl+End in a new entry", with(on("23", "23001000", 1, kr::ctrl_end, 2), [](auto& k) { k.new_entry_open = true; }), action::none},
        {"page break", on("05", "01", 1, 10, 2), action::page_break},
        {"Ctrl+Home goes to the caret, to part 05", on("23", "23001000", 1, kr::ctrl_home, 2), action::move_caret},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kr::dispatch(c.k), c.expected);
    }
    // One action on each side of the rule: adding an item ends the key, typing does not.
    EXPECT_TRUE(kr::ends_key(action::add_item));
    EXPECT_FALSE(kr::ends_key(action::type));
}

TEST(key_routing, tab_and_enter_leave_a_cell_and_a_row_selection_turns_delete_into_its_command)
{
    // The result -9 is the code that the table above lists as F10, which `dispatch` answers with
    // no action on an item line. Tab becomes -9 in part 23 but stays 9 in part 05, where
    // `dispatch` turns it into a typed tab.
    EXPECT_EQ(kr::leaving_code(13, false, false, "05"), -9);
    EXPECT_EQ(kr::leaving_code(13, true, true, "05"), -9);
    EXPECT_EQ(kr::leaving_code(13, true, false, "23"), 13);
    EXPECT_EQ(kr::leaving_code(9, true, false, "23"), -9);
    EXPECT_EQ(kr::leaving_code(9, true, false, "05"), 9);
    EXPECT_EQ(kr::leaving_code('a', false, false, "23"), 'a');

    struct case_
    {
        // The code and shift before the step; `code_after` and `shift_after` are what the step
        // must have left in the same two variables.
        int code, shift;
        bool clears;
        int code_after, shift_after;
    };
    // Delete (7, no shift) is rewritten to 147 with shift 2, the pair that the first test routes
    // to the delete command when rows are selected. Codes 24 and 18 pass unchanged and keep the
    // selection; a character or Right (4) passes unchanged too, but the step returns true for it.
    const case_ cases[] = {{7, 0, false, 147, 2},
                           {24, 0, false, 24, 0},
                           {18, 0, false, 18, 0},
                           {'a', 0, true, 'a', 0},
                           {4, 0, true, 4, 0}};
    for (const auto& c : cases) {
        // The step writes its answer into the code and shift it is given, so each case works on
        // variables of its own and the table stays const.
        int code = c.code, shift = c.shift;
        EXPECT_EQ(kr::row_selection_step(code, shift, true), c.clears) << c.code;
        EXPECT_EQ(code, c.code_after);
        EXPECT_EQ(shift, c.shift_after);
    }
    // Without a row selection Delete keeps its plain code, so it is not turned into the command.
    int code = 7, shift = 0;
    EXPECT_FALSE(kr::row_selection_step(code, shift, false));
    EXPECT_EQ(code, 7);
}

TEST(key_routing, format_codes_read_and_write_as_bit_sets)
{
    // "V" and "1" are read as bits 2 and 1, not by their character values, while "L" and a blank
    // hold no bits. Other codes tried here are read as the character's own value: char(6) gives 6,
    // that is bits 2 and 4 together. `format_char` is the way back, tested with 10 and with 0.
    EXPECT_EQ(kr::format_bits("V"), 2);
    EXPECT_EQ(kr::format_bits("1"), 1);
    EXPECT_EQ(kr::format_bits("L"), 0);
    EXPECT_EQ(kr::format_bits(" "), 0);
    EXPECT_EQ(kr::format_bits(std::string(1, char(6))), 6);
    EXPECT_EQ(kr::format_bits(kr::format_char(10)), 10);
    EXPECT_EQ(kr::format_bits(kr::format_char(0)), 0);
}

// The line commands' rules on a written document; their settings object stands for the
// window's (the rules read nothing else of the window): its module switched and its view
// chosen as the user does, a protected document opened as the general bestek file.
class line_commands : public written_rows
{
protected:
    // Members are initialised in the order they are declared, not in the order of this list, so
    // `l` has to stay declared after `host` and `settings`, which it is built from.
    line_commands() : l(session_, host, settings) {}
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    tarnok::locals l;
};

// A new paragraph of part 05 (head, title and text row) and a catalogue item.
void paragraph_and_item(tarnok::bestek_content& content)
{
    content.insertparagraaf("05");
    // The item number 230010 is found again in part 23 under the line code 23001000, the number
    // with 00 behind it.
    ASSERT_TRUE(content.insertbestekspost("230010", "711010", {}));
}

TEST_F(line_commands, ctrl_b_toggles_bold_in_a_paragraph)
{
    xbase::table& t = written(paragraph_and_item);
    struct case_
    {
        const char* part;
        const char* code;
        double line;
        bool toggles;
    };
    // The three rows of the paragraph all take the format, whether the line is 0 or 1; the item's
    // text row in part 23 does not.
    const case_ cases[] = {{"05", "01", 0, true},
                           {"05", "01000000", 0, true},
                           {"05", "01000000", 1, true},
                           {"23", "23001000", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "." + std::to_string(int(c.line)));
        go_to_line(t, c.code, c.line, c.part);
        // Kept because a refused toggle has to leave the row's code exactly as it was, whatever
        // the writer put there.
        const std::string before = t.get("opmaakcode").as_string();
        EXPECT_EQ(kr::toggle_format(t, 2), c.toggles);
        EXPECT_EQ(t.get("opmaakcode").as_string(), c.toggles ? "V" : before);
        // The second toggle takes the format off again and leaves a blank, not an empty code. On
        // the item row both calls return false.
        EXPECT_EQ(kr::toggle_format(t, 2), c.toggles);
        EXPECT_EQ(t.get("opmaakcode").as_string(), c.toggles ? " " : before);
    }
}

TEST_F(line_commands, ctrl_b_toggles_bits_in_a_plan)
{
    // The safety plan's documents as its generation takes them from the design-phase
    // template.
    xbase::table& t = written_by([](document_writers& w) {
        ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
        ASSERT_TRUE(w.content.invoegenvgplan(1));
    });
    // In part 44 the format is a set of independent bits, where part 05 held a single letter.
    // Argument 0 flips bit 2 and argument 1 flips bit 4, so the codes run 0, 2, 6 and then 4:
    // taking the first format off leaves the second in place.
    go_to_line(t, "01000000", 1, "44");
    ASSERT_EQ(kr::format_bits(t.get("opmaakcode").as_string()), 0);
    EXPECT_TRUE(kr::toggle_format(t, 0));
    EXPECT_EQ(kr::format_bits(t.get("opmaakcode").as_string()), 2);
    EXPECT_TRUE(kr::toggle_format(t, 1));
    EXPECT_EQ(kr::format_bits(t.get("opmaakcode").as_string()), 6);
    EXPECT_TRUE(kr::toggle_format(t, 0));
    EXPECT_EQ(kr::format_bits(t.get("opmaakcode").as_string()), 4);
}

TEST_F(line_commands, a_page_break_marks_the_second_row_of_the_paragraph)
{
    xbase::table& t = written(paragraph_and_item);
    go_to_line(t, "01000000", 1, "05");
    const long text_row = t.recno();
    // Starts as true so that the false checked below can only come from the call itself.
    bool skipped = true;
    // An empty result means the break was made; a refusal comes back as the message for the user.
    // The record has to be on the text row again afterwards, although the mark goes on another
    // row.
    EXPECT_EQ(kr::page_break(t, l, skipped), "");
    EXPECT_FALSE(skipped);
    EXPECT_EQ(t.recno(), text_row);
    // Lists each row of part 05 as code.line=format followed by a space, so a blank format shows
    // as two spaces. It walks the whole table and leaves the record at the end, which is why the
    // caret's row is sought again before the next command.
    const auto marks = [&t] {
        std::string out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "05")
                out += code_line(t) + "=" + t.get("opmaakcode").as_string() + " ";
        return out;
    };
    // The caret stood on 01000000.1, yet the mark "1" is on 01000000.0, the second row of the
    // paragraph.
    EXPECT_EQ(marks(), ".1=  01.0=  01000000.0=1 01000000.1=  ");
    go_to_line(t, "01000000", 1, "05");
    kr::page_break(t, l, skipped);
    // Asking for a break a second time on the same paragraph removes it.
    EXPECT_EQ(marks(), ".1=  01.0=  01000000.0=  01000000.1=  ");

    struct refusal
    {
        const char* why;
        std::function<void(tarnok::locals&)> set;
        const char* message;
    };
    // Declared before the cases because their lambdas hold it by reference, and its destructor
    // deletes the folder.
    QTemporaryDir folder;
    const refusal refusals[] = {
        {"the general bestek file, which opens protected",
         [&](tarnok::locals& x) {
             ASSERT_TRUE(opened_from_folder(x, t, folder.path().toStdString()));
         },
         "U heeft geen rechten om dit bestek te muteren."},
        {"fixed as \"Fixeren\" answered Yes fixes it",
         [&](tarnok::locals& x) {
             fix_tariffs(session_, host.name(), x, folder.path().toStdString());
         },
         "Dit bestek is gefixeerd."},
    };
    for (const auto& r : refusals) {
        // The host is given the document's alias before the locals are built on it. Each refusal
        // gets new locals, though all share the fixture's `settings` and the same document.
        host.alias = t.alias();
        tarnok::locals fresh(session_, host, settings);
        r.set(fresh);
        EXPECT_EQ(kr::page_break(t, fresh, skipped), r.message) << r.why;
    }
}

TEST_F(line_commands, no_page_break_in_the_bill_of_quantities)
{
    xbase::table& t = written({{"230010", "711010"}});
    go_to_line(t, "23001000", 1);
    ASSERT_TRUE(tarnok::views::set_view_flags(l, "inschrijfstaat"));
    bool skipped = false;
    EXPECT_EQ(kr::page_break(t, l, skipped),
              "In de inschrijvingsstaat kan geen harde pagina opgenomen worden.");
    // The refusal comes before anything is written: the row's format is still blank.
    EXPECT_EQ(t.get("opmaakcode").as_string(), " ");
}

TEST_F(line_commands, f5_steps_through_the_views)
{
    // The module switched to and the view chosen in the View menu, as the user does.
    struct case_
    {
        const char* mode;
        const char* view;
        bool risico, raam, keet;
        const char* next;
    };
    // The administration's views form a ring that passes through the risk view only when `risico`
    // is set; `raam` then selects the variant for it, and `keet` skips it even with both set. A
    // view outside the module's ring gives an empty name.
    const case_ cases[] = {
        {"BSTK", "hoofd- en deficodes", false, false, false, "inschrijfstaat"},
        {"BSTK", "inschrijfstaat", false, false, false, "hoofd- en deficodes"},
        {"ADMI", "inschrijfprijzen", false, false, false, "weekrapport"},
        {"ADMI", "weekrapport", false, false, false, "gewijzigde inschrijfprijzen"},
        {"ADMI", "gewijzigde inschrijfprijzen", true, false, false, "risicoregeling"},
        {"ADMI", "gewijzigde inschrijfprijzen", true, true, false, "risicoregeling raambestek"},
        {"ADMI", "gewijzigde inschrijfprijzen", true, true, true, "budgetten administratie"},
        {"ADMI", "risicoregeling", false, false, false, "budgetten administratie"},
        {"ADMI", "budgetten administratie", false, false, false, "admiwerkbeschrijvingen"},
        {"ADMI", "admiwerkbeschrijvingen", false, false, false, "inschrijfprijzen"},
        {"ADMI", "hoofd- en deficodes", false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.view);
        // The switch comes first because a module starts in a view of its own, which would replace
        // the one chosen.
        tarnok::views::switch_module(l, c.mode);
        ASSERT_TRUE(tarnok::views::set_view_flags(l, c.view));
        // The same locals serve every case, so both flags are assigned even when false; otherwise
        // a true from an earlier case would carry over. `keet` is not part of the locals and goes
        // in as an argument.
        l.admi_isrisico = c.risico;
        l.admi_isrisicoraam = c.raam;
        EXPECT_EQ(kr::next_view(l, c.keet), c.next);
    }
}

TEST_F(line_commands, add_adds_what_the_line_and_module_call_for)
{
    using kr::add_target;
    struct case_
    {
        const char* name;
        const char* part;
        const char* code;
        const char* mode;
        const char* view; // chosen after the switch; none: the view the module starts in
        // These reach the rule by two ways: `admin` is set in the key context, `keur` and `vg` in
        // the locals.
        bool admin, keur, vg;
        add_target target;
    };
    // An administration alone does not decide: in module ADMI the view chooses between a daily
    // report and a variation, while in BSTK the same item line adds nothing. In part 60 the line's
    // code selects the registration.
    const case_ cases[] = {
        {"variation form", "60", "1001", "BSTK", nullptr, false, false, false,
         add_target::registration_more_less},
        {"transfer form", "60", "4701", "BSTK", nullptr, false, false, false,
         add_target::registration_transfer},
        {"drawing list", "60", "7001", "BSTK", nullptr, false, false, false,
         add_target::registration_drawing},
        {"weekly report view", "23", "23001000", "ADMI", "weekrapport", true, false, false,
         add_target::daily_report},
        {"administration", "23", "23001000", "ADMI", "inschrijfprijzen", true, false, false,
         add_target::variation},
        {"running administration in the bestek", "23", "23001000", "BSTK", nullptr, true, false,
         false, add_target::nothing},
        {"inspection plan", "23", "23001000", "KEUR", nullptr, false, true, false,
         add_target::inspection_row},
        {"safety plan", "23", "23001000", "VGPL", nullptr, false, false, true,
         add_target::plan_row},
        {"an item", "23", "23001000", "BSTK", nullptr, false, false, false, add_target::item},
        {"a paragraph", "05", "01", "BSTK", nullptr, false, false, false, add_target::dblclick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Code 146 with shift 2 is Ctrl+Insert, which the first test routes to the add command.
        auto k = on(c.part, c.code, 1, 146, 2);
        k.administration = c.admin;
        tarnok::views::switch_module(l, c.mode);
        if (c.view) {
            ASSERT_TRUE(tarnok::views::set_view_flags(l, c.view));
        }
        l.iskeuringsplan = c.keur;
        l.isvgplan = c.vg;
        EXPECT_EQ(kr::add_command_target(k, l), c.target);
    }
}

} // namespace

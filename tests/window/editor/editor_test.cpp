#include "window/editor/editor.h"

#include "../../admin/administered_by_properties.h"
#include "../../fixed_tariffs.h"
#include "../../general_bestek_file.h"
#include "../views/written_rows.h"

#include "document/admi_check.h"
#include "document/admi_item_records.h"
#include "document/fixed_document_host.h"
#include "platform/xbase/dbf_format.h"

#include "recording_editor_host.h"

namespace {

using namespace views_test;
namespace keys = tarnok::keys;

using editor_test_support::recording_host;

class editor_test : public written_rows
{
protected:
    editor_test() : l(session_, doc_host, settings) {}

    // Types `key` on a one-row document with the fields given. Hand-made: a row with its
    // text in the plain column, as documents of older versions (up to 2005) store it; the
    // writers here store rich text.
    bool type(const row& r, int key, const std::function<void(recording_host&)>& setup = {})
    {
        session_.close_all();
        xbase::table& t = make({r});
        host = std::make_unique<recording_host>(t, l);
        if (setup) setup(*host);
        tarnok::editor edit(*host);
        return edit.invoer(key);
    }
    // Types `key` on line `line` of code `code` in part `part` (with `which`, the first such
    // row it accepts) of a new document opened as a window opens one, with paragraphs of
    // parts 05 and 32 and seven of part 11, a heading 2300, the catalogue item 230010 with
    // its offered deficodes shown, a contract variation of it, tariff T1 and tariff EL-1 of
    // set 3 and level 02 dropped on it and a risk of the safety plan, the tail item 929990
    // typed, and extra claims of 30 and 31 December 2026.
    // `settings_of`: the settings object the window hands the editor, the fixture's without.
    bool type_written(const char* part, const char* code, double line, int key,
                      const std::function<void(recording_host&)>& setup = {},
                      const std::function<bool(const xbase::table&)>& which = {},
                      tarnok::locals* settings_of = nullptr)
    {
        xbase::table& t = started_by(false, [](document_writers& w) {
            w.content.insertparagraaf("05");
            w.content.insertparagraaf("32");
            for (int n = 0; n < 7; ++n)
                w.content.insertparagraaf("11");
            ASSERT_TRUE(w.content.addtussenhoofd("2300"));
            ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
            const auto item = [&w] {
                EXPECT_TRUE(tarnok::document::seek_row(w.document(), "2323001000"));
                return w.document().recno();
            };
            w.show_deficodes(item());
            w.add_variation("230010");
            w.drop_tariff("230010", "T1", 1);
            w.drop_tariff_of("230010", 3, "02", "EL-1");
            w.add_risk(item());
            w.type_item_number("929990");
            for (const int day : {30, 31})
                w.add_claim(true, text::date::from_ymd(2026, 12, day));
        });
        go_to_line(t, code, line, part, which);
        host = std::make_unique<recording_host>(t, settings_of ? *settings_of : l);
        host->record = t.recno();
        if (setup) setup(*host);
        tarnok::editor edit(*host);
        return edit.invoer(key);
    }
    static row at(const char* part, const char* code, double regelnr, const char* tekst = "tekst",
                  std::map<std::string, xbase::value> more = {})
    {
        row r{{"bestekdeel", v(part)},
              {"indicatief", v(code)},
              {"regelnr", v(regelnr)},
              {"tekst", v(tekst)}};
        for (auto& [k, value] : more)
            r[k] = value;
        return r;
    }

    // The open document made definitive through the administration's properties, its
    // administration table (of a name of its own) beside it in the test's folder.
    xbase::table& made_definitive(tarnok::locals& of)
    {
        tarnok::fixed_document_host admi_host;
        admi_host.alias = "_BESTEK1";
        admi_host.temporary =
            dir_.filePath(QString("_admi%1").arg(++administrations_)).toStdString();
        tarnok::document_settings admi_settings;
        admi_settings.data_folder = SAMPLE_DATA_DIR;
        EXPECT_TRUE(administered(session_, admi_host, of, admi_settings, 2));
        EXPECT_TRUE(of.s_admin);
        xbase::table& a = session_.get("_BESTEK1admi");
        session_.select("_BESTEK1");
        return a;
    }

    tarnok::fixed_document_host doc_host;
    tarnok::document_settings settings;
    tarnok::locals l;
    int administrations_ = 0;
    std::unique_ptr<recording_host> host;
};

TEST_F(editor_test, keys_go_to_the_input_their_line_asks_for)
{
    struct case_
    {
        const char* name;
        // Where the key is typed: a row of the written document.
        const char* part;
        const char* code;
        double line;
        std::function<bool(const xbase::table&)> which; // of the rows with that line
        int key;
        std::function<void(recording_host&, tarnok::locals&)> setup;
        bool taken;
        const char* goes_to; // the first call to an input, or "" for none
    };
    const auto none = [](recording_host&, tarnok::locals&) {};
    QTemporaryDir general;
    const std::filesystem::path general_folder = general.path().toStdString();
    const case_ cases[] = {
        {"item text", "23", "23001000", 2, {}, 'a', none, true, "scm 97"},
        {"item text row 1 in the bill of quantities",
         "23",
         "23001000",
         1,
         {},
         'a',
         [](recording_host&, tarnok::locals& l) {
             ASSERT_TRUE(tarnok::views::set_view_flags(l, "inschrijfstaat"));
         },
         true,
         "scm 97"},
        {"title of a part 05 head row is upper case",
         "05",
         "01000000",
         0,
         {},
         'a',
         none,
         true,
         "scm 65"},
        {"enter in a head row moves on",
         "05",
         "01000000",
         0,
         {},
         keys::enter,
         none,
         true,
         "next line"},
        {"a heading's head row",
         "23",
         "2300  00",
         0,
         {},
         'a',
         [](recording_host&, tarnok::locals& l) {
             ASSERT_TRUE(tarnok::views::set_view_flags(l, "rompteksten"));
         },
         false,
         ""},
        {"item head row outside the skeleton view", "23", "23001000", 0, {}, 'a', none, false, ""},
        {"escape in the text column", "23", "23001000", 2, {}, keys::escape, none, false, ""},
        {"escape in a cell",
         "23",
         "23001000",
         2,
         {},
         keys::escape,
         [](recording_host& h, tarnok::locals&) { h.text_column = false; },
         true,
         "sheet 27"},
        {"F3 goes to the cell input anywhere",
         "23",
         "23001000",
         2,
         {},
         keys::f3,
         none,
         true,
         "sheet -2"},
        {"part 22", "22", "", 0, {}, 'a', none, false, ""},
        {"filler row", "23", "230010ZZ", 99, {}, 'a', none, false, ""},
        {"safety row outside the safety plan", "23", "230010VG", 1, {}, 'a', none, false, ""},
        {"safety row in the safety plan",
         "23",
         "230010VG",
         1,
         {},
         'a',
         [](recording_host&, tarnok::locals& l) { tarnok::views::switch_module(l, "VGPL"); },
         true,
         "scm 97"},
        {"tariff line title", "23", "230010CC", 1, {}, 'a', none, true, "scm 97"},
        {"protected tariff text",
         "23",
         "230010CC",
         1,
         {},
         'a',
         [](recording_host& h, tarnok::locals&) {
             h.sw.istarieftekstnietaanpassen = true;
             h.data.known = true;
         },
         false,
         ""},
        {"deficode not chosen", "23", "23001010", 1,
         [](const xbase::table& t) { return t.get("defisel").as_number() == 2; }, 'a', none, false,
         ""},
        {"deficode chosen", "23", "23001010", 1,
         [](const xbase::table& t) { return t.get("defisel").as_number() != 2; }, 'a', none, true,
         "scm 97"},
        {"the budget total row", "23", "92999000", 1, {}, 'a', none, false, ""},
        {"standard paragraph title of part 11", "11", "05000000", 0, {}, 'a', none, false, ""},
        {"own paragraph title of part 11", "11", "07000000", 0, {}, 'a', none, true, "scm 65"},
        // Protected as the start protects the general bestek file.
        {"read-only document",
         "05",
         "01000000",
         0,
         {},
         keys::enter,
         [&](recording_host& h, tarnok::locals& l) {
             ASSERT_TRUE(opened_from_folder(l, h.document(), general_folder));
         },
         false,
         ""},
        {"fixed tariffs in the bestek",
         "23",
         "23001000",
         2,
         {},
         'a',
         [&](recording_host& h, tarnok::locals& l) {
             fix_tariffs(session_, h.document().alias(), l, general_folder);
         },
         false,
         ""},
        {"a closed billing period",
         "27",
         "26123100",
         1,
         {},
         'a',
         [](recording_host& h, tarnok::locals&) { h.admi.locked = "20261231"; },
         false,
         ""},
        {"an open billing period",
         "27",
         "26123000",
         1,
         {},
         'a',
         [](recording_host& h, tarnok::locals&) { h.admi.locked = "20261231"; },
         true,
         "scm 97"},
        {"a new entry passes the line rules",
         "23",
         "230010ZZ",
         99,
         {},
         'a',
         [](recording_host& h, tarnok::locals&) { h.new_entry = true; },
         true,
         "scm 97"},
        {"typing under an active administration is passed over",
         "23",
         "23001000",
         2,
         {},
         'a',
         [this](recording_host&, tarnok::locals& l) { made_definitive(l); },
         true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case types on a new document with a settings object of its own (the editor has
        // no window of its own), in the state a new document opens in: the bestek module,
        // prices following the tariffs.
        tarnok::locals opened(session_, doc_host, settings);
        const auto setup = [&](recording_host& h) { c.setup(h, opened); };
        const bool taken = type_written(c.part, c.code, c.line, c.key, setup, c.which, &opened);
        EXPECT_EQ(taken, c.taken);
        std::string first;
        for (const auto& call : host->calls)
            if (call.starts_with("scm") || call.starts_with("sheet") || call == "next line") {
                first = call;
                break;
            }
        EXPECT_EQ(first, c.goes_to);
        if (!c.taken) {
            EXPECT_FALSE(host->changed);
        }
    }

    // Hand-made: a text row of part 22, as only another party's RAW file brings one; the
    // opener writes the part's title rows alone.
    EXPECT_FALSE(type(at("22", "01", 1), 'a'));
    EXPECT_FALSE(host->changed);
}

// The administration's periods, its booked variations and the master data's elements are
// asked of the window's own objects: what they answer decides.
TEST_F(editor_test, the_administration_and_the_master_data_decide_through_their_interfaces)
{
    EXPECT_FALSE(type_written("27", "26123100", 1, 'a',
                              [](recording_host& h) { h.admi.locked = "20261231"; }));
    EXPECT_EQ(host->admi.asked, std::vector<std::string>{"20261231 notalk"});

    const auto el_1 = [](const xbase::table& t) {
        return text::rtrim(t.get("hoofdcode").as_string()) == "EL-1";
    };
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known);
        EXPECT_EQ(type_written(
                      "23", "230010CC", 1, 'a',
                      [&](recording_host& h) {
                          h.sw.istarieftekstnietaanpassen = true;
                          h.data.known = known;
                      },
                      el_1),
                  !known);
        EXPECT_EQ(host->data.asked, std::vector<std::string>{"3|02|EL-1"});
    }

    // A variation item in the administration: production booked on it keeps its text. The
    // module switched to as the user switches, the administration made definitive through
    // its properties.
    tarnok::views::switch_module(l, "ADMI");
    // Production as the day column books it: a quantity on a report date, or one booked and
    // cleared again.
    const text::date day = text::date::from_ymd(2024, 3, 14);
    struct booking
    {
        const char* why;
        const char* versie_rb; // of the item booked on; none: the window hands no table
        std::vector<double> quantities;
        bool taken;
    };
    const booking bookings[] = {
        {"production booked on the variation", "*", {12.5}, false},
        {"the variation without production", "*", {12.5, 0}, true},
        {"production on the item, not its variation", "", {12.5}, true},
        {"no administration table", nullptr, {}, true},
    };
    for (const auto& b : bookings) {
        SCOPED_TRACE(b.why);
        const bool taken = type_written(
            "23", "23001000", 1, 'a',
            [&](recording_host& h) {
                xbase::table& a = made_definitive(l);
                if (!b.versie_rb) return;
                for (double q : b.quantities)
                    tarnok::document::store_day_quantity(a, {"230010", b.versie_rb}, day, q);
                session_.select("_BESTEK1");
                h.admi_rows = &a;
            },
            [](const xbase::table& t) { return t.get("versie_rb").as_string() == "*"; });
        EXPECT_EQ(taken, b.taken);
    }
}

TEST_F(editor_test, a_refused_key_drops_its_undo_step_and_flags_nothing)
{
    EXPECT_FALSE(type_written("23", "23001000", 2, keys::escape));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"INTYPEN 2323001000", "drop"}));
    EXPECT_FALSE(host->changed);

    EXPECT_TRUE(type_written("23", "23001000", 2, 'x'));
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"INTYPEN 2323001000", "scm 120", "column changed"}));
    EXPECT_TRUE(host->changed);
}

TEST_F(editor_test, typing_is_refused_outside_the_fill_in_fields)
{
    std::string allowed;
    for (int column = 1; column <= 14; ++column)
        allowed += type(at("23", "23001000", 2, "ab{cd}ef{gh}"), 'x',
                        [column](recording_host& h) { h.column = column; })
                       ? '+'
                       : '-';
    EXPECT_EQ(allowed, "---+++---+++++");
}

TEST_F(editor_test, a_pending_selection_is_deleted_first_and_delete_is_used_up)
{
    const row free_text = at("23", "23001000", 2, "abcdefgh", {{"aard_regel", v("9")}});
    const auto selection = [](recording_host& h) {
        tarnok::editor probe(h);
        h.sel = {probe.getkey(), probe.getkey(), 2, 5};
    };
    EXPECT_TRUE(type(free_text, keys::del, selection));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"step Selectie wissen", "WISTEKST 23230010",
                                                     "scm -1", "column changed"}));
    EXPECT_EQ(host->document().get("tekst").as_string().substr(0, 6), "aefgh\n");
    EXPECT_FALSE(host->sel.pending());

    EXPECT_TRUE(type(free_text, 'q', selection));
    EXPECT_EQ(host->calls.front(), "step Selectie vervangen");
    EXPECT_EQ(host->calls[2], "scm -1");
    EXPECT_EQ(host->calls[3], "scm 113");
}

TEST_F(editor_test, the_risk_table_marker_goes_whole_or_not_at_all)
{
    const std::string tekst = "ab<<risico-tabel>>cd"; // the marker from column 3
    EXPECT_TRUE(type(at("44", "01010101", 1, tekst.c_str()), keys::backspace,
                     [](recording_host& h) { h.column = 3 + 16; }));
    EXPECT_EQ(text::rtrim(host->document().get("tekst").as_string()), "abcd");
    EXPECT_EQ(host->column, 3);

    EXPECT_FALSE(type(at("44", "01010101", 1, tekst.c_str()), 'x',
                      [](recording_host& h) { h.column = 3 + 5; }));
    EXPECT_EQ(text::rtrim(host->document().get("tekst").as_string()), tekst);

    // Protected as the start protects the general bestek file.
    QTemporaryDir general;
    EXPECT_FALSE(
        type(at("44", "01010101", 1, tekst.c_str()), keys::backspace, [&](recording_host& h) {
            h.column = 3 + 16;
            ASSERT_TRUE(opened_from_folder(l, h.document(), general.path().toStdString()));
        }));
    EXPECT_EQ(text::rtrim(host->document().get("tekst").as_string()), tekst);
}

TEST_F(editor_test, an_at_sign_in_column_one_shows_the_instructions_outside_items)
{
    EXPECT_TRUE(type_written("32", "01000000", 1, '@'));
    EXPECT_EQ(host->calls[1], "view Aanwijzingen CROW");
    EXPECT_EQ(host->calls[2], "scm 64");

    EXPECT_TRUE(type_written("23", "23001000", 2, '@'));
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "view Aanwijzingen CROW"), 0);
}

} // namespace

// Tariffs and elements another program puts on the clipboard as XML, pasted into a real
// document window as build-up lines of the item at the caret, and undone.
#include "clipboard_window_fixture.h"

#include "app/datafolder/temp_tables.h"
#include "app/settings/rawglobals.h"
#include "menus/statusbar.h"
#include "platform/ui/clipboard/clipboard.h"
#include "window/journal/undo.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace window_test;

// A tariff's columns as the other program writes them.
std::string tariff_cols(const std::string& number, const std::string& text,
                        const std::string& unit, const std::string& price)
{
    // An empty number leaves the o4 column out altogether instead of writing an empty one. Values
    // go in unescaped, so a caller can pass markup on purpose: "&e;" reaches the parser as an
    // entity reference.
    std::string out;
    if (!number.empty()) out += "<tariefCol id=\"o4\">" + number + "</tariefCol>";
    return out + "<tariefCol id=\"o5\">" + text + "</tariefCol><tariefCol id=\"o6\">" + unit +
           "</tariefCol><tariefCol id=\"o7\">" + price + "</tariefCol>";
}

// `tariffs` is ready-made XML set after elementInfo; an empty string gives an element without any
// tariff part. The columns are marked with nr here and with id in tariff_cols(), while the values
// o1, o2 and so on are what tells them apart.
std::string element(const std::string& number, const std::string& description,
                    const std::string& unit, const std::string& tariffs)
{
    return "<element><elementInfo><elemCol nr=\"o1\">" + number + "</elemCol><elemCol nr=\"o2\">" +
           description + "</elemCol><elemCol nr=\"o3\">" + unit + "</elemCol></elementInfo>" +
           tariffs + "</element>";
}

// A plain pointer, so each use wraps it in std::string before the first +; two character pointers
// cannot be added.
const char* const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Every live row of item 010001's build-up as "key/line code|package|text|unit|price|norm|kind".
std::vector<std::string> lines_of(xbase::table& t)
{
    // Taken before the filter, the order and the current row are changed below.
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order("zp1");
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        // The key is trimmed first, as trailing blanks would defeat ends_with(). The test is on
        // part 23 and the CC ending only, not on the item, but the key opens each string, so a
        // line that landed under another item shows up as a difference.
        if (text::alltrim(t.get("bestekdeel").as_string()) != "23" || !key.ends_with("CC"))
            continue;
        // %g drops trailing zeros, so 12,50 in the XML is expected as 12.5 and a missing price as
        // 0; std::to_string would give 12.500000.
        char price[32];
        std::snprintf(price, sizeof price, "%g", t.get("prijs").as_number());
        // Trimming takes the padding but leaves a closing newline, which is why the expected
        // description pieces end in "\n".
        out.push_back(key + "/" + std::to_string(int(t.get("regelnr").as_number())) + " " +
                      text::rtrim(t.get("hoofdcode").as_string()) + "|" +
                      text::rtrim(t.get("wpakket").as_string()) + "|" +
                      text::rtrim(t.get("tekst").as_string()) + "|" +
                      text::rtrim(t.get("eenheid").as_string()) + "|" + std::string(price) + "|" +
                      text::rtrim(t.get("prod_norm").as_string()) + "|" +
                      text::rtrim(t.get("aard_regel").as_string()));
    }
    return out;
}

// Every live row of every part with the fields a paste touches.
std::vector<std::string> all_rows(xbase::table& t)
{
    // Used to compare two snapshots of one table, before and after, so the fields that form the
    // key stay untrimmed. The fixed order makes the vectors comparable row by row.
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order("zp1");
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip())
        out.push_back(t.get("bestekdeel").as_string() + t.get("indicatief").as_string() + "/" +
                      std::to_string(t.get("regelnr").as_number()) + " " +
                      text::rtrim(t.get("hoofdcode").as_string()) + "|" +
                      text::rtrim(t.get("wpakket").as_string()) + "|" +
                      text::rtrim(t.get("tekst").as_string()) + "|" +
                      std::to_string(t.get("hoeveelhd").as_number()));
    return out;
}

// The tests call open_target(), then go_row() to choose the receiving row, then paste(), and only
// then read the table; the paste works on whichever row is current.
class frmbestek_paste_xml : public clipboard_window_test
{
protected:
    tarnok::frmbestek& open_target()
    {
        // Heading 01 as the new-heading command adds it.
        return open_written([](tarnok::bestek_content& c, xbase::table&) {
            // ASSERT_TRUE needs a function returning void, which this lambda is; on failure it
            // leaves the lambda only, not the test that called open_target().
            ASSERT_TRUE(c.addtussenhoofd("01"));
        });
    }
    void paste(const std::string& xml)
    {
        // The clipboard must be filled before the command runs, since the command reads it.
        ui::clipboard::set_text(xml);
        run("gcStatehandler.execute2('paste')");
    }
};

// 131 characters with blanks: pieces cut after the last blank within 50.
const std::string long_description =
    "Leveren en aanbrengen van betonstraatstenen in keperverband op een zandbed van "
    "vijf centimeter dik inclusief het afvoeren van afval";

// Each case gets its own window. An empty `lines` means the text must be refused: no row changes
// and no undo step is added. Otherwise the lines must match, and a single undo must bring back the
// first snapshot.
TEST_F(frmbestek_paste_xml, each_text_gives_its_lines_under_the_current_item)
{
    struct xml_case
    {
        const char* name;
        std::string xml;
        std::vector<std::string> lines;
    };
    // The pieces are 47, 48 and 36 characters long, 131 together. The first stops at 47 because
    // "keperverband" would run past 50; the blank at the cut stays with the piece before it.
    const std::string piece1 = "Leveren en aanbrengen van betonstraatstenen in ";
    const std::string piece2 = "keperverband op een zandbed van vijf centimeter ";
    const std::string piece3 = "dik inclusief het afvoeren van afval";
    ASSERT_EQ(text::len(long_description), 131);
    const xml_case cases[] = {
        {"two tariffs, one without a number, the price with a decimal comma",
         std::string(head) + "<lijst><tarief><info>" +
             tariff_cols("T100", "Graafmachine", "uur", "12,50") +
             "</info></tarief><tarief><info>" + tariff_cols("", "Zonder nummer", "st", "3") +
             "</info></tarief></lijst>",
         {"010001CC/1 T100||Graafmachine|uur|12.5||"}},
        {"an element: its description in pieces, the unit on the first, then its tariffs",
         std::string(head) + "<lijst>" +
             element("E12", long_description, "m2",
                     "<tarieven><tariefInfo>" + tariff_cols("T200", "Stenen", "m2", "1,5") +
                         "<koppelInfo><koppelCol x=\"o8\">0,25</koppelCol></koppelInfo>"
                         "</tariefInfo><tariefInfo>" +
                         tariff_cols("T300", "Zand", "m3", "") + "</tariefInfo></tarieven>") +
             "</lijst>",
         {"010001CC/1 |E12|" + piece1 + "\n|m2|0||W", "010001CC/2 |E12|" + piece2 + "\n||0||W",
          "010001CC/3 |E12|" + piece3 + "\n||0||W", "010001CC/1 T200|E12|Stenen|m2|1.5|0.25|",
          "010001CC/1 T300|E12|Zand|m3|0||"}},
        {"elements without tariffs give their descriptions only; no blank, cut at 50",
         std::string(head) + "<lijst>" + element("E13", "Kort", "st", "") +
             element("E14", std::string(60, 'x'), "", "") + "</lijst>",
         {"010001CC/1 |E13|Kort\n|st|0||W", "010001CC/1 |E14|" + std::string(50, 'x') + "||0||W",
          "010001CC/2 |E14|" + std::string(10, 'x') + "\n||0||W"}},
        {"a column given twice takes its last value; other attribute values are ignored",
         std::string(head) +
             "<lijst><tarief><info><tariefCol a=\"o4\">T1</tariefCol><tariefCol a=\"o4\">T2"
             "</tariefCol><tariefCol a=\"o9\">weg</tariefCol><tariefCol a=\"o5\">Tekst"
             "</tariefCol></info></tarief></lijst>",
         {"010001CC/1 T2||Tekst||0||"}},
        {"a first child spelled Tarief is a tariff list, but its entries are sought as tarief",
         std::string(head) + "<lijst><Tarief><info>" + tariff_cols("T100", "X", "uur", "1") +
             "</info></Tarief></lijst>",
         {}},
        {"another first child adds nothing",
         std::string(head) + "<lijst><iets/><tarief><info>" + tariff_cols("T1", "X", "u", "1") +
             "</info></tarief></lijst>",
         {}},
        {"not well-formed", std::string(head) + "<lijst><tarief>", {}},
        {"an empty document element", std::string(head) + "<lijst/>", {}},
        {"a document type is refused, its entity never read",
         std::string(head) + "<!DOCTYPE lijst [<!ENTITY e \"T9\">]><lijst><tarief><info>" +
             tariff_cols("&e;", "X", "u", "1") + "</info></tarief></lijst>",
         {}},
    };
    for (const xml_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open_target();
        // Taken after opening, so the heading that open_target() adds is part of the state undo
        // must return to.
        const auto before = all_rows(table(w));
        const int steps = w.journal()->undolaatste;
        // The caret stands on key 01000100, while the pasted lines are expected under 010001CC:
        // the same six characters with another ending.
        go_row(w, "23", "01000100", 1);
        paste(c.xml);
        // EXPECT rather than ASSERT from here on, so that a failing case still reaches close_all()
        // and the next one starts from a closed window.
        EXPECT_EQ(lines_of(table(w)), c.lines);
        if (c.lines.empty()) {
            EXPECT_EQ(all_rows(table(w)), before);
            EXPECT_EQ(w.journal()->undolaatste, steps);
        } else {
            EXPECT_EQ(w.journal()->caption(w.journal()->undolaatste), "Plakken");
            // The paste is one step; undo gives the document as it was.
            run("gcStatehandler.execute2('undo.maakongedaan')");
            EXPECT_EQ(all_rows(table(w)), before);
        }
        // The window's switches are given back.
        EXPECT_FALSE(w.ispostenkopieren);
        close_all();
    }
}

TEST_F(frmbestek_paste_xml, a_row_that_is_no_full_item_takes_nothing)
{
    const std::string xml = std::string(head) + "<lijst><tarief><info>" +
                            tariff_cols("T100", "Graafmachine", "uur", "12") +
                            "</info></tarief></lijst>";
    struct place
    {
        const char* part;
        const char* code;
        double line;
    };
    // The first place is the heading row, whose item digits are blank; the second has a full code
    // but lies in part 21.
    for (const place p : {place{"23", "01    00", 1}, place{"21", "01000000", 1}}) {
        SCOPED_TRACE(p.code);
        tarnok::frmbestek& w = open_target();
        const auto before = all_rows(table(w));
        go_row(w, p.part, p.code, p.line);
        paste(xml);
        EXPECT_EQ(all_rows(table(w)), before);
        // The window is new, so the count of undo steps has to be still at zero.
        EXPECT_EQ(w.journal()->undolaatste, 0);
        close_all();
    }
}

// A tariff number of 22 characters is kept and one of 23 is dropped; an element number of 13 is
// dropped too. The remaining element and tariff are pasted as usual, and the status bar counts
// both kinds together, hence 2.
TEST_F(frmbestek_paste_xml, a_number_too_long_for_its_field_is_left_out_and_said)
{
    tarnok::frmbestek& w = open_target();
    go_row(w, "23", "01000100", 1);
    const std::string too_long_tariff(23, '7');
    const std::string too_long_element(13, 'E');
    paste(std::string(head) + "<lijst>" + element(too_long_element, "Weg", "st", "") +
          element("E1", "Blijft", "st",
                  "<tarieven><tariefInfo>" + tariff_cols(too_long_tariff, "Weg", "u", "1") +
                      "</tariefInfo><tariefInfo>" +
                      tariff_cols(std::string(22, '8'), "Past", "u", "2") +
                      "</tariefInfo></tarieven>") +
          "</lijst>");
    EXPECT_EQ(lines_of(table(w)),
              (std::vector<std::string>{"010001CC/1 |E1|Blijft\n|st|0||W",
                                        "010001CC/1 " + std::string(22, '8') + "|E1|Past|u|2||"}));
    tarnok::statusbar& bar = *menus_->status();
    EXPECT_EQ(bar.panel_text(bar.panelplaats).toStdString(), "Niet geplakt, nummer te lang: 2");
}

// Both values are tried, because with one alone a paste that always left the setting at that value
// would pass.
TEST_F(frmbestek_paste_xml, the_surcharge_setting_has_its_former_value_afterwards)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        start_with_settings({.options = {{"kopierenmetopslag", xbase::value(on)}}});
        tarnok::frmbestek& w = open_target();
        // Makes sure the setting was really taken over at the start; otherwise the last check
        // would compare against a value that never applied.
        ASSERT_EQ(app_->global->kopierenmetopslag, on);
        go_row(w, "23", "01000100", 1);
        paste(std::string(head) + "<lijst><tarief><info>" +
              tariff_cols("T100", "Graafmachine", "uur", "12") + "</info></tarief></lijst>");
        // Shows that the paste did its work; an unchanged setting after a refused paste would
        // prove nothing.
        EXPECT_EQ(lines_of(table(w)).size(), 1u);
        EXPECT_EQ(app_->global->kopierenmetopslag, on);
        close_all();
    }
}

} // namespace

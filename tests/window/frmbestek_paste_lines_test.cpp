// Build-up lines, inspection-plan rows and tariffs pasted into a real document window
// from rows a caller prepared in the program's clipboard table: the item at the caret
// takes them, numbered work packages make room, quantities follow the receiving item,
// plan rows take the next number of their code, a tariff in the list is overwritten
// only after Yes, and one undo restores the document.
#include "clipboard_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"

#include "app/datafolder/temp_tables.h"
#include "app/settings/rawglobals.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

using namespace window_test;

// A prepared row: part, key, line, main code, work package, kind, quantity, tariff
// quantity, the quantity of the item it came from.
struct line_row
{
    const char* part;
    const char* key;
    double line;
    const char* code = "";
    const char* package = "";
    const char* kind = "";
    double quantity = 0;
    double tariff_quantity = 0;
    double from_quantity = 0;
};

void add_lines(xbase::table& t, const std::vector<line_row>& rows)
{
    for (const line_row& r : rows) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string(r.part)));
        t.set("indicatief", xbase::value(std::string(r.key)));
        t.set("regelnr", xbase::value(r.line));
        t.set("hoofdcode", xbase::value(std::string(r.code)));
        t.set("wpakket", xbase::value(std::string(r.package)));
        t.set("aard_regel", xbase::value(std::string(r.kind)));
        t.set("hoeveelhd", xbase::value(r.quantity));
        t.set("hvrtarief", xbase::value(r.tariff_quantity));
        if (t.has_field("hvrvp")) t.set("hvrvp", xbase::value(r.from_quantity));
    }
}

class frmbestek_paste_lines : public clipboard_window_test
{
protected:
    // Item 010001 of quantity 25 with the rows given.
    tarnok::frmbestek& open_with(const std::vector<line_row>& rows)
    {
        return open([&rows](xbase::table& t) {
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == "01000100")
                    t.set("hoeveelhd", xbase::value(25.0));
            add_lines(t, rows);
        });
    }
    // The rows put in the program's clipboard table as a caller prepares them, with the
    // quantity of the item they came from, and pasted.
    bool paste(tarnok::frmbestek& w, const std::vector<line_row>& rows)
    {
        xbase::session& s = app_->session();
        tarnok::delrawcopytemp(&s);
        std::vector<xbase::field_def> fields = table(w).fields();
        fields.push_back({"hvrvp", xbase::field_type::numeric, 12, 3});
        xbase::table::create(tarnok::_rawcopytemp + ".dbf", fields);
        add_lines(s.open(tarnok::_rawcopytemp + ".dbf", "_rawcopytemp"), rows);
        s.select(w.name());
        w.ispostenkopieren = true;
        const bool pasted = w.paste();
        w.ispostenkopieren = false;
        return pasted;
    }
    // The live rows of the item's build-up (or of part 80) as "key/line code package
    // quantity tariff-quantity".
    std::vector<std::string> rows_of(tarnok::frmbestek& w, const std::string& prefix)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        std::vector<std::string> out;
        auto n = [](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", v);
            return std::string(b);
        };
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (!(text::alltrim(t.get("bestekdeel").as_string()) + key).starts_with(prefix))
                continue;
            out.push_back(key + "/" + n(t.get("regelnr").as_number()) + " " +
                          text::rtrim(t.get("hoofdcode").as_string()) + " " +
                          text::rtrim(t.get("wpakket").as_string()) + " " +
                          n(t.get("hoeveelhd").as_number()) + " " +
                          n(t.get("hvrtarief").as_number()));
        }
        return out;
    }
    void undo() { run("gcStatehandler.execute2('undo.maakongedaan')"); }
    // The package's line of the key made the current row; the view of the bestek
    // module does not show build-up lines, so the row is taken past the view's filter.
    void go_package(tarnok::frmbestek& w, const std::string& key, const std::string& package)
    {
        go_row(w, "23", "01000200", 1);
        xbase::table& t = table(w);
        const auto filter = t.filter();
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == key &&
                text::rtrim(t.get("wpakket").as_string()) == package)
                break;
        ASSERT_FALSE(t.eof()) << key << " " << package;
        const long rec = t.recno();
        t.set_filter(filter);
        t.go(rec);
    }
};

TEST_F(frmbestek_paste_lines, lines_take_the_item_and_numbered_packages_make_room)
{
    // Packages 1 to 4 of item 010002; the caret on package 2.
    tarnok::frmbestek& w = open_with({
        {"23", "010002CC", 1, "", "000000001", "W", 1},
        {"23", "010002CC", 1, "", "000000002", "W", 2},
        {"23", "010002CC", 1, "", "000000003", "W", 3},
        {"23", "010002CC", 1, "", "000000004", "W", 4},
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_package(w, "010002CC", "000000002");
    ASSERT_TRUE(paste(w, {{"23", "010007CC", 1, "", "000000001", "W", 7},
                          {"23", "010007CC", 1, "", "000000002", "W", 8}}));
    EXPECT_EQ(
        rows_of(w, "23010002CC"),
        (std::vector<std::string>{"010002CC/1  000000001 1 0", "010002CC/1  000000002 2 0",
                                  "010002CC/1  000000003 7 0", "010002CC/1  000000004 8 0",
                                  "010002CC/1  000000005 3 0", "010002CC/1  000000006 4 0"}));
    EXPECT_EQ(w.journal()->caption(w.journal()->undolaatste), "Plakken");
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_paste_lines, quantities_follow_the_receiving_item)
{
    tarnok::frmbestek& w = open_with({});
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "01000100", 1);
    // Copied from an item of quantity 10: a package of 4 and a line of tariff quantity 2.
    ASSERT_TRUE(paste(w, {{"23", "010009CC", 1, "", "000000001", "W", 4, 0, 10},
                          {"23", "010009CC", 1, "T1", "000000001", "", 0, 2, 10}}));
    const auto rows = rows_of(w, "23010001CC");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "010001CC/1  000000001 10 0");
    EXPECT_TRUE(rows[1].starts_with("010001CC/1 T1 000000001 ")) << rows[1];
    EXPECT_TRUE(rows[1].ends_with(" 5")) << rows[1];
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_paste_lines, lines_on_a_row_that_is_no_item_are_not_taken)
{
    tarnok::frmbestek& w = open_with({});
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "21", "01", 1);
    EXPECT_FALSE(paste(w, {{"23", "010009CC", 1, "T1", "", "", 0, 2, 10}}));
    EXPECT_TRUE(document_snapshot(t) == before);
    EXPECT_EQ(w.journal()->undolaatste, 0);
}

TEST_F(frmbestek_paste_lines, a_plan_row_takes_the_next_number_of_its_code_in_the_item)
{
    // The item holds plan code KP1234A twice: without a number and with 1.
    tarnok::frmbestek& w = open_with(
        {{"23", "010001KP", 1, "KP1234A", "KP1234"}, {"23", "010001KP", 1, "KP1234A", "KP12341"}});
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "01000100", 1);
    ASSERT_TRUE(paste(w, {{"23", "010005KP", 1, "KP1234A", "KP1234"},
                          {"23", "010005KP", 2, "KP1234A", "KP1234"},
                          {"23", "010005KP", 1, "KP9999B", "KP9999"}}));
    EXPECT_EQ(rows_of(w, "23010001KP"),
              (std::vector<std::string>{
                  "010001KP/1 KP1234A KP1234 0 0", "010001KP/1 KP1234A KP12341 0 0",
                  "010001KP/1 KP1234A KP12342 0 0", "010001KP/2 KP1234A KP12342 0 0",
                  "010001KP/1 KP9999B KP9999 0 0"}));
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_paste_lines, a_tariff_at_another_price_is_overwritten_only_after_yes)
{
    struct tariff_case
    {
        const char* name;
        ui::button answer;
        double price_after;
    };
    for (const tariff_case c : {tariff_case{"No keeps the document's price", ui::button::no, 10},
                                tariff_case{"Yes takes the pasted price", ui::button::yes, 12}}) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = open_with({{"80", "T1", 1, "", "", "", 10}});
        xbase::table& t = table(w);
        const auto before = document_snapshot(t);
        go_row(w, "23", "01000100", 1);
        ui::scripted_prompter script;
        script.answer(c.answer);
        const ui::scoped_prompter installed(script);
        paste(w, {{"80", "T1", 1, "", "", "", 12}});
        ASSERT_EQ(script.questions.size(), 1u);
        EXPECT_EQ(script.questions[0].text,
                  "Tarief T1 staat al in het bestek.\rMoet dit tarief overschreven worden?");
        EXPECT_EQ(script.questions[0].title, "Kopiëren");
        const auto tariffs = rows_of(w, "80T1");
        ASSERT_EQ(tariffs.size(), 1u);
        EXPECT_EQ(tariffs[0], "T1/1   " + std::to_string(int(c.price_after)) + " 0");
        if (c.answer == ui::button::yes) {
            undo();
            EXPECT_TRUE(document_snapshot(t) == before);
        } else {
            EXPECT_TRUE(document_snapshot(t) == before);
        }
        close_all();
    }
}

} // namespace

namespace {

// In a layered estimate the pasted lines are fitted into the build-up below the line at
// the caret: after that line's own lines, a level below it, the later lines moved on.
TEST_F(frmbestek_paste_lines, lines_in_a_layered_estimate_go_below_the_line_at_the_caret)
{
    tarnok::frmbestek& w = open_with({});
    // The document put into layers while open: the window's view filter is set anew on
    // the table the conversion reopened.
    w.grid().getcalc().converteernaarlagen(false);
    ASSERT_TRUE(w.window_locals().level);
    xbase::table& t = table(w);
    t.clear_filter();
    w.scope(0);
    ASSERT_TRUE(t.has_field("volgnr"));
    auto layered = [](xbase::table& to, const char* code, double level, double volgnr) {
        to.append_blank();
        to.set("bestekdeel", xbase::value(std::string("23")));
        to.set("indicatief", xbase::value(std::string("010001CC")));
        to.set("regelnr", xbase::value(1.0));
        to.set("hoofdcode", xbase::value(std::string(code)));
        to.set("hoeveelhd", xbase::value(1.0));
        to.set("level", xbase::value(level));
        to.set("volgnr", xbase::value(volgnr));
    };
    layered(t, "A", 0, 1);
    layered(t, "B", 1, 2);
    layered(t, "D", 0, 3);
    t.flush();
    const auto before = document_snapshot(t);
    // The caret on line B.
    go_row(w, "23", "01000200", 1);
    const auto filter = t.filter();
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("hoofdcode").as_string()) == "B") break;
    const long b = t.recno();
    t.set_filter(filter);
    t.go(b);

    xbase::session& s = app_->session();
    tarnok::delrawcopytemp(&s);
    xbase::table::create(tarnok::_rawcopytemp + ".dbf", t.fields());
    xbase::table& buffer = s.open(tarnok::_rawcopytemp + ".dbf", "_rawcopytemp");
    layered(buffer, "X", 4, 1);
    layered(buffer, "Y", 5, 2);
    s.select(w.name());
    w.ispostenkopieren = true;
    EXPECT_TRUE(w.paste());
    w.ispostenkopieren = false;

    struct line
    {
        std::string code;
        double level, volgnr;
        bool operator==(const line&) const = default;
    };
    std::vector<line> lines;
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "010001CC")
            lines.push_back({text::rtrim(t.get("hoofdcode").as_string()),
                             t.get("level").as_number(), t.get("volgnr").as_number()});
    std::sort(lines.begin(), lines.end(),
              [](const line& x, const line& y) { return x.volgnr < y.volgnr; });
    EXPECT_EQ(lines, (std::vector<line>{
                         {"A", 0, 1}, {"B", 1, 2}, {"X", 2, 3}, {"Y", 3, 4}, {"D", 0, 5}}));
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

} // namespace

namespace {

// A tariff that comes along with pasted lines at another price than the window's engine
// gives for it (the sample's T100: 45.00 an hour) refreshes the tender prices of the items
// that use it: in the shipped sample, item 010020 of 300 m3 with the 3 hours pasted gets
// 3 x 45.00 = 135.00, a price of 0.45.
TEST_F(frmbestek_paste_lines, a_tariff_come_along_at_another_price_refreshes_the_tender_prices)
{
    struct closing_case
    {
        const char* name;
        double amount; // the price of T100 that comes along
        bool with_surcharge;
        int tarieveninbestek;
        const char* item; // the item's tender price and amount after the paste
    };
    const closing_case cases[] = {
        {"another amount", 10, true, 0, "0.45 135.00"},
        {"the same amount", 45, true, 0, "0.00 0.00"},
        {"without the surcharges copied", 10, false, 0, "0.00 0.00"},
        {"tariffs linked to a project", 10, true, 3, "0.00 0.00"},
    };
    open_program_master_data();
    for (const closing_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(++opened_);
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (std::string("voorbeeld") + ext)))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("voorbeeld") + ext),
                              docs_ / ("voorbeeld" + n + ext));
        tarnok::frmbestek& w = open_file(docs_ / ("voorbeeld" + n + ".bst"));
        w.window_locals().tarieveninbestek = c.tarieveninbestek;
        app_->global->kopierenmetopslag = c.with_surcharge;
        go_row(w, "23", "01002000", 1);
        ASSERT_TRUE(paste(w, {{"23", "010009CC", 1, "T100", "", "", 3},
                              {"80", "T100", 1, "", "", "", c.amount}}));
        {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            t.go(record_at(w, "2301002000", 0));
            char item[64];
            std::snprintf(item, sizeof item, "%.2f %.2f", t.get("prijs").as_number(),
                          t.get("calcbedrag").as_number());
            EXPECT_EQ(std::string(item), c.item);
        }
        // The lines arrived whatever the check found.
        EXPECT_EQ(rows_of(w, "23010020CC").size(), 1u);
        app_->global->kopierenmetopslag = false;
        close_all();
    }
}

} // namespace

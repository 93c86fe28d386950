#include "window/editor/line_rows.h"
#include "window/selection/line_selection.h"

#include "../views/written_rows.h"

namespace {

using namespace views_test;

class line_rows : public written_rows
{
protected:
    // The group's rows in main order as "line:kind".
    static std::string line_kinds(xbase::table& t, const std::string& part,
                                  const std::string& code)
    {
        std::string out;
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == code)
                out += std::to_string(int(t.get("regelnr").as_number())) + ":" +
                       text::rtrim(t.get("aard_regel").as_string()) + " ";
        return out;
    }
    // Positions on row `regelnr` of the build-up line of main code `code`.
    static void go_to_main_code(xbase::table& t, const std::string& code, double regelnr)
    {
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("indicatief").as_string()).ends_with("CC") &&
                text::rtrim(t.get("hoofdcode").as_string()) == code &&
                t.get("regelnr").as_number() == regelnr)
                return;
        }
        FAIL() << "no row " << regelnr << " of line " << code;
    }
    static std::string field_text(const xbase::table& t, const char* f)
    {
        return text::rtrim(t.get(f).as_string());
    }

    // The written item's rows of code `code` in main order as "label:line:kind".
    std::string lines(xbase::table& t, const std::string& code)
    {
        std::string out;
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(t.get("indicatief").as_string()) == code)
                out += label(t) + ":" + std::to_string(int(t.get("regelnr").as_number())) + ":" +
                       text::rtrim(t.get("aard_regel").as_string()) + " ";
        return out;
    }
};

TEST_F(line_rows, inserting_moves_the_rows_after_it)
{
    // Free items: every row of theirs moves; the next item is not touched.
    xbase::table& t = written({{"230010", "711099"}, {"230020", "711099"}});
    name_lines(t, "23001000");
    name_lines(t, "23002000");
    go_to_line(t, "23001000", 0);
    tarnok::line_rows::regelinvoegen(t, 0, false);
    EXPECT_EQ(label(t), "r0");
    EXPECT_EQ(lines(t, "23001000"), "r0:0:9 :1:9 r1:2:9 ");
    EXPECT_EQ(lines(t, "23002000"), "r0:0:9 r1:1:9 ");
}

TEST_F(line_rows, an_item_moves_only_its_free_rows)
{
    // A catalogue item's fixed rows 0 to 2 and two free rows the user inserted after them.
    // The fixed row after the free ones, as an older document or another party's file can
    // hold it, is laid by hand: no writer of the program puts one there, and the RAW text
    // reader joins free lines that follow a fixed one into its text.
    const auto item = [this]() -> xbase::table& {
        return written({{"230010", "711010"}}, [this](xbase::table& t) {
            name_lines(t, "23001000");
            for (double n : {2, 3}) {
                go_to_line(t, "23001000", n);
                tarnok::line_rows::regelinvoegen(t, n, false);
                go_to_line(t, "23001000", n + 1);
                labels_[t.recno()] = "vrij" + std::to_string(int(n) + 1);
            }
            go_to_line(t, "23001000", 2);
            std::vector<std::pair<std::string, xbase::value>> fixed;
            for (const auto& f : t.fields())
                if (f.type != xbase::field_type::memo) fixed.emplace_back(f.name, t.get(f.name));
            t.append_blank();
            for (const auto& [f, value] : fixed)
                t.set(f, value);
            t.set("regelnr", v(5));
            labels_[t.recno()] = "slot";
        });
    };
    {
        xbase::table& t = item();
        EXPECT_EQ(lines(t, "23001000"), "r0:0:0 r1:1:0 r2:2:0 vrij3:3:9 vrij4:4:9 slot:5:0 ");
        go_to_line(t, "23001000", 2);
        tarnok::line_rows::regelinvoegen(t, 2, false);
        EXPECT_EQ(lines(t, "23001000"), "r0:0:0 r1:1:0 r2:2:0 :3:9 vrij3:4:9 vrij4:5:9 slot:5:0 ");
    }
    {
        xbase::table& t = item();
        go_to_line(t, "23001000", 3);
        tarnok::line_rows::regelwissen(t, 3);
        EXPECT_EQ(lines(t, "23001000"), "r0:0:0 r1:1:0 r2:2:0 vrij4:3:9 slot:5:0 ");
    }
    xbase::table& t = item();
    go_to_line(t, "23001000", 2);
    tarnok::line_rows::regelwissen(t, 2);
    EXPECT_EQ(lines(t, "23001000"), "r0:0:0 r1:1:0 vrij3:3:9 vrij4:4:9 slot:5:0 ");
}

TEST_F(line_rows, a_selection_in_the_group_keeps_its_rows_in_place)
{
    // The item selected by the line selection, as a click in its margin selects it, with a
    // free row of the user's.
    const auto selected_item = [](document_writers& w) {
        ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
        go_to_line(w.document(), "23001000", 0);
        tarnok::line_selection().myselect(w.document(), w.locals, {}, false, false);
    };
    xbase::table& t = written_by(selected_item, [this](xbase::table& t) {
        name_lines(t, "23001000");
        go_to_line(t, "23001000", 2);
        tarnok::line_rows::regelinvoegen(t, 2, false);
        go_to_line(t, "23001000", 3);
        labels_[t.recno()] = "vrij";
    });
    go_to_line(t, "23001000", 3);
    tarnok::line_rows::regelinvoegen(t, 3, false);
    EXPECT_EQ(lines(t, "23001000"), "r0:0:0 r1:1:0 r2:2:0 vrij:3:9 :4:9 ");
    // The inserted rows join the selection of their group.
    for (double line : {0, 1, 2, 3, 4}) {
        go_to_line(t, "23001000", line);
        EXPECT_TRUE(t.get("selected").as_logical()) << "line " << line;
    }
}

TEST_F(line_rows, the_new_row_takes_the_kind_of_its_part)
{
    struct case_
    {
        const char* part;
        const char* code;
        const char* kind;
    };
    // A provision's clause, a row of the template's part 40, a build-up line and an
    // extra claim.
    const case_ cases[] = {{"30", "01010101", "1"},
                           {"40", "01", "9"},
                           {"23", "230010CC", "W"},
                           {"27", "26123100", ""}};
    xbase::table& t = written_by([](document_writers& w) {
        ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
        w.drop_tariff("230010", "T1", 1);
        for (const char* number : {"01", "010101", "01010101"})
            w.add_provision(number);
        w.add_claim(true, text::date::from_ymd(2026, 12, 31));
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const std::string before = line_kinds(t, c.part, c.code);
        go_to_line(t, c.code, 1, c.part);
        const std::string text = t.get("tekstrtf").as_string();
        tarnok::line_rows::regelinvoegen(t, 1, false);
        EXPECT_EQ(line_kinds(t, c.part, c.code), before + "2:" + c.kind + " ");
        go_to_line(t, c.code, 2, c.part);
        EXPECT_EQ(t.get("tekstrtf").as_string(), "");
        go_to_line(t, c.code, 1, c.part);
        EXPECT_EQ(t.get("tekstrtf").as_string(), text);
    }
}

TEST_F(line_rows, a_layered_calculation_line_passes_its_level_on)
{
    // The document put into layers, then composite A dropped on the item with composite B
    // (element C beneath it) and element D: B is a folded line of level 1; its text given
    // a second row ("vervolg") by Enter.
    xbase::table& t = written_by(
        [](document_writers& w) {
            ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
            w.engine.converteernaarlagen(false);
            w.enter_composite("B", {{"00", "C"}});
            w.drop_package("230010", "A", {{"01", "B"}, {"00", "D"}});
        },
        [this](xbase::table& t) {
            go_to_main_code(t, "B", 1);
            labels_[t.recno()] = "regel";
            tarnok::line_rows::regelinvoegen(t, 1, true);
            go_to_main_code(t, "B", 2);
            labels_[t.recno()] = "vervolg";
        });
    go_to_main_code(t, "B", 1);
    const double level = t.get("level").as_number(), status = t.get("status").as_number();
    ASSERT_EQ(level, 1);
    ASSERT_EQ(status, 2);
    tarnok::line_rows::regelinvoegen(t, 1, true);
    std::string b;
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("hoofdcode").as_string()) == "B")
            b += label(t) + ":" + std::to_string(int(t.get("regelnr").as_number())) + " ";
    EXPECT_EQ(b, "regel:1 :2 vervolg:3 ");
    go_to_main_code(t, "B", 2);
    EXPECT_EQ(t.get("level").as_number(), level);
    EXPECT_EQ(t.get("status").as_number(), status);
}

TEST_F(line_rows, a_reused_free_row_carries_nothing_of_before)
{
    // The text row of item 230010 freed as a cut frees it: its rich text and prices stay
    // in the row.
    long free = 0;
    std::string rich;
    xbase::table& t = written(
        [](tarnok::bestek_content& content) {
            content.insertparagraaf("10");
            ASSERT_TRUE(content.insertbestekspost("230010", "711010", {}));
        },
        [&free, &rich](xbase::table& t) {
            go_to_line(t, "23001000", 1);
            rich = t.get("tekstrtf").as_string();
            tarnok::document::free_row(t);
            free = t.recno();
        });
    ASSERT_FALSE(text::alltrim(rich).empty()) << "the item's text row has its rich text";
    const long count = t.reccount();
    go_to_line(t, "01000000", 1, "10");
    tarnok::line_rows::regelinvoegen(t, 1, false);
    EXPECT_EQ(t.reccount(), count);
    t.go(free);
    EXPECT_EQ(field_text(t, "bestekdeel"), "10");
    EXPECT_EQ(name(t), "");
    EXPECT_EQ(t.get("tekstrtf").as_string(), "");
    EXPECT_EQ(t.get("hoeveelhd").as_number(), 0);
    EXPECT_EQ(t.get("regelnr").as_number(), 2);
}

} // namespace

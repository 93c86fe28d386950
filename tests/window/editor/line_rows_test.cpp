#include "window/editor/line_rows.h"

#include "../views/written_rows.h"

namespace {

using namespace views_test;

row line(const char* part, const char* code, double regelnr, const char* kind, const char* name,
         std::map<std::string, xbase::value> more = {})
{
    row r{{"bestekdeel", v(part)},
          {"indicatief", v(code)},
          {"regelnr", v(regelnr)},
          {"aard_regel", v(kind)},
          {"tekst", v(name)}};
    for (auto& [k, value] : more)
        r[k] = value;
    return r;
}

class line_rows : public written_rows
{
protected:
    // The group's rows in main order as "name:line:kind".
    static std::string group(xbase::table& t, const std::string& part, const std::string& code)
    {
        std::string out;
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == code)
                out += name(t) + ":" + std::to_string(int(t.get("regelnr").as_number())) + ":" +
                       text::rtrim(t.get("aard_regel").as_string()) + " ";
        return out;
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
    // The fixed row after the free ones, as an exchange file of another party can bring
    // it, is laid by hand: no writer of the program puts one there.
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
    // The item selected as the line selection marks it, with a free row of the user's.
    xbase::table& t = written({{"230010", "711010"}}, [this](xbase::table& t) {
        name_lines(t, "23001000");
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("indicatief").as_string()) == "23001000")
                t.set("selected", xbase::value(true));
        }
        go_to_line(t, "23001000", 2);
        tarnok::line_rows::regelinvoegen(t, 2, false);
        go_to_line(t, "23001000", 3);
        labels_[t.recno()] = "vrij";
    });
    go_to_line(t, "23001000", 3);
    tarnok::line_rows::regelinvoegen(t, 3, false);
    EXPECT_EQ(lines(t, "23001000"), "r0:0:0 r1:1:0 r2:2:0 vrij:3:9 :4:9 ");
}

TEST_F(line_rows, the_new_row_takes_the_kind_of_its_part)
{
    struct case_
    {
        const char* part;
        const char* code;
        const char* kind;
    };
    const case_ cases[] = {{"30", "01010100", "1"},
                           {"40", "0100", "9"},
                           {"23", "230010CC", "W"},
                           {"27", "261231", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        xbase::table& t = make({line(c.part, c.code, 1, "", "eerste")});
        go_to(t, "eerste");
        tarnok::line_rows::regelinvoegen(t, 1, false);
        EXPECT_EQ(group(t, c.part, c.code), std::string("eerste:1: :2:") + c.kind + " ");
        session_.close_all();
    }
}

TEST_F(line_rows, a_layered_calculation_line_passes_its_level_on)
{
    auto fields = tarnok::document::document_fields();
    fields.push_back({"level", xbase::field_type::numeric, 2, 0});
    fields.push_back({"status", xbase::field_type::numeric, 1, 0});
    xbase::table& t =
        make({line("23", "230010CC", 1, "", "regel", {{"level", v(2)}, {"status", v(1)}}),
              line("23", "230010CC", 2, "", "vervolg", {{"level", v(2)}})},
             fields);
    go_to(t, "regel");
    tarnok::line_rows::regelinvoegen(t, 1, true);
    EXPECT_EQ(group(t, "23", "230010CC"), "regel:1: :2: vervolg:3: ");
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("regelnr").as_number() == 2) {
            EXPECT_EQ(t.get("level").as_number(), 2);
            EXPECT_EQ(t.get("status").as_number(), 1);
        }
}

TEST_F(line_rows, a_reused_free_row_carries_nothing_of_before)
{
    xbase::table& t =
        make({line("10", "01", 1, "0", "a"),
              row{{"bestekdeel", v("  ")}, {"tekst", v("oud")}, {"hoeveelhd", v(7)}}});
    go_to(t, "a");
    tarnok::line_rows::regelinvoegen(t, 1, false);
    EXPECT_EQ(t.reccount(), 2);
    t.go(2);
    EXPECT_EQ(name(t), "");
    EXPECT_EQ(t.get("hoeveelhd").as_number(), 0);
    EXPECT_EQ(t.get("regelnr").as_number(), 2);
}

} // namespace

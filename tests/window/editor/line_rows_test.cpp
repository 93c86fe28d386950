#include "window/editor/line_rows.h"

#include "../views/views_fixture.h"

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

class line_rows : public document_rows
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
};

TEST_F(line_rows, inserting_moves_the_rows_after_it)
{
    xbase::table& t = make({line("10", "01", 1, "0", "a"), line("10", "01", 2, "0", "b"),
                            line("10", "01", 3, "0", "c"), line("10", "02", 1, "0", "ander")});
    go_to(t, "a");
    tarnok::line_rows::regelinvoegen(t, 1, false);
    EXPECT_EQ(name(t), "a");
    EXPECT_EQ(group(t, "10", "01"), "a:1:0 :2: b:3:0 c:4:0 ");
    EXPECT_EQ(group(t, "10", "02"), "ander:1:0 ");
}

TEST_F(line_rows, an_item_moves_only_its_free_rows)
{
    const auto item = [this]() -> xbase::table& {
        return make(
            {line("23", "23001000", 1, "0", "vast1"), line("23", "23001000", 2, "0", "vast2"),
             line("23", "23001000", 3, "9", "vrij3"), line("23", "23001000", 4, "9", "vrij4"),
             line("23", "23001000", 5, "0", "slot")});
    };
    {
        xbase::table& t = item();
        go_to(t, "vast2");
        tarnok::line_rows::regelinvoegen(t, 2, false);
        EXPECT_EQ(group(t, "23", "23001000"),
                  "vast1:1:0 vast2:2:0 :3:9 vrij3:4:9 vrij4:5:9 slot:5:0 ");
        session_.close_all();
    }
    {
        xbase::table& t = item();
        go_to(t, "vrij3");
        tarnok::line_rows::regelwissen(t, 3);
        EXPECT_EQ(group(t, "23", "23001000"), "vast1:1:0 vast2:2:0 vrij4:3:9 slot:5:0 ");
        session_.close_all();
    }
    xbase::table& t = item();
    go_to(t, "vast2");
    tarnok::line_rows::regelwissen(t, 2);
    EXPECT_EQ(group(t, "23", "23001000"), "vast1:1:0 vrij3:3:9 vrij4:4:9 slot:5:0 ");
}

TEST_F(line_rows, a_selection_in_the_group_keeps_its_rows_in_place)
{
    xbase::table& t =
        make({line("23", "23001000", 1, "0", "vast", {{"selected", xbase::value(true)}}),
              line("23", "23001000", 2, "9", "vrij")});
    go_to(t, "vrij");
    tarnok::line_rows::regelinvoegen(t, 2, false);
    EXPECT_EQ(group(t, "23", "23001000"), "vast:1:0 vrij:2:9 :3:9 ");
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

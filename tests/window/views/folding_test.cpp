#include "window/views/folding.h"

#include "written_rows.h"

namespace {

using namespace views_test;

class folding : public written_rows
{
protected:
    // A layered calculation: line a with its continuation, sub-line b with a sub-line c of
    // its own, sub-line d, and the next item's line, all folded away.
    xbase::table& layered()
    {
        auto fields = tarnok::document::document_fields();
        fields.push_back({"level", xbase::field_type::numeric, 2, 0});
        fields.push_back({"status", xbase::field_type::numeric, 1, 0});
        fields.push_back({"verborgen", xbase::field_type::numeric, 1, 0});
        const auto line = [](const char* name, const char* code, const char* pakket,
                             double regelnr, double level, double status, double hidden) {
            return row{{"bestekdeel", v("23")},  {"indicatief", v(code)}, {"wpakket", v(pakket)},
                       {"regelnr", v(regelnr)},  {"level", v(level)},     {"status", v(status)},
                       {"verborgen", v(hidden)}, {"tekst", v(name)}};
        };
        return make(
            {line("a", "230010CC", "1", 1, 0, 2, 0), line("a.2", "230010CC", "1", 2, 0, 0, 0),
             line("b", "230010CC", "2", 1, 1, 2, 1), line("c", "230010CC", "3", 1, 2, 0, 1),
             line("d", "230010CC", "4", 1, 1, 0, 1), line("next", "230020CC", "1", 1, 1, 0, 1)},
            fields);
    }
    static std::string states(xbase::table& t)
    {
        std::string out;
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            out += name(t) + ":" + std::to_string(int(t.get("status").as_number())) +
                   std::to_string(int(t.get("verborgen").as_number())) + " ";
        return out;
    }
};

TEST_F(folding, unfolding_shows_one_level_and_folding_hides_every_level)
{
    xbase::table& t = layered();
    go_to(t, "a");
    tarnok::views::fold_line(t);
    EXPECT_EQ(name(t), "a");
    EXPECT_EQ(states(t), "a:10 a.2:00 b:20 c:01 d:00 next:01 ");

    go_to(t, "b");
    tarnok::views::fold_line(t);
    EXPECT_EQ(states(t), "a:10 a.2:00 b:10 c:00 d:00 next:01 ");

    go_to(t, "a");
    tarnok::views::fold_line(t);
    EXPECT_EQ(states(t), "a:20 a.2:00 b:21 c:01 d:01 next:01 ");
}

TEST_F(folding, the_filter_and_the_current_row_are_put_back)
{
    xbase::table& t = layered();
    go_to(t, "a");
    xbase::table* table = &t;
    t.set_filter([table] { return table->get("verborgen").as_number() != 1; });
    tarnok::views::fold_line(t);
    EXPECT_EQ(name(t), "a");
    ASSERT_TRUE(t.has_filter());
    EXPECT_EQ(visible(t), (std::set<std::string>{"a", "a.2", "b", "d"}));
}

TEST_F(folding, a_table_without_layers_is_left_alone)
{
    // A document as the catalogue insertion writes it has no layer columns.
    xbase::table& t = written({{"230010", "711010"}});
    const auto rows = [&t] {
        std::string out;
        for (t.go_top(); !t.eof(); t.skip())
            out += code_line(t) + " ";
        return out;
    };
    const std::string before = rows();
    go_to_line(t, "23001000", 1);
    const long here = t.recno();
    tarnok::views::fold_line(t);
    EXPECT_EQ(t.recno(), here);
    EXPECT_EQ(rows(), before);
}

} // namespace

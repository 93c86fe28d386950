#include "window/views/folding.h"

#include "written_rows.h"

#include "window/editor/line_rows.h"

namespace {

using namespace views_test;

class folding : public written_rows
{
protected:
    // A layered calculation as the engine writes it: the document put into layers, then
    // on item 230010 the composite a dropped, with composite b (its element c beneath) and
    // element d beneath it, a's text given a second row; on item 230020 the line next. The
    // drop leaves a open and b folded; a's second row carries a's state, which folding leaves.
    xbase::table& layered()
    {
        return written_by(
            [](document_writers& w) {
                ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
                ASSERT_TRUE(w.content.insertbestekspost("230020", "721010", {}));
                w.engine.converteernaarlagen(false);
                ASSERT_TRUE(w.locals.level);
                w.enter_composite("b", {{"00", "c"}});
                w.drop_package("230010", "a", {{"01", "b"}, {"00", "d"}});
                w.drop_tariff("230020", "next", 1);
            },
            [](xbase::table& t) {
                go_to_build_up(t, "a");
                // Enter in a's text, as the editor adds a row in a layered calculation.
                tarnok::line_rows::regelinvoegen(t, 1, true);
            });
    }
    // The build-up line's main code, ".2" on its second row.
    static std::string line_name(const xbase::table& t)
    {
        return text::rtrim(t.get("hoofdcode").as_string()) +
               (t.get("regelnr").as_number() == 2 ? ".2" : "");
    }
    static bool is_build_up(const xbase::table& t)
    {
        return text::rtrim(t.get("indicatief").as_string()).ends_with("CC");
    }
    static void go_to_build_up(xbase::table& t, const std::string& n)
    {
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (is_build_up(t) && line_name(t) == n) return;
        }
        FAIL() << "no line " << n;
    }
    // The build-up lines in main order as "name:statushidden".
    static std::string states(xbase::table& t)
    {
        std::string out;
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (is_build_up(t))
                out += line_name(t) + ":" + std::to_string(int(t.get("status").as_number())) +
                       std::to_string(int(t.get("verborgen").as_number())) + " ";
        return out;
    }
};

TEST_F(folding, unfolding_shows_one_level_and_folding_hides_every_level)
{
    xbase::table& t = layered();
    ASSERT_EQ(states(t), "a:10 a.2:10 b:20 c:01 d:00 next:00 ");

    go_to_build_up(t, "a");
    tarnok::views::fold_line(t);
    EXPECT_EQ(line_name(t), "a");
    EXPECT_EQ(states(t), "a:20 a.2:10 b:21 c:01 d:01 next:00 ");

    go_to_build_up(t, "a");
    tarnok::views::fold_line(t);
    EXPECT_EQ(states(t), "a:10 a.2:10 b:20 c:01 d:00 next:00 ");

    go_to_build_up(t, "b");
    tarnok::views::fold_line(t);
    EXPECT_EQ(states(t), "a:10 a.2:10 b:10 c:00 d:00 next:00 ");

    go_to_build_up(t, "a");
    tarnok::views::fold_line(t);
    EXPECT_EQ(states(t), "a:20 a.2:10 b:21 c:01 d:01 next:00 ");
}

TEST_F(folding, the_filter_and_the_current_row_are_put_back)
{
    xbase::table& t = layered();
    go_to_build_up(t, "a");
    tarnok::views::fold_line(t);
    xbase::table* table = &t;
    t.set_filter([table] { return table->get("verborgen").as_number() != 1; });
    go_to_build_up(t, "a");
    tarnok::views::fold_line(t);
    EXPECT_EQ(line_name(t), "a");
    ASSERT_TRUE(t.has_filter());
    std::set<std::string> shown;
    for (t.go_top(); !t.eof(); t.skip())
        if (is_build_up(t)) shown.insert(line_name(t));
    EXPECT_EQ(shown, (std::set<std::string>{"a", "a.2", "b", "d", "next"}));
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

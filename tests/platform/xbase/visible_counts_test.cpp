#include "table_fixture.h"

#include <functional>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

class visible_counts : public temp_folder
{
protected:
    // Part and code of each row in file order; the tag orders by part, then code.
    std::unique_ptr<table> rows_table()
    {
        std::vector<std::vector<value>> rows;
        for (int i = 0; i < 40; ++i)
            rows.push_back({value(std::string(i % 5 == 0 ? "27" : "23")),
                            value(std::to_string(100 + (i * 7) % 40)), value(std::string("t"))});
        return open_exclusive(make("d.dbf", "part C(2); code C(6); tekst C(10)", rows),
                              {{"pc", "part+code"}});
    }

    // What a walk gives: the steps back to the top from where the table stands, and the
    // visible rows in all; the place is kept.
    static std::pair<long, long> walked(table& t)
    {
        const bool at_eof = t.eof();
        const long rec = t.recno();
        long before = 0;
        if (at_eof) {
            t.go_bottom();
            if (!t.eof()) t.skip(1);
        }
        for (t.skip(-1); !t.bof(); t.skip(-1))
            ++before;
        long total = 0;
        for (t.go_top(); !t.eof(); t.skip())
            ++total;
        if (!at_eof) t.go(rec);
        return {before, total};
    }

    // The counts agree with a walk at every row, a hidden one too, and at eof.
    static void agree(table& t, const std::string& step)
    {
        const long reccount = t.reccount();
        for (long n = 1; n <= reccount + 1; ++n) {
            if (n <= reccount) {
                t.go(n);
            } else {
                t.go_bottom();
                t.skip(1);
            }
            const long before = t.visible_before();
            const long total = t.visible_count();
            ASSERT_EQ(std::pair(before, total), walked(t)) << step << ", record " << n;
            if (n <= reccount) {
                ASSERT_EQ(t.recno(), n) << step << ": the place moved";
            }
        }
    }
};

TEST_F(visible_counts, follow_every_change_that_moves_a_row_in_or_out)
{
    auto t = rows_table();
    t->set_order("pc");
    agree(*t, "no filter");
    t->set_filter_condition("NOT part==\"27\" AND NOT \"9\"$code AND NOT tekst==\"x\"");
    agree(*t, "a condition");

    const std::vector<std::pair<std::string, std::function<void(table&)>>> steps = {
        {"a field the condition reads", [](table& d) { d.go(3), d.set("code", value("199")); }},
        {"back in", [](table& d) { d.go(3), d.set("code", value("100")); }},
        {"a field the condition reads outside the key",
         [](table& d) { d.go(4), d.set("tekst", value("x")); }},
        {"a part", [](table& d) { d.go(7), d.set("part", value("27")); }},
        {"an append",
         [](table& d) {
             d.append_blank();
             d.set("part", value("23"));
             d.set("code", value("001"));
         }},
        {"a removal", [](table& d) { d.go(2), d.remove(); }},
        {"a recall", [](table& d) { d.go(2), d.recall(); }},
        {"a pack", [](table& d) { d.go(8), d.remove(), d.pack(); }},
        {"descending", [](table& d) { d.set_order("pc", true); }},
        {"physical order", [](table& d) { d.set_order(""); }},
        {"a part in physical order", [](table& d) { d.go(12), d.set("part", value("27")); }},
        {"the tag again", [](table& d) { d.set_order("pc"); }},
        {"another condition", [](table& d) { d.set_filter_condition("part==\"27\""); }},
        {"no filter", [](table& d) { d.clear_filter(); }},
        {"the tag rebuilt",
         [](table& d) {
             d.add_tag({"pc", "part+code", "code>\"110\""});
         }},
    };
    for (const auto& [step, change] : steps) {
        change(*t);
        agree(*t, step);
    }
}

TEST_F(visible_counts, a_condition_put_back_and_a_hook_of_unknown_inputs_are_followed)
{
    auto t = rows_table();
    t->set_order("pc");
    t->set_filter_condition("NOT part==\"27\"");
    agree(*t, "the condition");

    // Taken and put back, as a position guard does, while the rows change meanwhile.
    const std::function<bool()> kept = t->filter();
    t->clear_filter();
    t->go(5);
    t->set("part", value("27"));
    t->set_filter(kept);
    agree(*t, "put back");

    // A hook in place of none, and one reading more than the table: its result changes
    // without a call.
    t->clear_filter();
    agree(*t, "no filter");
    int highest = 120;
    table* d = t.get();
    t->set_filter([d, &highest] { return std::stoi(d->get("code").as_string()) <= highest; });
    agree(*t, "a hook");
    highest = 130;
    agree(*t, "the hook's input changed");
}

// Rows whose text starts with "x", as a step hides them for a while.
bool marked(const table& t)
{
    return t.get("tekst").as_string().starts_with("x");
}
const filter_narrowing unmarked{marked, {"tekst"}};

TEST_F(visible_counts, a_narrowed_hook_is_followed_as_it_comes_and_goes)
{
    auto t = rows_table();
    t->set_order("pc");
    for (long n : {4, 9, 15, 22}) {
        t->go(n);
        t->set("tekst", value(std::string("x")));
    }
    // The view reads the narrowing's field too: only the hook tells the two counts apart.
    t->set_filter_condition("NOT part==\"27\" AND NOT tekst==\"z\"");
    const std::function<bool()> view = t->filter();
    agree(*t, "the view");
    // Narrowed, the view loses the four marked rows (none of part "27").
    const long in_view = t->visible_count();
    t->narrow_filter(unmarked);
    EXPECT_EQ(t->visible_count(), in_view - 4);
    t->set_filter(view);

    // The counts agree with a walk after each step, as the narrowing comes and goes.
    const std::vector<std::pair<std::string, std::function<void(table&)>>> steps = {
        {"narrowed", [](table& d) { d.narrow_filter(unmarked); }},
        {"narrowed twice", [](table& d) { d.narrow_filter(unmarked); }},
        {"a field the narrowing reads",
         [](table& d) { d.go(30), d.set("tekst", value(std::string("xy"))); }},
        {"a field the condition reads", [](table& d) { d.go(31), d.set("part", value("27")); }},
        {"a field neither reads", [](table& d) { d.go(9), d.set("code", value("001")); }},
        {"a removal", [](table& d) { d.go(2), d.remove(); }},
        {"the view put back", [view](table& d) { d.set_filter(view); }},
        {"a row unmarked under the view", [](table& d) { d.go(4), d.set("tekst", value("t")); }},
        {"narrowed again", [](table& d) { d.narrow_filter(unmarked); }},
        {"no filter, narrowed", [](table& d) { d.clear_filter(), d.narrow_filter(unmarked); }},
        {"a field only the narrowing reads",
         [](table& d) { d.go(12), d.set("tekst", value(std::string("x"))); }},
    };
    for (const auto& [step, change] : steps) {
        change(*t);
        agree(*t, step);
    }

    // Over a hook of unknown inputs the narrowing is followed too.
    int highest = 120;
    table* d = t.get();
    t->set_filter([d, &highest] { return std::stoi(d->get("code").as_string()) <= highest; });
    t->narrow_filter(unmarked);
    agree(*t, "over a hook");
    highest = 130;
    agree(*t, "the hook's input changed");
}

} // namespace

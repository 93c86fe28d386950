#include "window/views/row_filter.h"

#include "views_fixture.h"

#include "document/cost_split_row.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"

namespace {

using namespace views_test;

// Every kind of row the filter tells apart, named by what it is.
const std::vector<row> every_kind = {
    {{"bestekdeel", v("05")}, {"indicatief", v("01")}, {"regelnr", v(0)}, {"tekst", v("p05.0")}},
    {{"bestekdeel", v("05")}, {"indicatief", v("01")}, {"regelnr", v(1)}, {"tekst", v("p05")}},
    {{"bestekdeel", v("06")}, {"indicatief", v("01")}, {"regelnr", v(1)}, {"tekst", v("p06")}},
    {{"bestekdeel", v("23")}, {"indicatief", v("")}, {"regelnr", v(1)}, {"tekst", v("p23leeg")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23000 00")},
     {"regelnr", v(0)},
     {"tekst", v("head.0")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23000 00")},
     {"regelnr", v(1)},
     {"tekst", v("head.1")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23001000")},
     {"regelnr", v(0)},
     {"tekst", v("item.0")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23001000")},
     {"regelnr", v(1)},
     {"tekst", v("item.1")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23001000")},
     {"regelnr", v(2)},
     {"tekst", v("item.2")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23001000")},
     {"regelnr", v(2)},
     {"hoofdcode", v("D1")},
     {"defi_inh", v("01")},
     {"tekst", v("item.def")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23001000")},
     {"regelnr", v(3)},
     {"defisel", v(2)},
     {"tekst", v("dsel")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23001000")},
     {"regelnr", v(1)},
     {"versie_rb", v("*")},
     {"tekst", v("var")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("23001100")},
     {"regelnr", v(1)},
     {"tekst", v("sub.1")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010CC")},
     {"regelnr", v(1)},
     {"tekst", v("cc")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010VG")},
     {"regelnr", v(1)},
     {"hoofdcode", v("1")},
     {"tekst", v("vg")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010VG")},
     {"regelnr", v(1)},
     {"hoofdcode", v("2")},
     {"tekst", v("vg2")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010KP")},
     {"regelnr", v(1)},
     {"tekst", v("kp")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010OA")},
     {"regelnr", v(1)},
     {"tekst", v("oa")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010OB")},
     {"regelnr", v(1)},
     {"tekst", v("ob")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010OC")},
     {"regelnr", v(1)},
     {"tekst", v("oc")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010QQ")},
     {"regelnr", v(99)},
     {"tekst", v("qq")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230010ZZ")},
     {"regelnr", v(99)},
     {"hoofdcode", v("ZZZZZZ")},
     {"tekst", v("zz")}},
    {{"bestekdeel", v("23")},
     {"indicatief", v("230020KP")},
     {"regelnr", v(1)},
     {"tekst", v("kp2")}},
    {{"bestekdeel", v("27")}, {"indicatief", v("0001")}, {"regelnr", v(1)}, {"tekst", v("p27")}},
    {{"bestekdeel", v("29")}, {"indicatief", v("0001")}, {"regelnr", v(1)}, {"tekst", v("p29")}},
    {{"bestekdeel", v("80")}, {"indicatief", v("0001")}, {"regelnr", v(1)}, {"tekst", v("p80")}},
};

class row_filter : public document_rows
{
protected:
    tarnok::locals make_locals(const std::string& mode, int all, int calc, int romp, int risico,
                               int vgplan)
    {
        tarnok::locals l(session_, host_, settings_);
        l.fold_mode = mode;
        l.fold_all = all;
        l.fold_calc = calc;
        l.fold_romp = romp;
        l.fold_risico = risico;
        l.fold_vgplan = vgplan;
        return l;
    }
    // Every kind above, and item 230010's cost split as the drop of cost centre 1 ("ff")
    // writes it.
    xbase::table& make_every_kind()
    {
        xbase::table& t = make(every_kind);
        EXPECT_TRUE(tarnok::document::seek_row(t, "2323001000"));
        EXPECT_TRUE(tarnok::document::add_cost_split_row(t, "1", "ff"));
        t.go_top();
        return t;
    }
    tarnok::fixed_document_host host_;
    tarnok::document_settings settings_;
};

TEST_F(row_filter, each_module_and_view_shows_its_rows)
{
    struct case_
    {
        const char* name;
        const char* mode;
        int all, calc, romp, risico, vgplan;
        std::set<std::string> shown;
    };
    const std::set<std::string> outside_23 = {"p05.0", "p05"};
    const case_ cases[] = {
        {"bestek, full text",
         "BSTK",
         1,
         0,
         1,
         0,
         0,
         {"p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2", "item.def",
          "dsel", "sub.1", "oa", "ob", "p80"}},
        {"bestek, bill of quantities",
         "BSTK",
         3,
         0,
         1,
         0,
         0,
         {"p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "sub.1", "ob",
          "p80"}},
        {"bestek, skeleton texts",
         "BSTK",
         1,
         0,
         5,
         0,
         0,
         {"p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2", "item.def",
          "dsel", "sub.1", "oa", "ob", "qq", "zz", "p80"}},
        {"risk settlement keeps the filler rows hidden",
         "BSTK",
         1,
         0,
         5,
         1,
         0,
         {"p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2", "item.def",
          "dsel", "sub.1", "oa", "ob", "p80"}},
        {"bestek with the safety measures",
         "BSTK",
         1,
         0,
         1,
         0,
         1,
         {"p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2", "item.def",
          "dsel", "sub.1", "oa", "ob", "vg", "p80"}},
        {"calculation",
         "CALC",
         3,
         1,
         1,
         0,
         0,
         {"p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1", "sub.1", "cc",
          "oc", "p80"}},
        {"administration, weekly report",
         "ADMI",
         3,
         0,
         3,
         0,
         0,
         {"p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1", "var", "oa",
          "p27", "p29"}},
        {"administration, budgets",
         "ADMI",
         3,
         0,
         6,
         0,
         0,
         {"p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1", "var", "oa",
          "ff", "p27", "p29"}},
        {"administration, work descriptions",
         "ADMI",
         1,
         0,
         7,
         0,
         0,
         {"p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2",
          "item.def", "sub.1", "oa", "ob", "p27", "p29"}},
        {"inspection plan, full text",
         "KEUR",
         1,
         0,
         1,
         0,
         0,
         {"p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2",
          "item.def", "dsel", "sub.1", "kp", "kp2", "oa", "ob", "p80"}},
        {"safety plan",
         "VGPL",
         3,
         0,
         1,
         0,
         1,
         {"p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1", "sub.1", "vg",
          "vg2", "p80"}},
        {"post-calculation",
         "PROJ",
         3,
         0,
         1,
         0,
         0,
         {"p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1", "sub.1",
          "p80"}},
    };
    xbase::table& t = make_every_kind();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = make_locals(c.mode, c.all, c.calc, c.romp, c.risico, c.vgplan);
        tarnok::views::apply_scope(t, l);
        EXPECT_EQ(visible(t), c.shown);
        EXPECT_FALSE(l.fold_scope.empty());
        EXPECT_TRUE(t.visible()) << "left on a hidden row";
    }
}

TEST_F(row_filter, folded_lines_hide_only_where_the_table_has_the_column)
{
    std::vector<row> rows = {
        {{"bestekdeel", v("23")},
         {"indicatief", v("230010CC")},
         {"regelnr", v(1)},
         {"tekst", v("cc")}},
        {{"bestekdeel", v("23")},
         {"indicatief", v("230010CC")},
         {"regelnr", v(1)},
         {"wpakket", v("2")},
         {"tekst", v("cc.sub")}},
    };
    auto with_hidden = rows;
    with_hidden[1]["verborgen"] = v(1);
    with_hidden[1]["status"] = v(2);

    auto l = make_locals("CALC", 1, 1, 1, 0, 0);
    {
        xbase::table& t = make(rows);
        tarnok::views::apply_scope(t, l);
        EXPECT_EQ(visible(t), (std::set<std::string>{"cc", "cc.sub"}));
        session_.close_all();
    }
    auto fields = tarnok::document::document_fields();
    fields.push_back({"level", xbase::field_type::numeric, 2, 0});
    fields.push_back({"status", xbase::field_type::numeric, 1, 0});
    fields.push_back({"verborgen", xbase::field_type::numeric, 1, 0});
    xbase::table& t = make(with_hidden, fields);
    tarnok::views::apply_scope(t, l);
    EXPECT_EQ(visible(t), (std::set<std::string>{"cc"}));
}

TEST_F(row_filter, a_calculation_only_document_shows_part_06_in_the_bestek)
{
    auto fields = tarnok::document::document_fields();
    for (auto& f : fields)
        if (f.name == "defi_inh") f.width = 3;
    xbase::table& t = make({every_kind[2]}, fields);
    auto l = make_locals("BSTK", 1, 0, 1, 0, 0);
    tarnok::views::apply_scope(t, l);
    EXPECT_EQ(visible(t), (std::set<std::string>{"p06"}));
}

TEST_F(row_filter, the_current_row_moves_to_the_nearest_visible_row_when_it_is_hidden)
{
    struct case_
    {
        const char* from;
        const char* mode;
        int all, calc;
        const char* to;
    };
    const case_ cases[] = {
        {"item.2", "BSTK", 1, 0, "item.2"},   // still shown: stays
        {"cc", "BSTK", 1, 0, "item.1"},       // same item; its head row is passed
        {"kp2", "BSTK", 1, 0, "head.1"},      // nothing of the item: the part's first "23…"
        {"p27", "BSTK", 1, 0, "p05"},         // nothing of the part: part 05, past its head
        {"p23leeg", "ADMI", 3, 0, "p23leeg"}, // an empty line code shows everywhere
    };
    xbase::table& t = make_every_kind();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        t.clear_filter();
        go_to(t, c.from);
        auto l = make_locals(c.mode, c.all, c.calc, 1, 0, 0);
        tarnok::views::apply_scope(t, l);
        EXPECT_EQ(name(t), c.to);
        EXPECT_TRUE(t.visible());
    }
}

TEST_F(row_filter, scope_never_ends_past_the_last_row)
{
    // The only visible row of part 05 is its head row, the last row of the table.
    xbase::table& t = make({every_kind[0], every_kind[23]});
    go_to(t, "p27");
    auto l = make_locals("BSTK", 1, 0, 1, 0, 0);
    tarnok::views::apply_scope(t, l);
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(name(t), "p05.0");
}

} // namespace

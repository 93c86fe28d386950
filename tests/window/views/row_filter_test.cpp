#include "window/views/row_filter.h"

#include "written_rows.h"

#include "document/cost_split_row.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"

namespace {

using namespace views_test;

// A row of the written document named by the kind the filter tells it apart as.
struct kind_row
{
    const char* name;
    const char* part;
    const char* code;
    double line;
    std::function<bool(const xbase::table&)> also = {};
};

bool field_is(const xbase::table& t, const char* field, const std::string& value)
{
    return text::rtrim(t.get(field).as_string()) == value;
}

// Rows of that code and line whose `field` holds `value`.
std::function<bool(const xbase::table&)> with(const char* field, std::string value)
{
    return [field, value](const xbase::table& t) { return field_is(t, field, value); };
}
bool offered(const xbase::table& t)
{
    return t.get("defisel").as_number() == 2;
}

const kind_row every_kind[] = {
    {"p05.title", "05", "", 1},
    {"p05.0", "05", "01", 0},
    {"p05", "05", "01000000", 1},
    {"p06", "06", "", 1},
    {"p23leeg", "23", "", 1},
    {"head.0", "23", "2300  00", 0},
    {"head.1", "23", "2300  00", 1},
    {"item.0", "23", "23001000", 0, with("versie_rb", "")},
    {"item.1", "23", "23001000", 1, with("versie_rb", "")},
    {"item.2", "23", "23001000", 2},
    {"item.def", "23", "23001010", 1, [](const xbase::table& t) { return !offered(t); }},
    {"dsel", "23", "23001010", 1, offered},
    {"var", "23", "23001000", 1, with("versie_rb", "*")},
    {"var.new", "23", "23003000", 1},
    {"sub.1", "23", "23001100", 1},
    {"cc", "23", "230010CC", 1},
    {"vg", "23", "230010VG", 1, with("hoofdcode", "1")},
    {"vg2", "23", "230010VG", 1, with("hoofdcode", "2")},
    {"kp", "23", "000000KP", 1, with("wpakket", "1")},
    {"kp2", "23", "000000KP", 1, with("wpakket", "1.1")},
    {"oa", "23", "230010OA", 10},
    {"ob", "23", "230010OB", 10},
    {"oc", "23", "230010OC", 10},
    {"zz", "23", "230010ZZ", 99},
    {"p27", "27", "26123100", 1},
    {"p29", "29", "26123100", 1},
    {"p80", "80", "T1", 1},
};

class row_filter : public written_rows
{
protected:
    // The filter's inputs as a view leaves them in the settings; which view sets which is
    // view_switch_test's.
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
    // A new document opened with the free part before the estimate, then: a paragraph of
    // part 05; heading 2300; catalogue item 230010 with its offered deficodes shown, a
    // contract variation of it and a new item 230030 as a variation, tariff T1 dropped on it, a
    // risk of the safety plan and a note in each module; its sub-item 230011; the inspection plan
    // generated; an extra claim and a discount; and item 230010's cost split as the drop of cost
    // centre 1
    // ("ff") writes it. Each row the filter tells apart is labelled by its kind.
    xbase::table& make_every_kind()
    {
        return started_by(
            true,
            [](document_writers& w) {
                w.content.insertparagraaf("05");
                ASSERT_TRUE(w.content.addtussenhoofd("2300"));
                ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
                ASSERT_TRUE(w.content.insertbestekspost("230011", "711020", {}));
                const auto item = [&w] {
                    xbase::table& d = w.document();
                    EXPECT_TRUE(tarnok::document::seek_row(d, "2323001000"));
                    return d.recno();
                };
                w.show_deficodes(item());
                w.add_variation("230010");
                w.add_variation("230030");
                w.drop_tariff("230010", "T1", 1);
                w.add_risk(item());
                ASSERT_TRUE(w.content.invoegenkeuringsplan(1));
                for (const char* module : {"ADMI", "BSTK", "CALC"})
                    w.add_note(item(), module);
                const text::date day = text::date::from_ymd(2026, 12, 31);
                w.add_claim(true, day);
                w.add_claim(false, day);
            },
            [this](xbase::table& t) {
                for (const kind_row& k : every_kind) {
                    long found = 0;
                    for (long r = 1; r <= t.reccount() && !found; ++r) {
                        t.go(r);
                        if (field_is(t, "bestekdeel", k.part) &&
                            field_is(t, "indicatief", k.code) &&
                            t.get("regelnr").as_number() == k.line && (!k.also || k.also(t)))
                            found = r;
                    }
                    ASSERT_NE(found, 0) << k.name;
                    ASSERT_TRUE(labels_.emplace(found, k.name).second) << k.name;
                }
                ASSERT_TRUE(tarnok::document::seek_row(t, "2323001000"));
                ASSERT_TRUE(tarnok::document::add_cost_split_row(t, "1", "ff"));
                labels_[t.recno()] = "ff";
                // Hand-made: a filler row of older versions; this program writes "ZZ" only.
                t.append_blank();
                t.set("bestekdeel", v("23"));
                t.set("indicatief", v("230010QQ"));
                t.set("regelnr", v(99));
                labels_[t.recno()] = "qq";
                t.go_top();
            });
    }
    // The labels of the rows the filter lets through.
    std::set<std::string> visible(xbase::table& t) const
    {
        std::set<std::string> out;
        const long at = t.recno();
        for (t.go_top(); !t.eof(); t.skip())
            if (!label(t).empty()) out.insert(label(t));
        if (at <= t.reccount()) t.go(at);
        return out;
    }
    void go_to_label(xbase::table& t, const std::string& n) const
    {
        for (const auto& [recno, name] : labels_)
            if (name == n) {
                t.go(recno);
                return;
            }
        FAIL() << "no row " << n;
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
         {"p05.title", "p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2",
          "item.def", "dsel", "sub.1", "oa", "ob", "p80"}},
        {"bestek, bill of quantities",
         "BSTK",
         3,
         0,
         1,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "sub.1",
          "ob", "p80"}},
        {"bestek, skeleton texts",
         "BSTK",
         1,
         0,
         5,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2",
          "item.def", "dsel", "sub.1", "oa", "ob", "qq", "zz", "p80"}},
        {"risk settlement keeps the filler rows hidden",
         "BSTK",
         1,
         0,
         5,
         1,
         0,
         {"p05.title", "p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2",
          "item.def", "dsel", "sub.1", "oa", "ob", "p80"}},
        {"bestek with the safety measures",
         "BSTK",
         1,
         0,
         1,
         0,
         1,
         {"p05.title", "p05.0", "p05", "p23leeg", "head.0", "head.1", "item.0", "item.1", "item.2",
          "item.def", "dsel", "sub.1", "oa", "ob", "vg", "p80"}},
        {"calculation",
         "CALC",
         3,
         1,
         1,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1",
          "sub.1", "cc", "oc", "p80"}},
        {"administration, weekly report",
         "ADMI",
         3,
         0,
         3,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1",
          "var", "var.new", "oa", "p27", "p29"}},
        {"administration, budgets",
         "ADMI",
         3,
         0,
         6,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1",
          "var", "var.new", "oa", "ff", "p27", "p29"}},
        {"administration, work descriptions",
         "ADMI",
         1,
         0,
         7,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1",
          "item.2", "item.def", "sub.1", "oa", "ob", "p27", "p29"}},
        {"inspection plan, full text",
         "KEUR",
         1,
         0,
         1,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1",
          "item.2", "item.def", "dsel", "sub.1", "kp", "kp2", "oa", "ob", "p80"}},
        {"safety plan",
         "VGPL",
         3,
         0,
         1,
         0,
         1,
         {"p05.title", "p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1",
          "sub.1", "vg", "vg2", "p80"}},
        {"post-calculation",
         "PROJ",
         3,
         0,
         1,
         0,
         0,
         {"p05.title", "p05.0", "p05", "p06", "p23leeg", "head.0", "head.1", "item.0", "item.1",
          "sub.1", "p80"}},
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
    const auto shown_lines = [this](xbase::table& t) {
        auto l = make_locals("CALC", 1, 1, 1, 0, 0);
        tarnok::views::apply_scope(t, l);
        std::set<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (field_is(t, "indicatief", "230010CC"))
                out.insert(text::rtrim(t.get("hoofdcode").as_string()));
        return out;
    };
    // A single-layer calculation: tariff T1 and work package P (of element E) on item
    // 230010; the table has no layer columns.
    xbase::table& single = written_by([](document_writers& w) {
        ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
        w.drop_tariff("230010", "T1", 1);
        w.drop_package("230010", "P", {{"00", "E"}});
    });
    ASSERT_FALSE(single.has_field("verborgen"));
    EXPECT_EQ(shown_lines(single), (std::set<std::string>{"T1", "", "E"}));

    // Layered: composite A dropped with composite B (element C beneath it) and element D;
    // the drop folds B, which hides C.
    xbase::table& layered = written_by([](document_writers& w) {
        ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
        w.engine.converteernaarlagen(false);
        w.enter_composite("B", {{"00", "C"}});
        w.drop_package("230010", "A", {{"01", "B"}, {"00", "D"}});
    });
    ASSERT_TRUE(layered.has_field("verborgen"));
    EXPECT_EQ(shown_lines(layered), (std::set<std::string>{"A", "B", "D"}));
}

TEST_F(row_filter, a_calculation_only_document_shows_part_06_in_the_bestek)
{
    // A stand-alone estimate read in from another party's bill.
    xbase::table& t = estimate_written_by([](document_writers&) {},
                                          [this](xbase::table& t) {
                                              // Hand-made: the start removes part 06
                                              // from a stand-alone estimate, so one that
                                              // was started holds none; the row stands
                                              // for another package's calculation.
                                              t.append_blank();
                                              t.set("bestekdeel", v("06"));
                                              t.set("indicatief", v("01"));
                                              t.set("regelnr", v(1));
                                              labels_[t.recno()] = "p06";
                                          });
    ASSERT_EQ(t.field(t.field_index("defi_inh")).width, 3);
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
        {"item.2", "BSTK", 1, 0, "item.2"},  // still shown: stays
        {"cc", "BSTK", 1, 0, "item.1"},      // same item; its head row is passed
        {"var.new", "BSTK", 1, 0, "head.1"}, // nothing of the item: the part's first "23…"
        // A general point of the inspection plan: nothing of its code, the part's first row.
        {"kp2", "BSTK", 1, 0, "p23leeg"},
        {"p27", "BSTK", 1, 0, "p05.title"},   // nothing of the part: part 05's first row
        {"p23leeg", "ADMI", 3, 0, "p23leeg"}, // an empty line code shows everywhere
    };
    xbase::table& t = make_every_kind();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        t.clear_filter();
        go_to_label(t, c.from);
        auto l = make_locals(c.mode, c.all, c.calc, 1, 0, 0);
        tarnok::views::apply_scope(t, l);
        EXPECT_EQ(label(t), c.to);
        EXPECT_TRUE(t.visible());
    }
}

TEST_F(row_filter, scope_never_ends_past_the_last_row)
{
    // The only visible row of part 05 is its head row, the last row of the table. Laid by
    // hand: no writer leaves such a table, every document keeps its template's later parts.
    xbase::table& t = make({{{"bestekdeel", v("05")},
                             {"indicatief", v("01")},
                             {"regelnr", v(0)},
                             {"tekst", v("p05.0")}},
                            {{"bestekdeel", v("27")},
                             {"indicatief", v("0001")},
                             {"regelnr", v(1)},
                             {"tekst", v("p27")}}});
    go_to(t, "p27");
    auto l = make_locals("BSTK", 1, 0, 1, 0, 0);
    tarnok::views::apply_scope(t, l);
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(name(t), "p05.0");
}

} // namespace

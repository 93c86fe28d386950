// The weekly work report outside its grid: wrap.bwk made and opened through the
// administration object, a week built from stored rows and stored back, and the rows of
// fixed days left as they are.

#include "admin/work_report.h"

#include "admin_fixture.h"

namespace admin_test {
namespace {

using tarnok::wrap_cells;
using tarnok::wrap_section;

// Each test starts with the work administration switched on and the table made, and puts its rows
// in through `typed`, so the grid builder and the storing code are both at work before anything is
// checked.
class work_report : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        administered();
        // Set before createwraptable, which makes no file while this is off.
        locals_->admi_nacalc3 = true;
        object_->createwraptable();
    }
    xbase::table& wrap() { return session_.get(host_.alias + "wrap"); }
    // The week of `monday` as the report window stores it: the grid built for the week,
    // `edit` typing into its cells, the grid stored back.
    void typed(text::date monday, const std::function<void(std::vector<wrap_section>&)>& edit,
               const std::function<bool(text::date)>& locked = {})
    {
        // The grid is built anew from the table on each call, so a second call for the same week
        // adds to what the first one stored. The whole week is written back, not just the cells
        // that `edit` touched.
        std::vector<wrap_section> w = tarnok::getwrap(wrap(), monday);
        edit(w);
        tarnok::setwrap(wrap(), monday, w, locked);
    }
    // The data row of a person or machine in a built week; a new row when the week has
    // none of that name.
    static wrap_cells& person(std::vector<wrap_section>& w, const char* type,
                              const std::string& name)
    {
        wrap_section& s = section(w, type);
        // Names are compared exactly: "Jansen", "Jansen " and "jansen" each get a row of their own
        // in the grid.
        for (auto& r : s.rows)
            if (r[2] == name) return r;
        s.rows.emplace_back()[2] = name;
        // The reference points into the rows vector, and adding another row may invalidate it. Use
        // it at once, as the calls to `enter` do, and do not keep it across a second `person` or
        // `cost`.
        return s.rows.back();
    }
    static const wrap_cells& person(const std::vector<wrap_section>& w, const char* type,
                                    const std::string& name)
    {
        for (const auto& r : section(w, type).rows)
            if (r[2] == name) return r;
        // A built week that is being checked must not grow, so a missing name ends the test with
        // that name as its message instead of adding a row.
        throw std::logic_error(name);
    }
    // Hours typed for a person or machine on days of the week (0 Monday) at `price`.
    void worked(text::date monday, const char* type, const std::string& name, double price,
                const std::vector<std::pair<int, double>>& hours)
    {
        typed(monday, [&](auto& w) { enter(person(w, type, name), price, hours); });
    }
    static void enter(wrap_cells& r, double price,
                      const std::vector<std::pair<int, double>>& hours)
    {
        // Cells 5 to 11 are Monday to Sunday: hours on day 2 go to cell 7. The day must be 0 to 6,
        // as 7 would land on the price in cell 12. Days that are not listed keep what the row
        // already had.
        for (const auto& [d, q] : hours)
            r[std::size_t(5 + d)] = tarnok::wrap_number(q, 2);
        // Prices carry three decimals where hours carry two, so 45.5 is typed as "45,500".
        r[12] = tarnok::wrap_number(price, 3);
    }
    // A cost row added to the week.
    static void cost(std::vector<wrap_section>& w, const char* type, const std::string& name,
                     const std::string& what, double amount)
    {
        // A cost row has its name in cell 2, its description in cell 3 and its amount in cell 8.
        // It is appended without looking for the name, so two costs of one name make two rows.
        wrap_cells c;
        c[2] = name;
        c[3] = what;
        c[8] = tarnok::wrap_number(amount, 2);
        section(w, type).rows.push_back(c);
    }
    static const wrap_section& section(const std::vector<wrap_section>& w, const char* type)
    {
        for (const auto& s : w)
            if (s.type == type) return s;
        throw std::logic_error(type);
    }
    static wrap_section& section(std::vector<wrap_section>& w, const char* type)
    {
        for (auto& s : w)
            if (s.type == type) return s;
        throw std::logic_error(type);
    }
    // Walks the table in its current order and leaves it past the end, so a test that needs a
    // current row must position again afterwards.
    long live_rows()
    {
        long n = 0;
        for (wrap().go_top(); !wrap().eof(); wrap().skip())
            ++n;
        return n;
    }
    // A Monday, and the reference for the other weeks: `monday - 7` is the week before, and
    // `monday + 4` is Friday 8 March.
    const text::date monday = day(4, 3, 2024);
};

TEST_F(work_report, the_table_opens_only_with_the_work_administration_on)
{
    EXPECT_TRUE(fs::exists(host_.temporary + "wrap.bwk"));
    EXPECT_EQ(session_.selected_alias(), host_.alias + "wrap");
    EXPECT_EQ(wrap().order(), "wrap");
    EXPECT_EQ(wrap().mode(), xbase::open_mode::exclusive);

    fresh();
    administered();
    // Selected explicitly, so that the check below can tell whether the call moved the selection.
    session_.select(host_.alias);
    object_->createwraptable();
    EXPECT_FALSE(fs::exists(host_.temporary + "wrap.bwk")) << "off: not made";
    EXPECT_EQ(session_.selected_alias(), host_.alias) << "off: the selection stays";

    // An existing file without index gets its tag when opened.
    locals_->admi_nacalc3 = true;
    object_->createwraptable();
    // Closed first, so that the next call has to open the file again and finds it without its
    // index.
    session_.close(host_.alias + "wrap");
    fs::remove(host_.temporary + "wrap.cdx");
    object_->createwraptable();
    EXPECT_EQ(wrap().order(), "wrap");
}

TEST_F(work_report, a_week_is_built_from_its_rows)
{
    // Earlier weeks, this week, a later week.
    worked(monday - 7, "PE", "Jansen", 45.5, {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}});
    // The weeks differ in hours and price so that a wrong choice shows. Jansen's earlier total
    // must be 40 + 4 = 44; with the later week it would be 53, with this week's 13.5 hours 57.5.
    worked(monday - 14, "PE", "Jansen", 40, {{0, 4}});
    worked(monday + 7, "PE", "Jansen", 50, {{0, 9}}); // later: not counted
    typed(monday - 7, [](auto& w) { cost(w, "ST", "Grond", "eerder", 100); });
    typed(monday, [](auto& w) {
        enter(person(w, "PE", "Jansen"), 47.125, {{0, 7.5}, {2, 6}});
        enter(person(w, "PE", "Alders"), 30, {{1, 2}});
        enter(person(w, "MA", "Kraan"), 99, {{1, 3}});
        cost(w, "ST", "Grond", "deze week", 250.5);
        cost(w, "ST", "Grond", "tweede regel", 20);
        section(w, "WD").rows[1][3] = "1";
        section(w, "WD").rows[1][5] = "goed weer";
        section(w, "WD").rows[2][4] = "0,5";
        section(w, "AA").rows[3][3] = "regel 1\r\nregel 2  ";
    });

    const std::vector<wrap_section> w = tarnok::getwrap(wrap(), monday);
    // The number and order of the sections are fixed, also for those without rows, so a section
    // can be reached by its index.
    ASSERT_EQ(w.size(), 11u);
    EXPECT_EQ(w[0].type, "WD");
    EXPECT_EQ(w[10].title, "V&G-plan");

    const wrap_section& pe = section(w, "PE");
    ASSERT_EQ(pe.rows.size(), 2u) << "one row per person of the week, in name order";
    EXPECT_EQ(pe.rows[0][2], "Alders");
    EXPECT_EQ(pe.rows[0][4], "0,00") << "no earlier rows";
    const wrap_cells& jansen = pe.rows[1];
    EXPECT_EQ(jansen[4], "44,00") << "40 of last week and 4 before: not this week's or later";
    EXPECT_EQ(jansen[5], "7,50");
    EXPECT_EQ(jansen[6], "0,00") << "Tuesday stored as 0";
    EXPECT_EQ(jansen[7], "6,00");
    EXPECT_EQ(jansen[12], "47,125") << "this week's price, not an earlier or later one";

    const wrap_section& st = section(w, "ST");
    ASSERT_EQ(st.rows.size(), 2u) << "rows of one name are not joined";
    // Cell 6 is the earlier total of the name, here the 100 of last week. Both rows show it,
    // because it belongs to the name and not to the single row.
    EXPECT_EQ(st.rows[0][6], "100,00");
    EXPECT_EQ(st.rows[1][6], "100,00");
    // Compared as a set, since the order of two rows with the same name is not laid down here.
    std::multiset<std::string> amounts{st.rows[0][8], st.rows[1][8]};
    EXPECT_EQ(amounts, (std::multiset<std::string>{"250,50", "20,00"}));

    const wrap_section& wd = section(w, "WD");
    ASSERT_EQ(wd.rows.size(), 7u);
    EXPECT_EQ(wd.rows[0][2], "Maandag");
    // Typed as "1" and read back with one decimal: the grid shows the stored number, not the typed
    // text.
    EXPECT_EQ(wd.rows[1][3], "1,0");
    EXPECT_EQ(wd.rows[1][4], "") << "a zero is empty";
    EXPECT_EQ(wd.rows[1][5], "goed weer");
    EXPECT_EQ(wd.rows[2][4], "0,5");
    // Trailing blanks are cut off, but the line break inside the text stays.
    EXPECT_EQ(section(w, "AA").rows[3][3], "regel 1\r\nregel 2");
    EXPECT_TRUE(section(w, "MA").rows.size() == 1u && section(w, "MA").rows[0][2] == "Kraan");
}

TEST_F(work_report, storing_rewrites_the_whole_week)
{
    typed(monday, [](auto& w) {
        enter(person(w, "PE", "Jansen"), 45, {{0, 8}});
        section(w, "AA").rows[3][3] = "oud";
    });
    worked(monday + 7, "PE", "Jansen", 45, {{0, 9}}); // next week stays
    std::vector<wrap_section> w = tarnok::getwrap(wrap(), monday);

    // The cases run in this order on one grid, each starting from what the previous one stored.
    // The first needs Jansen's 8 hours from above and the last needs the text "oud" to blank out,
    // so moving or dropping a case can change the others.
    const struct
    {
        const char* what;
        std::function<void(std::vector<wrap_section>&)> edit;
        std::function<void(const std::vector<wrap_section>&)> check;
    } cases[] = {
        {"a person stores seven rows, days of 0 included, with the row's price",
         [](auto& w) { section(w, "PE").rows[0][6] = "2,5"; },
         [](const auto& w) {
             const wrap_cells& r = section(w, "PE").rows[0];
             EXPECT_EQ(r[5], "8,00");
             EXPECT_EQ(r[6], "2,50");
             EXPECT_EQ(r[11], "0,00") << "a stored zero shows";
             EXPECT_EQ(r[12], "45,000");
         }},
        {"a person without a name is not stored",
         [](auto& w) {
             wrap_cells empty;
             // Hours without a name: after storing, Jansen must be the one row left in the
             // section.
             empty[5] = "3";
             section(w, "PE").rows.push_back(empty);
         },
         [](const auto& w) { EXPECT_EQ(section(w, "PE").rows.size(), 1u); }},
        {"a WD day with only a 0 chosen is stored and shows empty",
         [](auto& w) { section(w, "WD").rows[4][3] = "0"; },
         [this](const auto& w) {
             EXPECT_EQ(section(w, "WD").rows[4][3], "");
             // A seek searches the tag in force, so the order is set first. The key is the date as
             // year, month and day followed by the section type, here "20240308WD". It proves that
             // the row exists, which the empty cell above cannot show.
             wrap().set_order("wrap");
             EXPECT_TRUE(wrap().seek(xbase::value((monday + 4).dtos() + "WD")));
         }},
        {"a blank cell counts as empty, a number cell without a number as 0",
         [](auto& w) {
             section(w, "AA").rows[3][3] = "   ";
             wrap_cells cost;
             cost[2] = "Zand";
             cost[3] = "levering";
             // Text without a number counts as 0. The row itself is kept, because it has a name
             // and a description.
             cost[8] = "veel";
             section(w, "LE").rows.push_back(cost);
         },
         [](const auto& w) {
             EXPECT_EQ(section(w, "AA").rows[3][3], "");
             ASSERT_EQ(section(w, "LE").rows.size(), 1u);
             EXPECT_EQ(section(w, "LE").rows[0][8], "0,00");
             EXPECT_EQ(section(w, "LE").rows[0][3], "levering");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit(w);
        tarnok::setwrap(wrap(), monday, w);
        // Read back from the table, so that the check sees what was stored and not what was typed.
        w = tarnok::getwrap(wrap(), monday);
        c.check(w);
    }
    // An empty grid leaves the week without rows; the next week keeps its seven.
    std::vector<wrap_section> empty = tarnok::getwrap(wrap(), monday + 14);
    // The grid comes from a week without rows and is stored under `monday`, which clears that
    // week. The seven rows left are Jansen's of next week, one for each day.
    tarnok::setwrap(wrap(), monday, empty);
    EXPECT_EQ(live_rows(), 7);
    EXPECT_EQ(tarnok::getwrap(wrap(), monday + 7)[1].rows.size(), 1u);
}

TEST_F(work_report, fixed_days_keep_their_rows)
{
    typed(monday, [](auto& w) {
        enter(person(w, "PE", "Jansen"), 45,
              {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}});
        cost(w, "ST", "Grond", "vast", 100);
        section(w, "AA").rows[5][3] = "zaterdag";
    });
    // Period 1 ends on Wednesday 6 March: Monday to Wednesday are fixed.
    fix_period(1, day(7, 3, 2024), day(8, 1, 2024), day(6, 3, 2024));
    // Asked per day, so one week can hold fixed and open days side by side: 4 to 6 March are
    // fixed, 7 to 10 March are open.
    const auto locked = [this](text::date d) {
        return object_->istermijnlocked(d.dtos(), "notalk");
    };
    typed(
        monday,
        [](auto& w) {
            // All seven days are overtyped, the fixed ones too, to show that setwrap keeps the
            // stored 8 hours of Monday to Wednesday and takes the 1 from Thursday on.
            for (int d = 5; d <= 11; ++d)
                person(w, "PE", "Jansen")[std::size_t(d)] = "1";
            section(w, "ST").rows[0][8] = "999";
            section(w, "AA").rows[5][3] = "nieuw";
            section(w, "AA").rows[0][3] = "maandag vast";
            // New in the week: no rows are written for its fixed days.
            enter(person(w, "PE", "Alders"), 30, {{0, 2}, {3, 3}});
        },
        locked);

    const std::vector<wrap_section> back = tarnok::getwrap(wrap(), monday);
    const wrap_cells& r = person(back, "PE", "Jansen");
    EXPECT_EQ(r[5], "8,00");
    EXPECT_EQ(r[7], "8,00") << "Wednesday fixed";
    EXPECT_EQ(r[8], "1,00") << "Thursday rewritten";
    const wrap_cells& alders = person(back, "PE", "Alders");
    EXPECT_EQ(alders[5], "") << "a day without a row is an empty cell";
    EXPECT_EQ(alders[8], "3,00");
    // The row is dated on the Monday of its week, which is fixed here, so the typed 999 is dropped
    // even though later days are open.
    EXPECT_EQ(section(back, "ST").rows[0][8], "100,00") << "a cost row counts as of Monday";
    // No row was stored for Monday before it was fixed, and none is added now.
    EXPECT_EQ(section(back, "AA").rows[0][3], "");
    EXPECT_EQ(section(back, "AA").rows[5][3], "nieuw");
    // Jansen's seven days, the cost row, Saturday's text and Alders from Thursday to Sunday make
    // 13. A fixed row lost or written twice would change the count.
    EXPECT_EQ(live_rows(), 7 + 1 + 1 + 4);
}

TEST_F(work_report, a_picked_name_takes_its_total_and_latest_price)
{
    worked(monday - 14, "PE", "Jansen", 40, {{0, 8}});
    worked(monday + 7, "PE", "Jansen", 50, {{0, 8}});
    typed(monday - 7, [](auto& w) {
        enter(person(w, "PE", "Jansen"), 42.5, {{0, 8}});
        // `person` compares exactly, so this becomes a separate stored row, which the totals below
        // must join with "Jansen" again.
        enter(person(w, "PE", "Jansen "), 1, {{0, 1}});  // trailing blank: the same name
        enter(person(w, "PE", "jansen"), 1, {{0, 100}}); // case counts
        cost(w, "DI", "Huur", "keet", 75);
    });

    tarnok::wrap_totals t = tarnok::wraptotalen(wrap(), "PE", "Jansen", monday);
    EXPECT_TRUE(t.known);
    // 8 of two weeks ago, 8 of last week and 1 under the name with the trailing blank. The 100
    // hours of "jansen" and the 8 of next week stay out, although next week does supply the price.
    EXPECT_DOUBLE_EQ(t.tot, 17);
    EXPECT_EQ(t.last, "50,000") << "the latest row of any week";
    t = tarnok::wraptotalen(wrap(), "DI", "Huur", monday);
    EXPECT_DOUBLE_EQ(t.tot, 75);
    // For a cost section the latest value is the description, where for a person it is the price.
    EXPECT_EQ(t.last, "keet");
    t = tarnok::wraptotalen(wrap(), "PE", "Nieuw", monday);
    EXPECT_FALSE(t.known);
    EXPECT_EQ(tarnok::wrap_number(t.tot, 2), "0,00");

    EXPECT_EQ(tarnok::wrap_choices(wrap(), "PE"), (std::vector<std::string>{"Jansen", "jansen"}));
    // No weather was typed in this test: these choices are a fixed list, not names gathered from
    // the rows.
    EXPECT_EQ(tarnok::wrap_choices(wrap(), "WD"), (std::vector<std::string>{"0", "0,5", "1"}));
}

TEST(wrap_cells_text, numbers_and_day_names)
{
    EXPECT_EQ(tarnok::wrap_number(1234.5, 2), "1234,50");
    // The third argument turns a zero into an empty cell.
    EXPECT_EQ(tarnok::wrap_number(0, 1, true), "");
    // Halves round away from zero: -2.25 becomes -2,3 and not -2,2.
    EXPECT_EQ(tarnok::wrap_number(-2.25, 1), "-2,3");
    EXPECT_DOUBLE_EQ(tarnok::wrap_value("12,75"), 12.75);
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number.
    EXPECT_DOUBLE_EQ(tarnok::wrap_value(" 3,5 uur"), 3.5);
    EXPECT_DOUBLE_EQ(tarnok::wrap_value(""), 0);
    EXPECT_EQ(tarnok::wrap_day_of(" DONDERDAG "), 3);
    EXPECT_EQ(tarnok::wrap_day_of("Maandag"), 0);
    // An unknown name gives -1, so test the result before using it as a row index.
    EXPECT_EQ(tarnok::wrap_day_of("feestdag"), -1);
}

} // namespace
} // namespace admin_test

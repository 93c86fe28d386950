// The weekly work report outside its grid: wrap.bwk made and opened through the
// administration object, a week built from stored rows and stored back, and the rows of
// fixed days left as they are.

#include "admin/work_report.h"

#include "admin_fixture.h"

namespace admin_test {
namespace {

using tarnok::wrap_cells;
using tarnok::wrap_section;

class work_report : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        administered({});
        locals_->admi_nacalc3 = true;
        object_->createwraptable();
    }
    xbase::table& wrap() { return session_.get(host_.alias + "wrap"); }
    void row(text::date d, const std::string& type, const std::string& naam, double q, double p,
             const std::string& oms = {})
    {
        xbase::table& w = wrap();
        w.append_blank();
        w.set("datum", d);
        w.set("type", type);
        w.set("naam", naam);
        w.set("hoeveelhd", q);
        w.set("prijs", p);
        w.set("omschrijf", oms);
        w.flush();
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
    long live_rows()
    {
        long n = 0;
        for (wrap().go_top(); !wrap().eof(); wrap().skip())
            ++n;
        return n;
    }
    const text::date monday = day(4, 3, 2024);
};

TEST_F(work_report, the_table_opens_only_with_the_work_administration_on)
{
    EXPECT_TRUE(fs::exists(host_.temporary + "wrap.bwk"));
    EXPECT_EQ(session_.selected_alias(), host_.alias + "wrap");
    EXPECT_EQ(wrap().order(), "wrap");
    EXPECT_EQ(wrap().mode(), xbase::open_mode::exclusive);

    fresh();
    administered({});
    session_.select(host_.alias);
    object_->createwraptable();
    EXPECT_FALSE(fs::exists(host_.temporary + "wrap.bwk")) << "off: not made";
    EXPECT_EQ(session_.selected_alias(), host_.alias) << "off: the selection stays";

    // An existing file without index gets its tag when opened.
    locals_->admi_nacalc3 = true;
    object_->createwraptable();
    session_.close(host_.alias + "wrap");
    fs::remove(host_.temporary + "wrap.cdx");
    object_->createwraptable();
    EXPECT_EQ(wrap().order(), "wrap");
}

TEST_F(work_report, a_week_is_built_from_its_rows)
{
    // Earlier weeks, this week, a later week.
    for (int d = 0; d < 7; ++d)
        row(monday - 7 + d, "PE", "Jansen", d < 5 ? 8 : 0, 45.5);
    row(monday - 14, "PE", "Jansen", 4, 40);
    row(monday, "PE", "Jansen", 7.5, 47.125);
    row(monday + 2, "PE", "Jansen", 6, 47.125);
    row(monday + 7, "PE", "Jansen", 9, 50); // later: not counted
    row(monday + 1, "PE", "Alders", 2, 30);
    row(monday + 1, "MA", "Kraan", 3, 99);
    row(monday - 7, "ST", "Grond", 0, 100, "eerder");
    row(monday, "ST", "Grond", 0, 250.5, "deze week");
    row(monday, "ST", "Grond", 0, 20, "tweede regel");
    row(monday + 1, "WD", "", 1, 0, "goed weer");
    row(monday + 2, "WD", "", 0, 0.5, "");
    row(monday + 3, "AA", "", 0, 0, "regel 1\r\nregel 2  ");

    const std::vector<wrap_section> w = tarnok::getwrap(wrap(), monday);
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
    EXPECT_EQ(jansen[6], "") << "no row for Tuesday";
    EXPECT_EQ(jansen[7], "6,00");
    EXPECT_EQ(jansen[12], "47,125") << "the price of the week's first row";

    const wrap_section& st = section(w, "ST");
    ASSERT_EQ(st.rows.size(), 2u) << "rows of one name are not joined";
    EXPECT_EQ(st.rows[0][6], "100,00");
    EXPECT_EQ(st.rows[1][6], "100,00");
    std::multiset<std::string> amounts{st.rows[0][8], st.rows[1][8]};
    EXPECT_EQ(amounts, (std::multiset<std::string>{"250,50", "20,00"}));

    const wrap_section& wd = section(w, "WD");
    ASSERT_EQ(wd.rows.size(), 7u);
    EXPECT_EQ(wd.rows[0][2], "Maandag");
    EXPECT_EQ(wd.rows[1][3], "1,0");
    EXPECT_EQ(wd.rows[1][4], "") << "a zero is empty";
    EXPECT_EQ(wd.rows[1][5], "goed weer");
    EXPECT_EQ(wd.rows[2][4], "0,5");
    EXPECT_EQ(section(w, "AA").rows[3][3], "regel 1\r\nregel 2");
    EXPECT_TRUE(section(w, "MA").rows.size() == 1u && section(w, "MA").rows[0][2] == "Kraan");
}

TEST_F(work_report, storing_rewrites_the_whole_week)
{
    row(monday, "PE", "Jansen", 8, 45);
    row(monday + 3, "AA", "", 0, 0, "oud");
    row(monday + 7, "PE", "Jansen", 9, 45); // next week stays
    std::vector<wrap_section> w = tarnok::getwrap(wrap(), monday);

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
             empty[5] = "3";
             section(w, "PE").rows.push_back(empty);
         },
         [](const auto& w) { EXPECT_EQ(section(w, "PE").rows.size(), 1u); }},
        {"a WD day with only a 0 chosen is stored and shows empty",
         [](auto& w) { section(w, "WD").rows[4][3] = "0"; },
         [this](const auto& w) {
             EXPECT_EQ(section(w, "WD").rows[4][3], "");
             wrap().set_order("wrap");
             EXPECT_TRUE(wrap().seek(xbase::value((monday + 4).dtos() + "WD")));
         }},
        {"a blank cell counts as empty, a number cell without a number as 0",
         [](auto& w) {
             section(w, "AA").rows[3][3] = "   ";
             wrap_cells cost;
             cost[2] = "Zand";
             cost[3] = "levering";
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
        w = tarnok::getwrap(wrap(), monday);
        c.check(w);
    }
    // An empty grid leaves the week without rows; the next week keeps its row.
    std::vector<wrap_section> empty = tarnok::getwrap(wrap(), monday + 14);
    tarnok::setwrap(wrap(), monday, empty);
    EXPECT_EQ(live_rows(), 1);
    EXPECT_EQ(tarnok::getwrap(wrap(), monday + 7)[1].rows.size(), 1u);
}

TEST_F(work_report, fixed_days_keep_their_rows)
{
    // Period 1 ends on Wednesday 6 March: Monday to Wednesday are fixed.
    fix_period(1, day(7, 3, 2024), day(8, 1, 2024), day(6, 3, 2024));
    const auto locked = [this](text::date d) {
        return object_->istermijnlocked(d.dtos(), "notalk");
    };
    for (int d = 0; d < 7; ++d)
        row(monday + d, "PE", "Jansen", 8, 45);
    row(monday, "ST", "Grond", 0, 100, "vast");
    row(monday + 5, "AA", "", 0, 0, "zaterdag");
    std::vector<wrap_section> w = tarnok::getwrap(wrap(), monday);
    for (int d = 5; d <= 11; ++d)
        section(w, "PE").rows[0][std::size_t(d)] = "1";
    section(w, "ST").rows[0][8] = "999";
    section(w, "AA").rows[5][3] = "nieuw";
    section(w, "AA").rows[0][3] = "maandag vast";
    tarnok::setwrap(wrap(), monday, w, locked);

    const std::vector<wrap_section> back = tarnok::getwrap(wrap(), monday);
    const wrap_cells& r = section(back, "PE").rows[0];
    EXPECT_EQ(r[5], "8,00");
    EXPECT_EQ(r[7], "8,00") << "Wednesday fixed";
    EXPECT_EQ(r[8], "1,00") << "Thursday rewritten";
    EXPECT_EQ(section(back, "ST").rows[0][8], "100,00") << "a cost row counts as of Monday";
    EXPECT_EQ(section(back, "AA").rows[0][3], "");
    EXPECT_EQ(section(back, "AA").rows[5][3], "nieuw");
    EXPECT_EQ(live_rows(), 7 + 1 + 1);
}

TEST_F(work_report, a_picked_name_takes_its_total_and_latest_price)
{
    row(monday - 14, "PE", "Jansen", 8, 40);
    row(monday - 7, "PE", "Jansen", 8, 42.5);
    row(monday + 7, "PE", "Jansen", 8, 50);
    row(monday - 7, "DI", "Huur", 0, 75, "keet");
    row(monday - 7, "PE", "Jansen ", 1, 1);  // trailing blank: the same name
    row(monday - 7, "PE", "jansen", 100, 1); // case counts

    tarnok::wrap_totals t = tarnok::wraptotalen(wrap(), "PE", "Jansen", monday);
    EXPECT_TRUE(t.known);
    EXPECT_DOUBLE_EQ(t.tot, 17);
    EXPECT_EQ(t.last, "50,000") << "the latest row of any week";
    t = tarnok::wraptotalen(wrap(), "DI", "Huur", monday);
    EXPECT_DOUBLE_EQ(t.tot, 75);
    EXPECT_EQ(t.last, "keet");
    t = tarnok::wraptotalen(wrap(), "PE", "Nieuw", monday);
    EXPECT_FALSE(t.known);
    EXPECT_EQ(tarnok::wrap_number(t.tot, 2), "0,00");

    EXPECT_EQ(tarnok::wrap_choices(wrap(), "PE"), (std::vector<std::string>{"Jansen", "jansen"}));
    EXPECT_EQ(tarnok::wrap_choices(wrap(), "WD"), (std::vector<std::string>{"0", "0,5", "1"}));
}

TEST(wrap_cells_text, numbers_and_day_names)
{
    EXPECT_EQ(tarnok::wrap_number(1234.5, 2), "1234,50");
    EXPECT_EQ(tarnok::wrap_number(0, 1, true), "");
    EXPECT_EQ(tarnok::wrap_number(-2.25, 1), "-2,3");
    EXPECT_DOUBLE_EQ(tarnok::wrap_value("12,75"), 12.75);
    EXPECT_DOUBLE_EQ(tarnok::wrap_value(" 3,5 uur"), 3.5);
    EXPECT_DOUBLE_EQ(tarnok::wrap_value(""), 0);
    EXPECT_EQ(tarnok::wrap_day_of(" DONDERDAG "), 3);
    EXPECT_EQ(tarnok::wrap_day_of("Maandag"), 0);
    EXPECT_EQ(tarnok::wrap_day_of("feestdag"), -1);
}

} // namespace
} // namespace admin_test

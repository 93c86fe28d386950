/*
 * Checks the price-index window on its two tables, stanpl50 with the codes and stanpl51 with the
 * figures per code, year and month. The page in front decides what the actions work on: New adds a
 * figure on the list page and a code on the first page. The list is filtered by three selectors
 * and stays empty until a code is chosen. Unlike the buffered levels table, a figure typed in the
 * list is in the file at once.
 */
#include "master_window_fixture.h"

#include "masterdata/forms/frmstanpl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QTableWidget>

#include <algorithm>

namespace masterdata_test {
namespace {

using tarnok::frmstanpl;

// On the sample's price-index codes 01 to 04 and 10, each with the figures of January
// and February 2024.
class risk_figures : public master_window
{
protected:
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    static void choose(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // Gives the rows in the order shown, as year/month=value, for instance "2024/2=100,8";
    // comparing the whole vector thus checks filter, order and text together.
    std::vector<std::string> figures(frmstanpl& w)
    {
        std::vector<std::string> out;
        for (int r = 0; r < w.grid1->rowCount(); ++r)
            out.push_back(w.grid1->item(r, 0)->text().toStdString() + "/" +
                          w.grid1->item(r, 1)->text().toStdString() + "=" +
                          w.grid1->item(r, 2)->text().toStdString());
        return out;
    }
};

TEST_F(risk_figures, the_list_shows_the_figures_of_the_chosen_code_year_and_month)
{
    frmstanpl w(menus, env());
    ASSERT_TRUE(w.Init());
    w.PageFrame1->setCurrentWidget(w.PgLijst);
    EXPECT_TRUE(figures(w).empty()); // no code chosen
    // Five codes and one entry ahead of them, which is why index 1 is the first code.
    ASSERT_EQ(w.cboIndexcode->count(), 6);
    choose(w.cboIndexcode, 1); // Loonkosten
    EXPECT_EQ(figures(w), (std::vector<std::string>{"2024/1=100,0", "2024/2=100,8"}));
    // A new figure of the code, in this year.
    w.cmdNew();
    // Five codes with two months each make 10 figures; the new one is the eleventh.
    EXPECT_EQ(w.selected().reccount(), 11);
    // A new figure takes the current year, month 0 and no value, so the expected row must be built
    // from today's date.
    const std::string year = QDate::currentDate().toString("yyyy").toStdString();
    EXPECT_EQ(figures(w),
              (std::vector<std::string>{"2024/1=100,0", "2024/2=100,8", year + "/0="}));
    choose(w.cboJaar, w.cboJaar->findText("2024"));
    EXPECT_EQ(figures(w), (std::vector<std::string>{"2024/1=100,0", "2024/2=100,8"}));
    choose(w.cboMaand, 2); // februari
    EXPECT_EQ(figures(w), (std::vector<std::string>{"2024/2=100,8"}));
    // Clearing the code empties the list; it does not show the figures of all codes.
    w.clear_selectors(); // "*"
    EXPECT_TRUE(figures(w).empty());
    w.cmdNew(); // no code chosen: nothing
    EXPECT_EQ(w.selected().reccount(), 11);
}

// With 01 to 04 and 10 in use, New fills the gap with 05 and does not go on to 11. Deleting moves
// forward to the next code, from 05 to 10 and from 01 to 02.
TEST_F(risk_figures, new_takes_the_lowest_free_code_and_wissen_asks_when_figures_exist)
{
    frmstanpl w(menus, env());
    ASSERT_TRUE(w.Init());
    w.cmdNew();
    EXPECT_EQ(shown(w.findChild<QLineEdit*>("txtNummer")), "05");
    w.cmdDelete(); // no figures: no question; the next code shows
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(shown(w.findChild<QLineEdit*>("txtNummer")), "10");

    ASSERT_TRUE(w.Init("01"));
    prompts.answer(ui::button::cancel);
    w.cmdDelete();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Weet u zeker dat u deze indexcode met bijbehorende indexcijfers wilt "
              "verwijderen?");
    EXPECT_EQ(stored("stanpl50", 1, "indexcode"), "01");
    // Only this answer removes anything: the code goes together with its two figures, leaving 10 -
    // 2 = 8.
    prompts.answer(ui::button::ok);
    w.cmdDelete();
    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(data_ / "stanpl51.dbf", ro);
    std::vector<std::string> left;
    for (t->go_top(); !t->eof(); t->skip(1))
        left.push_back(t->get("indexcode").as_string());
    EXPECT_EQ(left.size(), 8u); // the other codes' figures
    EXPECT_EQ(std::count(left.begin(), left.end(), "01"), 0);
    EXPECT_EQ(shown(w.findChild<QLineEdit*>("txtNummer")), "02");
}

// The year limits are inclusive: 2036 is refused and 2035, typed at the end, is taken.
TEST_F(risk_figures, figures_are_typed_in_the_list_and_written_at_once_within_their_bounds)
{
    frmstanpl w(menus, env());
    ASSERT_TRUE(w.Init());
    w.PageFrame1->setCurrentWidget(w.PgLijst);
    choose(w.cboIndexcode, 1); // Loonkosten: 2024/1, 2024/2
    struct typed_case
    {
        int column;
        const char* typed;
        const char* shown; // in row 0 afterwards
        const char* why;
    };
    // The cases run in turn on the same row, and a refused entry puts the earlier text back. The
    // accepted 103.7 must come last, or the cases after it would no longer find 100,0.
    const typed_case cases[] = {
        {0, "1994", "2024", "a year before 1995"},
        {0, "2036", "2024", "a year after 2035"},
        {0, "20a5", "2024", "not a year"},
        {1, "13", "1", "no month 13"},
        {1, "0", "1", "no month 0"},
        {2, "1000.0", "100,0", "four digits"},
        {2, "99.25", "100,0", "two decimals"},
        {2, "12,5", "100,0", "a comma"},
        {2, "103.7", "103.7", "as the mask has it"},
    };
    const auto type_in = [&](int row, int column, const char* text) {
        w.grid1->setCurrentCell(row, column);
        w.grid1->item(row, column)->setText(text);
        QCoreApplication::processEvents();
    };
    for (const auto& c : cases) {
        type_in(0, c.column, c.typed);
        EXPECT_EQ(w.grid1->item(0, c.column)->text().toStdString(), c.shown) << c.why;
    }
    EXPECT_EQ(stored("stanpl51", 1, "waarde"), "103.7"); // unbuffered: in the file at once
    // The new year sends the row below 2024/2 in the list, while in the file it is still record 1.
    type_in(0, 0, "2035");
    EXPECT_EQ(stored("stanpl51", 1, "jaar"), "2035");
    EXPECT_EQ(figures(w),
              (std::vector<std::string>{"2024/2=100,8", "2035/1=103.7"})); // in the list's order
}

// The sample ships both tables; each one taken away is named, the codes first.
TEST_F(master_window, the_price_risk_window_names_a_missing_table)
{
    // Asks about the folder without making a window; an empty name means that both tables are
    // there.
    EXPECT_EQ(frmstanpl::missing_table(data_), "");
    fs::remove(data_ / "stanpl51.dbf");
    EXPECT_EQ(frmstanpl::missing_table(data_), "stanpl51");
    fs::remove(data_ / "stanpl50.dbf");
    // With both tables gone only one name comes back, that of the codes table.
    EXPECT_EQ(frmstanpl::missing_table(data_), "stanpl50");
}

} // namespace
} // namespace masterdata_test

// The item book through the frame: every item of the live document, contract items and
// their variations apart, with the quantities of its day records by date and week of the
// work, its remarks beside them and its total.

#include "platform/text/strings.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

struct book : report_fixture
{
    book()
    {
        options.afdruk = "postenboek";
        options.a_kop = "Postenboek";
    }
    // The start of work typed in the administration's properties, a Wednesday: week 1
    // begins on Monday 5 March; none when empty.
    text::date start = text::date::from_ymd(2012, 3, 7);
    // Items typed in as a calculator types them: the number, the text, the unit from
    // its cell, the quantity and the settlement code chosen in its cell.
    struct typed_t
    {
        std::string number, text, unit;
        double quantity;
        bool variation;
        std::string code = "V";
    };
    static std::vector<typed_t> items()
    {
        return {{"110010", "Ontgraven", "m3", 100, false},
                {"110010", "Extra ontgraven", "m3", 10, true},
                {"110020", "Aanvullen", "m3", 50, false},
                {"990010", "Budget", "st", 1, false},
                {"919990", "Staartkosten", "EUR", 0, false, "N"},
                {"929990", "Uitvoering", "EUR", 0, false, "N"}};
    }
    void build()
    {
        document();
        if (!start.empty()) work_from(start, 4);
        ASSERT_NE(written_heading("11", "Grondwerk"), 0);
        typed_item_figures typed(session, window, data);
        for (const typed_t& i : items()) {
            const long head = written_item(i.number, i.text, i.unit, i.code, i.variation);
            ASSERT_NE(head, 0) << i.number;
            if (i.quantity != 0) {
                xbase::table& t = doc();
                t.go(row_of(i.number + "00", 1, i.variation ? "*" : ""));
                typed.engine().sethoeveelheid(t, t.get("hoeveelhd").as_number(), i.quantity, {});
            }
        }
        // The execution costs' administration amount typed in its column.
        typed.type_admi_amount("929990", 4500);
        session.select(window.alias);
        properties_opened();
    }
    // A quantity typed in the day column on `day` of March 2012.
    void booking(const std::string& post, int day, double quantity, bool variation = false)
    {
        document::store_day_quantity(admi_table(), {post, variation ? "*" : ""},
                                     text::date::from_ymd(2012, 3, day), quantity);
        session.select(window.alias);
    }
    std::string everything()
    {
        std::string all;
        for (int p = 1; p <= pages(); ++p)
            all += all_lines(p) + "\n";
        return all;
    }
};

TEST(admi_item_book, bookings_by_week_with_their_total_and_the_variation_apart)
{
    book f;
    f.build();
    f.booking("110010", 6, 12);
    f.booking("110010", 27, 5);
    f.booking("110010", 13, 8);
    f.booking("110010", 20, 4); // typed and taken back: nothing produced that day
    f.booking("110010", 20, 0);
    f.booking("110010", 8, 3, true);
    f.run();
    const std::vector<std::string> lines = f.lines_down(1);
    const std::string all = f.all_lines(1);
    auto at = [&](const std::string& t) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(t) != std::string::npos) return int(i);
        return -1;
    };
    const int contract = at("110010 Ontgraven");
    ASSERT_GE(contract, 0) << all;
    EXPECT_EQ(lines[contract + 1], "06-03-2012 - 1 12,00") << all;
    EXPECT_EQ(lines[contract + 2], "13-03-2012 - 2 8,00") << all;
    EXPECT_EQ(lines[contract + 3], "27-03-2012 - 4 5,00") << all;
    EXPECT_EQ(lines[contract + 4], "Totaal 25,00") << all;
    const int changed = at("110010* Extra ontgraven");
    ASSERT_GT(changed, contract) << all;
    EXPECT_EQ(lines[changed + 1], "08-03-2012 - 1 3,00") << all;
    EXPECT_EQ(lines[changed + 2], "Totaal 3,00") << all;
    EXPECT_EQ(f.lines_with("Aanvullen", 1), std::vector<std::string>{"110020 Aanvullen m3 50,00 V"})
        << "no bookings, no production lines";
    ASSERT_GT(at("Aanvullen"), 0) << all;
    // The start adds the one-off costs' heading to a new document's tail items.
    EXPECT_EQ(lines.at(std::size_t(at("Aanvullen") + 1)), "9 STAARTPOSTEN") << all;
    EXPECT_EQ(lines.at(std::size_t(at("Aanvullen") + 2)), "91 EENMALIGE KOSTEN") << all;
    EXPECT_EQ(at("Aanvullen") + 3, at("929990")) << all;
    EXPECT_EQ(f.lines_with("GRONDWERK", 1), std::vector<std::string>{"11 GRONDWERK"})
        << "a heading has no quantity";
    // the code chosen in its cell
    EXPECT_TRUE(f.has_line_with("929990 Uitvoering EUR 4.500,00 N", 1)) << all;
    for (const char* gone : {"Budget", "Staartkosten"})
        EXPECT_FALSE(f.has_line_with(gone, 1)) << gone;
    EXPECT_EQ(f.admi_calls, std::vector<std::string>{"setdatumaanvangwerk 0"});
    // the quantity ends on the closing rule of its column
    const auto& words = f.words();
    const auto w =
        std::find_if(words.begin(), words.end(), [](const auto& b) { return b.text == "25,00"; });
    ASSERT_NE(w, words.end());
    EXPECT_NEAR(w->x_max, f.before_stop(9), 1.0);
}

TEST(admi_item_book, remarks_beside_the_production_lines)
{
    book f;
    f.options.a_opmerkingen = 1;
    f.build();
    f.booking("110010", 6, 12);
    f.booking("110010", 20, 8);
    f.booking("110020", 7, 3);
    f.booking("110020", 7, 0);
    // Week 3 begins on Monday 19 March.
    f.item_remark("110010", "Kabels");
    f.week_remark("110010", text::date::from_ymd(2012, 3, 19), "Nat");
    f.item_remark("110020", "Nog niet begonnen");
    f.run();
    const std::string all = f.all_lines(1);
    const std::vector<std::string> lines = f.lines_down(1);
    const auto item = std::find(lines.begin(), lines.end(), "110010 Ontgraven m3 100,00 V");
    ASSERT_NE(item, lines.end()) << all;
    EXPECT_EQ(*(item + 1), "Kabels 06-03-2012 - 1 12,00") << all;
    EXPECT_EQ(*(item + 2), "Week 3: Nat 20-03-2012 - 3 8,00") << all;
    EXPECT_EQ(*(item + 3), "Totaal 20,00") << all;
    const auto aanvullen = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Aanvullen") != std::string::npos;
    });
    ASSERT_NE(aanvullen, lines.end());
    EXPECT_EQ(*(aanvullen + 1), "Nog niet begonnen") << "below the item line: " << all;
    const auto& words = f.words();
    const auto kabels =
        std::find_if(words.begin(), words.end(), [](const auto& b) { return b.text == "Kabels"; });
    ASSERT_NE(kabels, words.end());
    EXPECT_NEAR(kabels->x_min, f.at_stop(2), 1.0);
    EXPECT_TRUE(std::any_of(f.fonts().begin(), f.fonts().end(), [](const auto& font) {
        return font.name.find("Italic") != std::string::npos;
    }));
}

TEST(admi_item_book, without_a_start_of_work_the_date_alone)
{
    book f;
    f.start = {};
    f.build();
    f.booking("110010", 6, 12);
    f.run();
    EXPECT_TRUE(f.has_line_with("06-03-2012 12,00", 1)) << f.all_lines(1);
    EXPECT_FALSE(f.has_line_with("06-03-2012 -", 1));
}

} // namespace
} // namespace tarnok

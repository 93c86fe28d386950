// The offer letter's sums per price-index kind through the engine's own table of tariffs.

#include "calc_fixture.h"
#include "recording_window.h"

#include "exchange/offer_letter.h"

#include <set>

namespace calc_test {
namespace {

class offer_tariffs : public calc_fixture
{
};

TEST_F(offer_tariffs, the_kinds_come_from_the_engine_s_table_of_tariffs)
{
    recording_window window;
    make_engine(&window);
    // The budget fixed ("Fixeren", yes) before its lines are typed.
    window.answers = {true};
    ASSERT_TRUE(calc().fixeren());
    const long item = add_item("220100", 1);
    add_line("220100", "T100", 2, {{"prijs", 40.0}});
    add_line("220100", "T100", 3, {{"prijs", 40.0}});
    at(item);
    calc().prijsovernemenrvp(0, false, true, false);
    ASSERT_DOUBLE_EQ(number(item, "calcbedrag"), 200);
    // A surcharge element of 2.5% over the item, added through its dialog on another item:
    // a line of 5 at 1.
    const long holder = add_item("300100", 1);
    add_surcharge_element(window, holder, "1", "220100", "220100", 2.5);
    ASSERT_EQ(text::rtrim(doc().get("aard_regel").as_string()), "O");
    ASSERT_DOUBLE_EQ(doc().get("hoeveelhd").as_number(), 5);
    tarnok::offer_environment env;
    env.session = &s_;
    env.document = &doc();
    env.calc = &calc();
    env.temp_folder = data_;
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(data_))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = files();
    tarnok::cusword c(env);
    c.filloutputtable();
    std::vector<std::string> rows;
    for (const auto& r : c.outpword)
        if (r.item.starts_with("calc.type") || r.item == "calc.overige-kosten")
            rows.push_back(r.item + "=" + r.inhoud);
    // Without the tariffs' own kinds every line has the kind -99; the equal T100 lines are
    // summed.
    EXPECT_EQ(rows, (std::vector<std::string>{"calc.type-99-aantal=       10,00",
                                              "calc.type-99-bedrag=      205,00",
                                              "calc.overige-kosten=      205,00"}));
    EXPECT_EQ(files(), before) << "the table of tariffs is removed";
}

} // namespace
} // namespace calc_test

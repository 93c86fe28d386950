// The document window prices its document with the calculation engine: the engine is made
// before the open's normalisation, and the open ends with the document's totals.

#include "open_window_fixture.h"

#include "calc/calc.h"
#include "document/locals.h"

namespace window_test {
namespace {

class frmbestek_calc : public open_window_test
{
};

void item(xbase::table& t, const std::string& code, double amount, double quantity)
{
    for (int line : {0, 1}) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("23")));
        t.set("indicatief", xbase::value(code));
        t.set("regelnr", xbase::value(static_cast<double>(line)));
        t.set("tekst", xbase::value(std::string("post")));
        t.set("tekstrtf", xbase::value(std::string("post")));
        t.set("calcbedrag", xbase::value(amount));
        t.set("hoeveelhd", xbase::value(quantity));
    }
}

TEST_F(frmbestek_calc, an_opened_document_carries_the_totals_of_a_full_recomputation)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        item(t, "02001000", 150.25, 1);
        item(t, "02002000", 99.75, 3);
        item(t, "02002100", 10.0, 1); // a sub-item counts in its main item only
    });
    auto* engine = dynamic_cast<tarnok::calc*>(&w.calc_engine());
    ASSERT_NE(engine, nullptr);
    const tarnok::locals& l = w.window_locals();
    EXPECT_DOUBLE_EQ(l.s_totaal, 250.00);
    // The engine works on the window's table: a stored amount moves the totals.
    xbase::table& t = table(w);
    t.set_order("zp1");
    ASSERT_TRUE(t.seek(xbase::value(std::string("2302001000"))));
    engine->setinschrijfbedrag(t, 200.25);
    EXPECT_DOUBLE_EQ(l.s_totaal, 300.00);
}

} // namespace
} // namespace window_test

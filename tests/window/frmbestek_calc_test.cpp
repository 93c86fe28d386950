// The document window prices its document with the calculation engine: the engine is made
// before the open's normalisation, the open ends with the document's totals, and a save
// writes them.

#include "open_window_fixture.h"

#include "calc/calc.h"
#include "document/container.h"
#include "document/locals.h"
#include "document/save_document.h"
#include "platform/text/number.h"
#include "platform/xbase/session.h"

namespace window_test {
namespace {

class frmbestek_calc : public open_window_test
{
};

// An item as a document saved by an older version stores it, with its amount: what the
// open has to recompute from.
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

// The calculation settings row "0200" of a document: its total and, in `tekst`, the tail.
std::pair<double, std::string> settings_total(xbase::table& t)
{
    const xbase::position_guard keep(t);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("bestekdeel").as_string()) == "02" &&
            text::rtrim(t.get("indicatief").as_string()) == "00")
            return {t.get("hoeveelhd").as_number(), text::left(t.get("tekst").as_string(), 10)};
    ADD_FAILURE() << "no row 0200";
    return {};
}

TEST_F(frmbestek_calc, an_opened_document_carries_the_totals_of_a_full_recomputation)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        // A stale total from an earlier session.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "02" &&
                text::rtrim(t.get("indicatief").as_string()) == "00")
                t.set("hoeveelhd", xbase::value(999.0));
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

    // Saved, the document file carries the totals a full recomputation gives.
    const std::string file = w.originalfilename();
    ASSERT_TRUE(tarnok::savebestek(w));
    const double incremental = l.s_totaal, tail = l.s_subtot;
    engine->recalcall();
    EXPECT_DOUBLE_EQ(l.s_totaal, incremental);
    tarnok::zipfll zip;
    const std::string copy = zip.uitpakken(file, (root_ / "saved").string());
    ASSERT_FALSE(copy.empty());
    xbase::session s;
    const auto [total, tail_text] = settings_total(s.open(copy, "saved"));
    EXPECT_DOUBLE_EQ(total, 300.00);
    EXPECT_EQ(tail_text, text::str(tail, 10, 2));
}

} // namespace
} // namespace window_test

// The document window prices its document with the calculation engine: the engine is made
// before the open's normalisation, the open ends with the document's totals, and a save
// writes them.

#include "open_window_fixture.h"

#include "../calc/opened_for_typing.h"
#include "../calc/typed_item_figures.h"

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

// Items 020010 and 020020 with its sub-item 020021 inserted from the catalogue, their
// quantities and amounts typed into the estimate's columns through the engine over the
// document, as a user's earlier session stored them.
void write_items(const fs::path& bst)
{
    write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table&) {
        for (const char* item : {"020010", "020020", "020021"})
            c.insertbestekspost(item, "711010", {});
    });
    opened_for_typing opened(bst, SAMPLE_DATA_DIR);
    tarnok::typed_item_figures typed(opened.s, opened.host, SAMPLE_DATA_DIR);
    struct figures
    {
        const char* item;
        double quantity, price;
    };
    // 020021 is a sub-item: it counts in its main item only.
    for (const figures& f : {figures{"020010", 1, 150.25}, figures{"020020", 3, 33.25},
                             figures{"020021", 1, 10.0}}) {
        typed.type_quantity(f.item, f.quantity);
        typed.type_unit_price(f.item, f.price);
    }
    opened.s.close_all();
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
    const fs::path doc = make_document(
        "werk",
        [](xbase::table& t) {
            // A stale total, as a save of an older version could leave it: this one writes
            // the total it computed.
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("bestekdeel").as_string()) == "02" &&
                    text::rtrim(t.get("indicatief").as_string()) == "00")
                    t.set("hoeveelhd", xbase::value(999.0));
        },
        new_bestek_template,
        [](const fs::path& bst) {
            write_fixture_document(bst);
            write_items(bst);
        });
    tarnok::frmbestek& w = open_file(doc);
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

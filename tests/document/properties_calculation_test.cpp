/*
 * Checks what pressing OK on the calculation and surcharge pages does to a document: to the
 * figures in its rows, the settings in its locals, the window's caption and the calls made on the
 * engine. A fixture makes a document, types items into it through a working calculation engine and
 * reads the properties as the dialog would. A test then changes some of them, writes them back and
 * compares the rows before and after. The engine and the rounding question write into one list of
 * calls, so their order can be compared too. That list is emptied once a document is made, so
 * typing its items does not count.
 */
#include "document_fixture.h"
#include "properties_engine.h"

#include "app/settings/calcset_name.h"

#include "calc/calc.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/properties_calculation.h"
#include "document/typed_cells.h"
#include "document/typed_item.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/saved_settings.h"

namespace document_test {
namespace {

// The window's calculation engine, noting what the properties ask of it before it does
// it.
class recording_engine : public tarnok::calc
{
public:
    using tarnok::calc::calc;
    // The name goes into the list before the base class runs, so whatever is noted during the
    // recalculation comes after it.
    void recalcall() override
    {
        calls.push_back("recalcall");
        tarnok::calc::recalcall();
    }
    // The flag is spelled out both ways, unlike that of inschrijfprijzenrefresh, which shows only
    // when it is set.
    void converteernaarlagen(bool scratch) override
    {
        calls.push_back(std::string("converteernaarlagen ") + (scratch ? "true" : "false"));
        tarnok::calc::converteernaarlagen(scratch);
    }
    // Notes the two bounds and adds " true" only when no_undo is set; typed and no_paint are
    // passed on without a trace in the list.
    void inschrijfprijzenrefresh(const std::string& a, const std::string& b, bool no_undo,
                                 const std::string& typed, bool no_paint) override
    {
        calls.push_back("inschrijfprijzenrefresh " + a + " " + b + (no_undo ? " true" : ""));
        tarnok::calc::inschrijfprijzenrefresh(a, b, no_undo, typed, no_paint);
    }
    std::vector<std::string> calls;
};

// The engine's window: the rounding question noted in the engine's record and answered
// with "Eenheidsprijzen afronden" (1) or Cancel (0).
class rounding_window : public tarnok::calc_window
{
public:
    // The question goes into the engine's list and not into one of its own, so a test can see that
    // it comes before recalcall. The null check covers the time before document() sets the
    // pointer, as the engine is built with this window first.
    int rounding_dialog() override
    {
        if (engine) engine->calls.push_back("frmafronding");
        return answer;
    }
    recording_engine* engine = nullptr;
    int answer = 1;
};

// An item typed into the estimate: its number, unit, quantity and what is typed in its
// price column (its amount column for a tail item or an item in money; nothing for 0).
struct typed_item
{
    // The number is without the part "23" in front and the "00" behind that the key of the head
    // row has. An empty unit is not typed.
    std::string number, unit;
    // A quantity of 0 is not typed either, and it sends the price to the amount column: 711050
    // with 0 and 5 gets an amount of 5.
    double quantity, price;
};

// The document window's frame: its caption noted, the set's name looked up as the
// application looks it up.
class recording_frame : public tarnok::calculation_window
{
public:
    void set_caption(const std::string& c) override { caption = c; }
    void scope(int r) override { calls.push_back("scope " + std::to_string(r)); }
    std::string getcalcdirname(double set) override
    {
        // Only engine is tested for null, so session has to be set along with it, as document()
        // does. Without an engine a set has no name.
        return engine ? tarnok::getcalcdirname(engine->global(), *session, set) : "";
    }
    std::string caption;
    std::vector<std::string> calls;
    const properties_engine<recording_engine>* engine = nullptr;
    xbase::session* session = nullptr;
};

struct row_seen
{
    std::string code;
    double line, amount, price;
    // Compares the doubles exactly, so an expected 3.335 has to be the very value the table gives
    // back.
    bool operator==(const row_seen&) const = default;
};
// GoogleTest finds this through the namespace of row_seen, and a failing comparison then prints
// "71101000 0 10.01 3.335" instead of raw bytes.
void PrintTo(const row_seen& r, std::ostream* os)
{
    *os << r.code << " " << r.line << " " << r.amount << " " << r.price;
}

// Holds one document at a time with the locals, engine, window and frame that belong to it. The
// helpers work on what document() made last; before its first call l_ and window_engine_ are null.
class calculation_test : public document_folder
{
protected:
    // A document with `items` typed into it through the window's engine over the data
    // folder, after these properties chose `decimals` price decimals (more than 2 with the
    // rounding step of 0,1 cent).
    xbase::table& document(const std::vector<typed_item>& items, int decimals = 2)
    {
        namespace dc = tarnok::document;
        // The old engine was built on the locals replaced below, so it goes first. The raw
        // pointers in window_ and frame_ are stale from here until they are set again.
        window_engine_.reset();
        xbase::table& t = new_document();
        l_ = std::make_unique<tarnok::locals>(session_, host_, settings_);
        window_engine_ = std::make_unique<properties_engine<recording_engine>>(
            session_, host_.alias, *l_, settings_, &window_);
        window_.engine = &engine();
        frame_.engine = window_engine_.get();
        frame_.session = &session_;
        auto chosen = opened();
        chosen.decimals = decimals;
        // The finer step lets a typed price keep its third decimal; under a step of 0.01 a typed
        // 3.333 ends up as 3.33.
        if (decimals > 2) chosen.afronding = 0.001;
        // Written before the items are typed, so the decimals and the step govern the typing and
        // find no item to round.
        ok(chosen);
        tarnok::typed_item_figures typed = figures();
        for (const typed_item& i : items) {
            dc::write_new_item(t, i.number, "");
            if (!i.unit.empty()) {
                // The unit is stored in the row after the item's head row, hence the skip. For
                // 711010 the key is "2371101000". EXPECT stands here because an ASSERT cannot
                // leave a function that returns a value.
                EXPECT_TRUE(dc::seek_row(t, "23" + i.number + "00"));
                t.skip();
                dc::store_unit(t, dc::typed_unit(i.unit, t.get("indicatief").as_string()));
            }
            if (i.quantity != 0) typed.type_quantity(i.number, i.quantity);
            if (i.price == 0) continue;
            // A unit price needs a quantity and a number that does not begin with 9, as tail items
            // do. So 711010 with 3 and 3.333 gets a unit price, while 711050 and 911010 get an
            // amount.
            if (i.quantity != 0 && !i.number.starts_with("9"))
                typed.type_unit_price(i.number, i.price);
            else
                typed.type_amount(i.number, i.price);
        }
        engine().calls.clear();
        return session_.select(host_.alias);
    }
    // The sample's tariff `number` dropped on `item` with `quantity`, on the shipped master
    // tables as the program opens them at its start, the items following their build-up
    // ("Automatisch" chosen in these properties).
    void drop(const std::string& number, const std::string& item, double quantity)
    {
        auto automatic = opened();
        automatic.iscalcauto = 2;
        ok(automatic);
        started_master_tables(session_, data_, work_, host_.alias);
        // Dropped on the item's head row, as the explorer's drop places it.
        ASSERT_TRUE(tarnok::document::seek_row(session_.select(host_.alias), "23" + item + "00"));
        engine().addfromtarieven(tarnok::calc::tariff_insertion{.number = number,
                                                                .item = item,
                                                                .text = {},
                                                                .quantity = quantity,
                                                                .regelnr = 1,
                                                                .wpakket = {},
                                                                .prod_norm = {},
                                                                .no_paint = true});
        session_.select(host_.alias);
    }
    // The figures typed through the window's engine.
    tarnok::typed_item_figures figures()
    {
        // Made anew for each call, so it works on the current locals and engine also after
        // document() has replaced them.
        return tarnok::typed_item_figures(session_, host_.alias, *l_, engine());
    }
    bool ok(const tarnok::calculation_properties& p)
    {
        xbase::table& t = session_.get(host_.alias);
        // The path shows in the caption as "bestek a.bst": the file name in lower case, without
        // its folder.
        return tarnok::write_calculation(t, *l_, p, engine(), frame_, "/werk/Bestek A.BST");
    }
    // The part-23 rows in order.
    std::vector<row_seen> rows()
    {
        // Leaves the table in this order with the cursor at the end. The walk heeds a filter, so
        // rows hidden by one are missing from the result.
        xbase::table& t = session_.get(host_.alias);
        t.set_order("zp1");
        std::vector<row_seen> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23")
                out.push_back({text::alltrim(t.get("indicatief").as_string()),
                               t.get("regelnr").as_number(), t.get("calcbedrag").as_number(),
                               t.get("prijs").as_number()});
        return out;
    }
    // Usable only after document(); a reference kept across a second call of it dangles.
    recording_engine& engine() { return window_engine_->engine(); }
    // The calculation page as the dialog fills it when it opens.
    tarnok::calculation_properties opened()
    {
        // Reads the locals afresh, so it shows what the last OK stored. The set numbers are needed
        // to tell whether the document's own set is in the list; if it is not, calcset stays
        // empty.
        return tarnok::read_calculation_properties(*l_, window_engine_->calcset_numbers());
    }
    void TearDown() override
    {
        // The engine was handed the session of the base class, so it goes before that class clears
        // up.
        window_engine_.reset();
        document_folder::TearDown();
    }
    std::unique_ptr<tarnok::locals> l_;
    rounding_window window_;
    // Declared after l_ and window_ and so destroyed before them, since it was handed both.
    std::unique_ptr<properties_engine<recording_engine>> window_engine_;
    recording_frame frame_;
};

// Going from three decimals to two works each price out again from its amount, and then the amount
// from the new price: 10.01 / 3 = 3.3367 becomes 3.34, and 3 x 3.34 = 10.02.
TEST_F(calculation_test, three_price_decimals_to_two_round_the_items_on_their_amounts)
{
    xbase::table& t = document({{"711010", "m2", 3, 3.333},
                                {"711020", "m2", 6, 1.236},
                                {"711030", "m2", 2, 0},
                                {"711031", "m2", 7, 0},
                                {"711040", "m2", 3, 1.237},
                                {"711050", "EUR", 0, 5},
                                {"911010", "", 0, 7.77}},
                               3);
    // 711030 priced by its follow item's build-up: a quarter hour of T100 at 45,00.
    drop("T100", "711031", 0.25);
    // Three-decimal unit prices: the step "0,5 cent" chosen and "Eenheidsprijzen afronden"
    // answered; then the quantity of 711040 cleared, which leaves its price.
    auto step = opened();
    // Turns 3.333 into 3.335, and both 1.236 and 1.237 into 1.235: prices halfway between two
    // cents, which the change to two decimals has to move.
    step.afronding = 0.005;
    ASSERT_TRUE(ok(step));
    figures().type_quantity("711040", 0);
    // Taken after the quantity is cleared, so that edit is not mistaken for an effect of the
    // rounding.
    const std::vector<row_seen> before = rows();
    engine().calls.clear();

    // Hides 711020, the item with quantity 6. It has to be rounded all the same, so the write must
    // look past the filter and then put it back.
    t.set_filter([&t] { return t.get("hoeveelhd").as_number() != 6; });
    auto p = opened();
    p.decimals = 2;
    EXPECT_FALSE(ok(p));
    EXPECT_TRUE(t.has_filter()) << "the filter comes back";
    // With the filter still on, rows() would leave out the hidden item and the comparison would
    // fail.
    t.clear_filter();

    struct rounded
    {
        const char* why;
        row_seen was, is;
    };
    const rounded cases[] = {
        {"the price from the amount, the amount from the price",
         {"71101000", 0, 10.01, 3.335},
         {"71101000", 0, 10.02, 3.34}},
        {"out of the filter's view all the same",
         {"71102000", 0, 7.41, 1.235},
         {"71102000", 0, 7.44, 1.24}},
        {"priced by its follow item", {"71103000", 0, 11.25, 5.625}, {"71103000", 0, 11.26, 5.63}},
        {"no amount: only the price", {"71104000", 0, 0, 1.235}, {"71104000", 0, 0, 1.24}},
    };
    std::vector<row_seen> want = before;
    for (const rounded& c : cases) {
        const auto at = std::find(want.begin(), want.end(), c.was);
        // Stops when the typed figures are not the expected start, so a wrong start is not read as
        // a wrong rounding.
        ASSERT_NE(at, want.end()) << c.why << ": typed as " << testing::PrintToString(c.was);
        *at = c.is;
    }
    // The rest stands: text rows, the build-up line, the follow item already at two
    // decimals, the item in money without a quantity, and the tail items, which the
    // recalculation looks after.
    EXPECT_EQ(rows(), want);
    // 10.02 + 7.44 + 11.26 and the 5.00 of the item in money; the 7.77 of the tail item is not in
    // this total.
    EXPECT_DOUBLE_EQ(text::round(l_->s_totaal, 2), 33.72) << "the main items after rounding";
    EXPECT_EQ(l_->prijs_decimals, 2);
    // There is no "frmafronding" here: this change rounds without putting the question, and
    // recalculates once.
    EXPECT_EQ(engine().calls, (std::vector<std::string>{"recalcall"}));
}

// Going from 5 to 2 also drops decimals, yet it leaves the rows alone and recalculates nothing,
// unlike going from 3 to 2.
TEST_F(calculation_test, decimals_other_than_three_to_two_only_change_the_number)
{
    struct decimals_case
    {
        int from, to;
        // The page offers 2 and 3, and 5 as well when the document already has it.
        std::vector<int> offered;
    };
    for (const decimals_case& c : {decimals_case{2, 3, {2, 3}}, decimals_case{5, 2, {2, 3, 5}},
                                   decimals_case{5, 5, {2, 3, 5}}, decimals_case{2, 2, {2, 3}}}) {
        session_.close(host_.alias);
        document({{"711010", "m2", 3, 3.333}}, c.from);
        const std::vector<row_seen> before = rows();
        auto p = opened();
        EXPECT_EQ(p.decimal_choices, c.offered) << c.from;
        p.decimals = c.to;
        ok(p);
        EXPECT_EQ(l_->prijs_decimals, c.to);
        EXPECT_TRUE(engine().calls.empty()) << c.from << " to " << c.to;
        EXPECT_EQ(rows(), before) << c.from << " to " << c.to;
    }
}

// Follows the options from the document to the page and back: a stored mode of 0 shows as 1, a
// tariff choice of 3 shows as the project tick, and clearing that tick stores 2.
TEST_F(calculation_test, the_options_the_set_and_the_caption)
{
    document({});
    // The list of calculation sets is read from these tables, and the caption takes the name of
    // set 1 from it.
    started_master_tables(session_, data_, work_, host_.alias);
    // A document saved with no calculation mode, the project's tariffs and the shipped set 1,
    // read again as an opening reads it.
    saved_settings::save_settings(*l_, session_, host_.alias, [](tarnok::locals& l) {
        l.iscalcauto = 0;
        l.tarieveninbestek = 3;
        l.s_projekt = "P12";
        l.calcset = 1;
    });
    l_->Init();
    auto p = opened();
    EXPECT_EQ(p.iscalcauto, 1) << "at least 1";
    EXPECT_TRUE(p.project);
    EXPECT_EQ(p.s_projekt, "P12       ");
    EXPECT_EQ(p.calcset, 1.0);
    p.project = false;
    p.iscalcauto = 2;
    // Set after the page was read, so the false expected below has to come from the write.
    l_->calc_tarievenkoppelen = true;
    ok(p);
    EXPECT_EQ(l_->tarieveninbestek, 2);
    EXPECT_EQ(l_->iscalcauto, 2);
    EXPECT_FALSE(l_->calc_tarievenkoppelen);
    EXPECT_EQ(frame_.caption, "bestek a.bst(1 onderaanneming)");

    struct set_case
    {
        const char* why;
        double document_set;
        std::optional<double> chosen;
        double stored;
        std::string caption;
    };
    const set_case cases[] = {
        {"set 0: no parentheses", 1, 0.0, 0, "bestek a.bst"},
        {"set 1 chosen", 0, 1.0, 1, "bestek a.bst(1 onderaanneming)"},
        {"a set the list lacks stays, unnamed", 12, std::nullopt, 12, "bestek a.bst"},
    };
    for (const set_case& c : cases) {
        l_->calcset = c.document_set;
        auto q = opened();
        // For set 12 the page is left as read, with no choice in it. Writing an empty choice keeps
        // the 12 in the locals, and the caption gets no name.
        if (c.chosen) q.calcset = c.chosen;
        EXPECT_EQ(q.calcset.has_value(), c.chosen.has_value()) << c.why;
        ok(q);
        EXPECT_EQ(l_->calcset, c.stored) << c.why;
        EXPECT_EQ(frame_.caption, c.caption) << c.why;
    }
}

TEST_F(calculation_test, more_layers_is_one_way_and_a_changed_rounding_asks)
{
    document({{"711010", "m2", 3, 3.333}});
    const std::vector<row_seen> typed = rows();
    auto p = opened();
    EXPECT_TRUE(p.lagen_enabled);
    p.meer_lagen = true;
    EXPECT_FALSE(ok(p)) << "the rounding did not change";
    EXPECT_TRUE(l_->level);
    EXPECT_EQ(rows(), typed) << "an item without build-up keeps its figures";
    EXPECT_EQ(engine().calls,
              (std::vector<std::string>{"converteernaarlagen false",
                                        "inschrijfprijzenrefresh 000000 999999 true"}));
    EXPECT_EQ(frame_.calls, (std::vector<std::string>{"scope 0"}));
    auto again = opened();
    EXPECT_TRUE(again.meer_lagen);
    EXPECT_FALSE(again.lagen_enabled);

    struct rounding_case
    {
        const char* why;
        // Empty stands for no step picked, and the stored step then stays: after the last case it
        // is still 0.05.
        std::optional<double> step;
        bool up, asks, changed;
        double amount, price;
    };
    // "Eenheidsprijzen afronden" answered when the prices change, Cancel when not.
    const rounding_case cases[] = {
        {"the same step and direction", 0.01, false, false, false, 9.99, 3.33},
        {"another step", 0.05, false, true, true, 10.05, 3.35},
        {"the same step rounded up", 0.05, true, true, false, 10.05, 3.35},
        {"no step chosen, direction back", std::nullopt, false, true, true, 10.05, 3.35},
    };
    // The cases build on each other, so their order matters: each starts from the step, direction
    // and prices the one before it left. The second takes 3.33 to 3.35 under a step of 0.05, and 3
    // x 3.35 = 10.05.
    for (const rounding_case& c : cases) {
        engine().calls.clear();
        // Cancel keeps the prices, but the new direction is stored nevertheless: the last case,
        // which only turns it back, is asked about again.
        window_.answer = c.changed ? 1 : 0;
        auto q = opened();
        q.afronding = c.step;
        q.afrondingboven = c.up;
        EXPECT_EQ(ok(q), c.asks && c.changed) << c.why;
        // The rounding recalculates the document after it.
        const std::vector<std::string> asked =
            !c.asks     ? std::vector<std::string>{}
            : c.changed ? std::vector<std::string>{"frmafronding", "recalcall"}
                        : std::vector<std::string>{"frmafronding"};
        EXPECT_EQ(engine().calls, asked) << c.why;
        const std::vector<row_seen> now = rows();
        const auto head = *std::find_if(now.begin(), now.end(), [](const row_seen& r) {
            return r.code == "71101000" && r.line == 0;
        });
        EXPECT_EQ(head.amount, c.amount) << c.why;
        EXPECT_EQ(head.price, c.price) << c.why;
    }
    EXPECT_EQ(l_->calc_afronding, 0.05);
    EXPECT_FALSE(opened().afrondingboven);
}

TEST_F(calculation_test, changed_surcharges_normalise_and_recalculate_the_document)
{
    xbase::table& t = document({});
    // Surcharges are held as right-aligned text with two decimals, five characters wide in columns
    // 2 to 4 and six in column 11. Column 3 reads as opslag2, column 4 as opslag3 and column 11 as
    // vast1.
    l_->opslagen.assign(2, {});
    l_->opslagen[0][0] = "01";
    l_->opslagen[0][1] = "Wegen";
    l_->opslagen[0][2] = "10.00";
    l_->opslagen[0][3] = " 5.50";
    l_->opslagen[0][4] = " 0.00";
    l_->opslagen[0][11] = " 12.25";
    l_->opslagen[1][0] = "02";
    l_->opslagen[1][2] = " 0.00";
    l_->opslagen[1][3] = " 0.00";
    l_->opslagen[1][4] = " 0.00";
    l_->opslagen[1][11] = "  0.00";
    int normalised = 0;
    auto rows = tarnok::read_surcharges(*l_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].nummer, "01");
    EXPECT_EQ(rows[0].vast1, 12.25);
    EXPECT_EQ(rows[0].opslag2, 5.5);
    EXPECT_FALSE(tarnok::write_surcharges(
        t, *l_, rows, [&] { ++normalised; }, engine()))
        << "nothing edited";
    EXPECT_EQ(normalised, 0);
    EXPECT_TRUE(engine().calls.empty());

    // One edited figure is enough to normalise and recalculate once; 7.5 is stored as " 7.50", in
    // the column's width.
    rows[1].opslag3 = 7.5;
    // This filter hides nothing; it is there to see that the write leaves a filter in place.
    t.set_filter([] { return true; });
    EXPECT_TRUE(tarnok::write_surcharges(
        t, *l_, rows, [&] { ++normalised; }, engine()));
    EXPECT_EQ(normalised, 1);
    EXPECT_EQ(engine().calls, (std::vector<std::string>{"recalcall"}));
    EXPECT_EQ(l_->opslagen[1][4], " 7.50");
    EXPECT_TRUE(t.has_filter());
}

} // namespace
} // namespace document_test

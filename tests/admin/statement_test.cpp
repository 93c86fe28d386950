// Progress statements: the lines and totals of the two steps over print copies, one case
// per reason; the readers of fixed periods and the check against them.

#include "received_statement.h"

namespace admin_test {
namespace {

// The statements of the case table span feb1 to feb29, so jan15 is executed before the span and
// feb10 and feb12 within it.
const text::date jan15 = day(15, 1, 2024), feb1 = day(1, 2, 2024), feb10 = day(10, 2, 2024);
const text::date feb12 = day(12, 2, 2024), feb29 = day(29, 2, 2024);

// A positive or negative quantity on one day; the case loop types it on item 010010, whatever
// `item` the case compares.
struct day_quantity
{
    text::date d;
    double q;
};

// What a user does on the item besides the day quantities: "Gereed verklaren" on a day,
// or a changed unit price typed on a day.
struct booking
{
    text::date d;
    // The case loop tells the two kinds of booking apart by this value alone, so a price changed
    // to 0 cannot be expressed here: it would run as a completion.
    double price = 0; // 0: the item declared completed
};

// Leaves `price` at 0, which is what makes the case loop call completed().
booking completion(text::date d)
{
    return {d};
}

booking price_change(text::date d, double price)
{
    return {d, price};
}

// The document: an ordinary one, a call-off order of a 2015 framework agreement, or such
// an agreement made definitive before its items were typed.
enum class made_as { ordinary, call_off_order, definitive_agreement };

// The cases below fill this aggregate by position and spell out defaults to reach a later field. A
// new field therefore belongs at the end; one put in between would shift the values of the cases
// after it.
struct statement_case
{
    // Goes into SCOPED_TRACE, so a failure inside the loop names its case.
    const char* reason;
    std::vector<typed_item> items;
    std::vector<day_quantity> days;
    std::vector<line> expected;           // the lines of the item 010010 (or `item`)
    // Keys are the names totals_of() gives. A misspelled key adds an entry to the wanted map and
    // fails the comparison.
    std::map<std::string, double> totals; // the others are 0
    // What is typed in the administration's properties besides the start of work.
    std::function<void(tarnok::admin_info&)> properties = {};
    // Carried out after all day quantities are typed, in the order given.
    std::vector<booking> bookings = {};
    // Handed to run(). With it an overrun appears as two lines of part 25, numbered 0 and 1, in
    // place of line number 2 of part 23.
    bool split = false;
    const char* mark = ""; // "*": the day quantities are of the variation
    // Selects the lines to compare, nothing more: a case can execute item 010010 and look at what
    // that does to a tail item such as 929990.
    const char* item = "010010";
    // Put into the settings before the document is made. With 1 the overrun under the 110 % rule
    // is paid at the tender price: 10 m2 at 10 gives 100, where 0 gives 10 m2 at 11, so 110.
    int afwijking = 0;
    bool uitvoering = false; // the document has item 929990
    int decimals = 2;        // the price decimals the prices are typed in
    // Decides whether received() runs before document() and whether the agreement is made
    // definitive.
    made_as kind = made_as::ordinary;
};

// Arguments follow the columns: line number, quantity within the span, quantity up to its end,
// unit price, amount. For example 0, 70, 120, 10, 1000 is 70 executed in the span, 120 in total,
// and an amount that stops at the contract's 100 at 10.
line L(const char* item, double regelnr, double hvh, double tot, double prijs, double bedrag,
       const char* part = "23")
{
    // The table holds the item number with a row suffix, so "010010" is compared as "01001000".
    return {part, std::string(item) + "00", regelnr, hvh, tot, prijs, bedrag};
}

// The tail items at their percentages of the items' total.
std::vector<typed_item> tail_items(bool with_uitvoering = false)
{
    // The two 5 % items together give the 10 % seen in the cases: a tail of 100 over 1000, and an
    // overrun price of 11 for a tender price of 10. With the 3 % of 929990 it is 13 %, so 1200
    // earns 156.
    std::vector<typed_item> out;
    if (with_uitvoering) out.push_back({.number = "929990", .price = 3});
    out.push_back({.number = "939990", .price = 5});
    out.push_back({.number = "949990", .price = 5});
    return out;
}

// Item 010010 with settlement code `code`, its contract quantity and unit, and its price.
typed_item typed(const char* code, double q, const char* unit, double price)
{
    // The VAT code stays at its default of 1, and `variation` and the mark in the file stay off.
    return {.number = "010010", .code = code, .quantity = q, .unit = unit, .price = price};
}

// Also called with an empty object to get all twelve names at 0, so a case needs to list just the
// totals that differ from 0. The VAT bases are left out and are checked by the tests on fixed
// periods.
std::map<std::string, double> totals_of(const tarnok::statement_totals& t)
{
    std::map<std::string, double> out = {{"totsub", t.totsub},
                                         {"tmsub", t.tmsub},
                                         {"totstaart", t.totstaart},
                                         {"tmstaart", t.tmstaart},
                                         {"totmeerwerk", t.totmeerwerk},
                                         {"tmmeerwerk", t.tmmeerwerk},
                                         {"totwijziging", t.totwijziging},
                                         {"tmwijziging", t.tmwijziging},
                                         {"totextradeclaraties", t.totextradeclaraties},
                                         {"tmextradeclaraties", t.tmextradeclaraties},
                                         {"totkortingen", t.totkortingen},
                                         {"tmkortingen", t.tmkortingen}};
    // The maps are compared with ==, so both sides must be free of binary residue such as
    // 101.19999999 for 101.2.
    for (auto& [k, v] : out)
        v = text::round(v, 2);
    return out;
}

// By default a contract of 100 m2 at 10, so 1000, which lets the percentages in the cases be read
// straight from the amounts.
std::vector<typed_item> V(double q = 100, double prijs = 10)
{
    return {typed("V", q, "m2", prijs)};
}

// The item of V() as the client's file brings it with framework mark `mark`: "ja" an item
// within the agreement (1), "0" an extra item (3).
std::vector<typed_item> framed(const char* mark)
{
    // The mark makes typed_item an item that comes in through received(), and type() then fills in
    // its figures without creating a row for it.
    std::vector<typed_item> items = V();
    items[0].mark_in_file = mark;
    return items;
}

std::vector<statement_case> cases()
{
    // A contract variation of item 010010, of 10 m2 at 20.
    const std::vector<typed_item> variation = {{.number = "010010",
                                                .code = "V",
                                                .quantity = 10,
                                                .unit = "m2",
                                                .price = 20,
                                                .variation = true}};
    // Switches on the 110 % rule for non-settleable items. At 120 of 100 the overrun is 120 - 110
    // = 10. At 108 it is still under 110, yet the overrun line is listed with quantity 0.
    const auto nv = [](tarnok::admin_info& i) { i.overschrijdingen = true; };
    // 120 of the contract's 100 with 50 before the span, so the contract quantity is passed within
    // the span.
    const std::vector<day_quantity> d120 = {{jan15, 50}, {feb10, 70}};
    // Exactly the contract quantity, so no overrun mixes with the surcharges and discounts tested:
    // 600 before the span and 1000 at its end.
    const std::vector<day_quantity> d100 = {{jan15, 60}, {feb10, 40}};
    // An overrun of 100 makes the rounding of the raised price visible in the amount. With the
    // tail's 10 %, 10.124 becomes 11.1364: 1113.6 when rounded to 3 decimals and 1113.64 when kept
    // at 5. At 2 decimals 10.12 becomes 11.13, so 1113.
    const std::vector<day_quantity> d200 = {{jan15, 50}, {feb10, 150}};
    // For V() with d120: the subtotal stops at 100 * 10 = 1000, with 50 * 10 = 500 before the
    // span. The overrun is 20 * 11 = 220 and lies wholly within the span, so "totmeerwerk" stays
    // 0. The tail is 10 % of both subtotals and takes nothing from the overrun.
    const std::map<std::string, double> t120 = {{"tmsub", 1000},
                                                {"totsub", 500},
                                                {"tmmeerwerk", 220},
                                                {"tmstaart", 100},
                                                {"totstaart", 50}};
    // Most cases change one condition against the first, so a differing figure points at its
    // cause. The quantity decimals show rounding per day: 10.125 and 5.004 become 10.13 and 5.00,
    // together 15.13, while rounding the sum 15.129 once would hide whether the days were rounded.
    // That is why the second such case, at 3 decimals, expects 15.129.
    std::vector<statement_case> c = {
        {"settleable at 120 %: the contract on its line, 20 % at the raised price",
         V(),
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 20, 11, 220)},
         t120},
        {"an overrun before the span counts before the span as well",
         V(),
         {{jan15, 120}, {feb10, 10}},
         {L("010010", 0, 10, 130, 10, 1000), L("010010", 1, 10, 130, 0, 0),
          L("010010", 2, 0, 30, 11, 330)},
         {{"tmsub", 1000},
          {"totsub", 1000},
          {"tmmeerwerk", 330},
          {"totmeerwerk", 220},
          {"tmstaart", 100},
          {"totstaart", 100}}},
        {"split overruns: two lines of part 25 and none with line number 2",
         V(),
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 0, 20, 20, 11, 220, "25"), L("010010", 1, 20, 20, 11, 220, "25")},
         t120,
         {},
         {},
         true},
        {"non-settleable at 108 % with the 110 % rule: an overrun line of 0",
         {typed("N", 100, "m2", 10)},
         {{jan15, 50}, {feb10, 58}},
         {L("010010", 0, 58, 108, 10, 1000), L("010010", 1, 58, 108, 0, 0),
          L("010010", 2, 0, 0, 11, 0)},
         {{"tmsub", 1000}, {"totsub", 500}, {"tmstaart", 100}, {"totstaart", 50}},
         nv},
        {"non-settleable at 120 % with the 110 % rule: the 10 % beyond 110 %",
         {typed("N", 100, "m2", 10)},
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 10, 11, 110)},
         {{"tmsub", 1000},
          {"totsub", 500},
          {"tmmeerwerk", 110},
          {"tmstaart", 100},
          {"totstaart", 50}},
         nv},
        {"the 110 % rule at the changed tender price (afwijkingnietverrekenbaar 1)",
         {typed("N", 100, "m2", 10)},
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 10, 10, 100)},
         {{"tmsub", 1000},
          {"totsub", 500},
          {"tmmeerwerk", 100},
          {"tmstaart", 100},
          {"totstaart", 50}},
         nv,
         {},
         false,
         "",
         "010010",
         1},
        {"non-settleable at 120 % without the rule: 20 % at price 0",
         {typed("N", 100, "m2", 10)},
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 20, 0, 0)},
         {{"tmsub", 1000}, {"totsub", 500}, {"tmstaart", 100}, {"totstaart", 50}}},
        {"code A at 120 %: its overrun earns nothing",
         {typed("A", 100, "m2", 10)},
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 20, 0, 0)},
         {{"tmsub", 1000}, {"totsub", 500}, {"tmstaart", 100}, {"totstaart", 50}}},
        {"an open item earns what was executed at its price, without cap or overrun; with "
         "no contract sum the tail earns nothing",
         {typed("O", 0, "m2", 2.5)},
         {{jan15, 10}, {feb10, 20}},
         {L("010010", 0, 20, 30, 2.5, 75), L("010010", 1, 20, 30, 0, 0)},
         {{"tmsub", 75}, {"totsub", 25}}},
        {"a money unit: the amount is the contract quantity, the unit price 1",
         {{.number = "010010", .code = "V", .unit = "EUR", .amount = 500}},
         {{jan15, 100}, {feb10, 150}},
         {L("010010", 0, 150, 250, 1, 250), L("010010", 1, 150, 250, 0, 0)},
         {{"tmsub", 250}, {"totsub", 100}, {"tmstaart", 25}, {"totstaart", 10}}},
        {"contract quantity 0: the amount is the contract quantity",
         {{.number = "010010", .code = "V", .unit = "st", .amount = 400}},
         {{jan15, 5}, {feb10, 15}},
         {L("010010", 0, 15, 20, 1, 20), L("010010", 1, 15, 20, 0, 0)},
         {{"tmsub", 20}, {"totsub", 5}, {"tmstaart", 2}, {"totstaart", 0.5}}},
        {"contract quantity and amount 0: the price, and all of it overrun, not raised "
         "without a contract sum",
         {typed("V", 0, "st", 8)},
         {{feb10, 5}},
         {L("010010", 0, 5, 5, 8, 0), L("010010", 1, 5, 5, 0, 0), L("010010", 2, 0, 5, 8, 40)},
         {{"tmmeerwerk", 40}}},
        {"a negative contract quantity passed further below zero",
         V(-10, 10),
         {{jan15, -4}, {feb10, -8}},
         {L("010010", 0, -8, -12, 10, -100), L("010010", 1, -8, -12, 0, 0),
          L("010010", 2, 0, -2, 11, -22)},
         {{"tmsub", -100},
          {"totsub", -40},
          {"tmmeerwerk", -22},
          {"tmstaart", -10},
          {"totstaart", -4}}},
        {"non-settleable completed before the span: earned in full before it",
         {typed("N", 100, "m2", 10)},
         {{jan15, 40}, {feb10, 10}},
         {L("010010", 0, 10, 100, 10, 1000), L("010010", 1, 10, 50, 0, 0)},
         {{"tmsub", 1000}, {"totsub", 1000}, {"tmstaart", 100}, {"totstaart", 100}},
         {},
         {completion(day(20, 1, 2024))}},
        {"non-settleable completed within the span: the rest earned in it",
         {typed("N", 100, "m2", 10)},
         {{jan15, 40}, {feb10, 10}},
         {L("010010", 0, 10, 100, 10, 1000), L("010010", 1, 10, 50, 0, 0)},
         {{"tmsub", 1000}, {"totsub", 400}, {"tmstaart", 100}, {"totstaart", 40}},
         {},
         {completion(day(15, 2, 2024))}},
        {"completed after the span: not completed in it",
         {typed("N", 100, "m2", 10)},
         {{jan15, 40}, {feb10, 10}},
         {L("010010", 0, 10, 50, 10, 500), L("010010", 1, 10, 50, 0, 0)},
         {{"tmsub", 500}, {"totsub", 400}, {"tmstaart", 50}, {"totstaart", 40}},
         {},
         {completion(day(15, 3, 2024))}},
        {"a variation: its overrun and amount count as variation",
         variation,
         {{jan15, 5}, {feb10, 7}},
         {L("010010", 0, 7, 12, 20, 200), L("010010", 1, 7, 12, 0, 0),
          L("010010", 2, 0, 2, 20, 40)},
         {{"tmwijziging", 240}, {"totwijziging", 100}},
         {},
         {},
         false,
         "*"},
        {"a variation's price changed within the span: the old price before it",
         variation,
         {{jan15, 5}, {feb10, 7}},
         {L("010010", 0, 7, 12, 25, 250), L("010010", 1, 7, 12, 0, 0),
          L("010010", 2, 0, 2, 25, 50)},
         {{"tmwijziging", 300}, {"totwijziging", 100}},
         {},
         {price_change(day(10, 2, 2024), 25)},
         false,
         "*"},
        {"a variation's price changed before the span: the new price before it too",
         variation,
         {{jan15, 5}, {feb10, 7}},
         {L("010010", 0, 7, 12, 25, 250), L("010010", 1, 7, 12, 0, 0),
          L("010010", 2, 0, 2, 25, 50)},
         {{"tmwijziging", 300}, {"totwijziging", 125}},
         {},
         {price_change(day(10, 1, 2024), 25)},
         false,
         "*"},
        {"framework status \"extra post\" (inraam 3): no raise of the settlement price, not "
         "even one entered by hand, and no surcharges over it",
         framed("0"),
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 20, 10, 200)},
         {{"tmsub", 1000}, {"totsub", 500}, {"tmmeerwerk", 200}},
         [](tarnok::admin_info& i) {
             // A raise of 4 % is typed on purpose to show that it is not applied: the 20 m2 of
             // overrun stay at 10 and give 200, not 208. The tail totals are 0 as well, although
             // the subtotal is 1000.
             i.ophoog = 1;
             i.ophoogperc = 4;
         },
         {},
         false,
         "",
         "010010",
         0,
         false,
         2,
         made_as::definitive_agreement},
        {"framework status \"buiten\" (inraam 2) takes the second raise",
         V(),
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 20, 11, 220)},
         t120,
         {},
         {},
         false,
         "",
         "010010",
         0,
         false,
         2,
         made_as::definitive_agreement},
        {"a raise entered by hand (4 %)",
         V(),
         d120,
         {L("010010", 0, 70, 120, 10, 1000), L("010010", 1, 70, 120, 0, 0),
          L("010010", 2, 0, 20, 10.4, 208)},
         {{"tmsub", 1000},
          {"totsub", 500},
          {"tmmeerwerk", 208},
          {"tmstaart", 100},
          {"totstaart", 50}},
         [](tarnok::admin_info& i) {
             // The typed percentage replaces the 10 % that follows from the tail items: 10 becomes
             // 10.4 and 20 m2 give 208. The tail itself still earns its 10 % of the subtotal.
             i.ophoog = 1;
             i.ophoogperc = 4;
         }},
        {"surcharges booked by hand (admi_ukakwr 1): item 949990 listed, no combined line",
         V(),
         d100,
         {L("949990", 0, 0, 0, 1, 0), L("949990", 1, 0, 0, 0, 0)},
         {{"tmsub", 1000}, {"totsub", 600}},
         [](tarnok::admin_info& i) { i.ukakwr = 1; },
         {},
         false,
         "",
         "949990"},
        {"automatic discount (admi_korting 1) earns its percentage of the subtotal",
         [] {
             // The discount of -20 on a contract of 1000 is -2 %. Next to the tail's 10 % that
             // leaves 8 %: 80 of 1000 at the end and 48 of 600 before the span.
             auto rows = V();
             rows.push_back({.number = "918870", .amount = -20});
             return rows;
         }(),
         d100,
         {L("918870", 0, 0, 0, 1, -20), L("918870", 1, 0, 0, 0, 0)},
         {{"tmsub", 1000}, {"totsub", 600}, {"tmstaart", 80}, {"totstaart", 48}},
         [](tarnok::admin_info& i) { i.korting = 1; },
         {},
         false,
         "",
         "918870"},
        {"a sub-order: no cap, and the surcharges pass to the tail lines",
         framed("ja"),
         d120,
         {L("929990", 0, 21, 36, 3, 36), L("929990", 1, 0, 0, 3, 0)},
         {{"tmsub", 1200}, {"totsub", 500}, {"tmstaart", 156}, {"totstaart", 65}},
         {},
         {},
         false,
         "",
         "929990",
         0,
         true,
         2,
         made_as::call_off_order},
        {"a sub-order item itself: its whole executed quantity, no overrun line",
         framed("ja"),
         d120,
         {L("010010", 0, 70, 120, 10, 1200), L("010010", 1, 70, 120, 0, 0)},
         {{"tmsub", 1200}, {"totsub", 500}, {"tmstaart", 156}, {"totstaart", 65}},
         {},
         {},
         false,
         "",
         "010010",
         0,
         true,
         2,
         made_as::call_off_order},
        {"2 price decimals: the unit price stored at 2 and used so",
         V(100, 10.12345),
         d200,
         {L("010010", 0, 150, 200, 10.12, 1012), L("010010", 1, 150, 200, 0, 0),
          L("010010", 2, 0, 100, 11.13, 1113)},
         {{"tmsub", 1012},
          {"totsub", 506},
          {"tmmeerwerk", 1113},
          {"tmstaart", 101.2},
          {"totstaart", 50.6}},
         {},
         {},
         false,
         "",
         "010010",
         0,
         false,
         2},
        {"3 price decimals: the price typed to a tenth of a cent, raised prices rounded to 3",
         V(100, 10.12345),
         d200,
         {L("010010", 0, 150, 200, 10.124, 1012.4), L("010010", 1, 150, 200, 0, 0),
          L("010010", 2, 0, 100, 11.136, 1113.6)},
         {{"tmsub", 1012.4},
          {"totsub", 506.2},
          {"tmmeerwerk", 1113.6},
          {"tmstaart", 101.24},
          {"totstaart", 50.62}},
         {},
         {},
         false,
         "",
         "010010",
         0,
         false,
         3},
        {"5 price decimals: raised prices rounded to 5",
         V(100, 10.12345),
         d200,
         {L("010010", 0, 150, 200, 10.124, 1012.4), L("010010", 1, 150, 200, 0, 0),
          L("010010", 2, 0, 100, 11.1364, 1113.64)},
         {{"tmsub", 1012.4},
          {"totsub", 506.2},
          {"tmmeerwerk", 1113.64},
          {"tmstaart", 101.24},
          {"totstaart", 50.62}},
         {},
         {},
         false,
         "",
         "010010",
         0,
         false,
         5},
        {"5 price decimals hold a price above 1000 and an amount above a million",
         V(100, 12345.67891),
         {{jan15, 40}, {feb10, 60}},
         {L("010010", 0, 60, 100, 12345.679, 1234567.9), L("010010", 1, 60, 100, 0, 0)},
         {{"tmsub", 1234567.9},
          {"totsub", 493827.16},
          {"tmstaart", 123456.79},
          {"totstaart", 49382.72}},
         {},
         {},
         false,
         "",
         "010010",
         0,
         false,
         5},
        {"2 quantity decimals: each day rounded to 2 before it is summed",
         V(),
         {{feb10, 10.125}, {feb12, 5.004}},
         {L("010010", 0, 15.13, 15.13, 10, 151.3), L("010010", 1, 15.13, 15.13, 0, 0)},
         {{"tmsub", 151.3}, {"tmstaart", 15.13}}},
        {"3 quantity decimals: each day rounded to 3",
         V(),
         {{feb10, 10.125}, {feb12, 5.004}},
         {L("010010", 0, 15.129, 15.129, 10, 151.29), L("010010", 1, 15.129, 15.129, 0, 0)},
         {{"tmsub", 151.29}, {"tmstaart", 15.13}},
         [](tarnok::admin_info& i) { i.hoev_decimalen = 3; }},
    };
    return c;
}

using statement = received_statement_run;

// Runs the whole chain for each case: make the document, execute and book, print the statement
// over February, then compare the lines of one item and all twelve totals.
TEST_F(statement, every_case_gives_its_lines_and_totals_to_the_cent)
{
    for (const statement_case& c : cases()) {
        SCOPED_TRACE(c.reason);
        // Comes before the setting and the document, as each case builds its own document and must
        // not meet the quantities of the previous one.
        fresh();
        settings_.afwijkingnietverrekenbaar = c.afwijking;
        std::vector<typed_item> rows = c.items;
        // The tail items go behind the items of the case, and also into the rows received() gets,
        // so a call-off order or an agreement has them too.
        for (const typed_item& t : tail_items(c.uitvoering))
            rows.push_back(t);
        // The exchange file has to be received first: document() types figures on the rows of
        // marked items and expects to find those rows.
        if (c.kind != made_as::ordinary) received(c.kind == made_as::call_off_order, rows);
        document(rows, {.decimals = c.decimals,
                        .properties = c.properties,
                        .definitive_agreement = c.kind == made_as::definitive_agreement});
        // Confirms that the document really became the kind the case asks for; otherwise the
        // amounts below would be compared for the wrong rules. A failing ASSERT ends the whole
        // test, so later cases do not run, whereas a failing EXPECT lets them go on.
        ASSERT_EQ(locals_->s_deelopdracht, c.kind == made_as::call_off_order);
        ASSERT_EQ(locals_->s_overeenkomst, c.kind == made_as::definitive_agreement);
        for (const day_quantity& d : c.days)
            executed("010010", d.d, d.q, c.mark);
        // Bookings follow the quantities. completed() also makes a day report on its day, and a
        // price change carries the case's mark so that it lands on the variation when the
        // quantities do.
        for (const booking& b : c.bookings)
            if (b.price == 0)
                completed("010010", b.d);
            else
                price_changed("010010", b.d, b.price, c.mark);
        // The comparison with fixed periods stays off here, since no period has been fixed in
        // these cases.
        const auto totals = run(feb1, feb29, "week", c.split);

        // Keeps the table's order, which the expected lines must match, and takes every part, so
        // the part 25 lines of a split overrun are included.
        std::vector<line> got = lines(c.item);
        // Sums of day quantities and raised prices carry binary residue. Five decimals is the
        // finest price setting in the cases, so rounding there hides no real difference. The total
        // quantity and the amount are compared as stored.
        for (line& l : got) {
            l.admihvh = text::round(l.admihvh, 5);
            l.eh_prijs = text::round(l.eh_prijs, 5);
        }
        EXPECT_EQ(got, c.expected);
        // Starts from all names at 0, so a total the case does not mention is still checked to be
        // 0.
        std::map<std::string, double> want = totals_of({});
        for (const auto& [k, v] : c.totals)
            want[k] = v;
        EXPECT_EQ(totals_of(totals), want);
    }
}

} // namespace
} // namespace admin_test

namespace admin_test {
namespace {

// Four billing periods of four weeks from Monday 8 January 2024.
text::date period_start(int n)
{
    // The starts are 8 January, 5 February, 4 March and 1 April. n = 5 gives 29 April, which is
    // used just to find the last day of period 4.
    return day(8, 1, 2024) + 28 * (n - 1);
}

// One document with quantities in four periods, and helpers that make a period's statement, derive
// its amounts and save them. A statement compares the periods before it, so periods are fixed in
// rising order.
class periods_fixed : public statement_run
{
protected:
    void SetUp() override
    {
        // Must come first: it prepares the folder and the temporary table paths that document()
        // works with.
        statement_run::SetUp();
        std::vector<typed_item> rows = V();
        // VAT code 2 puts this item in the low base while the rest stays in the high one, so the
        // split of the bases has something to show.
        rows.push_back(
            {.number = "010020", .code = "V", .quantity = 50, .unit = "m3", .price = 4, .btw = 2});
        for (const typed_item& t : tail_items())
            rows.push_back(t);
        document(rows);
        // Per period the subtotal becomes 240 (20 * 10 + 10 * 4), 300, 380 (30 * 10 + 20 * 4) and
        // 200. In period 4 the 40 m2 pass the contract of 100 after 20, so the other 20 count as
        // overrun and not in the subtotal.
        executed("010010", day(15, 1, 2024), 20);
        executed("010010", day(10, 2, 2024), 30);
        executed("010010", day(10, 3, 2024), 30);
        executed("010010", day(10, 4, 2024), 40);
        executed("010020", day(15, 1, 2024), 10);
        executed("010020", day(10, 3, 2024), 20);
    }

    tarnok::statement_totals statement_of(int n)
    {
        // The period number is set before run(), and the last argument of run() switches on the
        // comparison with the periods fixed earlier.
        object_->ntermijn = n;
        return run(period_start(n), period_start(n + 1) - 1, "termijn", false, true);
    }

    // The fixing of period n from its statement, as the print hands it over.
    tarnok::termijn_vastleggen fixing_of(int n)
    {
        // Every amount below is the total up to the end of the period less the total before it.
        // For period 3 the subtotal is 920 - 540 = 380.
        const auto t = statement_of(n);
        // The high base is what remains of the six amounts after the low and zero bases are taken
        // off.
        const auto high = [](double sub, double staart, double meer, double wijz, double decl,
                             double kort, double laag, double nul) {
            return sub + staart + meer + wijz + decl + kort - laag - nul;
        };
        tarnok::termijn_vastleggen p;
        p.ntermijn = n;
        p.startdatum = period_start(n);
        p.enddatum = period_start(n + 1) - 1;
        p.alias = host_.alias;
        p.subtotaal = t.tmsub - t.totsub;
        p.staart = t.tmstaart - t.totstaart;
        p.meerwerk = t.tmmeerwerk - t.totmeerwerk;
        p.wijziging = t.tmwijziging - t.totwijziging;
        p.extradeclaraties = t.tmextradeclaraties - t.totextradeclaraties;
        p.kortingen = t.tmkortingen - t.totkortingen;
        // high() gives the base up to the end of the period, and the base before the period is
        // then subtracted. The VAT members are optional and can be dereferenced because run()
        // starts from with_vat().
        p.btwhoog = high(t.tmsub, t.tmstaart, t.tmmeerwerk, t.tmwijziging, t.tmextradeclaraties,
                         t.tmkortingen, *t.tmbtwlaag, *t.tmbtwnul) -
                    *t.totbtwhoog;
        p.btwlaag = *t.tmbtwlaag - *t.totbtwlaag;
        p.btwnul = *t.tmbtwnul - *t.totbtwnul;
        return p;
    }
    // Fixes period n from its statement as the print does; the amounts it wrote.
    tarnok::fixed_period_amounts fix(int n)
    {
        // The statement is computed before anything is saved, so the period's own record plays no
        // part in its amounts.
        const tarnok::termijn_vastleggen p = fixing_of(n);
        EXPECT_EQ(object_->savetermijn(p), 1);
        // Filled by position, so the order must follow the members of fixed_period_amounts.
        return {p.subtotaal, p.staart,  p.meerwerk, p.wijziging, p.extradeclaraties,
                p.kortingen, p.btwhoog, p.btwlaag,  p.btwnul};
    }

    // Writes `v` into `field` of the record of period n, directly in the administration table.
    // Print copies made earlier do not have the change; the next statement makes new ones.
    void set_record(int n, const char* field, const std::string& v)
    {
        xbase::table& a = admi();
        // `post` holds the period number padded with zeros to four places, so period 3 is looked
        // up as "0003". Other kinds of records are passed over even when their `post` is the same.
        for (a.go_top(); !a.eof(); a.skip())
            if (tarnok::is_period_record(a) &&
                text::rtrim(a.get("post").as_string()) == text::padl(std::to_string(n), 4, U'0'))
                a.set(field, xbase::value(v));
        // Leaves the document's table selected, as the other helpers of the fixture do.
        session_.select(host_.alias);
    }
};

// Puts the nine amounts in one fixed order, so that two records can be compared as a whole and a
// failure prints all of them.
std::vector<double> as_list(const tarnok::fixed_period_amounts& m)
{
    return {m.tnsubtotaal, m.tnstaart,           m.tnmeerwerk,  m.tnwijziging, m.tnbtwhoog,
            m.tnbtwlaag,   m.tnextradeclaraties, m.tnkortingen, m.tnbtwnul};
}

TEST_F(periods_fixed, four_periods_fixed_in_turn_add_up_to_the_statement_without_a_warning)
{
    std::vector<tarnok::fixed_period_amounts> written;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        written.push_back(fix(n));
        // The copies made inside the fixing date from before the record was saved, so they are
        // made again before it is read back.
        print_copies();
        tarnok::fixed_period_amounts record;
        ASSERT_TRUE(object_->getbedragenintermijn(n, record));
        std::vector<double> want = as_list(written.back());
        // The amounts handed over are unrounded differences, while the record is expected in whole
        // cents.
        for (double& v : want)
            v = text::round(v, 2);
        EXPECT_EQ(as_list(record), want);
    }
    // No question was asked in any of the four statements, so the comparison with earlier periods
    // found no difference.
    EXPECT_TRUE(prompts_.questions.empty());
    // Period 4 itself, computed again: its totals up to the end are the four records.
    const auto t = statement_of(4);
    double sub = 0, staart = 0, meer = 0, laag = 0;
    tarnok::fixed_period_amounts record;
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(object_->getbedragenintermijn(n, record));
        // The subtotals add up as 240 + 300 + 380 + 200 = 1120.
        sub += record.tnsubtotaal;
        staart += record.tnstaart;
        meer += record.tnmeerwerk;
        laag += record.tnbtwlaag;
    }
    EXPECT_EQ(text::round(sub, 2), text::round(t.tmsub, 2));
    EXPECT_EQ(text::round(staart, 2), text::round(t.tmstaart, 2));
    EXPECT_EQ(text::round(meer, 2), text::round(t.tmmeerwerk, 2));
    EXPECT_EQ(text::round(laag, 2), text::round(*t.tmbtwlaag, 2));
    // The figures themselves: 100 of 010010 and 30 of 010020 by the end of period 4, 20
    // beyond the contract of 010010 in period 4 at 10 raised by the tail's 10 %.
    EXPECT_EQ(text::round(t.tmsub, 2), 1120);
    // 20 m2 at 11.
    EXPECT_EQ(text::round(t.tmmeerwerk, 2), 220);
    // The 30 m3 of item 010020 at 4; nothing else is in the low base.
    EXPECT_EQ(text::round(*t.tmbtwlaag, 2), 120);
    // Period 5 has no record. `record` still holds the amounts of period 4 at this point, so the
    // next check shows that they are cleared and not left behind.
    EXPECT_FALSE(object_->getbedragenintermijn(5, record));
    EXPECT_EQ(as_list(record), std::vector<double>(9, 0.0));
}

TEST_F(periods_fixed, a_record_a_cent_off_is_reported_and_a_converted_one_is_not)
{
    // Period 3 as an imported administration brings it along: fixed elsewhere, its
    // subtotal a cent above what this statement computes.
    fix(1);
    // Both periods are fixed unaltered, so the cent added to period 3 is the sole difference to be
    // found.
    fix(2);
    tarnok::termijn_vastleggen imported = fixing_of(3);
    imported.subtotaal += 0.01;
    imported.import = true;
    ASSERT_EQ(object_->savetermijn(imported), 1);
    print_copies();

    // The answer is queued before the statement, because the message appears while the statement
    // runs.
    prompts_.answer(ui::button::ok);
    const auto t = statement_of(4);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].title, "Termijnstaat");
    EXPECT_EQ(prompts_.questions[0].code, 48);
    // The paid amount is 240 + 300 + 380.01. Just the subtotal is named, as the other amounts of
    // period 3 were saved as computed.
    EXPECT_EQ(prompts_.questions[0].text,
              "Tussen de berekende bedragen van de voorgaande termijnen en de werkelijke "
              "uitbetaalde bedragen van de voorgaande termijnen is een verschil geconstateerd "
              "in: \r\nhet subtotaal (uitbetaald: 920.01 berekend: 920.00)");
    // The statement goes on with the fixed sums before the span.
    EXPECT_EQ(text::round(t.totsub, 2), 920.01);

    // The guilder conversion keeps a converted period's old amounts in `bouwstof`; it runs
    // on a whole window (question, progress, undo), so its mark is set as it leaves it.
    set_record(3, "bouwstof", "100.00");
    // The same cent is still there, but with `bouwstof` filled no message comes. The list of
    // questions is not cleared in between, so a size of 1 means none was added.
    statement_of(4);
    EXPECT_EQ(prompts_.questions.size(), 1u);
}

// Uses amounts handed over ready-made and does not compute a statement, so the dates of the
// periods need not fit the document's start of work in 2024.
TEST_F(statement, sums_of_fixed_periods_split_the_high_base_at_1_october_2012)
{
    document(V());
    // Each printed on its first day and answered "Definitief".
    const auto record = [&](int n, text::date start, text::date end, double high) {
        // The order is that of period_fixing and not of as_list(): the high base stands fifth,
        // then come 5 for the low base and 1 for the zero base, as the sums below show.
        fixed(n, start, start, end, {100, 10, 0, 0, high, 5, 1, 0, 0});
    };
    record(1, day(3, 9, 2012), day(30, 9, 2012), 1000);
    // Begins, ends and is printed on 1 October 2012, which tests the boundary day itself: it
    // belongs to the later side.
    record(2, day(1, 10, 2012), day(1, 10, 2012), 2000);
    record(3, day(2, 10, 2012), day(28, 10, 2012), 4000);
    print_copies();
    tarnok::fixed_period_sums m;
    // Sums the periods before the given one. Period 3 is therefore left out, and its 4000 appears
    // in neither high base.
    EXPECT_FALSE(object_->getbedragentottermijn(3, m));
    EXPECT_EQ(m.tnbtwhoog2000, 1000);
    EXPECT_EQ(m.tnbtwhoog2001, 2000);
    // Dutch high VAT was 19 % up to 1 October 2012 and 21 % from that day: 1000 * 0.19 + 2000 *
    // 0.21 = 190 + 420 = 610. Without the split a single rate would give 570 or 630.
    EXPECT_EQ(m.tnbtwhoogecht, 610);
    EXPECT_EQ(m.tnsubtotaal, 200);
    EXPECT_EQ(m.tnstaart, 20);
    EXPECT_EQ(m.tnbtwlaag, 10);
    EXPECT_EQ(m.tnbtwnul, 2);
    // Period 1 has none before it.
    EXPECT_FALSE(object_->getbedragentottermijn(1, m));
    // `m` still held the 200 of the previous call, so this also shows that the sums start again
    // from 0.
    EXPECT_EQ(m.tnsubtotaal, 0);
}

} // namespace
} // namespace admin_test

// The final account: what each deviation settles, the VAT rates and bases, the amounts
// paid in the periods, and the explanation text.

#include "received_statement.h"

#include "tests/received_d83.h"

namespace admin_test {
namespace {

// Runs the final account on small documents built from typed items and compares its lines, marks
// and totals with figures worked out by hand. A test builds a document, may fix billing periods,
// books executed quantities or types expected ones, and then calls compute(), which fills the
// figures and leaves in _rawtemp the rows that marks() reads. The main table fills final_case by
// position, so a member inserted between existing ones shifts the values after it. Two more tests
// cover the VAT rate with the amounts paid, and the explanation text.
struct final_case
{
    const char* reason;
    std::vector<typed_item> items;
    std::vector<double> days;   // quantities of 010010 on 15 January 2024
    std::vector<line> expected; // the lines of `item`
    std::string marks;          // their `c10perc`, joined
    // Names just the figures that differ from the set the test starts with: naanneemsom 1100,
    // btwhoog 21 and the others as in a default result. A figure that is not named is still
    // compared, so an unexpected amount fails the case.
    std::map<std::string, double> figures;
    tarnok::final_account_inputs inputs = {};
    const char* mark = "";
    const char* item = "010010";
    bool forecast = false; // on 110 expected of 010010, typed in its column
    // A document with open items: a bid form of 2015 read from the client's file, or the
    // agreement.
    bool open = false;
    bool agreement = false; // a framework agreement of 2015 read from the client's file
};

line L(const char* item, const char* part, double regelnr, double hvh, double tot, double prijs,
       double bedrag)
{
    // Lines are keyed by eight characters, so 010010 becomes 01001000. The row with regelnr 0
    // carries the deviation with its price and amount; the row with regelnr 1 repeats the executed
    // or expected quantity with price and amount 0.
    return {part, std::string(item) + "00", regelnr, hvh, tot, prijs, bedrag};
}

// Item 010010 with settlement code `code`, its contract quantity in m2 and its price.
std::vector<typed_item> rows_of(const char* code, double q = 100, double prijs = 10,
                                bool variation = false)
{
    return {{.number = "010010",
             .code = code,
             .quantity = q,
             .unit = "m2",
             .price = prijs,
             .variation = variation}};
}

// The tail items at 5 % each of the items' total.
std::vector<typed_item> with_tail(std::vector<typed_item> items)
{
    // The price of a tail item is a percentage. On items of 1000 both give 50, so the contract sum
    // is 1100; the second is not taken over the first as well, which would make it 52.5.
    items.push_back({.number = "939990", .price = 5});
    items.push_back({.number = "949990", .price = 5});
    return items;
}

// An open item of 2.5 a m2, typed without an amount or on `quantity`, beside a contract
// item of 1000 that gives the tail its amounts.
std::vector<typed_item> open_item(double quantity = 0)
{
    std::vector<typed_item> items = {
        {.number = "010010", .code = "O", .quantity = quantity, .unit = "m2", .price = 2.5}};
    items.push_back(rows_of("V").front());
    items.back().number = "020010";
    return items;
}

std::map<std::string, double> figures_of(const tarnok::final_account_figures& f)
{
    std::map<std::string, double> out = {{"naanneemsom", f.naanneemsom},
                                         {"nvmeerwerk", f.nvmeerwerk},
                                         {"nvminderwerk", f.nvminderwerk},
                                         {"nnmeerwerk", f.nnmeerwerk},
                                         {"nnminderwerk", f.nnminderwerk},
                                         {"nopen", f.nopen},
                                         {"nwijzigingen", f.nwijzigingen},
                                         {"nmmtotaal", f.nmmtotaal},
                                         {"tmbtwhoog", f.tmbtwhoog},
                                         {"tmbtwlaag", f.tmbtwlaag},
                                         {"btwhoog", f.btwhoog},
                                         {"nafrtermijnen", f.nafrtermijnen},
                                         {"nbtwafrtermijnen", f.nbtwafrtermijnen}};
    // The expected values are written in cents; without rounding, a binary remainder in a product
    // such as 30 x 2.5 x 1.1 could fail the exact comparison.
    for (auto& [k, v] : out)
        v = text::round(v, 2);
    return out;
}

class final_account : public received_statement_run
{
protected:
    // The dates go on the object first, because initreportafrekenstaat is not passed them.
    // delrawtemp has to stay before that call: marks() afterwards reads _rawtemp as this run left
    // it.
    tarnok::final_account_figures compute(int forecast, const tarnok::final_account_inputs& in)
    {
        print_copies();
        object_->startdatum = day(8, 1, 2024);
        object_->enddatum = view_.clock;
        tarnok::delrawtemp(&session_);
        tarnok::final_account_figures f;
        object_->initreportafrekenstaat(forecast, f, in);
        return f;
    }

    // Gives one character per row of the item, X where c10perc holds something and a dot where it
    // is blank. An item with its two rows gives "X." or "..", and an item that is not listed gives
    // an empty string, so the number of rows is checked along with the marks.
    std::string marks(const std::string& item)
    {
        xbase::table& raw = session_.get("_rawtemp");
        std::string out;
        for (raw.go_top(); !raw.eof(); raw.skip())
            if (text::left(raw.get("indicatief").as_string(), 6) == item)
                out += text::rtrim(raw.get("c10perc").as_string()).empty() ? "." : "X";
        return out;
    }

    // The next document an estimate read from a GAEB D83 bill.
    void received_bill()
    {
        received_ = d83_test::received_d83(data_, data_);
        ASSERT_FALSE(received_.empty());
    }

    // A fixed period with a subtotal and high base of `amount`, ending on `end`.
    void fixed(int n, text::date end, double amount)
    {
        tarnok::termijn_vastleggen p = period_of(n, end, end - 27, end);
        p.subtotaal = amount;
        p.btwhoog = amount;
        fix_period(p);
    }
};

// The usual item is 100 m2 at 10, so 1000 with a tail of 50 and 50: a contract sum of 1100 and a
// settlement price of 10 x 1.10 = 11. Code V settles the whole deviation, 3 x 11 = 33 at 103. Code
// N settles what lies outside 90 to 110 %: 115 gives 5 x 11 = 55, 85 gives -55, and 108 gives no
// line.
TEST_F(final_account, every_case_settles_its_deviation)
{
    tarnok::final_account_inputs geen10;
    // Switches off the compensation of 10 % on less work. At 85 the high base is 1100 - 55 + 5.5 =
    // 1050.5 with it and 1100 - 55 = 1045 without it, while the listed lines stay the same.
    geen10.a_afrekengeen10procent = 1;
    // tmbtwhoog adds up the contract, the settled amounts and the compensation. With nothing
    // executed, V gives 1100 - 1100 + 110 = 110 and N gives 1100 - 990 + 99 = 209. In the forecast
    // each tail item expects 5.5 and falls 39.5 short of 45, so the two give -79; with 110 of more
    // work the total is 31, and the base is 1100 + 31 without compensation.
    const std::vector<final_case> cases = {
        {"non-settleable at 108 %: within the band, not listed",
         rows_of("N"),
         {108},
         {},
         "",
         {{"tmbtwhoog", 1100}}},
        {"non-settleable at 115 %: the 5 % beyond the band at the raised price",
         rows_of("N"),
         {115},
         {L("010010", "23", 0, 5, 115, 11, 55), L("010010", "23", 1, 115, 115, 0, 0)},
         "X.",
         {{"nnmeerwerk", 55}, {"nmmtotaal", 55}, {"tmbtwhoog", 1155}}},
        {"non-settleable at 85 %: 5 % less work, 10 % of it compensated",
         rows_of("N"),
         {85},
         {L("010010", "23", 0, -5, 85, 11, -55), L("010010", "23", 1, 85, 85, 0, 0)},
         "X.",
         {{"nnminderwerk", -55}, {"nmmtotaal", -55}, {"tmbtwhoog", 1050.5}}},
        {"the same with \"Geen 10%-regeling meer- en minderwerk\"",
         rows_of("N"),
         {85},
         {L("010010", "23", 0, -5, 85, 11, -55), L("010010", "23", 1, 85, 85, 0, 0)},
         "X.",
         {{"nnminderwerk", -55}, {"nmmtotaal", -55}, {"tmbtwhoog", 1045}},
         geen10},
        {"settleable at 103 %: +3 % without mark",
         rows_of("V"),
         {103},
         {L("010010", "23", 0, 3, 103, 11, 33), L("010010", "23", 1, 103, 103, 0, 0)},
         "..",
         {{"nvmeerwerk", 33}, {"nmmtotaal", 33}, {"tmbtwhoog", 1133}}},
        {"settleable at 120 %: +20 % with mark",
         rows_of("V"),
         {120},
         {L("010010", "23", 0, 20, 120, 11, 220), L("010010", "23", 1, 120, 120, 0, 0)},
         "X.",
         {{"nvmeerwerk", 220}, {"nmmtotaal", 220}, {"tmbtwhoog", 1320}}},
        {"exactly at contract: not listed", rows_of("V"), {100}, {}, "", {{"tmbtwhoog", 1100}}},
        {"settleable, nothing executed: its whole contract quantity as less work",
         rows_of("V"),
         {},
         {L("010010", "23", 0, -100, 0, 11, -1100), L("010010", "23", 1, 0, 0, 0, 0)},
         "X.",
         {{"nvminderwerk", -1100}, {"nmmtotaal", -1100}, {"tmbtwhoog", 110}}},
        {"non-settleable, nothing executed: the part below 90 %",
         rows_of("N"),
         {},
         {L("010010", "23", 0, -90, 0, 11, -990), L("010010", "23", 1, 0, 0, 0, 0)},
         "X.",
         {{"nnminderwerk", -990}, {"nmmtotaal", -990}, {"tmbtwhoog", 209}}},
        // Without a contract item the contract sum is 0, and so are the tail's 5 %.
        {"a variation at its contract quantity: listed in part 26 with all of it",
         rows_of("V", 10, 20, true),
         {10},
         {L("010010", "26", 0, 10, 10, 20, 200), L("010010", "26", 1, 10, 10, 0, 0)},
         "..",
         {{"nwijzigingen", 200}, {"nmmtotaal", 200}, {"tmbtwhoog", 200}, {"naanneemsom", 0}},
         {},
         "*"},
        // Typed without an amount, the open item takes nothing out of the contract sum of
        // the contract item and its tail.
        {"an open item: executed times price in nopen, out of the contract sum",
         open_item(),
         {30},
         {L("010010", "23", 0, 30, 30, 2.5, 75), L("010010", "23", 1, 30, 30, 0, 0)},
         "..",
         {{"nopen", 75}, {"nmmtotaal", 75}, {"tmbtwhoog", 1175}},
         {},
         "",
         "010010",
         false,
         true},
        // Its 50 gives each tail item 52.5; the contract sum and the tender schedule's
        // base are the 1155 of all items less the 50.
        {"an open item typed with a quantity: its amount out of the contract sum",
         open_item(20),
         {30},
         {L("010010", "23", 0, 30, 30, 2.5, 75), L("010010", "23", 1, 30, 30, 0, 0)},
         "..",
         {{"naanneemsom", 1105}, {"nopen", 75}, {"nmmtotaal", 75}, {"tmbtwhoog", 1180}},
         {},
         "",
         "010010",
         false,
         true},
        {"an open item in an agreement of 2005 on: with its surcharges",
         open_item(),
         {30},
         {L("010010", "23", 0, 30, 30, 2.5, 75), L("010010", "23", 1, 30, 30, 0, 0)},
         "..",
         {{"nopen", 82.5}, {"nmmtotaal", 82.5}, {"tmbtwhoog", 1182.5}},
         {},
         "",
         "010010",
         false,
         true,
         true},
        // The expected figure goes on the text row too; each tail item expects 110 of the
        // items' expected total times its 50 over the total of 1000: 5.5, below 90 % of 50.
        {"the forecast on expected quantities",
         rows_of("V"),
         {},
         {L("010010", "23", 0, 10, 110, 11, 110), L("010010", "23", 1, 110, 110, 0, 0)},
         "..",
         {{"nvmeerwerk", 110}, {"nnminderwerk", -79}, {"nmmtotaal", 31}, {"tmbtwhoog", 1131}},
         {},
         "",
         "010010",
         true},
        {"the forecast lists the surcharge items",
         rows_of("V"),
         {},
         {L("949990", "23", 0, -39.5, 5.5, 1, -39.5), L("949990", "23", 1, 5.5, 5.5, 0, 0)},
         "X.",
         {{"nvmeerwerk", 110}, {"nnminderwerk", -79}, {"nmmtotaal", 31}, {"tmbtwhoog", 1131}},
         {},
         "",
         "949990",
         true},
    };
    for (const final_case& c : cases) {
        SCOPED_TRACE(c.reason);
        fresh();
        // An agreement case sets open as well, so agreement has to be asked first. The source is
        // chosen before document() because it decides what kind of document that call builds.
        if (c.agreement)
            received(false);
        else if (c.open)
            received_bid_form();
        document(with_tail(c.items));
        // These two checks confirm that the case got the kind of document it describes, as the
        // kind changes the amounts: 30 x 2.5 = 75 for an open item becomes 75 x 1.1 = 82.5 in an
        // agreement of version 2005 or later.
        ASSERT_EQ(locals_->s_open, c.open);
        ASSERT_EQ(locals_->s_overeenkomst && locals_->s_versie >= 2005, c.agreement);
        if (c.forecast) expected("010010", 110);
        // The contract item beside an open item executed as contracted, not listed.
        if (c.open) booked("020010", day(15, 1, 2024), 100);
        for (double q : c.days)
            booked("010010", day(15, 1, 2024), q, c.mark);
        const auto f = compute(c.forecast ? 1 : 0, c.inputs);
        std::vector<line> got = lines(c.item);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(marks(c.item), c.marks);
        // Starts from a default result so that the keys are present, then puts in the sum and the
        // rate common to the cases. The case's own figures go last, because they may replace
        // these: the variation has no contract item and sets naanneemsom to 0.
        auto want = figures_of({});
        want["naanneemsom"] = 1100;
        want["btwhoog"] = 21;
        for (const auto& [k, v] : c.figures)
            want[k] = v;
        EXPECT_EQ(figures_of(f), want);
    }
}

// The rate of the account and the VAT on the amount paid are separate. With 1000 before and 500
// after 1 October 2012 the account uses 21 %, yet the periods keep their own rates: 190 + 105 =
// 295. A D83 document with one later period uses 16 % for the account and still deducts 500 x 21 %
// = 105.
TEST_F(final_account, the_rate_follows_the_fixed_periods_and_the_paid_amount_the_user)
{
    struct rate_case
    {
        const char* reason;
        std::vector<std::pair<text::date, double>> periods;
        bool d83;
        std::string afgerekend; // the dialog's field; empty: as the dialog filled it
        // btwhoog is a percentage here, whereas the member of that name in termijn_vastleggen is
        // an amount. The two paid figures are deductions and therefore negative.
        double btwhoog, nafrtermijnen, nbtwafrtermijnen;
    };
    const text::date sep30 = day(30, 9, 2012), oct31 = day(31, 10, 2012);
    const std::vector<rate_case> cases = {
        {"no fixed periods: the current rate", {}, false, "", 21, 0, 0},
        {"no fixed periods in a document of the D83 import: 16 %", {}, true, "", 16, 0, 0},
        {"periods before 1 October 2012 only: 19 %", {{sep30, 1000}}, false, "", 19, -1000, -190},
        {"periods on both sides: 21 %", {{sep30, 1000}, {oct31, 500}}, false, "", 21, -1500, -295},
        {"periods after it only in a D83 document: the current 16 %",
         {{oct31, 500}},
         true,
         "",
         16,
         -500,
         -105},
        {"the user changes the amount paid: its VAT at the current rate",
         {{oct31, 1000}},
         false,
         "1200",
         21,
         -1200,
         -252},
    };
    for (const rate_case& c : cases) {
        SCOPED_TRACE(c.reason);
        fresh();
        if (c.d83) received_bill();
        document(with_tail(rows_of("V")));
        int n = 0;
        double paid = 0;
        for (const auto& [end, amount] : c.periods) {
            fixed(++n, end, amount);
            paid += amount;
        }
        booked("010010", day(15, 1, 2024), 100);
        tarnok::final_account_inputs in;
        in.afdruk = "afrekenstaat";
        // The field is text with two decimals and no leading blanks: 1000 becomes "1000.00". Where
        // it equals the sum of the periods, their own VAT is expected; a typed 1200 differs from
        // 1000, so the VAT is taken anew over the whole, 1200 x 21 % = 252.
        in.afgerekendintermijnen =
            c.afgerekend.empty() ? text::alltrim(text::str(paid, 20, 2)) : c.afgerekend;
        const auto f = compute(0, in);
        EXPECT_EQ(f.btwhoog, c.btwhoog);
        EXPECT_EQ(text::round(f.nafrtermijnen, 2), c.nafrtermijnen);
        EXPECT_EQ(text::round(f.nbtwafrtermijnen, 2), c.nbtwafrtermijnen);
    }
}

// The text is compared whole, so its layout counts: a decimal comma, amounts right-aligned in ten
// positions, lines parted by CR LF and no line end after the last. The VAT is 1100 x 21 % = 231 on
// the contract and 55 x 21 % = 11.55 on the more work that 115 of code N gives.
TEST_F(final_account, the_explanation_text_whole)
{
    document(with_tail(rows_of("N")));
    booked("010010", day(15, 1, 2024), 115);
    const auto f = compute(0, {});
    EXPECT_EQ(f.lclogtext, "\r\n"
                           "BTW inschrijvingsstaat:\r\n"
                           "BTW hoog: 21,0% over    1100,00 =     231,00\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW meer- en minderwerk:\r\n"
                           "BTW hoog: 21,0% over      55,00 =      11,55\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW bestekswijzigingen:\r\n"
                           "BTW hoog: 21,0% over       0,00 =       0,00\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW extra declaraties:\r\n"
                           "BTW hoog: 21,0% over       0,00 =       0,00\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW 10% regeling:\r\n"
                           "BTW hoog: 21,0% over       0,00 =       0,00\r\n"
                           "\r\n"
                           "BTW overige:\r\n"
                           "BTW hoog: 21,0% over       0,00 =       0,00\r\n"
                           "\r\n"
                           "BTW kortingen:\r\n"
                           "BTW hoog: 21,0% over       0,00 =       0,00\r\n"
                           "\r\n"
                           "BTW inhoudingsbedrag:\r\n"
                           "BTW hoog: 21,0% over       0,00 =       0,00\r\n"
                           "\r\n"
                           "Geen BTW afgerekend in de termijnen");

    // Periods under 19 % with a withholding, called for the VISI link: no dialog blocks.
    fresh();
    document(with_tail(rows_of("N")));
    fixed(1, day(30, 9, 2012), 1000);
    booked("010010", day(15, 1, 2024), 115);
    locals_->admi_inhouding = true;
    // The withholding is entered as a negative amount and comes back as 100. The text takes it off
    // the paid amount: 1000 - 100 = 900, with 171 as its VAT at 19 %.
    locals_->admi_inhoudingbedrag = -100;
    tarnok::final_account_inputs visi;
    visi.visi = true;
    const auto g = compute(0, visi);
    EXPECT_EQ(g.pninhoudingbedrag, 100);
    // This figure stays 0 although a period of 1000 is fixed and the text reports 900, so the text
    // cannot be checked against it. The sections from "BTW 10% regeling" to "BTW inhoudingsbedrag"
    // are absent from this text.
    EXPECT_EQ(g.nafrtermijnen, 0);
    EXPECT_EQ(g.lclogtext, "\r\n"
                           "BTW inschrijvingsstaat:\r\n"
                           "BTW hoog: 19,0% over    1100,00 =     209,00\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW meer- en minderwerk:\r\n"
                           "BTW hoog: 19,0% over      55,00 =      10,45\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW bestekswijzigingen:\r\n"
                           "BTW hoog: 19,0% over       0,00 =       0,00\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW extra declaraties:\r\n"
                           "BTW hoog: 19,0% over       0,00 =       0,00\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00\r\n"
                           "BTW geen:  0,0% over       0,00\r\n"
                           "\r\n"
                           "BTW afgerekend in termijnen:\r\n"
                           "BTW hoog: 19,0% over     900,00 =     171,00\r\n"
                           "BTW laag:  6,0% over       0,00 =       0,00");
}

} // namespace
} // namespace admin_test

#include "app/procedures/amounts.h"

#include "../../calc/typed_item_figures.h"
#include "../../started_document.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/print_copies.h"
#include "document/typed_item.h"

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

struct maakgetal_case
{
    double number;
    bool print_zero;
    int decimals;
    std::string expected;
};

class maakgetal_cases : public ::testing::TestWithParam<maakgetal_case>
{
};

TEST_P(maakgetal_cases, formats_dutch)
{
    const maakgetal_case& c = GetParam();
    EXPECT_EQ(tarnok::maakgetal(c.number, c.print_zero, c.decimals), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    numbers, maakgetal_cases,
    ::testing::Values(
        maakgetal_case{1234567.891, true, 2, "1.234.567,89"},
        maakgetal_case{-1234.5, true, 2, "-1.234,50"}, maakgetal_case{0, false, 2, ""},
        maakgetal_case{0, true, 2, "0,00"}, maakgetal_case{2.5, true, 3, "2,500"},
        maakgetal_case{2.675, true, 2, "2,68"}, maakgetal_case{-0.004, true, 2, "0,00"},
        maakgetal_case{999.995, true, 2, "1.000,00"},
        maakgetal_case{9999999999.99, true, 2, "9.999.999.999,99"},
        maakgetal_case{0.1234567, true, 6, "0,123457"},
        maakgetal_case{1234567, true, 0, "1.234.567"}, maakgetal_case{123, true, 1, "123,0"},
        // Rounded to zero is zero, whatever its sign.
        maakgetal_case{-0.004, false, 2, ""}, maakgetal_case{-0.0004, true, 3, "0,000"},
        maakgetal_case{1234567.891, true, 3, "1.234.567,891"},
        // Past ten integer digits the picture is full of asterisks.
        maakgetal_case{123456789012.0, true, 2, "****************"},
        maakgetal_case{-12345678901.0, true, 0, "*************"}));

TEST(maakgetal, default_arguments_and_text)
{
    EXPECT_EQ(tarnok::maakgetal(1000.0), "1.000,00");
    EXPECT_EQ(tarnok::maakgetal(0.0), "") << "zero prints empty unless asked";
    EXPECT_EQ(tarnok::maakgetal(0.0, false), "");
    EXPECT_EQ(tarnok::maakgetal("al tekst"), "al tekst");
}

struct words_case
{
    double amount;
    std::string expected;
};

class getalnaartekst_cases : public ::testing::TestWithParam<words_case>
{
};

TEST_P(getalnaartekst_cases, writes_words)
{
    EXPECT_EQ(tarnok::getalnaartekst(GetParam().amount, "euro", "cent"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    amounts, getalnaartekst_cases,
    ::testing::Values(
        words_case{1234.56, "eenduizend tweehonderdvierendertig euro zesenvijftig cent"},
        words_case{0.50, "nul euro vijftig cent"}, words_case{-12, "min twaalf euro"},
        words_case{100.01, "honderd euro een cent"}, words_case{2000000, "tweemiljoen euro"},
        words_case{1000500, "eenmiljoen vijfhonderd euro"},
        words_case{12345, "twaalfduizend driehonderdvijfenveertig euro"},
        words_case{1001000, "eenmiljoen eenduizend euro"},
        words_case{9999999999.99, "negenmiljard negenhonderdnegenennegentigmiljoen "
                                  "negenhonderdnegenennegentigduizend "
                                  "negenhonderdnegenennegentig euro negenennegentig cent"},
        words_case{-1234567.89, "min eenmiljoen tweehonderdvierendertigduizend "
                                "vijfhonderdzevenenzestig euro negenentachtig cent"},
        words_case{19.995, "twintig euro"},
        words_case{22.22, "tweeëntwintig euro tweeëntwintig cent"}));

TEST(getalnaartekst, leaves_out_an_empty_currency_word)
{
    EXPECT_EQ(tarnok::getalnaartekst(3.4, "", "cent"), "drie veertig cent");
}

TEST(getalnaartekst, no_words_past_the_biljarden)
{
    EXPECT_EQ(tarnok::getalnaartekst(1e18), "");
    EXPECT_EQ(tarnok::getalnaartekst(1e300), "");
}

struct integer_case
{
    long long n;
    std::string expected;
};

class long_cases : public ::testing::TestWithParam<integer_case>
{
};

TEST_P(long_cases, writes_groups)
{
    EXPECT_EQ(tarnok::getalnaartekstlong(GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(whole_numbers, long_cases,
                         ::testing::Values(integer_case{0, "nul"}, integer_case{100, "honderd"},
                                           integer_case{200, "tweehonderd"},
                                           integer_case{105, "honderdvijf"},
                                           integer_case{234, "tweehonderdvierendertig"},
                                           integer_case{1000, "eenduizend"},
                                           integer_case{25000, "vijfentwintigduizend"},
                                           integer_case{1000000, "eenmiljoen"},
                                           integer_case{2000000010, "tweemiljard tien"},
                                           integer_case{1000000000000, "eenbiljoen"},
                                           integer_case{-1, ""}));

class integer_cases : public ::testing::TestWithParam<integer_case>
{
};

TEST_P(integer_cases, writes_up_to_99)
{
    EXPECT_EQ(tarnok::getalnaartekstinteger(GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    small_numbers, integer_cases,
    ::testing::Values(integer_case{0, "nul"}, integer_case{7, "zeven"}, integer_case{11, "elf"},
                      integer_case{19, "negentien"}, integer_case{21, "eenentwintig"},
                      integer_case{22, "tweeëntwintig"}, integer_case{33, "drieëndertig"},
                      integer_case{35, "vijfendertig"}, integer_case{40, "veertig"},
                      integer_case{88, "achtentachtig"}, integer_case{100, ""},
                      integer_case{-3, ""}));

TEST(geteenheid, four_characters_with_currency)
{
    EXPECT_EQ(tarnok::geteenheid("eur", "EUR"), "EUR ");
    EXPECT_EQ(tarnok::geteenheid("GLD", "EUR"), "EUR ");
    EXPECT_EQ(tarnok::geteenheid("m2", "EUR"), "m2  ");
    EXPECT_EQ(tarnok::geteenheid("stuks", "EUR"), "stuk");
    EXPECT_EQ(tarnok::geteenheid("usd ", "USD"), "USD ");
}

struct fix_case
{
    const char* name;
    tarnok::amount_row row;
    bool with_previous;
    tarnok::amount_row previous;
    std::string unit;
    double quantity;
    std::string code;
};

class getfixexehc_cases : public ::testing::TestWithParam<fix_case>
{
};

TEST_P(getfixexehc_cases, sets_unit_quantity_and_code)
{
    const fix_case& c = GetParam();
    std::string unit = "xxxx";
    double quantity = -1;
    std::string code = "x";
    tarnok::getfixexehc(c.row, c.with_previous ? &c.previous : nullptr, unit, "EUR", quantity,
                        code);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(quantity, c.quantity);
    EXPECT_EQ(code, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    export_rows, getfixexehc_cases,
    ::testing::Values(
        fix_case{
            "surcharge_head_row", {0, "91001000", "EUR", 1, "N", "0"}, false, {}, "    ", 0, " "},
        fix_case{"provisional_sum_head_row",
                 {0, "91999000", "EUR", 0, "N", "0"},
                 false,
                 {},
                 "EUR ",
                 0,
                 "N"},
        fix_case{"ordinary_head_row",
                 {0, "10001000", "m2", 125.5, "V", "220101"},
                 false,
                 {},
                 "m2  ",
                 125.5,
                 "V"},
        fix_case{"text_row_takes_the_head_row",
                 {1, "10001000", "", 0, "", "220101"},
                 true,
                 {0, "10001000", "m3", 12, "S", "220101"},
                 "m3  ",
                 12,
                 "S"},
        fix_case{"deficode_head_with_quantity",
                 {0, "10001100", "m", 40, "", "220101"},
                 false,
                 {},
                 "m   ",
                 40,
                 "I"},
        fix_case{"deficode_money_unit",
                 {0, "10001100", "EUR", 40, "", "220101"},
                 false,
                 {},
                 "EUR ",
                 40,
                 "I"},
        fix_case{"amount_post_95", {0, "95001000", "st", 3, "V", "0"}, false, {}, "st  ", 3, "V"},
        fix_case{"heading_row", {0, "12    00", "m", 5, "V", "0"}, false, {}, "    ", 0, " "},
        fix_case{
            "nine_wide_heading", {0, "100010000", "", 0, "", "220199"}, false, {}, "    ", 0, " "},
        fix_case{"other_row_filled",
                 {3, "100010CC", "uur", 8, "V", "220101"},
                 false,
                 {},
                 "uur ",
                 8,
                 "V"},
        fix_case{"other_row_incomplete_keeps_values",
                 {3, "100010CC", "uur", 0, "V", "220101"},
                 false,
                 {},
                 "xxxx",
                 -1,
                 "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// The print copy of a new document of the dialog's 2015 template, its items typed through
// the window's engine: an item of 9999, the execution costs 929990 at 123.45 and the general
// costs 939990 at 50 (no profit and risk 949990), made as a print run makes it; the print
// copy stands past its last row, as after a print run, and the window's document is
// selected.
class ccalcverr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const std::filesystem::path folder = dir_.path().toStdString();
        started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR,
                                          folder / "bestek.bst");
        xbase::open_options ex;
        ex.mode = xbase::open_mode::exclusive;
        xbase::table& doc = s_.open(folder / "bestek.bst", "bestek", ex);
        doc.set_order(tarnok::document::tag_zp1);
        document_.alias = "bestek";
        document_.temporary = (folder / "bestek").string();
        {
            tarnok::typed_item_figures typed(s_, document_, SAMPLE_DATA_DIR);
            typed.type_new_item("100010", "m2", 10, 999.9);
            for (const auto& [item, amount] : {std::pair{"929990", 123.45}, {"939990", 50.0}}) {
                tarnok::document::write_new_item(doc, item, "");
                typed.type_amount(item, amount);
            }
        }
        tarnok::document::make_print_copies(
            s_, {.alias = document_.alias, .temporary = document_.temporary},
            tarnok::index_folders{SAMPLE_DATA_DIR, {}});
        xbase::table& zp = s_.get("zp");
        ASSERT_TRUE(tarnok::document::seek_row(zp, "2310001000"));
        ASSERT_DOUBLE_EQ(zp.get("calcbedrag").as_number(), 9999);
        zp.go_bottom();
        zp.skip();
        s_.select("bestek");
    }

    QTemporaryDir dir_;
    xbase::session s_;
    tarnok::fixed_document_host document_;
};

TEST_F(ccalcverr, percentages_of_the_tail_posts_with_one_decimal)
{
    tarnok::ccalcverr(s_, 1000);
    EXPECT_DOUBLE_EQ(tarnok::rv_uitv, 12.3);
    EXPECT_DOUBLE_EQ(tarnok::rv_ak, 5.0);
    EXPECT_DOUBLE_EQ(tarnok::rv_winst, 0); // 949990 is missing
    EXPECT_DOUBLE_EQ(tarnok::rv_verrekn, 5.0);
    EXPECT_DOUBLE_EQ(tarnok::rv_uawtermijn, 17.3);
    // The selection comes back; the print copy stays on the first row of part 05.
    EXPECT_EQ(s_.selected_alias(), "bestek");
    const xbase::table& zp = s_.get("zp");
    ASSERT_FALSE(zp.eof());
    EXPECT_EQ(zp.get("bestekdeel").as_string(), "05");
}

TEST_F(ccalcverr, zero_total_gives_zero)
{
    tarnok::ccalcverr(s_, 0);
    EXPECT_EQ(tarnok::rv_uitv, 0);
    EXPECT_EQ(tarnok::rv_ak, 0);
    EXPECT_EQ(tarnok::rv_winst, 0);
    EXPECT_EQ(tarnok::rv_verrekn, 0);
    EXPECT_EQ(tarnok::rv_uawtermijn, 0);
}

} // namespace

// A workbook opened as a document: the document's own spreadsheet export read back as a new
// estimate, and a file that is no workbook opening nothing.

#include "estimate_fixture.h"

#include "document/locals.h"
#include "document/spreadsheet_export.h"
#include "exchange/spreadsheet_bill.h"

namespace {

using namespace estimate_fixture;

class workbook_open : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        copy_template("dcalcraw");
        tarnok::register_format("exp_excel", tarnok::exp_excel);
        tarnok::register_format(
            "imp_excel", [this](tarnok::backup_host& host, const std::string& file) {
                tarnok::estimates::estimate_context c{host.session()};
                return tarnok::estimates::imp_excel(
                    c, host, host.window_locals(), file,
                    [this](const std::string& caption, const std::string& text) {
                        memo += caption + ": " + text;
                    });
            });
    }
    void TearDown() override
    {
        tarnok::unregister_format("exp_excel");
        tarnok::unregister_format("imp_excel");
        estimate_window::TearDown();
    }
    std::vector<std::string> working_files() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(temp))
            out.push_back(e.path().filename().string());
        return out;
    }
    std::string memo;
};

TEST_F(workbook_open, the_export_s_bill_layout_opens_as_a_new_estimate)
{
    {
        auto w = window();
        opened(w);
        typed_document d(w);
        d.heading("1", "Grondwerk");
        d.own_item("100010", "Ontgraven", "m3", 12.5);
        d.price("100010", 4);
        d.own_item("100020", "Stelpost");
        // A provisional sum in euro: its amount typed as its quantity, at a price of 1.
        d.unit("100020", "EUR");
        d.quantity("100020", 1000);
        d.amount("100020", 1000);
        // The export writes a provisional sum's unit in the document's currency.
        w.window_locals().valuta_short = "EUR";
        w.layout = 1;
        save_as(w, "Weg.xls");
    }
    ASSERT_TRUE(fs::exists(docs / "Weg.xls"));
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, (docs / "Weg.xls").string()));
    EXPECT_EQ(w.original, "NIEUW: Weg");
    const auto got = item_rows(
        w.s.get(w.alias),
        {{"indicatief"}, {"regelnr", 0}, {"tekst"}, {"eenheid"}, {"hoeveelhd", 2}, {"code_hvh"}});
    EXPECT_EQ(got, (std::vector<std::string>{
                       "1     00|0|GRONDWERK||0.00|",
                       "1     00|1|GRONDWERK||0.00|",
                       "10001000|0|" + text::padr("Ontgraven", 50) + "     50.00|m3|12.50|V",
                       "10001000|1|Ontgraven|m3|12.50|V",
                       "10002000|0|" + text::padr("Stelpost", 50) + "   1000.00|EUR|1000.00|N",
                       "10002000|1|Stelpost|EUR|1000.00|N",
                       // The bill's tail headings, read back as headings.
                       "9     00|0|STAARTPOSTEN||0.00|",
                       "9     00|1|STAARTPOSTEN||0.00|",
                       "91    00|0|EENMALIGE KOSTEN||0.00|",
                       "91    00|1|EENMALIGE KOSTEN||0.00|",
                   }));
    EXPECT_EQ(w.window_locals().tarieveninbestek, 2);
    EXPECT_EQ(w.window_locals().valuta_short, "EUR");
    EXPECT_TRUE(memo.empty());
}

// A euro item whose amount was typed before its unit keeps no quantity (the unit EUR
// clears it; typed after, the amount buys a quantity at the price 1): the amount stands
// only in the bill's amount column, and must come back from there.
TEST_F(workbook_open, a_euro_item_s_typed_amount_comes_back_from_the_bill)
{
    {
        auto w = window();
        opened(w);
        typed_document d(w);
        d.own_item("100030", "Bijdrage nutsbedrijf");
        d.amount("100030", 250.4);
        d.unit("100030", "EUR");
        w.window_locals().valuta_short = "EUR";
        w.layout = 1;
        save_as(w, "Weg.xls");
    }
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, (docs / "Weg.xls").string()));
    EXPECT_EQ(
        item_rows(w.s.get(w.alias),
                  {{"indicatief"}, {"regelnr", 0}, {"tekst"}, {"hoeveelhd", 2}, {"code_hvh"}}),
        (std::vector<std::string>{
            "10003000|0|" + text::padr("Bijdrage nutsbedrijf", 50) + "    250.40|0.00|N",
            "10003000|1|Bijdrage nutsbedrijf|0.00|N",
            "9     00|0|STAARTPOSTEN|0.00|",
            "9     00|1|STAARTPOSTEN|0.00|",
            "91    00|0|EENMALIGE KOSTEN|0.00|",
            "91    00|1|EENMALIGE KOSTEN|0.00|",
        }));
}

TEST_F(workbook_open, what_is_no_workbook_opens_nothing)
{
    const auto before = working_files();
    for (const char* name : {"kapot.xls", "kapot.xlsx"}) {
        SCOPED_TRACE(name);
        std::ofstream(docs / name) << "geen rekenblad";
        prompts.questions.clear();
        prompts.answer(ui::button::ok);
        auto w = window();
        EXPECT_FALSE(tarnok::openbestek(w, (docs / name).string()));
        EXPECT_FALSE(w.s.used(w.alias));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].text.find("Dit rekenblad kan niet worden gelezen."),
                  std::string::npos);
        EXPECT_EQ(working_files(), before) << "nothing of the opening is left";
    }
}

} // namespace

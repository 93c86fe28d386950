// The cells the real builders record for a spreadsheet while they print a bestek or an
// estimate, read back: each text on the sheet of its part, in the column of its stop, on
// the page and line where the PDF shows it; the block types of subtotals and totals; no
// page numbers; nothing while the recording is closed.

#include "platform/text/strings.h"
#include "tests/reports/bestek/bestek_fixture.h"
#include "tests/reports/bestek/received_bestek.h"

namespace tarnok {
namespace {

class bestek_cells : public bestek_fixture
{
public:
    void SetUp() override
    {
        bestek_fixture::SetUp();
        options.dubbelzijdig = 0;
        options.printinhoudsopgave = 0;
        options.b_inschrijfstaat = 0;
        options.b_bijdrageformulier = 0;
        options.weduwewezen = 0;
        options.nieuwepaginabijxcijfers = 0;
        options.c_btw = 0;
        record_cells = true;
    }
    void document()
    {
        // A client's 2010 bestek read in, a paragraph as the insert menu adds it,
        // items typed and provisions added by the content object, down to a clause.
        make_received_2010(*this);
        para("10", "01", "Aanbesteding", "De aanbesteding is openbaar.");
        heading("01", "GRONDWERK");
        item("010010", "Ontgraven zand", 120, 1200);
        item("010020", "Aanvullen", 10, 300);
        item("920010", "Uitvoeringskosten", 1, 150);
        provisions("Onder werk wordt verstaan het geheel.");
    }
    const report_cell* cell(const std::string& value) const
    {
        for (const report_cell& c : cells_.rows)
            if (c.value == value) return &c;
        return nullptr;
    }
    // The texts recorded on the line of `c`, from left to right by column.
    std::vector<std::string> line_of(const report_cell& c) const
    {
        std::map<int, std::string> by_column;
        for (const report_cell& o : cells_.rows)
            if (o.page == c.page && o.ypos == c.ypos && o.tab_name == c.tab_name &&
                !text::alltrim(o.value).empty())
                by_column[o.xkolom] += o.value;
        std::vector<std::string> out;
        for (const auto& [k, v] : by_column)
            out.push_back(std::to_string(k) + ":" + v);
        return out;
    }
};

TEST_F(bestek_cells, a_bestek_records_each_text_on_its_part_s_sheet_where_it_prints)
{
    document();
    print("bestek");
    ASSERT_FALSE(cells_.rows.empty());
    struct where
    {
        std::string value, sheet;
        int column;
        std::string word; // a word of it the PDF shows
    };
    for (const where& w : std::vector<where>{
             {"De aanbesteding is openbaar.", "deel 0", 2, "aanbesteding"},
             {"010010", "posten", 1, "010010"},
             {"Ontgraven zand", "posten", 9, "Ontgraven"},
             {"m2", "posten", 10, "m2"},
             {"120,00", "posten", 11, "120,00"},
             {"Onder werk wordt verstaan het geheel.", "bepalingen", 5, "verstaan"},
         }) {
        const report_cell* c = cell(w.value);
        ASSERT_NE(c, nullptr) << w.value;
        EXPECT_EQ(c->tab_name, w.sheet) << w.value;
        EXPECT_EQ(c->xkolom, w.column) << w.value;
        EXPECT_EQ(c->type, "row") << w.value;
        EXPECT_EQ(c->page, page_of(w.word)) << w.value << ": the page the PDF shows it on";
    }
    // One item is one line of the sheet: number, text, unit and quantity.
    EXPECT_EQ(line_of(*cell("010010")),
              (std::vector<std::string>{"1:010010", "9:Ontgraven zand", "10:m2", "11:120,00"}));
    EXPECT_LT(cell("010010")->ypos, cell("010020")->ypos);
    // The column heads are marked as such, the page numbers never recorded.
    EXPECT_EQ(cell("OMSCHRIJVING")->type, "kopregels");
    EXPECT_TRUE(has("Bladnr. 1"));
    for (const report_cell& c : cells_.rows)
        EXPECT_EQ(c.value.find("Bladnr."), std::string::npos) << c.value;
    // A sheet marker for every page begun.
    int markers = 0;
    for (const report_cell& c : cells_.rows)
        if (c.value.empty() && c.page == 0 && c.type.empty()) ++markers;
    EXPECT_GE(markers, pages() - 1);
}

TEST_F(bestek_cells, an_estimate_records_its_subtotal_and_total_blocks)
{
    document();
    options.c_inschrijfprijzen = 1;
    options.c_nieuwepaginastaart = 1;
    print("calculatie");
    const report_cell* item = cell("1.200,00");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, "row");
    EXPECT_EQ(line_of(*item), (std::vector<std::string>{"1:010010", "2:Ontgraven zand", "3:m2",
                                                        "5:120,00", "7:10,00", "8:1.200,00"}));
    // The subtotal before the tail and the transport line on the next page.
    const report_cell* sub = cell("SUBTOTAAL");
    const report_cell* transport = cell("TRANSPORT SUBTOTAAL");
    ASSERT_TRUE(sub && transport);
    EXPECT_EQ(sub->type, "subtotaal");
    EXPECT_EQ(transport->type, "subtotaal");
    EXPECT_EQ(transport->page, sub->page + 1);
    EXPECT_EQ(line_of(*sub), (std::vector<std::string>{"2:SUBTOTAAL", "8:1.500,00"}));
    const report_cell* sum = cell("Aannemingssom, de omzetbelasting niet inbegrepen");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->type, "totaal");
    EXPECT_EQ(line_of(*sum),
              (std::vector<std::string>{"2:Aannemingssom, de omzetbelasting niet inbegrepen",
                                        "8:1.650,00"}));
    EXPECT_TRUE(sum->fontbold);
}

TEST_F(bestek_cells, nothing_is_recorded_while_the_recording_is_closed)
{
    document();
    record_cells = false;
    print("bestek");
    EXPECT_GT(pages(), 1);
    EXPECT_TRUE(cells_.rows.empty());
}

} // namespace
} // namespace tarnok

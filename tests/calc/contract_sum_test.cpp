// The contract-sum overview's lines: groups, tail groups, contract sum, budgets and VAT, with
// the costs of the calculation module.

#include "../grid/exchange_document.h"
#include "calc_fixture.h"
#include "recording_window.h"

#include "app/procedures/amounts.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "window/views/view_switch.h"

#include <cmath>

namespace calc_test {
namespace {

class contract_sum : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        window.today = 20261229;
        make_engine(&window);
        add_item("110010", 1);
        add_heading("1", "GRONDWERK\r\nEN SLOOP");
        add_line("110010", "X99", 30, {{"prijs", 10.0}});
        add_item("220010", 1, {{"versie_rb", "*"}});
        add_item("910010", 1);
        add_item("919990", 0);
        add_item("929990", 0);
        add_item("939990", 0);
        add_item("950010", 200);
        add_heading("99", "BUDGETTEN");
        add_item("990010", 1);
        // The tender's own amounts, typed over the cost of 300; the percentages of the tail
        // groups are of the items' 1000.
        typing().type_unit_price("110010", 1000);
        typing().type_amount("220010", 500);
        typing().type_amount("910010", 30);
        typing().type_unit_price("929990", 5);
        typing().type_unit_price("939990", 5.25);
        // A budget in m3 takes no price; its amount is typed.
        typing().type_amount("990010", 70);
    }
    // Each line as code | text | amount | cost, rules as "-".
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (const tarnok::contract_sum_line& l : calc().aannemingssom()) {
            if (l.what == tarnok::contract_sum_line::kind::rule) {
                out.push_back(l.with_cost ? "--" : "-");
                continue;
            }
            std::string s =
                l.code + "|" + l.text + "|" + text::alltrim(text::str(l.amount, 12, 2));
            if (l.with_cost) s += "|" + text::alltrim(text::str(l.cost, 12, 2));
            if (l.bold) s += " (bold)";
            out.push_back(s);
        }
        return out;
    }
    recording_window window;
};

TEST_F(contract_sum, the_lines_build_the_sum_from_groups_tail_items_budgets_and_vat)
{
    // 1000 + 919990's 30 + 50 + 52.5 + the provisional sum's 200 + the budget's 70.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  "|Inschrijving|0.00|0.00 (bold)",
                  "1|Grondwerken sloop|1000.00|300.00",
                  "2|Bestekswijziging|0.00|0.00", // the group's first row, a variation
                  "3||0.00|0.00",
                  "4||0.00|0.00",
                  "5||0.00|0.00",
                  "6||0.00|0.00",
                  "7||0.00|0.00",
                  "8||0.00|0.00",
                  "--",
                  "Subtotaal||1000.00|300.00 (bold)",
                  "91|Eenmalige kosten  |30.00|0.00",
                  "92|Uitvoeringskosten  5%|50.00|0.00",
                  "93|Algemene kosten  5,250%|52.50|0.00",
                  "94|Winst en risico  0%|0.00|0.00",
                  "95|Stelposten|200.00|0.00",
                  "96|Bijdragen|0.00|0.00",
                  "--",
                  "Aannemingssom, de omzetbelasting niet inbegrepen||1332.50|300.00 (bold)",
                  "99|Budgetten|70.00",
                  "-",
                  "Totaal||1402.50",
                  "Omzetbelasting 21,0% over 1.402,50||294.53",
                  "-",
                  "Totaal incl. omzetbelasting||1697.03 (bold)",
              }));
}

TEST_F(contract_sum, an_agreement_counts_all_one_off_costs_in_vat_and_labels_its_percentages)
{
    // A 2015 framework agreement read from the client's file, its work item within the
    // agreement; its euro tail items come with the file, since the program refuses to add
    // them to an agreement. The opening adds the discount 918870.
    const std::string k = ".ro";
    const std::string parts =
        agreement_parts(k, agreement_item(k, "110010", "ja"),
                        agreement_tail_item(k, "929990", "Uitvoeringskosten") +
                            agreement_tail_item(k, "939990", "Algemene kosten") +
                            agreement_provisional_sum("950010", 200));
    open_document(read_exchange_document(dir_, framework_agreement_with(parts), "rsx"), &window);
    typing().type_unit_price("110010", 1000);
    typing().type_unit_price("918870", 2);
    typing().type_unit_price("929990", 5);
    typing().type_unit_price("939990", 5.25);
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 22u);
    EXPECT_EQ(l[11], "91|Eenmalige kosten  2%|20.00|0.00") << "918870's own percentage";
    EXPECT_EQ(l[12], "92|Uitvoeringskosten  5%|50.00|0.00");
    EXPECT_EQ(l[13], "93|Algemene kosten  5,250%|52.50|0.00");
    // Every head row of a main item counts, each of group 91 too: the work's 1000, the
    // discount's 20, 50, 52.50 and the provisional sum's 200.
    EXPECT_EQ(l[l.size() - 3], "Omzetbelasting 21,0% over 1.322,50||277.73");
}

TEST_F(contract_sum, the_administration_shows_tender_amounts_only)
{
    tarnok::views::switch_module(locals(), "ADMI"); // the View menu's "Administratie"
    for (const tarnok::contract_sum_line& l : calc().aannemingssom())
        EXPECT_FALSE(l.with_cost) << l.code;
}

} // namespace
} // namespace calc_test

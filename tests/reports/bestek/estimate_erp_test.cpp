// The estimate printed by the real driver in the ERP customer mode on the real engine: the
// material surcharges taken from the engine's prices with and without surcharges, the page
// subtotal and transport lines before the tail, the running subtotal under items 92 to 94,
// all checked against amounts worked out by hand.

#include "tests/reports/bestek/calc_fixture.h"

namespace tarnok {
namespace {

class estimate_erp : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        host.v.issap = true;
        make_opened_from_template("2015 bestek.zps", true);
        fixed_estimate();
        currency("Euro");
        options.dubbelzijdig = 0;
        options.printinhoudsopgave = 0;
        options.b_inschrijfstaat = 0;
        options.c_btw = 0;
        options.c_inschrijfprijzen = 1;
        options.c_nieuwepaginastaart = 1;
        // The build-up lines print, so the print copy holds them.
        options.c_tarieven = 1;
        options.c_verschil = 0;
        customer_surcharge(10);
        // The qualified material and hour articles of the customer's system, in set 10.
        import_articles({"A;M1;tarief M1;R1;Regio een;CS1;0001;Leidingen;Materiaal;;;;100;uur;;",
                         "A;M3;tarief M3;R1;Regio een;CS1;0001;Leidingen;Materiaal;;;;100;uur;;",
                         "B;U1;tarief U1;R1;Regio een;CS1;0001;Leidingen;Uren;;;;40;uur;;"});
    }
    // The customer's material surcharge comes with the document from the customer's
    // system (no dialog of this program sets it); stored by the program's own settings
    // save and read back as an opened document reads it.
    void customer_surcharge(double percentage)
    {
        s_.select(doc_host_.alias);
        locals_->calc_opslag = percentage;
        locals_->save();
        locals_->calc_opslag = 0;
        locals_->Init();
        s_.select(doc_host_.alias);
    }
    // The real estimate driver with the window and its engine, saved as PDF and read back.
    void print_estimate()
    {
        if (engine_settings.issap != host.v.issap) {
            engine_settings.issap = host.v.issap;
            install_engine<calc>();
        }
        options.afdruk = "calculatie";
        rows_ = print_rows{};
        cells_ = report_cells{};
        static_cast<bestek_host&>(calc_window) = host;
        job_ = std::make_unique<print_job>(options, &calc_window, cells_, rows_);
        window = bestek_window_state{};
        const ui::scoped_prompter answer(prompts);
        maakrapport(*job_, window);
        read_back("erp", "Calculatie");
    }
    // The document: two items with material lines, an item 92 and a tail whose own
    // surcharged line does not count.
    void document()
    {
        // 2 × 100,00 at 10 % (qualification A) and 2 × 200,00 at 5 % (no qualification, a
        // second percentage): materials 220,00 + 420,00, surcharges 20,00 + 20,00. The
        // qualified lines are the imported articles dropped from set 10.
        item("010010", "Leidingen leggen", 1, 1000);
        buildup("010010", imported("M1"), 2, 100, {{"calcset", 10.0}, {"perc2", 10}});
        buildup("010010", "M2", 2, 200, {{"perc2", 5}});
        // Hours, a line of qualification B with a percentage, and one without any: none
        // counts.
        buildup("010010", imported("U1"), 3, 40, {{"calcset", 10.0}, {"perc2", 10}});
        item("010020", "Putten stellen", 1, 500);
        buildup("010020", "U2", 5, 50);
        item("920010", "Uitvoeringskosten", 1, 150);
        buildup("920010", imported("M3"), 1, 100, {{"calcset", 10.0}, {"perc2", 10}});
        item("930010", "Algemene kosten", 1, 80);
    }
    // The amount that ends the first line holding `label`.
    std::string amount_after(const std::string& label) const
    {
        for (const std::string& l : lines())
            if (l.find(label) != std::string::npos) return l.substr(l.rfind(' ') + 1);
        return "-";
    }
    int count(const std::string& label) const
    {
        int n = 0;
        for (const std::string& l : lines())
            if (l.find(label) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(estimate_erp, material_surcharges_and_subtotals_before_the_tail)
{
    document();
    // The engine prices the surcharged lines as the sheet does.
    EXPECT_DOUBLE_EQ(sheet_price("010010", imported("M1")), 110);
    EXPECT_DOUBLE_EQ(sheet_price("010010", "M2"), 210);
    print_estimate();
    const std::string all = text();
    // The items before the tail: 1.000,00 + 500,00.
    EXPECT_EQ(amount_after("SUBTOTAAL"), "1.500,00") << all;
    // Surcharges 40,00; materials with surcharges 640,00, without 600,00: 6,67 % → 7 %.
    EXPECT_EQ(amount_after("TRANSPORT SUBTOTAAL EXCL. TOESLAG MAT."), "1.460,00") << all;
    EXPECT_EQ(amount_after("TOTAAL TOESLAG MATERIALEN 7%"), "40,00") << all;
    const int subtotal = page_of("SUBTOTAAL");
    ASSERT_GT(subtotal, 0);
    EXPECT_TRUE(has("TRANSPORT SUBTOTAAL EXCL. TOESLAG MAT.", subtotal + 1))
        << "the transport lines head the next page: " << text(subtotal + 1);
    // Under the first line of items 92 and 93 (their head rows print nothing) the tender
    // total so far, each on a line of its own: 1.500,00 + 150,00, then + 80,00.
    std::vector<std::string> running;
    for (const std::string& l : lines())
        if (l.rfind("Subtotaal ", 0) == 0) running.push_back(l);
    EXPECT_EQ(running, (std::vector<std::string>{"Subtotaal 1.650,00", "Subtotaal 1.730,00"}))
        << all;
    // Nothing written over the item lines: their text column holds their own text alone.
    EXPECT_TRUE(has("930010 Algemene kosten EUR 80,00 N 1,00 80,00")) << all;
    EXPECT_TRUE(has("tarief M3 uur 1,00 110,00 110,00")) << "the tail's line does not count";
    EXPECT_EQ(amount_after("Aannemingssom"), "1.730,00") << all;
}

TEST_F(estimate_erp, without_a_customer_surcharge_or_outside_the_erp_mode)
{
    struct plain_case
    {
        std::string why;
        bool issap;
        double calc_opslag;
        int running;
    };
    for (const plain_case& c : std::vector<plain_case>{
             {"no customer material surcharge", true, 0, 2},
             {"not an ERP customer", false, 10, 0},
         }) {
        make_opened_from_template("2015 bestek.zps", true);
        fixed_estimate();
        currency("Euro");
        document();
        host.v.issap = c.issap;
        customer_surcharge(c.calc_opslag);
        print_estimate();
        EXPECT_EQ(amount_after("SUBTOTAAL"), "1.500,00") << c.why << ": " << text();
        EXPECT_EQ(amount_after("TRANSPORT SUBTOTAAL"), "1.500,00") << c.why;
        EXPECT_EQ(count("TOESLAG MAT"), 0) << c.why;
        int running = 0;
        for (const std::string& l : lines())
            if (l.rfind("Subtotaal ", 0) == 0) ++running;
        EXPECT_EQ(running, c.running) << c.why;
    }
}

} // namespace
} // namespace tarnok

// The BouwInfosys and AccountView records written through the save-as of a document
// window, field by field: items, headings, sub-items and tail items, work packages,
// composite elements of two levels written out into their components, a composite that
// holds itself, alternative item numbers, and numbers too wide for their fields.

#include "writer_fixture.h"

#include "masterdata/build_up.h"

namespace {

using namespace writer_fixture;

std::string rec(const std::vector<std::string>& fields)
{
    std::string out;
    for (const std::string& f : fields)
        out += f + "|";
    return out;
}

// A build-up "304" of the item written as `item`.
std::string line_304(const std::string& item, const std::string& wpakket, const std::string& code,
                     const std::string& name, const std::string& unit, const std::string& type,
                     const std::string& production, const std::string& quantity,
                     const std::string& price, const std::string& amount, const std::string& work,
                     const std::string& frame, const std::string& tariff_kind,
                     const std::string& cost_kind)
{
    return rec({"304", blank(12), l(item, 17), l(wpakket, 17), l(code, 17), l(name, 30),
                l(unit, 4), type, r(production, 13), r(quantity, 13), r(price, 20), r(amount, 22),
                l(work, 17), blank(5), r(frame, 15), r(tariff_kind, 6), r(cost_kind, 6)});
}

std::string text_321(const std::string& item, const std::string& text)
{
    return rec({"321", l(item, 12), blank(17), blank(17), l(text, 80)});
}

class bouwinfosys : public writers
{
public:
    // W200 holds T300, the missing X999 and the composite W100 (T100, T200); W300 holds
    // W301, which holds T100 and W300 again. S500 is an element of a second set; T100 of
    // the sample gets a work kind. The lines take their tariff kinds (the element's type)
    // and cost kinds from here.
    void master_data(writer_window& w)
    {
        using col = tarnok::onderbouwing_page::column;
        using element_entry::enter_elements;
        copy_shipped_tables(data, {"tsoort"});
        enter_master_data(w, [&] {
            calcset_entry::enter_active_set(data, 5);
            enter_elements(data, 5, "00",
                           {{"S500",
                             {{"opmerking", "Machinist"},
                              {"eenheid_c", "uur"},
                              {"bedrag", "12"},
                              {"type", "1"},
                              {"kostentype", "1"}}}});
            element_entry::change_element(data, 0, "00", "T100",
                                          {{"kostentype", "1"}, {"werksoort", "12"}});
            enter_elements(
                data, 0, "01",
                {{"W200",
                  {{"opmerking", "Ontgraven en aanvullen"},
                   {"eenheid_c", "m3"},
                   {"bedrag", "30"},
                   {"type", "3"},
                   {"kostentype", "3"}},
                  {{0, "00", "T300", {{col::col_productie, "0"}, {col::col_hvr, "2"}}},
                   {0, "00", "X999", {{col::col_productie, "1"}}},
                   {0, "01", "W100", {{col::col_productie, "2"}, {col::col_kader, "1.5"}}}}},
                 {"W301",
                  {{"opmerking", "Kringloop binnen"}, {"eenheid_c", "st"}, {"bedrag", "5"}},
                  {{0, "00", "T100", {{col::col_productie, "4"}}}}},
                 {"W300",
                  {{"opmerking", "Kringloop"},
                   {"eenheid_c", "st"},
                   {"bedrag", "10"},
                   {"type", "2"},
                   {"kostentype", "2"}},
                  {{0, "01", "W301", {{col::col_productie, "1"}}}}}});
            // The element window refuses a composite that holds itself: only an older
            // version or another party's file has W301 hold W300 again. The build-up's own
            // row writer adds it here, without the window's check.
            xbase::session s;
            xbase::table& pm = s.open(data / "_koppeling.dbf", "pm");
            tarnok::add_build_up_row(pm, {0, "01", "W301"}, {0, "01", "W300"}, "01");
            tarnok::edit_build_up(pm, 0, tarnok::build_up_cell::production, "1");
        });
    }

    // A heading, an item from the catalogue with its deficode chosen, its own title typed
    // in the folded view, an alternative number and build-up lines and a package; a budget
    // item followed by a sub-item, an item without quantity, and under the start's tail
    // headings a total and a percentage tail item.
    void fill(writer_window& w)
    {
        master_data(w);
        typed_document d(w);
        d.work("Weg | Oost", "P-17");
        d.heading("10", "Grondwerk | sloop");
        d.item("100010", "711010");
        d.folded_title("100010", "Ontgraven \xc3\xab\tmet|EP");
        d.choose_deficode("100010", "10", "01");
        d.quantity("100010", 10);
        d.price("100010", 12.55);
        d.vat("100010", 2);
        d.alternative_number("100010", "A-0001");
        // Q1 is in no master data: its unit typed.
        tarnok::calc::tariff_insertion q1 = tariff_drop("Q1", "100010", 3);
        d.line_unit(d.line(q1), "DAG");
        tarnok::calc::tariff_insertion s500 = tariff_drop("S500", "100010", 2);
        s500.calcset = 5;
        EXPECT_NE(d.line(s500), 0);
        EXPECT_NE(d.line("100010", "T100", 5), 0);
        tarnok::calc::tariff_insertion w100 = tariff_drop("W100", "100010", 4);
        w100.level = "01";
        w100.prod_kader = 2;
        EXPECT_NE(d.line(w100), 0);
        tarnok::calc::tariff_insertion w300 = tariff_drop("W300", "100010", 2);
        w300.level = "01";
        EXPECT_NE(d.line(w300), 0);
        tarnok::calc::tariff_insertion w200 = tariff_drop("W200", "100010", 10);
        w200.level = "01";
        EXPECT_NE(d.line(w200), 0);
        // The package's lines are W200's components that have a production or quantity.
        d.package("100010", 0, "01", "W200");
        // Prices typed in the list: T100 and W100 differ from the master price; W200, W300
        // and S500 keep it; Q1 has none.
        type_price(w, "T100", 50);
        type_price(w, "W100", 8);
        d.own_item("100020", "Stelpost", "post", 1);
        d.alternative_number("100020", "B-2");
        d.own_item("100021", "Meerwerk", "st", 2);
        d.price("100021", 25);
        d.vat("100021", 3);
        d.own_item("100030", "Afvoeren ep", "m3");
        d.vat("100030", 1);
        d.own_item("910010", "Bouwplaats", "EUR");
        d.amount("910010", 100);
        d.own_item("919990", "Eenmalige kosten", "EUR");
        d.own_item("920010", "Winst en risico", "%");
        d.amount("920010", 33.3);
    }

    static std::string heading_302(const std::string& code, const std::string& text)
    {
        return rec({"302", blank(12), l(code, 17), l(text, 50), blank(17), blank(17), blank(12),
                    blank(4), blank(20), " ", blank(20), " ", " ", blank(17)});
    }

    // An item's "302" and, without build-up lines, its "304" as a line (no price and
    // amount when a sub-item follows); with a code shorter than six characters a heading.
    static void item_records(std::vector<std::string>& out, const std::string& code,
                             const std::string& text, const std::string& unit,
                             const std::string& q, const std::string& price,
                             const std::string& settlement, const std::string& vat,
                             const std::string& amount, bool as_line = true)
    {
        if (text::len(code) < 6) {
            out.push_back(heading_302(code, text));
            return;
        }
        out.push_back(
            rec({"302", blank(12), l(code, 17), l(text, 50), l("220199", 17), blank(17), r(q, 12),
                 l(unit, 4), r(price, 20), settlement, r("0,0000", 20), " ", vat, blank(17)}));
        if (!as_line) return;
        out.push_back(
            rec({"304", blank(12), l(code, 17), blank(17), l(code, 17), l(text, 30), l("EUR", 4),
                 "P", r("1,000", 13), r(q, 13), amount.empty() ? blank(20) : r(price, 20),
                 amount.empty() ? blank(22) : r(amount, 22), blank(17), blank(5), r("1,00", 15)}));
    }

    // The AccountView file: the item numbers as codes or, with `alternative`, the
    // alternative numbers, which leave an item without one (or a short one) a heading.
    static std::vector<std::string> accountview(bool alternative = false)
    {
        const auto code = [&](const std::string& number, const std::string& other = {}) {
            return alternative ? other : number;
        };
        const std::string a = code("100010", "A-0001");
        std::vector<std::string> out = {
            rec({"301", blank(12), l("Weg   Oost", 50), blank(5), "EUR ", l("P-17", 15), "Ja "}),
            // A heading of two characters was typed in capitals.
            heading_302(code("10"), "GRONDWERK   SLOOP"),
            // The title typed in the folded view; the catalogue's code, the typed price.
            rec({"302", blank(12), l(a, 17), l("Ontgraven \xc3\xabmet EP", 50), l("711010", 17),
                 blank(17), r("10,000", 12), l("m3", 4), r("12,5500", 20), "V", r("0,0000", 20),
                 "E", "L", blank(17)}),
        };
        // The catalogue's further line, then every row of the deficode positions, chosen
        // or not, with the own-text choice of each.
        for (const char* line :
             {"Verrekening naar het profiel van ontgraving.", "grondsoort: klei",
              "grondsoort: zand", "{.....", "ontgraven grond in depot zetten binnen het werk",
              "ontgraven grond afvoeren; de grond wordt eigendom van de aannemer", "{....."})
            out.push_back(text_321(a, line));
        const std::vector<std::string> lines = {
            // Q1 is in no master data: the unit DAG makes it a time line, unknown kind.
            line_304(a, "", "Q1", "", "DAG", "T", "1,000", "3,000", "0,0000", "0,0000000000", "",
                     "1,00", "-1", "0"),
            line_304(a, "", "S500", "Machinist", "uur", "T", "1,000", "2,000", "12,0000",
                     "24,0000000000", "", "1,00", "1", "1"),
            // Its price differs from the master's: one line, with its work kind.
            line_304(a, "", "T100", "Grondwerker", "uur", "T", "1,000", "5,000", "50,0000",
                     "250,0000000000", "12", "1,00", "1", "1"),
            line_304(a, "", "W100", "Ontgraven en in depot zetten", "m3", "P", "1,000", "4,000",
                     "8,0000", "32,0000000000", "", "2,00", "-1", "0"),
            // W200 at its master price: T300 with q x hvrtarief, then W100 with q / productie
            // x prod_kader and its own components; X999 is missing.
            line_304(a, "", "T300", "Zand 0/2 mm, geleverd", "m3", "P", "0,000", "20,000",
                     "17,9500", "359,0000000000", "", "1,00", "3", "3"),
            line_304(a, "", "T100", "Grondwerker", "uur", "T", "20,000", "0,375", "45,0000",
                     "16,8750000000", "", "1,50", "3", "3"),
            line_304(a, "", "T200", "Hydraulische kraan 20 ton", "uur", "P", "20,000", "0,375",
                     "99,7500", "37,4062500000", "", "1,50", "3", "3"),
            // W300 > W301 > T100; W301's W300 is the repeat.
            line_304(a, "", "T100", "Grondwerker", "uur", "T", "4,000", "0,500", "45,0000",
                     "22,5000000000", "", "1,00", "2", "2"),
            // The package of the item's quantity; its W100 line at the list's price.
            rec({"303", blank(12), l(a, 17), l("W200", 17), l("Ontgraven en aanvullen", 30),
                 r("10,000", 13), l("m3", 4), "J", blank(13), blank(17)}),
            line_304(a, "W200", "W100", "Ontgraven en in depot zetten", "m3", "P", "2,000",
                     "7,500", "8,0000", "60,0000000000", "", "1,50", "-1", "0"),
        };
        out.insert(out.end(), lines.begin(), lines.end());
        // A sub-item follows the budget item: no price, no amount on its line.
        item_records(out, code("100020", "B-2"), "Stelpost", "post", "1,000", "0,0000", "V", "H",
                     "");
        item_records(out, code("100021"), "Meerwerk", "st", "2,000", "25,0000", "I", " ",
                     "50,0000000000");
        item_records(out, code("100030"), "Afvoeren ep", "m3", "0,000", "0,0000", "V", "H",
                     "0,0000000000");
        // The start's tail headings, each a heading record.
        out.push_back(heading_302(code("9"), "STAARTPOSTEN"));
        out.push_back(heading_302(code("91"), "EENMALIGE KOSTEN"));
        // Tail items: the amount as quantity, 1 as price; 919990, the one-off costs' total,
        // never as a line.
        item_records(out, code("910010"), "Bouwplaats", "EUR", "100,000", "1,0000", "N", "H",
                     "100,0000000000");
        item_records(out, code("919990"), "Eenmalige kosten", "EUR", "100,000", "1,0000", "N", "H",
                     "", false);
        item_records(out, code("920010"), "Winst en risico", "EUR", "33,300", "1,0000", "N", "H",
                     "33,3000000000");
        return out;
    }
};

TEST_F(bouwinfosys, accountview_records_field_by_field)
{
    auto w = window();
    open(w);
    fill(w);
    prompts.answer(ui::button::no); // the item numbers, not the alternative ones
    prompts.answer(ui::button::ok); // the composite that holds itself
    save_as(w, "Weg.VTX");
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].text, "Alternatief postnummer gebruiken?");
    EXPECT_EQ(prompts.questions[0].title, "AccountView-bestand aanmaken");
    EXPECT_NE(prompts.questions[1].text.find("W300"), std::string::npos)
        << prompts.questions[1].text;
    EXPECT_FALSE(fs::exists(docs / "Weg.VTX"));
    const std::vector<std::string> want = accountview();
    const std::vector<std::string> got = lines_of(docs / "Weg.txt");
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
    // Code page 1252: the "ë" is one byte.
    EXPECT_NE(bytes_of(docs / "Weg.txt").find("Ontgraven \xebmet EP"), std::string::npos);
    // The document stays as it was, under its own name.
    EXPECT_EQ(w.original, (docs / "Weg.bst").string());
}

TEST_F(bouwinfosys, bouwinfosys_leaves_the_work_kind_blank)
{
    auto w = window();
    open(w);
    fill(w);
    prompts.answer(ui::button::no);
    prompts.answer(ui::button::ok);
    save_as(w, "Weg.btx");
    EXPECT_EQ(prompts.questions[0].title, "BouwInfosys-bestand aanmaken");
    std::vector<std::string> want = accountview();
    const std::string with_work =
        line_304("100010", "", "T100", "Grondwerker", "uur", "T", "1,000", "5,000", "50,0000",
                 "250,0000000000", "12", "1,00", "1", "1");
    const auto at = std::find(want.begin(), want.end(), with_work);
    ASSERT_NE(at, want.end());
    *at = line_304("100010", "", "T100", "Grondwerker", "uur", "T", "1,000", "5,000", "50,0000",
                   "250,0000000000", "", "1,00", "1", "1");
    EXPECT_EQ(lines_of(docs / "Weg.txt"), want);
}

TEST_F(bouwinfosys, alternative_numbers_become_the_codes_and_a_short_one_writes_a_heading)
{
    auto w = window();
    open(w);
    fill(w);
    prompts.answer(ui::button::yes);
    prompts.answer(ui::button::ok);
    save_as(w, "Weg.vtx");
    EXPECT_EQ(lines_of(docs / "Weg.txt"), accountview(true));
}

TEST_F(bouwinfosys, without_alternative_numbers_nothing_is_asked_and_no_items_write_the_headings)
{
    auto w = window();
    open(w);
    typed_document(w).work("Weg Oost", "P-17");
    save_as(w, "Leeg.BTX");
    EXPECT_TRUE(prompts.questions.empty());
    // Without items the estimate still has the start's tail headings.
    EXPECT_EQ(
        lines_of(docs / "Leeg.txt"),
        (std::vector<std::string>{
            rec({"301", blank(12), l("Weg Oost", 50), blank(5), "EUR ", l("P-17", 15), "Ja "}),
            heading_302("9", "STAARTPOSTEN"), heading_302("91", "EENMALIGE KOSTEN")}));
}

TEST_F(bouwinfosys, a_number_too_wide_for_its_field_stops_the_export_and_keeps_the_old_file)
{
    struct wide
    {
        const char* reason;
        const char* item;
        // The quantity and amount typed; the price cell refuses an amount that large.
        double quantity, amount;
        const char* field;
    };
    const wide cases[] = {
        {"a tail item's amount of 13 characters as quantity", "920010", 0, 123456789.5,
         "hoeveelheid"},
        {"an amount of 23 characters on the item as a line", "100010", 100000, 100000000000,
         "bedrag"},
    };
    for (const wide& c : cases) {
        SCOPED_TRACE(c.reason);
        auto w = window();
        open(w);
        typed_document d(w);
        d.own_item(c.item, "Veel", "m3", c.quantity);
        d.amount(c.item, c.amount);
        std::ofstream(docs / "Weg.txt", std::ios::binary) << "eerder";
        prompts.answer(ui::button::ok);
        save_as(w, "Weg.BTX");
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text, std::string("Post ") + c.item + ": de " + c.field +
                                                 " past niet in het BouwInfosys-bestand.");
        EXPECT_EQ(bytes_of(docs / "Weg.txt"), "eerder");
        w.s.close_all();
        prompts.questions.clear();
    }
}

} // namespace

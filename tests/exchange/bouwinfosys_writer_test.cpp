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

// A build-up "304" of item 100010.
std::string line_304(const std::string& wpakket, const std::string& code, const std::string& name,
                     const std::string& unit, const std::string& type,
                     const std::string& production, const std::string& quantity,
                     const std::string& price, const std::string& amount, const std::string& work,
                     const std::string& frame, const std::string& tariff_kind,
                     const std::string& cost_kind)
{
    return rec({"304", blank(12), l("100010", 17), l(wpakket, 17), l(code, 17), l(name, 30),
                l(unit, 4), type, r(production, 13), r(quantity, 13), r(price, 20), r(amount, 22),
                l(work, 17), blank(5), r(frame, 15), r(tariff_kind, 6), r(cost_kind, 6)});
}

class bouwinfosys : public writers
{
public:
    // W200 holds T300, the missing X999 and the composite W100 (T100, T200); W300 holds
    // W301, which holds T100 and W300 again. S500 is an element of a second set.
    void master_data(writer_window& w)
    {
        using col = tarnok::onderbouwing_page::column;
        using element_entry::enter_elements;
        enter_master_data(w, [&] {
            calcset_entry::enter_active_set(data, 5);
            enter_elements(data, 5, "00",
                           {{"S500",
                             {{"opmerking", "Machinist"},
                              {"eenheid_c", "uur"},
                              {"bedrag", "12"},
                              {"type", "1"}}}});
            enter_elements(
                data, 0, "01",
                {{"W200",
                  {{"opmerking", "Ontgraven en aanvullen"}, {"eenheid_c", "m3"}, {"bedrag", "30"}},
                  {{0, "00", "T300", {{col::col_productie, "0"}, {col::col_hvr, "2"}}},
                   {0, "00", "X999", {{col::col_productie, "1"}}},
                   {0, "01", "W100", {{col::col_productie, "2"}, {col::col_kader, "1.5"}}}}},
                 {"W301",
                  {{"opmerking", "Kringloop binnen"}, {"eenheid_c", "st"}, {"bedrag", "5"}},
                  {{0, "00", "T100", {{col::col_productie, "4"}}}}},
                 {"W300",
                  {{"opmerking", "Kringloop"}, {"eenheid_c", "st"}, {"bedrag", "10"}},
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

    void fill(writer_window& w)
    {
        master_data(w);
        typed_document(w).work("Weg | Oost", "P-17");
        auto& t = w.s.get(w.alias);
        add(t, {.indicatief = "10    00", .tekstrtf = "Grondwerk | sloop"});
        add(t, {.indicatief = "10    00", .regelnr = 1, .tekstrtf = "Grondwerk | sloop"});
        add(t, {.indicatief = "10    00", .regelnr = 2, .tekstrtf = "Tweede regel"});
        add(t, {.indicatief = "10001000",
                .tekstrtf = "Ontgraven \xc3\xab\tmet|EP",
                .eenheid = "m3",
                .hoeveelhd = 10,
                .calcbedrag = 125.5,
                .postext = "A-0001"});
        add(t, {.indicatief = "10001000",
                .regelnr = 1,
                .tekstrtf = "Ontgraven van grond",
                .eenheid = "m3",
                .hoofdcode = "220101",
                .code_hvh = "V",
                .hoeveelhd = 10,
                .btw = 2,
                .postext = "A-0001"});
        add(t, {.indicatief = "10001001", .regelnr = 1, .tekstrtf = "Deficode keuze"});
        const auto line = [&](const std::string& code, const std::string& level, double set,
                              const std::string& text, const std::string& unit, double q,
                              double tsoort, double kostentype, double werksoort) {
            add(t, {.indicatief = "100010CC",
                    .regelnr = 1,
                    .tekstrtf = text,
                    .eenheid = unit,
                    .hoofdcode = code,
                    .nivo = level,
                    .hoeveelhd = q,
                    .calcset = set,
                    .kostentype = kostentype,
                    .werksoort = werksoort,
                    .tsoort = tsoort});
        };
        line("Q1", "00", 0, "Dagloon, extern", "DAG", 3, 0, 4, 0);
        line("S500", "00", 5, "Machinist", "uur", 2, 1, 1, 0);
        line("T100", "00", 0, "Grondwerker | extra", "uur", 5, 1, 1, 12);
        line("W100", "01", 0, "Ontgraven", "m3", 4, 4, 5, 0);
        t.set("prod_kader", xbase::value(2.0));
        line("W300", "01", 0, "Kringloop", "st", 2, 2, 2, 9);
        add(t, {.indicatief = "100010CC",
                .regelnr = 1,
                .tekstrtf = "Pakket",
                .eenheid = "m3",
                .aard_regel = "W",
                .wpakket = "W200"});
        add(t, {.indicatief = "100010CC",
                .regelnr = 2,
                .tekstrtf = "Pakket tekst",
                .aard_regel = "W",
                .wpakket = "W200"});
        add(t, {.indicatief = "100010CC",
                .regelnr = 1,
                .tekstrtf = "Ontgraven en aanvullen",
                .eenheid = "m3",
                .hoofdcode = "W200",
                .wpakket = "W200",
                .nivo = "01",
                .hoeveelhd = 10,
                .kostentype = 3,
                .werksoort = 7,
                .tsoort = 3});
        item(t, "100020", "Stelpost", "post", 1, 0, 0, "B-2");
        item(t, "100021", "Meerwerk", "st", 2, 50, 3);
        item(t, "100030", "Afvoeren ep", "m3", 0, 0, 1);
        add(t, {.indicatief = "9     00", .tekstrtf = "Staartposten"});
        add(t, {.indicatief = "9     00", .regelnr = 1, .tekstrtf = "Staartposten"});
        item(t, "919990", "Eenmalige kosten", "EUR", 1, 100, 0);
        item(t, "920010", "Winst en risico", "%", 5, 33.3, 0);
        // Prices typed in the list: T100 and W100 differ from the master price; W200, W300
        // and S500 keep it; Q1 has none.
        type_price(w, "T100", 50);
        type_price(w, "W100", 8);
    }

    static void item(xbase::table& t, const std::string& number, const std::string& text,
                     const std::string& unit, double q, double amount, double vat,
                     const std::string& postext = {})
    {
        add(t, {.indicatief = number + "00",
                .tekstrtf = text,
                .eenheid = unit,
                .hoeveelhd = q,
                .calcbedrag = amount,
                .postext = postext});
        add(t, {.indicatief = number + "00",
                .regelnr = 1,
                .tekstrtf = text,
                .eenheid = unit,
                .hoeveelhd = q,
                .btw = vat,
                .postext = postext});
    }

    static std::string heading_302(const std::string& code, const std::string& text)
    {
        return rec({"302", blank(12), l(code, 17), l(text, 50), blank(17), blank(17), blank(12),
                    blank(4), blank(20), " ", blank(20), " ", " ", blank(17)});
    }

    // The AccountView file with the item numbers as codes.
    static std::vector<std::string> accountview()
    {
        return {
            rec({"301", blank(12), l("Weg   Oost", 50), blank(5), "EUR ", l("P-17", 15), "Ja "}),
            heading_302("10", "Grondwerk   sloop"),
            rec({"321", l("10", 12), blank(17), blank(17), l("Tweede regel", 80)}),
            rec({"302", blank(12), l("100010", 17), l("Ontgraven \xc3\xabmet EP", 50),
                 l("220101", 17), blank(17), r("10,000", 12), l("m3", 4), r("12,5500", 20), "V",
                 r("0,0000", 20), "E", "L", blank(17)}),
            rec({"321", l("100010", 12), blank(17), blank(17), l("Deficode keuze", 80)}),
            line_304("", "Q1", "Dagloon, extern", "DAG", "T", "1,000", "3,000", "0,0000",
                     "0,0000000000", "", "1,00", "0", "4"),
            line_304("", "S500", "Machinist", "uur", "T", "1,000", "2,000", "12,0000",
                     "24,0000000000", "", "1,00", "1", "1"),
            line_304("", "T100", "Grondwerker   extra", "uur", "T", "1,000", "5,000", "50,0000",
                     "250,0000000000", "12", "1,00", "1", "1"),
            line_304("", "W100", "Ontgraven", "m3", "P", "1,000", "4,000", "8,0000",
                     "32,0000000000", "", "2,00", "4", "5"),
            // W300 > W301 > T100; W301's W300 is the repeat.
            line_304("", "T100", "Grondwerker", "uur", "T", "4,000", "0,500", "45,0000",
                     "22,5000000000", "", "1,00", "2", "2"),
            rec({"303", blank(12), l("100010", 17), l("W200", 17), l("Pakket", 30),
                 r("10,000", 13), l("m3", 4), "J", blank(13), blank(17)}),
            rec({"331", l("100010", 12), l("W200", 17), blank(17), l("Pakket tekst", 80)}),
            // W200: T300 with q x hvrtarief, then W100 with q / productie x prod_kader and
            // its own components; X999 is missing.
            line_304("W200", "T300", "Zand 0/2 mm, geleverd", "m3", "P", "0,000", "20,000",
                     "17,9500", "359,0000000000", "", "1,00", "3", "3"),
            line_304("W200", "T100", "Grondwerker", "uur", "T", "20,000", "0,375", "45,0000",
                     "16,8750000000", "", "1,50", "3", "3"),
            line_304("W200", "T200", "Hydraulische kraan 20 ton", "uur", "P", "20,000", "0,375",
                     "99,7500", "37,4062500000", "", "1,50", "3", "3"),
            rec({"302", blank(12), l("100020", 17), l("Stelpost", 50), blank(17), blank(17),
                 r("1,000", 12), l("post", 4), r("0,0000", 20), " ", r("0,0000", 20), " ", "H",
                 blank(17)}),
            // A sub-item follows: no price, no amount.
            rec({"304", blank(12), l("100020", 17), blank(17), l("100020", 17), l("Stelpost", 30),
                 l("EUR", 4), "P", r("1,000", 13), r("1,000", 13), blank(20), blank(22), blank(17),
                 blank(5), r("1,00", 15)}),
            rec({"302", blank(12), l("100021", 17), l("Meerwerk", 50), blank(17), blank(17),
                 r("2,000", 12), l("st", 4), r("25,0000", 20), " ", r("0,0000", 20), " ", " ",
                 blank(17)}),
            rec({"304", blank(12), l("100021", 17), blank(17), l("100021", 17), l("Meerwerk", 30),
                 l("EUR", 4), "P", r("1,000", 13), r("2,000", 13), r("25,0000", 20),
                 r("50,0000000000", 22), blank(17), blank(5), r("1,00", 15)}),
            rec({"302", blank(12), l("100030", 17), l("Afvoeren ep", 50), blank(17), blank(17),
                 r("0,000", 12), l("m3", 4), r("0,0000", 20), " ", r("0,0000", 20), " ", "H",
                 blank(17)}),
            rec({"304", blank(12), l("100030", 17), blank(17), l("100030", 17),
                 l("Afvoeren ep", 30), l("EUR", 4), "P", r("1,000", 13), r("0,000", 13),
                 r("0,0000", 20), r("0,0000000000", 22), blank(17), blank(5), r("1,00", 15)}),
            heading_302("9", "Staartposten"),
            // Tail items: the amount as quantity, 1 as price; 919990 never as a line.
            rec({"302", blank(12), l("919990", 17), l("Eenmalige kosten", 50), blank(17),
                 blank(17), r("100,000", 12), l("EUR", 4), r("1,0000", 20), " ", r("0,0000", 20),
                 " ", "H", blank(17)}),
            rec({"302", blank(12), l("920010", 17), l("Winst en risico", 50), blank(17), blank(17),
                 r("33,300", 12), l("%", 4), r("1,0000", 20), " ", r("0,0000", 20), " ", "H",
                 blank(17)}),
            rec({"304", blank(12), l("920010", 17), blank(17), l("920010", 17),
                 l("Winst en risico", 30), l("EUR", 4), "P", r("1,000", 13), r("33,300", 13),
                 r("1,0000", 20), r("33,3000000000", 22), blank(17), blank(5), r("1,00", 15)}),
        };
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
    want[7] = line_304("", "T100", "Grondwerker   extra", "uur", "T", "1,000", "5,000", "50,0000",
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
    const std::vector<std::string> got = lines_of(docs / "Weg.txt");
    ASSERT_GE(got.size(), 17u);
    const std::string a = "A-0001";
    EXPECT_EQ(got[3], rec({"302", blank(12), l(a, 17), l("Ontgraven \xc3\xabmet EP", 50),
                           l("220101", 17), blank(17), r("10,000", 12), l("m3", 4),
                           r("12,5500", 20), "V", r("0,0000", 20), "E", "L", blank(17)}));
    EXPECT_EQ(got[4], rec({"321", l(a, 12), blank(17), blank(17), l("Deficode keuze", 80)}));
    EXPECT_EQ(got[10], rec({"303", blank(12), l(a, 17), l("W200", 17), l("Pakket", 30),
                            r("10,000", 13), l("m3", 4), "J", blank(13), blank(17)}));
    EXPECT_EQ(std::count_if(got.begin(), got.end(),
                            [&](const std::string& g) {
                                return g.starts_with("304|" + blank(12) + "|" + l(a, 17));
                            }),
              8);
    // B-2 has fewer than six characters; an item without an alternative number has none.
    EXPECT_EQ(got[15], heading_302("B-2", "Stelpost"));
    EXPECT_EQ(got[16], heading_302("", "Meerwerk"));
}

TEST_F(bouwinfosys, without_alternative_numbers_nothing_is_asked_and_an_empty_estimate_writes_301)
{
    auto w = window();
    open(w);
    typed_document(w).work("Weg Oost", "P-17");
    save_as(w, "Leeg.BTX");
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(lines_of(docs / "Leeg.txt"),
              (std::vector<std::string>{rec(
                  {"301", blank(12), l("Weg Oost", 50), blank(5), "EUR ", l("P-17", 15), "Ja "})}));
}

TEST_F(bouwinfosys, a_number_too_wide_for_its_field_stops_the_export_and_keeps_the_old_file)
{
    struct wide
    {
        const char* reason;
        const char* item;
        double quantity, amount;
        const char* field;
    };
    const wide cases[] = {
        {"a tail item's amount of 13 characters as quantity", "920010", 1, 123456789.5,
         "hoeveelheid"},
        {"an amount of 23 characters on the item as a line", "100010", 100000, 100000000000,
         "bedrag"},
    };
    for (const wide& c : cases) {
        SCOPED_TRACE(c.reason);
        auto w = window();
        open(w);
        item(w.s.get(w.alias), c.item, "Veel", "m3", c.quantity, c.amount, 1);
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

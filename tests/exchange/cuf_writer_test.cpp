// The CUF file written through the save-as of a document window: plain and grouped, the
// INI switches, the engine's prices and the refusal of an item without a heading.

#include "estimate_fixture.h"
#include "tests/masterdata/calcset_entry.h"
#include "tests/masterdata/element_entry.h"

#include "document/locals.h"
#include "platform/xml/document.h"

#include <cstdlib>

namespace {

using namespace estimate_fixture;

class cuf : public estimate_window
{
public:
    // A1 a labourer of set 3; Z1 material whose description is longer than the
    // document's tariff list keeps.
    void master_data(priced_window& w)
    {
        // The sample's tariff kinds, which the lines' kind is looked up in.
        copy_shipped_tables(data, {"tsoort"});
        enter_master_data(w, [&] {
            calcset_entry::enter_active_set(data, 3);
            element_entry::enter_elements(data, 3, "00",
                                          {{"A1",
                                            {{"opmerking", "Grondwerker"},
                                             {"eenheid_c", "uur"},
                                             {"bedragex", "45"},
                                             {"kostentype", "1"},
                                             {"werksoort", "12"},
                                             {"type", "3"}}}});
            calcset_entry::activate_set(data, 0);
            element_entry::enter_elements(
                data, 0, "00",
                {{"Z1",
                  {{"opmerking", "Zand, geleverd op het werk en verwerkt in lagen"},
                   {"eenheid_c", "m3"},
                   {"bedragex", "20.5"},
                   {"kostentype", "3"}}}});
        });
    }
    // Two headings, an item from the catalogue with a package and build-up, an amount
    // item, a tail item under the start's tail heading, and the work's description and
    // number.
    void fill(priced_window& w)
    {
        open_master_tables(w);
        master_data(w);
        typed_document d(w);
        d.work("Weg <Oost> & brug", "P-17");
        d.heading("10", "Grondwerk & sloop");
        d.heading("1001", "Ontgraven");
        // With the catalogue's instructions shown; its position 10 as clay, sand not
        // chosen.
        w.window_locals().showaanwijzing = true;
        d.item("100110", "711010");
        w.window_locals().showaanwijzing = false;
        d.choose_deficode("100110", "10", "01");
        d.quantity("100110", 12.5);
        d.price("100110", 4.2);
        d.vat("100110", 2);
        d.package("100110", 0, "01", "W100");
        tarnok::calc::tariff_insertion a1 = tariff_drop("A1", "100110", 10);
        a1.calcset = 3;
        a1.aant_norm = 2;
        EXPECT_NE(d.line(a1), 0);
        EXPECT_NE(d.line("100110", "Z1", 3), 0);
        // X3 is in no master data: its price typed in the list.
        EXPECT_NE(d.line("100110", "X3", 1), 0);
        type_price(w, "X3", 7);
        d.own_item("100120", "Stelpost", "EUR");
        d.amount("100120", 300);
        d.vat("100120", 1);
        d.own_item("900010", "Algemene kosten", "%");
        d.amount("900010", 65.25);
        d.vat("900010", 3);
    }

    xml::document written(const std::string& stem)
    {
        const fs::path file = docs / (stem + ".xml");
        EXPECT_TRUE(fs::exists(file));
        const std::string lint = "xmllint --noout '" + file.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(lint.c_str()), 0) << "xmllint refuses " << file;
        return xml::document::parse_file(file);
    }

    // `t` as the header writes a moment: "2026-03-04T05:06:07".
    static std::string moment(const text::datetime& t)
    {
        const std::string d = t.ttos();
        return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + "T" +
               d.substr(8, 2) + ":" + d.substr(10, 2) + ":" + d.substr(12, 2);
    }
    static std::string attrs(const xml::node& n)
    {
        std::string out;
        for (const auto& [k, v] : n.attributes())
            out += (out.empty() ? "" : " ") + k + "=" + v;
        return out;
    }
};

TEST_F(cuf, plain_file_holds_every_head_row_and_build_up_line_with_totals)
{
    auto w = window();
    opened(w);
    fill(w);
    const std::string before = moment(text::datetime::now());
    save_as(w, "Weg.cuf");
    const std::string after = moment(text::datetime::now());
    EXPECT_FALSE(fs::exists(docs / "Weg.cuf"));
    const xml::document doc = written("Weg");
    const xml::node root = doc.root();
    EXPECT_EQ(root.name(), "CUF");
    // The moment of writing, to the second.
    const std::string made = root.attribute("AANMAAKDATUMTIJD").value_or("");
    EXPECT_TRUE(made >= before && made <= after) << made;
    const xml::node p = *root.child("PROJECTGEGEVENS");
    EXPECT_EQ(p.attribute("SYSTEEMHUIS"), "Zandrel & Pormis");
    EXPECT_EQ(p.attribute("PROJECTNAAM"), "Weg <Oost> & brug");
    EXPECT_EQ(p.attribute("PROJECTNUMMER"), "P-17");
    EXPECT_EQ(p.attribute("CUF_VERSIE"), "4.003");
    EXPECT_EQ(p.attribute("EURO_KOERS"), "1.0000");

    const xml::node b = *root.child("BEGROTING");
    const auto rows = b.elements("BEGROTINGSREGEL");
    std::vector<std::string> got;
    for (const auto& r : rows)
        got.push_back(attrs(r));
    const std::vector<std::string> want = {
        "CODE=10 OMSCHRIJVING=GRONDWERK & SLOOP HOEVEELHEID_EENHEID= HOEVEELHEID=0.000 BTW=21",
        "CODE=1001 OMSCHRIJVING=Ontgraven HOEVEELHEID_EENHEID= HOEVEELHEID=0.000 BTW=21",
        // The catalogue's title of 711010 and its unit.
        "CODE=100110 OMSCHRIJVING=Ontgraven van proefgrond HOEVEELHEID_EENHEID=m3 "
        "HOEVEELHEID=12.500 BTW=6",
        // An amount item and a tail item give their amounts.
        "CODE=100120 OMSCHRIJVING=Stelpost HOEVEELHEID_EENHEID=EUR HOEVEELHEID=300.000 BTW=21",
        // The start's tail headings are head rows too, the empty "91" after the tail item.
        "CODE=9 OMSCHRIJVING=STAARTPOSTEN HOEVEELHEID_EENHEID= HOEVEELHEID=0.000 BTW=21",
        "CODE=900010 OMSCHRIJVING=Algemene kosten HOEVEELHEID_EENHEID=EUR HOEVEELHEID=65.250 "
        "BTW=0",
        "CODE=91 OMSCHRIJVING=EENMALIGE KOSTEN HOEVEELHEID_EENHEID= HOEVEELHEID=0.000 BTW=21"};
    EXPECT_EQ(got, want);

    // In the table's order, the package's lines after the item's own; the package's head
    // line writes none.
    const std::vector<std::string> want_lines = {
        "CODE=A1 OMSCHRIJVING=Grondwerker HOEVEELHEID_EENHEID=uur KOSTENSOORT=LOON "
        "HOEVEELHEID=10.00 PRIJS=45.00 PRODUCTIE=0.00000 AANTAL=2.000",
        "CODE=X3 OMSCHRIJVING= HOEVEELHEID_EENHEID= KOSTENSOORT=OVERIG HOEVEELHEID=1.00 "
        "PRIJS=7.00 PRODUCTIE=0.00000 AANTAL=1.000",
        // ommerstaal off: the line's own text.
        "CODE=Z1 OMSCHRIJVING=Zand, geleverd op het werk en verwerkt in lagen "
        "HOEVEELHEID_EENHEID=m3 KOSTENSOORT=MATERIAAL HOEVEELHEID=3.00 PRIJS=20.50 "
        "PRODUCTIE=0.00000 AANTAL=1.000",
        // A package's line: its text without the factor and measure stored after it.
        "CODE=T100 OMSCHRIJVING=Grondwerker HOEVEELHEID_EENHEID=uur KOSTENSOORT=OVERIG "
        "HOEVEELHEID=0.63 PRIJS=45.00 PRODUCTIE=0.00000 AANTAL=1.000",
        "CODE=T200 OMSCHRIJVING=Hydraulische kraan 20 ton HOEVEELHEID_EENHEID=uur "
        "KOSTENSOORT=OVERIG HOEVEELHEID=0.63 PRIJS=99.75 PRODUCTIE=0.00000 AANTAL=1.000",
    };
    std::vector<std::string> got_lines;
    for (const auto& m : rows[2].elements("MAMO_REGEL")) {
        got_lines.push_back(attrs(m));
        EXPECT_FALSE(m.child("SORTEERCODE"));
    }
    EXPECT_EQ(got_lines, want_lines);
    // Hours of labour only; the package's lines at their rounded quantities.
    EXPECT_EQ(attrs(b), "UREN=10.00 LOONKOSTEN=450.00 MATERIEELKOSTEN=0.00 "
                        "MATERIAALKOSTEN=61.50 ONDERAANNEMING=0.00 OVERIGE_KOSTEN=98.19");
    // The items' 52.50 and 300.00 and the tail's 65.25, as the engine totals them.
    EXPECT_EQ(root.child("STAARTGEGEVENS")->attribute("AANNEEMSOM"), "417.75");
    // The document is as it was: still changed, under its own name.
    EXPECT_TRUE(w.s.used(w.alias));
    EXPECT_EQ(w.original, (docs / "Weg.bst").string());
}

TEST_F(cuf, switches_and_the_engine_change_what_items_and_lines_carry)
{
    struct switch_case
    {
        const char* name;
        bool cufplus, ommerstaal, engine;
        std::string item_attrs, line_z1;
    };
    const std::string item = "CODE=100110 OMSCHRIJVING=Ontgraven van proefgrond "
                             "HOEVEELHEID_EENHEID=m3 HOEVEELHEID=12.500 BTW=6";
    const std::string z1 = "CODE=Z1 OMSCHRIJVING=Zand, geleverd op het werk en verwerkt in lagen "
                           "HOEVEELHEID_EENHEID=m3 KOSTENSOORT=MATERIAAL ";
    const std::vector<switch_case> cases = {
        // The chosen texts without the catalogue's fill-in, instructions and the contents
        // not chosen.
        {"cufplus on", true, false, false,
         item + " WERKBESCHRIJVING=Ontgraven van grond in den droge, volgens tekening   ."
                "<br>Verrekening naar het profiel van ontgraving.<br>grondsoort: klei<br>"
                "ontgraven grond in depot zetten binnen het werk CODE_HVH=V PRIJS=4.200",
         z1 + "HOEVEELHEID=3.00 PRIJS=20.50 PRODUCTIE=0.00000 AANTAL=1.000"},
        // The document's list keeps 35 characters of the description.
        {"ommerstaal with a tariff in part 80", false, true, false, item,
         "CODE=Z1 OMSCHRIJVING=Zand, geleverd op het werk en verwe HOEVEELHEID_EENHEID=m3 "
         "KOSTENSOORT=MATERIAAL HOEVEELHEID=3.00 PRIJS=20.50 PRODUCTIE=0.00000 AANTAL=1.000"},
        {"prices from the engine", false, false, true, item,
         z1 + "HOEVEELHEID=50.00 PRIJS=22.00 PRODUCTIE=0.25000 AANTAL=1.000"},
    };
    auto w = window();
    opened(w);
    fill(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose({.ini = std::string("[calc]\ncufplus=") + (c.cufplus ? "1" : "0") +
                       "\n[module]\nommerstaal=" + (c.ommerstaal ? "1" : "") + "\n"});
        w.engine = c.engine;
        // In Z1's columns: its price, then its production (which works out its hours).
        if (c.engine) {
            type_price(w, "Z1", 22);
            type_production(w, "Z1", "0.25");
        }
        save_as(w, "Weg.cuf");
        const xml::document doc = written("Weg");
        const auto items = doc.root().child("BEGROTING")->elements("BEGROTINGSREGEL");
        ASSERT_EQ(items.size(), 7u);
        EXPECT_EQ(attrs(items[2]), c.item_attrs);
        EXPECT_EQ(attrs(items[2].elements("MAMO_REGEL")[2]), c.line_z1);
    }
}

TEST_F(cuf, grouped_file_nests_items_under_headings_two_deep)
{
    auto w = window();
    opened(w);
    fill(w);
    // The tail item hangs under the start's heading "9", which nests the heading "91".
    w.engine = true;
    type_price(w, "T200", 190);
    save_as(w, "Weg.ADM");
    const xml::document doc = written("Weg");
    const xml::node b = *doc.root().child("BEGROTING");
    EXPECT_TRUE(b.elements("BEGROTINGSREGEL").empty());
    const auto chapters = b.elements("BUNDELING");
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(attrs(chapters[0]), "CODE=10 OMSCHRIJVING=GRONDWERK & SLOOP");
    const auto subs = chapters[0].elements("BUNDELING");
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(attrs(subs[0]), "CODE=1001 OMSCHRIJVING=Ontgraven"); // four characters keep case
    const auto items = subs[0].elements("BEGROTINGSREGEL");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].attribute("PRIJS"), "4.200"); // without cufplus too
    const auto lines = items[0].elements("MAMO_REGEL");
    ASSERT_EQ(lines.size(), 5u);
    // The sample's T200 of the package is found in the master data at 95.00 before its
    // surcharge (99.75 after), the price typed in the document's list 190: factor 190 / 95.
    // A1 at its master's price; X3, in no master data, is not found.
    const std::vector<std::pair<std::string, std::string>> factors = {
        {"A1", "1.00000"}, {"X3", "1"}, {"Z1", "1.00000"}, {"T100", "1.00000"},
        {"T200", "2.00000"}};
    for (std::size_t i = 0; i < factors.size(); ++i) {
        EXPECT_EQ(lines[i].attribute("CODE"), factors[i].first);
        EXPECT_EQ(lines[i].attribute("FACTOR"), factors[i].second) << factors[i].first;
    }
    EXPECT_EQ(attrs(*lines[0].child("SORTEERCODE")), "ACTI=12 NACA=3");
    EXPECT_EQ(attrs(chapters[1]), "CODE=9 OMSCHRIJVING=STAARTPOSTEN");
    EXPECT_EQ(chapters[1].elements("BEGROTINGSREGEL").size(), 1u);
    const auto once = chapters[1].elements("BUNDELING");
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(attrs(once[0]), "CODE=91 OMSCHRIJVING=EENMALIGE KOSTEN");
    EXPECT_TRUE(once[0].elements("BEGROTINGSREGEL").empty());
    EXPECT_EQ(b.attribute("MATERIAALKOSTEN"), "61.50");
    // X3's 7.00, the package's T100 at 45 and T200 at the typed 190, 0.63 each.
    EXPECT_EQ(b.attribute("OVERIGE_KOSTEN"), "155.05");
}

TEST_F(cuf, grouped_item_without_heading_is_refused_and_keeps_the_old_file)
{
    auto w = window();
    opened(w);
    fill(w);
    typed_document d(w);
    d.own_item("200010", "Zonder kop", "st");
    std::ofstream(docs / "Weg.xml") << "oud";
    prompts.answer(ui::button::ok);
    save_as(w, "Weg.adm");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].text.find("Bestekspost 200010 heeft geen tussenhoofd. Het "
                                             "CUF-bestand kan niet aangemaakt worden."),
              std::string::npos);
    EXPECT_EQ(bytes_of(docs / "Weg.xml"), "oud");

    // The plain variant has no headings to need.
    save_as(w, "Weg.cuf");
    EXPECT_NE(bytes_of(docs / "Weg.xml"), "oud");
}

TEST_F(cuf, a_target_that_cannot_be_written_says_so_and_returns)
{
    auto w = window();
    opened(w);
    fill(w);
    prompts.answer(ui::button::ok);
    w.dialog_answers.push_back((docs / "geen" / "Weg.cuf").string());
    tarnok::savebestekas(w);
    ASSERT_FALSE(prompts.questions.empty());
    EXPECT_NE(prompts.questions.back().text.find("kan niet worden geschreven."),
              std::string::npos);
    EXPECT_FALSE(fs::exists(docs / "geen"));
}

} // namespace

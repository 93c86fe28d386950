// The CUF file written through the save-as of a document window: plain and grouped, the
// INI switches, the engine's prices and the refusal of an item without a heading.

#include "estimate_fixture.h"

#include "document/locals.h"
#include "platform/xml/document.h"

#include <cstdlib>

namespace {

using namespace estimate_fixture;

class cuf : public estimate_window
{
public:
    // Two headings, an item with texts and build-up, an amount item, a tail item, a tariff
    // list row and the two settings records.
    void fill(priced_window& w)
    {
        typed_document(w).work("Weg <Oost> & brug", "P-17");
        auto& t = w.s.get(w.alias);
        add(t, {.indicatief = "10    00", .tekstrtf = "Grondwerk & sloop"});
        add(t, {.indicatief = "1001  00", .tekstrtf = "Ontgraven"});
        add(t, {.indicatief = "10011000",
                .tekstrtf = "Ontgraven grond <dik>",
                .eenheid = "m3",
                .code_hvh = "V",
                .hoeveelhd = 12.5,
                .prijs = 4.2,
                .calcbedrag = 52.5,
                .btw = 2});
        add(t,
            {.indicatief = "10011000", .regelnr = 1, .tekstrtf = "{Ontgraven} grond ..... [x]"});
        add(t, {.indicatief = "10011000", .regelnr = 2, .tekstrtf = "gekozen niet", .defisel = 2});
        add(t,
            {.indicatief = "10011000", .regelnr = 3, .tekstrtf = "aanwijzing", .code_aanw = "A"});
        add(t, {.indicatief = "10011001", .regelnr = 1, .tekstrtf = "Extra"});
        add(t, {.indicatief = "10011099", .regelnr = 1, .tekstrtf = "slot"});
        add(t, {.indicatief = "100110CC",
                .regelnr = 1,
                .tekstrtf = "pakket",
                .aard_regel = "W",
                .hoeveelhd = 99,
                .prijs = 99});
        add(t, {.indicatief = "100110CC",
                .regelnr = 1,
                .tekstrtf = "Grondwerker",
                .eenheid = "uur",
                .hoofdcode = "A1",
                .nivo = "00",
                .hoeveelhd = 10,
                .prijs = 45,
                .calcset = 3,
                .aant_norm = 2,
                .kostentype = 1,
                .werksoort = 12,
                .tsoort = 4});
        add(t, {.indicatief = "100110CC",
                .regelnr = 1,
                .tekstrtf = "Zand",
                .eenheid = "m3",
                .hoofdcode = "T200",
                .nivo = "00",
                .hoeveelhd = 3,
                .prijs = 20.5,
                .calcset = 0,
                .kostentype = 3});
        add(t, {.indicatief = "100110CC",
                .regelnr = 1,
                .tekstrtf = "Diversen",
                .eenheid = "post",
                .hoofdcode = "X3",
                .hoeveelhd = 1,
                .prijs = 7,
                .kostentype = 5});
        add(t, {.indicatief = "10012000",
                .tekstrtf = "Stelpost",
                .eenheid = "eur ",
                .hoeveelhd = 1,
                .calcbedrag = 300,
                .btw = 1});
        add(t, {.indicatief = "9     00", .tekstrtf = "Staart"});
        add(t, {.indicatief = "90001000",
                .tekstrtf = "Algemene kosten",
                .eenheid = "%",
                .hoeveelhd = 10,
                .calcbedrag = 65.25,
                .btw = 3});
        add(t, {.part = "80",
                .indicatief = "T200",
                .tekstrtf = "Zand uit lijst",
                .eenheid = "ton",
                .calcset = 0});
        w.window_locals().s_totaal = 652.5;
        w.window_locals().s_subtot = 65.25;
    }

    xml::document written(const std::string& stem)
    {
        const fs::path file = docs / (stem + ".xml");
        EXPECT_TRUE(fs::exists(file));
        const std::string lint = "xmllint --noout '" + file.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(lint.c_str()), 0) << "xmllint refuses " << file;
        return xml::document::parse_file(file);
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
    settings.now = text::datetime(text::date::from_ymd(2026, 3, 4), 5 * 3600 + 6 * 60 + 7);
    save_as(w, "Weg.cuf");
    EXPECT_FALSE(fs::exists(docs / "Weg.cuf"));
    const xml::document doc = written("Weg");
    const xml::node root = doc.root();
    EXPECT_EQ(root.name(), "CUF");
    EXPECT_EQ(root.attribute("AANMAAKDATUMTIJD"), "2026-03-04T05:06:07");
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
        "CODE=10 OMSCHRIJVING=Grondwerk & sloop HOEVEELHEID_EENHEID= HOEVEELHEID=0.000 BTW=21",
        "CODE=1001 OMSCHRIJVING=Ontgraven HOEVEELHEID_EENHEID= HOEVEELHEID=0.000 BTW=21",
        "CODE=100110 OMSCHRIJVING=Ontgraven grond <dik> HOEVEELHEID_EENHEID=m3 "
        "HOEVEELHEID=12.500 BTW=6",
        "CODE=100120 OMSCHRIJVING=Stelpost HOEVEELHEID_EENHEID=eur HOEVEELHEID=300.000 BTW=21",
        "CODE=9 OMSCHRIJVING=Staart HOEVEELHEID_EENHEID= HOEVEELHEID=0.000 BTW=21",
        "CODE=900010 OMSCHRIJVING=Algemene kosten HOEVEELHEID_EENHEID=% HOEVEELHEID=65.250 "
        "BTW=0"};
    EXPECT_EQ(got, want);

    const auto lines = rows[2].elements("MAMO_REGEL");
    ASSERT_EQ(lines.size(), 3u); // the work-package head line writes none
    EXPECT_EQ(attrs(lines[0]), "CODE=A1 OMSCHRIJVING=Grondwerker HOEVEELHEID_EENHEID=uur "
                               "KOSTENSOORT=LOON HOEVEELHEID=10.00 PRIJS=45.00 PRODUCTIE=0.00000 "
                               "AANTAL=2.000");
    EXPECT_EQ(lines[1].attribute("KOSTENSOORT"), "MATERIAAL");
    EXPECT_EQ(lines[1].attribute("OMSCHRIJVING"), "Zand"); // ommerstaal off
    EXPECT_EQ(lines[2].attribute("KOSTENSOORT"), "OVERIG");
    EXPECT_FALSE(lines[0].child("SORTEERCODE"));
    EXPECT_EQ(attrs(b), "UREN=10.00 LOONKOSTEN=450.00 MATERIEELKOSTEN=0.00 "
                        "MATERIAALKOSTEN=61.50 ONDERAANNEMING=0.00 OVERIGE_KOSTEN=7.00");
    EXPECT_EQ(root.child("STAARTGEGEVENS")->attribute("AANNEEMSOM"), "717.75");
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
        std::string item_attrs, line_b2;
    };
    const std::vector<switch_case> cases = {
        {"cufplus on", true, false, false,
         "CODE=100110 OMSCHRIJVING=Ontgraven grond <dik> HOEVEELHEID_EENHEID=m3 "
         "HOEVEELHEID=12.500 BTW=6 WERKBESCHRIJVING=Ontgraven  grond<br>Extra CODE_HVH=V "
         "PRIJS=4.200",
         "CODE=T200 OMSCHRIJVING=Zand HOEVEELHEID_EENHEID=m3 KOSTENSOORT=MATERIAAL "
         "HOEVEELHEID=3.00 PRIJS=20.50 PRODUCTIE=0.00000 AANTAL=0.000"},
        {"ommerstaal with a tariff in part 80", false, true, false,
         "CODE=100110 OMSCHRIJVING=Ontgraven grond <dik> HOEVEELHEID_EENHEID=m3 "
         "HOEVEELHEID=12.500 BTW=6",
         "CODE=T200 OMSCHRIJVING=Zand uit lijst HOEVEELHEID_EENHEID=ton KOSTENSOORT=MATERIAAL "
         "HOEVEELHEID=3.00 PRIJS=20.50 PRODUCTIE=0.00000 AANTAL=0.000"},
        {"prices from the engine", false, false, true,
         "CODE=100110 OMSCHRIJVING=Ontgraven grond <dik> HOEVEELHEID_EENHEID=m3 "
         "HOEVEELHEID=12.500 BTW=6",
         "CODE=T200 OMSCHRIJVING=Zand HOEVEELHEID_EENHEID=m3 KOSTENSOORT=MATERIAAL "
         "HOEVEELHEID=50.00 PRIJS=22.00 PRODUCTIE=0.25000 AANTAL=1.000"},
    };
    auto w = window();
    opened(w);
    fill(w);
    open_master_tables(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.ini = [&c](std::string_view section, std::string_view key) -> std::string {
            if (section == "calc" && key == "cufplus") return c.cufplus ? "1" : "0";
            if (section == "module" && key == "ommerstaal") return c.ommerstaal ? "1" : "";
            return {};
        };
        w.engine = c.engine;
        // In T200's columns: its price, then its production (which works out its hours).
        if (c.engine) {
            type_price(w, "T200", 22);
            type_production(w, "T200", "0.25");
        }
        save_as(w, "Weg.cuf");
        const xml::document doc = written("Weg");
        const auto items = doc.root().child("BEGROTING")->elements("BEGROTINGSREGEL");
        ASSERT_EQ(items.size(), 6u);
        EXPECT_EQ(attrs(items[2]), c.item_attrs);
        EXPECT_EQ(attrs(items[2].elements("MAMO_REGEL")[1]), c.line_b2);
    }
}

TEST_F(cuf, grouped_file_nests_items_under_headings_two_deep)
{
    auto w = window();
    opened(w);
    fill(w);
    // The tail items need a heading of their own: "9" is one.
    open_master_tables(w);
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
    ASSERT_EQ(lines.size(), 3u);
    // The sample's T200 is found in the master data at 95.00 before its surcharge (99.75
    // after), the price typed in the document's list 190: factor 190 / 95; A1 of a set the
    // sample lacks is not found.
    EXPECT_EQ(lines[1].attribute("FACTOR"), "2.00000");
    EXPECT_EQ(lines[0].attribute("FACTOR"), "1");
    EXPECT_EQ(attrs(*lines[0].child("SORTEERCODE")), "ACTI=12 NACA=4");
    EXPECT_EQ(attrs(chapters[1]), "CODE=9 OMSCHRIJVING=STAART");
    EXPECT_EQ(chapters[1].elements("BEGROTINGSREGEL").size(), 1u);
    EXPECT_EQ(b.attribute("MATERIAALKOSTEN"), "570.00");
}

TEST_F(cuf, grouped_item_without_heading_is_refused_and_keeps_the_old_file)
{
    auto w = window();
    opened(w);
    fill(w);
    auto& t = w.s.get(w.alias);
    add(t, {.indicatief = "20001000", .tekstrtf = "Zonder kop", .eenheid = "st"});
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

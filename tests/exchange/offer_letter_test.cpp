// The offer letter: an estimate in a document window filled into Word templates the tests
// write, the offer read back through the document layer and, where LibreOffice is there,
// as LibreOffice shows it.

#include "../needed_tool.h"
#include "estimate_fixture.h"

#include "document/properties_lists.h"
#include "exchange/offer_letter.h"
#include "platform/office/document_converter.h"
#include "platform/office/docx_document.h"
#include "platform/xbase/session.h"
#include "tests/calc/dropped_tariff.h"
#include "tests/platform/office/docx_fixture.h"
#include "tests/received_d83.h"

#include <cstdlib>

namespace {

using namespace estimate_fixture;
namespace dx = docx_fixture;

const std::vector<std::string> heading{"Post",   "Omschrijving", "Eenh", "Hoeveelheid",
                                       "Bedrag", "Code",         "Prijs"};
const std::vector<std::string> model{"[postnr]", "[inhoud]",   "[eenh]",   "[hoeveelhd]",
                                     "[bedrag]", "[Code_hvh]", "[ehprijs]"};

std::string item_table(const std::vector<std::vector<std::string>>& rows)
{
    return dx::paragraph({"[bestek.tabel.start]"}) + dx::table(rows) +
           dx::paragraph({"[bestek.", "tabel.einde]"});
}

std::string read_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class offer_letter : public estimate_window
{
public:
    void SetUp() override
    {
        estimate_window::SetUp();
        templates = temp.parent_path() / "sjablonen";
        fs::create_directories(templates);
    }

    // Weg.bst with a heading, an item from the catalogue (its instructions shown, clay
    // chosen at position 10 and the own text at position 20), a budget item and a tail
    // item, their prices or amounts typed, build-up lines on the items; two properties.
    void fill(priced_window& w)
    {
        opened(w);
        open_master_tables(w);
        w.engine = true;
        typed_document d(w);
        d.heading("01", "Grondwerk");
        w.window_locals().showaanwijzing = true;
        d.item("010010", "711010");
        w.window_locals().showaanwijzing = false;
        d.folded_title("010010", "Ontgraven <zand> & klei");
        d.choose_deficode("010010", "10", "01");
        d.choose_deficode("010010", "20", "09");
        // What the user typed in the fill-in fields: a note in brackets after the drawing's
        // number, and an own text with only a closing bracket.
        d.fill_in("010010", "00", "00", 1, "T-12 [detail]");
        d.fill_in("010010", "20", "09", 1, "zie bijlage]");
        d.quantity("010010", 12.5);
        d.price("010010", item_price);
        d.own_item("010020", "Stelpost", "gld", 2);
        d.amount("010020", stelpost);
        d.vat("010020", 2);
        d.own_item("929990", "Uitvoeringskosten", "EUR");
        d.amount("929990", 100);
        auto& t = w.s.get(w.alias);
        tarnok::write_extra_info(
            t, {{1, "", "Werk", "Reconstructie\r\nDorpsstraat  ", false},
                {2, "", "Opdrachtgever van het werk 123", "Gemeente Aa", false}});
        // The build-up dropped from the sample's tariffs after the prices were typed: the
        // labourer T100 (price-index kind 1) on both items, the crane T200 (kind 2) and the
        // sand T300 (kind 0) on one each, and a number the master data lacks, its price
        // typed.
        drop(w, "T100", "010010", 3);
        drop(w, "T200", "010010", 2);
        drop(w, "T100", "010020", 5);
        drop(w, "T300", "010020", 10);
        drop(w, "X02", "010020", 2);
        type_price(w, "X02", 6.17);
    }
    // The line of tariff `number` dropped on `item`.
    long drop(priced_window& w, const std::string& number, const std::string& item,
              double quantity)
    {
        const long line = drop_tariff(w.pricing(), w.s, w.alias, number, item, quantity);
        EXPECT_NE(line, 0) << number << " not dropped on " << item;
        return line;
    }

    tarnok::offer_environment environment(priced_window& w)
    {
        tarnok::offer_environment e;
        e.session = &w.s;
        e.document = &w.s.get(w.alias);
        e.s_totaal = w.window_locals().s_totaal;
        e.s_subtot = w.window_locals().s_subtot;
        e.calc = &w.pricing();
        e.temp_folder = temp;
        e.today = today;
        e.warn = [this](const std::string& t) { warnings.push_back(t); };
        e.status = [this](const std::string& t) { statuses.push_back(t); };
        e.open = [this](const fs::path& p) { opened_files.push_back(p); };
        return e;
    }

    fs::path write(const std::string& name, const std::string& body, dx::kind k = dx::kind::dotx)
    {
        dx::write(templates / name, body, k);
        return templates / name;
    }

    // The offer of `template_file` made through the form's steps; its text.
    std::string offer(const fs::path& template_file, int choice = 1, int tail = 0)
    {
        auto w = window();
        fill(w);
        tarnok::cusword c(environment(w));
        c.filloutputtable(choice, tail);
        if (!c.make_offer(template_file)) return {};
        saved = c.saved;
        return office::docx_document::open(c.saved).text();
    }

    fs::path templates, saved;
    // The unit price typed on 010010 (12.5 m3) and the amount typed on the budget item.
    double item_price = 4, stelpost = 1084.56;
    // The window's date.
    int today = 20240115;
    std::vector<std::string> warnings, statuses;
    std::vector<fs::path> opened_files;
};

TEST_F(offer_letter, the_estimate_fills_placeholders_and_one_table_row_per_item)
{
    const fs::path t = write(
        "Offerte weg.dotx",
        dx::paragraph({"Aanneemsom: [Calc.", "AanneemSOM", "] (", "[calc.aanneemsomtekst]", ")"}) +
            dx::paragraph({"sub [calc.subtotaal] staart [calc.staart] incl [CALC.aanneemsomincl] "
                           "hoog [calc.btwhoog] laag [calc.btwlaag]"}) +
            dx::paragraph(
                {"uren|[calc.arbeid-uren]|[calc.arbeid-kosten]|[calc.type1-aantal]|"
                 "[calc.machine-uren]|[calc.machine-kosten]|[calc.type0-bedrag]|"
                 "[calc.overige-kosten]|[calc.materiaal-kosten]|[calc.diensten-kosten]"}) +
            dx::paragraph({"Werk: [werk] voor [opdrachtgever van het wer]", "k 123]"}) +
            dx::paragraph({"[onbekend.veld]"}) + item_table({heading, model}));
    const std::string text = offer(t);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_NE(text.find("Aanneemsom: 1.234,56 (eenduizend tweehonderdvierendertig euro "
                        "zesenvijftig cent)\n"),
              std::string::npos)
        << text;
    // Low VAT 6% of 1084,56; high 21% of 50 + 100 (the tail item 929990 counts).
    EXPECT_NE(text.find("sub 1.134,56 staart 100,00 incl 1.331,13 hoog 31,50 laag 65,07\n"),
              std::string::npos)
        << text;
    // T100 8 hours at 45; T200 2 hours at 99,75; other kinds: 10 m3 of T300 at 17,95 and
    // 2 of X02 at 6,17. No line of the materials' or services' kinds: left as they are.
    EXPECT_NE(text.find("uren|        8,00|      360,00|        8,00|        2,00|      199,50|"
                        "      179,50|      191,84|[calc.materiaal-kosten]|"
                        "[calc.diensten-kosten]\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Werk: ReconstructieDorpsstraat voor Gemeente Aak 123]\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[onbekend.veld]\n"), std::string::npos);
    EXPECT_EQ(text.find("bestek.tabel"), std::string::npos) << text;
    EXPECT_NE(
        text.find("Post\tOmschrijving\tEenh\tHoeveelheid\tBedrag\tCode\tPrijs\n"
                  "01    \tGRONDWERK\t\t\t\t\t\n"
                  "010010\tOntgraven <zand> & klei\tm3\t     12,50\t     50,00\tV\t      4,00\n"
                  "010020\tStelpost\tEur\t      2,00\t   1084,56\tV\t    542,28\n"
                  // The start's tail headings, rows like any heading.
                  "9     \tSTAARTPOSTEN\t\t\t\t\t\n"
                  "91    \tEENMALIGE KOSTEN\t\t\t\t\t\n"
                  // A tail item's typed amount is its quantity at a price of 1.
                  "929990\tUitvoeringskosten\tEUR\t    100,00\t    100,00\tN\t      1,00\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(saved, temp / "Offerte Offerte weg.docx");
    EXPECT_EQ(opened_files, std::vector<fs::path>{saved});
    EXPECT_EQ(statuses.back(), "");
    // The item text is text in the package, never markup.
    const std::string xml = *office::docx_document::open(saved).part("word/document.xml");
    EXPECT_NE(xml.find("Ontgraven &lt;zand&gt; &amp; klei"), std::string::npos);

    // A second offer of the same template gets a name of its own.
    offer(t);
    EXPECT_EQ(saved, temp / "Offerte Offerte weg (2).docx");

    if (office::soffice_program().empty()) {
        SKIP_WITHOUT("LibreOffice");
    }
    std::string error;
    const auto shown = office::convert_document(saved, "txt:Text", temp / "txt", &error);
    ASSERT_TRUE(shown) << error;
    const std::string lo = read_text(*shown);
    for (const char* part :
         {"Aanneemsom: 1.234,56 (eenduizend tweehonderdvierendertig euro zesenvijftig cent)",
          "sub 1.134,56 staart 100,00 incl 1.331,13 hoog 31,50 laag 65,07",
          "uren|        8,00|      360,00|        8,00|        2,00|      199,50|      179,50|",
          "Gemeente Aak 123]", "[onbekend.veld]", "Ontgraven <zand> & klei", "Eur", "542,28"})
        EXPECT_NE(lo.find(part), std::string::npos) << part << "\n" << lo;
}

// The VAT of the offer is rounded as the estimate's: half a cent up, also where the amount
// lies a hair below it in binary.
TEST_F(offer_letter, the_vat_rounds_half_a_cent_up_as_the_estimate_does)
{
    const fs::path t =
        write("btw.dotx", dx::paragraph({"hoog [calc.btwhoog] laag [calc.btwlaag]"}));
    struct vat_case
    {
        const char* why;
        // High rate: the item (12.5 m3 at the price) and the tail item's 100; low: the
        // budget item's amount.
        double item_price, stelpost;
        const char* shown;
    };
    const vat_case cases[] = {
        {"whole cents either way", 4, 1084.56, "hoog 31,50 laag 65,07"},
        {"6 % of 16,75 is 1,005", 4, 16.75, "hoog 31,50 laag 1,01"},
        {"6 % of 279,25 is 16,755", 4, 279.25, "hoog 31,50 laag 16,76"},
        {"21 % of 158,50 is 33,285", 4.68, 4.75, "hoog 33,29 laag 0,29"},
    };
    for (const vat_case& c : cases) {
        SCOPED_TRACE(c.why);
        item_price = c.item_price;
        stelpost = c.stelpost;
        const std::string text = offer(t);
        EXPECT_NE(text.find(std::string(c.shown) + "\n"), std::string::npos) << text;
    }
}

// The high rate follows the window's date: 19 % before 1 October 2012, 21 % from that day.
TEST_F(offer_letter, the_high_rate_follows_the_day_of_the_offer)
{
    const fs::path t = write("btw.dotx", dx::paragraph({"hoog [calc.btwhoog]"}));
    const std::pair<int, const char*> cases[] = {
        {20120930, "hoog 28,50"}, // 19 % of 50 + 100
        {20121001, "hoog 31,50"},
    };
    for (const auto& [day, shown] : cases) {
        SCOPED_TRACE(day);
        today = day;
        const std::string text = offer(t);
        EXPECT_NE(text.find(std::string(shown) + "\n"), std::string::npos) << text;
    }
}

// An estimate read from a D83 bill offers at the high rate of 16 %, whatever the day.
TEST_F(offer_letter, an_estimate_read_from_a_d83_bill_offers_at_sixteen_percent)
{
    const fs::path t = write("btw.dotx", dx::paragraph({"hoog [calc.btwhoog]"}));
    copy_template("dcalcraw");
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, d83_test::write_bill(docs / "weg.d83").string()));
    start(w, w.pricing());
    open_master_tables(w);
    w.engine = true;
    // The bill's 12,34 m3 at 10: 16 % of 123,40.
    typed_document(w).price("101010", 10);
    today = 20100101;
    tarnok::cusword c(environment(w));
    c.filloutputtable(1, 0);
    ASSERT_TRUE(c.make_offer(t));
    const std::string text = office::docx_document::open(c.saved).text();
    EXPECT_NE(text.find("hoog 19,74\n"), std::string::npos) << text;
}

TEST_F(offer_letter, tail_items_can_be_left_out_and_descriptions_come_from_the_item_s_lines)
{
    const fs::path t = write("staart.dotx", dx::paragraph({"staart [calc.staart]"}) +
                                                item_table({heading, model}));
    std::string text = offer(t, 1, 1);
    EXPECT_NE(text.find("staart 100,00\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("929990"), std::string::npos) << text;
    // The tail headings go with the tail items.
    EXPECT_EQ(text.find("STAARTPOSTEN"), std::string::npos) << text;
    EXPECT_EQ(text.find("EENMALIGE KOSTEN"), std::string::npos) << text;
    EXPECT_NE(text.find("010020\tStelpost"), std::string::npos) << text;

    // The lines without the instruction, the options not chosen and the own text that
    // holds only a closing bracket; the typed note cut before its bracket, the braces
    // blanks.
    text = offer(t, 2, 0);
    EXPECT_NE(text.find("010010\tOntgraven van grond in den droge, volgens tekening  T-12\n"
                        "Verrekening naar het profiel van ontgraving.\ngrondsoort: klei\tm3\t"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("929990\tUitvoeringskosten\tEUR"), std::string::npos) << text;
}

TEST_F(offer_letter, tables_that_cannot_be_filled_give_their_messages)
{
    // One row: nothing filled, the markers stay.
    std::string text = offer(write("een.dotx", item_table({model})));
    EXPECT_EQ(warnings,
              std::vector<std::string>{"De doorgeven tabel moet minimaal 2 rijen bevatten."});
    EXPECT_NE(text.find("[bestek.tabel.start]\n[postnr]\t"), std::string::npos) << text;

    // A column without a bracketed name stays empty; the others are filled.
    warnings.clear();
    text =
        offer(write("naamloos.dotx",
                    item_table({{"Post", "Tekst", "Bedrag"}, {"[postnr]", "vrij", "[bedrag]"}})));
    EXPECT_EQ(warnings, std::vector<std::string>{"In de 2e Kolom heeft u geen [veld] opgegeven"});
    EXPECT_NE(
        text.find(
            "Post\tTekst\tBedrag\n01    \tvrij\t\n010010\t\t     50,00\n010020\t\t   1084,56\n"),
        std::string::npos)
        << text;

    // No markers: no item table, the rest replaced.
    warnings.clear();
    text = offer(write("zonder.dotx", dx::paragraph({"[calc.aanneemsom]"}) + dx::table({model})));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(
        text,
        "1.234,56\n[postnr]\t[inhoud]\t[eenh]\t[hoeveelhd]\t[bedrag]\t[Code_hvh]\t[ehprijs]\n");

    warnings.clear();
    EXPECT_EQ(offer(templates / "weg.dotx"), "");
    EXPECT_EQ(warnings, std::vector<std::string>{"Bestand " + (templates / "weg.dotx").string() +
                                                 " is niet gevonden"});
    warnings.clear();
    std::ofstream(templates / "kapot.dotx") << "kapot";
    EXPECT_EQ(offer(templates / "kapot.dotx"), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(
        warnings[0].starts_with("Er is een fout opgetreden bij het opstarten van Word.\n"));
    EXPECT_TRUE(warnings[0].ends_with("\nDe procedure is afgebroken."));
    EXPECT_EQ(statuses.back(), "");
}

TEST_F(offer_letter, a_macro_template_gives_an_offer_without_macros)
{
    const std::string text =
        offer(write("macro.dotm", dx::paragraph({"[calc.subtotaal]"}), dx::kind::dotm));
    EXPECT_EQ(text, "1.134,56\n");
    const auto parts = office::docx_document::open(saved).part_names();
    for (const auto& p : parts)
        EXPECT_EQ(p.find("vba"), std::string::npos) << p;
    EXPECT_EQ(saved.extension(), ".docx");
}

TEST_F(offer_letter, an_old_binary_template_needs_libreoffice_writer)
{
    if (office::soffice_program().empty()) {
        SKIP_WITHOUT("LibreOffice");
    }
    // The .dot made by LibreOffice from a template of the tests.
    const fs::path source =
        write("oud.docx", dx::paragraph({"Som [calc.aanneemsom]"}), dx::kind::docx);
    std::string error;
    ASSERT_TRUE(office::convert_document(source, "dot", templates, &error)) << error;
    fs::remove(source);
    const fs::path dot = templates / "oud.dot";
    ASSERT_TRUE(fs::exists(dot));
    EXPECT_NE(offer(dot).find("Som 1.234,56\n"), std::string::npos);
    EXPECT_EQ(saved, temp / "Offerte oud.docx");

    // Without LibreOffice on the path: the message and no offer.
    const std::string path = std::getenv("PATH");
    setenv("PATH", temp.c_str(), 1);
    warnings.clear();
    const std::string none = offer(dot);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(none, "");
    EXPECT_EQ(warnings, std::vector<std::string>{tarnok::offer_dot_message});
}

} // namespace

/*
 * Drives a publisher's XML import through the import dialog and compares the element, link and set
 * tables with written-out rows. Two product files are built as strings, the second repeating codes
 * of the first, so that the result shows which one wins. A test fills a folder that stands for the
 * medium, queues it as the answer to the folder question and then runs the dialog. Leftover
 * answers and snapshots taken beforehand tell whether something was asked or changed that should
 * not be.
 */
#include "dialog_run.h"

#include "imports/publisher/publisher_imports.h"

namespace imports_test {
namespace {

const std::vector<std::string> element_fields = {"nivo",      "elementsoo", "nummer",
                                                 "kop",       "opmerking",  "eenheid_c",
                                                 "hoeveelhd", "bedrag",     "bedragex"};
// productie is the package's quantity divided by the line's: for a package of 100, 4 gives 25, 2
// gives 50 and 1250.5 gives 0.079968, while a line of 0 gives 1. tarief holds the full number of a
// norm in the same file, else the bare code: 02201 becomes 22.01.01 02201 in the first file but
// stays 02201 in the second, which has no such norm.
const std::vector<std::string> link_fields = {"nivo",   "tnivo",     "wpakket",  "tarief",
                                              "tcalcset", "hoeveelhd", "productie"};

// The text is declared as ISO-8859-1, so accented letters in the products must be single bytes of
// that encoding.
const char* const doctype = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                            "<!DOCTYPE Product SYSTEM \"Kostraster.dtd\">\n";

// The first product file: a chapter of norms, a table of five packages, March 2025.
std::string product_one()
{
    // Four fillers push the real package to fifth place in its table, which its number shows:
    // 22.01 0005 02201, made of the table's code, a four-digit position and the package's own
    // code. The hand-written zeros fit positions up to 9.
    std::string packages;
    for (int i = 1; i <= 4; ++i)
        packages += "<Specificatie Code=\"0000" + std::to_string(i) +
                    "\" DeelFactor=\"1\"><Eenheid>st</Eenheid><Omschrijving>vulling " +
                    std::to_string(i) + "</Omschrijving></Specificatie>";
    // 1.234,50 times the norm 0,5 gives 617.25; 03300 has an hourly wage and a price and takes the
    // price, 12; 05501 has the wage alone and takes 38.5; 04400 ends at 0. Sup tags vanish whether
    // they are real elements or escaped text, so a unit reads m2. The package total 2.500,00 over
    // a DeelFactor of 100 gives 25. Labour comes first here and material stands on both sides of
    // the other costs, yet the links come out as material, labour, other. The labour code 055 ends
    // up on norm 05501.
    return std::string(doctype) +
           "<Product>"
           "<NormenEnPrijzenDeel><Hoofdstuk Code=\"22\"><Titel>Riolering</Titel>"
           "<Paragraaf Code=\"22.01\"><Titel>Buizen</Titel>"
           "<SubParagraaf Code=\"22.01.01\"><Titel>Beton <Sup>zwaar</Sup></Titel>"
           "<Regel><Code>02201</Code><Eenheid>m&lt;Sup&gt;2&lt;/Sup&gt;</Eenheid>"
           "<Omschrijving>Buis \xe9\xe9n</Omschrijving><ApplPrijs>1.234,50</ApplPrijs>"
           "<Norm>0,5</Norm></Regel>"
           "<Regel><Code>03300</Code><Eenheid>uur per dag</Eenheid><Omschrijving>Ploeg"
           "</Omschrijving><Uurloon>40,00</Uurloon><ApplPrijs>12,00</ApplPrijs></Regel>"
           "<Regel><Code>04400</Code><Eenheid>st</Eenheid><Omschrijving>Zonder prijs"
           "</Omschrijving></Regel>"
           "<Regel><Code>05501</Code><Eenheid>st</Eenheid><Omschrijving>Loon"
           "</Omschrijving><Uurloon>38,5</Uurloon></Regel>"
           "</SubParagraaf></Paragraaf></Hoofdstuk></NormenEnPrijzenDeel>"
           "<SpecificatieDeel><Hoofdstuk Code=\"S22\"><Titel>Riolering</Titel>"
           "<Paragraaf Code=\"S22.1\"><Titel>Leggen</Titel>"
           "<SpecificatieTabel PublicatieCode=\"22.01\"><Titel>Buizen leggen</Titel>" +
           packages +
           "<Specificatie Code=\"02201\" DeelFactor=\"100\"><Eenheid>m&lt;Sup&gt;1"
           "&lt;/Sup&gt;</Eenheid><Omschrijving>Buis leggen</Omschrijving>"
           "<TotaalSpec><Totaal>2.500,00</Totaal></TotaalSpec>"
           "<ArbeidGroep><Regel><Code>055</Code><Hoeveelheid>0</Hoeveelheid></Regel></ArbeidGroep>"
           "<MateriaalGroep><Regel><Code>02201</Code><Hoeveelheid>4</Hoeveelheid></Regel>"
           "</MateriaalGroep>"
           "<OverigGroep><Regel><Code>99999</Code><Hoeveelheid>1.250,5</Hoeveelheid></Regel>"
           "</OverigGroep>"
           "<MateriaalGroep><Regel><Code>03300</Code><Hoeveelheid>2</Hoeveelheid></Regel>"
           "</MateriaalGroep>"
           "</Specificatie></SpecificatieTabel></Paragraaf></Hoofdstuk></SpecificatieDeel>"
           "<PeilDatum><Dag>1</Dag><Maand>Maart</Maand><Jaar>2025</Jaar></PeilDatum>"
           "</Product>";
}

// The second: the chapter heading again under another title and the package again; a
// month outside the twelve leaves the first file's date.
std::string product_two()
{
    // Package x has a DeelFactor of 0 and must come out with quantity and amount 0 instead of
    // dividing 5 by 0. Position counting starts again in this file, so 00002 lands on 22.01 0002
    // 00002, the number of the first file's second filler.
    return std::string(doctype) +
           "<Product><NormenEnPrijzenDeel><Hoofdstuk Code=\"22\"><Titel>Anders</Titel>"
           "</Hoofdstuk></NormenEnPrijzenDeel>"
           "<SpecificatieDeel><Hoofdstuk Code=\"S23\"><Titel>Tweede</Titel>"
           "<Paragraaf Code=\"S23.1\"><Titel>Par</Titel>"
           "<SpecificatieTabel PublicatieCode=\"22.01\"><Titel>Tabel</Titel>"
           "<Specificatie Code=\"x\" DeelFactor=\"0\"><Omschrijving>Nul</Omschrijving>"
           "<TotaalSpec><Totaal>5</Totaal></TotaalSpec></Specificatie>"
           "<Specificatie Code=\"00002\" DeelFactor=\"1\"><Omschrijving>Andere</Omschrijving>"
           "<MateriaalGroep><Regel><Code>02201</Code><Hoeveelheid>1</Hoeveelheid></Regel>"
           "</MateriaalGroep></Specificatie>"
           "</SpecificatieTabel></Paragraaf></Hoofdstuk></SpecificatieDeel>"
           "<PeilDatum><Dag>9</Dag><Maand>Brumaire</Maand><Jaar>2030</Jaar></PeilDatum>"
           "</Product>";
}

class elsevier : public dialog_fixture
{
protected:
    void medium(const std::string& dtd)
    {
        // The folder is made in either case; with an empty dtd it lacks just the DTD file, which
        // is what the import has to refuse.
        fs::create_directories(medium_);
        if (!dtd.empty()) write_file(medium_ / "Kostraster.dtd", dtd);
    }
    void import(double set)
    {
        prompter_.answer_file(ui::file_choice{medium_.string()});
        run_dialog("Elsevier", set);
    }
    const fs::path medium_ = root_ / "cd";
};

// The import replaces set 0: its sample rows are gone afterwards, while set 1 keeps its own.
// Between the files the first row with a number stays, so heading 22 keeps the title Riolering and
// does not become Anders.
TEST_F(elsevier, the_product_files_of_a_medium_replace_the_set)
{
    // A DTD of rubbish: it is never read.
    medium("<!ELEMENT ]]] onzin &x; <!ENTITY");
    write_file(medium_ / "GWW01_PRODUCT.XML", product_one());
    write_file(medium_ / "gww02_product.xml", product_two());
    // An entity of its own: the whole file is skipped.
    write_file(medium_ / "GWW03_PRODUCT.XML",
               std::string("<!DOCTYPE Product [<!ENTITY e \"EEN\">]><Product>"
                           "<NormenEnPrijzenDeel><Hoofdstuk Code=\"77\"><Titel>&e;</Titel>"
                           "</Hoofdstuk></NormenEnPrijzenDeel></Product>"));
    // Broken XML: no row of it is expected below, and it must not undo what the files before it
    // brought in.
    write_file(medium_ / "GWW04_PRODUCT.XML", "<Product><niet af");
    const auto other_set = raw_rows("tari", 1);
    prompter_.answer(ui::button::ok); // none expected; left over when nothing asks
    import(0);

    const std::vector<std::string> packages = [] {
        std::vector<std::string> p;
        for (int i = 1; i <= 4; ++i)
            p.push_back("nivo=01|elementsoo=01|nummer=22.01 000" + std::to_string(i) + " 0000" +
                        std::to_string(i) + "|kop=0|opmerking=vulling " + std::to_string(i) +
                        "|eenheid_c=st|hoeveelhd=1|bedrag=0|bedragex=0|");
        return p;
    }();
    // Rows stand in the order in which the files name them, not sorted by number: S22 comes before
    // 22.01. Norms get nivo 00 and packages 01, and a norm's number is its subparagraph's code
    // followed by its own.
    std::vector<std::string> expected = {
        "nivo=00|elementsoo=00|nummer=22|kop=1|opmerking=Riolering|eenheid_c=|hoeveelhd=0|"
        "bedrag=0|bedragex=0|",
        "nivo=00|elementsoo=00|nummer=22.01|kop=1|opmerking=Buizen|eenheid_c=|hoeveelhd=0|"
        "bedrag=0|bedragex=0|",
        "nivo=00|elementsoo=00|nummer=22.01.01|kop=1|opmerking=Beton zwaar|eenheid_c=|"
        "hoeveelhd=0|bedrag=0|bedragex=0|",
        "nivo=00|elementsoo=00|nummer=22.01.01 02201|kop=0|opmerking=Buis één|eenheid_c=m2|"
        "hoeveelhd=0|bedrag=617.25|bedragex=617.25|",
        "nivo=00|elementsoo=00|nummer=22.01.01 03300|kop=0|opmerking=Ploeg|eenheid_c=uur|"
        "hoeveelhd=0|bedrag=12|bedragex=12|",
        "nivo=00|elementsoo=00|nummer=22.01.01 04400|kop=0|opmerking=Zonder prijs|"
        "eenheid_c=st|hoeveelhd=0|bedrag=0|bedragex=0|",
        "nivo=00|elementsoo=00|nummer=22.01.01 05501|kop=0|opmerking=Loon|eenheid_c=st|"
        "hoeveelhd=0|bedrag=38.5|bedragex=38.5|",
        "nivo=01|elementsoo=01|nummer=S22|kop=1|opmerking=Riolering|eenheid_c=|hoeveelhd=0|"
        "bedrag=0|bedragex=0|",
        "nivo=01|elementsoo=01|nummer=S22.1|kop=1|opmerking=Leggen|eenheid_c=|hoeveelhd=0|"
        "bedrag=0|bedragex=0|",
        "nivo=01|elementsoo=01|nummer=22.01|kop=1|opmerking=Buizen leggen|eenheid_c=|"
        "hoeveelhd=0|bedrag=0|bedragex=0|"};
    expected.insert(expected.end(), packages.begin(), packages.end());
    for (const char* row :
         {"nivo=01|elementsoo=01|nummer=22.01 0005 02201|kop=0|opmerking=Buis leggen|"
          "eenheid_c=m1|hoeveelhd=100|bedrag=25|bedragex=25|",
          // The second file: its chapter heading "22" and table "22.01" are there already.
          "nivo=01|elementsoo=01|nummer=S23|kop=1|opmerking=Tweede|eenheid_c=|hoeveelhd=0|"
          "bedrag=0|bedragex=0|",
          "nivo=01|elementsoo=01|nummer=S23.1|kop=1|opmerking=Par|eenheid_c=|hoeveelhd=0|"
          "bedrag=0|bedragex=0|",
          "nivo=01|elementsoo=01|nummer=22.01 0001 x|kop=0|opmerking=Nul|eenheid_c=|"
          "hoeveelhd=0|bedrag=0|bedragex=0|"})
        expected.push_back(row);
    EXPECT_EQ(rows("tari", 0, element_fields), expected);
    // Kinds in their order; the package 22.01 0002 00002 of the second file is there
    // already, its build-up line is added all the same.
    EXPECT_EQ(rows("pm", 0, link_fields),
              (std::vector<std::string>{
                  "nivo=01|tnivo=00|wpakket=22.01 0005 02201|tarief=22.01.01 02201|tcalcset=0|"
                  "hoeveelhd=4|productie=25|",
                  "nivo=01|tnivo=00|wpakket=22.01 0005 02201|tarief=22.01.01 03300|tcalcset=0|"
                  "hoeveelhd=2|productie=50|",
                  "nivo=01|tnivo=00|wpakket=22.01 0005 02201|tarief=22.01.01 05501|tcalcset=0|"
                  "hoeveelhd=0|productie=1|",
                  "nivo=01|tnivo=00|wpakket=22.01 0005 02201|tarief=99999|tcalcset=0|"
                  "hoeveelhd=1250.5|productie=0.079968|",
                  "nivo=01|tnivo=00|wpakket=22.01 0002 00002|tarief=02201|tcalcset=0|"
                  "hoeveelhd=1|productie=1|"}));
    EXPECT_EQ(rows("calcsets", 0, {"datum"}), (std::vector<std::string>{"datum=20250301|"}));
    EXPECT_EQ(raw_rows("tari", 1), other_set);
    EXPECT_EQ(prompter_.answers_left(), 1u) << last_question();
    EXPECT_EQ(prompter_.file_requests.at(0).text,
              "Selecteer de map met Reed Business Information Bouwdata Online");
    EXPECT_EQ(prompter_.file_requests.at(0).title,
              "Reed Business Information Bouwdata Online inlezen");
    // Whatever the import did to the open tables, tari must end up shared and pm on its order pmn.
    EXPECT_EQ(tari().mode(), xbase::open_mode::shared);
    EXPECT_EQ(text::lower(pm().order()), "pmn");
}

// A product file is present, so the absent DTD is the one reason to refuse: what it says does not
// matter, but it has to be there for the medium to be recognised.
TEST_F(elsevier, without_the_dtd_file_nothing_changes)
{
    medium("");
    write_file(medium_ / "GWW01_PRODUCT.XML", product_one());
    const auto before = table_files();
    // calcsets.dbf is compared on its own, since an import also writes the set's date there.
    const auto sets = bytes_of(data_ / "calcsets.dbf");
    prompter_.answer(ui::button::ok);
    import(0);
    EXPECT_EQ(last_question(), "Reed Business Information Bouwdata Online cdrom niet gevonden.");
    EXPECT_EQ(prompter_.questions.back().code, 48);
    EXPECT_EQ(table_files(), before);
    EXPECT_EQ(bytes_of(data_ / "calcsets.dbf"), sets);
    // Cancelling the folder question is the same.
    prompter_.answer_file(std::nullopt);
    // Queued by hand, as import() would answer with a folder. The OK is for the same not-found
    // message, which makes two questions, one per run.
    prompter_.answer(ui::button::ok);
    run_dialog("Elsevier", 0);
    EXPECT_EQ(prompter_.questions.size(), 2u);
    EXPECT_EQ(table_files(), before);
}

} // namespace
} // namespace imports_test

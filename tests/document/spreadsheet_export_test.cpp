#include "document/file_formats.h"
#include "document/save_document.h"
#include "document/spreadsheet_export.h"
#include "open_save_fixture.h"
#include "tests/platform/office/read_xls.h"

#include <algorithm>
#include <fstream>

namespace doc_test {

namespace {

using rows = std::vector<std::vector<std::string>>;

// Items of part "23" in main order: 220010 with a head row, a three-line description, a
// later text line, a deficode line of material and a calculation line; 220020 with
// material lines of two quantity codes; the chapter 91, the total 919990 and the
// provisional sum 950010.
class spreadsheet_export : public open_save
{
public:
    void SetUp() override
    {
        open_save::SetUp();
        tarnok::register_format("exp_excel", tarnok::exp_excel);
        w = std::make_unique<window_double>(docs, data, temp, "pc1#anna");
        w->working = (temp / "_EXPORT").string();
        w->original = (docs / "Weg.bst").string();
        tarnok::document::create_document_table(w->working + ".bst");
        {
            auto t = xbase::table::open(w->working + ".bst");
            struct item
            {
                const char* ind;
                double regelnr;
                const char* text;
                const char* unit;
                double qty, calcbedrag, prijs;
                const char* code;
            };
            const item items[] = {
                {"22001000", 0, "Kop", "m2", 10, 125, 0, "L"},
                {"22001000", 1, "Ontgraven\r\nen afvoeren\r\nvan grond", "", 0, 0, 0, ""},
                {"22001000", 5, "tweede regel", "", 0, 0, 0, ""},
                {"22001010", 1, "Bouwstof zand", "m3", 3, 0, 0, "L"},
                {"220010CC", 1, "Graafmachine", "", 4, 0, 12.5, ""},
                {"22002010", 1, "Paal hout", "st", 6, 0, 0, "T"},
                {"22002010", 2, "{extra}", "", 0, 0, 0, ""},
                {"22002010", 3, "", "st", 2, 0, 0, "L"},
                {"91    00", 0, "Staartposten", "", 5, 0, 0, ""},
                {"91999000", 0, "Totaal", "", 0, 99, 0, ""},
                {"95001000", 0, "Stelpost", "EUR", 1000, 0, 0, ""},
            };
            for (const auto& i : items) {
                t->append_blank();
                t->set("bestekdeel", xbase::value(std::string("23")));
                t->set("indicatief", xbase::value(std::string(i.ind)));
                t->set("regelnr", xbase::value(i.regelnr));
                t->set("tekstrtf", xbase::value(std::string(i.text)));
                t->set("eenheid", xbase::value(std::string(i.unit)));
                t->set("hoeveelhd", xbase::value(i.qty));
                t->set("calcbedrag", xbase::value(i.calcbedrag));
                t->set("prijs", xbase::value(i.prijs));
                t->set("code_hvh", xbase::value(std::string(i.code)));
                if (std::string(i.ind) == "220010CC")
                    t->set("hoofdcode", xbase::value(std::string("E1234")));
            }
        }
        start(*w);
        w->window_locals().valuta_short = "EUR";
    }

    // Save-as onto Weg.xls with the layout answered `layout`.
    office_test::sheet export_as(int layout)
    {
        w->layout = layout;
        w->dialog_answers.push_back((docs / "Weg.xls").string());
        EXPECT_FALSE(tarnok::savebestekas(*w)) << "an export saves nothing";
        return office_test::read_xls(docs / "Weg.xls");
    }

    std::unique_ptr<window_double> w;
};

const std::vector<std::string> blank6 = {"", "", "", "0", "0", "0"};

struct layout_case
{
    int layout;
    const char* why;
    rows expected; // the header row first
};

TEST_F(spreadsheet_export, every_layout_reads_back)
{
    const layout_case cases[] = {
        {1,
         "bid schedule: head rows by item; a chapter in capitals without amounts; a "
         "provisional sum's amount is its quantity",
         {{"postnr", "romptekst", "eenheid", "hoeveelhd", "code_hvh", "prijs", "bedrag"},
          {"220010", "Kop", "m2", "10", "L", "12.5", "125"},
          {"91", "STAARTPOSTEN", "", "0", "", "0", "0"},
          {"950010", "Stelpost", "EUR", "1000", "", "0", "1000"}}},
        {2,
         "texts: the description's three lines, post number and price on the first only",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"},
          blank6,
          {"220010", "Ontgraven", "", "10", "12.5", "125"},
          {"", "en afvoeren", "", "0", "0", "0"},
          {"", "van grond", "", "0", "0", "0"},
          {"", "tweede regel", "", "0", "0", "0"},
          {"", "Bouwstof zand", "m3", "3", "0", "0"},
          {"", "Paal hout", "st", "6", "0", "0"},
          {"", "{extra}", "", "0", "0", "0"},
          blank6,
          blank6}},
        {30,
         "build-ups: an empty row, the first line with the head row's amounts, the "
         "calculation line without post number",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"},
          blank6,
          {"220010", "Ontgraven", "", "10", "12.5", "125"},
          {"", "en afvoeren", "", "0", "0", "0"},
          {"", "van grond", "", "0", "0", "0"},
          {"", "Graafmachine", "", "4", "12.5", "50"},
          blank6,
          blank6}},
        {31,
         "build-ups with the element number of calculation lines only",
         {{"postnr", "nummer", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"},
          {"", "", "", "", "0", "0", "0"},
          {"220010", "", "Ontgraven", "", "10", "12.5", "125"},
          {"", "", "en afvoeren", "", "0", "0", "0"},
          {"", "", "van grond", "", "0", "0", "0"},
          {"", "E1234", "Graafmachine", "", "4", "12.5", "50"},
          {"", "", "", "", "0", "0", "0"},
          {"", "", "", "", "0", "0", "0"}}},
        {41,
         "all materials",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"},
          {"220010", "Bouwstof zand", "m3", "3", "L"},
          {"220020", "Paal hout", "st", "6", "T"},
          {"", " extra", "", "0", ""},
          {"", "", "st", "2", "L"}}},
        {42,
         "to deliver: a group with an L row shows every row's quantity, whatever its code",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"},
          {"220010", "Bouwstof zand", "m3", "3", "L"},
          {"220020", "Paal hout", "st", "6", "T"},
          {"", " extra", "", "0", ""},
          {"", "", "st", "2", "L"}}},
        {43,
         "put at disposal",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"},
          {"220020", "Paal hout", "st", "6", "T"},
          {"", " extra", "", "0", ""},
          {"", "", "st", "2", "L"}}},
        {44, "for information: none", {{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"}}},
    };
    auto& t = w->s.get(w->alias);
    const long count = t.reccount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto sheet = export_as(c.layout);
        ASSERT_EQ(sheet.error, FREEXL_OK);
        EXPECT_EQ(sheet.rows, c.expected);
        const auto& head = c.expected.front();
        const auto qty = std::find(head.begin(), head.end(), "hoeveelhd") - head.begin();
        if (sheet.rows.size() > 1) {
            EXPECT_EQ(sheet.kinds[1][qty], FREEXL_CELL_DOUBLE);
        }
        EXPECT_EQ(w->original, (docs / "Weg.bst").string());
        EXPECT_EQ(t.reccount(), count);
    }
}

TEST_F(spreadsheet_export, cancelling_the_layout_keeps_an_existing_file)
{
    std::ofstream(docs / "Weg.xls") << "oud";
    export_as(0);
    std::ifstream in(docs / "Weg.xls");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "oud");
    EXPECT_NE(std::find(w->calls.begin(), w->calls.end(), "exportxls"), w->calls.end());
}

// A file that cannot be written is told, once; a cancelled layout says nothing.
TEST_F(spreadsheet_export, a_file_that_cannot_be_written_is_told)
{
    fs::create_directory(docs / "Map.xls");
    w->layout = 1;
    w->dialog_answers.push_back((docs / "Map.xls").string());
    prompts.answer(ui::button::ok);
    EXPECT_FALSE(tarnok::savebestekas(*w));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Het Excel-bestand kan niet worden geschreven: " + (docs / "Map.xls").string());
    EXPECT_TRUE(fs::is_directory(docs / "Map.xls"));
    prompts.questions.clear();
    export_as(0);
    EXPECT_TRUE(prompts.questions.empty());
}

} // namespace

} // namespace doc_test

#include "../app/program/catalogue_items.h"
#include "../calc/dropped_tariff.h"
#include "../calc/typed_item_figures.h"
#include "../shipped_tables.h"
#include "content/bestek_content.h"
#include "document/file_formats.h"
#include "document/row_editor_text.h"
#include "document/save_document.h"
#include "document/spreadsheet_export.h"
#include "open_save_fixture.h"
#include "platform/rtf/rich_edit.h"
#include "tests/platform/office/read_xls.h"

#include <algorithm>
#include <fstream>

namespace doc_test {

namespace {

using rows = std::vector<std::vector<std::string>>;

// A document the program writes, on a client's 2010 bestek read in: the paragraph heading
// 220 with its text typed; item 220010 from the catalogue, its description typed in three
// lines, its default deficode line of material in m2, a tariff dropped as its build-up
// line, then its quantity and price typed; item 220020 from the catalogue with a fill-in
// and an own-text deficode row on one line, materials in st, the first put at disposal
// ("T"); item 220030 from the catalogue as it comes, a description of two rows; under the
// chapter 91 that the start gives every bestek, the total 919990 and the provisional sum
// 950010 whose amount is typed.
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
        const fs::path sample = SAMPLE_DATA_DIR;
        received_2010_bestek(w->working + ".bst");
        write_through_content(
            w->working + ".bst", sample, [](tarnok::bestek_content& content, xbase::table& doc) {
                ASSERT_TRUE(content.addtussenhoofd("220"));
                typed_text(doc, "220   00", 0, "Grondwerk");
                typed_text(doc, "220   00", 1, "Grondwerk");
                ASSERT_TRUE(content.insertbestekspost("220010", "721010", ""));
                typed_text(doc, "22001000", 1, "Aanbrengen\rvan bestrating\rvan betonelementen.");
                ASSERT_TRUE(content.insertbestekspost("220020", "721010", ""));
                ASSERT_TRUE(content.addfromcatalogus("711010", "10", "09", "220020"));
                ASSERT_TRUE(content.addfromcatalogus("711020", "10", "02", "220020", "", "99"));
                ASSERT_TRUE(content.insertbestekspost("220030", "711010", ""));
                tarnok::document::write_new_item(doc, "919990", "");
                ASSERT_TRUE(content.insertbestekspost("950010", "220199", "Stelpost"));
            });
        start(*w);
        w->window_locals().valuta_short = "EUR";
        // The sample's tariffs open under the program's aliases, as the window opens them.
        copy_shipped_tables(data, {"_element", "_koppeling", "calcsets", "prijsidx"});
        w->s.open(data / "_element.dbf", "tari").set_order("tari_n");
        w->s.open(data / "_koppeling.dbf", "pm").set_order("pmn");
        w->s.open(data / "calcsets.dbf", "calcsets").set_order("nummer");
        w->s.open(data / "prijsidx.dbf", "prijsidx");
        xbase::table& t = w->s.select(w->alias);
        tarnok::typed_item_figures typed(w->s, *w, sample);
        EXPECT_NE(drop_tariff(typed.engine(), w->s, w->alias, "T100", "220010", 4), 0);
        typed.type_quantity("220010", 10);
        typed.type_unit_price("220010", 12.5);
        material(typed, t, "22001012", 1, "m2", 3, "");
        material(typed, t, "22002010", 1, "st", 6, "T");
        material(typed, t, "22002010", 2, "st", 2, "");
        typed.type_amount("950010", 1000);
        w->s.select(w->alias);
    }

    // `text` typed in the text column of the row of line code `key` with line number
    // `line`: the column keeps its edit control's rich text.
    static void typed_text(xbase::table& t, const std::string& key, double line,
                           const std::string& text)
    {
        ASSERT_TRUE(tarnok::document::seek_row(t, "23" + key)) << key;
        while (!t.eof() && t.get("regelnr").as_number() != line)
            t.skip();
        ASSERT_FALSE(t.eof()) << key;
        rtf::rich_edit edit;
        edit.set_text(text);
        // A head row keeps the plain first line.
        tarnok::document::store_row_text(t, t.recno(),
                                         line == 0 ? text.substr(0, text.find('\r')) : edit.rtf());
    }
    // On the `nth` row (from 1) of line code `key`: `unit` typed in its unit column and,
    // when given, `q` in its quantity column and `code` chosen in its code column.
    static void material(tarnok::typed_item_figures& typed, xbase::table& t,
                         const std::string& key, long nth, const std::string& unit, double q,
                         const std::string& code)
    {
        t.set_order(tarnok::document::tag_zp1);
        ASSERT_TRUE(tarnok::document::seek_row(t, "23" + key)) << key;
        t.skip(nth - 1);
        ASSERT_EQ(t.get("indicatief").as_string(), key);
        tarnok::document::store_unit(t, tarnok::document::typed_unit(unit, key));
        if (q != 0) typed.engine().sethoeveelheid(t, t.get("hoeveelhd").as_number(), q, {});
        if (!code.empty())
            tarnok::document::store_with_head(t, "code_hvh", xbase::value(code), false);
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

// `sheet` with the column `numbers` (its name first, then a value a row, empty past the
// last given) after its first.
rows with_numbers(rows sheet, const std::vector<std::string>& numbers)
{
    for (std::size_t r = 0; r < sheet.size(); ++r)
        sheet[r].insert(sheet[r].begin() + 1, r < numbers.size() ? numbers[r] : "");
    return sheet;
}

struct layout_case
{
    int layout;
    const char* why;
    rows expected; // the header row first
};

TEST_F(spreadsheet_export, every_layout_reads_back)
{
    const rows build_ups = {
        {"postnr", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"},
        blank6,
        {"220", "Grondwerk", "", "0", "0", "0"},
        blank6,
        {"220010", "Aanbrengen", "m2", "10", "12.5", "125"},
        {"", "van bestrating", "m2", "10", "0", "0"},
        {"", "van betonelementen.", "m2", "10", "0", "0"},
        {"", "Grondwerker", "uur", "4", "45", "180"},
        blank6,
        {"220020", "Aanbrengen van bestrating van betonelementen.", "m2", "0", "0", "0"},
        blank6,
        {"220030", "Ontgraven van grond in den droge, volgens tekening {.....}.", "m3", "0", "0",
         "0"},
        blank6,
        {"9", "STAARTPOSTEN", "", "0", "0", "0"},
        blank6,
        {"91", "EENMALIGE KOSTEN", "", "0", "0", "0"},
        blank6,
        {"950010", "Stelpost", "EUR", "1000", "1", "1000"}};
    const layout_case cases[] = {
        {1,
         "bid schedule: head rows by item, the price worked out from the amount; headings in "
         "capitals without amounts; no total 919990; a provisional sum's amount is its quantity",
         {{"postnr", "romptekst", "eenheid", "hoeveelhd", "code_hvh", "prijs", "bedrag"},
          {"220", "GRONDWERK", "", "0", "", "0", "0"},
          {"220010", "Aanbrengen van proefbestrating", "m2", "10", "V", "12.5", "125"},
          {"220020", "Aanbrengen van proefbestrating", "m2", "0", "V", "0", "0"},
          {"220030", "Ontgraven van proefgrond", "m3", "0", "V", "0", "0"},
          {"9", "STAARTPOSTEN", "", "0", "", "0", "0"},
          {"91", "EENMALIGE KOSTEN", "", "0", "", "0", "0"},
          {"950010", "Stelpost", "EUR", "1000", "V", "1", "1000"}}},
        {2,
         "texts: each head row an empty row; the description's three lines, post number and "
         "price on the first only; later text lines and deficode lines without post number; "
         "no build-up lines",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "ehprijs", "bedrag"},
          blank6,
          {"220", "Grondwerk", "", "0", "0", "0"},
          blank6,
          {"220010", "Aanbrengen", "m2", "10", "12.5", "125"},
          {"", "van bestrating", "m2", "10", "0", "0"},
          {"", "van betonelementen.", "m2", "10", "0", "0"},
          {"", "elementen 210 x 105 x 80 mm in keperverband", "m2", "3", "0", "0"},
          blank6,
          {"220020", "Aanbrengen van bestrating van betonelementen.", "m2", "0", "0", "0"},
          {"", "{.....", "st", "6", "0", "0"},
          {"", "zand volgens {.....}", "st", "2", "0", "0"},
          {"", "elementen 210 x 105 x 80 mm in keperverband", "", "0", "0", "0"},
          blank6,
          {"220030", "Ontgraven van grond in den droge, volgens tekening {.....}.", "m3", "0", "0",
           "0"},
          {"", "Verrekening naar het profiel van ontgraving.", "", "0", "0", "0"},
          {"", "grondsoort: klei", "", "0", "0", "0"},
          {"", "ontgraven grond in depot zetten binnen het werk", "", "0", "0", "0"},
          blank6,
          {"9", "STAARTPOSTEN", "", "0", "0", "0"},
          blank6,
          {"91", "EENMALIGE KOSTEN", "", "0", "0", "0"},
          blank6,
          {"950010", "Stelpost", "EUR", "1000", "1", "1000"}}},
        {30,
         "build-ups: an empty row, the first line with the head row's amounts, the "
         "calculation line without post number at its tariff's price",
         build_ups},
        {31, "build-ups with the element number of calculation lines only",
         with_numbers(build_ups, {"nummer", "", "", "", "", "", "", "T100"})},
        {41,
         "all materials: a deficode line's rows once, the fill-ins' braces as blanks",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"},
          {"220010", "elementen 210 x 105 x 80 mm in keperverband", "m2", "3", "L"},
          {"220020", " .....", "st", "6", "T"},
          {"", "zand volgens  .....", "st", "2", "L"}}},
        {42,
         "to deliver: a group with an L row shows every row's quantity, whatever its code",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"},
          {"220010", "elementen 210 x 105 x 80 mm in keperverband", "m2", "3", "L"},
          {"220020", " .....", "st", "6", "T"},
          {"", "zand volgens  .....", "st", "2", "L"}}},
        {43,
         "put at disposal",
         {{"postnr", "tekst", "eenheid", "hoeveelhd", "code_hvh"},
          {"220020", " .....", "st", "6", "T"},
          {"", "zand volgens  .....", "st", "2", "L"}}},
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

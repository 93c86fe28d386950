/*
 * Feeds small SVH bill files to imp_isis and checks the rows it leaves in the document table and
 * the elements it passes to the calculation engine. svh() and d_record() build records by column,
 * and import() writes them to a file, makes sure the tables and engine exist, and runs the import
 * on the table with alias WERK. The tests then read that table back through items() and row(), or
 * look at the calls noted by recording_engine. Table, catalogue and engine stay in place between
 * imports of one test, so a second import works on what the first one left unless the test closes
 * WERK.
 */
#include "rawexchange/svh_import.h"

#include "fixture.h"

#include "../app/program/catalogue_items.h"
#include "../shipped_tables.h"
#include "calc/calc.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "masterdata/data.h"
#include "rawexchange/document_rows.h"

#include <algorithm>

namespace {

using namespace rawexchange_test;
using tarnok::raw::doc_row;

// The arguments of one addfromelement call, held as owned strings because the engine receives them
// as views. The tekst argument is not kept.
struct added_element
{
    int calcset;
    std::string level, element, item;
    double line;
};

// The calculation engine, noting each element the import hands it before exploding it.
class recording_engine : public tarnok::calc
{
public:
    using tarnok::calc::calc;
    // Notes the call first and then passes it on unchanged, so the import meets the behaviour of
    // the real engine while the test can still see what was asked.
    void addfromelement(int calcset, std::string_view level, std::string_view element,
                        std::string_view item, double line, std::string_view tekst) override
    {
        calls.push_back(
            {calcset, std::string(level), std::string(element), std::string(item), line});
        tarnok::calc::addfromelement(calcset, level, element, item, line, tekst);
    }
    // Grows over every import of a test, since calc() builds a single engine; a count such as
    // calls.size() covers all of them together.
    std::vector<added_element> calls;
};

// A record of the bill file: fields at their columns.
std::string svh(std::initializer_list<std::pair<int, std::string>> fields)
{
    // Columns count from 1 and must be given in rising order. Each field pads the line with blanks
    // up to its column, or cuts off what an earlier field wrote past it: with {1, "C"} and {14,
    // "T100"} twelve blanks follow the C. A lower column given later would drop everything from
    // there on.
    std::string line;
    for (const auto& [column, value] : fields) {
        if (static_cast<long>(line.size()) < column - 1)
            line += std::string(static_cast<std::size_t>(column - 1) - line.size(), ' ');
        line = line.substr(0, static_cast<std::size_t>(column - 1)) + value;
    }
    return line;
}

std::string d_record(const std::string& main, const std::string& pos, const std::string& content,
                     const std::string& line, const std::string& unit, const std::string& qty,
                     const std::string& tekst, const std::string& first = "",
                     const std::string& other = "")
{
    // An empty first or other becomes one blank, so a record with the default marks is still 89
    // characters long. A tekst of more than 51 characters is cut where column 87 begins.
    return svh({{1, "D"},
                {3, main},
                {9, pos},
                {11, content},
                {13, line},
                {16, unit},
                {21, qty},
                {36, tekst},
                {87, first.empty() ? " " : first},
                {89, other.empty() ? " " : other}});
}

// The import as the document window runs it: on its document, with its calculation
// engine over the data folder's element tables.
class svh_import : public exchange_test
{
protected:
    void SetUp() override
    {
        exchange_test::SetUp();
        copy_shipped_tables(data_, {"_element", "_koppeling", "calcsets"});
        session_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
        session_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
        session_.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
        // The same name as the alias under which the tests open the document and which calc()
        // gives to the engine; the three have to agree.
        host_.alias = "WERK";
        settings_.data_folder = data_;
    }
    void TearDown() override
    {
        // The engine was constructed on *locals_ and *lookup_, so it goes before them, and all
        // three go before the base fixture tears down.
        engine_.reset();
        lookup_.reset();
        locals_.reset();
        exchange_test::TearDown();
    }
    recording_engine& calc()
    {
        // Built on first use, because the document table has to be open by then. A test may
        // therefore put its own WERK in place before its first import; later calls return the same
        // engine.
        if (!engine_) {
            if (!session_.used("WERK")) from_template("dbstk", "WERK");
            locals_ =
                std::make_unique<tarnok::locals>(session_, host_, tarnok::document_settings{});
            lookup_ = std::make_unique<tarnok::data>(session_, data_);
            engine_ = std::make_unique<recording_engine>(session_, "WERK", *locals_, *lookup_,
                                                         settings_);
        }
        return *engine_;
    }
    bool import(const std::vector<std::string>& lines)
    {
        const fs::path file = path("rekening.svh");
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        write_bytes(file, bytes);
        // A WERK that the test has already opened is kept; otherwise an empty document is made
        // from the dbstk template.
        if (!session_.used("WERK")) from_template("dbstk", "WERK");
        // The shared catalogue of the active document is that of 2010.
        if (!session_.used("cat")) session_.open(data_ / "cat2010.dbf", "cat");
        // Fetched before WERK is selected, as building the engine may open tables; the import then
        // starts with the document as the selected table.
        recording_engine& engine = calc();
        session_.select("WERK");
        return tarnok::raw::imp_isis(context(), file, path("WERK"), engine, calculated);
    }
    std::vector<doc_row> items()
    {
        auto& t = session_.select("WERK");
        t.set_order("zp1");
        // Keeps part 23, the items and their headings, and drops rows with a blank key. The order
        // zp1 set above decides the sequence of the rows.
        return tarnok::raw::read_rows(t, [](const doc_row& r) {
            return r.bestekdeel == "23" && !text::alltrim(r.indicatief).empty();
        });
    }
    std::optional<doc_row> row(const std::string& key, double line)
    {
        const auto all = items();
        for (const auto& r : all)
            if (r.indicatief == key && r.regelnr == line) return r;
        return std::nullopt;
    }
    tarnok::fixed_document_host host_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<tarnok::data> lookup_;
    tarnok::calc_settings settings_;
    std::unique_ptr<recording_engine> engine_;
    bool calculated = false;
};

TEST_F(svh_import, HeaderIsCheckedAsFarAsItsTextReaches)
{
    EXPECT_TRUE(import({"#versie: 3 van 2009", "H 22  Grondwerk"}));
    session_.close("WERK");
    // The refusal below asks a question, so its answer has to be queued before the import runs.
    prompter_.answer(ui::button::ok);
    from_template("dbstk", "WERK");
    const auto before = tarnok::raw::read_rows(session_.select("WERK")).size();
    // Another version number is refused with one message, and the row count taken before shows
    // that the document gains no rows. Above, text following the "3" did no harm.
    EXPECT_FALSE(import({"#versie: 2", "H 22  Grondwerk"}));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].title, "Inlezen SVH-bestand");
    EXPECT_EQ(tarnok::raw::read_rows(session_.select("WERK")).size(), before);
}

TEST_F(svh_import, HeadingsItemsAndLines)
{
    // Item numbers follow from the H and B records. After H 22 the first item is 220010, and its
    // position code makes the rest of the key: position "00" gives 22001000, "10" gives 22001010.
    // A B record sets the number itself, here 220011 and 220012. The quantity "125.50abc" is read
    // as far as it is a number, 125.5.
    ASSERT_TRUE(import({
        "#versie: 3",
        d_record("711010", "00", "00", "01", "m3", "1", "voor elke kop"), // no item yet
        "",
        "h 99  kleine letter",
        svh({{1, "H"}, {3, "22"}, {9, "Grondwerk"}}),
        d_record("711010", "00", "00", "00", "m3", "125.50", "Ontgraven"),
        d_record("711010", "00", "00", "01", "m3", "125.50abc", "Ontgraven van grond", "N"),
        d_record("711010", "10", "01", "01", "", "0", "klei"),
        svh({{1, "B"}, {3, "220011"}}),
        d_record("711010", "00", "00", "00", "", "0", "Vervolgpost"),
        d_record("711010", "00", "00", "01", "", "0", "Vervolgpost"),
        svh({{1, "B"}, {3, "220012"}}),
        d_record("711010", "00", "00", "00", "m3", "4", "Vervolgpost met hoeveelheid"),
        d_record("711010", "00", "00", "01", "m3", "4", "Vervolgpost met hoeveelheid"),
        svh({{1, "H"}, {3, "22"}, {9, "Nog eens grondwerk"}}),
        d_record("721010", "12", "03", "01", "", "0", "betonstenen", "", "T"),
    }));
    // One pair of heading rows for group 22; lower-case and blank records skipped.
    ASSERT_TRUE(row("22    00", 0));
    ASSERT_TRUE(row("22    00", 1));
    EXPECT_EQ(text::rtrim(row("22    00", 1)->tekst), "Grondwerk");
    EXPECT_EQ(row("22    00", 1)->hoofdcode.substr(0, 6), "000000");
    EXPECT_FALSE(row("99    00", 0));
    EXPECT_FALSE(row("220010", 1)); // the line before any heading is left out

    const auto first = row("22001000", 1);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->hoeveelhd, 125.5);
    EXPECT_EQ(first->code_hvh, "N");
    EXPECT_EQ(row("22001000", 0)->code_hvh, "N"); // row 0 takes the code
    // The catalogue line's fill-in field "{.....}" marked around the file's value.
    EXPECT_EQ(text::rtrim(first->tekst), text::padr("Ontgraven van grond", 51) + "{     }");
    // The catalogue's fill-in braces merged into the file's text; code_aanw and muteer.
    EXPECT_EQ(text::rtrim(row("22001010", 1)->tekst), "klei");
    EXPECT_EQ(row("22001010", 1)->code_hvh, "L");
    EXPECT_EQ(row("22001010", 1)->aard_regel, "0");

    // Sub-items: no quantity, no code; with a quantity "I", also on row 0.
    EXPECT_EQ(row("22001100", 1)->code_hvh, "");
    // Item 220012 differs from 220011 in having the unit m3 and quantity 4, which is what brings
    // the "I".
    EXPECT_EQ(row("22001200", 1)->code_hvh, "I");
    EXPECT_EQ(row("22001200", 0)->code_hvh, "I");

    // The second heading of group 22 adds no rows and numbers on after the last item.
    const auto next = row("22002212", 1); // 220012 + 10
    ASSERT_TRUE(next);
    // The catalogue line begins with "{": the text moves one place to the right.
    EXPECT_EQ(text::rtrim(next->tekst), "{beton}tenen");
    EXPECT_EQ(next->code_hvh, "T");
}

TEST_F(svh_import, AShortGroupContinuesALongerOneThatBeginsWithIt)
{
    // Item 221000 already in the document, inserted from the catalogue.
    from_template("dbstk", "WERK");
    // Closed while insert_from_catalogue works on the file by its path, then opened again under
    // the alias import() looks for, so that import() does not start from the template.
    session_.close("WERK");
    ASSERT_TRUE(insert_from_catalogue(path("WERK.dbf"), data_, {{"221000", "711010"}}));
    session_.open(path("WERK.dbf"), "WERK", {.mode = xbase::open_mode::exclusive});
    ASSERT_TRUE(import({"#versie: 3", svh({{1, "H"}, {3, "22"}, {9, "Grondwerk"}}),
                        d_record("711010", "00", "00", "02", "m3", "2", "nieuw")}));
    EXPECT_FALSE(row("22    00", 0)); // found: no heading rows
    // k is "2210": the walk over its rows ends at 221000, so the next item is 221010.
    ASSERT_TRUE(row("22101000", 2));
    EXPECT_EQ(text::rtrim(row("22101000", 2)->tekst), "nieuw");
}

TEST_F(svh_import, ElementsGoThroughTheCalculationEngine)
{
    // The element before any heading or item number is not handed on, so two calls remain of three
    // C records. The blanks around W100 are trimmed. After H 31 the element goes to 310010
    // although no D record has made that item; after the B record it goes to 310020.
    ASSERT_TRUE(import({"#versie: 3", svh({{1, "C"}, {14, "VOOR-KOP"}}),
                        svh({{1, "H"}, {3, "31"}, {9, "Verharding"}}),
                        svh({{1, "C"}, {14, "  W100     "}}), svh({{1, "B"}, {3, "310020"}}),
                        svh({{1, "C"}, {14, "T100"}})}));
    EXPECT_TRUE(calculated);
    // calc() returns the engine the import has just used, with its notes.
    const auto& calls = calc().calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].element, "W100");
    EXPECT_EQ(calls[0].item, "310010"); // six digits after an "H"
    EXPECT_EQ(calls[0].calcset, 0);
    EXPECT_EQ(calls[0].level, "01");
    EXPECT_EQ(calls[0].line, -99);
    EXPECT_EQ(calls[1].element, "T100");
    EXPECT_EQ(calls[1].item, "310020");
}

TEST_F(svh_import, CursorRecordAndTheCatalogueAlias)
{
    ASSERT_TRUE(import({"#versie: 3", svh({{1, "B"}, {3, "220010"}}),
                        d_record("711010", "00", "00", "01", "m3", "2", "post")}));
    auto cursor = tarnok::raw::find_setting(session_.select("WERK"), "01", "10");
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hoeveelhd, 1);
    EXPECT_TRUE(tarnok::raw::find_setting(session_.select("WERK"), "01", "20"));
    EXPECT_EQ(session_.get("cat").path().filename(), "cat2010.dbf");
    // A second import keeps the cursor record as it is.
    auto& t = session_.select("WERK");
    // Puts a recognisable code in the cursor record, so that a second import writing the record
    // anew would show.
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("bestekdeel").as_string() == "01" &&
            text::rtrim(t.get("indicatief").as_string()) == "10")
            t.set("hoofdcode", xbase::value("    42"));
    ASSERT_TRUE(import({"#versie: 3", svh({{1, "B"}, {3, "220020"}}),
                        d_record("711010", "00", "00", "01", "m3", "2", "post")}));
    EXPECT_EQ(
        tarnok::raw::find_setting(session_.select("WERK"), "01", "10")->hoofdcode.substr(0, 6),
        "    42");
}

} // namespace

namespace {

// With the calculation engine itself, an element record of the bill puts the element's
// work package under the item of the imported table.
class svh_import_engine : public svh_import
{
};

TEST_F(svh_import_engine, an_element_is_exploded_under_its_item_in_import_mode)
{
    // The object is still a recording_engine, which passes each call on, so the element is really
    // exploded here. Calling calc() first also opens WERK from the template, which the code below
    // relies on.
    tarnok::calc& engine = calc();
    const fs::path file = path("rekening.svh");
    write_bytes(file, "#versie: 3\r\n" + svh({{1, "H"}, {3, "31"}, {9, "Verharding"}}) + "\r\n" +
                          svh({{1, "B"}, {3, "310020"}}) + "\r\n" +
                          d_record("310000", "00", "00", " 0", "m3", "10", "Ontgraven") + "\r\n" +
                          d_record("310000", "00", "00", " 1", "m3", "10", "Ontgraven") + "\r\n" +
                          svh({{1, "C"}, {14, "W100"}}) + "\r\n");
    if (!session_.used("cat")) session_.open(data_ / "cat2010.dbf", "cat");
    session_.select("WERK");
    bool calculated = false;
    ASSERT_TRUE(tarnok::raw::imp_isis(context(), file, path("WERK"), engine, calculated));
    EXPECT_TRUE(calculated);
    std::vector<std::string> lines;
    xbase::table& t = session_.get("WERK");
    // Calculation rows carry the item number followed by "CC". Each is reduced to line kind, work
    // package and main code, joined by colons.
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "310020CC")
            lines.push_back(text::rtrim(t.get("aard_regel").as_string()) + ":" +
                            text::rtrim(t.get("wpakket").as_string()) + ":" +
                            text::rtrim(t.get("hoofdcode").as_string()));
    // Sorted so that the test does not depend on the order of the rows. A colon sorts before "W",
    // which puts the package's own row, "W:W100:", after its two lines T100 and T200.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{":W100:T100", ":W100:T200", "W:W100:"}));
}

} // namespace

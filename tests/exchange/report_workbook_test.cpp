// Reports as workbooks: the recorded cells of a print job grouped into sheets, rows and
// columns of an XML spreadsheet, read back as a spreadsheet program reads it; and the file
// written beside others, on the clipboard and opened.

#include "../needed_tool.h"
#include "exchange/report_workbook.h"

#include "platform/office/spreadsheet_app.h"
#include "platform/xml/document.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarnok::report_cell;

// Makes recorded print cells by hand, turns them into a workbook and compares what can be read
// from it. The cells from at() go through report_workbook, and read_back() flattens the resulting
// XML into lines that one vector comparison can check. The report_file tests go through
// report2excelxml instead, with the clipboard, the opening and the messages replaced by recorders
// in the fixture. The last test writes a file and lets LibreOffice Calc answer for its sheets and
// cells.
report_cell at(std::string sheet, int page, double y, int column, std::string value,
               std::string type = "row")
{
    report_cell c;
    c.tab_name = std::move(sheet);
    c.page = page;
    c.ypos = y;
    c.xkolom = column;
    c.value = std::move(value);
    c.type = std::move(type);
    return c;
}

// Finds an attribute with or without the "ss:" prefix. One that is absent gives "?", so it shows
// up as a difference in the compared line instead of stopping the reading.
std::string attr(const xml::node& n, const char* name)
{
    for (const auto& [k, v] : n.attributes())
        if (k == name || k == std::string("ss:") + name) return v;
    return "?";
}

// Each sheet as its name, then its columns ("col 2=40") and rows ("2 text String Ontgraven",
// "-" for an empty row).
std::vector<std::string> read_back(const std::string& workbook)
{
    std::vector<std::string> out;
    const xml::document d = xml::document::parse_text(workbook);
    for (const xml::node& ws : d.root().elements("Worksheet")) {
        out.push_back("[" + attr(ws, "Name") + "]");
        const auto table = ws.child("Table");
        // A sheet without a table still leaves its name in the result.
        if (!table) continue;
        for (const xml::node& c : table->elements("Column"))
            out.push_back("col " + attr(c, "Index") + "=" + attr(c, "Width"));
        for (const xml::node& r : table->elements("Row")) {
            std::string line;
            for (const xml::node& c : r.elements("Cell")) {
                const auto data = c.child("Data");
                if (!line.empty()) line += " | ";
                line += attr(c, "Index") + " " + attr(c, "StyleID") + " " +
                        (data ? attr(*data, "Type") + " " + data->text() : "?");
            }
            out.push_back(line.empty() ? "-" : line);
        }
    }
    return out;
}

// Measures a text in whole characters so that column widths can be worked out by hand. In UTF-8
// the bytes after the first of a character have 10 as their top bits and are not counted: "ë" is
// C3 AB, of which only C3 counts, giving 10 and not 20.
int ten_per_character(std::string_view s)
{
    int characters = 0;
    for (const char c : s)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters * 10;
}

// Two sheets over three pages: headings of later pages left out, texts of one column and
// row joined, numbers with a comma as plain numbers (no thousands points), fonts as
// styles, a gap kept, column 100 and higher left out, markup characters and "ë" in names
// and texts.
TEST(report_workbook, cells_of_two_sheets_over_three_pages)
{
    // 301 twips below the row before it: a gap.
    report_cell bold = at("Bestek", 1, 1001, 4, "1.250,00");
    // A bold amount must come back as number00bold with the value 1250.00: the point for thousands
    // goes and the comma becomes a point.
    bold.fontbold = true;
    report_cell under = at("Bestek", 1, 1001, 5, "Totaal");
    under.fontunderline = true;
    const std::string odd = "A<&\"ë";
    // "1.234" has no comma and "12,5 m" ends in a letter, so both stay text, while "-12,5" becomes
    // a number. Column 0 gives no cell, just as column 100 does. On page 2 the heights start
    // again, and 800 and 810 are two rows with no gap between them.
    const std::vector<report_cell> cells = {
        at("Bestek", 1, 500, 1, "Postnr", "kopregels"),
        at("Bestek", 1, 500, 2, "  OMSCHRIJVING", "kopregels"),
        at("Bestek", 1, 700, 1, "100010"),
        at("Bestek", 1, 700, 2, "Ontgraven"),
        at("Bestek", 1, 700, 2, "en afvoeren  "),
        at("Bestek", 1, 700, 2, "van grond"),
        at("Bestek", 1, 700, 3, "12,50"),
        at("Bestek", 1, 700, 4, "1.234"),
        at("Bestek", 1, 700, 5, "12,5 m"),
        at("Bestek", 1, 700, 100, "beyond the columns"),
        bold,
        under,
        at("Bestek", 2, 500, 1, "Postnr", "kopregels"),
        at("Bestek", 2, 800, 1, "100020"),
        at("Bestek", 2, 800, 2, "x < y & z"),
        at("Bestek", 2, 810, 3, "-12,5"),
        at(odd, 3, 600, 0, "only announces the sheet"),
        at(odd, 3, 700, 1, odd),
    };
    const std::string workbook = tarnok::report_workbook(cells, ten_per_character);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the text begins with these two lines.
    EXPECT_EQ(workbook.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                             "<?mso-application progid=\"Excel.Sheet\"?>",
                             0),
              0u);
    // The sheets come in order of name, not of printing: "A<&..." was recorded last and stands
    // first. The widths are the longest text plus 10: "Postnr" gives 60 + 10 = 70, and column 4 is
    // measured on "1250.00", 70 + 10 = 80. The joined text in column 2 has 31 characters, which
    // would make 320, and is held at 200.
    EXPECT_EQ(read_back(workbook),
              (std::vector<std::string>{
                  "[A<&\"ë]",
                  "col 1=60",
                  "1 text String A<&\"ë",
                  "[Bestek]",
                  "col 1=70",
                  "col 2=200",
                  "col 3=60",
                  "col 4=80",
                  "col 5=70",
                  "1 heading String Postnr | 2 headingc String OMSCHRIJVING",
                  "1 text String 100010 | 2 text String Ontgraven en afvoeren van grond | 3 "
                  "number00 Number 12.50 | 4 text String 1.234 | 5 text String 12,5 m",
                  "-",
                  "4 number00bold Number 1250.00 | 5 textunder String Totaal",
                  "1 text String 100020 | 2 text String x < y & z",
                  "3 number00 Number -12.5",
              }));
}

TEST(report_workbook, a_report_without_cells_has_the_styles_and_no_sheet)
{
    const std::string workbook = tarnok::report_workbook({}, ten_per_character);
    const xml::document d = xml::document::parse_text(workbook);
    EXPECT_TRUE(d.root().elements("Worksheet").empty());
    const auto styles = d.root().child("Styles");
    // The styles are dereferenced below, so their absence has to end the test here.
    ASSERT_TRUE(styles);
    std::vector<std::string> ids;
    for (const xml::node& s : styles->elements("Style"))
        ids.push_back(attr(s, "ID"));
    EXPECT_EQ(ids, (std::vector<std::string>{"heading", "headingc", "kopregels", "text",
                                             "textbold", "textunder", "currency", "number",
                                             "number00", "number00bold", "date"}));
}

// Records what an export does outside its file. The records belong to the fixture and not to the
// env, so they add up over the exports of one test.
class report_file : public ::testing::Test
{
protected:
    tarnok::report_workbook_env env()
    {
        tarnok::report_workbook_env e;
        e.temp_folder = dir_.path().toStdString();
        e.text_width = ten_per_character;
        e.clipboard = [this](const std::string& t) { clipboard_ = t; };
        e.open_spreadsheet = [this](const fs::path& f) {
            opened_.push_back(f);
            // Read when the file is opened, not when the env is made. False tells the export that
            // no spreadsheet program took the file.
            return program_;
        };
        e.tell = [this](const std::string& t) { told_.push_back(t); };
        return e;
    }
    QTemporaryDir dir_;
    std::string clipboard_;
    std::vector<fs::path> opened_;
    std::vector<std::string> told_;
    bool program_ = true;
};

TEST_F(report_file, written_under_a_new_name_on_the_clipboard_and_opened)
{
    tarnok::report_cells cells;
    cells.rows = {at("Staat", 1, 100, 1, "tekst")};
    const auto first = tarnok::report2excelxml(cells, env());
    const auto second = tarnok::report2excelxml(cells, env());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "a second export never overwrites the first";
    EXPECT_EQ(first->parent_path(), fs::path(dir_.path().toStdString()));
    EXPECT_EQ(first->extension(), ".xml");
    EXPECT_EQ(first->stem().string().size(), 8u);
    // Opened in binary mode so that line ends are not translated and the bytes can be compared
    // with the clipboard text.
    std::ifstream in(*first, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    // By now the clipboard holds the text of the second export. It equals the first file because
    // both were made from the same cells.
    EXPECT_EQ(written, clipboard_);
    EXPECT_EQ(opened_, (std::vector<fs::path>{*first, *second}));
    EXPECT_TRUE(told_.empty());

    program_ = false;
    const auto third = tarnok::report2excelxml(cells, env());
    // Finding no program is not a failure of the export: the path is still returned, and the
    // message names it.
    ASSERT_TRUE(third);
    EXPECT_EQ(told_, std::vector<std::string>{"Er is geen rekenbladprogramma gevonden. Het "
                                              "rekenblad staat op het klembord en in " +
                                              third->string()});
}

TEST_F(report_file, a_file_that_cannot_be_made_is_said)
{
    tarnok::report_workbook_env e = env();
    // Nobody makes this folder, so creating a file in it must fail.
    e.temp_folder /= "missing";
    EXPECT_FALSE(tarnok::report2excelxml({}, e));
    ASSERT_EQ(told_.size(), 1u);
    // The file name in the middle is generated by the export, so only the start and the end of the
    // message can be compared.
    EXPECT_EQ(told_[0].rfind("Het bestand " + e.temp_folder.string() + "/", 0), 0u) << told_[0];
    EXPECT_TRUE(told_[0].ends_with(".xml kan niet worden aangemaakt.")) << told_[0];
    EXPECT_TRUE(opened_.empty());
}

// The workbook as a spreadsheet program reads it: LibreOffice Calc opens the written file
// and answers its sheets and cells. Skipped where LibreOffice is not installed.
TEST(report_workbook_in_calc, two_sheets_over_three_pages_read_as_their_cells)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    office::calc_options options = office::installed_calc({}, root);
    options.script = SPREADSHEET_SCRIPT;
    office::calc_spreadsheet_app app(options);
    if (!app.installed()) {
        SKIP_WITHOUT("LibreOffice Calc");
    }

    const std::string odd = "A<&\"ë";
    const std::vector<report_cell> cells = {
        at("Bestek", 1, 500, 1, "Postnr", "kopregels"),
        at("Bestek", 1, 700, 1, "100010"),
        at("Bestek", 1, 700, 2, "Ontgraven"),
        at("Bestek", 1, 700, 2, "en afvoeren"),
        at("Bestek", 1, 700, 3, "12,50"),
        at("Bestek", 1, 1001, 3, "1.250,00"),
        at("Bestek", 2, 800, 1, "100020"),
        at("Bestek", 2, 800, 2, "x < y & z"),
        at(odd, 3, 700, 1, odd),
        at(odd, 3, 700, 2, "ë & \"aanhalingstekens\""),
    };
    const fs::path file = root / "rapport.xml";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Calc opens it. The widths are just bytes times 7, since this test does not look at
    // them.
    std::ofstream(file, std::ios::binary)
        << tarnok::report_workbook(cells, [](std::string_view s) { return int(s.size()) * 7; });

    // Calls on the batch only queue steps and return their numbers; the answers come with
    // app.run(). A sheet selected here holds for the value steps queued after it.
    office::spreadsheet_batch read(file, true);
    const auto sheets = read.sheets();
    std::vector<std::pair<std::size_t, std::string>> texts;
    std::vector<std::pair<std::size_t, double>> numbers;
    read.select_sheet("Bestek");
    texts.push_back({read.value("A1"), "Postnr"});
    texts.push_back({read.value("A2"), "100010"});
    texts.push_back({read.value("B2"), "Ontgraven en afvoeren"});
    numbers.push_back({read.value("C2"), 12.5});
    // The heading is row 1 and height 700 is row 2. The jump of 301 to 1001 leaves row 3 empty, so
    // 1.250,00 is found in C4 and page 2 goes on in row 5.
    const auto gap = read.value("A3");
    numbers.push_back({read.value("C4"), 1250});
    texts.push_back({read.value("A5"), "100020"});
    texts.push_back({read.value("B5"), "x < y & z"});
    read.select_sheet(odd);
    texts.push_back({read.value("A1"), odd});
    texts.push_back({read.value("B1"), "ë & \"aanhalingstekens\""});
    const office::batch_answer answer = app.run(read);
    ASSERT_TRUE(answer.ok()) << answer.error;
    // The step numbers kept above are used as indexes into the answer, so there must be one answer
    // for each queued step.
    ASSERT_EQ(answer.steps.size(), read.size());
    for (const auto& s : answer.steps)
        EXPECT_TRUE(s.ok()) << s.error;
    const auto& shown = answer.steps[sheets].sheets;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, odd);
    EXPECT_EQ(shown[1].name, "Bestek");
    for (const auto& [step, want] : texts) {
        // Gives null when the cell holds another type, so a text that came in as a number fails
        // the check instead of throwing.
        const std::string* got = std::get_if<std::string>(&answer.steps[step].value);
        EXPECT_TRUE(got && *got == want) << want;
    }
    for (const auto& [step, want] : numbers) {
        // Both 12.5 and 1250 are exact as doubles, so they can be compared without a tolerance.
        // The -1 is only printed when the cell held no number.
        const double* got = std::get_if<double>(&answer.steps[step].value);
        EXPECT_TRUE(got && *got == want) << want << " " << (got ? *got : -1);
    }
    EXPECT_TRUE(std::holds_alternative<std::monostate>(answer.steps[gap].value))
        << "the gap row stays empty";
}

} // namespace

// The .xls sheet reader on workbooks LibreOffice saves, and on Excel 95 workbooks Gnumeric
// saves (LibreOffice reads that format but no longer writes it): every cell as freexl, a
// reader no one here wrote, gives it (numbers, shared strings over CONTINUE records, texts in
// the code page, dates and times as text), formulas by their stored values, sheets by name;
// a workbook stream cut or damaged anywhere is refused with the reader's message, never read
// past.
#include "../../needed_tool.h"
#include "platform/office/document_converter.h"
#include "platform/office/workbook_reader.h"

#include "tests/bounded_child.h"
#include "tests/platform/office/named_workbook.h"
#include "tests/platform/office/xls_records.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

using grid = std::vector<std::vector<std::string>>;

std::string number_text(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "n:%.17g", v);
    return text;
}

grid grid_of(const office::sheet& s)
{
    grid out;
    for (const auto& row : s.rows) {
        out.emplace_back();
        for (const office::sheet_cell& c : row)
            out.back().push_back(c.empty     ? std::string()
                                 : c.is_text ? (c.is_error ? "e:" : "t:") + c.text
                                             : number_text(c.number));
    }
    return out;
}

// Every sheet of the workbook by its name, as freexl reads it.
std::map<std::string, grid> freexl_sheets(const fs::path& file)
{
    std::map<std::string, grid> out;
    const void* h = nullptr;
    if (freexl_open(file.c_str(), &h) != FREEXL_OK) return out;
    unsigned int count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(h, i, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(h, i) != FREEXL_OK ||
            freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK)
            break;
        grid& g = out[name];
        for (unsigned int r = 0; r < rows; ++r) {
            g.emplace_back();
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                freexl_get_cell_value(h, r, c, &v);
                switch (v.type) {
                case FREEXL_CELL_INT:
                    g.back().push_back(number_text(v.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    g.back().push_back(number_text(v.value.double_value));
                    break;
                case FREEXL_CELL_NULL:
                    g.back().emplace_back();
                    break;
                default:
                    g.back().push_back(std::string("t:") + v.value.text_value);
                }
            }
        }
    }
    freexl_close(h);
    return out;
}

std::string cells(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += p;
    return out;
}

std::string cell(const std::string& at, const std::string& value, const std::string& extra = {})
{
    return "<c r=\"" + at + "\"" + extra + "><v>" + value + "</v></c>";
}

// Number formats for the dates: the built-in date and time, and two of the workbook's own.
const std::string styles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd\ hh:mm:ss"/>)"
    R"(<numFmt numFmtId="165" formatCode="d\ mmmm\ yyyy"/></numFmts>)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Arial"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill>)"
    R"(<patternFill patternType="gray125"/></fill></fills><borders count="1"><border/>)"
    R"(</borders><cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="6"><xf/>)"
    R"(<xf applyFont="1"/><xf numFmtId="14" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="21" applyNumberFormat="1"/><xf numFmtId="164" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="165" applyNumberFormat="1"/></cellXfs></styleSheet>)";

// `strings` shared strings in the sheet "Teksten": many take CONTINUE records.
office_test::workbook_parts workbook(int strings)
{
    office_test::workbook_parts w;
    // Small integers (RK, several in a row as MULRK), hundredths, doubles.
    w.sheets.push_back(
        {"Getallen", "<row r=\"1\">" +
                         cells({cell("A1", "1"), cell("B1", "2"), cell("C1", "3"),
                                cell("D1", "-7"), cell("E1", "536870911")}) +
                         "</row><row r=\"2\">" +
                         cells({cell("A2", "12.5"), cell("B2", "0.01"), cell("C2", "1234567.891"),
                                cell("D2", "-0.25"), cell("E2", "1E+15")}) +
                         "</row><row r=\"3\">" +
                         cells({cell("C3", "1073741824"), cell("D3", "123.45")}) +
                         "</row><row r=\"6\">" + cell("F6", "5") + "</row>"});
    // Shared strings of one byte and of two a character; many go on past one record into
    // CONTINUE records, some split over them.
    std::string rows;
    for (int i = 0; i < strings; ++i) {
        const std::string n = std::to_string(i);
        w.shared.push_back("post " + n + " graven en afvoeren van grond");
        if (i % 7 == 0) w.shared.push_back("één € " + n + " straatwerk ‘herstraten’ 中");
        rows +=
            "<row r=\"" + std::to_string(i + 1) + "\">" +
            cell("A" + std::to_string(i + 1), std::to_string(w.shared.size() - 1), " t=\"s\"") +
            "</row>";
    }
    if (strings > 100)
        w.shared.push_back(std::string(9000, 'x') + "ë" + std::string(9000, 'y'));
    else
        w.shared.push_back("laatste");
    const std::string last = std::to_string(strings + 1);
    rows += "<row r=\"" + last + "\">" +
            cell("B" + last, std::to_string(w.shared.size() - 1), " t=\"s\"") + "</row>";
    w.sheets.push_back({"Teksten", rows});
    // Dates, times and both, in the built-in formats and the workbook's own.
    w.sheets.push_back(
        {"Datums",
         "<row r=\"1\">" +
             cells({cell("A1", "45352", " s=\"2\""), cell("B1", "1", " s=\"2\""),
                    cell("C1", "60", " s=\"2\""), cell("D1", "61", " s=\"2\""),
                    cell("E1", "2958465", " s=\"2\""), cell("F1", "45352.9999", " s=\"2\"")}) +
             "</row><row r=\"2\">" +
             cells({cell("A2", "0.5208333333333334", " s=\"3\""),
                    cell("B2", "45352.75", " s=\"4\""), cell("C2", "36526", " s=\"5\""),
                    cell("D2", "0.99999", " s=\"3\""), cell("E2", "45000", " s=\"4\"")}) +
             "</row>" + [] {
                 // Days and times all over the calendar, each as date, time and both.
                 std::string rows;
                 for (int i = 0; i < 300; ++i) {
                     const std::string r = std::to_string(i + 3);
                     char serial[32];
                     std::snprintf(serial, sizeof serial, "%.6f", i * 9859.0 / 3 + i % 17 / 17.0);
                     rows += "<row r=\"" + r + "\">" + cell("A" + r, serial, " s=\"2\"") +
                             cell("B" + r, serial, " s=\"3\"") +
                             cell("C" + r, serial, " s=\"4\"") + "</row>";
                 }
                 return rows;
             }()});
    w.sheets.push_back({"Leeg", ""});
    w.sheets.push_back({"Verborgen", "<row r=\"2\">" + cell("B2", "7") + "</row>", "hidden"});
    w.sheets.push_back(
        {"Formules", "<row r=\"1\">" +
                         cells({cell("A1", "21"), "<c r=\"B1\"><f>A1*2</f><v>42</v></c>",
                                "<c r=\"C1\" t=\"str\"><f>A1&amp;\"x\"</f><v>21x</v></c>",
                                "<c r=\"D1\" t=\"b\"><f>A1&gt;1</f><v>1</v></c>",
                                "<c r=\"E1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>",
                                "<c r=\"F1\"><f>A1/2</f><v>10.5</v></c>"}) +
                         "</row><row r=\"2\"><c r=\"A2\" s=\"2\"><f>A1+45331</f><v>45352</v></c>"
                         "<c r=\"B2\" t=\"str\"><f>REPT(\"ab\",3000)</f><v>" +
                         [] {
                             std::string t;
                             for (int i = 0; i < 3000; ++i)
                                 t += "ab";
                             return t;
                         }() +
                         "</v></c></row><row r=\"3\">" +
                         cells({cell("A3", "1", " t=\"b\""), cell("B3", "0", " t=\"b\"")}) +
                         "</row>"});
    return w;
}

class xls_sheet : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (office::soffice_program().empty()) return;
        dir_ = std::make_unique<QTemporaryDir>();
        xls_ = saved(workbook(40), "werkmap");
        long_xls_ = saved(workbook(1500), "lang");
        xls_1904_ = saved(workbook(40), "werkmap1904", true);
        xls95_ = saved_95(workbook(40), "werkmap95");
    }
    static fs::path ssconvert()
    {
        return QStandardPaths::findExecutable("ssconvert").toStdString();
    }
    // The workbook saved by Gnumeric as Excel 95 (BIFF7), from the same .xlsx.
    static fs::path saved_95(const office_test::workbook_parts& w, const std::string& stem)
    {
        if (ssconvert().empty()) return {};
        auto members = office_test::members_of(w);
        for (auto& [name, data] : members)
            if (name == "xl/styles.xml") data = styles;
        const fs::path xlsx = folder() / (stem + ".xlsx"), xls = folder() / (stem + ".xls");
        if (!office_test::write_members(xlsx, members)) return {};
        QProcess p;
        p.start(QString::fromStdString(ssconvert().string()),
                {"-T", "Gnumeric_Excel:excel_biff7", QString::fromStdString(xlsx.string()),
                 QString::fromStdString(xls.string())});
        if (!p.waitForFinished(120000) || p.exitCode() != 0 || !fs::exists(xls)) return {};
        return xls;
    }
    // The workbook saved by LibreOffice as .xls, from an .xlsx written here.
    // In the date system from 1904 where `from_1904`.
    static fs::path saved(const office_test::workbook_parts& w, const std::string& stem,
                          bool from_1904 = false)
    {
        auto members = office_test::members_of(w);
        for (auto& [name, data] : members) {
            if (name == "xl/styles.xml") data = styles;
            if (name == "xl/workbook.xml" && from_1904)
                data.insert(data.find("<sheets>"), "<workbookPr date1904=\"1\"/>");
        }
        const fs::path xlsx = folder() / (stem + ".xlsx");
        if (!office_test::write_members(xlsx, members)) return {};
        std::string error;
        return office::convert_document(xlsx, "xls", folder() / "xls", &error)
            .value_or(fs::path());
    }
    static void TearDownTestSuite() { dir_.reset(); }
    void SetUp() override
    {
        if (office::soffice_program().empty()) {
            // The fixtures are LibreOffice's own save: without it nothing here is shown.
            SKIP_WITHOUT("LibreOffice");
        }
        ASSERT_FALSE(xls_.empty() || long_xls_.empty() || xls_1904_.empty())
            << "LibreOffice saved no .xls";
    }
    static fs::path folder() { return fs::path(dir_->path().toStdString()); }
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline fs::path xls_, long_xls_, xls_1904_, xls95_;
};

std::optional<grid> read(const fs::path& file, const std::string& name, std::string* why)
{
    const auto s = office::read_sheet(file, name, why);
    if (!s) return std::nullopt;
    return grid_of(*s);
}

} // namespace

TEST_F(xls_sheet, every_cell_reads_as_freexl_reads_it)
{
    for (const fs::path& file : {xls_, xls_1904_}) {
        const auto theirs = freexl_sheets(file);
        ASSERT_EQ(theirs.size(), 6u) << "freexl could not read " << file;
        for (const char* name : {"Getallen", "Teksten", "Datums", "Leeg", "Verborgen"}) {
            SCOPED_TRACE(file.filename().string() + " " + name);
            std::string why;
            const auto ours = read(file, name, &why);
            ASSERT_TRUE(ours) << why;
            EXPECT_EQ(*ours, theirs.at(name));
        }
    }
    // What the file holds, not only what the two readers agree on.
    const auto numbers = read(xls_, "Getallen", nullptr);
    ASSERT_TRUE(numbers && numbers->size() == 6 && numbers->front().size() == 6);
    EXPECT_EQ((*numbers)[0][3], "n:-7");
    EXPECT_EQ((*numbers)[1][1], "n:0.01");
    EXPECT_EQ((*numbers)[1][2], number_text(1234567.891));
    EXPECT_EQ((*numbers)[5][5], "n:5");
    const auto texts = read(xls_, "Teksten", nullptr);
    ASSERT_TRUE(texts && texts->size() == 41);
    EXPECT_EQ((*texts)[35][0], "t:één € 35 straatwerk ‘herstraten’ 中");
    const auto dates = read(xls_, "Datums", nullptr);
    ASSERT_TRUE(dates && dates->size() == 302);
    EXPECT_EQ((*dates)[0][0], "t:2024-03-01");
    EXPECT_EQ((*dates)[1][0], "t:12:30:00");
    EXPECT_EQ((*dates)[1][1], "t:2024-03-01 18:00:00");
    EXPECT_EQ((*dates)[1][2], "t:2000-01-01");
    EXPECT_TRUE(read(xls_, "Leeg", nullptr)->empty());
    EXPECT_EQ(read(xls_, "Verborgen", nullptr)->at(1).at(1), "n:7");
    // The same serial number counted from 1904: 1,462 days later.
    EXPECT_EQ(read(xls_1904_, "Datums", nullptr)->at(0).at(0), "t:2028-03-02");
}

// Excel 95 keeps its texts in the cells, one byte a character in the workbook's code page,
// and its sheet names and number formats so too.
TEST_F(xls_sheet, an_excel_95_workbook_reads_as_freexl_reads_it)
{
    if (xls95_.empty()) {
        SKIP_WITHOUT("Gnumeric (ssconvert)");
    }
    ASSERT_EQ(office_test::le16(office_test::workbook_stream_of(xls95_), 4), 0x0500)
        << "no Excel 95 workbook";
    const auto theirs = freexl_sheets(xls95_);
    ASSERT_EQ(theirs.size(), 6u) << "freexl could not read " << xls95_;
    // freexl takes the workbook's own format "d mmmm yyyy" for a date and time here, and
    // the empty sheet for one empty cell: those two as the same workbook saved for Excel 97.
    for (const char* name : {"Getallen", "Teksten", "Verborgen"}) {
        SCOPED_TRACE(name);
        std::string why;
        const auto ours = read(xls95_, name, &why);
        ASSERT_TRUE(ours) << why;
        EXPECT_EQ(*ours, theirs.at(name));
    }
    // What the file holds, as the same workbook saved for Excel 97 gives it; a formula's
    // text result of more than one record too.
    for (const char* name : {"Getallen", "Datums", "Leeg", "Verborgen", "Formules"}) {
        SCOPED_TRACE(name);
        const auto ours = read(xls95_, name, nullptr);
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours, read(xls_, name, nullptr));
    }
    const auto texts = read(xls95_, "Teksten", nullptr);
    ASSERT_TRUE(texts && texts->size() == 41);
    EXPECT_EQ((*texts)[1][0], "t:post 1 graven en afvoeren van grond");
    // Gnumeric writes the character code page 1252 lacks as "?".
    EXPECT_EQ((*texts)[35][0], "t:één € 35 straatwerk ‘herstraten’ ?");
    EXPECT_EQ((*texts)[40][1], "t:laatste");
    EXPECT_TRUE(read(xls95_, "Leeg", nullptr)->empty());

    std::string why;
    EXPECT_EQ(read(xls95_, "", nullptr), read(xls95_, "Getallen", nullptr));
    EXPECT_FALSE(read(xls95_, "getallen", &why));
    EXPECT_EQ(why, "Het bestand " + xls95_.string() + " heeft geen werkblad getallen.");
}

// An Excel 95 workbook's letters are those of its code page: one that is not known here is
// refused rather than read as other letters.
TEST_F(xls_sheet, an_excel_95_workbook_reads_in_its_code_page)
{
    if (xls95_.empty()) GTEST_SKIP() << "no Excel 95 workbook (see above)";
    const std::string stream = office_test::workbook_stream_of(xls95_);
    std::size_t at = 0;
    for (const auto& [type, data] : office_test::records(stream)) {
        if (type == 0x0042) break;
        at += 4 + data.size();
    }
    ASSERT_LT(at, stream.size()) << "no code page";
    const fs::path file = folder() / "codetabel.xls";
    const auto texts_in = [&](std::uint16_t code_page) -> std::string {
        std::string s = stream;
        s[at + 4] = char(code_page & 0xFF);
        s[at + 5] = char(code_page >> 8);
        if (!office_test::write_compound(file, {{"Book", s}})) return "?";
        std::string why;
        const auto texts = read(file, "Teksten", &why);
        return texts ? texts->at(35).at(0) : why;
    };
    EXPECT_EQ(texts_in(1252), "t:één € 35 straatwerk ‘herstraten’ ?");
    // The same bytes in DOS Latin-1 (850).
    EXPECT_EQ(texts_in(850), "t:ÚÚn Ç 35 straatwerk æherstratenÆ ?");
    for (const std::uint16_t other : {1250, 1251, 10000})
        EXPECT_EQ(texts_in(other),
                  "Het bestand " + file.string() + " is geen leesbaar Excel-bestand.")
            << other;
}

// freexl reads no sheet of a workbook whose shared strings pass one record.
TEST_F(xls_sheet, shared_strings_go_on_over_continue_records)
{
    std::string why;
    const auto texts = read(long_xls_, "Teksten", &why);
    ASSERT_TRUE(texts) << why;
    const office_test::workbook_parts w = workbook(1500);
    ASSERT_EQ(texts->size(), 1501u);
    std::size_t shown = 0;
    for (int i = 0; i < 1500; ++i) {
        shown += i % 7 == 0 ? 2 : 1;
        ASSERT_EQ((*texts)[std::size_t(i)][0], "t:" + w.shared[shown - 1]) << "row " << i + 1;
    }
    EXPECT_EQ((*texts)[1500][1], "t:" + std::string(9000, 'x') + "ë" + std::string(9000, 'y'));
}

TEST_F(xls_sheet, formulas_give_their_stored_values_and_sheets_are_found_by_name)
{
    std::string why;
    const auto formulas = read(xls_, "Formules", &why);
    ASSERT_TRUE(formulas) << why;
    ASSERT_EQ(formulas->size(), 3u);
    EXPECT_EQ(formulas->front(),
              (std::vector<std::string>{"n:21", "n:42", "t:21x", "n:1", "e:#DIV/0!", "n:10.5"}));
    // A formula's number as it is stored, whatever the cell's format; a text result of more
    // than one record.
    EXPECT_EQ((*formulas)[1][0], "n:45352");
    std::string long_text = "t:";
    for (int i = 0; i < 3000; ++i)
        long_text += "ab";
    EXPECT_EQ((*formulas)[1][1], long_text);
    // Logicals, which LibreOffice saves as formulas.
    EXPECT_EQ((*formulas)[2][0], "n:1");
    EXPECT_EQ((*formulas)[2][1], "n:0");

    EXPECT_EQ(read(xls_, "", nullptr), read(xls_, "Getallen", nullptr));
    EXPECT_FALSE(read(xls_, "getallen", &why));
    EXPECT_EQ(why, "Het bestand " + xls_.string() + " heeft geen werkblad getallen.");
}

// The same for Excel 97 and Excel 95 (whose stream is "Book"), and for each Excel 95 string
// whose length is told as longer than its record.
TEST_F(xls_sheet, a_workbook_stream_cut_or_damaged_is_refused_never_read_past)
{
    const std::string refused =
        "Het bestand " + (folder() / "schade.xls").string() + " is geen leesbaar Excel-bestand.";
    const std::string missing =
        "Het bestand " + (folder() / "schade.xls").string() + " heeft geen werkblad Teksten.";
    const auto outcome = [&](const std::string& name, const std::string& s,
                             const std::string& sheet_name = "Teksten") {
        const fs::path file = folder() / "schade.xls";
        if (!office_test::write_compound(file, {{name, s}})) return std::string("?");
        std::string why;
        const auto sheet = office::read_sheet(file, sheet_name, &why);
        return sheet ? "gelezen" : why;
    };
    std::vector<std::pair<fs::path, std::string>> seeds{{long_xls_, "Workbook"}};
    if (!xls95_.empty()) seeds.emplace_back(xls95_, "Book");
    for (const auto& [seed, name] : seeds) {
        SCOPED_TRACE(seed.filename().string());
        const std::string stream = office_test::workbook_stream_of(seed);
        ASSERT_GT(stream.size(), 10000u);
        // Where the sheet "Teksten" ends: a stream cut before that holds no whole sheet.
        std::size_t sheet_end = 0, at = 0, sheets = 0;
        for (const auto& [type, data] : office_test::records(stream)) {
            at += 4 + data.size();
            if (type == 0x0809) ++sheets;
            if (type == 0x000A && sheets == 3 && !sheet_end) sheet_end = at;
        }
        ASSERT_GT(sheet_end, 0u);
        const std::size_t step = std::clamp<std::size_t>(sheet_end / 50, 1, 997);
        for (std::size_t cut = 0; cut < sheet_end; cut += step) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            EXPECT_EQ(outcome(name, stream.substr(0, cut)), refused);
        }
        EXPECT_EQ(outcome(name, stream.substr(0, sheet_end)), "gelezen");
        // Each record's length told as larger than it is, one record at a time (of a long
        // stream every 23rd): read, or refused (a damaged list of sheets may name none).
        const int every = stream.size() > 100000 ? 23 : 1;
        at = 0;
        int record = 0;
        for (const auto& [type, data] : office_test::records(stream)) {
            if (record++ % every == 0 && at < sheet_end) {
                SCOPED_TRACE("record " + std::to_string(type) + " at " + std::to_string(at));
                std::string damaged = stream;
                damaged[at + 2] = char(0xFF);
                damaged[at + 3] = char(0x7F);
                const std::string o = outcome(name, damaged);
                EXPECT_TRUE(o == refused || o == "gelezen" || o == missing) << o;
            }
            at += 4 + data.size();
        }
    }
    if (xls95_.empty()) return;
    // Excel 95's string forms: a sheet's name, a number format, a cell's text and a
    // formula's text, each with its length at its most, read in the sheet that holds it.
    const char* const names[] = {"Teksten", "Getallen",  "Teksten", "Datums",
                                 "Leeg",    "Verborgen", "Formules"};
    const std::string stream = office_test::workbook_stream_of(xls95_);
    const std::map<std::uint16_t, std::pair<std::size_t, int>> lengths{
        {0x0085, {6, 1}}, {0x041E, {2, 1}}, {0x0204, {6, 2}}, {0x0207, {0, 2}}};
    std::map<std::uint16_t, int> told;
    std::size_t at = 0, sheets = 0;
    for (const auto& [type, data] : office_test::records(stream)) {
        if (type == 0x0809) ++sheets;
        const auto length = lengths.find(type);
        if (length != lengths.end() && told[type]++ < 3) {
            SCOPED_TRACE("record " + std::to_string(type) + " at " + std::to_string(at));
            std::string damaged = stream;
            for (int i = 0; i < length->second.second; ++i)
                damaged[at + 4 + length->second.first + std::size_t(i)] = char(0xFF);
            EXPECT_EQ(outcome("Book", damaged, names[std::min<std::size_t>(sheets - 1, 6)]),
                      refused);
        }
        at += 4 + data.size();
    }
    EXPECT_EQ(told.size(), lengths.size());
    // Excel 95's workbook by the newer stream's name reads as well.
    EXPECT_EQ(outcome("Workbook", stream), "gelezen");
}

// As many rows as a sheet of the format may have, twenty numbers each, read whole within
// the memory a workbook may cost.
TEST_F(xls_sheet, a_full_sheet_reads_whole_within_bounded_memory)
{
    const fs::path csv = folder() / "groot.csv";
    {
        std::ofstream out(csv);
        for (int r = 0; r < 65536; ++r)
            for (int c = 0; c < 20; ++c)
                out << r * 20 + c << (c % 2 ? ".5" : "") << (c < 19 ? "," : "\n");
    }
    std::string error;
    const auto xls = office::convert_document(csv, "xls", folder() / "groot", &error);
    ASSERT_TRUE(xls) << error;
    const bounded_child::outcome o = bounded_child::run([&] {
        std::string why;
        const auto sheet = office::read_sheet(*xls, "", &why);
        if (!sheet) return why;
        const auto& last = sheet->rows.back();
        return std::to_string(sheet->rows.size()) + "x" + std::to_string(last.size()) + " " +
               number_text(last[19].number);
    });
    EXPECT_EQ(o.answer, "65536x20 " + number_text(65535 * 20 + 19.5));
    EXPECT_LT(o.peak_kb, 300 * 1024);
}

/*
 * Writes small workbooks, lets the office functions list their defined names and fill the named
 * cells, and reads the results back. Results are checked on two levels: as cell values through the
 * workbook reader, and as raw package members where order, style or untouched bytes matter. Most
 * tests share form_workbook(), whose gaps and names are chosen so that each name leads to another
 * case. The final test has LibreOffice read a filled workbook, as a check independent of the
 * project's own reader.
 */
#include "../../needed_tool.h"
#include "platform/office/named_cells.h"
#include "platform/office/workbook_reader.h"
#include "tests/platform/office/named_workbook.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using office_test::member;
using office_test::workbook_parts;

// Row 3 of the first sheet: B3 a shared text, C3 a formula, E3 a number (styled); row 5:
// C5 a shared text in style 1; row 9 alone. The second sheet has a blank in its name.
workbook_parts form_workbook()
{
    // A cell with t="s" holds an index into the shared texts: B3 has 0 and shows "Naam werk", C5
    // has 1 and shows "oud". D3 and row 7 are left out on purpose, so that writing there has to
    // insert a cell between C3 and E3, and a row between 5 and 9.
    workbook_parts w;
    w.shared = {"Naam werk", "oud"};
    w.sheets = {{"Blad1", R"(<row r="3"><c r="B3" t="s"><v>0</v></c>)"
                          R"(<c r="C3"><f>E3*2</f><v>14</v></c><c r="E3" s="1"><v>7</v></c></row>)"
                          R"(<row r="5"><c r="C5" s="1" t="s"><v>1</v></c></row>)"
                          R"(<row r="9"><c r="A9"><v>9</v></c></row>)"},
                {"Mijn blad", R"(<row r="1"><c r="A1"><v>1</v></c></row>)"}};
    // "Eigen" names no sheet in its reference; the 1 after it counts sheets from zero and so means
    // "Mijn blad". The last three refer to no cells of this workbook: a broken reference, another
    // workbook and a constant.
    w.names = {{"Naamwerk", "Blad1!$C$5"},        {"Formule", "Blad1!$C$3"},
               {"Tussen", "Blad1!$D$3"},          {"NieuweRij", "Blad1!$B$7"},
               {"Blok", "'Mijn blad'!$B$2:$C$3"}, {"Eigen", "$A$4", 1},
               {"Twee", "Blad1!$A$1,Blad1!$B$1"}, {"Kwijt", "Blad1!#REF!"},
               {"Elders", "[1]Blad1!$A$1"},       {"Getal", "0.5"}};
    w.calc_chain = true;
    return w;
}

class named_cells : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path file(const std::string& name) const
    {
        return fs::path(dir.path().toStdString()) / name;
    }
    // Read in binary, so that comparing two results compares the files byte for byte. A file that
    // cannot be opened gives an empty string.
    static std::string bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    QTemporaryDir dir;
};

TEST_F(named_cells, names_come_with_the_cells_they_refer_to)
{
    ASSERT_TRUE(office_test::write_workbook(file("f.xlsx"), form_workbook()));
    const auto names = office::defined_names(file("f.xlsx"));
    ASSERT_TRUE(names);
    struct expected
    {
        const char* name;
        std::vector<office::cell_area> areas;
    };
    // Areas are sheet, first row, first column, last row and last column, counted from zero with
    // the last ones included: $C$5 is 4, 2, 4, 2 and $B$2:$C$3 is 1, 1, 2, 2. A name without
    // usable cells is still listed, with no areas, and the order is that of the workbook.
    const std::vector<expected> table = {
        {"Naamwerk", {{"Blad1", 4, 2, 4, 2}}},
        {"Formule", {{"Blad1", 2, 2, 2, 2}}},
        {"Tussen", {{"Blad1", 2, 3, 2, 3}}},
        {"NieuweRij", {{"Blad1", 6, 1, 6, 1}}},
        {"Blok", {{"Mijn blad", 1, 1, 2, 2}}},
        {"Eigen", {{"Mijn blad", 3, 0, 3, 0}}}, // on its own sheet
        {"Twee", {{"Blad1", 0, 0, 0, 0}, {"Blad1", 0, 1, 0, 1}}},
        {"Kwijt", {}},
        {"Elders", {}}, // another workbook's cells
        {"Getal", {}},
    };
    ASSERT_EQ(names->size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ((*names)[i].name, table[i].name);
        ASSERT_EQ((*names)[i].areas.size(), table[i].areas.size());
        for (std::size_t a = 0; a < table[i].areas.size(); ++a) {
            const office::cell_area& got = (*names)[i].areas[a];
            const office::cell_area& want = table[i].areas[a];
            EXPECT_EQ(got.sheet, want.sheet);
            EXPECT_EQ(
                std::vector<int>({got.first_row, got.first_column, got.last_row, got.last_column}),
                std::vector<int>(
                    {want.first_row, want.first_column, want.last_row, want.last_column}));
        }
    }
}

TEST_F(named_cells, texts_go_into_the_named_cells_and_the_rest_of_the_package_stays)
{
    const workbook_parts w = form_workbook();
    ASSERT_TRUE(office_test::write_workbook(file("f.xlsx"), w));
    const std::string before = bytes(file("f.xlsx"));
    std::string error;
    // A name the workbook lacks and a name without cells are passed over; the call still succeeds.
    ASSERT_TRUE(office::write_named_cells(file("f.xlsx"), file("g.xlsx"),
                                          {{"Naamwerk", "Rotonde Oost "},
                                           {"Formule", "geen formule"},
                                           {"Tussen", "D <&> ë"},
                                           {"NieuweRij", "zeven"},
                                           {"Blok", "blok"},
                                           {"Onbekend", "niets"},
                                           {"Kwijt", "niets"}},
                                          &error))
        << error;
    EXPECT_EQ(bytes(file("f.xlsx")), before) << "the source is only read";

    const auto sheet = office::read_first_sheet(file("g.xlsx"), &error);
    ASSERT_TRUE(sheet) << error;
    // Numbers get a "#" and six decimals, 7 becoming "#7.000000", so a number cannot pass for a
    // text with the same digits. at() throws when the row or cell is missing.
    const auto text = [&](int r, int c) {
        const office::sheet_cell& cell = sheet->rows.at(r).at(c);
        return cell.is_text ? cell.text : std::string("#") + std::to_string(cell.number);
    };
    EXPECT_EQ(text(4, 2), "Rotonde Oost ") << "the trailing blank kept";
    EXPECT_EQ(text(2, 1), "Naam werk");
    EXPECT_EQ(text(2, 2), "geen formule");
    // A formula left in place would let a spreadsheet program calculate over the text just
    // written.
    EXPECT_TRUE(sheet->rows[2][2].formula.empty());
    EXPECT_EQ(text(2, 3), "D <&> ë") << "between two cells of a row";
    EXPECT_EQ(text(2, 4), "#7.000000");
    EXPECT_EQ(text(6, 1), "zeven") << "a row between two rows";
    EXPECT_EQ(text(8, 0), "#9.000000");

    const std::string sheet1 = *member(file("g.xlsx"), "xl/worksheets/sheet1.xml");
    // The text goes into the cell itself and not into the shared texts, so that member can stay as
    // it was, which the comparison at the end also checks.
    EXPECT_NE(sheet1.find(R"(<row r="5"><c r="C5" s="1" t="inlineStr">)"), std::string::npos)
        << "the style stays: " << sheet1;
    // The file format wants cells in column order within a row and rows in ascending order, so new
    // ones cannot simply be appended.
    EXPECT_LT(sheet1.find("r=\"C3\""), sheet1.find("r=\"D3\""));
    EXPECT_LT(sheet1.find("r=\"D3\""), sheet1.find("r=\"E3\""));
    EXPECT_LT(sheet1.find("<row r=\"5\""), sheet1.find("<row r=\"7\""));
    EXPECT_LT(sheet1.find("<row r=\"7\""), sheet1.find("<row r=\"9\""));
    // This sheet had nothing but A1, so rows 2 and 3 are both new, and every cell of the area gets
    // the same text.
    const std::string sheet2 = *member(file("g.xlsx"), "xl/worksheets/sheet2.xml");
    for (const char* cell : {"B2", "C2", "B3", "C3"})
        EXPECT_NE(sheet2.find(std::string("<c r=\"") + cell +
                              R"(" t="inlineStr"><is><t xml:space="preserve">blok</t></is></c>)"),
                  std::string::npos)
            << cell << ": " << sheet2;

    // A formula went: its calculation chain goes with it, in all three places.
    EXPECT_FALSE(member(file("g.xlsx"), "xl/calcChain.xml"));
    // A content type or relationship left behind would point to a part that no longer exists.
    EXPECT_EQ(member(file("g.xlsx"), "[Content_Types].xml")->find("calcChain"), std::string::npos);
    EXPECT_EQ(member(file("g.xlsx"), "xl/_rels/workbook.xml.rels")->find("calcChain"),
              std::string::npos);
    // Every other member as it was, byte for byte.
    for (const auto& [name, data] : office_test::members_of(w))
        if (name != "xl/worksheets/sheet1.xml" && name != "xl/worksheets/sheet2.xml" &&
            name != "xl/calcChain.xml" && name != "[Content_Types].xml" &&
            name != "xl/_rels/workbook.xml.rels") {
            EXPECT_EQ(member(file("g.xlsx"), name), data) << name;
        }
}

TEST_F(named_cells, a_workbook_is_filled_in_place_and_a_chain_stays_without_a_formula_gone)
{
    ASSERT_TRUE(office_test::write_workbook(file("f.xlsx"), form_workbook()));
    ASSERT_TRUE(office::write_named_cells(file("f.xlsx"), file("f.xlsx"), {{"Naamwerk", "A"}}));
    // The first call turned C5 from a shared text into an inline one, so this call has to replace
    // a cell of the other kind.
    ASSERT_TRUE(office::write_named_cells(file("f.xlsx"), file("f.xlsx"), {{"Naamwerk", "B"}}));
    EXPECT_EQ(office::read_first_sheet(file("f.xlsx"), nullptr)->rows[4][2].text, "B");
    // C5 holds no formula, so the chain is still right and has to stay.
    EXPECT_TRUE(member(file("f.xlsx"), "xl/calcChain.xml"));
    // No file is left beside it.
    int files = 0;
    // file("") is the test's folder itself; a temporary file left by the two writes would raise
    // the count above one.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file("")))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(named_cells, what_is_no_workbook_is_refused_and_the_target_stays)
{
    std::ofstream(file("tekst.xlsx")) << "geen werkmap";
    ASSERT_TRUE(office_test::write_members(file("leeg.xlsx"), {{"iets.xml", "<a/>"}}));
    ASSERT_TRUE(office_test::write_members(file("kapot.xlsx"),
                                           {{"xl/workbook.xml", "<workbook><sheets>"}}));
    std::ofstream(file("doel.xlsx")) << "doel";
    // Four ways to fail: no zip at all, a zip without a workbook part, a workbook part whose XML
    // breaks off, and a file that does not exist.
    for (const char* name : {"tekst.xlsx", "leeg.xlsx", "kapot.xlsx", "nergens.xlsx"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(office::defined_names(file(name), &error));
        EXPECT_EQ(error,
                  "Het bestand " + file(name).string() + " is geen leesbaar Excel-bestand.");
        error.clear();
        EXPECT_FALSE(
            office::write_named_cells(file(name), file("doel.xlsx"), {{"A", "x"}}, &error));
        EXPECT_FALSE(error.empty());
        // The target keeps its old content, so the source has to prove readable before anything
        // replaces the target.
        EXPECT_EQ(bytes(file("doel.xlsx")), "doel");
    }
    // A target that cannot be written.
    ASSERT_TRUE(office_test::write_workbook(file("f.xlsx"), form_workbook()));
    std::string error;
    // The source is good here and the folder of the target does not exist; the message names the
    // target.
    EXPECT_FALSE(office::write_named_cells(file("f.xlsx"), file("geen/map/g.xlsx"),
                                           {{"Naamwerk", "x"}}, &error));
    EXPECT_EQ(error,
              "Het bestand " + file("geen/map/g.xlsx").string() + " kan niet worden opgeslagen.");
}

// A spreadsheet program reads the filled workbook: LibreOffice converts it to text.
TEST_F(named_cells, a_spreadsheet_program_reads_the_filled_cells)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        SKIP_WITHOUT("LibreOffice");
    }
    ASSERT_TRUE(office_test::write_workbook(file("f.xlsx"), form_workbook()));
    ASSERT_TRUE(office::write_named_cells(file("f.xlsx"), file("g.xlsx"),
                                          {{"Naamwerk", "Rotonde Oost "}, {"Formule", "weg"}}));
    // A profile of its own keeps this run apart from a LibreOffice already open under the user's
    // profile, which could otherwise take over the request.
    QTemporaryDir profile;
    QProcess p;
    p.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                      "--headless", "--convert-to", "csv", "--outdir", dir.path(),
                      QString::fromStdString(file("g.xlsx").string())});
    ASSERT_TRUE(p.waitForFinished(120000));
    const std::string csv = bytes(file("g.csv"));
    // Row 3 of the first sheet: "weg" has replaced the formula in C3, D3 is empty because "Tussen"
    // is not filled here, and E3 still holds 7.
    EXPECT_NE(csv.find("Naam werk,weg,,7"), std::string::npos) << csv;
    // Two empty cells come before C5, and the trailing blank of its text survives the conversion.
    EXPECT_NE(csv.find(",,Rotonde Oost "), std::string::npos) << csv;
}

} // namespace

// The registration workbooks of the older kind (.xls): their named cells filled from the
// standard data through the spreadsheet application over LibreOffice Calc, on opening a
// copy and on printing one. The template is an .xlsx the test makes, turned into .xls by
// LibreOffice. Skipped where LibreOffice is not installed.
#include "../needed_tool.h"
#include "plan_fixture.h"
#include "retyped_row.h"

#include "platform/office/document_converter.h"
#include "platform/office/workbook_names.h"
#include "platform/office/workbook_reader.h"
#include "tests/platform/office/named_workbook.h"
#include "tests/platform/printsurface/print_stand_ins.h"

#include <gtest/gtest.h>

namespace {

using strings = std::vector<std::string>;
namespace fs = std::filesystem;

class registration_xls_workbook : public ::testing::Test, public plan_fixture
{
protected:
    void SetUp() override
    {
        options.script = SPREADSHEET_SCRIPT;
        calc = std::make_unique<office::calc_spreadsheet_app>(options);
        if (!calc->installed()) {
            SKIP_WITHOUT("LibreOffice Calc");
        }
        plan_face.spreadsheet = calc.get();
        fs::create_directories(temp);
        templates = data / "Registratieformulieren";
        fs::create_directories(templates);
        plan_face.document_folder = (root / "bestekken").string();
        copies = root / "bestekken" / "Registratieformulieren";

        // A sheet whose name needs quotes; Opdrachtgever covers two cells, Datum has no
        // row with "{", Werk.nummer a dot LibreOffice does not allow in a name.
        office_test::workbook_parts w;
        w.shared = {"leeg"};
        w.sheets = {{"Blad een", R"(<row r="5"><c r="C5" t="s"><v>0</v></c></row>)"}};
        w.names = {{"Naamwerk", "'Blad een'!$C$5"},
                   {"Opdrachtgever", "'Blad een'!$C$7:$D$7"},
                   {"Datum", "'Blad een'!$C$8"},
                   {"Werk.nummer", "'Blad een'!$C$9"}};
        ASSERT_TRUE(office_test::write_workbook(root / "opleveringsrapport.xlsx", w));
        std::string error;
        const auto xls =
            office::convert_document(root / "opleveringsrapport.xlsx", "xls", templates, &error);
        ASSERT_TRUE(xls) << error;
        // The sample's standard forms put in and their standard data (form 05) typed over.
        sample_tables({"registratieformulieren"});
        ASSERT_TRUE(plan->invoegenregistratieformulieren());
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
                 {"05000010", "Naam werk\t: {Rotonde Oost}"},
                 {"05000020", "Opdrachtgever: {gemeente}"},
                 {"05000030", "Datum: 1 mei"},
                 {"05000040", "Werk.nummer: {W-12}"}})
            ASSERT_TRUE(retype_row(table(), "60" + key, text)) << key;
    }
    // C5, C7, D7, C8 and C9 of the first sheet, as our own reader reads them.
    strings cells(const fs::path& workbook)
    {
        std::string error;
        const auto sheet = office::read_first_sheet(workbook, &error);
        EXPECT_TRUE(sheet) << error;
        auto at = [&](int r, int c) {
            return sheet && r < int(sheet->rows.size()) && c < int(sheet->rows[r].size())
                       ? sheet->rows[r][c].text
                       : std::string();
        };
        return {at(4, 2), at(6, 2), at(6, 3), at(7, 2), at(8, 2)};
    }
    const fs::path root = dir.path().toStdString();
    const fs::path temp = root / "temp";
    office::calc_options options = office::installed_calc({}, temp);
    std::unique_ptr<office::calc_spreadsheet_app> calc;
    fs::path templates, copies;
};

TEST_F(registration_xls_workbook, opening_and_printing_a_copy_fill_its_named_cells)
{
    plan_face.picked = "opleveringsrapport";
    plan->insertregistratiedocument();
    const fs::path opened = copies / "weg opleveringsrapport v001.xls";
    ASSERT_TRUE(fs::exists(opened));
    EXPECT_EQ(plan_face.desktop_opened, strings{opened.string()});
    // Saved as .xls again, every cell of a name filled, blanks left out of the row's text
    // ("Naam werk" is Naamwerk's), Datum left alone.
    EXPECT_EQ(cells(opened), (strings{"Rotonde Oost ", "gemeente ", "gemeente ", "", "W-12 "}));
    const auto names = office::read_workbook_names(opened);
    ASSERT_TRUE(names);
    EXPECT_NE(office::find_name(*names, "Werk.nummer"), nullptr)
        << "the name keeps its dot after LibreOffice saved the copy";
    EXPECT_EQ(bytes(opened).substr(0, 4), "\xD0\xCF\x11\xE0") << "still a binary workbook";

    // Printing fills a scratch copy; the row's text keeps its blanks, so Naamwerk stays.
    const fs::path printed = copies / "weg opleveringsrapport v002.xls";
    fs::copy_file(templates / "opleveringsrapport.xls", printed);
    const std::string stored = bytes(printed);
    print_test::print_stand_ins record(root / "afdrukken");
    plan_face.print_programs = record.programs;
    plan_face.printer_answer = "Kantoor";
    plan->documentafdrukken(printed.string(), true, "");
    ASSERT_EQ(record.jobs(), 1);
    EXPECT_EQ(record.job_arguments(0).at(1), "Kantoor");
    EXPECT_EQ(cells(record.job_file(0)), (strings{"leeg", "gemeente ", "gemeente ", "", "W-12 "}));
    EXPECT_EQ(bytes(printed), stored) << "the copy keeps what it held";
    EXPECT_TRUE(fs::is_empty(record.programs.temp)) << "no scratch copy is left";
}

} // namespace

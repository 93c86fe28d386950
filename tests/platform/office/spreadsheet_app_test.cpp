// The spreadsheet application over LibreOffice Calc on workbooks the tests make: a flat
// OpenDocument sheet written here, saved by LibreOffice as .xls and .xlsx, then changed in
// place and read back. Skipped where LibreOffice is not installed.
#include "../../needed_tool.h"
#include "platform/office/spreadsheet_app.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace office;

// Row and column name the cell that holds the formula. A number in brackets is an offset from it
// and a bare number is absolute and gets a $ sign: R[-1]C in row 3, column 2 is B2, while R2C3 is
// $C$2 from anywhere. Text in quotes, function names such as ROUND and a name such as CR1 must
// come through unchanged, and a lone R2 or C[1] stands for a whole row or column.
TEST(r1c1_to_a1, references_relative_to_the_cell_absolute_and_ranges)
{
    const struct
    {
        const char* r1c1;
        // Both count from 1, so 10, 27 is AA10; from there R[-3]C:R[-1]C covers rows 7 to 9 of
        // column AA.
        int row, column;
        const char* a1;
    } cases[] = {
        {"=R[-1]C*2", 3, 2, "=B2*2"},
        {"=RC[-1]+R[1]C[1]", 5, 3, "=B5+D6"},
        {"=R2C3", 9, 9, "=$C$2"},
        {"=R[-1]C3", 4, 1, "=$C3"},
        {"=SUM(R[-3]C:R[-1]C)", 10, 27, "=SUM(AA7:AA9)"},
        {"=SUM(R2C1:R4C2)", 1, 1, "=SUM($A$2:$B$4)"},
        {"=ROUND(RC[1],2)", 1, 1, "=ROUND(B1,2)"},
        {"=\"RC\"&R1C1", 2, 2, "=\"RC\"&$A$1"},
        {"=Blad2!R1C2", 1, 1, "=Blad2!$B$1"},
        {"=SUM(R2)", 1, 1, "=SUM($2:$2)"},
        {"=COUNT(C[1])", 1, 1, "=COUNT(B:B)"},
        {"=CR1", 1, 1, "=CR1"}, // a name, not a reference
    };
    for (const auto& c : cases)
        EXPECT_EQ(r1c1_to_a1(c.r1c1, c.row, c.column), c.a1) << c.r1c1;
}

// Column letters count in 26s without a zero: AB is 1*26 + 2 = 28, ZZ is 26*26 + 26 = 702, and 703
// needs a third letter.
TEST(cell_addresses, letters_and_rows)
{
    int row = 0, column = 0;
    ASSERT_TRUE(parse_address("B12", row, column));
    EXPECT_EQ(row, 12);
    EXPECT_EQ(column, 2);
    ASSERT_TRUE(parse_address("$AB$3", row, column));
    EXPECT_EQ(column, 28);
    EXPECT_EQ(column_letters(28), "AB");
    EXPECT_EQ(column_letters(702), "ZZ");
    EXPECT_EQ(column_letters(703), "AAA");
    // Refused in turn: nothing at all, no letters, no row, row 0, a character after the row, and
    // four letters where the last column of an .xlsx, XFD, has three.
    for (const char* bad : {"", "12", "B", "B0", "B1C", "ABCD1"})
        EXPECT_FALSE(parse_address(bad, row, column)) << bad;
}

// A budget sheet with a number format, a hidden second sheet and a defined name.
const char* const flat_workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:number-style style:name="N2"><number:number number:decimal-places="2"
  number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>
 <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N2"/>
 <style:style style:name="ta1" style:family="table"><style:table-properties table:display="true"/></style:style>
 <style:style style:name="ta2" style:family="table"><style:table-properties table:display="false"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
 <table:table table:name="Begroting" table:style-name="ta1">
  <table:table-row>
   <table:table-cell office:value-type="string"><text:p>Post</text:p></table:table-cell>
   <table:table-cell office:value-type="string"><text:p>Hoeveelheid</text:p></table:table-cell>
  </table:table-row>
  <table:table-row>
   <table:table-cell office:value-type="string"><text:p>Zand</text:p></table:table-cell>
   <table:table-cell table:style-name="ce1" office:value-type="float" office:value="12.5"><text:p>12.50</text:p></table:table-cell>
  </table:table-row>
  <table:table-row>
   <table:table-cell office:value-type="string"><text:p>Grind</text:p></table:table-cell>
   <table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
  </table:table-row>
 </table:table>
 <table:table table:name="Verborgen" table:style-name="ta2">
  <table:table-row>
   <table:table-cell office:value-type="string"><text:p>geheim</text:p></table:table-cell>
  </table:table-row>
 </table:table>
 <table:named-expressions>
  <table:named-range table:name="hoeveelheid_zand" table:base-cell-address="$Begroting.$A$1"
   table:cell-range-address="$Begroting.$B$2"/>
 </table:named-expressions>
</office:spreadsheet></office:body></office:document>
)";

// Gives each test a folder of its own with the flat workbook in it and a temp folder below it,
// whose unique path also serves to recognise the processes the test started.
class spreadsheet_app_road : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        options_ = installed_calc({}, temp_);
        options_.script = SPREADSHEET_SCRIPT;
        fs::create_directories(temp_);
        if (!calc_spreadsheet_app(options_).installed()) {
            SKIP_WITHOUT("LibreOffice Calc");
        }
        // The temporary stream closes at the end of the statement, so the workbook is complete on
        // disk before a test hands it to LibreOffice.
        std::ofstream(root_ / "begroting.fods") << flat_workbook;
    }
    // The LibreOffice processes whose command line names the test's temp folder.
    int office_processes() const
    {
        int n = 0;
        for (const auto& e : fs::directory_iterator("/proc")) {
            // An entry of /proc that is no process, or a process that ended meanwhile, has no file
            // to open here; the text then stays empty and does not count. Arguments are separated
            // by zero bytes, so a path inside one argument is still found whole.
            std::ifstream in(e.path() / "cmdline", std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            if (s.str().find(temp_.string()) != std::string::npos) ++n;
        }
        return n;
    }
    // Members are initialised in the order they are declared: root_ takes its path from dir_ and
    // temp_ from root_, so this order must stay. QTemporaryDir removes the folder when the test
    // object goes.
    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    const fs::path temp_ = root_ / "temp";
    calc_options options_;
};

// Gives -1 when the answer holds no number, so a wrong type makes the comparison fail with a
// printed value where std::get would throw.
double number(const step_answer& a)
{
    const double* d = std::get_if<double>(&a.value);
    return d ? *d : -1;
}
std::string text(const step_answer& a)
{
    const std::string* s = std::get_if<std::string>(&a.value);
    return s ? *s : "<no text>";
}

// In both formats: a copied row inserted, a formula written in R1C1, saved in the
// workbook's own format; reopened, the formula's value, the moved rows, the other sheet
// hidden as it was, the name and the number formats are there.
TEST_F(spreadsheet_app_road, a_copied_row_and_a_formula_saved_in_place_come_back_with_the_rest)
{
    calc_spreadsheet_app app(options_);
    spreadsheet_batch made(root_ / "begroting.fods", true);
    // One batch makes both files from the flat workbook; the second argument is the name of
    // LibreOffice's export filter.
    made.save_as(root_ / "begroting.xls", "MS Excel 97");
    made.save_as(root_ / "begroting.xlsx", "Calc Office Open XML");
    const batch_answer converted = app.run(made);
    // Fatal, as are the checks on the steps below: without both files the rounds that follow have
    // nothing to open.
    ASSERT_TRUE(converted.ok()) << converted.error;
    for (const auto& s : converted.steps)
        ASSERT_TRUE(s.ok()) << s.error;

    for (const char* name : {"begroting.xls", "begroting.xlsx"}) {
        SCOPED_TRACE(name);
        const fs::path book = root_ / name;
        spreadsheet_batch change(book);
        // Row 2 (Zand, 12.5) is copied and inserted at row 3, which moves Grind from row 3 to row
        // 4. Only A3 is overwritten afterwards, so B3 must still hold the copied 12.5 with its
        // number format.
        change.copy_row(2);
        change.insert_copied_row(3);
        change.set_value("A3", std::string("Zand extra"));
        // Seen from C3, R[-1]C[-1] is one row up and one column left: B2. The file must therefore
        // come back with =B2*2 and the value 12.5 * 2 = 25.
        change.set_formula_r1c1("C3", "=R[-1]C[-1]*2");
        change.column_width("A:A", 30);
        change.save();
        const batch_answer changed = app.run(change);
        ASSERT_TRUE(changed.ok()) << changed.error;
        // One answer for each step, in order; the indexes used further down rest on this.
        ASSERT_EQ(changed.steps.size(), change.size());
        for (const auto& s : changed.steps)
            EXPECT_TRUE(s.ok()) << s.error;

        spreadsheet_batch read(book, true);
        // Each call adds a step and returns its index into the answer's steps, and the steps run
        // in the order written here. That order matters at the end: A1 is read after "Verborgen"
        // is selected and so gives "geheim", where the first sheet has "Post" in A1. The failing
        // steps for "weg" and "Bestaat niet" stand before it on purpose of the check that later
        // steps still run.
        const auto formula = read.formula("C3"), result = read.value("C3"),
                   copied = read.value("B3"), moved = read.value("A4"), own = read.value("A3"),
                   format = read.number_format("B2"), copied_format = read.number_format("B3"),
                   sheets = read.sheets(), names = read.names(), found = read.find("GRIND"),
                   named = read.name_value("HOEVEELHEID_Zand"), unnamed = read.name_value("weg"),
                   missing = read.select_sheet("Bestaat niet"),
                   hidden = read.select_sheet("Verborgen"), secret = read.value("A1");
        const batch_answer back = app.run(read);
        ASSERT_TRUE(back.ok()) << back.error;
        ASSERT_EQ(back.steps.size(), read.size());
        const auto& s = back.steps;
        EXPECT_EQ(s[formula].text, "=B2*2");
        EXPECT_DOUBLE_EQ(number(s[result]), 25);
        EXPECT_DOUBLE_EQ(number(s[copied]), 12.5);
        EXPECT_EQ(text(s[moved]), "Grind");
        EXPECT_EQ(text(s[own]), "Zand extra");
        EXPECT_EQ(s[format].text, "0.00");
        EXPECT_EQ(s[copied_format].text, "0.00") << "the copy keeps its number format";
        ASSERT_EQ(s[sheets].sheets.size(), 2u);
        EXPECT_EQ(s[sheets].sheets[0].name, "Begroting");
        EXPECT_TRUE(s[sheets].sheets[0].visible);
        EXPECT_EQ(s[sheets].sheets[1].name, "Verborgen");
        EXPECT_FALSE(s[sheets].sheets[1].visible);
        ASSERT_EQ(s[names].names.size(), 1u);
        EXPECT_EQ(s[names].names[0].name, "hoeveelheid_zand");
        EXPECT_EQ(s[names].names[0].reference, "$Begroting.$B$2");
        EXPECT_DOUBLE_EQ(number(s[named]), 12.5) << "the name read without regard to case";
        EXPECT_FALSE(s[unnamed].ok());
        // Asked as "GRIND", the cell is found without regard to case, and in row 4, where the
        // inserted row moved it.
        EXPECT_EQ(s[found].text, "A4");
        EXPECT_EQ(s[found].row, 4);
        EXPECT_FALSE(s[missing].ok()) << "a missing sheet fails its own step only";
        EXPECT_TRUE(s[hidden].ok());
        EXPECT_EQ(text(s[secret]), "geheim");
    }
    // Counted after both rounds, so a process left behind by any of the five batches would show
    // here.
    EXPECT_EQ(office_processes(), 0);
}

// What cannot be done gives its answer and leaves no LibreOffice running.
TEST_F(spreadsheet_app_road, no_office_a_missing_or_no_workbook_and_the_time_limit)
{
    calc_options none = options_;
    // A path in a folder that does not exist, so the answer is the same on a machine that has
    // LibreOffice. The other options stay as the fixture set them.
    none.soffice = root_ / "geen" / "soffice";
    const batch_answer not_installed =
        calc_spreadsheet_app(none).run(spreadsheet_batch(root_ / "begroting.fods"));
    EXPECT_EQ(not_installed.failure, batch_failure::not_installed);
    EXPECT_EQ(not_installed.error, "LibreOffice Calc is op deze computer niet geïnstalleerd.");

    calc_spreadsheet_app app(options_);
    // Here LibreOffice is installed and only the file is absent, which must give not_opened and
    // not the failure above.
    spreadsheet_batch missing(root_ / "weg.xls");
    missing.sheets();
    const batch_answer gone = app.run(missing);
    EXPECT_EQ(gone.failure, batch_failure::not_opened);
    EXPECT_EQ(gone.error, "Het rekenblad " + (root_ / "weg.xls").string() + " bestaat niet.");

    // Plain text under the name of a workbook. Both outcomes are accepted below, but a refusal has
    // to be not_opened.
    std::ofstream(root_ / "brief.xls") << "Geachte heer,\n\nDit is geen rekenblad.\n";
    spreadsheet_batch letter(root_ / "brief.xls", true);
    letter.sheets();
    const batch_answer no_workbook = app.run(letter);
    if (no_workbook.ok()) {
        // LibreOffice reads a text as a one-sheet workbook; it is only read.
        ASSERT_EQ(no_workbook.steps.size(), 1u);
        EXPECT_EQ(no_workbook.steps[0].sheets.size(), 1u);
    } else {
        EXPECT_EQ(no_workbook.failure, batch_failure::not_opened) << no_workbook.error;
    }

    calc_options hurried = options_;
    // Rests on LibreOffice needing more than 300 ms to start, open the workbook and answer; the
    // workbook itself is the good one of the other test, so only the limit can fail it.
    hurried.limit = std::chrono::milliseconds(300);
    spreadsheet_batch slow(root_ / "begroting.fods", true);
    slow.sheets();
    const batch_answer late = calc_spreadsheet_app(hurried).run(slow);
    EXPECT_EQ(late.failure, batch_failure::timed_out);
    EXPECT_EQ(late.error, "LibreOffice heeft het rekenblad " +
                              (root_ / "begroting.fods").string() +
                              " niet binnen de tijd bewerkt.");
    // No partial answers after a timeout, even though the batch had a step.
    EXPECT_TRUE(late.steps.empty());
    EXPECT_EQ(office_processes(), 0) << "the script and LibreOffice are ended";
}

} // namespace

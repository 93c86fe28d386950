// .xls workbooks as LibreOffice saves them, read by the reader in a child process under a
// memory bound: a sheet that claims more cells than a sheet may have, or whose shared text
// shown in every cell adds up past the bound, is refused with the reader's message; a sound
// one reads as it was written.
#include "../../needed_tool.h"
#include "platform/office/document_converter.h"
#include "platform/office/workbook_reader.h"

#include "tests/bounded_child.h"
#include "tests/platform/office/named_workbook.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr long peak_limit_kb = 300 * 1024;

// The sheet saved by LibreOffice as .xls, from an .xlsx written here.
std::optional<fs::path> saved_as_xls(const fs::path& folder, const std::string& stem,
                                     const office_test::workbook_parts& w, std::string* error)
{
    const fs::path xlsx = folder / (stem + ".xlsx");
    if (!office_test::write_workbook(xlsx, w)) return std::nullopt;
    return office::convert_document(xlsx, "xls", folder / "xls", error);
}

} // namespace

TEST(xls_reader, workbooks_saved_by_libreoffice_are_read_or_refused_within_bounded_memory)
{
    if (office::soffice_program().empty()) {
        // The fixtures are LibreOffice's own save: without it nothing here is shown.
        SKIP_WITHOUT("LibreOffice");
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    struct workbook
    {
        const char* why;
        std::string stem;
        office_test::workbook_parts parts;
        std::string read; // "<rows>x<columns> <a cell>" for one that reads; else refused
    };
    std::vector<workbook> cases;
    {
        office_test::workbook_parts far;
        far.sheets.push_back(
            {"Blad1", "<row r=\"65536\"><c r=\"IV65536\"><v>1</v></c></row>", {}});
        cases.push_back({"one cell at IV65536: a sheet of 16.7 million cells", "ver", far, {}});
    }
    {
        office_test::workbook_parts wide_text;
        std::string rows;
        for (int r = 1; r <= 20000; ++r)
            rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                    "\" t=\"s\"><v>0</v></c></row>";
        wide_text.sheets.push_back({"Blad1", rows, {}});
        wide_text.shared = {std::string(8000, 'w')};
        cases.push_back(
            {"a text of 8,000 characters shown in 20,000 cells", "tekst", wide_text, {}});
    }
    {
        office_test::workbook_parts sound;
        sound.sheets.push_back({"Blad1",
                                "<row r=\"1\"><c r=\"A1\"><v>12.5</v></c></row>"
                                "<row r=\"3\"><c r=\"C3\" t=\"s\"><v>0</v></c></row>",
                                {}});
        sound.shared = {"graven"};
        cases.push_back({"a sound sheet", "goed", sound, "3x3 12.5 graven"});
    }
    for (const workbook& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        const auto xls = saved_as_xls(root, c.stem, c.parts, &error);
        ASSERT_TRUE(xls) << error;
        const bounded_child::outcome o = bounded_child::run([&] {
            std::string why;
            const auto sheet = office::read_first_sheet(*xls, &why);
            if (!sheet) return why;
            if (sheet->rows.size() < 3 || sheet->rows[2].size() < 3)
                return std::string("te klein");
            char number[32];
            std::snprintf(number, sizeof number, "%g", sheet->rows[0][0].number);
            return std::to_string(sheet->rows.size()) + "x" +
                   std::to_string(sheet->rows[0].size()) + " " + number + " " +
                   sheet->rows[2][2].text;
        });
        EXPECT_EQ(o.answer, c.read.empty() ? "Het bestand " + xls->string() +
                                                 " is geen leesbaar Excel-bestand."
                                           : c.read);
        EXPECT_LT(o.peak_kb, peak_limit_kb);
    }
}

// Fuzz target of the workbook reader: the input is the workbook file, .xlsx or .xls (the
// reader goes by the bytes), read as its first sheet and by a sheet's name. Whatever the
// bytes, a read sheet has rows of one width within the reader's bound, and a refused one
// says why.
//
// With XLSX_FUZZ_SEEDS set to a folder, small .xlsx workbooks made here with libzip (members
// stored, so that mutations reach the XML) are written there first; the build script adds
// .xls seeds that LibreOffice saves.

#include "platform/office/workbook_reader.h"

#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path& file()
{
    static const fs::path p =
        fs::temp_directory_path() / ("xlsx_fuzz_" + std::to_string(::getpid()) + ".xlsx");
    return p;
}

void write_seed(const fs::path& to, const std::string& sheet, const std::string& shared)
{
    const std::vector<std::pair<std::string, std::string>> members = {
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Blad1\" sheetId=\"1\" "
                            "r:id=\"rId1\" xmlns:r=\"r\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/sharedStrings.xml", "<sst>" + shared + "</sst>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>"},
    };
    int e = 0;
    zip_t* za = zip_open(to.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    if (!za) return;
    for (const auto& [name, data] : members) {
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t i = zip_file_add(za, name.c_str(), s, 0);
        if (i >= 0) zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    zip_close(za);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* seeds = std::getenv("XLSX_FUZZ_SEEDS");
    if (!seeds) return 0;
    const fs::path dir = seeds;
    write_seed(dir / "getallen.xlsx",
               "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"C1\" t=\"s\">"
               "<v>0</v></c></row>",
               "<si><t>tekst</t></si>");
    write_seed(dir / "formules.xlsx",
               "<row r=\"2\"><c r=\"B2\"><f>A1*2</f><v>3</v></c><c r=\"D2\" "
               "t=\"inlineStr\"><is><t>los</t></is></c></row>",
               "");
    write_seed(dir / "ver.xlsx", "<row r=\"40\"><c r=\"XF40\" t=\"e\"><v>#DIV/0!</v></c></row>",
               "<si><t>a</t></si><si><t>b</t></si>");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* name : {"", "Blad1"}) {
        std::string error;
        const auto sheet = office::read_sheet(file(), name, &error);
        if (!sheet) {
            if (error.empty()) std::abort();
            continue;
        }
        const std::size_t width = sheet->rows.empty() ? 0 : sheet->rows.front().size();
        if (sheet->rows.size() * width > std::size_t(2) << 20) std::abort();
        for (const auto& row : sheet->rows)
            if (row.size() != width) std::abort();
    }
    return 0;
}

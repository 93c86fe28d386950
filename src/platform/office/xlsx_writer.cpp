/*
 * Gathers cells and defined names in ordered maps and turns them into a small zip package of XML
 * members when save() is called. The setters only store values, so nothing touches the disk before
 * then. save() builds the sheet and workbook XML in memory, hands them with the fixed members
 * below to libzip under a temporary name, and renames the closed archive over the target.
 */
#include "platform/office/xlsx_writer.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <zip.h>

#include <cstdio>
#include <system_error>
#include <vector>

namespace office {

namespace {

// The part names here must match the member names save() adds, each with a leading slash.
const char* const content_types =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(</Types>)";
const char* const package_rels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
// Left without its closing tag: save() appends the defined names, which must follow the sheets
// element, and then closes the workbook. The r:id must equal the Id in workbook_rels.
const char* const workbook_head =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Blad1" sheetId="1" r:id="rId1"/></sheets>)";
const char* const workbook_rels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(</Relationships>)";

std::string number_text(double v)
{
    std::string s = text::alltrim(text::str(v, 40, 10));
    // Zeros are stripped only behind a decimal point, so 100 keeps its zeros; 2.5000000000 becomes
    // 2.5, and 3.0000000000 loses its point too and becomes 3.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

} // namespace

std::string xlsx_writer::cell_name(int row, int column)
{
    std::string letters;
    // Letters have no zero digit, hence the c - 1 in both steps. Column 701 starts with c = 702:
    // 701 % 26 = 25 gives Z, c becomes 26, which gives Z again, then 0: "ZZ".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

void xlsx_writer::text(int row, int column, std::string_view utf8)
{
    // Replaces the whole cell, its kind included, so a text set over a formula leaves nothing of
    // it.
    cells_[{row, column}] = {'t', std::string(utf8), 0};
}

void xlsx_writer::number(int row, int column, double value)
{
    cells_[{row, column}] = {'n', {}, value};
}

void xlsx_writer::formula(int row, int column, std::string_view f)
{
    cells_[{row, column}] = {'f', std::string(f), 0};
}

void xlsx_writer::name(std::string_view name, std::string_view reference)
{
    names_[std::string(name)] = std::string(reference);
}

bool xlsx_writer::save(const std::filesystem::path& file) const
{
    std::string sheet =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    int open_row = -1;
    // The map sorts by row, then column, so the cells of a row come together and each row element
    // is opened once, in ascending order, whatever the order of the calls.
    for (const auto& [at, c] : cells_) {
        if (at.first != open_row) {
            if (open_row >= 0) sheet += "</row>";
            open_row = at.first;
            sheet += "<row r=\"" + std::to_string(open_row + 1) + "\">";
        }
        const std::string name = cell_name(at.first, at.second);
        // The preserve attribute keeps leading and trailing blanks. A formula is written without a
        // stored value, so the opening program has to calculate it.
        if (c.kind == 't')
            sheet += "<c r=\"" + name + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                     text::xml_escaped(c.text) + "</t></is></c>";
        else if (c.kind == 'n')
            sheet += "<c r=\"" + name + "\"><v>" + number_text(c.number) + "</v></c>";
        else
            sheet += "<c r=\"" + name + "\"><f>" + text::xml_escaped(c.text) + "</f></c>";
    }
    if (open_row >= 0) sheet += "</row>";
    sheet += "</sheetData></worksheet>";

    std::string book = workbook_head;
    if (!names_.empty()) {
        book += "<definedNames>";
        for (const auto& [name, reference] : names_)
            book += "<definedName name=\"" + text::xml_escaped(name) + "\">" +
                    text::xml_escaped(reference) + "</definedName>";
        book += "</definedNames>";
    }
    book += "</workbook>";

    // Appended to the full name ("a.xlsx.tmp"), so it lies in the target's directory and the
    // rename stays within one file system.
    const std::filesystem::path temporary = std::filesystem::path(file).concat(".tmp");
    int error = 0;
    zip_t* za = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return false;
    // libzip is given these buffers without copying or owning them and reads them in zip_close, so
    // this vector must live until then.
    const std::vector<std::pair<const char*, std::string>> parts = {
        {"[Content_Types].xml", content_types},
        {"_rels/.rels", package_rels},
        {"xl/workbook.xml", book},
        {"xl/_rels/workbook.xml.rels", workbook_rels},
        {"xl/worksheets/sheet1.xml", sheet}};
    bool ok = true;
    for (const auto& [name, data] : parts) {
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t at = src ? zip_file_add(za, name, src, ZIP_FL_OVERWRITE) : -1;
        if (at < 0 || (member_dosdate_ &&
                       zip_file_set_dostime(za, static_cast<zip_uint64_t>(at), 0,
                                            static_cast<zip_uint16_t>(*member_dosdate_), 0) < 0)) {
            // A successful zip_file_add takes over the source; only after a failed one is it still
            // ours to free.
            if (src && at < 0) zip_source_free(src);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(za);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    if (zip_close(za) != 0) {
        // A failed zip_close leaves the archive handle allocated, so it must still be discarded.
        zip_discard(za);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

} // namespace office

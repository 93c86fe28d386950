/*
 * Builds small .xlsx packages from plain descriptions and reads or patches their members
 * afterwards. write_workbook hands a workbook_parts to members_of, which makes the XML of the
 * parts as strings, and write_members puts these into a zip archive in the same order. member
 * opens a finished package and gives one part back, while declare_member_size changes raw bytes of
 * a file already written. Names, references, rows and shared strings go into the XML as given, so
 * a caller escapes them first. Nothing is kept between calls.
 */
#pragma once
// Small .xlsx workbooks with defined names made by the tests themselves (libzip), and
// their members read back as the package holds them.

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace office_test {

struct workbook_parts
{
    // A sheet's place in `sheets` gives its number: the first becomes sheet1.xml with sheetId 1
    // and relationship rId1.
    struct sheet
    {
        std::string name;
        // Written between the sheetData tags unchanged, so it holds whole row elements; a cell
        // with t="s" has as its value an index from 0 into `shared`.
        std::string rows;    // the content of sheetData
        std::string state{}; // "hidden", "veryHidden"; empty when visible
    };
    struct name
    {
        std::string name, reference;
        // Index from 0 into `sheets` for a name that belongs to one sheet; a negative number
        // leaves localSheetId out and the name belongs to the whole workbook.
        int local_sheet = -1;
    };
    std::vector<sheet> sheets;
    std::vector<name> names;
    std::vector<std::string> shared; // the shared strings, in order
    bool calc_chain = false;         // a chain naming C3 of the first sheet
    // The length is given because the text holds zero bytes: 8 for the PNG signature, 2 zeros and
    // 6 for " beeld" make 16. Without it the string would end after the signature.
    std::string picture = std::string("\x89PNG\r\n\x1a\n\0\0 beeld", 16);
};

// Replaces a file that is already there. False when the archive cannot be opened, a member cannot
// be added (a name given twice, for one) or the writing fails.
inline bool write_members(const std::filesystem::path& file,
                          const std::vector<std::pair<std::string, std::string>>& members)
{
    int e = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    if (!za) return false;
    for (const auto& [name, data] : members) {
        // The last argument 0 leaves the bytes with the caller: libzip takes no copy and reads
        // them in zip_close, so `members` must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        if (!s || zip_file_add(za, name.c_str(), s, 0) < 0) {
            zip_discard(za);
            return false;
        }
    }
    // libzip writes the archive here and not while members are added, so a full disk or a folder
    // that cannot be written shows up in this result.
    return zip_close(za) == 0;
}

// Nothing comes back when the package does not open, the name is not in it or the read falls
// short; a member of zero bytes gives an empty string, so the two can be told apart.
inline std::optional<std::string> member(const std::filesystem::path& file,
                                         const std::string& name)
{
    int e = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, &e);
    if (!za) return std::nullopt;
    std::optional<std::string> out;
    zip_stat_t st;
    if (zip_stat(za, name.c_str(), 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(za, name.c_str(), 0)) {
            // The buffer takes the size the package declares, and a read that yields fewer bytes
            // counts as no answer instead of giving text padded with zeros.
            std::string data(st.size, '\0');
            if (zip_fread(f, data.data(), st.size) == zip_int64_t(st.size)) out = data;
            zip_fclose(f);
        }
    zip_discard(za);
    return out;
}

// A member's uncompressed size in its central directory entry set to `size`: a package that
// lies about what it holds.
inline bool declare_member_size(const std::filesystem::path& file, const std::string& name,
                                std::uint32_t size)
{
    // The whole file is held in memory and the stream closed before the same path is truncated and
    // written again below.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    bool found = false;
    // PK 01 02 begins an entry of the central directory; local headers begin with PK 03 04 and are
    // passed over, so their own size field keeps the true value.
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4))
        if (bytes.compare(at + 46, name.size(), name) == 0) {
            // In such an entry the uncompressed size stands at byte 24 and the name starts at byte
            // 46. The compare covers name.size() bytes, so pass the full member name. memcpy uses
            // the machine's byte order, which is the format's on a little-endian machine.
            std::memcpy(&bytes[at + 24], &size, 4);
            found = true;
        }
    // Written back also when no entry matched, then with the same bytes; the temporary stream
    // closes at the end of the statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return found;
}

// One pass over the sheets fills the content types, the sheet list, the relationships and the
// sheet parts together, which keeps their numbers in step.
inline std::vector<std::pair<std::string, std::string>> members_of(const workbook_parts& w)
{
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string types =
        head +
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Default Extension="png" ContentType="image/png"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)";
    std::string workbook =
        head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>";
    std::string rels = head + "<Relationships "
                              "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                              "relationships\">";
    std::vector<std::pair<std::string, std::string>> sheets;
    for (std::size_t i = 0; i < w.sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // r:id has to equal the Id of the relationship added just below, as that is how a reader
        // gets from the sheet's name to its part.
        workbook += "<sheet name=\"" + w.sheets[i].name + "\" sheetId=\"" + n + "\"" +
                    (w.sheets[i].state.empty() ? "" : " state=\"" + w.sheets[i].state + "\"") +
                    " r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel +
                "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        sheets.emplace_back("xl/worksheets/sheet" + n + ".xml",
                            head + "<worksheet xmlns=\"" + main + "\"><sheetData>" +
                                w.sheets[i].rows + "</sheetData></worksheet>");
    }
    workbook += "</sheets>";
    // Without names the definedNames element is left out altogether. A name with local_sheet 0
    // gets localSheetId="0", the first sheet.
    if (!w.names.empty()) {
        workbook += "<definedNames>";
        for (const auto& n : w.names)
            workbook +=
                "<definedName name=\"" + n.name + "\"" +
                (n.local_sheet >= 0 ? " localSheetId=\"" + std::to_string(n.local_sheet) + "\""
                                    : std::string()) +
                ">" + n.reference + "</definedName>";
        workbook += "</definedNames>";
    }
    workbook += "</workbook>";
    // Letters after the r keep these ids apart from the numbered rId1, rId2 of the sheets.
    rels += "<Relationship Id=\"rS\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    rels += "<Relationship Id=\"rT\" Type=\"" + rel +
            "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    // The chain needs its content type, its relationship and, further down, the member itself; all
    // three hang on the same flag.
    if (w.calc_chain) {
        types +=
            R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)";
        rels +=
            "<Relationship Id=\"rC\" Type=\"" + rel + "/calcChain\" Target=\"calcChain.xml\"/>";
    }
    rels += "</Relationships>";
    types += "</Types>";
    std::string shared = head + "<sst xmlns=\"" + main + "\" count=\"" +
                         std::to_string(w.shared.size()) + "\" uniqueCount=\"" +
                         std::to_string(w.shared.size()) + "\">";
    for (const auto& s : w.shared)
        shared += "<si><t>" + s + "</t></si>";
    shared += "</sst>";
    // No relationship points at the picture, so it is a member of the package that no sheet shows;
    // member() gives its bytes back.
    std::vector<std::pair<std::string, std::string>> out{
        {"[Content_Types].xml", types},
        {"_rels/.rels",
         head +
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
             "<Relationship Id=\"rId1\" Type=\"" +
             rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", workbook},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/styles.xml",
         head + "<styleSheet xmlns=\"" + main +
             "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Arial\"/></font></fonts>"
             "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill>"
             "<patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border/>"
             "</borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs><cellXfs count=\"2\"><xf/>"
             "<xf applyFont=\"1\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml", shared},
        {"xl/media/image1.png", w.picture},
    };
    if (w.calc_chain)
        out.emplace_back("xl/calcChain.xml", head + "<calcChain xmlns=\"" + main +
                                                 "\"><c r=\"C3\" i=\"1\"/></calcChain>");
    out.insert(out.end(), sheets.begin(), sheets.end());
    return out;
}

inline bool write_workbook(const std::filesystem::path& file, const workbook_parts& w)
{
    // The vector from members_of lives until write_members has returned, which covers the moment
    // libzip reads its strings.
    return write_members(file, members_of(w));
}

} // namespace office_test

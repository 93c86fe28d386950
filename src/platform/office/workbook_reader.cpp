/*
 * Reads one worksheet, by name or the first one, into rows of cells and reports failures as Dutch
 * messages. read_sheet looks at the first two bytes: a zip goes to read_xlsx, everything else to
 * the .xls record reader. For .xlsx, listed_sheets joins the workbook part with its relationships
 * to find the part that holds a named sheet. That function also serves the name reader, which
 * needs the names and states of the sheets.
 */
#include "platform/office/workbook_reader.h"

#include "platform/office/xls_sheet_p.h"
#include "platform/office/xlsx_stream_p.h"
#include "platform/office/zip_package_p.h"

#include "platform/text/number.h"
#include "platform/xml/document.h"

#include <fstream>
#include <map>

namespace office {

namespace {

// The first worksheet of a package: sheet1 where it is, else the first one listed.
std::string first_worksheet(const detail::zip_package& z)
{
    if (z.member("xl/worksheets/sheet1.xml")) return "xl/worksheets/sheet1.xml";
    for (const std::string& name : z.names())
        if (name.starts_with("xl/worksheets/") && name.ends_with(".xml")) return name;
    // An empty name tells read_xlsx that the package has no worksheet at all.
    return {};
}

bool is_zip(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    return in && magic[0] == 'P' && magic[1] == 'K';
}

std::string part_of(const std::string& target)
{
    // Package targets may be absolute or relative to the xl folder, while the names of zip members
    // have no leading slash. "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both become
    // "xl/worksheets/sheet1.xml". The path is normalised as text only; the disk is not touched.
    if (target.starts_with('/')) return target.substr(1);
    // "worksheets/../worksheets/sheet1.xml" and the like.
    return std::filesystem::path("xl/" + target).lexically_normal().generic_string();
}

// `sheet_name` empty: the first worksheet.
std::optional<sheet> read_xlsx(const std::filesystem::path& file, const std::string& sheet_name,
                               std::string* error)
{
    const auto fail = [&](const std::string& why) -> std::optional<sheet> {
        if (error) *error = why;
        return std::nullopt;
    };
    const detail::zip_package z(file);
    const std::string unreadable =
        "Het bestand " + file.string() + " is geen leesbaar Excel-bestand.";
    if (!z.open()) return fail(unreadable);
    try {
        std::string name;
        if (sheet_name.empty()) {
            name = first_worksheet(z);
        } else {
            // The comparison is exact, case included. A listed sheet whose part is unknown leaves
            // name empty and so counts as missing.
            for (const detail::listed_sheet& l : detail::listed_sheets(z))
                if (l.name == sheet_name) name = l.part;
            if (name.empty())
                return fail("Het bestand " + file.string() + " heeft geen werkblad " + sheet_name +
                            ".");
        }
        detail::shared_strings shared;
        sheet out;
        // The order matters: the shared strings must be loaded before the worksheet, whose text
        // cells refer to them. Any step that fails stops the ones after it.
        if (name.empty() || !shared.read(z) || !detail::read_worksheet(z, name, shared, out))
            return fail(unreadable);
        return out;
    } catch (const xml::parse_error&) {
        return fail(unreadable);
    }
}

} // namespace

std::vector<detail::listed_sheet> detail::listed_sheets(const zip_package& package)
{
    const auto wb = package.member("xl/workbook.xml");
    // Thrown as a parse error so that a package without a workbook takes the same path in the
    // callers as one with damaged XML.
    if (!wb) throw xml::parse_error(0, 0, "geen werkmap");
    const xml::document d = xml::document::parse_text(*wb);
    std::map<std::string, std::string> targets;
    // Without the relationships part the sheets are still listed with name and state, but each
    // with an empty part.
    if (const auto rels = package.member("xl/_rels/workbook.xml.rels")) {
        const xml::document r = xml::document::parse_text(*rels);
        for (const auto& e : r.root().elements("Relationship"))
            targets[e.attribute("Id").value_or("")] = e.attribute("Target").value_or("");
    }
    std::vector<listed_sheet> out;
    if (const auto sheets = d.root().child("sheets"))
        for (const auto& s : sheets->elements("sheet")) {
            const auto target = targets.find(s.attribute("id").value_or(""));
            // A sheet without a target stays in the list, so the order and number of sheets remain
            // those of the workbook.
            out.push_back({s.attribute("name").value_or(""), s.attribute("state").value_or(""),
                           target != targets.end() && !target->second.empty()
                               ? part_of(target->second)
                               : std::string()});
        }
    return out;
}

std::optional<sheet> read_first_sheet(const std::filesystem::path& file, std::string* error)
{
    // An empty name asks for the first worksheet in either format.
    return read_sheet(file, {}, error);
}

std::optional<sheet> read_sheet(const std::filesystem::path& file, const std::string& name,
                                std::string* error)
{
    if (is_zip(file)) return read_xlsx(file, name, error);
    const auto fail = [&](const std::string& why) -> std::optional<sheet> {
        if (error) *error = why;
        return std::nullopt;
    };
    sheet out;
    // The outcome for an unreadable file breaks out to the general message at the end; the other
    // failures have a text of their own.
    switch (detail::read_xls_sheet(file, name, out)) {
    case detail::xls_outcome::read:
        return out;
    case detail::xls_outcome::no_such_sheet:
        return fail("Het bestand " + file.string() + " heeft geen werkblad " + name + ".");
    case detail::xls_outcome::no_sheets:
        return fail("Het eerste werkblad van " + file.string() + " kon niet worden gelezen.");
    case detail::xls_outcome::unreadable:
        break;
    }
    return fail("Het bestand " + file.string() + " is geen leesbaar Excel-bestand.");
}

} // namespace office

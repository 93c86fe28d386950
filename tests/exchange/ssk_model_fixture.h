#pragma once
// A small SSK model as a user's .xls: written as flat OpenDocument and turned into .xls by
// LibreOffice Calc. Five leading sheets, then the sheets asked for; a hidden one among
// them when `hidden` is named. Each sheet to fill holds C5, the placeholder row 10 with
// its own S formula and the subtotal row 11.

#include "platform/office/spreadsheet_app.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ssk_model {

inline std::string text_cell(const std::string& t)
{
    return "<table:table-cell office:value-type=\"string\"><text:p>" + t +
           "</text:p></table:table-cell>";
}

// A row whose column C (after two empty cells) holds `c`, and `tail` after it.
inline std::string c_row(const std::string& c, const std::string& tail = {})
{
    return "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>" +
           text_cell(c) + tail + "</table:table-row>";
}

inline std::string sheet(const std::string& name, const std::string& style = "ta1")
{
    const std::string empty_rows = "<table:table-row table:number-rows-repeated=\"4\">"
                                   "<table:table-cell/></table:table-row>";
    // S is the fifteenth column after C.
    const std::string formula = "<table:table-cell table:number-columns-repeated=\"15\"/>"
                                "<table:table-cell table:formula=\"of:=[.J10]*[.L10]\" "
                                "office:value-type=\"float\" office:value=\"0\"/>";
    return "<table:table table:name=\"" + name + "\" table:style-name=\"" + style + "\">" +
           "<table:table-row>" + text_cell("SSK-raming") + "</table:table-row>" + empty_rows +
           c_row("nog in te vullen") +
           "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell/>"
           "</table:table-row>" +
           c_row("Post benoemde directe bouwkosten", formula) +
           c_row("Benoemde directe bouwkosten") + c_row("Einde") + "</table:table>";
}

// A flat OpenDocument workbook of `sheets` (table elements), with style "ta2" hiding a
// sheet; `after` (named expressions) follows the sheets.
inline std::string document(const std::string& sheets, const std::string& after = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <style:style style:name="ta1" style:family="table"><style:table-properties table:display="true"/></style:style>
 <style:style style:name="ta2" style:family="table"><style:table-properties table:display="false"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>)" +
           sheets + after + "</office:spreadsheet></office:body></office:document>\n";
}

inline std::string flat(int leading, const std::vector<std::string>& sheets,
                        const std::string& hidden = {})
{
    std::string body;
    for (int i = 1; i <= leading; ++i)
        body += "<table:table table:name=\"Blad" + std::to_string(i) +
                "\" table:style-name=\"ta1\"><table:table-row>" + text_cell("voorblad") +
                "</table:table-row></table:table>";
    for (const std::string& s : sheets)
        body += sheet(s, s == hidden ? "ta2" : "ta1");
    return document(body);
}

// The model as `target` (.xls); LibreOffice's error, empty when made.
inline std::string make(office::spreadsheet_app& app, const std::filesystem::path& target,
                        const std::string& flat_text)
{
    std::filesystem::path source = target;
    source.replace_extension(".fods");
    std::ofstream(source) << flat_text;
    office::spreadsheet_batch made(source, true);
    made.save_as(target, "MS Excel 97");
    const office::batch_answer a = app.run(made);
    std::filesystem::remove(source);
    if (!a.ok()) return a.error;
    for (const auto& s : a.steps)
        if (!s.ok()) return s.error;
    return {};
}

} // namespace ssk_model

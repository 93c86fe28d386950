#pragma once
// A workbook of one sheet "Staat" in LibreOffice's flat format, for the quantity link: the
// cells of its first row, and defined names each on one of those cells, in the order given.

#include "platform/office/spreadsheet_app.h"

#include <string>
#include <utility>
#include <vector>

inline std::string names_workbook(const std::vector<office::cell_value>& cells,
                                  const std::vector<std::pair<std::string, int>>& names)
{
    std::string out = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
 <table:table table:name="Staat"><table:table-row>
)";
    for (const office::cell_value& v : cells) {
        if (const double* n = std::get_if<double>(&v)) {
            const std::string s = std::to_string(*n);
            out += "  <table:table-cell office:value-type=\"float\" office:value=\"" + s +
                   "\"><text:p>" + s + "</text:p></table:table-cell>\n";
        } else if (const std::string* t = std::get_if<std::string>(&v)) {
            out += "  <table:table-cell office:value-type=\"string\"><text:p>" + *t +
                   "</text:p></table:table-cell>\n";
        } else {
            out += "  <table:table-cell/>\n";
        }
    }
    out += " </table:table-row></table:table>\n <table:named-expressions>\n";
    for (const auto& [name, column] : names) {
        const std::string cell = "$Staat.$" + office::column_letters(column) + "$1";
        out += "  <table:named-range table:name=\"" + name +
               "\" table:base-cell-address=\"$Staat.$A$1\" table:cell-range-address=\"" + cell +
               "\"/>\n";
    }
    out += " </table:named-expressions>\n</office:spreadsheet></office:body></office:document>\n";
    return out;
}

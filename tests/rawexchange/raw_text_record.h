#pragma once
// A record of a RAW text file (RSU, NSU, ZSU) as another party's package writes it.

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The record with each field at its column (1-based), blanks between.
inline std::string raw_text_record(std::initializer_list<std::pair<int, std::string>> fields)
{
    std::string line;
    for (const auto& [column, value] : fields) {
        const long have = static_cast<long>(text::len(line));
        if (have < column - 1)
            line += std::string(static_cast<std::size_t>(column - 1 - have), ' ');
        line = text::left(line, column - 1) + value;
    }
    return line;
}

// The records as a file holds them: each ended by CR LF, in the files' code page.
inline std::string raw_text_file(const std::vector<std::string>& records)
{
    std::string out;
    for (const std::string& r : records)
        out += r + "\r\n";
    return text::to_cp1252(out);
}

// The header record of another party's bestek of the 2005 catalogue, without variation or
// open items, numbered BESTEK-2005-11.
inline std::string bestek_2005_header()
{
    return raw_text_record({{1, "001001"},
                            {7, "0313"},
                            {11, "00"},
                            {13, "200507"},
                            {19, "B0N"},
                            {22, "B"},
                            {23, "BESTEK-2005-11"},
                            {62, "200507"},
                            {68, "20261103"},
                            {76, "0041"},
                            {80, "EUR"}});
}

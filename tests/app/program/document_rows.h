#pragma once
// Rows from outside: a row appended to a document table by hand, only for the rows that no
// command of this program writes (an older program's registration forms after the standard
// data, which this one makes as workbooks), each labelled so where it is used; and a
// client's RAW text bestek of the 2005 catalogue, as another party's package writes one.

#include "../../rawexchange/raw_text_record.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "platform/xbase/value.h"

#include <string>
#include <vector>

// The row with its part, key, line number and its text as plain and as rich text.
inline void append_document_row(xbase::table& t, const std::string& part, const std::string& key,
                                double line, const std::string& text)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(part));
    t.set("indicatief", xbase::value(key));
    t.set("regelnr", xbase::value(line));
    t.set("tekst", xbase::value(text));
    t.set("tekstrtf", xbase::value(text));
}

// An item line of a client's RAW text bestek of the 2005 catalogue (format 3.13), laid as the
// RSU writer lays it: key (item number and position), line, kind ("0" the catalogue's fixed
// text, "9" free), text, main code with deficode content, unit, quantity in hundredths and
// settlement digit.
inline std::string client_item_line(const std::string& key, const std::string& line,
                                    const std::string& aard, const std::string& words,
                                    const std::string& main = "71101000",
                                    const std::string& unit = {}, const std::string& quantity = {},
                                    const std::string& digit = {})
{
    return raw_text_record({{1, "23" + key + line + "0" + aard},
                            {15, words},
                            {65, line == "00" ? "0" : "1"},
                            {66, main},
                            {74, unit},
                            {78, text::padl(quantity, 9)},
                            {87, digit},
                            {89, "D"},
                            {90, "200507"}});
}

// Such a file of the records `body`: its header first, its end record last.
inline std::vector<std::string> client_bestek_2005_file(std::vector<std::string> body)
{
    body.insert(body.begin(), bestek_2005_header());
    body.push_back("500000000000B");
    return body;
}

// Such a file of a heading (up to four digits: its head line alone) or an item of main code
// 711010 (six: its head line with the settlement digit and a text line with unit and
// quantity) for each of `numbers`, in the file's order. Only another party's file holds a
// number twice: every writer of this program refuses a number in use or renumbers it.
inline std::vector<std::string> client_bestek_2005(const std::vector<std::string>& numbers)
{
    std::vector<std::string> body;
    for (const std::string& n : numbers) {
        if (text::len(n) <= 4) {
            body.push_back(client_item_line(text::padr(n, 6) + "00", "00", "9", "Hoofdstuk " + n,
                                            "00000000"));
            continue;
        }
        body.push_back(client_item_line(n + "00", "00", "0", "Ontgraven van proefgrond",
                                        "71101000", "", "", "0"));
        body.push_back(client_item_line(n + "00", "01", "0", "Ontgraven van grond", "71101000",
                                        "m3", "400", "1"));
    }
    return client_bestek_2005_file(std::move(body));
}

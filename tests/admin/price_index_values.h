#pragma once
// The price index values of a data folder (`stanpl51`): a value per year, month and index
// code, as the index import leaves them, opened in the session under their own name.

#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

// (year, month, code, value as typed: decimal point or comma)
using price_index_value = std::tuple<int, int, std::string, std::string>;

inline void write_price_index(xbase::session& s, const std::filesystem::path& file,
                              const std::vector<price_index_value>& values)
{
    xbase::table::create(
        file, xbase::parse_field_list("indexcode C(2); jaar C(4); maandnr C(2); waarde C(10)"));
    xbase::table& t = s.open(file, "stanpl51");
    for (const auto& [y, m, code, w] : values) {
        t.append_blank();
        t.set("indexcode", xbase::value(code));
        t.set("jaar", xbase::value(std::to_string(y)));
        t.set("maandnr", xbase::value(text::padl(std::to_string(m), 2)));
        t.set("waarde", xbase::value(w));
    }
}

#pragma once
// Document rows written as field name → value maps, turned into values in field order.

#include "platform/xbase/table.h"

#include <map>
#include <string>
#include <vector>

namespace document_test {

using row_t = std::map<std::string, xbase::value>;

inline std::vector<std::vector<xbase::value>>
values_in_order(const std::vector<xbase::field_def>& fields, const std::vector<row_t>& rows)
{
    std::vector<std::vector<xbase::value>> out;
    for (const auto& row : rows) {
        std::vector<xbase::value> v(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (auto it = row.find(fields[i].name); it != row.end()) v[i] = it->second;
        out.push_back(std::move(v));
    }
    return out;
}

} // namespace document_test

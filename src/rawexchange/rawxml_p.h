#pragma once
// Private to the RAW XML reader: what every part reader asks of a node, absent counting
// as empty or 0, and the one way a row is added.

#include "rawexchange/rawxml_text.h"

#include "platform/text/number.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tarnok::raw::detail {

inline std::string text_at(const xml::node& n, std::string_view path)
{
    const auto c = n.select(path);
    return c ? c->text() : std::string();
}

inline double number_at(const xml::node& n, std::string_view path)
{
    const auto c = n.select(path);
    return c ? text::val(c->text()) : 0.0;
}

inline std::string without_breaks(std::string s)
{
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

inline bool starts(const std::string& s, std::string_view p)
{
    return s.rfind(p, 0) == 0;
}

inline rsx_row& add_row(rsx_rows& rows, std::string part, std::string key, double line,
                        std::string text)
{
    rsx_row r;
    r.bestekdeel = std::move(part);
    r.indicatief = std::move(key);
    r.regelnr = line;
    r.tekstrtf = std::move(text);
    rows.push_back(std::move(r));
    return rows.back();
}

} // namespace tarnok::raw::detail

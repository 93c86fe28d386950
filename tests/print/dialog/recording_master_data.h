#pragma once
// The program's master data (`data`) over the element tables open in a session, noting
// each element asked as "set|level|number" before it looks the element up.

#include "masterdata/data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

struct recording_master_data : data
{
    using data::data;
    std::vector<std::string> calls;
    bool zoekelement(calcset_argument set, std::string_view level, std::string_view number,
                     std::optional<bool> external) override
    {
        calls.push_back(text::str(set.number(), 1, 0) + "|" + std::string(level) + "|" +
                        text::rtrim(number));
        return data::zoekelement(set, level, number, external);
    }
};

} // namespace tarnok

#pragma once
// Keys of the journal's own tables, shared by its recording and its replay.

#include "platform/text/number.h"

#include <string>
#include <string_view>

namespace tarnok::journal {

inline constexpr std::string_view step_tag = "iun";
inline constexpr std::string_view action_tag = "iua";

// A step or order number as its six-character index key.
inline std::string number_key(long n)
{
    return text::str(double(n), 6);
}

} // namespace tarnok::journal

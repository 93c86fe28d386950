#pragma once
// The element window's selection as data: the criteria of its selection page over the
// elements of one calculation set and level, the filter they make on `tari`, and the report
// of build-up rows that occur more than once. Typed texts are compared as values; nothing
// typed ever becomes an expression.

#include "masterdata/criteria/element_criteria.h"

#include <functional>
#include <optional>
#include <string>

namespace xbase {
class table;
}

namespace tarnok {

// The element lies in the criteria's set and level.
bool in_set_and_level(const xbase::table& tari, double calcset, const std::string& nivo);
// Whether the current row of `tari` meets every filled criterion, set and level included.
bool meets(const xbase::table& tari, const element_criteria& c);
// A filter hook for `tari` on the criteria (copied in).
std::function<bool()> element_filter(const xbase::table& tari, element_criteria c);

// "Toon dubbele onderbouwingen": the build-up rows of the set and level (composite side)
// whose composite and component numbers occur together more than once.
std::string dubbele_onderbouwingen(xbase::table& pm, double calcset, const std::string& nivo);

} // namespace tarnok

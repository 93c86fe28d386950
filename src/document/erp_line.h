#pragma once
// The ERP link's fields of a build-up line. A tariff typed on the entry line and one
// inserted from the element window or the engine get them by the same rule, or the same
// tariff would be costed differently by the way it came in.

#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok::document {

struct erp_tariff_fields
{
    std::string qualification;
    std::string discipline;
    // Hired and subcontracted work ("H", "A") carry the document's default surcharge.
    bool default_surcharge = false;
};

// The fields of a new line of tariff `number`: the element's own when it is one
// (`found`); a free tariff (ending in "99") takes its first letter as qualification when
// the master data lacks it, and "Materiaal" for "A" or "Diensten" for "S" as discipline
// when none is given.
erp_tariff_fields erp_fields_of_tariff(const std::string& number, bool found,
                                       const std::string& qualification,
                                       const std::string& discipline);

// Those fields written on the current row, as far as the document carries them.
void store_erp_tariff_fields(xbase::table& t, const erp_tariff_fields& f,
                             double default_surcharge);

// The description of an activity: the first element of `set` with exactly that code (the
// line keeps the code as given, so a longer code's description would not be its own);
// empty when none.
std::string activity_description(xbase::table& elements, double set, std::string_view code);

} // namespace tarnok::document

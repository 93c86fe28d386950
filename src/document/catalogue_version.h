#pragma once
// The version letter of a main code in the RAW catalogue open as `cat`, read only: the
// catalogue's current row, order and the selected alias are as before afterwards.

#include "platform/xbase/session.h"

#include <string>

namespace tarnok {

// The `versie` of the catalogue's main-code row for the first six characters of `hoofdcode`
// (tag cat_h); empty for "000000", an empty code, a code ending in "99", a code the
// catalogue lacks, or no catalogue open.
std::string catalogue_version(xbase::session& s, const std::string& hoofdcode);

} // namespace tarnok

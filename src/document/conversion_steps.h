#pragma once
// Internal: the row steps of the memo-text conversion, on a table that already has the
// fields `tekstrtf`, `niet` and `maxvrij`, in order zp1.

#include "document/conversion.h"
#include "platform/xbase/table.h"

namespace tarnok::document {

void convert_rows(xbase::table& t, const document_settings& settings,
                  const conversion_options& options);

} // namespace tarnok::document

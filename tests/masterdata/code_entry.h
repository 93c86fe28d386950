#pragma once
// Codes added to a code table as its master-data window adds them, for the tests that link
// no widgets: "Nieuw" on the record the table stands on, then the number and the
// description typed over what it offers, each through the window's own store.

#include "masterdata/element_details.h"
#include "masterdata/new_record.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace code_entry {

inline text::date typed_date(std::string_view d)
{
    return text::date::from_dmy(text::alltrim(d));
}

// Each (number, description) added in turn; `described_in` is the field the window shows
// the description in.
inline void enter_codes(xbase::table& t,
                        const std::vector<std::pair<std::string, std::string>>& codes,
                        const std::string& described_in = "omschrijf")
{
    for (const auto& [number, description] : codes) {
        const tarnok::new_record_result r = tarnok::add_new_record(t);
        ASSERT_TRUE(r.added) << number << ": " << r.refusal;
        tarnok::store_by_kind(t, "nummer", number, typed_date);
        tarnok::store_by_kind(t, described_in, description, typed_date);
    }
}

} // namespace code_entry

#pragma once
// Codes added to a code table as its master-data window adds them, for the tests that link
// no widgets: "Nieuw" on the record the table stands on, then the number and the
// description typed over what it offers, each through the window's own store.

#include "masterdata/new_record.h"
#include "masterdata/typed_text.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace code_entry {

// Each (number, description) added in turn; `described_in` is the field the window shows
// the description in.
inline void enter_codes(xbase::table& t,
                        const std::vector<std::pair<std::string, std::string>>& codes,
                        const std::string& described_in = "omschrijf")
{
    for (const auto& [number, description] : codes) {
        const tarnok::new_record_result r = tarnok::add_new_record(t);
        ASSERT_TRUE(r.added) << number << ": " << r.refusal;
        using typed_field = std::pair<std::string, std::string>;
        for (const auto& [field, typed] :
             {typed_field{"nummer", number}, typed_field{described_in, description}})
            ASSERT_TRUE(tarnok::store_typed_text(t, field, typed, true).stored) << typed;
    }
}

} // namespace code_entry

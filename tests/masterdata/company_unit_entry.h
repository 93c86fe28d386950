#pragma once
// Company units added as "Stamgegevens bedrijfsonderdelen" adds them, for the tests that
// link no widgets: "Nieuw" on the last unit of the data folder's table, then the number
// and the description typed, each through the master windows' own store of a typed text.

#include "masterdata/new_record.h"
#include "masterdata/typed_text.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace company_unit_entry {

// Number and description as typed (an empty number is a number cleared in its box), then
// further fields as typed ("opslag1" the surcharge on hours, "vast1" the fixed one).
struct unit
{
    std::string number, description;
    std::vector<std::pair<std::string, std::string>> typed{};
};

inline void enter_units(const std::filesystem::path& data, const std::vector<unit>& units)
{
    xbase::session s;
    xbase::table& t = s.open(data / "bedrijfson.dbf", "bedrijfson", xbase::open_options{});
    t.set_order("nummer");
    for (const unit& u : units) {
        t.go_bottom();
        const tarnok::new_record_result added = tarnok::add_new_record(t);
        ASSERT_TRUE(added.added) << added.refusal;
        std::vector<std::pair<std::string, std::string>> typed{{"nummer", u.number},
                                                               {"omschrijf", u.description}};
        typed.insert(typed.end(), u.typed.begin(), u.typed.end());
        for (const auto& [field, text] : typed)
            ASSERT_TRUE(tarnok::store_typed_text(t, field, text, true).stored) << field;
    }
    t.flush();
    s.close_all();
}

// Every unit of the data folder's table deleted as the window's "Verwijderen" deletes one.
inline void delete_units(const std::filesystem::path& data)
{
    xbase::session s;
    xbase::table& t = s.open(data / "bedrijfson.dbf", "bedrijfson", xbase::open_options{});
    for (t.go_top(); !t.eof(); t.go_top())
        t.remove();
    t.flush();
    s.close_all();
}

} // namespace company_unit_entry

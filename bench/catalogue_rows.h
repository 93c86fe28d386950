#pragma once
// Items inserted into a document the way the explorer's drop of a catalogue code inserts
// them: through the document window's content object on the catalogue of the document's
// year, with their texts, default deficodes and filler rows. No window is needed.

#include "tests/app/program/catalogue_items.h"

#include "content/bestek_content.h"
#include "platform/xbase/table.h"

#include <array>
#include <filesystem>
#include <string>

namespace bench {

// Items 200000, 200001, … inserted into the document `bst` after the rows it has, the
// sample catalogue's main codes in turn, until the table holds `rows` rows.
inline void insert_items(const std::filesystem::path& bst, const std::filesystem::path& data,
                         long rows)
{
    static constexpr std::array<const char*, 3> codes{"711010", "721010", "711020"};
    write_through_content(bst, data, [rows](tarnok::bestek_content& c, xbase::table& t) {
        for (int i = 0; t.reccount() < rows; ++i)
            c.insertbestekspost(std::to_string(200000 + i), codes[std::size_t(i) % codes.size()],
                                {});
    });
}

} // namespace bench

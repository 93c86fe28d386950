#pragma once
// The benchmarks' large documents as the program writes them: items inserted from the
// catalogue of the document's year through the document window's content object, the
// way the explorer's drop of a catalogue code inserts them, with their texts, default
// deficodes and filler rows.

#include "tests/app/program/catalogue_items.h"
#include "tests/window/open_window_fixture.h"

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

// A window fixture that opens the fixture's document with such items after its own rows.
template <class fixture>
class catalogue_window : public fixture
{
protected:
    tarnok::frmbestek& open_items(long rows)
    {
        const std::string stem = "werk" + std::to_string(this->opened_++);
        const auto doc = this->make_document(stem, {}, "dbstk2010",
                                             [rows](const std::filesystem::path& bst) {
                                                 window_test::write_fixture_document(bst);
                                                 insert_items(bst, SAMPLE_DATA_DIR, rows);
                                             });
        return this->open_file(doc);
    }
};

} // namespace bench

#pragma once
// The benchmarks' large documents as the program writes them, opened in a window: the
// window fixture's document, a new bestek of the 2015 template, with catalogue items after
// its own rows.

#include "catalogue_rows.h"
#include "tests/window/open_window_fixture.h"

#include <filesystem>
#include <string>

namespace bench {

// A window fixture that opens the fixture's document with such items after its own rows.
template <class fixture> class catalogue_window : public fixture
{
protected:
    tarnok::frmbestek& open_items(long rows)
    {
        const std::string stem = "werk" + std::to_string(this->opened_++);
        const auto doc = this->make_document(stem, {}, window_test::new_bestek_template,
                                             [rows](const std::filesystem::path& bst) {
                                                 window_test::write_fixture_document(bst);
                                                 insert_items(bst, SAMPLE_DATA_DIR, rows);
                                             });
        return this->open_file(doc);
    }
};

} // namespace bench

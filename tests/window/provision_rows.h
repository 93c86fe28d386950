#pragma once
// The rows of the provisions (part 30) as the user meets them in the document.

#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <string>

namespace window_test {

// Makes the title row of the provision `key` current, where the user stands: its layout
// row above it is not one the window shows.
inline void to_provision(xbase::table& t, const std::string& key)
{
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "30" &&
            text::rtrim(t.get("indicatief").as_string()) == key &&
            text::rtrim(t.get("opmaakcode").as_string()) != "L")
            return;
    ADD_FAILURE() << key;
}

} // namespace window_test

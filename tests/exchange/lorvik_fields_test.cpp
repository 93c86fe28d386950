// The fields of a P01 value line.

#include "exchange/p01_reader.h"

#include <gtest/gtest.h>

namespace {

using tarnok::estimates::lees_velden;
using fields = std::vector<std::string>;

// lees_velden splits at runs of blanks, and quotes keep blanks inside a field. An empty quoted
// text is a field, an empty line has none.
TEST(lorvik_fields, blanks_quotes_and_the_limit)
{
    const struct
    {
        const char* line;
        fields expected;
    } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"\"met blank\" 2", {"met blank", "2"}},
        {"\"\" x", {"", "x"}},
        {"\"een\"twee drie", {"eentwee", "drie"}},
        {"1 \"open tot het eind", {"1", "open tot het eind"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lees_velden(c.line), c.expected) << c.line;
    std::string many;
    for (int i = 0; i < 70; ++i)
        many += std::to_string(i) + " ";
    // Of the 70 numbers, 0 to 69, the first 60 are kept; the rest are dropped, not joined to the
    // last field.
    const fields f = lees_velden(many);
    ASSERT_EQ(f.size(), 60u);
    EXPECT_EQ(f.back(), "59");
}

} // namespace

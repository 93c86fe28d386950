#pragma once
// The explorer's text match: a typed text is data, never a query. A pattern reads "*" as
// any run of characters (also none) and "?" as any one character, over characters (not
// bytes), in time linear in the field's length for a given pattern.

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// The search page's rule for one typed text, prepared once: with an asterisk in the text
// the pattern anywhere in the field, else the field contains the text.
class text_matcher
{
public:
    explicit text_matcher(std::string_view text, bool anywhere = true);
    bool operator()(std::string_view field) const;

private:
    std::string text_;
    bool pattern_ = false;
    bool ascii_ = true;
    std::vector<std::string> bytes_;
    std::vector<std::u32string> chars_;
};

// Whether the whole field matches the pattern.
bool pattern_match(std::string_view field, std::string_view pattern);
bool contains_or_matches(std::string_view field, std::string_view text);

// The navigation pane's place choices: "Gedeelte van het veld" (also empty), "Heel veld",
// "Begin van het veld", "Einde van het veld"; field and text both in capitals.
bool search_matches(std::string_view field, std::string_view text, std::string_view place);
// The text as it is matched in part of a field: a text with "*" gets a leading and a
// trailing "*" where it lacks one.
std::string as_pattern(std::string_view text);

} // namespace tarnok

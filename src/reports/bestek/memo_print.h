#pragma once
// A plain text under a title on landscape pages in a fixed-pitch font (the preview's
// action 8): the logs of imports, repairs and conversions that the memo window shows.

#include <string>
#include <vector>

namespace tarnok {

class print_job;

// Sets the job's `preview`, so that the pages are shown.
void maakrapportmemo(print_job& job, const std::string& text, const std::string& title);

// The printed lines of a text: a new line at every line break, a longer line wrapped at
// its last blank within `width` characters, a longer word cut at `width`.
std::vector<std::string> memo_lines(const std::string& text, std::size_t width = 130);

} // namespace tarnok

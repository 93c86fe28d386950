/*
 * Turns plain text into lines of limited width in two steps: paragraphs_of() splits it at its line
 * ends, then break_into_lines() wraps each paragraph by itself. The last character of a line tells
 * whether its paragraph ends there (CR) or goes on (LF).
 */
#include "rawexchange/line_breaking.h"

#include "platform/text/strings.h"

namespace tarnok::raw {

long part_width(std::string_view part)
{
    if (part == "05" || part == "32" || part == "38" || part == "10" || part == "11" ||
        part == "21" || part == "22" || part == "40")
        return 65;
    if (part == "30") return 59;
    if (part == "23") return 50;
    return 0;
}

namespace {

// CR LF counts as one break. "a", CR LF, CR LF, "b" gives "a", "" and "b"; a break at the very end
// adds no empty paragraph after it.
std::vector<std::string> paragraphs_of(std::string_view plain)
{
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
            out.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

} // namespace

// `width` must be at least 1, because each pass has to shorten `rest` for the loop to end; the 0
// that part_width() gives for other parts is no usable width.
std::vector<std::string> break_into_lines(std::string_view plain, long width)
{
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs_of(plain)) {
        std::string rest = paragraph;
        std::vector<std::string> these;
        while (static_cast<long>(text::len(rest)) > width) {
            // One character more than the width is looked at, so that a word ending exactly at the
            // edge stays whole: with width 5, "abcde fgh" finds the blank at position 6 and gives
            // "abcde" and "fgh". The blank itself is dropped.
            std::string head = text::left(rest, width + 1);
            const long blank = text::rat(" ", head);
            if (blank > 1) {
                these.push_back(text::left(rest, blank - 1));
                rest = text::substr(rest, blank + 1);
            } else {
                these.push_back(text::left(rest, width));
                rest = text::substr(rest, width + 1);
            }
        }
        // Runs for an empty paragraph too, which so becomes a line holding just CR.
        these.push_back(rest);
        for (std::size_t k = 0; k < these.size(); ++k)
            lines.push_back(these[k] + (k + 1 == these.size() ? "\r" : "\n"));
    }
    return lines;
}

} // namespace tarnok::raw

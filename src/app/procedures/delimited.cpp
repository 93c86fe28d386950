/*
 * Takes packed strings apart and edits them: one field of a delimited text, one entry of a "|"
 * list, or a run of characters overwritten. The functions share no state and return new strings.
 * Positions count from 1, and 0 means not found.
 */
#include "app/procedures/delimited.h"

#include "platform/text/strings.h"

namespace tarnok {

std::string extract(std::string_view delimiter, std::string_view text, long n)
{
    if (delimiter.empty()) return n <= 1 ? std::string(text) : std::string();
    // The added delimiter closes the last field too: field 2 of "a;b" runs in "a;b;" from 3 up to
    // the delimiter at 4.
    const std::string s = std::string(text) + std::string(delimiter);
    if (n < 1) n = 1;
    const long end = text::at(delimiter, s, n);
    if (end == 0) return {};
    const long start = n == 1 ? 1 : text::at(delimiter, s, n - 1) + 1;
    return text::substr(s, start, end - start);
}

std::string getoptie(std::string_view name, std::string_view list)
{
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t bar = list.find('|', from);
        if (bar == std::string_view::npos) bar = list.size();
        const std::string_view entry = list.substr(from, bar - from);
        // Without the check an empty name would match the first entry.
        if (!name.empty() && entry.substr(0, name.size()) == name)
            return std::string(entry.substr(name.size()));
        from = bar + 1;
    }
    return {};
}

std::string removeoptie(std::string_view name, std::string_view list)
{
    if (list.empty()) return {};
    const std::string upper_list = text::upper(list);
    const long start = text::at("|" + text::upper(name), upper_list);
    if (start == 0) return list.front() == '|' ? std::string(list) : "|" + std::string(list);
    // Counted from start + 1: removing "a=" from "|A=1|B=2" gives start 1 and next 4, so the rest
    // begins at 5, "|B=2".
    const long next = text::at("|", text::substr(upper_list, start + 1));
    const std::string rest = next == 0 ? std::string() : text::substr(list, start + next);
    return text::left(list, start - 1) + rest;
}

std::string midstr(std::string_view text, std::string_view target, long position)
{
    if (position < 1) position = 1;
    std::string head = text::left(target, position - 1);
    // A position past the end is reached with padding: "X" at 5 in "ab" gives "ab", two spaces,
    // "X".
    if (static_cast<long>(text::len(head)) < position - 1) head = text::padr(head, position - 1);
    return head + std::string(text) +
           text::substr(target, position + static_cast<long>(text::len(text)));
}

} // namespace tarnok

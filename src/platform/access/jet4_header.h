#pragma once
// The first page of a Jet 4 file: what it carries beside the tables and what a copy of a
// file keeps, the database password and the creation date. Jet hides the page's middle
// under a fixed key stream, and Jet 4 hides the password once more under the creation date.
// The password is never in a message.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jet4 {

struct header
{
    // UTF-8, at most `most_password_characters` characters of the first plane; empty for
    // none.
    std::string password;
    // Days since 30 December 1899, as Jet keeps dates.
    double created = 0;
};

inline constexpr std::size_t most_password_characters = 20;

// The page. Throws `refusal` (naming no table) for a password the format cannot hold.
std::string header_page(const header& h);

// The header of a Jet 4 file (its first page, or the file); nothing for another file,
// a Jet 3 one among them.
std::optional<header> read_header(std::string_view first_page);
std::optional<header> read_header(const std::filesystem::path& file);

} // namespace jet4

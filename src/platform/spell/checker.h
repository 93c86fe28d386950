#pragma once
// Spelling check over hunspell: a main dictionary (Debian's Dutch one by default)
// and a user dictionary file that words can be added to.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace spell {

struct dictionary_files
{
    std::filesystem::path aff;
    std::filesystem::path dic;
};

// Debian's Dutch dictionary (hunspell-nl); nothing when it is not installed.
std::optional<dictionary_files> dutch_dictionary();

// What the check passes over, as the spelling window sets it.
struct check_options
{
    bool ignore_all_caps = false;    // "NEN", "RAW"
    bool ignore_with_digits = false; // "B25", "2e"
};

class checker
{
public:
    // The user dictionary holds one word a line (UTF-8); it is made when missing and
    // `create_user` is set. An empty path means no user dictionary.
    checker(const dictionary_files& main, std::filesystem::path user_dictionary = {},
            bool create_user = true);
    ~checker();
    checker(const checker&) = delete;
    checker& operator=(const checker&) = delete;

    // False when the main dictionary could not be read; every word then counts as right.
    bool valid() const;
    check_options options;

    bool check(std::string_view word) const;
    // Best first; empty for a correct word.
    std::vector<std::string> suggest(std::string_view word) const;
    // Accepts the word from now on and writes it to the user dictionary; false when
    // there is no user dictionary or it cannot be written.
    bool add_to_user_dictionary(std::string_view word);
    // Accepts the word for as long as this checker lives.
    void ignore_all(std::string_view word);

private:
    std::string to_dictionary(std::string_view utf8) const;
    std::string from_dictionary(const std::string& bytes) const;

    std::unique_ptr<Hunspell> hunspell_;
    std::filesystem::path user_;
    std::string encoding_;
};

} // namespace spell

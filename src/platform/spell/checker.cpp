#include "platform/spell/checker.h"

#include "platform/text/strings.h"

#include <hunspell.hxx>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace spell {

namespace fs = std::filesystem;

namespace {

bool is_utf8(const std::string& encoding)
{
    std::string e;
    for (char c : encoding)
        if (c != '-' && c != '_') e += text::upper_ascii(c);
    return e.empty() || e == "UTF8";
}

std::string convert(std::string_view in, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    while (src_left > 0) {
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1)) continue;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A character the dictionary cannot hold: the word cannot be in it either.
        ++src;
        --src_left;
        if (dst_left > 0) {
            *dst++ = '?';
            --dst_left;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - dst_left);
    return out;
}

bool all_caps(std::string_view word)
{
    bool letter = false;
    for (unsigned char c : word) {
        if (c >= 'a' && c <= 'z') return false;
        letter |= c >= 'A' && c <= 'Z';
    }
    return letter;
}

bool has_digit(std::string_view word)
{
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<dictionary_files> dutch_dictionary()
{
    for (const char* stem : {"/usr/share/hunspell/nl", "/usr/share/hunspell/nl_NL"}) {
        dictionary_files f{fs::path(stem).concat(".aff"), fs::path(stem).concat(".dic")};
        std::error_code ec;
        if (fs::exists(f.aff, ec) && fs::exists(f.dic, ec)) return f;
    }
    return std::nullopt;
}

checker::checker(const dictionary_files& main, fs::path user_dictionary, bool create_user)
    : user_(std::move(user_dictionary))
{
    std::error_code ec;
    if (fs::exists(main.aff, ec) && fs::exists(main.dic, ec)) {
        hunspell_ = std::make_unique<Hunspell>(main.aff.c_str(), main.dic.c_str());
        encoding_ = hunspell_->get_dict_encoding();
    }
    if (user_.empty()) return;
    if (!fs::exists(user_, ec) && create_user) std::ofstream(user_).flush();
    std::ifstream in(user_);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && hunspell_) hunspell_->add(to_dictionary(line));
    }
}

checker::~checker() = default;

bool checker::valid() const
{
    return hunspell_ != nullptr;
}

bool checker::check(std::string_view word) const
{
    if (!hunspell_ || word.empty()) return true;
    if (options.ignore_all_caps && all_caps(word)) return true;
    if (options.ignore_with_digits && has_digit(word)) return true;
    return hunspell_->spell(to_dictionary(word));
}

std::vector<std::string> checker::suggest(std::string_view word) const
{
    if (check(word)) return {};
    std::vector<std::string> result;
    for (const std::string& s : hunspell_->suggest(to_dictionary(word)))
        result.push_back(from_dictionary(s));
    return result;
}

bool checker::add_to_user_dictionary(std::string_view word)
{
    if (user_.empty() || word.empty()) return false;
    std::ofstream out(user_, std::ios::app);
    out << word << '\n';
    out.flush();
    if (!out) return false;
    ignore_all(word);
    return true;
}

void checker::ignore_all(std::string_view word)
{
    if (hunspell_ && !word.empty()) hunspell_->add(to_dictionary(word));
}

std::string checker::to_dictionary(std::string_view utf8) const
{
    return is_utf8(encoding_) ? std::string(utf8) : convert(utf8, encoding_.c_str(), "UTF-8");
}

std::string checker::from_dictionary(const std::string& bytes) const
{
    return is_utf8(encoding_) ? bytes : convert(bytes, "UTF-8", encoding_.c_str());
}

} // namespace spell

#include "platform/commandbar/bound_commands.h"

#include "platform/text/strings.h"

#include <cctype>
#include <charconv>

namespace commandbar {

namespace {

bool name_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

class reader
{
public:
    explicit reader(std::string_view t) : t_(t) {}

    void blanks()
    {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t'))
            ++i_;
    }
    bool at_end() const { return i_ >= t_.size(); }
    bool take(char c)
    {
        blanks();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    // name(.name)*
    std::optional<std::string> dotted_name()
    {
        blanks();
        std::string out;
        for (;;) {
            const std::size_t start = i_;
            while (i_ < t_.size() && name_char(t_[i_]))
                ++i_;
            if (i_ == start || std::isdigit(static_cast<unsigned char>(t_[start])))
                return std::nullopt;
            out += t_.substr(start, i_ - start);
            if (i_ < t_.size() && t_[i_] == '.') {
                out += '.';
                ++i_;
                continue;
            }
            return text::lower_ascii(out);
        }
    }

    std::optional<argument> literal(bool whole_numbers)
    {
        blanks();
        if (at_end()) return std::nullopt;
        const char c = t_[i_];
        if (c == '\'' || c == '"') return text_literal(c);
        if (c == '.') {
            const std::string word = text::lower_ascii(t_.substr(i_, 3));
            if (word == ".t." || word == ".f.") {
                i_ += 3;
                return word == ".t.";
            }
        }
        return whole_numbers ? whole_number() : number();
    }

private:
    // A text, or texts joined by "+", each quoted either way, and "chr(13)" among them
    // for a carriage return: a text holding both quotes is written so.
    std::optional<argument> text_literal(char quote)
    {
        std::string s;
        for (;;) {
            const std::size_t end = t_.find(quote, i_ + 1);
            if (end == std::string_view::npos) return std::nullopt;
            s.append(t_.substr(i_ + 1, end - i_ - 1));
            i_ = end + 1;
            const std::size_t after = i_;
            if (!take('+')) return s;
            blanks();
            if (!at_end() && (t_[i_] == '\'' || t_[i_] == '"')) {
                quote = t_[i_];
                continue;
            }
            if (!(take_word("chr") && take('(') && take_word("13") && take(')'))) {
                i_ = after;
                return std::nullopt;
            }
            s += '\r';
            const std::size_t after_chr = i_;
            if (!take('+')) return s;
            blanks();
            if (at_end() || (t_[i_] != '\'' && t_[i_] != '"')) {
                i_ = after_chr;
                return std::nullopt;
            }
            quote = t_[i_];
        }
    }
    bool take_word(std::string_view word)
    {
        blanks();
        if (text::lower_ascii(t_.substr(i_, word.size())) != word) return false;
        i_ += word.size();
        return true;
    }
    std::optional<argument> number()
    {
        double d = 0;
        const char* first = t_.data() + i_;
        const char* last = t_.data() + t_.size();
        if (*first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, last, d);
        if (ec != std::errc() || ptr == first) return std::nullopt;
        i_ = static_cast<std::size_t>(ptr - t_.data());
        return d;
    }
    std::optional<argument> whole_number()
    {
        std::size_t j = i_;
        const bool negative = j < t_.size() && t_[j] == '-';
        if (negative) ++j;
        const std::size_t digits = j;
        double value = 0;
        while (j < t_.size() && std::isdigit(static_cast<unsigned char>(t_[j])))
            value = value * 10 + (t_[j++] - '0');
        if (j == digits) return std::nullopt;
        i_ = j;
        return negative ? -value : value;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

} // namespace

std::optional<call> parse_call(std::string_view text, const parse_options& options)
{
    reader r(text);
    call c;
    auto name = r.dotted_name();
    if (!name) return std::nullopt;
    c.name = *name;
    if (r.take('(')) {
        if (!r.take(')')) {
            for (;;) {
                auto a = r.literal(options.whole_numbers);
                if (!a) return std::nullopt;
                c.arguments.push_back(*a);
                if (r.take(')')) break;
                if (!r.take(',')) return std::nullopt;
            }
        }
    }
    r.blanks();
    if (!r.at_end()) return std::nullopt;
    return c;
}

void bound_commands::bind(std::string_view name, method m)
{
    methods_[text::lower_ascii(name)] = std::move(m);
}

bool bound_commands::bound(std::string_view name) const
{
    return methods_.count(text::lower_ascii(name)) > 0;
}

std::optional<argument> bound_commands::run(std::string_view text) const
{
    const auto c = parse_call(text);
    if (!c) return std::nullopt;
    return call(c->name, c->arguments);
}

std::optional<argument> bound_commands::call(std::string_view name,
                                             const std::vector<argument>& args) const
{
    const auto found = methods_.find(text::lower_ascii(name));
    if (found == methods_.end() || !found->second) return std::nullopt;
    return found->second(args);
}

std::string text_argument(const std::vector<argument>& args, std::size_t i, std::string fallback)
{
    if (i < args.size())
        if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    return fallback;
}

double number_argument(const std::vector<argument>& args, std::size_t i, double fallback)
{
    if (i < args.size())
        if (const auto* d = std::get_if<double>(&args[i])) return *d;
    return fallback;
}

bool logical_argument(const std::vector<argument>& args, std::size_t i, bool fallback)
{
    if (i < args.size())
        if (const auto* b = std::get_if<bool>(&args[i])) return *b;
    return fallback;
}

} // namespace commandbar

// Reads the xBase expression syntax into the tree of nodes, binding fields once.

#include "platform/xbase/error.h"
#include "platform/xbase/expression_node.h"

#include "platform/text/date.h"
#include "platform/text/strings.h"

#include <array>
#include <charconv>
#include <optional>

namespace xbase {

namespace {

using detail::binary_op;
using detail::node_list;
using detail::node_ptr;
using detail::unary_op;

// Also bounds long chains such as a + b + c, which the parser reads in a loop and max_nesting
// therefore does not count.
constexpr std::size_t max_source = 8192; // the longest command line of xBase
// Each level runs through the whole chain of recursive parser methods, so the limit keeps deeply
// nested source from exhausting the stack.
constexpr int max_nesting = 200;

// Different spellings share a kind, so the parser sees one operator: ^ and ** are power, # and <>
// and != are ne, and ! and NOT and .NOT. are logical_not.
enum class tok {
    end,
    literal,
    name,
    lparen,
    rparen,
    comma,
    dot,
    arrow,
    plus,
    minus,
    star,
    slash,
    percent,
    power,
    eq,
    exact_eq,
    ne,
    lt,
    gt,
    le,
    ge,
    dollar,
    logical_and,
    logical_or,
    logical_not,
};

struct token
{
    tok kind = tok::end;
    std::size_t pos = 0;
    // A view into the source, which must outlive the token. It keeps the case as written.
    std::string_view text; // of a name
    // Null until something is assigned; the bare word NULL depends on that.
    value literal;
};

// ASCII only, whatever the locale: names in tables are ASCII.
bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_name_start(char c)
{
    return is_letter(c) || c == '_';
}

bool is_name_char(char c)
{
    return is_name_start(c) || is_digit(c);
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

using text::upper_ascii;

// Reads the source once from left to right. pos_ stands just past the last token returned, and
// each token keeps its own start for error messages.
class lexer
{
public:
    explicit lexer(std::string_view src) : src_(src) {}

    token next()
    {
        while (pos_ < src_.size() && is_blank(src_[pos_]))
            ++pos_;
        token t;
        t.pos = pos_;
        // The default kind is end and pos_ stays put, so further calls at the end return end
        // again.
        if (pos_ >= src_.size()) return t;
        char c = src_[pos_];
        char d = pos_ + 1 < src_.size() ? src_[pos_ + 1] : '\0';
        // Has to precede the handling of dots below, so that .5 is read as a number and not as a
        // dot followed by 5.
        if (is_digit(c) || (c == '.' && is_digit(d))) return number(t);
        // An opening bracket starts a string just as a quote does, so brackets cannot serve as an
        // index or a group.
        if (c == '"' || c == '\'' || c == '[') return string(t, c == '[' ? ']' : c);
        if (c == '{') return date(t);
        if (is_name_start(c)) return name(t);
        if (c == '.') {
            // The words between dots are tried first. In cust.name no second dot follows the
            // letters, so the dot comes back alone and separates alias from field.
            if (dotted_word(t)) return t;
            return single(t, tok::dot);
        }
        switch (c) {
        case '(':
            return single(t, tok::lparen);
        case ')':
            return single(t, tok::rparen);
        case ',':
            return single(t, tok::comma);
        case '+':
            return single(t, tok::plus);
        case '-':
            // The longer operator wins wherever two characters form one, so a->b is an alias with
            // its field and not a subtraction and a comparison.
            return d == '>' ? pair(t, tok::arrow) : single(t, tok::minus);
        case '*':
            return d == '*' ? pair(t, tok::power) : single(t, tok::star);
        case '/':
            return single(t, tok::slash);
        case '%':
            return single(t, tok::percent);
        case '^':
            return single(t, tok::power);
        case '$':
            return single(t, tok::dollar);
        case '#':
            return single(t, tok::ne);
        case '=':
            return d == '=' ? pair(t, tok::exact_eq) : single(t, tok::eq);
        case '<':
            if (d == '>') return pair(t, tok::ne);
            return d == '=' ? pair(t, tok::le) : single(t, tok::lt);
        case '>':
            return d == '=' ? pair(t, tok::ge) : single(t, tok::gt);
        case '!':
            return d == '=' ? pair(t, tok::ne) : single(t, tok::logical_not);
        default:
            fail(pos_, "unexpected character");
        }
    }

    [[noreturn]] void fail(std::size_t at, const std::string& what) const
    {
        // Positions are counted from 0 inside and shown from 1.
        throw error(err_syntax, "Syntax error: " + what + " at position " +
                                    std::to_string(at + 1) + " of \"" + std::string(src_) + "\".");
    }

private:
    token single(token& t, tok k)
    {
        t.kind = k;
        pos_ += 1;
        return t;
    }
    token pair(token& t, tok k)
    {
        t.kind = k;
        pos_ += 2;
        return t;
    }

    // Gives a zero character past the end. It is no digit, letter or dot, so the scanning loops
    // stop there without a bounds check of their own.
    char at(std::size_t i) const { return i < src_.size() ? src_[i] : '\0'; }

    token number(token& t)
    {
        std::size_t start = pos_;
        while (is_digit(at(pos_)))
            ++pos_;
        // A dot before a letter belongs to an operator such as .AND.
        if (at(pos_) == '.' && !is_name_start(at(pos_ + 1))) {
            ++pos_;
            while (is_digit(at(pos_)))
                ++pos_;
        }
        if ((at(pos_) == 'e' || at(pos_) == 'E') &&
            (is_digit(at(pos_ + 1)) ||
             ((at(pos_ + 1) == '+' || at(pos_ + 1) == '-') && is_digit(at(pos_ + 2))))) {
            // Skips the e and the character after it, a sign or the first digit; the loop takes
            // the rest. The test above needs a digit, so in 2e the e is left over as a name.
            pos_ += 2;
            while (is_digit(at(pos_)))
                ++pos_;
        }
        double n = 0;
        std::string_view digits = src_.substr(start, pos_ - start);
        // from_chars ignores the locale, so the decimal sign is a dot everywhere. A number too
        // large for a double, such as 1e999, is reported as invalid.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (ec != std::errc() || end != digits.data() + digits.size())
            fail(start, "invalid number");
        t.kind = tok::literal;
        t.literal = n;
        return t;
    }

    token string(token& t, char close)
    {
        // There is no escape: the first closing character ends the string. Text containing one
        // kind of quote has to be written in another, as in "it's".
        std::size_t end = src_.find(close, pos_ + 1);
        if (end == std::string_view::npos) fail(pos_, "unterminated string");
        t.kind = tok::literal;
        t.literal = std::string(src_.substr(pos_ + 1, end - pos_ - 1));
        pos_ = end + 1;
        return t;
    }

    token date(token& t);

    token name(token& t)
    {
        std::size_t start = pos_;
        while (is_name_char(at(pos_)))
            ++pos_;
        t.text = src_.substr(start, pos_ - start);
        std::string word = upper_ascii(t.text);
        // Keywords are recognized in any case and before fields, so a field called AND, OR, NOT or
        // NULL cannot be reached by name, not even after an alias.
        t.kind = word == "AND"    ? tok::logical_and
                 : word == "OR"   ? tok::logical_or
                 : word == "NOT"  ? tok::logical_not
                 : word == "NULL" ? tok::literal // the dots of .NULL. may be left out
                                  : tok::name;
        return t;
    }

    // .T. .F. .Y. .N. .NULL. .AND. .OR. .NOT.
    bool dotted_word(token& t)
    {
        std::size_t end = pos_ + 1;
        while (is_letter(at(end)))
            ++end;
        // pos_ moves only once a known word is complete, so after a false result next() can still
        // read the dot alone.
        if (at(end) != '.' || end == pos_ + 1) return false;
        std::string word = upper_ascii(src_.substr(pos_ + 1, end - pos_ - 1));
        if (word == "T" || word == "Y") {
            t.kind = tok::literal;
            t.literal = true;
        } else if (word == "F" || word == "N") {
            t.kind = tok::literal;
            t.literal = false;
        } else if (word == "NULL") {
            t.kind = tok::literal;
            t.literal = value();
        } else if (word == "AND") {
            t.kind = tok::logical_and;
        } else if (word == "OR") {
            t.kind = tok::logical_or;
        } else if (word == "NOT") {
            t.kind = tok::logical_not;
        } else {
            return false;
        }
        pos_ = end + 1;
        return true;
    }

    std::string_view src_;
    std::size_t pos_ = 0;
};

// Reads whole numbers separated by any of `separators`; nullopt on anything else.
std::optional<std::array<int, 3>> read_parts(std::string_view s, std::string_view separators,
                                             int count)
{
    // Parts beyond count stay 0. The numbers are not checked against a calendar here; the caller
    // looks at the date made from them.
    std::array<int, 3> parts{0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (pos >= s.size() || separators.find(s[pos]) == std::string_view::npos)
                return std::nullopt;
            ++pos;
        }
        auto [end, ec] = std::from_chars(s.data() + pos, s.data() + s.size(), parts[i]);
        // Covers a missing number, as between two slashes, and one that does not fit an int.
        if (ec != std::errc()) return std::nullopt;
        pos = end - s.data();
    }
    // Text left over after the last part makes the whole invalid: 2024-05-01x gives nothing.
    if (pos != s.size()) return std::nullopt;
    return parts;
}

// hh[:mm[:ss]] with an optional AM/PM; -1 when malformed.
int read_time(std::string_view s)
{
    std::string u = upper_ascii(text::alltrim(s));
    int add = 0;
    bool twelve = false;
    if (u.ends_with("AM") || u.ends_with("PM")) {
        twelve = true;
        add = u.ends_with("PM") ? 12 : 0;
        // Trimmed again because a blank may stand before the AM or PM: "9 PM" leaves "9".
        u = text::rtrim(u.substr(0, u.size() - 2));
    }
    std::array<int, 3> hms{0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < 3 && pos <= u.size(); ++i) {
        auto [end, ec] = std::from_chars(u.data() + pos, u.data() + u.size(), hms[i]);
        if (ec != std::errc()) return -1;
        pos = end - u.data();
        // Ending early is allowed, and the parts not given stay 0, so "9 PM" is 21:00:00.
        if (pos == u.size()) break;
        if (u[pos] != ':') return -1;
        ++pos;
    }
    // Rejects what remains after three parts, as in 10:20:30:40.
    if (pos != u.size()) return -1;
    int h = hms[0];
    if (twelve) {
        if (h < 1 || h > 12) return -1;
        // The remainder turns 12 into 0 before the half day is added: 12 AM is hour 0, 12 PM is 12
        // and 9 PM is 21.
        h = h % 12 + add;
    }
    if (h > 23 || hms[1] > 59 || hms[2] > 59) return -1;
    // Seconds since midnight: 23:59:59 gives 86399. The caller takes any negative result as
    // malformed.
    return h * 3600 + hms[1] * 60 + hms[2];
}

token lexer::date(token& t)
{
    std::size_t end = src_.find('}', pos_);
    if (end == std::string_view::npos) fail(pos_, "unterminated date");
    std::string body = text::alltrim(src_.substr(pos_ + 1, end - pos_ - 1));
    // Kept because pos_ moves past the closing brace before the content is checked; errors should
    // point at the opening one.
    std::size_t at_pos = pos_;
    pos_ = end + 1;
    t.kind = tok::literal;

    // A leading ^ means year, month, day; without it the text is read as day, month, year.
    bool strict = !body.empty() && body[0] == '^';
    if (strict) body = text::alltrim(std::string_view(body).substr(1));
    // Braces holding nothing but separators are an empty date and not an error, and a colon among
    // them makes it an empty date-time. An empty body comes here too.
    if (body.find_first_not_of("/-. :,") == std::string::npos) {
        if (body.find(':') != std::string::npos)
            t.literal = text::datetime();
        else
            t.literal = text::date();
        return t;
    }
    // The first blank, comma or capital T separates the day from the time. Without one, split is
    // npos, and the substr below takes the whole body as the day.
    std::size_t split = body.find_first_of(" ,T");
    std::string_view day_part = std::string_view(body).substr(0, split);
    text::date d;
    if (strict) {
        auto ymd = read_parts(day_part, "-/.", 3);
        if (ymd) d = text::date::from_ymd((*ymd)[0], (*ymd)[1], (*ymd)[2]);
    } else {
        d = text::date::from_dmy(day_part);
    }
    // Catches parts that could not be read, which leave d as it was, and parts from which no date
    // could be made.
    if (d.empty()) fail(at_pos, "invalid date");
    if (split == std::string::npos) {
        t.literal = d;
        return t;
    }
    int seconds = read_time(std::string_view(body).substr(split + 1));
    if (seconds < 0) fail(at_pos, "invalid time");
    // For {^2024-05-01 10:30 PM} the day part is 2024-05-01 and the seconds are 22 * 3600 + 30 *
    // 60 = 81000.
    t.literal = text::datetime(d, seconds);
    return t;
}

// Recursive descent with one method per level of precedence, from or_expr, the loosest, down to
// primary. Each calls the next tighter level for its operands, builds nodes as it returns, and
// leaves cur_ on the first token it did not use.
class parser
{
public:
    // Reads the first token, since the parsing methods expect cur_ to be filled. A source that
    // starts with an invalid character therefore fails already here.
    parser(std::string_view src, const eval_scope& scope) : lex_(src), scope_(scope) { advance(); }

    node_ptr parse()
    {
        if (cur_.kind == tok::end) lex_.fail(0, "empty expression");
        node_ptr n = or_expr();
        // An expression must use up the source: in "a b" or "a)" the second token ends the loops
        // and is reported here.
        if (cur_.kind != tok::end) lex_.fail(cur_.pos, "unexpected text");
        return n;
    }

private:
    void advance() { cur_ = lex_.next(); }

    bool accept(tok k)
    {
        if (cur_.kind != k) return false;
        advance();
        return true;
    }

    void expect(tok k, const char* what)
    {
        if (!accept(k)) lex_.fail(cur_.pos, std::string("expected ") + what);
    }

    // Guards the recursion of nested parentheses and prefix operators.
    struct nesting
    {
        // If the limit is passed the constructor throws and the destructor does not run, so depth_
        // stays raised. That has no effect, because the error ends the parse.
        explicit nesting(parser& p) : p_(p)
        {
            if (++p_.depth_ > max_nesting) p_.lex_.fail(p_.cur_.pos, "nesting too deep");
        }
        ~nesting() { --p_.depth_; }
        parser& p_;
    };

    node_ptr or_expr()
    {
        // The loop groups from the left, as do those of the other binary levels. The next operand
        // is parsed in the same call that moves left away; the order of the two does not matter,
        // since the parsing does not touch left.
        node_ptr left = and_expr();
        while (accept(tok::logical_or))
            left = detail::make_binary(binary_op::logical_or, std::move(left), and_expr());
        return left;
    }

    node_ptr and_expr()
    {
        node_ptr left = not_expr();
        while (accept(tok::logical_and))
            left = detail::make_binary(binary_op::logical_and, std::move(left), not_expr());
        return left;
    }

    node_ptr not_expr()
    {
        // NOT binds more loosely than a comparison and more tightly than AND: NOT a = b AND c
        // means (NOT (a = b)) AND c.
        if (!accept(tok::logical_not)) return relation();
        nesting guard(*this);
        return detail::make_unary(unary_op::logical_not, not_expr());
    }

    static std::optional<binary_op> relation_op(tok k)
    {
        switch (k) {
        case tok::eq:
            return binary_op::eq;
        case tok::exact_eq:
            return binary_op::exact_eq;
        case tok::ne:
            return binary_op::ne;
        case tok::lt:
            return binary_op::lt;
        case tok::gt:
            return binary_op::gt;
        case tok::le:
            return binary_op::le;
        case tok::ge:
            return binary_op::ge;
        case tok::dollar:
            return binary_op::contains;
        default:
            return std::nullopt;
        }
    }

    node_ptr relation()
    {
        node_ptr left = sum();
        // Comparisons may be chained and group from the left: a = b = c compares the result of a =
        // b with c.
        while (auto op = relation_op(cur_.kind)) {
            advance();
            left = detail::make_binary(*op, std::move(left), sum());
        }
        return left;
    }

    node_ptr sum()
    {
        // Grouping from the left matters for subtraction: 10 - 4 - 3 is 3, not 9.
        node_ptr left = product();
        for (;;) {
            if (accept(tok::plus))
                left = detail::make_binary(binary_op::add, std::move(left), product());
            else if (accept(tok::minus))
                left = detail::make_binary(binary_op::sub, std::move(left), product());
            else
                return left;
        }
    }

    node_ptr product()
    {
        // The three operators share one level and apply from left to right: 8 / 4 * 2 is 4.
        node_ptr left = power();
        for (;;) {
            binary_op op;
            if (accept(tok::star))
                op = binary_op::mul;
            else if (accept(tok::slash))
                op = binary_op::div;
            else if (accept(tok::percent))
                op = binary_op::mod;
            else
                return left;
            left = detail::make_binary(op, std::move(left), power());
        }
    }

    node_ptr power()
    {
        // Powers group from the left too, so 2 ^ 3 ^ 2 is 64 and not 512. A sign binds more
        // tightly, so -2 ^ 2 is 4, and an exponent may carry its own sign, as in 2 ^ -1.
        node_ptr left = signed_primary();
        while (accept(tok::power))
            left = detail::make_binary(binary_op::pow, std::move(left), signed_primary());
        return left;
    }

    node_ptr signed_primary()
    {
        if (accept(tok::minus)) {
            nesting guard(*this);
            return detail::make_unary(unary_op::negate, signed_primary());
        }
        if (accept(tok::plus)) {
            nesting guard(*this);
            return detail::make_unary(unary_op::plus, signed_primary());
        }
        return primary();
    }

    node_ptr primary()
    {
        // A copy, because advance() overwrites cur_ while the text and position are still needed.
        token t = cur_;
        switch (t.kind) {
        case tok::literal:
            advance();
            return detail::make_literal(std::move(t.literal));
        case tok::lparen: {
            // Taken before advancing, so an error about depth points at this parenthesis.
            nesting guard(*this);
            advance();
            node_ptr n = or_expr();
            expect(tok::rparen, "')'");
            return n;
        }
        case tok::name:
            advance();
            // A name followed by a parenthesis is a call even if a field has the same name.
            if (cur_.kind == tok::lparen) return call(t.text);
            if (cur_.kind == tok::dot || cur_.kind == tok::arrow) {
                advance();
                if (cur_.kind != tok::name) lex_.fail(cur_.pos, "expected a field name");
                std::string_view name = cur_.text;
                advance();
                return field(t.text, name);
            }
            return field({}, t.text);
        case tok::end:
            lex_.fail(t.pos, "unexpected end");
        default:
            lex_.fail(t.pos, "unexpected operator");
        }
    }

    node_ptr call(std::string_view name)
    {
        nesting guard(*this);
        advance(); // (
        node_list args;
        // Handles empty parentheses, as in DATE(), apart from the loop, which expects an
        // expression each time. A trailing comma is therefore an error. The number of arguments is
        // checked in make_call.
        if (!accept(tok::rparen)) {
            do
                args.push_back(or_expr());
            while (accept(tok::comma));
            expect(tok::rparen, "')' or ','");
        }
        return detail::make_call(name, std::move(args));
    }

    node_ptr field(std::string_view alias, std::string_view name)
    {
        // The name is resolved once, while compiling, and the node keeps only the handle. A
        // negative handle means there is no such field.
        int handle = scope_.find_field(alias, name);
        if (handle < 0) {
            std::string shown =
                alias.empty() ? upper_ascii(name) : upper_ascii(alias) + "." + upper_ascii(name);
            throw error(err_field_not_found, "Variable '" + shown + "' is not found.");
        }
        value_kind kind = value_kind::null;
        try {
            // Only the kind of the current value is used. If that value is null the kind stays
            // unknown, just as when reading it throws.
            kind = scope_.field_value(handle).kind();
        } catch (const std::exception&) {
            // no current record to learn the kind from: it is learnt per record
        }
        return detail::make_field(handle, kind);
    }

    lexer lex_;
    const eval_scope& scope_;
    token cur_;
    int depth_ = 0;
};

} // namespace

namespace detail {

// Works on tokens and not on characters, so a plus inside a string literal does not split: a +
// "x+y" + f(b + c) gives three pieces.
std::vector<std::string> split_at_plus(std::string_view source)
{
    std::vector<std::string> out;
    auto add = [&](std::size_t from, std::size_t to) {
        while (from < to && is_blank(source[from]))
            ++from;
        while (to > from && is_blank(source[to - 1]))
            --to;
        out.emplace_back(source.substr(from, to - from));
    };
    try {
        lexer lex(source);
        int depth = 0;
        std::size_t start = 0;
        for (token t = lex.next(); t.kind != tok::end; t = lex.next()) {
            if (t.kind == tok::lparen) ++depth;
            if (t.kind == tok::rparen) --depth;
            // A plus sign before an operand counts as well, so a source starting with one gives an
            // empty first piece.
            if (t.kind != tok::plus || depth != 0) continue;
            add(start, t.pos);
            start = t.pos + 1;
        }
        // The last piece has no plus after it, so it is added here; a source without any gives
        // itself as the one piece.
        add(start, source.size());
    } catch (const error&) {
        // Drops the pieces already collected, so a source that fails halfway does not give a
        // partial list.
        return {};
    }
    return out;
}

} // namespace detail

expression expression::compile(std::string_view source, const eval_scope& scope)
{
    if (source.size() > max_source)
        throw error(err_syntax, "Syntax error: expression longer than 8192 characters.");
    node_ptr root = parser(source, scope).parse();
    // The text is copied because the view may not outlive this call. The tree becomes shared and
    // const, so copies of the expression can use the same nodes.
    return expression(std::string(source), std::shared_ptr<const detail::node>(std::move(root)));
}

} // namespace xbase

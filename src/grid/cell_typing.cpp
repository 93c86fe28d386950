/*
 * Applies one key to the text of a grid cell and moves the caret, by rules that depend on the kind
 * of buffer. Each call of invoerkarakter makes a short-lived `typing` object that works directly
 * on the caller's text and caret. A selection is removed first, then `rule` changes the text or
 * refuses the key, and `finish` normalises the text of an accepted key. Positions in the text
 * count from 1.
 */
#include "grid/cell_typing.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>

namespace tarnok {

namespace {

constexpr int f2 = -1, del = 7, enter = 13, tab = 9, backspace = 127;

long length(const std::string& s)
{
    return static_cast<long>(text::len(s));
}
std::string at(const std::string& s, long p)
{
    return text::substr(s, p, 1);
}
std::string removed(const std::string& s, long p)
{
    return text::stuff(s, p, 1, "");
}
// Puts `c` at position p, padding with blanks when the text is shorter.
std::string replaced(const std::string& s, long p, const std::string& c)
{
    return text::stuff(text::padr(s, std::max(length(s), p)), p, 1, c);
}
// Pads to one position before p, as the character goes in front of p: "12" with p = 5 becomes
// "12", two blanks and the character.
std::string inserted(const std::string& s, long p, const std::string& c)
{
    return text::stuff(text::padr(s, std::max(length(s), p - 1)), p, 0, c);
}
bool is_digit(const std::string& c)
{
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

// Value of a number buffer written with "." or ",".
double value_of(const std::string& s)
{
    return text::val(text::strtran(s, ",", "."));
}

// Lives for one key. The position p_ is where the key acts; the handlers calculate the new caret
// from it.
class typing
{
public:
    // first_position_ keeps where the caret stood when the key came in, even if removing a
    // selection moves p_ afterwards.
    typing(std::string& text, const cell_buffer& b, tekstcursor& caret, bool invoegen)
        : s_(text), b_(b), caret_(caret), invoegen_(invoegen), p_(caret.xpos),
          first_position_(caret.xpos == 1)
    {
    }

    bool apply(int key)
    {
        drop_selection(key);
        const bool accepted = rule(key);
        if (accepted) finish();
        return accepted;
    }

private:
    bool numeric() const { return b_.kind == buffer_kind::numeric; }
    bool date() const { return b_.kind == buffer_kind::date; }
    bool provision() const { return b_.kind == buffer_kind::provision_number; }
    bool decimal_number() const { return numeric() && b_.decimals > 0; }
    void caret_to(long p) { caret_.xpos = static_cast<int>(p); }
    std::string zeros() const { return std::string(std::min(b_.decimals, 8), '0'); }

    // The right end is exclusive: 2 to 4 in "1234" leaves "14". Delete and backspace are then
    // done, so the key becomes 0, which `rule` accepts without further change.
    void drop_selection(int& key)
    {
        if (caret_.selleft == caret_.selright) return;
        if (caret_.selleft > caret_.selright) std::swap(caret_.selleft, caret_.selright);
        // A dash typed in a date changes nothing, so it must not clear the selected text either.
        if (!(date() && key == '-'))
            s_ = text::stuff(s_, caret_.selleft, caret_.selright - caret_.selleft, "");
        if (key == del || key == backspace) key = 0;
        p_ = caret_.selleft;
        caret_.selleft = caret_.selright = 0;
    }

    // The first rule that fits decides, so the special characters of numbers come before the
    // general typing.
    bool rule(int key)
    {
        if (key == f2) return false;
        if (key == 0) return true;
        if (key == del) return delete_key();
        if (key == backspace) return backspace_key();
        if (key == enter || key == tab) return true;

        std::string c = text::from_cp1252(std::string(1, static_cast<char>(key)));
        // A filled `allowed` list holds for every character, including the minus, the decimal sign
        // and those in `extra`.
        if (!b_.allowed.empty() && text::at(c, b_.allowed) == 0) return false;
        // Such a character replaces the whole number instead of joining it.
        if (numeric() && !b_.extra.empty() &&
            text::at(text::upper(c), text::upper(b_.extra)) > 0) {
            s_ = text::upper(c);
            caret_to(1);
            return true;
        }
        // The sign goes to the front wherever the caret is; a second minus leaves the text as it
        // is.
        if (numeric() && c == "-") {
            if (!s_.starts_with('-')) {
                s_ = "-" + s_;
                caret_to(2);
            }
            return true;
        }
        if (decimal_number() && (c == "," || c == ".")) {
            // With two decimals "12" becomes "12,00" with the caret at 4. If there is a decimal
            // sign already, the caret just moves behind it.
            if (text::at(",", s_) == 0 && text::at(".", s_) == 0) {
                if (s_.empty()) s_ = "0";
                s_ += "," + zeros();
            }
            caret_to(std::max(text::at(",", s_), text::at(".", s_)) + 1);
            return true;
        }
        if (numeric() && !is_digit(c)) return false;
        // The first digit replaces a zero instead of standing before it: 5 typed at the start of
        // "0.00" gives "5,00", not "50.00".
        if (numeric() && is_digit(c) && first_position_ && value_of(s_) == 0) {
            s_ = b_.decimals > 0 ? c + "," + zeros() : c;
            caret_to(2);
            return true;
        }
        if (date()) {
            if (c == "-") return true;
            s_ = replaced(s_, p_, c);
            long next = p_ + 1;
            // Positions 3 and 6 hold the dashes, so after the digit at 2 the caret goes to 4.
            if (next == 3 || next == 6) ++next;
            caret_to(next);
            return true;
        }
        if (provision()) {
            // These pairs of positions separate the groups and take no typing. After position 2
            // the caret jumps to 5.
            if (p_ == 3 || p_ == 4 || p_ == 7 || p_ == 8 || p_ == 11 || p_ == 12) return false;
            s_ = replaced(s_, p_, c);
            long next = p_ + 1;
            if (next == 3 || next == 7 || next == 11) next += 2;
            caret_to(next);
            return true;
        }
        return general(key, c);
    }

    // Dates and provision numbers have fixed positions, so a deleted digit becomes "0" and nothing
    // shifts.
    bool delete_key()
    {
        const std::string c = at(s_, p_);
        if (date() && c == "-") return false;
        if (provision()) {
            if (p_ == 3 || p_ == 4 || p_ == 7 || p_ == 8) return false;
            s_ = replaced(s_, p_, "0");
            return true;
        }
        if (date()) {
            s_ = replaced(s_, p_, "0");
            return true;
        }
        if (numeric() && (c == "." || c == ",")) return false;
        if (p_ > length(text::rtrim(s_))) return false;
        s_ = removed(s_, p_);
        return true;
    }

    bool backspace_key()
    {
        if (p_ == 1) return false;
        if (provision()) return false;
        const std::string before = at(s_, p_ - 1);
        // A dash or a decimal sign is not removed; the caret only steps over it.
        if (date()) {
            // Removing would shift the digits under the dashes; the digit becomes "0", as
            // Delete does.
            if (before != "-") s_ = replaced(s_, p_ - 1, "0");
        } else if (!(numeric() && (before == "." || before == ","))) {
            s_ = removed(s_, p_ - 1);
        }
        caret_to(p_ - 1);
        return true;
    }

    bool general(int key, std::string c)
    {
        if (decimal_number()) {
            s_ = text::strtran(s_, ",", ".");
            // Refuses a digit before the decimal sign when that part is full. With length 8 and
            // two decimals, "12345.67" has its five digits, so typing at position 6 or before is
            // refused.
            if (const long dot = text::at(".", s_); dot > 0 &&
                                                    dot - 1 >= b_.max_length - b_.decimals - 1 &&
                                                    p_ <= b_.max_length - b_.decimals)
                return false;
        }
        if (b_.kind == buffer_kind::unit) {
            const char k = c.size() == 1 ? c[0] : '\0';
            const bool letter = (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
            if (!(letter || (k >= '1' && k <= '9') || k == '/')) return false;
        }
        // On the decimal point a digit is inserted even in overwrite mode, or it would replace the
        // point.
        const bool insert = invoegen_ || (decimal_number() && at(s_, p_) == ".");
        if (insert) {
            s_ = inserted(s_, p_, c);
            if (decimal_number()) {
                // Keeps the number of decimals fixed: 5 inserted at position 4 of "12.34" gives
                // "12.534", cut to "12.53".
                if (const long dot = text::at(".", s_); dot > 0)
                    s_ = text::left(s_, dot) +
                         text::left(text::substr(s_, dot + 1) + "000000", b_.decimals);
            }
        } else {
            s_ = replaced(s_, p_, c);
        }
        // A maximum length of 0 means no limit.
        if (b_.max_length > 0) s_ = text::left(s_, b_.max_length);
        caret_to(p_ + 1);
        return true;
    }

    // Numbers leave with a point as decimal sign. Dates get their dashes back at 3 and 6, even if
    // a removed selection took them along.
    void finish()
    {
        if (numeric()) s_ = text::strtran(s_, ",", ".");
        if (date()) {
            std::string d = text::padr(text::strtran(s_, "-", " "), 10);
            d = text::stuff(text::stuff(d, 3, 1, "-"), 6, 1, "-");
            s_ = text::rtrim(d);
        }
    }

    std::string& s_;
    const cell_buffer& b_;
    tekstcursor& caret_;
    bool invoegen_;
    long p_;
    bool first_position_;
};

} // namespace

bool invoerkarakter(int key, std::string& text, const cell_buffer& buffer, tekstcursor& caret,
                    bool invoegen)
{
    return typing(text, buffer, caret, invoegen).apply(key);
}

} // namespace tarnok

/*
 * Finds the level the new-provision dialog starts on and the number it proposes. The level is read
 * from the zeros and blanks in the current row's key, after a notice's flag is taken out. That
 * level gives the option, and also the number from which the search counts up until part "30" has
 * no row with it. Both answers fall back to the first chapter when the current row is not a
 * numbered row of part "30".
 */
#include "content/provision_number.h"

#include "content/rows_p.h"
#include "platform/text/number.h"
#include "platform/xbase/guard.h"

#include <cstdio>

namespace tarnok {

using content::field;

namespace {

enum class level { chapter, paragraph3, paragraph4, article, clause };

// The widest level is tested first, since a chapter key also ends in the zeros of the lower
// levels. "01000000" is a chapter, "010 0000" a paragraph of three digits, "01020000" one of four,
// "01020300" an article, and "01020304" a clause.
level level_of(const std::string& key)
{
    const std::string k = text::padr(key, 8);
    if (text::substr(k, 3, 6) == "000000" || text::substr(k, 1, 6) == "  0000" ||
        text::substr(k, 3, 6) == "  0000")
        return level::chapter;
    if (text::substr(k, 4, 5) == " 0000") return level::paragraph3;
    if (text::substr(k, 5, 4) == "0000") return level::paragraph4;
    if (text::substr(k, 7, 2) == "00") return level::article;
    return level::clause;
}

// The key without a notice's change flag.
std::string plain_key(const std::string& key)
{
    // The flag is the seventh of nine characters: "010203104" becomes "01020304".
    return text::len(key) == 9 ? text::left(key, 6) + text::right(key, 2) : key;
}

bool title_row(const xbase::table& t)
{
    return !content::in_part(t, "30") || text::alltrim(field(t, "indicatief")).empty();
}

} // namespace

int provision_digits(int option)
{
    static const int digits[] = {2, 3, 4, 6, 8};
    // An option outside 1 to 5 gets the clause length.
    return option >= 1 && option <= 5 ? digits[option - 1] : 8;
}

int provision_option(const xbase::table& doc)
{
    if (title_row(doc)) return 1;
    switch (level_of(plain_key(text::rtrim(field(doc, "indicatief"))))) {
    case level::chapter:
    case level::paragraph3:
        return 3;
    case level::paragraph4:
        return 4;
    default:
        return 5;
    }
}

std::string provision_proposal(xbase::table& doc, int option, bool notice)
{
    xbase::position_guard keep(doc);
    const int length = provision_digits(option);
    std::string start = "01010101";
    if (!title_row(doc)) {
        // Rows whose key ends in "OB" give no number to count from, so the nearest earlier row
        // without it is used.
        while (!doc.bof() && text::rtrim(field(doc, "indicatief")).ends_with("OB"))
            doc.skip(-1);
        const std::string k = text::padr(plain_key(text::rtrim(field(doc, "indicatief"))), 8);
        switch (level_of(k)) {
        case level::chapter:
            // The levels below the current one start at 01: on chapter "02000000" the start is
            // "02010101", which option 3 cuts to "0201".
            start = text::left(k, 2) + "010101";
            break;
        case level::paragraph3:
            start = text::left(k, 3) + "10101";
            break;
        case level::paragraph4:
            start = text::left(k, 4) + "0101";
            break;
        case level::article:
            start = text::left(k, 6) + "01";
            break;
        case level::clause:
            start = text::left(k, 6) + text::right(k, 2);
            break;
        }
    }
    std::string number = text::left(start, length);
    doc.clear_filter();
    auto used = [&](const std::string& n) {
        // A notice's clause is stored with a flag digit, so "01020304" is sought as "010203004".
        const std::string key =
            notice && length == 8 ? text::left(n, 6) + "0" + text::right(n, 2) : n;
        return document::seek_row(doc, "30" + key);
    };
    while (used(number)) {
        char buf[16];
        // The zero padding keeps the length: "0109" is followed by "0110".
        std::snprintf(buf, sizeof buf, "%0*ld", length, long(text::val(number)) + 1);
        // A clause stays within its article.
        if (length == 8 && text::left(buf, 6) != text::left(number, 6)) break;
        number = buf;
    }
    return number;
}

} // namespace tarnok

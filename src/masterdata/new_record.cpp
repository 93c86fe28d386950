/*
 * Adds a record to a master table with a number that follows the current one and with starting
 * values for the fields the table has. The kind of the number field, and whether the table has a
 * calculation set, decide which of three ways of numbering is used. Each starts at the current
 * record and reads on in the active order, so the caller must place the table first. The number is
 * tested against its field before anything is appended, so a refusal leaves no blank record.
 */
#include "masterdata/new_record.h"

#include "masterdata/element_key.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace tarnok {

using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

const char* const does_not_fit = "Het nieuwe nummer past niet in het veld.";
// A number that no longer fits the width of the codes it follows.
const char* const overflow_mark = "\x01";

bool field_of(const table& t, std::string_view name, std::initializer_list<field_type> types)
{
    const int i = t.field_index(name);
    if (i < 0) return false;
    for (field_type k : types)
        if (t.field(i).type == k) return true;
    return false;
}

bool numeric_field(const table& t, std::string_view name)
{
    return field_of(t, name,
                    {field_type::numeric, field_type::floating, field_type::integer,
                     field_type::double_, field_type::currency});
}

// The number with its outer blanks removed and its inner blanks read as zeros.
double blank_filled_value(const std::string& number)
{
    // The number "1 5" reads as 105, so a blank inside holds its decimal place.
    std::string s = text::alltrim(number);
    for (char& c : s)
        if (c == ' ') c = '0';
    return text::val(s);
}

std::string current_number(const table& t)
{
    // Past the last record the number is empty.
    return t.eof() ? std::string() : t.get("nummer").as_string();
}

// Over heading records to the first record that is none; back where it began when the
// headings run to the end.
void skip_headings(table& t)
{
    if (!numeric_field(t, "kop") || t.eof()) return;
    // Remembered because a run of headings up to the end would otherwise leave no record to number
    // from.
    const long start = t.recno();
    while (!t.eof() && number_of(t, "kop") == 1)
        t.skip(1);
    if (t.eof()) t.go(start);
}

bool element_exists(table& t, double set, const std::string& level, const std::string& number)
{
    // The search moves the table, and the caller still needs its place.
    xbase::position_guard keep(t);
    // The number is compared once more, so that landing on a longer one, such as A10 for A1, does
    // not count as found.
    return !t.order().empty() && t.seek(value(element_key(set, level, number))) &&
           trimmed(t, "nummer") == number;
}

std::string element_number(table& t)
{
    skip_headings(t);
    const std::string number = current_number(t);
    const double set = t.eof() ? 0 : number_of(t, "calcset");
    const std::string level = t.eof() ? std::string() : t.get("nivo").as_string();
    const std::string trimmed_number = text::rtrim(number);
    const long length = static_cast<long>(text::len(trimmed_number));
    const bool leading_blank = !number.empty() && number.front() == ' ';
    std::vector<long> blanks;
    // Starts at the second place; a blank in the first is handled by the padding.
    for (long p = 2; p <= length; ++p)
        if (text::substr(trimmed_number, p, 1) == " ") blanks.push_back(p);

    std::string made;
    const double v = blank_filled_value(number);
    const std::string plain = text::alltrim(number);
    if (v > 0) {
        double running = v;
        // Counts on while the records follow without a gap: from 5 with 5, 6 and 8 present it
        // stops at 7.
        while (!t.eof() && blank_filled_value(current_number(t)) == running && running > 0) {
            running += 1;
            t.skip(1);
        }
        const std::string digits = text::str(running, 20);
        // The width of the current number is the limit: after "99" comes 100, which is refused,
        // while " 9" has room for "10".
        if (static_cast<long>(text::len(text::alltrim(digits))) > length) return overflow_mark;
        made = text::padl(text::alltrim(digits), length, leading_blank ? U' ' : U'0');
    } else if (!plain.empty() && text::val(plain) == 0) {
        // Codes that read as 0, such as "A3", count on their last digit: A4 is tried, then A5,
        // until one is not in use. A code without a final digit gets 1 added, so "A" becomes "A1".
        const unsigned char last = static_cast<unsigned char>(plain.back());
        std::string prefix = plain;
        long counter = 1;
        if (std::isdigit(last)) {
            prefix.pop_back();
            counter = (last - '0') + 1;
        }
        std::string candidate = prefix + std::to_string(counter);
        while (element_exists(t, set, level, candidate))
            candidate = prefix + std::to_string(++counter);
        made = candidate;
    } else {
        // Reached when there is no number to follow, as in an empty table, or when it is negative.
        return "Nieuw";
    }
    const long made_length = static_cast<long>(text::len(text::rtrim(made)));
    // Puts the blanks of the old number back: "01 05" counts as 1005, becomes "01006" and then "01
    // 06". A place that now holds another digit keeps it, so "1 99" becomes "1100".
    for (long p : blanks)
        if (p <= made_length && text::substr(made, p, 1) == "0")
            made = text::stuff(made, p, 1, " ");
    return made;
}

std::string code_number(table& t)
{
    const std::string first = current_number(t);
    double v = text::val(first);
    long length = static_cast<long>(text::len(text::alltrim(first)));
    while (!t.eof() && text::val(current_number(t)) == v) {
        v += 1;
        // The width comes from the last record that was counted, so a change of width along the
        // series is followed.
        length = static_cast<long>(text::len(text::alltrim(current_number(t))));
        t.skip(1);
    }
    const std::string digits = text::alltrim(text::str(v, 20));
    // An empty table or a blank code gives no width to follow, and the new number stays empty.
    if (length == 0) return {};
    if (static_cast<long>(text::len(digits)) > length) return overflow_mark;
    return text::padl(digits, length, U'0');
}

std::string numeric_number(table& t)
{
    // An empty table starts at 0; otherwise the first gap after the current number is taken.
    double v = t.eof() ? 0 : number_of(t, "nummer");
    while (!t.eof() && number_of(t, "nummer") == v) {
        v += 1;
        t.skip(1);
    }
    return text::alltrim(text::str(v, 20));
}

void set_description(table& t)
{
    // The memo opmerking goes first; omschrijf is filled only in a table without it.
    if (field_of(t, "opmerking", {field_type::memo}))
        t.set("opmerking", value("Nieuw"));
    else if (field_of(t, "omschrijf", {field_type::character, field_type::memo}))
        t.set("omschrijf", value("Nieuw"));
}

void set_new_record_values(table& t, const new_record_values& values)
{
    // Each value is set only where a field of the right type exists, which lets one routine serve
    // differently built tables.
    if (numeric_field(t, "regelnr")) t.set("regelnr", value(1));
    if (values.calcset && numeric_field(t, "calcset")) t.set("calcset", value(*values.calcset));
    // A field has one type, so at most one of these two lines writes.
    if (field_of(t, "datum", {field_type::date})) t.set("datum", value(text::date::today()));
    if (field_of(t, "datum", {field_type::datetime})) t.set("datum", value(text::datetime::now()));
    if (numeric_field(t, "prijsindex")) t.set("prijsindex", value(-2));
    if (field_of(t, "elementsoo", {field_type::character}))
        t.set("elementsoo", value(values.elementsoort));
    if (field_of(t, "nivo", {field_type::character})) t.set("nivo", value(values.nivo));
}

} // namespace

std::optional<std::string> new_number(table& t)
{
    if (!t.has_field("nummer")) return std::nullopt;
    const field_type kind = t.field(t.field_index("nummer")).type;
    if (kind != field_type::character) return numeric_number(t);
    // Only a character number in a table with a calculation set follows the element rules.
    return numeric_field(t, "calcset") ? element_number(t) : code_number(t);
}

new_record_result add_new_record(table& t, const new_record_values& values)
{
    new_record_result r;
    const std::optional<std::string> number = new_number(t);
    // Without a number field the record is appended blank, and the given values are not used.
    if (!number) {
        t.append_blank();
        r.added = true;
        return r;
    }
    const int field = t.field_index("nummer");
    const bool text_number = t.field(field).type == field_type::character;
    const auto& def = t.field(field);
    // A numeric field is tried by formatting: 1000 in a width of 3 comes out as asterisks.
    const bool too_wide = text_number
                              ? static_cast<int>(text::len(*number)) > def.width
                              : text::str(text::val(*number), def.width, def.decimals).find('*') !=
                                    std::string::npos;
    // The mark needs its own test, as it is one character long and would pass the width check.
    if (*number == overflow_mark || too_wide) {
        r.refusal = does_not_fit;
        return r;
    }
    // From here the new record is current, so the steps below write to it.
    t.append_blank();
    t.set(field, text_number ? value(*number) : value(text::val(*number)));
    set_description(t);
    set_new_record_values(t, values);
    r.added = true;
    r.number = *number;
    return r;
}

} // namespace tarnok

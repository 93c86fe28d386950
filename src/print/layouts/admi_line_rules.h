#pragma once
// The rules that the record lines of the administration's statements and reports share:
// the guilder placeholder of one-off cost items, the number column, the style of
// headings, the cut of a text and its fit on two lines, the VAT code, the date of a
// claim key and amounts given either as a number or as a rule.

#include <string>
#include <string_view>

namespace tarnok {

class print_job;
struct print_row;

// An amount, or any text (such as "---") that asks for a rule in its place.
struct bedrag_of_streep
{
    bedrag_of_streep(double v) : value(v) {}
    bedrag_of_streep(int v) : value(v) {}
    bedrag_of_streep(const char* t) : streep(true), text(t) {}
    bedrag_of_streep(std::string t) : streep(true), text(std::move(t)) {}
    double value = 0;
    bool streep = false;
    std::string text;
};

namespace admi_rules {

// Character k (from 1) of a text is a blank or missing.
bool blank_at(std::string_view s, long k);
// Items of one-off costs in a euro document: every "f ..." and "F ..." becomes "EUR .".
std::string currency_placeholder(const std::string& text, const std::string& number,
                                 const std::string& valuta_short);
// The row's number at stop 1 (the external number with `a_postext`), with "*" appended
// when asked; only on rows with line number below 2.
void number_column(print_job& job, const print_row& row, bool star);
// Main headings (blank 4th character) bold, subheadings (blank 5th) underlined; true for a
// main heading, whose text goes in capitals.
bool heading_style(print_job& job, std::string_view number);
// Without line ends, cut to `limit` characters, right-trimmed.
std::string prepared(const std::string& text, long limit);
// The text at stop 2, its rest one line lower where it does not fit column 2 (cut at the
// last blank that fits, else after the last fitting character; at least one character).
void two_line_fit(print_job& job, const std::string& text);
// The VAT code (0 counts as 1) at stop k, drawn past the report-cell recorder.
void vat_code(print_job& job, int k, int btw);
// "dd-mm-yyyy" of a claim key "YYMMDD00"; empty when the date part is not six digits.
std::string claim_date(std::string_view key);
// Right in column k, or a rule over it half a text height below y; bold when asked.
void amount_or_rule(print_job& job, const bedrag_of_streep& a, int k, bool bold,
                    bool zero_shown = false);
// A text ending 0.15 cm left of stop k+1.
void right_in(print_job& job, int k, const std::string& text);

} // namespace admi_rules
} // namespace tarnok

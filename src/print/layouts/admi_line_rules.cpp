/*
 * Shared steps for the record lines of statements and reports: they prepare a text, choose its
 * style from the blanks in the item number, and place texts and amounts at the column stops of the
 * job. They draw at the current y and leave the step to the next record to the caller. Only the
 * two-line fit moves y, and only when it needs the second line.
 */
#include "print/layouts/admi_line_rules.h"

#include "app/procedures/amounts.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"

namespace tarnok::admi_rules {

bool blank_at(std::string_view s, long k)
{
    return text::alltrim(text::substr(s, k, 1)).empty();
}

std::string currency_placeholder(const std::string& text, const std::string& number,
                                 const std::string& valuta_short)
{
    if (number.rfind("91", 0) != 0 || text::upper(text::alltrim(valuta_short)) != "EUR" ||
        text::upper(text).find("F ...") == std::string::npos)
        return text;
    // Both placeholders and their replacement are five characters long, so the text keeps its
    // length.
    return text::strtran(text::strtran(text, "f ...", "EUR ."), "F ...", "EUR .");
}

void number_column(print_job& job, const print_row& row, bool star)
{
    if (row.regelnr >= 2) return;
    std::string number =
        job.options.a_postext == 1 ? text::rtrim(row.postext) : text::left(row.indicatief, 6);
    if (star) number += "*";
    text_at_stop(job, 1, number);
}

bool heading_style(print_job& job, std::string_view number)
{
    vsview& s = job.printcontrol;
    // The fourth character decides first: "12" is a main heading, "1234" a subheading, and "12345"
    // gets no style. The style stays on after the return, so the caller must reset it once the
    // text is drawn.
    if (blank_at(number, 4)) {
        s.fontbold(true);
        return true;
    }
    if (blank_at(number, 5)) s.fontunderline(true);
    return false;
}

std::string prepared(const std::string& text, long limit)
{
    return text::rtrim(text::left(text::chrtran(text, "\r\n", ""), limit));
}

void two_line_fit(print_job& job, const std::string& text)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    const double W = r.calcx(r.tabs23(3) - r.tabs23(2));
    std::string first = text, rest;
    const long length = long(text::len(text));
    if (s.gettextw(text) > W && length > 1) {
        long n = 1;
        while (n < length && s.gettextw(text::left(text, n + 1)) <= W)
            ++n;
        // If "beton st" is what fits of "beton storten", the last blank is at 6, so "beton" is
        // drawn and "storten" goes to the next line. That second line is not cut again.
        const long blank = text::rat(" ", text::left(text, n));
        if (blank > 0) n = blank;
        first = text::left(text, n);
        rest = text::rtrim(text::substr(text, n + 1));
    }
    text_at_stop(job, 2, text::rtrim(first));
    if (rest.empty()) return;
    s.currenty(s.currenty() + s.textheight());
    text_at_stop(job, 2, rest);
}

void vat_code(print_job& job, int k, int btw)
{
    vsview& s = job.printcontrol;
    // The control's x counts from the paper's edge, so the left margin is added here.
    s.vsprint.current_x = s.marginleft() + job.raw.calcx(job.raw.tabs23(k));
    s.vsprint.draw_text(std::to_string(btw == 0 ? 1 : btw));
}

std::string claim_date(std::string_view key)
{
    const std::string d = text::left(key, 6);
    if (text::len(d) != 6 || d.find_first_not_of("0123456789") != std::string::npos) return {};
    // "24031500" gives "15-03-2024"; the century is fixed.
    return d.substr(4, 2) + "-" + d.substr(2, 2) + "-20" + d.substr(0, 2);
}

void right_in(print_job& job, int k, const std::string& text)
{
    // The last amount column needs a stop after it as well, since a stop that was never set reads
    // 0.
    text_before_stop(job, k + 1, text);
}

void amount_or_rule(print_job& job, const bedrag_of_streep& a, int k, bool bold, bool zero_shown)
{
    vsview& s = job.printcontrol;
    if (a.streep) {
        rule_over_column(job, k, -0.5, 0.15);
        return;
    }
    const bool before = s.fontbold();
    if (bold) s.fontbold(true);
    right_in(job, k, maakgetal(a.value, zero_shown, 2));
    s.fontbold(before);
}

} // namespace tarnok::admi_rules

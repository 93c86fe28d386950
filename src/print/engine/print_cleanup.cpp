/*
 * Strips a row table of bracketed text, entries without content and nearly empty parts, and finds
 * a font size at which the rows of part 23 fit their column. Rows are removed through erase, which
 * keeps t.current in step with the shifted rows. The loops that remove rows while walking forward
 * stay at the same index afterwards, because the next row has moved into it.
 */
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <algorithm>
#include <functional>

namespace tarnok {

namespace {

std::string number_of(const print_row& r)
{
    return text::left(r.indicatief, 6);
}

std::string position_of(const print_row& r)
{
    return text::right(r.indicatief, 2);
}

bool is_heading(const print_row& r)
{
    // A blank sixth character marks a heading: "91    " is one, "910203" is not.
    return text::substr(r.indicatief, 6, 1) == " ";
}

bool in_tail(const print_row& r)
{
    return r.bestekdeel == "23" && text::left(r.indicatief, 1) == "9";
}

// Removes rows [from, to); the current row stays the same row, or becomes the row after
// the removed ones.
void erase(print_rows& t, std::size_t from, std::size_t to)
{
    // Callers may pass an end beyond the table, such as i + 2 near the last row.
    to = std::min(to, t.rows.size());
    if (from >= to) return;
    t.rows.erase(t.rows.begin() + long(from), t.rows.begin() + long(to));
    // With rows 2 and 3 removed, a current of 5 becomes 3 and a current of 3 becomes 2. If the
    // table's last rows go, current can equal the row count.
    if (t.current >= to)
        t.current -= to - from;
    else if (t.current >= from)
        t.current = from;
}

void erase_if(print_rows& t, const std::function<bool(const print_row&)>& gone)
{
    // Runs from the back, so a removal does not shift the rows still to be tested.
    for (std::size_t i = t.rows.size(); i-- > 0;)
        if (gone(t.rows[i])) erase(t, i, i + 1);
}

} // namespace

void rawprint::del_hekje(print_rows& t) const
{
    if (settings_->b_aanwijzingen != 0) return;
    for (std::size_t i = 0; i < t.rows.size();) {
        print_row& r = t.rows[i];
        const std::string pos = position_of(r);
        const bool kept = r.bestekdeel != "23" || (pos == "00" && r.regelnr <= 1) || pos == "CC";
        if (kept || (text::at("[", r.tekst) == 0 && text::at("]", r.tekst) == 0)) {
            ++i;
            continue;
        }
        bool gone = false;
        if (const long open = text::at("[", r.tekst); open > 0) {
            const std::string padded = text::padr(r.tekst, 100);
            // With "[" at column 11, columns 11 to 50 become 40 spaces and the text from column 51
            // on keeps its place.
            if (open <= 50)
                r.tekst = text::left(padded, open - 1) + text::space(51 - open) +
                          text::substr(padded, 51);
            gone = text::alltrim(r.tekst).empty();
        }
        // Searches the text after blanking, so a "]" inside the blanked columns no longer counts.
        gone = gone || text::at("]", r.tekst) > 0;
        if (gone)
            erase(t, i, i + 1);
        else
            ++i;
    }
}

void rawprint::removeemptystaartposten(print_rows& t) const
{
    auto& rows = t.rows;
    for (std::size_t i = 0; i < rows.size();) {
        const print_row& r = rows[i];
        if (!in_tail(r) || r.regelnr != 0 || is_heading(r) ||
            text::left(r.indicatief, 2) == "95") {
            ++i;
            continue;
        }
        const std::string code = text::alltrim(r.hoofdcode);
        // An entry under 91 with a real hoofdcode stays even without further rows.
        if (text::left(r.indicatief, 2) == "91" && !code.empty() &&
            text::left(code, 6) != "999999" && text::left(code, 6) != "000000") {
            ++i;
            continue;
        }
        if (i + 2 >= rows.size()) {
            erase(t, i, rows.size());
            break;
        }
        // An entry starts with two rows, so it has content only if the third still carries its
        // number: "910203" twice and then "910204" removes the first two.
        if (number_of(rows[i + 2]) != number_of(r))
            erase(t, i, i + 2);
        else
            ++i;
    }
    // Headings come second, because one may lose its last entry only in the pass above.
    for (std::size_t i = 0; i < rows.size();) {
        const print_row& r = rows[i];
        if (!in_tail(r) || r.regelnr != 0 || !is_heading(r)) {
            ++i;
            continue;
        }
        if (i + 2 >= rows.size() || rows[i + 2].bestekdeel != r.bestekdeel) {
            erase(t, i, i + 2);
            break;
        }
        const std::string number = number_of(r), significant = text::rtrim(number);
        const print_row& ahead = rows[i + 2];
        const bool other_heading = is_heading(ahead) && number_of(ahead) != number;
        // "91    " is cut to "91", so "910203" ahead lies under it and "920101" lies outside.
        const bool outside =
            text::left(ahead.indicatief, long(text::len(significant))) != significant;
        if ((other_heading || outside) && number != "9     ")
            erase(t, i, i + 2);
        else
            ++i;
    }
}

void rawprint::del_emptyhulp(print_rows& t, const std::string& part) const
{
    const auto& rows = t.rows;
    const auto first = std::find_if(rows.begin(), rows.end(),
                                    [&](const print_row& r) { return r.bestekdeel == part; });
    if (first == rows.end()) return;
    const std::size_t from = std::size_t(first - rows.begin());
    std::size_t to = from;
    while (to < rows.size() && rows[to].bestekdeel == part)
        ++to;
    // Two rows or fewer count as empty, whatever they hold.
    bool empty = to - from <= 2;
    if (!empty) {
        int count = 0;
        // Rows with text weigh 2 from regelnr 1 on and 1 below that. A row 0 and a row 1 with text
        // make 3 and keep the part; two rows 0 make 2 and it goes. Converting the rtf first keeps
        // bare markup from counting as text.
        for (std::size_t i = from; i < to; ++i)
            if (!text::alltrim(rtf::rtf2tekst(rows[i].tekstrtf)).empty())
                count += rows[i].regelnr >= 1 ? 2 : 1;
        empty = count <= 2;
    }
    if (empty) erase(t, from, to);
}

void rawprint::del_empty(print_rows& t) const
{
    for (const char* part :
         {"05", "10", "11", "21", "22", "23", "30", "31", "32", "34", "38", "40"})
        del_emptyhulp(t, part);
    // Done after the parts are weighed, so these rows still count there.
    erase_if(t, [](const print_row& r) {
        const std::string pos = position_of(r);
        return pos == "QQ" || pos == "ZZ";
    });
}

double rawprint::bepaalfontgrootte()
{
    vsview& s = *printcontrol;
    const settings& o = *settings_;
    s.fontsize(o.fontgrootte23);
    double size = s.fontsize();
    // Each return goes through here, so the control is left at fontgrootte and not at a size used
    // for measuring.
    auto done = [&](double result) {
        s.fontsize(o.fontgrootte);
        return result;
    };
    if (size <= 8) return done(size);
    // size is shared by the calls, so it only goes down from row to row. It can end below 8, from
    // 8 to 7 for example, which is why the results are held at 8.
    auto shrink_to = [&](const std::string& text, double width) {
        while (s.gettextw(text) > width && size >= 8)
            s.fontsize(--size);
    };
    int column = i23tekst;
    if (o.afdruk == "keuringsplanbestek") {
        column = 3;
    } else if (o.afdruk == "keuringsplanopzichter" || o.afdruk == "keuringsplandirectie") {
        column = 2;
    } else if (ipostnr > 0) {
        // Six digits must fit the number column, less a margin of 0.1, before the text is
        // measured.
        shrink_to("999999", calcx(tabs23(ipostnr + 1)) - calcx(tabs23(ipostnr) + 0.1));
        if (size <= 8) return done(8);
    }
    const double width = calcx(tabs23(column + 1)) - calcx(tabs23(column));
    for (const print_row& r : job_.rawtemp.rows) {
        if (r.bestekdeel != "23") continue;
        std::string line = text::rtrim(text::chrtran(r.tekst, "\r\n", ""));
        // Measured in capitals, which usually run wider.
        if (r.regelnr == 1 && text::substr(r.indicatief, 4, 1) == " ") line = text::upper(line);
        shrink_to(line, width);
    }
    return done(std::max(size, 8.0));
}

void rawprint::printtekst(double cm, const std::string& text)
{
    printcontrol->currentx(calcxtekst(cm));
    // Trailing blanks are dropped only when the job has a host.
    printcontrol->text(job_.host ? text::rtrim(text) : text);
}

} // namespace tarnok

/*
 * Fills the deficode rows from the `cat` table for the main code in `hoofdcode`, which must be set
 * first because it is part of the search keys. setlist finds the title and a starting position and
 * hands over to getdefi, which loads the rows of one position; next and previous go through
 * getdefi too, while getalldefi loads every position at once. Both loads turn records into rows
 * with row_of_cat and close a group with a free-content row.
 */
#include "explorer/deficode_list.h"

#include "explorer/tree_fields.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace tarnok {

using tree_fields::field;

namespace {

std::string padded(std::string s, std::size_t width)
{
    while (text::len(s) < width)
        s += ' ';
    return s;
}

std::string free_content(const std::string& pos)
{
    // A code ending in 0 names one position and keeps the leading 0: "20" gives "09", "12" gives
    // "99".
    return text::right(pos, 1) == "0" ? "09" : "99";
}

} // namespace

// With pos "12" and inh "34" position 1 shows 3 and position 2 shows 4. With pos "20" and inh "05"
// position 2 shows 5, as a leading 0 moves the digit to the second place.
std::string deficode_digit(const std::string& pos, const std::string& inh, int k, bool first_line)
{
    const std::string digit(1, static_cast<char>('0' + k));
    if (!first_line || pos.find(digit) == std::string::npos) return " ";
    if (text::left(inh, 1) == "0" || text::right(pos, 1) == digit) return text::substr(inh, 2, 1);
    return text::left(inh, 1);
}

std::string deficode_text(const std::string& line)
{
    std::string t = line;
    if (text::len(text::rtrim(t)) > 200) t = text::left(t, 200) + "...";
    // The nth { is paired with the nth }. The braces stay until the end and a filling is replaced
    // by as many dots, so the count still holds in the next round: "a {bcd} e" becomes "a  ...
    // e".
    for (long n = 1;; ++n) {
        const long open = text::at("{", t, n);
        if (open == 0) break;
        const long close = text::at("}", t, n);
        // The cut at 200 characters may have taken the closing brace; the text then stops before
        // the open one.
        if (close == 0) {
            t = text::left(t, open - 1) + " .....";
            break;
        }
        if (close > open + 1)
            t = text::stuff(t, open + 1, close - open - 1, text::replicate(".", close - open - 1));
    }
    return text::chrtran(t, "{}", "  ");
}

deficode_row deficode_list::row_of_cat()
{
    const xbase::table& cat = s_.get("cat");
    deficode_row r;
    r.pos = field(cat, "defi_pos");
    r.inh = field(cat, "defi_inh");
    r.regelnr = cat.get("regelnr").as_number();
    for (int k = 1; k <= 6; ++k)
        r.digit[k - 1] = deficode_digit(r.pos, r.inh, k, r.regelnr == 1);
    // The two blanks hold the place of the mark that getdefi puts there.
    r.text = "  " + deficode_text(field(cat, "tekst"));
    return r;
}

void deficode_list::adddeficode9(std::size_t row, const std::string& given)
{
    const std::string position = given; // may be a row of the list itself
    // Rows count from 1, so size() + 1 appends. The resize and the reset below could both change
    // the string `given` refers to.
    if (alstarray.size() < row) alstarray.resize(row);
    deficode_row& r = alstarray[row - 1];
    r = {};
    r.pos = position;
    r.inh = free_content(position);
    for (int k = 1; k <= 6; ++k)
        r.digit[k - 1] = deficode_digit(position, r.inh, k);
    r.text = "  Vrije inhoud";
}

// Needs order cat_d. A hit leaves the table on the found record, which is where getdefi starts
// reading.
bool deficode_list::has_position(char digit)
{
    xbase::table& cat = s_.get("cat");
    return cat.seek(xbase::value(padded(hoofdcode, 6) + digit));
}

void deficode_list::setlist()
{
    labhoofdcode = hoofdcode == "999999" ? std::string() : hoofdcode;
    if (defipos == "00") defipos = "10";
    xbase::table* cat = s_.find("cat");
    if (!cat) return;
    cat->set_order("cat_d");
    const std::string code = padded(hoofdcode, 6);
    // When this position is missing the near search lands on the next key, so a later position of
    // the same code is taken; the test below catches a landing on another code.
    cat->seek(xbase::value(code + text::left(defipos, 1)), {.near = true});
    labhoofdcodetekst.clear();
    if (cat->eof() || field(*cat, "hoofdcode") != code) {
        cat->set_order("cat_h");
        if (cat->seek(xbase::value(code))) labhoofdcodetekst = text::rtrim(field(*cat, "tekst"));
        defipos = "10";
        defiinh = "01";
    } else {
        defipos = field(*cat, "defi_pos");
        labhoofdcodetekst = text::rtrim(field(*cat, "tekst"));
    }
    getdefi(text::left(defipos, 1), defiinh);
}

void deficode_list::getdefi(const std::string& position, std::optional<std::string> content)
{
    xbase::table* cat = s_.find("cat");
    if (!cat) return;
    xbase::position_guard keep(s_);
    xbase::position_guard keep_cat(*cat);
    cat->set_order("cat_d");
    const int q = position.empty() ? 1 : position[0] - '0';
    const std::size_t width = std::max(text::len(position), text::len(defipos));
    std::vector<int> order;
    // A position at or past the current one is searched upward and then from 1: going from "2" to
    // "3" tries 3, 4, 5, 6, then 1 onward. A lower one is searched downward and then from 6.
    if (padded(position, width) >= padded(defipos, width)) {
        for (int p = q; p <= 6; ++p)
            order.push_back(p);
        for (int p = 1; p <= 6; ++p)
            order.push_back(p);
    } else {
        for (int p = q; p >= 1; --p)
            order.push_back(p);
        for (int p = 6; p >= 1; --p)
            order.push_back(p);
    }
    int found = 0;
    for (int p : order)
        if (p >= 1 && p <= 6 && has_position(static_cast<char>('0' + p))) {
            found = p;
            break;
        }
    defipos = std::to_string(found ? found : q);
    alstarray.clear();
    selected.clear();
    current = -1;
    if (!found) return;
    const std::string code = padded(hoofdcode, 6);
    cat->set_order("");
    for (; !cat->eof() && field(*cat, "hoofdcode") == code &&
           text::left(field(*cat, "defi_pos"), 1) == defipos;
         cat->skip()) {
        deficode_row r = row_of_cat();
        // The content is compared as a prefix, and more than one row can carry the mark; all of
        // those are selected and the last one becomes current.
        if (content && text::left(r.inh, static_cast<long>(text::len(*content))) == *content) {
            r.marked = true;
            r.text = "* " + text::substr(r.text, 3);
        }
        alstarray.push_back(r);
    }
    if (alstarray.empty()) return;
    adddeficode9(alstarray.size() + 1, alstarray.front().pos);
    for (std::size_t i = 0; i < alstarray.size(); ++i)
        if (alstarray[i].marked) {
            selected.push_back(static_cast<int>(i));
            current = static_cast<int>(i);
        }
    if (selected.empty()) {
        selected.push_back(0);
        current = 0;
    }
}

void deficode_list::getalldefi()
{
    xbase::table* cat = s_.find("cat");
    if (!cat) return;
    xbase::position_guard keep(*cat);
    cat->set_order("cat_d");
    const std::string code = padded(hoofdcode, 6);
    cat->seek(xbase::value(code + "1"), {.near = true});
    // Leaving before the clear keeps the earlier list when the code has no deficodes.
    if (cat->eof() || field(*cat, "hoofdcode") != code) return;
    cat->set_order("");
    alstarray.clear();
    selected.clear();
    std::string group = field(*cat, "defi_pos");
    while (!cat->eof() && field(*cat, "hoofdcode") == code) {
        alstarray.push_back(row_of_cat());
        cat->skip();
        if (cat->eof() || field(*cat, "hoofdcode") != code || field(*cat, "defi_pos") != group) {
            adddeficode9(alstarray.size() + 1, group);
            if (!cat->eof()) group = field(*cat, "defi_pos");
        }
    }
    current = alstarray.empty() ? -1 : 0;
}

void deficode_list::next()
{
    const int p = defipos.empty() ? 1 : defipos[0] - '0';
    const bool two = text::len(defipos) == 2 && text::right(defipos, 1) != "0";
    // "12" asks for 3 and "10" for 2. From "56" it asks for 7, which getdefi answers with the
    // lowest position present.
    if (p < 6) getdefi(std::to_string(p + (two ? 2 : 1)));
}

void deficode_list::previous()
{
    const int p = defipos.empty() ? 1 : defipos[0] - '0';
    if (p > 1) getdefi(std::to_string(p - 1));
}

} // namespace tarnok

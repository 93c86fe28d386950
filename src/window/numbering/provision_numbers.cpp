// The numbers of part "30": proposing an article or a pasted chapter's or paragraph's
// number, and making room among articles and clauses.

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/numbering/numbering_p.h"

#include <set>

namespace tarnok {

using namespace numbering;

namespace {

// Room made by moving up by one every row of the run that starts at `start`: rows under
// `filter` followed while each count exceeds the one before by at most `step`.
bool shift_run(numbering_context& c, const std::string& start, int step, long width,
               const std::function<bool()>& filter)
{
    if (c.editor_open()) return false;
    xbase::table& t = c.doc;
    xbase::position_guard keep(t);
    t.set_filter(filter);
    if (!document::seek_row(t, "30" + start)) return true;
    std::set<std::string> run{text::left(key_of(t), width)};
    long previous = count_of(key_of(t), width);
    for (t.skip(); !t.eof() && part_of(t) == "30"; t.skip()) {
        const long n = count_of(key_of(t), width);
        if (n - previous > step) break;
        previous = n;
        run.insert(text::left(key_of(t), width));
    }
    const auto rows = rows_where(t, "30", [&run, width](const std::string& key) {
        return run.contains(text::left(key, width));
    });
    for (long r : rows) {
        t.go(r);
        const std::string key = key_of(t);
        t.set("indicatief", xbase::value(digits(count_of(key, width) + 1, width) +
                                         text::substr(key, width + 1)));
    }
    t.flush();
    return true;
}

} // namespace

std::string getnewbepalingnr(numbering_context& c)
{
    xbase::table& t = c.doc;
    xbase::position_guard keep(t);
    if (!reference_row(t) || part_of(t) != "30" || text::alltrim(key_of(t)).empty())
        return "010101";
    const std::string key = key_of(t);
    const long chapter = count_of(key, 2);
    const long paragraph = count_of(text::substr(key, 3, 2), 2);
    // A chapter gives its first article; after article 99 comes the next paragraph's first.
    if (paragraph == 0) return digits(chapter, 2) + "0101";
    const long n = count_of(text::padr(text::alltrim(text::left(key, 6)), 6, U'0')) + 1;
    if (n % 100 == 0) return digits(n + 1);
    return digits(n);
}

bool insertbepaling(numbering_context& c, const std::string& start, int step)
{
    xbase::table& t = c.doc;
    return shift_run(c, start, step, 6, [&t] {
        return line_of(t) == 0 && text::substr(key_of(t), 7, 2) == "00" &&
               text::rtrim(t.get("opmaakcode").as_string()) != "L";
    });
}

bool insertlid(numbering_context& c, const std::string& start, int step)
{
    xbase::table& t = c.doc;
    return shift_run(c, start, step, 8, [&t] { return part_of(t) == "30" && line_of(t) == 0; });
}

std::string getnewtussenbepalingnr(numbering_context& c, const std::string& pasted_key)
{
    xbase::table& t = c.doc;
    xbase::position_guard keep(t);
    // A stored chapter holds blanks where a pasted one may hold zeros: both are chapters.
    const std::string key = text::chrtran(text::padr(pasted_key, 8), " ", "0");
    const long width = text::substr(key, 3, 4) == "0000" ? 2
                       : text::substr(key, 5, 2) == "00" ? 4
                                                         : 6;
    bool found = true;
    if (t.eof() || t.bof() || part_of(t) != "30") {
        found = document::seek_row(t, "30");
        for (int i = 0; i < 2 && found; ++i) {
            t.skip();
            found = !t.eof() && part_of(t) == "30";
        }
    } else {
        found = reference_row(t);
    }
    const std::string reference = found ? key_of(t) : std::string(" ");
    long candidate = 0;
    if (reference.starts_with(' ')) {
        candidate = width == 2 ? 1 : 101;
    } else {
        const std::string significant = text::padr(text::alltrim(reference), width, U'0');
        candidate = count_of(significant, width) + 1;
    }
    long limit = 1;
    for (long i = 0; i < width; ++i)
        limit *= 10;
    for (int tries = 0; tries < 100; ++tries, ++candidate) {
        if (candidate >= limit) {
            xakkoord("Er is geen vrije paragraaf meer met " + std::to_string(width) +
                         " cijfer(s).",
                     "Kopiëren", 64);
            return {};
        }
        if (!in_use(t, "30", digits(candidate, width))) return digits(candidate, width);
    }
    return {};
}

} // namespace tarnok

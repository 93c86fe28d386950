// Keys read as counts, rows found whatever the window's filter, rows renumbered.

#include "content/references.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/numbering/numbering_p.h"

#include <cctype>

namespace tarnok::numbering {

std::string part_of(const xbase::table& t)
{
    return text::alltrim(t.get("bestekdeel").as_string());
}

std::string key_of(const xbase::table& t)
{
    return t.get("indicatief").as_string();
}

double line_of(const xbase::table& t)
{
    return t.get("regelnr").as_number();
}

bool is_notice(const xbase::table& t)
{
    return t.field(t.require_field("indicatief")).width == 9;
}

std::string position_of(const xbase::table& t)
{
    // The version character of a notice pushes the position code one place to the right.
    return text::substr(key_of(t), is_notice(t) ? 8 : 7, 2);
}

bool is_head_row(const xbase::table& t)
{
    return position_of(t) == "00" && line_of(t) == 0;
}

// Moves the row pointer and does not put it back, so the caller needs a position guard. On a text
// row it stays put; on a head row in the first place it fails.
bool reference_row(xbase::table& t)
{
    if (t.eof() || t.bof()) return false;
    if (line_of(t) == 0) {
        t.skip(-1);
        if (t.bof()) return false;
    }
    return true;
}

// Blanks and other characters that are not digits count as zero, so the heading "12" reads as
// 120000, the start of its own range.
long count_of(std::string_view key, long width)
{
    long n = 0;
    const std::string k = text::padr(text::left(key, width), width);
    for (char ch : k)
        n = n * 10 + (ch >= '0' && ch <= '9' ? ch - '0' : 0);
    return n;
}

std::string digits(long n, long width)
{
    std::string s = std::to_string(n);
    // Short numbers are filled up, longer ones are not cut.
    if (long(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), '0');
    return s;
}

bool is_item(std::string_view number)
{
    return text::len(text::rtrim(text::left(number, 6))) == 6;
}

bool in_use(xbase::table& t, std::string_view part, std::string_view prefix)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    return document::seek_row(t, std::string(part) + std::string(prefix));
}

std::vector<long> rows_where(xbase::table& t, std::string_view part,
                             const std::function<bool(const std::string& key)>& take)
{
    // The guard brings back filter, order and row, so this can be called in the middle of a walk
    // over the same table.
    xbase::position_guard keep(t);
    t.clear_filter();
    // Physical order does not depend on the keys, and record numbers stay valid while the caller
    // changes those keys.
    t.set_order("");
    const int part_field = t.require_field("bestekdeel");
    const int key_field = t.require_field("indicatief");
    std::string p, k;
    std::vector<long> rows;
    for (t.go_top(); !t.eof(); t.skip()) {
        t.get_text(part_field, p);
        if (text::alltrim(p) != part) continue;
        t.get_text(key_field, k);
        if (take(k)) rows.push_back(t.recno());
    }
    return rows;
}

// Leaves the table on the last row changed; callers hold the guard.
void give_number(xbase::table& t, const std::vector<long>& rows, std::string_view number)
{
    // The length of `number` decides what is kept: "10004" on "10003100" gives "10004100", where
    // six characters would replace the last digit too.
    const long n = long(text::len(number));
    for (long r : rows) {
        t.go(r);
        t.set("indicatief", xbase::value(std::string(number) + text::substr(key_of(t), n + 1)));
    }
    t.flush();
}

void follow_references(numbering_context& c, const std::string& old_item,
                       const std::string& new_item)
{
    {
        xbase::position_guard keep(c.doc);
        c.doc.clear_filter();
        int mode = verwijzing_vragen;
        verwijzingenomnummeren(c.doc, c.journal, old_item, new_item, mode);
    }
    // Checked under the old number, after the texts are done and the window's position is back.
    c.calc.opslagelementencheck(old_item);
}

// Every run of exactly six digits in the texts of parts "23" and "30": the item numbers
// a reference may name.
std::set<std::string> numbers_in_texts(xbase::table& t)
{
    std::set<std::string> out;
    xbase::position_guard keep(t);
    t.clear_filter();
    const int part = t.require_field("bestekdeel"), rtf = t.require_field("tekstrtf");
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string p = t.get(part).as_string();
        if (p != "23" && p != "30") continue;
        const std::string s = t.get(rtf).as_string();
        for (std::size_t at = 0; at < s.size();) {
            if (!std::isdigit(static_cast<unsigned char>(s[at]))) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
                ++end;
            // A run is measured whole: "100010" is taken, while "1000101" gives nothing, not its
            // first six digits.
            if (end - at == 6) out.insert(s.substr(at, 6));
            at = end;
        }
    }
    return out;
}

// Must be called before the rows change. The set lives as long as the object, so one `item_images`
// has to be shared by all steps of an operation.
void item_images::before_change(const std::string& item)
{
    if (!recorded_.insert(item).second) return;
    c_.journal.nieuweactie("DIVERSE", "23", item);
}

} // namespace tarnok::numbering

/*
 * Finds one catalogue line in two stages: an indexed search to a row of the code and position,
 * then a walk from there in physical order. The walk relies on the rows of a group lying next to
 * each other, since it stops at the first row that belongs elsewhere. The output texts are
 * assigned only on a full match.
 */
#include "app/procedures/catalogue_line.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

namespace {

std::string field_text(const xbase::table& t, std::string_view name)
{
    return text::rtrim(t.get(name).as_string());
}

} // namespace

bool getcatalogusregel(xbase::session& s, std::string_view hoofdcode, std::string_view defi_pos,
                       std::string_view defi_inh, double regelnr, std::string& tekst,
                       std::string& code_aanw, std::string& muteer)
{
    xbase::table* cat = s.find("cat");
    if (!cat) return false;
    xbase::position_guard keep(s);
    cat->set_order("cat_d");

    const std::string code = text::rtrim(hoofdcode);
    // A position "21" is searched as "2"; an empty one is padded first and becomes a blank, so the
    // key keeps its length.
    const std::string position = text::left(text::padr(defi_pos, 2), 1);
    const std::string content = text::rtrim(defi_inh);
    const int code_width = cat->field(cat->require_field("hoofdcode")).width;
    if (!cat->seek(xbase::value(text::padr(code, code_width) + position))) return false;

    // From the hit on the table is read in its physical order.
    cat->set_order("");
    // Sets the order back on each way out below, before `keep` is destroyed.
    struct back_to_cat_d
    {
        xbase::table& t;
        ~back_to_cat_d() { t.set_order("cat_d"); }
    } back{*cat};

    auto in_code = [&] {
        return !cat->eof() && field_text(*cat, "hoofdcode") == code &&
               text::left(cat->get("defi_pos").as_string(), 1) == position;
    };
    while (in_code() && field_text(*cat, "defi_inh") != content)
        cat->skip();
    if (!in_code()) return false;

    // From here the full position of the row found counts, not just its first character: after a
    // hit on "21", a following "22" ends the group.
    const std::string row_position = field_text(*cat, "defi_pos");
    auto in_group = [&] {
        return !cat->eof() && field_text(*cat, "hoofdcode") == code &&
               field_text(*cat, "defi_pos") == row_position &&
               field_text(*cat, "defi_inh") == content;
    };
    for (; in_group(); cat->skip()) {
        if (cat->get("regelnr").as_number() != regelnr) continue;
        tekst = cat->get("tekst").as_string();
        code_aanw = cat->get("code_aanw").as_string();
        muteer = cat->get("muteer").as_string();
        return true;
    }
    return false;
}

} // namespace tarnok

// New provisions of part "30" by their number, and the clauses of an article numbered
// consecutively.

#include "plans/plans.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace tarnok {

using document::field_text;
using xbase::value;

namespace {

constexpr const char* add_title = "Toevoegen";

bool digits_only(const std::string& n)
{
    return !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
}

// Why a typed number (blanks removed) cannot be a provision, or empty. A number of other
// characters than digits would sort among provisions that cannot exist.
std::string refusal(const std::string& n)
{
    const long len = text::len(n);
    if ((len != 2 && len != 3 && len != 4 && len != 6 && len != 8) || !digits_only(n))
        return "Dit nummer is niet correct.";
    const std::string chapter = text::left(n, 2);
    const std::string fourth = text::substr(n, 4, 1);
    if (chapter != "01" && (fourth == "0" || fourth == "8" || fourth == "9"))
        return "Ongeldig paragraafnummer.\r\rParagraafnummers die eindigen op 0, 8 of 9\rzijn "
               "niet toegestaan in de RAW-systematiek.";
    // Chapter 02 has the paragraphs 01 and 02 below 03, and the two-digit ones above.
    if (chapter == "02" && len >= 4 && text::substr(n, 3, 1) == "0" &&
        text::substr(n, 4, 1) >= "3")
        return "Ongeldig paragraafnummer.\r\rIn hoofdstuk 02 is paragraaf 03 het hoogste "
               "paragraafnummer (volgens de RAW-systematiek).";
    if (len == 3 && n[0] == '0') return "Dit nummer is niet geldig.";
    return {};
}

bool notice_keys(const xbase::table& t)
{
    return t.field(t.require_field("indicatief")).width == 9;
}

// The stored key of an eight-character provision number: in a notice the change flag
// "0" stands before the clause.
std::string stored_key(const std::string& number8, bool notice)
{
    return notice ? text::left(number8, 6) + "0" + text::right(number8, 2) : number8;
}

bool provision_exists(xbase::table& t, const std::string& key)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    return document::seek_row(t, "30" + key);
}

// The marker row and the text row of a provision; the text row stays current.
void add_provision_rows(xbase::table& t, const std::string& key, bool clause)
{
    for (int n = 0; n < 2; ++n) {
        t.append_blank();
        t.set("bestekdeel", value(std::string("30")));
        t.set("indicatief", value(key));
        t.set("regelnr", value(n == 1 && clause ? 1.0 : 0.0));
        t.set("aard_regel", value(std::string("1")));
        if (n == 0) {
            t.set("tekst", value(std::string("0000")));
            t.set("opmaakcode", value(std::string("L")));
        }
    }
    t.flush();
}

} // namespace

void plans::addbepaling()
{
    if (l_.s_admin) return;
    std::string number = pw_.frmnieuwebepaling();
    if (number.empty()) return;
    number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
    if (const std::string why = refusal(number); !why.empty()) {
        xakkoord(why, add_title, 64);
        return;
    }
    const long len = text::len(number);
    static const char* const captions[] = {"Hoofdstuk ", "Paragraaf ", "Artikel ", "Lid "};
    const int level = len == 2 ? 0 : len <= 4 ? 1 : len == 6 ? 2 : 3;
    const bool clause = level == 3;
    const std::string typed = number;
    if (len == 3) number += " ";

    xbase::table& t = s_.select(host_.name());
    const bool notice = notice_keys(t);
    const std::string key = stored_key(text::padr(number, 8, '0'), notice);
    if (provision_exists(t, clause ? key : number)) {
        xakkoord("Dit nummer bestaat al.", add_title, 64);
        return;
    }
    const std::string article = text::left(key, notice ? 7 : 6);
    const bool new_article = clause && !provision_exists(t, text::left(key, 6));

    // The keys recorded are the rows' own, so that taking the step back removes exactly
    // what was added.
    undo_interface& undo = cw_.getundo();
    undo.nieuw(captions[level] + typed + " toevoegen");
    if (new_article) undo.nieuweactie("NIEUWPOST", "30", article);
    undo.nieuweactie(clause ? "NIEUWLID" : "NIEUWPOST", "30", key);
    const auto filter = t.filter();
    t.clear_filter();
    if (new_article) add_provision_rows(t, article + "00", false);
    add_provision_rows(t, key, clause);
    const long added = t.recno();
    pw_.checktitles(key);
    undo.nieuwafsluiten();
    xbase::table& d = s_.select(host_.name());
    if (filter) d.set_filter(filter);
    d.go(added);
    host_.set_ischanged(true);
    pw_.bepaling_tonen();
}

void plans::ledenopeenvolgendnummeren()
{
    xbase::table& t = s_.select(host_.name());
    if (t.eof() || t.bof()) return;
    const long current = t.recno();
    const std::string article = text::left(field_text(t, "indicatief"), 6);
    undo_interface& undo = cw_.getundo();
    undo.nieuw("Leden van " + article + " hernummeren");
    undo.nieuweactie("DIVERSE", "30", article);
    undo.nieuwafsluiten();

    // Renumbering changes the key the walk follows: the rows are collected first.
    std::vector<long> rows;
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        for (document::seek_row(t, "30" + article); !t.eof(); t.skip()) {
            const std::string key = field_text(t, "indicatief");
            if (field_text(t, "bestekdeel") != "30" || !key.starts_with(article)) break;
            if (text::right(key, 2) != "00") rows.push_back(t.recno());
        }
    }
    std::string before;
    int clause = 0;
    for (const long n : rows) {
        t.go(n);
        const std::string key = field_text(t, "indicatief");
        if (clause == 0 || text::right(key, 2) != before) ++clause;
        before = text::right(key, 2);
        const std::string renumbered = text::padl(std::to_string(clause), 2, U'0');
        t.set("indicatief", value(text::left(key, text::len(key) - 2) + renumbered));
    }
    t.flush();
    t.go(current);
    cw_.mypaint();
}

} // namespace tarnok

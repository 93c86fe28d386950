/*
 * Searches the explorer's data for a text and keeps the history of search entries. run_search
 * picks one search by the code in the choices; that search walks its table from top to end and
 * returns rows of text columns, in general number, description and the key to find the item again.
 * Position guards put the tables back where they stood, so a search can run while a tree reads the
 * same tables. A table that is not there gives an empty outcome, not an error.
 */
#include "explorer/explorer_search.h"

#include "document/risk_library.h"
#include "document/row_plain_text.h"
#include "explorer/search_match.h"
#include "explorer/tree_fields.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <map>
#include <set>

namespace tarnok {

using tree_fields::field;
using tree_fields::trimmed;
using rows_t = std::vector<std::vector<std::string>>;

namespace {

bool starts(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool ends(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

xbase::table* open_table(xbase::session& s, const std::filesystem::path& folder,
                         const std::string& stem, const std::string& alias)
{
    // A table already open under the alias is used as it is, without looking at the folder. One
    // opened here stays open in the session.
    if (auto* t = s.find(alias)) return t;
    // The stored data was made on a case-blind system: "LEVPRIJS.DBF" is the same table.
    const auto file = files::find_nocase(folder / (stem + ".dbf"));
    if (!file) return nullptr;
    return &s.open(*file, alias);
}

std::string number_text(const xbase::table& t)
{
    return text::alltrim(field(t, "nummer"));
}

std::string title_with_unit(const xbase::table& cat)
{
    std::string title = text::rtrim(tree_fields::first_line(field(cat, "tekst")));
    std::string unit = text::alltrim(field(cat, "eenheid"));
    // The unit GLD is shown as EUR, so a title "Stelpost" with that unit reads "Stelpost  (EUR)".
    if (text::upper(unit) == "GLD") unit = "EUR";
    if (!unit.empty()) title += "  (" + unit + ")";
    return title;
}

search_outcome search_catalogue(xbase::session& s, const search_choices& c)
{
    search_outcome out;
    xbase::table* cat = s.find("cat");
    if (!cat) return out;
    xbase::position_guard keep(*cat);
    // In record order, the first line of kind 40 decides: its text starts with the year. "2008"
    // stops the search with the message, while a text without a leading number gives 0 and is let
    // through.
    cat->set_order("");
    for (cat->go_top(); !cat->eof(); cat->skip())
        if (trimmed(*cat, "soortregel") == "40") {
            const double year = text::val(text::left(text::alltrim(field(*cat, "tekst")), 4));
            if (year > 0 && year < 2010) {
                out.message = "Deze catalogus is niet beschikbaar in versie 8.";
                return out;
            }
            break;
        }
    const bool number = c.zoeken_in == "Nummer";
    const text_matcher matches(c.text);
    if (number || c.waar == "Titels") {
        cat->set_order("cat_h");
        for (cat->go_top(); !cat->eof(); cat->skip()) {
            const std::string code = trimmed(*cat, "hoofdcode");
            // A number search compares the start of the code as plain text: "21" finds "210010"
            // but not "102100".
            const bool hit =
                number ? starts(code, c.text) : matches(text::upper(field(*cat, "tekst")));
            if (hit) out.rows.push_back({code, title_with_unit(*cat), code});
        }
        return out;
    }
    // The codes are collected first and their titles looked up afterwards, because the lines are
    // walked in order cat_d and the titles are reached through cat_h. Changing the order during
    // the walk would lose the place.
    std::vector<std::string> codes;
    cat->set_order("cat_d");
    // Every line of the catalogue: read the code from the record, the text only while
    // its main code has not been found yet (a main code's lines stand together here).
    const int code_field = cat->require_field("hoofdcode");
    const int text_field = cat->require_field("tekst");
    std::string line;
    for (cat->go_top(); !cat->eof(); cat->skip()) {
        std::string_view code = cat->raw(code_field);
        // raw gives the field with its padding; the blanks go so that the code can be compared
        // with the trimmed ones in `codes`.
        while (!code.empty() && code.back() == ' ')
            code.remove_suffix(1);
        // Comparing with the last code found is enough only because cat_d keeps the lines of a
        // main code together; in another order a code could be listed twice.
        if (code.empty() || (!codes.empty() && codes.back() == code)) continue;
        cat->get_text(text_field, line);
        if (matches(text::upper(line))) codes.emplace_back(code);
    }
    cat->set_order("cat_h");
    for (const std::string& code : codes) {
        if (!cat->seek(xbase::value(code), {.near = true}) || cat->eof()) continue;
        out.rows.push_back({code, title_with_unit(*cat), code});
    }
    return out;
}

search_outcome search_risks(xbase::session& s, const search_choices& c)
{
    search_outcome out;
    xbase::table* t = document::open_risk_library(s, c.data_folder, c.code == "VGABOMA");
    if (!t) return out;
    xbase::position_guard keep(*t);
    // "Maatregelen" leaves out the risks and "Knelpunten" the measures; any other choice searches
    // both.
    const bool risks = c.waar != "Maatregelen";
    const bool measures = c.waar != "Knelpunten";
    for (t->go_top(); !t->eof(); t->skip()) {
        // c.text is compared as given against text in upper case, so it must already be in upper
        // case; the master table and imag searches need the same.
        const bool hit =
            (risks && text::upper(field(*t, "knelpunt")).find(c.text) != std::string::npos) ||
            (measures && t->has_field("maatregel") &&
             text::upper(field(*t, "maatregel")).find(c.text) != std::string::npos);
        // A hit on the measure still shows the risk. With the third column blank, picker_result
        // falls back on the first as the code.
        if (hit) out.rows.push_back({number_text(*t), text::rtrim(field(*t, "knelpunt")), ""});
    }
    return out;
}

std::string plain_of(const xbase::table& t)
{
    const std::string plain = document::row_plain_text(t);
    // Line ends are removed without a blank in their place, so words on either side of one are
    // joined.
    return text::alltrim(text::strtran(text::strtran(plain, "\r", ""), "\n", ""));
}

// "010203" gives "01.02.03", "010200" gives "01.02" and "010000" gives "01". A paragraph of 00
// ends the number there, whatever the article.
std::string provision_number(const std::string& key)
{
    const std::string ch = text::substr(key, 1, 2);
    const std::string par = text::substr(key, 3, 2);
    const std::string art = text::substr(key, 5, 2);
    if (par == "00") return ch;
    if (art == "00") return ch + "." + par;
    return ch + "." + par + "." + art;
}

// One pass does two things: it notes the head row of each group and the groups with a hit. A
// second loop then goes to those head rows for the titles. They cannot be joined, since a hit may
// come before the title row that replaces a layout row.
search_outcome search_document(xbase::session& s, const search_choices& c)
{
    search_outcome out;
    xbase::table* t = s.find(c.document_alias);
    if (!t) return out;
    xbase::position_guard keep(*t);
    const text_matcher matches(c.text);
    const bool rich = t->has_field("tekstrtf");
    // Per group its head row; a layout row ("L") above a provision's title only until the
    // title row comes.
    struct head_row
    {
        long recno;
        bool layout;
    };
    std::map<std::string, head_row> heads;
    std::vector<std::string> groups;
    std::set<std::string> seen;
    for (t->go_top(); !t->eof(); t->skip()) {
        const std::string part = field(*t, "bestekdeel");
        const std::string key = field(*t, "indicatief");
        // The group is the part followed by the first six characters of the key, so "30" and
        // "01020300" give "30010203".
        const std::string group = part + text::left(key, 6);
        if (text::substr(key, 7, 2) == "00" && t->get("regelnr").as_number() == 0) {
            const bool layout = field(*t, "opmaakcode") == "L";
            const auto known = heads.find(group);
            // The first head row found is kept, except that a layout row gives way to the first
            // row that is not one.
            if (known == heads.end() || (known->second.layout && !layout))
                heads[group] = {t->recno(), layout};
        }
        // These parts are not searched. The comparison is on text and counts on part codes of two
        // characters.
        if (part < "05" || part == "22" || part == "39" || part == "40") continue;
        if (seen.count(group)) continue;
        // The stored form, markup and all: a 2005 document has only its plain text.
        if (matches(text::upper(field(*t, rich ? "tekstrtf" : "tekst")))) {
            seen.insert(group);
            groups.push_back(group);
        }
    }
    for (const std::string& group : groups) {
        const auto head = heads.find(group);
        // A group without a head row has no title to show and is left out.
        if (head == heads.end()) continue;
        t->go(head->second.recno);
        const std::string part = text::left(group, 2);
        const std::string key = text::substr(group, 3);
        // The shown number depends on the part: the six-character key for 23, a dotted number for
        // 30 and the first two characters for the others. The whole group goes along as the third
        // column.
        if (part == "23")
            out.rows.push_back({key, plain_of(*t), group});
        else if (part == "30")
            out.rows.push_back({provision_number(key), text::upper(plain_of(*t)), group});
        else
            out.rows.push_back({text::left(key, 2), text::upper(plain_of(*t)), group});
    }
    return out;
}

search_outcome search_master_table(xbase::session& s, const search_choices& c)
{
    search_outcome out;
    const std::string stem = text::lower(c.code);
    xbase::table* t = open_table(s, c.data_folder, stem, stem);
    if (!t) return out;
    xbase::position_guard keep(*t);
    // One result per description; the lowest number of those sharing it.
    std::map<std::string, std::pair<double, std::string>> by_text;
    // A numeric number field is compared by value, so 9 comes before 10; a character field is
    // compared as text, where "10" comes before "9".
    const bool numeric = t->has_field("nummer") &&
                         t->field(t->field_index("nummer")).type != xbase::field_type::character;
    for (t->go_top(); !t->eof(); t->skip()) {
        const std::string desc = field(*t, "omschrijf");
        if (text::upper(desc).find(c.text) == std::string::npos) continue;
        // Descriptions are grouped on their first 50 characters, so two that differ only after
        // that share one result.
        const std::string shown = text::left(desc, 50);
        const std::string n = number_text(*t);
        const double key = numeric ? text::val(n) : 0;
        auto it = by_text.find(shown);
        // If a description occurs under 12 and then under 7, the row of 7 takes over.
        if (it == by_text.end() || (numeric ? key < it->second.first : n < it->second.second))
            by_text[shown] = {key, n};
    }
    // The map is sorted by description; number and text are swapped here to sort the results by
    // number. For character fields the value is 0 throughout, so the text of the number decides.
    std::vector<std::pair<std::pair<double, std::string>, std::string>> hits;
    for (const auto& [shown, number] : by_text)
        hits.push_back({number, shown});
    std::sort(hits.begin(), hits.end());
    for (const auto& [number, shown] : hits)
        out.rows.push_back({number.second, text::rtrim(shown), number.second});
    return out;
}

search_outcome search_imag(xbase::session& s, const search_choices& c)
{
    search_outcome out;
    xbase::table* t = open_table(s, c.data_folder, "imag", "imag");
    if (!t) return out;
    xbase::position_guard keep(*t);
    for (t->go_top(); !t->eof(); t->skip())
        if (text::upper(field(*t, "omschrijf")).find(c.text) != std::string::npos)
            out.rows.push_back({number_text(*t), text::rtrim(field(*t, "omschrijf"))});
    // Sort 1 is by description, anything else by number, and that as text. The stable sort leaves
    // equal rows in table order.
    const int by = c.sort == 1 ? 1 : 0;
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [by](const auto& a, const auto& b) { return a[by] < b[by]; });
    return out;
}

bool element_field_matches(const std::string& f, std::string t, const std::string& waar,
                           const text_matcher& part)
{
    // Only this choice gives the stars a meaning; the others drop them and compare plainly. With
    // "WERK" the field "METSELWERK" matches at its end but not at its beginning or as a whole. An
    // unknown choice matches nothing.
    if (waar == "Gedeelte van het veld") return part(f);
    t = text::strtran(t, "*", "");
    if (waar == "Heel veld") return text::rtrim(f) == t;
    if (waar == "Begin van het veld") return starts(f, t);
    if (waar == "Eind van het veld") return ends(text::rtrim(f), t);
    return false;
}

search_outcome search_elements(xbase::session& s, const search_choices& c)
{
    search_outcome out;
    // A star in the text overrides the chosen place, and the outcome carries the place really
    // used.
    out.waar = c.text.find('*') != std::string::npos ? "Gedeelte van het veld" : c.waar;
    xbase::table* t = s.find("tari");
    if (!t) return out;
    std::string part = c.text;
    // A star is added on either side only where none stands yet: "DEUR" and "*DEUR" both become
    // "*DEUR*".
    if (!starts(part, "*")) part = "*" + part;
    if (!ends(part, "*")) part += "*";
    const text_matcher in_part(part, false);
    xbase::position_guard keep(*t);
    t->set_order("");
    for (t->go_top(); !t->eof(); t->skip()) {
        // A record without a set counts as set 0.
        if (t->get("calcset").is_null() ? c.calcset != 0
                                        : t->get("calcset").as_number() != c.calcset)
            continue;
        const std::string number = text::rtrim(field(*t, "nummer"));
        const std::string level = field(*t, "nivo");
        // The short number leaves out the first five characters, and a number search compares that
        // form too. The third column keeps the full number.
        const std::string shown = c.extelementnr ? text::substr(number, 6) : number;
        if (c.in_group) {
            if (level != c.level) continue;
            // An empty group number takes every element of the level.
            if (!c.group_number.empty() && !starts(number, c.group_number)) continue;
        }
        const std::string f =
            c.zoeken_in == "Nummer" ? shown : text::upper(field(*t, "opmerking"));
        if (!element_field_matches(f, c.text, out.waar, in_part)) continue;
        const double amount = t->has_field("bedrag") ? t->get("bedrag").as_number() : 0;
        // An amount of 12.5 is shown as "12,50", filled up with blanks on the left to 12
        // characters.
        const std::string desc = text::rtrim(text::left(field(*t, "opmerking"), 100)) + ",   " +
                                 text::strtran(text::str(amount, 12, 2), ".", ",") + " / " +
                                 field(*t, "eenheid_c");
        // The order of the columns matters: for a tariff picker_result reads the number from the
        // third, the set from the fourth and the level from the fifth.
        out.rows.push_back({shown, desc, text::alltrim(number), text::str(c.calcset, 6), level,
                            field(*t, "elementsoo")});
    }
    // Sorting by number uses the full number, also when the short one is shown.
    const int by = c.sort == 1 ? 1 : 2;
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [by](const auto& a, const auto& b) { return a[by] < b[by]; });
    return out;
}

bool master_code(const std::string& code)
{
    static const char* const codes[] = {"MEDEW",  "WERKSRT", "PROJECT", "UITV", "REKEN",
                                        "MACHIN", "MACHINE", "GROOTBK", "BTW"};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

} // namespace

search_outcome run_search(xbase::session& s, const search_choices& c)
{
    search_outcome out;
    // An empty text would match everything, so it gives no rows at all. An unknown code gives none
    // either.
    if (c.text.empty()) return out;
    xbase::position_guard keep(s);
    if (c.code == "CAT")
        out = search_catalogue(s, c);
    else if (c.code == "VGPLAN" || c.code == "VGABOMA")
        out = search_risks(s, c);
    else if (starts(c.code, "BESTEK"))
        out = search_document(s, c);
    else if (master_code(c.code))
        out = search_master_table(s, c);
    else if (c.code == "IMAG")
        out = search_imag(s, c);
    else if (c.code == "TARI" || c.code == "PAKK" || c.code == "ELEMENTEN")
        out = search_elements(s, c);
    // Only the element search fills in the place itself; for the others the chosen one is
    // returned.
    if (out.waar.empty()) out.waar = c.waar;
    return out;
}

// Puts the entry in front and drops older ones that begin with it, not just equal ones: "deur"
// added to "deurpost", "de", "raam" gives "deur", "de", "raam". As every text begins with an empty
// one, an empty entry removes all the others.
void put_in_history(std::vector<std::string>& history, const std::string& entry, bool ignore_case)
{
    const std::string wanted = ignore_case ? text::upper(entry) : entry;
    std::vector<std::string> kept{entry};
    for (const std::string& h : history) {
        if (h.empty()) continue;
        const std::string probe = ignore_case ? text::upper(h) : h;
        if (starts(probe, wanted)) continue;
        kept.push_back(h);
    }
    history = std::move(kept);
}

} // namespace tarnok

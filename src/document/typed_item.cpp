/*
 * Checks the item numbers typed for part 23 of a document and writes the rows for new items,
 * inspection points and variation items. `item_entry` brings the typed text into the shape that
 * `item_entry_refusal` judges and may rewrite, and `sub_item_refusal` then looks for the item a
 * sub-item needs. A refusal is the text for the user, and an empty string means accepted. The item
 * writers repeat none of these checks, so the checks have to come first; only `write_new_point`
 * tests for a duplicate itself. All of them work on the caller's table, whose current row and
 * filter they share.
 */
#include "document/typed_item.h"

#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tarnok::document {

namespace {

constexpr std::array<std::string_view, 5> fixed_tails{"918880", "919990", "929990", "939990",
                                                      "949990"};

// True when `s` starts with at least one of the prefixes.
bool begins(std::string_view s, std::initializer_list<std::string_view> prefixes)
{
    for (auto p : prefixes)
        if (s.starts_with(p)) return true;
    return false;
}

// A line of part "23" in the table's current order and filter whose key begins so.
bool line_exists(xbase::table& t, std::string_view prefix)
{
    // The scan moves the table, so the guard puts the caller's row back on each way out.
    xbase::position_guard keep(t);
    for (t.go_top(); !t.eof(); t.skip())
        if (field_text(t, "bestekdeel") == "23" &&
            t.get("indicatief").as_string().starts_with(prefix))
            return true;
    return false;
}

// The column's width, or 0 when the table lacks it, so that a comparison with 2 or 3 simply fails.
int width(const xbase::table& t, std::string_view field)
{
    const int f = t.field_index(field);
    return f < 0 ? 0 : t.field(f).width;
}

// Columns in `fields` that this document's table lacks are skipped; the three key columns are set
// without that test.
void insert_row(xbase::table& t, const std::string& ind, long regelnr,
                const std::vector<std::pair<std::string, xbase::value>>& fields)
{
    take_free_row(t);
    t.set("bestekdeel", std::string("23"));
    t.set("indicatief", ind);
    t.set("regelnr", double(regelnr));
    for (const auto& [f, v] : fields)
        if (t.has_field(f)) t.set(f, v);
}

} // namespace

// Cuts the text to six characters and keeps only the first blank, so a short number ends in
// exactly one: "12" becomes "12 ", while "123456" stays as it is. Text after an inner blank is
// dropped.
std::string item_entry(std::string_view typed)
{
    std::string entry = text::left(text::padr(typed, 6), 6);
    if (const auto blank = entry.find(' '); blank != std::string::npos) entry.resize(blank + 1);
    return entry;
}

// The checks run in order and the first that fails gives the answer. `entry` is also output: a 92,
// 93, 94 or 919 number is replaced by its fixed form, and a later check can still refuse after
// that, so use `entry` only when the answer is empty.
std::string item_entry_refusal(xbase::table& t, const locals& l, bool variation,
                               std::string& entry, bool renumbering, const std::string& old,
                               const std::string& typed)
{
    const std::string trimmed = text::rtrim(entry);
    const bool y2015 = l.jaarversie >= 2015;
    // A value of 0 passes only when the text starts with "0"; letters alone are refused here.
    if (text::val(entry) == 0 && !entry.starts_with("0")) return "Bestekspostnummer is ongeldig.";
    if (text::at(".", entry) > 0) return "Er mag geen '.' in het bestekspostnummer voorkomen.";
    if (renumbering && text::len(old) == 6 && text::len(typed) < 6)
        return "Een bestekspost kan niet worden omgenummerd naar een tussenpost.";
    if (renumbering && text::len(old) < 6 && text::len(typed) == 6)
        return "Een tussenpost kan niet worden omgenummerd naar een bestekspost.";
    // Compares the number as typed, before the rewriting below, and refuses it only when such a
    // line is already there.
    for (auto tail : fixed_tails)
        if (trimmed == tail && line_exists(t, trimmed))
            return "Dit bestekspostnummer kan niet worden toegevoegd.";
    const bool tail_91_95 = begins(entry, {"91", "95"});
    if (tail_91_95 && (l.s_overeenkomst || l.s_inschr_raamovereenkomst) && y2015)
        return "Dit bestekspostnummer kan niet worden toegevoegd.";
    if (tail_91_95 && l.s_open && l.s_nota && y2015)
        return "Dit bestekspostnummer kan niet worden toegevoegd.";
    if (entry.starts_with("91") && l.s_deelopdracht)
        return "Dit bestekspostnummer kan niet worden toegevoegd.";
    if (entry.starts_with("90")) return "Dit bestekspostnummer is niet toegestaan.";
    // One item for each of these prefixes: with no line under "93" yet, "9312" becomes "939990";
    // with one, it is refused.
    if (begins(entry, {"92", "93", "94"})) {
        const std::string two = text::left(entry, 2);
        if (line_exists(t, two)) return "Dit bestekspostnummer is niet toegestaan.";
        entry = two + "9990";
    } else if (entry.starts_with("918")) {
        // The prefix is what was typed, so a bare "918" is refused as soon as a line under 918
        // exists, but "918120" only when that number itself does.
        if (line_exists(t, trimmed)) return "Dit bestekspostnummer kan niet worden toegevoegd.";
    } else if (entry.starts_with("919")) {
        if (line_exists(t, "919")) return "Dit bestekspostnummer is niet toegestaan.";
        entry = "919990";
    }
    // Trimmed again because `entry` may have been rewritten; the fixed forms have six characters
    // and end in 0, so they pass the length and last-digit checks.
    const std::string now = text::rtrim(entry);
    if (now == "99") return "Dit bestekspostnummer is niet toegestaan.";
    if (text::len(now) == 5) return "Een bestekspostnummer met 5 tekens is niet toegestaan.";
    if (text::at("-", entry) > 0)
        return "Het min-teken is niet toegestaan in het bestekspostnummer.";
    if (variation && text::len(now) == 6 && !now.ends_with("0"))
        return "Het postnummer voor een bestekswijziging moet eindigen op een 0.";
    const bool is_bestek = width(t, "defi_inh") == 2;
    // The first two characters must stay the same: 951230 may become 951240 but not 961230.
    if (renumbering && is_bestek && old.starts_with("9") &&
        text::left(old, 2) != text::left(typed, 2))
        return "Staartposten kunnen niet omgenummerd worden.";
    if (renumbering && is_bestek && !old.starts_with("9") && typed.starts_with("9"))
        return "Een werkbeschrijving kan niet omgezet worden naar een staartpost.";
    return {};
}

// Answers the record number of the first matching head row, or 0 for none. The filter is cleared
// first so that rows it hides are found too. With `variations_only` a row must carry the "*" that
// `write_variation_item` stores.
long first_item_head(xbase::table& t, std::string_view prefix, bool variations_only)
{
    xbase::position_guard keep(t);
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string ind = t.get("indicatief").as_string();
        if (field_text(t, "bestekdeel") == "23" && t.get("regelnr").as_number() == 0 &&
            position_code(ind) == "00" && ind.starts_with(prefix) &&
            (!variations_only || field_text(t, "versie_rb") == "*"))
            return t.recno();
    }
    return 0;
}

// Concerns only full six-character numbers not ending in 0; others pass at once. `own` is a record
// that does not count as the main item.
std::string sub_item_refusal(xbase::table& t, const std::string& entry,
                             const std::string& nota_key, long own)
{
    if (text::len(text::rtrim(entry)) != 6 || entry[5] == '0') return {};
    const long main_row = first_item_head(t, text::left(entry, 5) + "0" + nota_key);
    if (main_row && main_row != own) return {};
    // Without a main item, a neighbouring lower number will do: 123453 looks for 123451, while
    // both 123451 and 123452 look for 123449, the last number before their own ten.
    const int lower = int(text::val(entry)) - (entry[5] == '2' ? 3 : 2);
    std::string number = std::to_string(lower);
    // The conversion to a number loses leading zeros, which the stored key has: 012341 gives
    // 12339, searched as "012339".
    number = std::string(6 - std::min<std::size_t>(6, number.size()), '0') + number;
    if (first_item_head(t, number + nota_key)) return {};
    return "U moet eerst een bestekspost eindigend op '0' aanmaken.";
}

void write_new_item(xbase::table& t, const std::string& number, const std::string& key)
{
    // The calculation-only test comes first, so there a 96 item gets "999999" as well, not
    // "000000".
    const bool calc_only = width(t, "defi_inh") == 3;
    const std::string code = calc_only || number.starts_with("99") ? "999999"
                             : number.starts_with("96")            ? "000000"
                                                                   : "";
    const std::vector<std::pair<std::string, xbase::value>> f{
        {"tekst", std::string()},
        {"hoofdcode", code},
        {"eenheid", std::string(number.starts_with("9") ? "EUR" : "")},
        {"aard_regel", std::string("9")}};
    insert_row(t, number + key + "00", 0, f);
    insert_row(t, number + key + "00", 1, f);
}

std::string write_new_point(xbase::table& t, const std::string& item, const std::string& number)
{
    const std::string key = text::padr(item, 6) + "KP";
    {
        // The guard ends with this block, before the free row is taken; if it lasted longer, it
        // would move the table off the new row on return.
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                text::rtrim(t.get("hoofdcode").as_string()) == number)
                return "Dit volgnummer bestaat al.";
    }
    take_free_row(t);
    t.set("bestekdeel", xbase::value(std::string("23")));
    t.set("indicatief", xbase::value(key));
    t.set("regelnr", xbase::value(1.0));
    t.set("tekst", xbase::value(std::string()));
    t.set("hoofdcode", xbase::value(number));
    t.set("wpakket", xbase::value(number));
    t.set("aard_regel", xbase::value(std::string("4")));
    t.set("code_aanw", xbase::value(std::string("9")));
    return {};
}

// The "*" in `versie_rb` marks both rows as a variation, which `first_item_head` can select on.
// The number is padded to six so that `key` starts at a fixed position.
void write_variation_item(xbase::table& t, const std::string& number, const std::string& key)
{
    const std::string ind = text::padr(number, 6) + key + "00";
    const std::vector<std::pair<std::string, xbase::value>> f{
        {"tekst", std::string("BESTEKSWIJZIGING")},
        {"hoofdcode", std::string("000000")},
        {"versie_rb", std::string("*")}};
    insert_row(t, ind, 0, f);
    insert_row(t, ind, 1, f);
}

} // namespace tarnok::document

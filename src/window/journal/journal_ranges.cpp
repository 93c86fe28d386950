/*
 * Picks the document rows an undo action has to keep and writes them as one row image.
 * `before_image` gets a key prefix and, for some kinds, an extra test from `rule_for`, then walks
 * the rows and hands the matches to a single `row_imager`. The walk follows the main order where
 * it can and reads the whole table otherwise. Both the part passed in and the part of the current
 * row steer the choice, and they may differ.
 */
#include "window/journal/journal_ranges.h"

#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/journal/row_image.h"

#include <array>
#include <functional>

namespace tarnok::journal {

bool is_free_text_part(std::string_view part)
{
    static constexpr std::array<std::string_view, 6> parts{"05", "10", "11", "21", "32", "38"};
    for (auto p : parts)
        if (p == part) return true;
    return false;
}

bool is_tail_post(std::string_view item)
{
    // Whole strings are compared, so the item must be six characters wide with its blanks: "91"
    // alone does not match "91    ".
    static constexpr std::array<std::string_view, 11> posts{"91    ", "910010", "910020", "910030",
                                                            "910040", "910050", "918880", "919990",
                                                            "929990", "939990", "949990"};
    for (auto p : posts)
        if (p == item) return true;
    return false;
}

int preceding_calculation_lines(xbase::table& doc)
{
    xbase::position_guard keep(doc);
    int count = 0;
    // Starts on the row above the current one and stops at the first key not ending in CC, so two
    // such rows directly above give 2 whatever lies higher up.
    for (doc.skip(-1); !doc.bof(); doc.skip(-1)) {
        if (!text::rtrim(doc.get("indicatief").as_string()).ends_with("CC")) break;
        ++count;
    }
    return count;
}

namespace {

struct row_rule
{
    std::string prefix; // part + key prefix every row begins with
    // Left empty when the prefix alone decides; `before_image` tests for that before calling it.
    std::function<bool(const xbase::table&, const std::string& ind)> also;
    bool whole_table = false; // not a prefix of the main order
};

row_rule rule_for(const xbase::table& doc, std::string_view kind, std::string_view part,
                  std::string_view key, std::string_view current_part)
{
    const std::string p(part);
    const std::string k(key);
    if (kind == "INTYPEN" || kind == "PLAKTEKST") {
        const int ind_width = doc.field(doc.require_field("indicatief")).width;
        // The length comes from the current row's part, not from `part`: 2 characters in a
        // free-text part, otherwise 7 when the key field is 9 wide and 6 for other widths.
        const long n = is_free_text_part(current_part) ? 2 : ind_width == 9 ? 7 : 6;
        const std::string item = text::left(k, n);
        // For a key shorter than n the prefix also fits longer items: "1010" would take in
        // "101010". Comparing the first n characters drops those.
        return {p + item, [item, n](const xbase::table&, const std::string& ind) {
                    return text::left(ind, n) == item;
                }};
    }
    if (kind == "WISDEFICODE") return {p + k, {}};
    if (kind == "WIJZIGHOEV") return {p + text::left(k, 5), {}};
    if (kind == "HERNUMMER23") return {p, {}};
    if (kind == "WISDEEL") {
        if (p == "23")
            return {p, [](const xbase::table&, const std::string& ind) {
                        return !is_tail_post(text::left(ind, 6));
                    }};
        if (p == "30")
            return {p, [](const xbase::table&, const std::string& ind) {
                        return text::left(ind, 6) > "010101";
                    }};
        return {p, {}};
    }
    if (kind == "DOORREKENEN")
        return {p + k, [](const xbase::table& t, const std::string& ind) {
                    return t.get("regelnr").as_number() == 0 && text::right(ind, 2) == "00";
                }};
    // Here `key` may hold several items: a row counts when its first six key characters occur
    // somewhere in it. `part` is ignored.
    if (kind == "ALLESDOORREKENEN")
        return {"23", [k](const xbase::table& t, const std::string& ind) {
                    return t.get("regelnr").as_number() == 0 && text::right(ind, 2) == "00" &&
                           k.find(text::left(ind, 6)) != std::string::npos;
                }};
    if (kind == "KNIPPOST")
        return {"",
                [](const xbase::table& t, const std::string&) {
                    return t.has_field("selected") && t.get("selected").as_logical();
                },
                true};
    // The range rule, by the part the caller stands in.
    if (current_part == "23") return {p + k, {}};
    if (current_part == "30") {
        // An eight-character key ending in "00" widens to its first six, so "01010100" images all
        // rows under "010101".
        if (text::len(k) == 8 && text::right(k, 2) == "00") return {p + text::left(k, 6), {}};
        return {p + k, {}};
    }
    return {p + text::left(k, 2), {}};
}

} // namespace

bool has_before_image(std::string_view kind)
{
    // A kind not listed here, a new one included, gets a before-image.
    return kind != "NIEUWPOST" && kind != "NIEUWLID" && kind != "NIEUWDEFICODE" &&
           kind != "NIEUW80TARIEF" && kind != "NIEUW80KOP" && kind != "OMNUMMERPOST";
}

std::string before_image(xbase::table& doc, std::string_view kind, std::string_view part,
                         std::string_view key, std::string_view current_part)
{
    const row_rule rule = rule_for(doc, kind, part, key, current_part);
    xbase::position_guard keep(doc);
    doc.clear_filter();
    const int part_field = doc.require_field("bestekdeel");
    const int ind_field = doc.require_field("indicatief");
    std::string image, row_key, ind;
    row_imager imager(doc);
    auto take = [&]() {
        doc.get_text(part_field, row_key);
        doc.get_text(ind_field, ind);
        if (text::alltrim(ind).empty()) return;
        row_key += ind;
        // The full-table walk relies on this prefix test; the ordered walk has already made it.
        if (!row_key.starts_with(rule.prefix)) return;
        if (rule.also && !rule.also(doc, ind)) return;
        imager.append(doc, image);
    };
    const bool by_order = !rule.whole_table && doc.has_tag(document::tag_zp1);
    if (!by_order) {
        for (doc.go_top(); !doc.eof(); doc.skip())
            take();
        return image;
    }
    if (!document::seek_row(doc, rule.prefix)) return image;
    for (; !doc.eof(); doc.skip()) {
        doc.get_text(part_field, row_key);
        doc.get_text(ind_field, ind);
        // Matching rows lie together in the main order, so the first one outside the prefix ends
        // the walk.
        if (!(row_key + ind).starts_with(rule.prefix)) break;
        take();
    }
    return image;
}

} // namespace tarnok::journal

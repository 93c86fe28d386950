// The element tree of a calculation set and the IMAG tree of time norms.
//   level        key "<level>N_"  tag "nivo", with placeholder "<level>N_dummy_"
//   element      generated key    tag set (6 characters) and number as stored
//   free element generated key    tag set and the heading's number with "99"
//   IMAG node    generated key    tag "     0" and the norm number

#include "app/settings/rawglobals.h"
#include "document/master_data.h"
#include "explorer/oletree2.h"
#include "explorer/tree_fields.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>

namespace tarnok {

using treeview::node;
using namespace tree_fields;

namespace {

// Tells node_text which tree spot a row fills. Three of the values matter just while extended
// numbering is on; imag_below_chapter gives the full number either way.
enum class place { imag_chapter, below_level, below_heading, imag_below_chapter };

// Builds a caption from the row the table stands on, so callers must take it before they skip.
// With extended numbering the first five characters of the number are dropped, since text
// positions count from 1.
std::string node_text(const xbase::table& t, place where, bool extended)
{
    const std::string number = field(t, "nummer");
    const std::string desc = description(t);
    if (!extended || where == place::imag_below_chapter)
        return text::alltrim(number) + "    " + desc;
    switch (where) {
    case place::imag_chapter:
        // build_imag passes numbers of at most two characters here, so the cut leaves no number
        // and the caption is the description alone.
        return text::ltrim(text::substr(text::alltrim(number), 6) + "    " + desc);
    case place::below_level:
        // The rest of the number is padded to 17 characters. When nothing is left of it, ltrim
        // takes the padding away too and the description stands alone.
        return text::ltrim(text::padr(text::substr(number, 6), 17) + "    " + desc);
    default:
        return text::alltrim(text::alltrim(text::substr(number, 6)) + "    " + desc);
    }
}

// Price and production per hour of a leaf.
std::string suffixes(const xbase::table& t)
{
    std::string out;
    const std::string unit = field(t, "eenheid_c");
    const int price = t.field_index("bedrag");
    // Either field may be absent from the table. A price of zero is shown, but one that is null or
    // not of type numeric is left out.
    if (price >= 0 && t.field(price).type == xbase::field_type::numeric && !t.is_null(price))
        out += ",   " + text::str(t.get(price).as_number(), 12, 2) + " / " + unit;
    const int norm = t.field_index("tijdnorm");
    // The zero test guards the division. A norm of 15 gives 60 / 15 = 4.000 per hour.
    if (norm >= 0 && !t.is_null(norm) && t.get(norm).as_number() != 0)
        out += ",   " + text::str(text::round(60 / t.get(norm).as_number(), 3), 8, 3) + " " +
               unit + "per uur";
    return out;
}

// The data-folder check adds `kop` to the time norms empty: an empty one is no heading.
bool heading(const xbase::table& t)
{
    const int kop = t.require_field("kop");
    return !t.is_null(kop) && t.get(kop).as_number() == 1;
}

} // namespace

// Adds a folder for each level that has at least one element in the current set, in order of level
// number.
void oletree2::build_levels()
{
    // The levels are a master table of the data folder that the start does not open.
    xbase::table* found = find_table("nivo");
    if (!found) return;
    xbase::table& levels = *found;
    xbase::table& tari = ctx_.session.get("tari");
    tari.set_order("tari_n");
    const std::string set = calcset_text(calcset());
    std::vector<std::pair<std::string, std::string>> rows;
    for (levels.go_top(); !levels.eof(); levels.skip())
        rows.emplace_back(field(levels, "nummer"), trimmed(levels, "omschrijf"));
    // No index is set on the level table, so the rows are gathered and sorted here.
    std::sort(rows.begin(), rows.end());
    for (const auto& [level, title] : rows) {
        // The order tari_n is searched on set and level together: set 12 and level "03" give "
        // 1203". A level without such a row gets no node.
        if (!tari.seek(xbase::value(set + level))) continue;
        const std::string k = text::alltrim(level) + "N_";
        // expand_tari reads the level back from the first two characters of this key.
        node* n = add(nullptr, k, level + "  " + title, "ClsdFold");
        if (!n) continue;
        set_tag(n, "nivo");
        set_tag(add(n, k + "dummy_", "", "Doc"), "nivo");
    }
}

// Fills a level in one pass over tari. Elements become leaves at once; a heading gets a folder
// with a placeholder, and its contents wait for expand_heading.
void oletree2::expand_tari(node* n)
{
    const std::string level = text::left(key(n), 2);
    const double set_number = calcset();
    const std::string set = calcset_text(set_number);
    const std::string leaf = level == "00" ? "unchecked" : "Doc";
    // These four tariffs are fixed entries, not rows of tari, so the table pass below does not
    // produce them.
    if (ctx_.globals.issap && level == "00") {
        node* free = add(n, getnodekey(), "Vrije tarieven", "ClsdFold");
        set_tag(free, set + "Vrij");
        const std::pair<const char*, const char*> tariffs[] = {
            {"Vrij tarief Service", "S    99"},
            {"Vrij tarief Service niet Sap", "SN   99"},
            {"Vrij tarief Artikel", "A    99"},
            {"Vrij tarief Artikel niet SAP", "AN   99"}};
        for (const auto& [caption, number] : tariffs)
            set_tag(add(free, getnodekey(), caption, "Doc"), set + number);
    }
    xbase::table& tari = ctx_.session.get("tari");
    tari.set_order("tari_n");
    const bool extended = ctx_.globals.extelementnr;
    auto in_level = [&] {
        return !tari.eof() && tari.get("calcset").as_number() == set_number &&
               field(tari, "nivo") == level;
    };
    // The result needs no check: in_level tests the row, or the end of the table, that the seek
    // leads to.
    tari.seek(xbase::value(set + level));
    while (in_level()) {
        const std::string number = field(tari, "nummer");
        const std::string caption = node_text(tari, place::below_level, extended);
        if (!heading(tari)) {
            set_tag(add(n, getnodekey(), caption + suffixes(tari), leaf), set + number);
            tari.skip();
            continue;
        }
        // The heading's number and caption are kept before the skip, because the next row decides
        // whether it is shown. A heading without rows that continue its number gets no node.
        const std::string head = text::alltrim(number);
        tari.skip();
        if (in_level() && begins_with(field(tari, "nummer"), head)) {
            node* h = add(n, getnodekey(), caption, "ClsdFold");
            set_tag(h, set + number);
            add(h, getnodekey(), "");
        }
        // Passes over everything below the heading, which would otherwise be listed a second time
        // at this level. After heading "0310" the rows "031001" and "031002" are skipped and
        // "0320" is the next one handled.
        while (in_level() && begins_with(field(tari, "nummer"), head))
            tari.skip();
    }
}

// Replaces the placeholder of a heading by its direct children. The number comes from the tag,
// where it starts at position 7, behind the six characters of the set.
void oletree2::expand_heading(node* n)
{
    const std::string level = getparentnivo(n);
    const std::string number = text::alltrim(text::substr(tag(n), 7));
    remove(first_child(n));
    // An empty number is a prefix of every number, so the whole level would count as contents.
    if (number.empty()) return;
    const double set_number = calcset();
    const std::string set = calcset_text(set_number);
    // The pass below starts from the row where this search leaves tari; no other seek follows.
    if (!ctx_.data.zoekelement(set_number, level, number, false)) return;
    xbase::table& tari = ctx_.session.get("tari");
    tari.set_order("tari_n");
    auto in_range = [&] {
        return !tari.eof() && tari.get("calcset").as_number() == set_number &&
               field(tari, "nivo") == level && begins_with(field(tari, "nummer"), number);
    };
    // Steps over the heading itself, and rows that repeat its number, so that it does not become
    // its own child.
    while (in_range() && trimmed(tari, "nummer") == number)
        tari.skip();
    const bool extended = ctx_.globals.extelementnr;
    const std::string leaf = level == "00" ? "unchecked" : "Doc";
    bool listed_element = false;
    while (in_range()) {
        const std::string stored = field(tari, "nummer");
        const std::string own = text::alltrim(stored);
        node* child =
            add(n, getnodekey(), node_text(tari, place::below_heading, extended), "ClsdFold");
        set_tag(child, set + stored);
        const bool is_heading = heading(tari);
        // The leaf caption is made here because the folder test needs the table on the next row.
        // It is used only if the node turns out to be a leaf.
        const std::string with_suffixes = text(child) + suffixes(tari);
        tari.skip();
        // A heading becomes a leaf when the next row in range is a heading with a number of the
        // same length: "0310" followed by heading "0320" has nothing below it. Followed by
        // "031001" it stays a folder.
        const bool folder = is_heading && !(in_range() && heading(tari) &&
                                            text::len(trimmed(tari, "nummer")) == text::len(own));
        if (folder) {
            add(child, getnodekey(), "");
            while (in_range() && begins_with(field(tari, "nummer"), own))
                tari.skip();
            continue;
        }
        // Only a real element counts; a heading shown as a leaf does not lead to a free element
        // below.
        listed_element = listed_element || !is_heading;
        set_image(child, leaf);
        set_text(child, with_suffixes);
    }
    if (ctx_.globals.issap || !listed_element) return;
    // Heading "0310" gets the free element "031099", unless the set already has that number.
    const std::string free = number + "99";
    if (ctx_.data.zoekelement(set_number, level, free, false)) return;
    const node* level_node = n;
    while (level_node && tag(level_node) != "nivo")
        level_node = parent_of(level_node);
    // The level caption is the two-character level, two blanks and the title, so the text from
    // position 3, trimmed, is the title.
    const std::string level_title = text::alltrim(text::substr(text(level_node), 3));
    set_tag(add(n, getnodekey(), free + "   Vrij (" + level_title + ")", leaf), set + free);
}

// Collects the chapter numbers first and then adds the roots, because whether a chapter is a root
// depends on the chapters around it.
void oletree2::build_imag()
{
    xbase::table& imag = ctx_.session.get("imag");
    imag.set_order("imag");
    std::vector<std::string> chapters;
    for (imag.go_top(); !imag.eof(); imag.skip())
        if (heading(imag) && text::len(trimmed(imag, "nummer")) <= 2)
            chapters.push_back(trimmed(imag, "nummer"));
    const bool extended = ctx_.globals.extelementnr;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const std::string& number = chapters[i];
        imag.seek(xbase::value(number));
        node* n =
            add(nullptr, getnodekey(), node_text(imag, place::imag_chapter, extended), "ClsdFold");
        set_tag(n, "     0" + number);
        // Chapters that continue this number go below it, not beside it: of "A", "A1", "A2" and
        // "B" only "A" and "B" become roots. The rest appear when "A" is expanded.
        if (i + 1 < chapters.size() && begins_with(chapters[i + 1], number)) {
            add(n, getnodekey(), "");
            while (i + 1 < chapters.size() && begins_with(chapters[i + 1], number))
                ++i;
            continue;
        }
        // The length and prefix tests together mean an equal number, so this steps past the
        // chapter's own rows.
        while (!imag.eof() && text::len(trimmed(imag, "nummer")) <= text::len(number) &&
               begins_with(trimmed(imag, "nummer"), number))
            imag.skip();
        // A norm need not carry the number of its chapter. A following row that is no heading
        // therefore counts as contents, as it does in expand_imag.
        if (imag.eof() || begins_with(trimmed(imag, "nummer"), number) || !heading(imag))
            set_tag(add(n, getnodekey(), ""), "     0");
    }
}

// Lists the contents of a chapter or a deeper heading, with the full number in each caption. If
// the seek fails, the placeholder is already gone and the node stays empty.
void oletree2::expand_imag(node* n)
{
    const std::string number = text::alltrim(text::substr(tag(n), 7));
    remove(first_child(n));
    xbase::table& imag = ctx_.session.get("imag");
    imag.set_order("imag");
    if (!imag.seek(xbase::value(number))) return;
    while (!imag.eof() && text::len(trimmed(imag, "nummer")) <= text::len(number) &&
           begins_with(trimmed(imag, "nummer"), number))
        imag.skip();
    auto in_range = [&] {
        // The range ends at the first heading whose number does not begin with this one. Norms
        // with an unrelated number stay in it until then.
        return !imag.eof() && (begins_with(trimmed(imag, "nummer"), number) || !heading(imag));
    };
    while (in_range()) {
        const std::string stored = field(imag, "nummer");
        const std::string own = text::alltrim(stored);
        node* child =
            add(n, getnodekey(), node_text(imag, place::imag_below_chapter, false), "ClsdFold");
        set_tag(child, "     0" + stored);
        const bool is_heading = heading(imag);
        const std::string with_suffixes = text(child) + suffixes(imag);
        imag.skip();
        // Looks at the next row of the whole table, without in_range, so a heading of equal length
        // from the next chapter also makes this one a leaf.
        const bool folder = is_heading && !(!imag.eof() && heading(imag) &&
                                            text::len(trimmed(imag, "nummer")) == text::len(own));
        if (folder) {
            add(child, getnodekey(), "");
            while (!imag.eof() && begins_with(trimmed(imag, "nummer"), own))
                imag.skip();
            continue;
        }
        set_image(child, "Doc");
        set_text(child, with_suffixes);
    }
}

} // namespace tarnok

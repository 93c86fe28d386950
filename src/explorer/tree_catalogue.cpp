// The catalogue tree: chapters at the top, paragraphs and main codes on expansion.
//   chapter      key "71_"      text "71  <text>"
//   paragraph    key "7110_"    text "7110  <text>"
//   main code    key "711010_"  text "711010  <text>  (<unit>)"
//   free code    key "<last main code>99_"  text "711099  Vrije hoofdcode"

#include "app/settings/rawglobals.h"
#include "explorer/oletree2.h"
#include "explorer/tree_fields.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace tarnok {

using treeview::node;
using namespace tree_fields;

namespace {

// A unit whose first three letters are "GLD", in any case, is shown as "EUR".
std::string shown_unit(const xbase::table& cat)
{
    const std::string unit = trimmed(cat, "eenheid");
    return text::upper(text::left(unit, 3)) == "GLD" ? "EUR" : unit;
}

std::string shown_text(const xbase::table& cat)
{
    return text::strtran(trimmed(cat, "tekst"), "f ....", "EUR ....");
}

} // namespace

void oletree2::build_catalogue()
{
    xbase::table& cat = ctx_.session.get("cat");
    cat.set_order("cat_t");
    // The first row of kind "40" decides: if its text starts with four characters that sort before
    // "2010", the tree is a single message node. Without such a row the check passes.
    for (cat.go_top(); !cat.eof(); cat.skip())
        if (field(cat, "soortregel") == "40") break;
    if (!cat.eof() && text::left(field(cat, "tekst"), 4) < "2010") {
        set_plain(true);
        add(nullptr, "magniet", "Deze catalogus is niet beschikbaar in versie 8", "Doc");
        return;
    }
    // Collected before any node is made, because the change of order and the seeks below would
    // disturb this scan.
    std::vector<std::pair<std::string, std::string>> chapters;
    for (cat.go_top(); !cat.eof(); cat.skip())
        if (field(cat, "soortregel") == "41")
            chapters.emplace_back(text::left(field(cat, "hoofdcode"), 2), trimmed(cat, "tekst"));
    cat.set_order("cat_p");
    for (const auto& [code, title] : chapters) {
        node* chapter = add(nullptr, code + "_", code + "  " + title, "ClsdFold");
        if (!chapter) continue;
        // A chapter without paragraphs gets no placeholder and so cannot be opened.
        if (cat.seek(xbase::value(code)))
            add(chapter, text::left(field(cat, "hoofdcode"), 4) + "_", "");
    }
    restore_open_nodes(ctx_.globals.verkenner_treecat);
}

void oletree2::expand_catalogue(node* n, const std::string& code)
{
    xbase::table& cat = ctx_.session.get("cat");
    // Two characters are a chapter, which lists paragraphs; a longer code is a paragraph, which
    // lists main codes.
    const bool chapter = text::len(code) == 2;
    cat.set_order(chapter ? "cat_p" : "cat_h");
    // Must go before the loop: the placeholder was given the key of the first real child.
    remove(first_child(n));
    if (!cat.seek(xbase::value(code))) {
        set_image(n, "ClsdFold");
        return;
    }
    // Children are one step of two characters longer: "71" gives "7110", "7110" gives "711010".
    const long width = static_cast<long>(text::len(code)) + 2;
    std::string last;
    for (; !cat.eof(); cat.skip()) {
        const std::string main = field(cat, "hoofdcode");
        // The order keeps rows with the same beginning together, so the first other code ends the
        // list.
        if (!begins_with(main, code)) break;
        const std::string child = text::left(main, width);
        std::string caption = child + "  " + shown_text(cat);
        if (chapter) {
            if (node* p = add(n, child + "_", caption, "ClsdFold"))
                add(p, text::left(main, 6) + "_", "");
            continue;
        }
        const std::string unit = shown_unit(cat);
        if (!unit.empty()) caption += "  (" + unit + ")";
        add(n, child + "_", caption, "Doc");
        last = text::left(main, 6);
    }
    // With "711010" as the last main code, the key becomes "71101099_" and the text "711099  Vrije
    // hoofdcode".
    if (!chapter && !last.empty())
        add(n, last + "99_", text::left(code, 4) + "99  Vrije hoofdcode", "Doc");
}

} // namespace tarnok

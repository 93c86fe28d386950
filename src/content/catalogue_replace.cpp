/*
 * Replaces rows of an existing item with catalogue text, in both cases inside one undo step opened
 * before the first row is removed. vervanghoofdcode removes the whole item and has
 * addfromcatalogus and default_deficodes build it again under the newly chosen main code.
 * overschrijfmetcatalogustekst keeps the main code and renews only the text lines of the current
 * position and content, writing the rows itself.
 */
#include "app/procedures/questions.h"
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using content::field;

// Cancelling the picker, choosing the code the row already has, or a refused code returns before
// the undo step is opened, so the document stays as it was.
void bestek_content::vervanghoofdcode()
{
    xbase::table& t = s_.select(host_.name());
    const long here = t.recno();
    const std::string node = w_.catalogusmodaltree();
    if (node.empty()) return;
    const std::string code = content::picked_main_code(node);
    if (code == text::left(field(t, "hoofdcode"), 6)) return;
    const std::string item = document::item_number(field(t, "indicatief"));
    if (code == "610501" && !item.starts_with("95")) {
        xakkoord("Het bestekspostnummer van een stelpost moet met \"95\" beginnen.", "Toevoegen",
                 48);
        t.go(here);
        return;
    }
    // The item's rows go only when the new code can be written.
    if ((l_.s_admin && !w_.getadmi().bestekswijziging) || l_.isreadonly) return;
    undo_interface& undo = w_.getundo();
    undo.nieuw("Vervang hoofdcode bij " + item);
    undo.nieuweactie("DIVERSE", "23", item);
    undo.nieuwafsluiten();
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        // The walk goes by record number with the filter cleared, so hidden rows are removed too
        // and deleted ones must be tested for. The prefix test takes in every position: item
        // "100010" covers "10001000" as well as "10001010".
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && content::in_part(t, "23") &&
                field(t, "indicatief").starts_with(item))
                t.remove();
        }
    }
    // The node holds a six-character code, two blanks and the title, so the title begins at
    // character 9. A code ending in "99" gets an empty text, which case D of addfromcatalogus then
    // writes.
    const std::string text = code.ends_with("99") ? std::string() : text::substr(node, 9);
    addfromcatalogus(code, "00", "00", item, text);
    default_deficodes(code, item);
    legeregelsinvoegen();
    s_.select(host_.name());
    // The new rows have other record numbers, so the item is found again by its key instead of
    // through `here`.
    if (document::seek_row(t, "23" + item)) t.skip(1);
    w_.mypaint();
}

// The catalogue text is looked up before any row is removed; when it is missing, the present text
// stays.
void bestek_content::overschrijfmetcatalogustekst()
{
    xbase::table& t = s_.select(host_.name());
    xbase::table& cat = s_.get(catalogue_);
    const long here = t.recno();
    const std::string ind = field(t, "indicatief");
    const std::string main = text::left(field(t, "hoofdcode"), 6);
    const std::string position = document::position_code(text::rtrim(ind));
    const std::string content = field(t, "defi_inh");
    const std::string item = document::item_number(ind);
    xbase::position_guard keep_catalogue(cat);
    cat.set_order("cat_d");
    if (!cat.seek(xbase::value(main + text::left(position, 1)))) {
        w_.mypaint();
        return;
    }
    w_.clear_selection();
    undo_interface& undo = w_.getundo();
    undo.nieuw("Overschrijf hoofdtekst " + item);
    undo.nieuweactie("DIVERSE", "23", item);
    undo.nieuwafsluiten();
    cat.set_order("");
    auto in_group = [&] {
        return !cat.eof() && text::rtrim(field(cat, "hoofdcode")) == main &&
               field(cat, "defi_pos").starts_with(text::left(position, 1));
    };
    while (in_group() && field(cat, "defi_inh") != content)
        cat.skip(1);
    if (!in_group()) {
        w_.mypaint();
        return;
    }
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (!t.deleted() && content::in_part(t, "23") && field(t, "indicatief") == ind &&
                t.get("regelnr").as_number() > 0)
                t.remove();
        }
    }
    std::string code = w_.defaultcode_aanw();
    const std::string unit = text::upper(unit_rule(cat, item));
    if ((unit == "GLD" || unit == "EUR") && !item.starts_with("9")) code = "N";
    // A notice's rows keep the current row's own change flag.
    const std::string stem = text::left(ind, l_.s_nota ? 7 : 6);
    long first = 0;
    // Goes through the whole group and filters, because the group holds all positions sharing a
    // first digit, such as "10" and "12".
    for (; in_group(); cat.skip(1)) {
        if (field(cat, "defi_pos") != position || field(cat, "defi_inh") != content ||
            cat.get("regelnr").as_number() <= 0 || field(cat, "code_aanw") == "A")
            continue;
        const double line = cat.get("regelnr").as_number();
        new_item_row(t, stem + field(cat, "defi_pos"), line, field(cat, "hoofdcode"));
        t.set("defi_inh", cat.get("defi_inh"));
        t.set("eenheid", unit_rule(cat, item));
        if (position == "00" && line <= 1)
            t.set("code_hvh", code);
        else if (!catalogue_unit(cat).empty())
            t.set("code_hvh", "L");
        t.set("code_aanw", cat.get("code_aanw"));
        t.set("aard_regel", cat.get("muteer"));
        catalogue_text(t, cat, true);
        // Record numbers start at 1, so 0 means that no row has been written yet.
        if (first == 0) first = t.recno();
    }
    t.flush();
    t.go(first > 0 ? first : here);
    if (l_.s_versie < 2010) postnaarrtf("23", item);
    w_.mypaint();
}

} // namespace tarnok

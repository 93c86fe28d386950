#include "app/procedures/questions.h"
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/text/number.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using content::field;

// Works on the first six characters. A blank key gives "1", and a short one is filled up from
// "000010", so "12" becomes "120010". At full length a sixth digit above 0 counts up by one,
// "120011" to "120012"; otherwise the first five do, "120010" to "120020".
std::string proposed_item_number(const std::string& key)
{
    const std::string k = text::left(key, 6);
    const std::string number = text::rtrim(k);
    if (text::alltrim(k).empty()) return "1     ";
    if (text::len(number) < 6) return number + text::substr("000010", text::len(number) + 1);
    if (text::substr(k, 6, 1) > "0") return text::padl(std::to_string(long(text::val(k)) + 1), 6);
    return text::padl(std::to_string(long(text::val(text::left(k, 5))) + 1), 5) +
           text::substr(k, 6, 1);
}

bool bestek_content::number_in_use(const std::string& number)
{
    xbase::table& t = doc();
    xbase::position_guard keep(t);
    // Rows hidden by a filter count as well. Padding to six keeps "91" from matching "910010".
    t.clear_filter();
    return document::seek_row(t, "23" + text::padr(number, 6));
}

void bestek_content::item_pair(const std::string& number, const std::string& main,
                               const std::string& text, const char* kind)
{
    xbase::table& t = doc();
    const std::string key = text::padr(number, 6) + (l_.s_nota ? "1" : "") + "00";
    for (double line : {0.0, 1.0}) {
        new_item_row(t, key, line, main);
        t.set("tekstrtf", text);
        t.set("aard_regel", kind);
    }
    t.flush();
}

bool bestek_content::addtussenhoofd(const std::string& number)
{
    const std::string n = text::alltrim(number);
    xbase::table& t = s_.select(host_.name());
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        // The trailing blank limits the match to the heading itself, so "91" is not found in
        // "910010".
        if (document::seek_row(t, "23" + n + " ")) return false;
    }
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;
    const char* text = n == "91"   ? "EENMALIGE KOSTEN"
                       : n == "95" ? "STELPOSTEN"
                       : n == "96" ? "BIJDRAGEN"
                                   : "";
    item_pair(n, calculation_only ? "999999" : "000000", text, *text ? "0" : "9");
    legeregelsinvoegen();
    return true;
}

bool bestek_content::setcodehvh(const std::string& item, const std::string& code)
{
    xbase::table& t = doc();
    xbase::position_guard keep(t);
    // At most two consecutive rows are changed, the size of the pair from `item_pair`; the result
    // is true even when the item is not found.
    if (document::seek_row(t, "23" + item))
        for (int n = 0; n < 2 && !t.eof() && field(t, "indicatief").starts_with(item);
             ++n, t.skip(1))
            t.set("code_hvh", code);
    return true;
}

void bestek_content::addbestekspost()
{
    host_.sheet_startedit("xx");
    xbase::table& t = s_.select(host_.name());
    const long start = t.recno();
    auto part23_with_key = [&] {
        return !t.eof() && !t.bof() && content::in_part(t, "23") &&
               !text::alltrim(field(t, "indicatief")).empty();
    };
    // The direct path needs a numbered part 23 row just above and a part 23 row two below;
    // otherwise the dialog asks. Each probe moves the record, hence the returns to `start`.
    bool ask = w_.ispostnummervragen();
    t.skip(-1);
    ask = ask || !part23_with_key();
    t.go(start);
    t.skip(2);
    ask = ask || t.eof() || !content::in_part(t, "23");
    t.go(start);
    if (ask) {
        new_item_by_dialog(start);
        return;
    }
    // The direct path: the item-number cell of two new screen rows takes the number.
    const bool variation = w_.getadmi().bestekswijziging;
    const std::string own = document::item_number(field(t, "indicatief"));
    // The proposal counts on from the row above, except on a "99" item or in a variation, where
    // the current row is the base.
    if (!own.starts_with("99") && !variation) t.skip(-1);
    std::string key = field(t, "indicatief");
    std::string proposal = proposed_item_number(key);
    if (variation && t.get("regelnr").as_number() == 1 && text::substr(key, 6, 1) == "0")
        proposal = text::left(key, 6);
    // Numbers from 90 are passed over: after "899990" the proposal "900000" becomes "910000".
    if (proposal.starts_with("90")) proposal = "91" + proposal.substr(2);
    t.go(start);
    for (; !t.eof() && content::in_part(t, "23") && !content::head_row(t); t.skip(1)) {
    }
    if (!t.eof() && !l_.toonrompteksten &&
        (t.get("regelnr").as_number() == 0 ||
         (text::alltrim(field(t, "indicatief")).empty() && t.get("regelnr").as_number() == 1)))
        t.skip(1);
    w_.nieuwe_postregels(proposal);
}

void bestek_content::new_item_by_dialog(long start)
{
    xbase::table& t = doc();
    auto reference_ok = [&] {
        return !t.eof() && content::in_part(t, "23") &&
               !text::alltrim(field(t, "indicatief")).empty();
    };
    // Without a usable row the start of the part serves as reference, two rows past its first.
    if (!reference_ok()) {
        document::seek_row(t, "23");
        t.skip(2);
    }
    if (!document::item_number(field(t, "indicatief")).starts_with("99")) t.skip(-2);
    // Running off the top gives an empty key, for which "1" is proposed.
    const std::string proposal =
        proposed_item_number(t.bof() ? std::string() : field(t, "indicatief"));
    t.go(start);
    const std::string number = w_.frmpostnummer(proposal);
    if (number.empty()) return;
    const std::string trimmed = text::alltrim(number);
    undo_interface& undo = w_.getundo();
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;

    auto said = [](const char* message) { xakkoord(message, "Toevoegen", 64); };
    if (w_.getadmi().bestekswijziging) {
        xbase::position_guard keep(t);
        t.clear_filter();
        bool split = false;
        // Going by record number reaches the rows whatever the order. One "FF" row of the item
        // with an empty `versie_rb` is enough to refuse the variation.
        for (long n = 1; n <= t.reccount() && !split; ++n) {
            t.go(n);
            split = !t.deleted() && content::in_part(t, "23") &&
                    field(t, "indicatief").starts_with(text::padr(number, 6)) &&
                    document::position_code(text::rtrim(field(t, "indicatief"))) == "FF" &&
                    text::alltrim(field(t, "versie_rb")).empty();
        }
        if (split) {
            xakkoord("Bestekspost " + trimmed + " heeft een kostenverdeling.\r" +
                         "Daardoor is het niet mogelijk een bestekswijziging toe te voegen.",
                     "Toevoegen", 48);
        } else {
            // The filter and position changed for the scan are put back before the pair is added.
            keep.restore();
            item_pair(number, "000000", "BESTEKSWIJZIGING", "");
            // The new pair is taken to be the last two records, so it is marked from the end of
            // the table.
            for (long n = t.reccount(); n > t.reccount() - 2; --n) {
                t.go(n);
                t.set("versie_rb", "*");
            }
        }
        w_.mypaint();
        return;
    }
    // Fewer than five characters make an intermediate heading; "99" or a three-wide `defi_inh`
    // makes an item with main code "999999"; the rest goes to the catalogue.
    if (text::len(trimmed) < 5) {
        if (!number_in_use(trimmed)) {
            undo.nieuw("Tussenpost " + trimmed + " toevoegen");
            undo.nieuweactie("NIEUWPOST", "23", trimmed);
            item_pair(trimmed, calculation_only ? "999999" : "000000",
                      trimmed == "95"   ? "Stelposten"
                      : trimmed == "96" ? "Bijdragen"
                                        : "",
                      "9");
        } else {
            said("Deze tussenpost bestaat al.");
        }
    } else if (trimmed.starts_with("99") || calculation_only) {
        const bool budget = trimmed.starts_with("99");
        if (!number_in_use(trimmed)) {
            undo.nieuw((budget ? "Budgetpost " : "Bestekspost ") + trimmed + " toevoegen");
            undo.nieuweactie("NIEUWPOST", "23", trimmed);
            item_pair(trimmed, "999999", "", "9");
            if (!budget && (trimmed.starts_with("95") || trimmed.starts_with("96"))) {
                for (long n = t.reccount(); n > t.reccount() - 2; --n) {
                    t.go(n);
                    t.set("eenheid", "EUR");
                }
            }
        } else {
            said(budget ? "Deze budgetpost bestaat al." : "Deze bestekspost bestaat al.");
        }
    } else {
        new_catalogue_item(trimmed, start);
        return;
    }
    legeregelsinvoegen();
    w_.mypaint();
}

void bestek_content::new_catalogue_item(const std::string& number, long start)
{
    xbase::table& t = doc();
    const std::string node = w_.catalogusmodal();
    if (node.empty()) return;
    const std::string code = content::picked_main_code(node);
    if (code == "610501" && !number.starts_with("95")) {
        xakkoord("Het bestekspostnummer van een stelpost moet met \"95\" beginnen.", "Toevoegen",
                 48);
        return;
    }
    undo_interface& undo = w_.getundo();
    undo.nieuw("Bestekspost " + number + " toevoegen");
    if (!l_.s_admin && number_in_use(number)) {
        // Answer 1 calls `insertpost`, with 1 for a sixth digit above 0 as in "120011" and with 10
        // for "120010". Answer 2 removes the rows under the number. Any other answer drops the
        // undo step and goes back to `start`.
        const int answer = w_.omnummervraag("Bestekspostnummer " + number + " bestaat al.");
        if (answer == 1) {
            const bool follow_up = text::len(number) == 6 && text::substr(number, 6, 1) != "0";
            w_.insertpost(number, follow_up ? 1 : 10);
        } else if (answer == 2) {
            undo.nieuweactie("WISPOST", "23", number);
            xbase::position_guard keep(t);
            t.clear_filter();
            for (long n = 1; n <= t.reccount(); ++n) {
                t.go(n);
                if (!t.deleted() && content::in_part(t, "23") &&
                    field(t, "indicatief").starts_with(text::padr(number, 6)))
                    t.remove();
            }
        } else {
            undo.nieuwwissen();
            t.go(start);
            return;
        }
    }
    undo.nieuweactie("NIEUWPOST", "23", number);
    // A code ending in "99" starts without text; otherwise the text is what follows the first
    // eight characters of the node.
    const std::string text = code.ends_with("99") ? std::string() : text::substr(node, 9);
    addfromcatalogus(code, "00", "00", text::padr(number, 6), text, {}, w_.undonummer());
    default_deficodes(code, text::padr(number, 6));
    // `addtussenhoofd` returns false for a heading that exists, so undo records only one that was
    // really added.
    for (const char* family : {"91", "95", "96"})
        if (number.starts_with(family) && addtussenhoofd(family))
            undo.nieuweactie("NIEUWPOST", "23", family);
    legeregelsinvoegen();
    s_.select(host_.name());
    if (document::seek_row(t, "23" + text::padr(number, 6))) t.skip(1);
    w_.mypaint();
}

} // namespace tarnok

/*
 * Writes items and deficodes from the catalogue into part "23" of the document table.
 * insertbestekspost checks the unit, has addfromcatalogus write the item's own rows, and
 * default_deficodes then calls addfromcatalogus again for each deficode picked. A call of
 * addfromcatalogus takes at most one of six cases, chosen by position, content, the main code
 * given and the one the item already has. The helpers share the catalogue's current row:
 * main_code_row and to_content move it, while unit_rule, catalogue_unit and catalogue_text read
 * whatever row it stands on, so a seek has to come first.
 */
#include "app/procedures/questions.h"
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using content::field;

namespace {

bool tail_item(const std::string& item)
{
    return item.starts_with("9");
}

} // namespace

std::string catalogue_unit(const xbase::table& cat)
{
    return cat.is_null(cat.require_field("eenheid")) ? std::string()
                                                     : text::rtrim(field(cat, "eenheid"));
}

std::string bestek_content::unit_rule(const xbase::table& cat, const std::string& item) const
{
    if (tail_item(item) && cat.get("regelnr").as_number() <= 1 && field(cat, "defi_pos") == "00")
        return item.starts_with("91") ? std::string() : l_.valuta_short;
    return catalogue_unit(cat);
}

// Leaves the catalogue in order "cat_h" and, when true, on the row found. Callers that walk on
// from there first set the order to "".
bool bestek_content::main_code_row(const std::string& main)
{
    xbase::table& cat = s_.get(catalogue_);
    cat.set_order("cat_h");
    return !main.empty() && cat.seek(xbase::value(main));
}

// Moves the catalogue row when `main` is found, so callers must seek again afterwards. An unknown
// or empty main code leaves the unit empty, and the later rules decide.
std::string bestek_content::settlement_code(const std::string& item, const std::string& main)
{
    // A sixth digit above 0 settles it before the catalogue is read: "100011" gives "I", "100010"
    // goes on.
    if (text::substr(item, 6, 1) > "0") return "I";
    std::string unit;
    if (main_code_row(main)) unit = text::upper(unit_rule(s_.get(catalogue_), item));
    if (tail_item(item) || unit == "GLD" || unit == "EUR") {
        if (item.starts_with("95")) return "V";
        return l_.s_open && (l_.s_overeenkomst || l_.s_nota) ? "O" : "N";
    }
    // Has to precede the "O" test below, which an open agreement would also pass: from 2015 it
    // gets "F", before that "O".
    if (l_.s_versie >= 2015 &&
        (l_.s_overeenkomst || l_.s_inschr_raamovereenkomst || (l_.s_open && l_.s_nota)))
        return "F";
    if (l_.s_open && (l_.s_overeenkomst || l_.s_nota)) return "O";
    return w_.defaultcode_aanw();
}

// The version decides the target field: below 2010 the trimmed text goes to `tekst`, from 2010 on
// the untrimmed text goes to `tekstrtf` with the extra columns. The has_field tests let a
// catalogue without those columns through.
void bestek_content::catalogue_text(xbase::table& t, const xbase::table& cat, bool with_bouwstof)
{
    if (l_.s_versie < 2010) {
        t.set("tekst", text::rtrim(cat.get("tekst").as_string()));
    } else {
        t.set("tekstrtf", cat.get("tekst").as_string());
        if (with_bouwstof && cat.has_field("bouwstof")) t.set("bouwstof", cat.get("bouwstof"));
        if (cat.has_field("datum")) t.set("vdatum", cat.get("datum"));
        if (cat.has_field("mutatie")) t.set("vmutatie", cat.get("mutatie"));
    }
    if (cat.has_field("jaarmaand")) t.set("jaarmaand", cat.get("jaarmaand"));
}

// Leaves the new row current, so the caller's following set calls complete it. `key` is the item
// number, the notice digit if there is one, and the two-digit position.
void bestek_content::new_item_row(xbase::table& t, const std::string& key, double line,
                                  const std::string& main)
{
    t.append_blank();
    t.set("bestekdeel", "23");
    t.set("indicatief", key);
    t.set("regelnr", line);
    t.set("hoofdcode", main);
    t.set("hoeveelhd", 0.0);
}

// False means that nothing was written: the document may not be changed, or no case applied. True
// means that a case was taken, even if its catalogue rows were all skipped or its content was not
// found.
bool bestek_content::addfromcatalogus(const std::string& tchoofdcode, const std::string& tcdefipos,
                                      const std::string& tcdefiinh, const std::string& tcpostnr,
                                      std::string tcromptekst, const std::string& tcdefiinh9,
                                      int caller_step)
{
    if ((l_.s_admin && !w_.getadmi().bestekswijziging) || l_.isreadonly) return false;
    xbase::table& t = s_.select(host_.name());
    xbase::table& cat = s_.get(catalogue_);
    t.set_order(document::tag_zp1);
    for (std::size_t at; (at = tcromptekst.find("Vrije hoofdcode")) != std::string::npos;)
        tcromptekst.erase(at, 15);
    // Only a six-character number gets the digit, so a longer one is not extended twice. In a
    // notice "100010" leads to the own key "100010100", elsewhere to "10001000".
    const std::string notice = l_.s_nota && text::len(tcpostnr) == 6 ? "1" : "";
    const std::string item = document::item_number(tcpostnr);
    std::string item_main;
    // `item_main` stays empty when the item has no row yet. Then `free_item` is false, which rules
    // out case C.
    if (document::seek_row(t, "23" + tcpostnr)) item_main = text::alltrim(field(t, "hoofdcode"));
    const bool free_item = item_main.ends_with("99");
    const std::string code = settlement_code(item, tchoofdcode);
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;
    const std::string own_key = tcpostnr + notice + "00";

    // The first catalogue row of the main code with the position's first digit and the
    // content, in catalogue order; false when there is none.
    auto to_content = [&](const std::string& content) {
        // The index is used only to find the start of the group. The order is then dropped so that
        // the walk follows the table itself, and the row found stays current for the in_content
        // loop.
        cat.set_order("cat_d");
        if (!cat.seek(xbase::value(tchoofdcode + text::left(tcdefipos, 1)))) return false;
        cat.set_order("");
        for (; !cat.eof(); cat.skip(1)) {
            if (text::rtrim(field(cat, "hoofdcode")) != tchoofdcode ||
                !field(cat, "defi_pos").starts_with(text::left(tcdefipos, 1)))
                return false;
            if (field(cat, "defi_inh") == content) return true;
        }
        return false;
    };
    auto in_content = [&](const std::string& content) {
        return !cat.eof() && text::rtrim(field(cat, "hoofdcode")) == tchoofdcode &&
               field(cat, "defi_pos").starts_with(text::left(tcdefipos, 1)) &&
               field(cat, "defi_inh") == content;
    };

    // main_code_row stands last because its seek puts the catalogue on the row where cases A and B
    // begin; settlement_code may have left it elsewhere.
    if (tcdefipos == "00" && !free_item && main_code_row(tchoofdcode)) {
        cat.set_order("");
        if (!calculation_only) {
            // Case A: the main code's own text.
            bool coded = false;
            for (; !cat.eof() && text::rtrim(field(cat, "hoofdcode")) == tchoofdcode &&
                   field(cat, "defi_pos") == "00";
                 cat.skip(1)) {
                if (field(cat, "code_aanw") == "A") continue;
                new_item_row(t, own_key, cat.get("regelnr").as_number(), field(cat, "hoofdcode"));
                t.set("defi_inh", cat.get("defi_inh"));
                t.set("eenheid", unit_rule(cat, item));
                if (!coded) t.set("code_hvh", code);
                coded = coded || cat.get("regelnr").as_number() > 0;
                t.set("code_aanw", cat.get("code_aanw"));
                t.set("aard_regel", cat.get("muteer"));
                catalogue_text(t, cat, true);
            }
        } else {
            // Case B: the head and first text line only, renumbered.
            double line = 0;
            for (; !cat.eof() && text::rtrim(field(cat, "hoofdcode")) == tchoofdcode &&
                   field(cat, "defi_pos") == "00";
                 cat.skip(1)) {
                const std::string text = text::alltrim(cat.get("tekst").as_string());
                if (cat.get("regelnr").as_number() > 1 || field(cat, "code_aanw") == "A" ||
                    text.starts_with("{"))
                    continue;
                new_item_row(t, own_key, line++, tchoofdcode);
                t.set("eenheid", unit_rule(cat, item));
                t.set("code_hvh", code);
                t.set("aard_regel", "9");
                catalogue_text(t, cat, false);
                // A calculation has no fill-ins. Before 2010 the text is in `tekst`, where
                // a closing brace left would pair with the fill-in mark that the rich text
                // puts in front of the line, and dot the whole text.
                const bool rich = l_.s_versie >= 2010;
                std::string shown = t.get(rich ? "tekstrtf" : "tekst").as_string();
                for (char& c : shown)
                    if (c == '{' || (!rich && c == '}')) c = ' ';
                t.set(rich ? "tekstrtf" : "tekst", shown);
            }
        }
    } else if (free_item && tcdefipos != "00") {
        // Case C: deficode lines appended to the own text of a free item.
        double last = 0;
        {
            // Lines the module's view hides count too.
            const xbase::position_guard keep(t);
            t.clear_filter();
            if (document::seek_row(t, "23" + own_key))
                for (; !t.eof() && field(t, "indicatief") ==
                                       text::padr(own_key, text::len(field(t, "indicatief")));
                     t.skip(1))
                    last = std::max(last, t.get("regelnr").as_number());
        }
        if (to_content(tcdefiinh))
            for (; in_content(tcdefiinh); cat.skip(1)) {
                if (field(cat, "code_aanw") == "A") continue;
                // The own key and content "00" make the deficode line part of the item's own text
                // instead of a separate position.
                new_item_row(t, own_key, ++last, item_main);
                t.set("defi_inh", "00");
                t.set("eenheid", unit_rule(cat, item));
                if (!catalogue_unit(cat).empty()) t.set("code_hvh", "L");
                t.set("aard_regel", "9");
                catalogue_text(t, cat, false);
            }
    } else if (tcdefipos == "00" && tchoofdcode.ends_with("99")) {
        // Case D: a new free item with the user's text.
        for (double line : {0.0, 1.0}) {
            new_item_row(t, own_key, line, tchoofdcode);
            t.set("defi_inh", "00");
            t.set("eenheid", tail_item(item) && !item.starts_with("91") ? l_.valuta_short : "");
            t.set("code_hvh", code);
            t.set("aard_regel", "9");
            if (l_.s_admin) t.set("versie_rb", "*");
            t.set(l_.s_versie < 2010 ? "tekst" : "tekstrtf", tcromptekst);
        }
    } else if (tcdefipos != "00" && tcdefiinh.find('9') != std::string::npos) {
        // Case E: a fill-in deficode.
        new_item_row(t, tcpostnr + notice + tcdefipos, 1, item_main);
        t.set("defi_inh", tcdefiinh);
        t.set("aard_regel", "9");
        t.set("tekstrtf", "{.....");
    } else if (tcdefipos != "00") {
        // Case F: a deficode from the catalogue, or the user's own text from it.
        if (to_content(tcdefiinh))
            for (; in_content(tcdefiinh); cat.skip(1)) {
                if (field(cat, "code_aanw") == "A") continue;
                const std::string own_content = tcdefiinh9.empty() ? tcdefiinh : tcdefiinh9;
                // A row counts as the user's own when the item has another main code than the
                // catalogue row, or when `tcdefiinh9` names a content other than the row's.
                const bool own = item_main != text::rtrim(field(cat, "hoofdcode")) ||
                                 own_content != field(cat, "defi_inh");
                std::string bare = cat.get("tekst").as_string();
                std::erase(bare, '{');
                std::erase(bare, '}');
                // Own text made up of nothing but braces and blanks is not written.
                if (own && text::alltrim(bare).empty()) continue;
                const std::string position = field(cat, "defi_pos");
                new_item_row(t, tcpostnr + notice + position, cat.get("regelnr").as_number(),
                             own ? item_main : field(cat, "hoofdcode"));
                // `tcdefiinh9` itself is not stored; when it differs, the position's second digit
                // picks the value. Position "12" gives "99", position "10" gives "09".
                t.set("defi_inh", own_content != field(cat, "defi_inh")
                                      ? (text::substr(position, 2, 1) != "0" ? "99" : "09")
                                      : field(cat, "defi_inh"));
                t.set("eenheid", catalogue_unit(cat));
                if (!catalogue_unit(cat).empty()) t.set("code_hvh", "L");
                t.set("code_aanw", cat.get("code_aanw"));
                t.set("aard_regel", own ? std::string("9") : field(cat, "muteer"));
                catalogue_text(t, cat, true);
            }
    } else {
        // Only the step the caller opened for this insertion is taken back.
        if (caller_step > 0 && w_.undonummer() == caller_step) w_.getundo().undo_last_and_forget();
        return false;
    }
    t.flush();
    if (l_.isvgplan && tcdefipos == "00") {
        // The new item gets its risks; the caller goes on from the row it stood on.
        const xbase::position_guard keep(t);
        addvgplan(text::rtrim(tchoofdcode), tcpostnr + notice);
        s_.select(host_.name());
    }
    if (l_.showaanwijzing) addaanwijzingen();
    if (l_.s_versie < 2010) postnaarrtf("23", item);
    host_.set_ischanged(true);
    return true;
}

// Adds the deficodes chosen for an item that is already in the document. The choice serves one
// item: it returns to "XX" at the end, also when nothing could be added.
void bestek_content::default_deficodes(const std::string& main, const std::string& item)
{
    std::string& choice = w_.deficodesgeselecteerd();
    xbase::table& t = doc();
    xbase::table& cat = s_.get(catalogue_);
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;
    if (!calculation_only && !l_.s_admin && !choice.empty() && main_code_row(main)) {
        // The picks are gathered before the first insertion because addfromcatalogus moves the
        // catalogue row, which would derail the walk below.
        std::vector<std::pair<std::string, std::string>> picks;
        if (choice == "XX") {
            if (w_.iseerstedeficodes()) {
                cat.set_order("");
                for (; !cat.eof() && text::rtrim(field(cat, "hoofdcode")) == main; cat.skip(1)) {
                    const std::string content = field(cat, "defi_inh");
                    if (cat.get("regelnr").as_number() == 1 &&
                        (content.ends_with("01") || content.ends_with("11")) &&
                        field(cat, "defi_pos") != "00")
                        picks.emplace_back(field(cat, "defi_pos"), content);
                }
            }
        } else {
            // The choice "10012001" gives position "10" with content "01" and position "20" with
            // content "01". A remainder shorter than four characters is ignored.
            for (std::size_t i = 0; i + 4 <= choice.size(); i += 4)
                picks.emplace_back(choice.substr(i, 2), choice.substr(i + 2, 2));
        }
        for (const auto& [position, content] : picks)
            addfromcatalogus(main, position, content, item);
    }
    choice = "XX";
}

// False is returned only for the refused euro unit, and at that point nothing has been written.
bool bestek_content::insertbestekspost(const std::string& item, const std::string& code,
                                       const std::string& tekst)
{
    // The unit check and the insertion both move the catalogue row; the guard puts it back on
    // every return.
    xbase::position_guard keep_catalogue(s_.get(catalogue_));
    if (main_code_row(code) && text::upper(unit_rule(s_.get(catalogue_), item)) == "EUR" &&
        (l_.s_overeenkomst || l_.s_deelopdracht) && l_.s_versie >= 2015) {
        xakkoord("Euro-posten zijn niet toegestaan in een raamovereenkomst of deelopdracht",
                 "Eenheid wijzigen", 64);
        return false;
    }
    const int step = w_.undonummer();
    if (!addfromcatalogus(code, "00", "00", item, tekst, {}, step)) return true;
    // Must follow the item's own rows: without them addfromcatalogus finds no main code for the
    // item and would treat every catalogue deficode as the user's own text.
    default_deficodes(code, item);
    legeregelsinvoegen(item);
    setbedrijfsonderdeel(document::item_number(item));
    return true;
}

} // namespace tarnok

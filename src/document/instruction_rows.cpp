/*
 * Copies instruction texts from a catalogue table into the document as extra rows of part "23"
 * with `A` in `code_aanw`, and takes them out again. `addaanwijzingen` first empties the earlier
 * instruction rows, then collects the record numbers of the document rows that qualify, and for
 * each of those the matching catalogue rows, before it writes new rows. Collecting first keeps the
 * walk through the document apart from the rows being added. `insertnotawijzigingstekst` stands
 * apart: it adds a pair of rows for a change text under a number derived from the current item.
 */
#include "app/procedures/questions.h"
#include "document/bestek.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <set>

namespace tarnok {

using document::item_number;
using document::position_code;
using document::seek_row;

namespace {

bool is_instruction(const xbase::table& t)
{
    return t.get("bestekdeel").as_string() == "23" && t.get("code_aanw").as_string() == "A";
}

std::string field(const xbase::table& t, const char* name)
{
    return t.get(name).as_string();
}

// The document rows that may carry instructions: line 1 of an item or deficode
// position whose main code and content are not free; one per line code and content.
std::vector<long> rows_with_instructions(xbase::table& t)
{
    std::vector<long> out;
    std::string previous;
    if (!seek_row(t, "23")) return out;
    for (; !t.eof() && field(t, "bestekdeel") == "23"; t.skip(1)) {
        const std::string ind = field(t, "indicatief");
        // A 9 anywhere in the main code or content is what counts as free here, so the `000099`
        // rows that `insertnotawijzigingstekst` adds get no instructions.
        if (t.get("regelnr").as_number() != 1 || text::substr(ind, 6, 1) == " " ||
            (field(t, "hoofdcode") + field(t, "defi_inh")).find('9') != std::string::npos)
            continue;
        if (position_code(ind) == "00")
            zetmessage("Bezig met het inlezen van aanwijzingen van post " + item_number(ind));
        // The key is compared with the last accepted one only, so repeats are dropped when they
        // follow each other in the table's order.
        const std::string same = ind + field(t, "defi_inh");
        if (same == previous) continue;
        previous = same;
        out.push_back(t.recno());
    }
    return out;
}

// The catalogue rows that count for a document row, each once: round 1 its own content
// and the contents valid for all ("-" at the end), round 2 the all-contents rows only.
std::vector<long> catalogue_rows(xbase::table& cat, const std::string& main,
                                 const std::string& position, const std::string& content)
{
    std::vector<long> out;
    std::set<long> taken;
    // The seek lands on the first row for the key and the walk goes on while main code, position
    // and content still fit. It stops at the first row that does not, so rows that belong together
    // must be neighbours in the catalogue's order.
    auto round = [&](const std::string& lookup, bool all_only) {
        if (!cat.seek(xbase::value(main + text::left(position, 1) + lookup))) return;
        for (; !cat.eof(); cat.skip(1)) {
            const std::string c = cat.get("defi_inh").as_string();
            if (text::alltrim(cat.get("hoofdcode").as_string()) != main ||
                cat.get("defi_pos").as_string() != position || (c != content && !c.ends_with("-")))
                break;
            if (all_only && !c.ends_with("-")) continue;
            // `taken` is shared by both rounds: an all-contents row already met in round 1 is not
            // added again in round 2.
            if (taken.insert(cat.recno()).second) out.push_back(cat.recno());
        }
    };
    round(content, false);
    // With main code 123456, position 10 looks for 12345610- and position 12 for 1234561--.
    round(text::right(position, 1) == "0" ? "0-" : "--", true);
    return out;
}

// "(n) " after a row that is neither an instruction nor fixed text: n follows the
// nearest earlier non-empty `code_aanw`. Without one the text stands alone.
std::string instruction_text(xbase::table& t, const std::string& text)
{
    // The row must have its key fields before this is called: the step back follows the active
    // order and so finds the row that now stands before it. The table is returned to the same
    // record, because the caller still has to store the text there.
    const long here = t.recno();
    std::string out = text;
    t.skip(-1);
    if (!t.bof() && !is_instruction(t) && field(t, "aard_regel") != "0" &&
        field(t, "aard_regel") != "1") {
        for (; !t.bof(); t.skip(-1)) {
            const std::string code = text::alltrim(field(t, "code_aanw"));
            if (code.empty()) continue;
            // With 2 as the nearest code, the text gets "(3) " in front.
            out = "(" + std::to_string(static_cast<int>(text::val(code)) + 1) + ") " +
                  text::alltrim(text);
            break;
        }
    }
    t.go(here);
    return out;
}

} // namespace

instruction_rows::instruction_rows(xbase::session& s, document_host& host, std::string catalogue)
    : s_(s), host_(host), catalogue_(std::move(catalogue))
{
}

xbase::table& instruction_rows::table_for(bool selected_table)
{
    return selected_table ? s_.current() : s_.get(host_.name());
}

void instruction_rows::addaanwijzingen(bool selected_table)
{
    host_.sheet_startedit("xx");
    xbase::table& t = table_for(selected_table);
    xbase::table& cat = s_.get(catalogue_);
    xbase::position_guard keep(s_, {catalogue_});
    xbase::position_guard keep_table(t);
    // The order is set before anything else moves: the removal, the walk over part "23" and the
    // step back in `instruction_text` all follow it.
    t.set_order(document::tag_zp1);
    removeaanwijzingen(selected_table);
    zetmessage("Bezig met het inlezen van aanwijzingen...");
    // A filter left on either table would hide rows from the walks and seeks below.
    t.clear_filter();
    cat.clear_filter();
    cat.set_order("cat_a");

    struct source
    {
        std::string indicatief, wpakket, defi_inh, hoofdcode;
        double defisel, volgnr;
    };
    const bool has_volgnr = t.has_field("volgnr");
    for (long n : rows_with_instructions(t)) {
        t.go(n);
        // The values are copied out because `take_free_row` moves the table to another record, and
        // one source row can lead to several new ones.
        const source row{
            field(t, "indicatief"),       field(t, "wpakket"),
            field(t, "defi_inh"),         field(t, "hoofdcode"),
            t.get("defisel").as_number(), has_volgnr ? t.get("volgnr").as_number() : 0.0};
        const std::string main = text::alltrim(row.hoofdcode);
        for (long c : catalogue_rows(cat, main, position_code(row.indicatief), row.defi_inh)) {
            cat.go(c);
            const double line = cat.get("regelnr").as_number() +
                                (cat.get("defi_inh").as_string().ends_with("-") ? 99 : 0);
            document::take_free_row(t);
            t.set("bestekdeel", "23");
            t.set("indicatief", row.indicatief);
            t.set("wpakket", row.wpakket);
            t.set("defi_inh", row.defi_inh);
            t.set("defisel", row.defisel);
            t.set("hoofdcode", row.hoofdcode);
            t.set("regelnr", line);
            t.set("code_aanw", "A");
            if (has_volgnr) t.set("volgnr", row.volgnr);
            t.set("tekstrtf", instruction_text(t, cat.get("tekst").as_string()));
        }
    }
    cat.set_order("");
}

void instruction_rows::removeaanwijzingen(bool selected_table)
{
    xbase::table& t = table_for(selected_table);
    // The current row may itself be an instruction about to be emptied, so the place to return to
    // is the nearest earlier row that is not one; without such a row the table ends at the top.
    while (!t.eof() && !t.bof() && is_instruction(t))
        t.skip(-1);
    const long back_to = t.eof() || t.bof() ? 0 : t.recno();
    // The walk goes by record number, since emptying `bestekdeel` and `indicatief` can move a row
    // within an order and upset a walk along it.
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || !is_instruction(t)) continue;
        // The rows are emptied, not deleted: the record count stays as it is and the row no longer
        // belongs to part "23".
        for (const char* f :
             {"bestekdeel", "indicatief", "tekst", "hoofdcode", "defi_inh", "eenheid", "code_hvh",
              "code_aanw", "aard_regel", "opmaakcode", "versie_rb"})
            t.set(f, "");
        t.set("regelnr", 0.0);
        t.set("hoeveelhd", 0.0);
    }
    if (back_to > 0)
        t.go(back_to);
    else
        t.go_top();
}

void instruction_rows::insertnotawijzigingstekst()
{
    host_.sheet_startedit("xx");
    if (host_.editor_blocks()) return;
    xbase::table& t = s_.get(host_.name());
    const long here = t.recno();
    const std::string number = item_number(field(t, "indicatief")) + "0";
    const auto filter = t.filter();
    t.clear_filter();
    // The filter is off during this seek, so a row that the window hides still counts as using the
    // number.
    const bool taken = seek_row(t, "23" + number);
    if (taken) {
        if (filter) t.set_filter(filter);
        t.go(here);
        xakkoord("Geen vrij bestekspostnummer gevonden.", "Toevoegen", 64);
        return;
    }
    long text_row = 0;
    for (double line : {0.0, 1.0}) {
        t.append_blank();
        t.set("bestekdeel", "23");
        t.set("indicatief", number + "00");
        t.set("tekst", "WIJZIGINGSTEKST");
        t.set("tekstrtf", "WIJZIGINGSTEKST");
        t.set("hoofdcode", "000099");
        t.set("regelnr", line);
        text_row = t.recno();
    }
    // The move to the new row comes after the filter and the refresh, so the edit starts there
    // wherever those two leave the table.
    if (filter) t.set_filter(filter);
    host_.set_ischanged(true);
    host_.scm_verversen();
    t.go(text_row);
    host_.sheet_startedit("kolomposttekst");
}

} // namespace tarnok

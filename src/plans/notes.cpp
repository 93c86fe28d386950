// The notes of the bestek, calculation and administration modules: one row per
// owner and module, sorting right after the owner's rows.

#include "plans/plans.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using document::field_text;
using xbase::value;

namespace {

// The module's note code; empty in a module without notes.
std::string note_code(const std::string& module)
{
    if (module == "BSTK") return "OB";
    if (module == "CALC") return "OC";
    if (module == "ADMI") return "OA";
    return {};
}

bool is_note_code(const std::string& code)
{
    return code == "OA" || code == "OB" || code == "OC";
}

// The note key of the current row's owner: its key without the last two characters
// (six, or seven in a notice), followed by the code. A clause's owner is its article.
std::string note_key(const xbase::table& t, const std::string& code)
{
    const bool notice = t.field(t.require_field("indicatief")).width == 9;
    return text::left(field_text(t, "indicatief"), notice ? 7 : 6) + code;
}

// How the question names the owner of a note of `part` with `key`.
std::string owner_name(const std::string& part, const std::string& key)
{
    static const char* const paragraph_parts[] = {"05", "10", "11", "21", "32", "39"};
    for (const char* p : paragraph_parts)
        if (part == p) return "paragraaf " + text::left(key, 2);
    if (part == "30") {
        const std::string chapter = text::left(key, 2);
        if (text::substr(key, 3, 4) == "0000") return "bepaling " + chapter;
        const std::string paragraph = chapter + "." + text::substr(key, 3, 2);
        if (text::substr(key, 5, 2) == "00") return "bepaling " + paragraph;
        return "bepaling " + paragraph + "." + text::substr(key, 5, 2);
    }
    return "bestekspost " + text::rtrim(text::left(key, 6));
}

// The first row of the part whose key is `key` exactly; true and positioned there.
bool seek_exact(xbase::table& t, const std::string& part, const std::string& key)
{
    for (bool hit = document::seek_row(t, part + key); hit && !t.eof(); t.skip()) {
        if (field_text(t, "bestekdeel") != part || !field_text(t, "indicatief").starts_with(key))
            break;
        if (field_text(t, "indicatief") == key) return true;
    }
    return false;
}

} // namespace

void plans::aantekeninginvoegen()
{
    const std::string code = note_code(l_.fold_mode);
    xbase::table& t = s_.select(host_.name());
    if (code.empty() || t.eof() || t.bof()) return;
    const std::string part = field_text(t, "bestekdeel");
    const std::string key = note_key(t, code);
    const auto filter = t.filter();
    t.clear_filter();
    int caret = 1;
    if (!seek_exact(t, part, key)) {
        t.append_blank();
        t.set("bestekdeel", value(part));
        t.set("indicatief", value(key));
        t.set("regelnr", value(10.0));
        t.set("tekstrtf", value(std::string("Notitie:")));
        t.flush();
        host_.set_ischanged(true);
        caret = 9;
    }
    const long note = t.recno();
    if (filter) t.set_filter(filter);
    t.go(note);
    pw_.notitie_bewerken(caret);
}

void plans::aantekeningwissen()
{
    xbase::table& t = s_.select(host_.name());
    if (t.eof() || t.bof()) return;
    const std::string part = field_text(t, "bestekdeel");
    std::string code = note_code(l_.fold_mode);
    std::string key;
    if (!code.empty()) {
        key = note_key(t, code);
    } else {
        // Only a note row itself is deleted where the module keeps no notes.
        key = field_text(t, "indicatief");
        if (!is_note_code(document::position_code(key))) return;
    }
    if (xakkoord("Notitie bij " + owner_name(part, key) + " verwijderen?", "Verwijderen", 36) !=
        "J")
        return;
    const auto filter = t.filter();
    t.clear_filter();
    std::vector<long> rows;
    for (bool hit = seek_exact(t, part, key); hit && !t.eof(); t.skip()) {
        if (field_text(t, "bestekdeel") != part || field_text(t, "indicatief") != key) break;
        rows.push_back(t.recno());
    }
    for (const long n : rows) {
        t.go(n);
        t.remove();
    }
    if (!rows.empty()) host_.set_ischanged(true);
    if (filter) t.set_filter(filter);
    if (document::seek_row(t, part + text::left(key, 6))) t.skip();
    pw_.verversen();
    cw_.mypaint();
}

} // namespace tarnok

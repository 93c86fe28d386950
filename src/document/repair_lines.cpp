// The line steps of a repair: catalogue versions, duplicate lines and line numbers, the
// missing tail items, bid-form lines, formula references and instruction rows.
#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "document/repair_p.h"
#include "platform/files/properties.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <map>
#include <set>

namespace tarnok::repair {

namespace {

std::string trimmed(const xbase::table& t, const char* field)
{
    return text::alltrim(t.get(field).as_string());
}

// A head row has regelnr 0 in position "00". Rows whose sixth character counts as blank are
// headings, so they get no version check.
bool item_head(const run& r)
{
    return r.item_row() && r.position() == "00" && r.regelnr() == 0 &&
           !sixth_blank(r.indicatief());
}

// Whether a deficode row of the item has another version in the catalogue.
bool deficodes_differ(run& r, xbase::table& cat, const std::string& item, const std::string& main)
{
    xbase::table& t = r.t;
    // The main-code order holds only the codes' title rows; their deficode rows lie in the
    // order of code and position.
    xbase::position_guard keep(cat);
    // The caller's next seek relies on order cat_h, so the switch to cat_d must not outlast this
    // function.
    if (cat.has_tag("cat_d")) cat.set_order("cat_d");
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() != "23" || r.item() != item || r.regelnr() != 1) continue;
        const std::string pos = r.position(), content = trimmed(t, "defi_inh");
        // Positions strictly between "00" and "99" take part, and a content with a 9 in it is
        // passed over: position "05" with content "12" is compared, the same position with "19" is
        // not.
        if (pos <= "00" || pos >= "99" || content.find('9') != std::string::npos) continue;
        const std::string version = t.get("jaarmaand").as_string();
        // The seek finds the first row of the main code and the walk ends where hoofdcode changes,
        // so the order in use must keep the rows of one code together.
        for (bool f = cat.seek(main); f && !cat.eof() && trimmed(cat, "hoofdcode") == main;
             cat.skip(), f = true) {
            if (trimmed(cat, "defi_pos") == pos && trimmed(cat, "defi_inh") == content &&
                cat.get("regelnr").as_number() == 1 && cat.get("jaarmaand").as_string() != version)
                return true;
        }
    }
    return false;
}

// The fields other than memos of the current row, as one comparable list.
std::vector<xbase::value> plain_fields(const xbase::table& t)
{
    std::vector<xbase::value> out;
    for (int i = 0; i < t.field_count(); ++i)
        if (t.field(i).type != xbase::field_type::memo) out.push_back(t.get(i));
    return out;
}

// Compares neighbours in zp1 order and removes the earlier of two equal rows. With records 4, 7
// and 9 equal, 4 goes because of 7, 7 goes because of 9, and 9 stays. The next row is read first
// so that the table stands on rows[i] when remove is called. Order "temp" is set at the end, and
// the two steps after this one walk the rows in it.
void identical_neighbours(run& r)
{
    xbase::table& t = r.t;
    t.set_order("zp1");
    const std::vector<long> rows = r.rows();
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        t.go(rows[i + 1]);
        const auto next = plain_fields(t);
        t.go(rows[i]);
        if (plain_fields(t) == next) t.remove();
    }
    t.set_order("temp");
}

// Numbers the lines of parts "10", "11" and "21" afresh. A row with regelnr 0 keeps its number and
// restarts the count, so 0, 5, 5, 0, 3 becomes 0, 1, 2, 0, 1. The renumbered rows also get
// hoeveelhd 0.
void renumber_parts(run& r)
{
    xbase::table& t = r.t;
    std::vector<std::pair<long, double>> numbers;
    double count = 0;
    for (long rec : r.rows()) {
        t.go(rec);
        const std::string part = r.part();
        if (part != "10" && part != "11" && part != "21") continue;
        if (r.regelnr() == 0) {
            count = 0;
            continue;
        }
        numbers.emplace_back(rec, ++count);
    }
    for (auto [rec, n] : numbers) {
        t.go(rec);
        t.set("regelnr", n);
        t.set("hoeveelhd", 0.0);
    }
}

// Removes a row whose part, indicatief and line number equal those of the row before it, so the
// first of a series stays. Nothing happens in a document without a row of part "05". Equal keys
// are noticed just when they are adjacent, which makes the current order part of the method.
void duplicate_line_numbers(run& r)
{
    xbase::table& t = r.t;
    bool has_05 = false;
    for (t.go_top(); !t.eof() && !has_05; t.skip())
        has_05 = r.part() == "05";
    if (!has_05) return;
    // In the walk's order the parts come sorted, so part "05" and after is the rest.
    t.set_filter([&r] {
        return r.part() >= "05" && !(r.buildup_code(r.position()) && r.part() == "23") &&
               r.part() != "80";
    });
    std::string previous;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text::alltrim(r.indicatief()).empty() && r.regelnr() == 1)
            zetmessage("Dubbele regelnummers: bezig met: " + trimmed(t, "tekst"));
        std::string key = r.part() + "|" + r.indicatief() + "|" + line_number(r.regelnr());
        // Head rows of part "30" that differ in opmaakcode are different rows, so the code joins
        // their key.
        if (r.part() == "30" && r.regelnr() == 0) key += "|" + t.get("opmaakcode").as_string();
        if (key == previous) {
            r.line(r.part() + " " + r.indicatief() + " " + line_number(r.regelnr()) +
                   " regel was dubbel en is verwijderd");
            t.remove();
            continue;
        }
        previous = key;
    }
    // rows() follows the filter, so one left in place would hide rows from later steps.
    t.clear_filter();
    zetmessage();
}

// The table and memo of the first existing source of the tail items.
std::filesystem::path tail_source(const run& r)
{
    // With the error code, a path that cannot be examined counts as absent instead of throwing,
    // and the next candidate gets its turn. Empty settings are passed over.
    std::error_code ec;
    for (const auto& p : {r.cfg.abb_bestek, r.cfg.abb_bestek_d, r.cfg.data_folder / "dbstk.dbf"})
        if (!p.empty() && std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

// The fields go in as stored, without trimming, and the line number takes three characters: 7
// becomes "  7". Keys from the document and from the source are compared as whole strings.
std::string temp_key(const xbase::table& t)
{
    return t.get("bestekdeel").as_string() + t.get("indicatief").as_string() +
           text::str(t.get("regelnr").as_number(), 3, 0);
}

// The references of a formula: the texts between a "{" and the next "}"; an open "{"
// ends the scan.
std::vector<std::string> references(const std::string& formula)
{
    // "{A}*2+{B}" gives A and B, while "{A}+{B" gives A alone.
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = formula.find('{', from);
        if (open == std::string::npos) break;
        const std::size_t close = formula.find('}', open + 1);
        if (close == std::string::npos) break;
        out.push_back(formula.substr(open + 1, close - open - 1));
        from = close + 1;
    }
    return out;
}

// The record of the zero item's head row; 0 when it has none.
long zero_item_head(run& r, const std::string& zero_item)
{
    // The scan moves the table, so the caller has to return to its own row. Record numbers start
    // at 1, which leaves 0 free to mean that there is no head.
    xbase::table& t = r.t;
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() == "23" && r.item() == zero_item && r.regelnr() == 0) return rec;
    }
    return 0;
}

} // namespace

// Gives the head row of an item the catalogue's version of its main code, unless a deficode of the
// item exists there in another version; then the row stays as it is and the difference is
// reported. A code that the catalogue lacks, or whose version already agrees, is passed over.
void versions_of_main_codes(run& r)
{
    if (!r.catalogue || r.t.field(r.t.field_index("defi_inh")).width != 2 || r.cfg.s_versie < 2005)
        return;
    xbase::table& t = r.t;
    xbase::table& cat = r.sv.s.get("cat");
    cat.set_order("cat_h");
    zetmessage("Versie van de hoofdcodes");
    r.section("Versie van hoofdcodes:");
    for (long rec : r.rows()) {
        t.go(rec);
        if (!item_head(r)) continue;
        const std::string main = trimmed(t, "hoofdcode"), item = r.item();
        if (!cat.seek(main) || cat.get("jaarmaand").as_string() == t.get("jaarmaand").as_string())
            continue;
        // Taken before deficodes_differ is called, because that function walks the catalogue away
        // from the row found here.
        const xbase::value version = cat.get("jaarmaand");
        const bool differ = deficodes_differ(r, cat, item, main);
        // deficodes_differ walks the document's rows too, so the head row must be current again
        // before it is written.
        t.go(rec);
        if (differ) {
            r.line("post " + item + " hoofdcode " + main +
                   " heeft een ander versienummer dan in de catalogus");
        } else {
            t.set("jaarmaand", version);
            r.line("post " + item + " hoofdcode " + main + " versienummer aangepast");
        }
    }
}

// The order of the three steps matters. Identical rows go first; then the lines of parts "10",
// "11" and "21" get new numbers, so that different lines sharing a number are told apart before
// the last step removes rows by number.
void duplicate_lines(run& r)
{
    if (!r.catalogue) return;
    zetmessage("Dubbele regelnummers");
    r.section("Dubbele regelnummers:");
    identical_neighbours(r);
    renumber_parts(r);
    duplicate_line_numbers(r);
}

// Appends the part "23" rows of the source whose key the document lacks. A notice of information,
// with group width 7, is left alone, and so is the document when no source exists. The source is
// opened read-only.
void missing_tail_items(run& r)
{
    if (r.group_width() == 7) return;
    const std::filesystem::path file = tail_source(r);
    if (file.empty()) return;
    xbase::table& t = r.t;
    xbase::open_options shared;
    shared.read_only = true;
    auto source = xbase::table::open(file, shared);
    std::set<std::string> present;
    for (long rec : r.rows()) {
        t.go(rec);
        present.insert(temp_key(t));
    }
    for (source->go_top(); !source->eof(); source->skip()) {
        if (text::alltrim(source->get("bestekdeel").as_string()) != "23") continue;
        if (present.count(temp_key(*source))) continue;
        t.append_blank();
        for (int i = 0; i < source->field_count(); ++i) {
            const int target = t.field_index(source->field(i).name);
            // Fields are matched by name, and those the document does not have are skipped.
            if (target >= 0) t.set(target, source->get(i));
        }
        // The new row's key joins the set, so a later source row with the same key is not added
        // again.
        present.insert(temp_key(t));
    }
}

// Copies the start of an item's first line into its head row after the user answers "J"; another
// answer leaves the document unchanged. The first line is taken to be the row after the head in
// the current order, so the step depends on that order.
void bid_form_lines_from_items(run& r)
{
    const std::string question = "Weet u zeker dat u alle rompteksten (inschrijfstaatregels) "
                                 "gelijk\r\nwilt maken aan de eerste regels van de "
                                 "besteksposten?\r\n\r\nDeze actie kan niet ongedaan worden "
                                 "gemaakt.";
    if (xakkoord(question, "Repareren", 4 + 64) != "J") return;
    xbase::table& t = r.t;
    r.section("Rompteksten gelijk maken aan eerste regel van bestekspost:");
    for (long rec : r.rows()) {
        t.go(rec);
        if (!r.item_row() || r.position() != "00" || r.regelnr() != 0) continue;
        const std::string old = text::left(r.plain(), 50);
        t.skip();
        if (t.eof()) continue;
        std::string next = text::left(r.plain(), 50);
        // At most 50 characters are compared, and they end before the first carriage return.
        if (const auto cr = next.find('\r'); cr != std::string::npos) next.resize(cr);
        t.go(rec);
        // A head that already begins with the line's text stays: "Zand leveren" is kept when the
        // line reads "Zand". An empty line text changes nothing either.
        if (old.starts_with(next)) continue;
        t.set("tekstrtf", text::chrtran(next, "{", " "));
        r.line(r.item() + " " + next);
    }
}

// Cuts the head text at its first carriage return, so "Zand\rleveren" becomes "Zand". The search
// covers the first 50 characters, and a text without a return in them is not touched. An opening
// brace becomes a space.
void cut_multi_line_bid_forms(run& r)
{
    xbase::table& t = r.t;
    for (long rec : r.rows()) {
        t.go(rec);
        if (r.part() != "23" || r.position() != "00" || r.regelnr() != 0) continue;
        const std::string head = text::left(r.plain(), 50);
        const auto cr = head.find('\r');
        if (cr == std::string::npos) continue;
        t.set("tekstrtf", text::chrtran(head.substr(0, cr), "{", " "));
    }
}

// Points the formulas of follow-on items at their zero item, whose number has "0" as sixth
// character: 100013 refers to 100010. Items that end in "0" themselves are skipped, and a missing
// zero item is reported with the formula unchanged.
void formula_references(run& r)
{
    xbase::table& t = r.t;
    r.section("Formules in volgposten verwijzen naar de nulpost:");
    for (long rec : r.rows()) {
        t.go(rec);
        const std::string old = t.get("formule").as_string();
        if (r.part() != "23" || text::alltrim(old).empty() || text::substr(r.item(), 6, 1) == "0")
            continue;
        const std::string item = r.item();
        zetmessage("Formule aanpassen " + item);
        const long head = zero_item_head(r, text::left(item, 5) + "0");
        if (!head) {
            r.line("Formule in " + item + " niet aangepast: nulpost ontbreekt.");
            continue;
        }
        // A formula without a reference leaves the zero item without a new identifier.
        const std::vector<std::string> refs = references(old);
        if (refs.empty()) continue;
        t.go(head);
        std::string id = t.get("hiddenid").as_string();
        // An identifier the zero item already has is reused, so several follow-on items share the
        // one made for the first of them.
        if (text::alltrim(id).empty()) {
            id = text::left(files::new_guid(), 32);
            t.set("hiddenid", id);
        }
        id = text::alltrim(id);
        std::string formula = old;
        // Different references all end up as the same identifier: "{A}+{B}" becomes "{id}+{id}".
        for (const std::string& ref : refs)
            formula = text::strtran(formula, "{" + ref + "}", "{" + id + "}");
        // The table still stands on the zero item's head, so the formula's own row must be made
        // current before writing.
        t.go(rec);
        t.set("formule", formula);
        if (text::alltrim(old).starts_with(text::alltrim(formula))) continue;
        r.line("Formule in " + item + " aangepast.");
        for (const std::string& ref : references(formula)) {
            r.sv.calc.berekenformule2(ref, true);
            t.go(rec);
        }
    }
}

// Compares the plain text of an instruction row, code_aanw "A", with that of the next row in zp1
// order and removes the next one when they are equal. Filter and order are set here and not put
// back, so a step that follows must set what it needs.
void duplicate_instruction_rows(run& r)
{
    xbase::table& t = r.t;
    t.clear_filter();
    t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip()) {
        if (r.part() != "23" || r.position() >= "99" || t.get("code_aanw").as_string() != "A")
            continue;
        const std::string own = r.plain();
        const long here = t.recno();
        t.skip();
        if (!t.eof() && r.plain() == own) t.remove();
        // Back on the row that stays, so that the loop's skip continues from there.
        t.go(here);
    }
}

} // namespace tarnok::repair

/*
 * Decides for each pasted item whether its main code can go into the target catalogue year, and
 * rewrites the clipboard table accordingly. `vullen` collects the items into `rows_`, `classify`
 * and `convert` set flags, stamps and new codes there, and `verwerken` carries the rows back to
 * the clipboard. When no row is flagged, `vullen` calls `verwerken` itself; otherwise the dialog
 * can fill in choices in between. The lookups in `cat`, `conv1015` and the clipboard put the order
 * back but not the record position, so a walk over the same table must not call them halfway.
 */
#include "rawexchange/conversie2015.h"

#include "app/procedures/questions.h"

#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>

namespace tarnok::raw {

namespace {

// A field the table lacks reads as empty, so tables of differing layout pass through the same
// code.
std::string field(xbase::table& t, std::string_view name)
{
    return t.has_field(name) ? text::rtrim(t.get(name).as_string()) : std::string();
}

bool part23(xbase::table& t)
{
    return field(t, "bestekdeel") == "23";
}

std::string key_of(xbase::table& t)
{
    return t.get("indicatief").as_string();
}

int year_of(const std::string& jaarmaand)
{
    return static_cast<int>(text::val(text::left(jaarmaand, 4)));
}

void set(xbase::table& t, std::string_view name, const std::string& v)
{
    if (t.has_field(name)) t.set(name, xbase::value(v));
}

const char* const refused_changed =
    "Inhoud van de hoofdcode is gewijzigd. Kan niet overgenomen worden.";

} // namespace

bool conversion_row::heading() const
{
    return text::len(text::rtrim(post)) < 6;
}

conversie2015::conversie2015(conversion_context ctx) : ctx_(ctx) {}

// Gives an empty entry when `cat` is not open, the code is empty or no row matches.
conversie2015::catalogue_entry conversie2015::catalogue(const std::string& code) const
{
    xbase::table* cat = ctx_.session.find("cat");
    if (!cat || code.empty()) return {};
    const std::string order = cat->order();
    catalogue_entry e;
    if (cat->has_tag("cat_h")) {
        cat->set_order("cat_h");
        e.found = cat->seek(xbase::value(code), {.exact = true});
    } else {
        cat->set_order("");
        for (cat->go_top(); !cat->eof() && !e.found; cat->skip())
            e.found = text::left(field(*cat, "hoofdcode"), 6) == code;
        // The loop header skips once more after the match, so one step back returns to the
        // matching row.
        if (e.found) cat->skip(-1);
    }
    if (e.found) {
        e.mutatie = field(*cat, "mutatie");
        e.datum = field(*cat, "datum");
        e.jaarmaand = field(*cat, "jaarmaand");
        // The item text is the row that follows the code's first row.
        const long at = cat->recno();
        // With the tag active, the next row would be the next one in index order. The row that
        // follows in the file is wanted, so the order is dropped and the record taken up again by
        // its number.
        cat->set_order("");
        cat->go(at);
        cat->skip();
        if (!cat->eof()) e.text = cat->has_field("tekst") ? cat->get("tekst").as_string() : "";
    }
    cat->set_order(order);
    return e;
}

// Builds a key of code, position and content number for each first line of the item and looks for
// it in `conv1015`; one hit is enough. Without that table the answer is true, so the candidate is
// refused. An item with no such lines gives false.
bool conversie2015::controleerhoofdcode(const std::string& post,
                                        const std::string& candidate) const
{
    xbase::table* changed = ctx_.session.find("conv1015");
    if (!changed) return true;
    xbase::table& c = ctx_.clipboard;
    const std::string order = c.order();
    c.set_order("");
    std::vector<std::string> keys;
    for (c.go_top(); !c.eof(); c.skip()) {
        const std::string k = key_of(c);
        if (!part23(c) || k.rfind(post, 0) != 0 || c.get("regelnr").as_number() != 1) continue;
        // Candidate "101010", a row key ending in "01" and `defi_inh` "3" give "1010100103".
        keys.push_back(text::padr(candidate, 6) + text::right(text::rtrim(k), 2) +
                       text::padl(field(c, "defi_inh"), 2, U'0'));
    }
    c.set_order(order);
    const std::string tag_before = changed->order();
    bool found = false;
    if (changed->has_tag("conv1015")) {
        changed->set_order("conv1015");
        for (const auto& k : keys)
            found = found || changed->seek(xbase::value(k), {.exact = true});
    } else {
        for (changed->go_top(); !changed->eof() && !found; changed->skip())
            found = std::find(keys.begin(), keys.end(),
                              text::padr(field(*changed, "hoofdcode"), 6) +
                                  text::padr(field(*changed, "positie"), 2) +
                                  text::padr(field(*changed, "inhoud"), 2)) != keys.end();
    }
    changed->set_order(tag_before);
    return found;
}

// The result is empty when `conv2015` is not open, when no `oud` equals the whole code, and when
// each successor failed the content check. `convert` refuses a moved item in such a case.
std::vector<std::pair<std::string, std::string>>
conversie2015::candidates(const conversion_row& r) const
{
    std::vector<std::pair<std::string, std::string>> out;
    xbase::table* conv = ctx_.session.find("conv2015");
    if (!conv) return out;
    conv->set_order("");
    std::vector<std::pair<std::string, std::string>> all;
    for (conv->go_top(); !conv->eof(); conv->skip())
        if (text::alltrim(field(*conv, "oud")) == r.origineel)
            all.emplace_back(text::alltrim(field(*conv, "nieuw")), field(*conv, "keuze"));
    for (const auto& c : all)
        if (!controleerhoofdcode(r.post, c.first)) out.push_back(c);
    return out;
}

void conversie2015::convert(conversion_row& r)
{
    const std::string& code = r.origineel;
    // A free or code-less item has nothing the 2015 catalogue could say about it; a blank
    // code would otherwise match every row of conv2015 by its first four digits.
    if (text::alltrim(code).empty() || text::right(code, 2) == "99" || code == "000000") return;
    bool moved = false;
    if (xbase::table* conv = ctx_.session.find("conv2015")) {
        conv->set_order("");
        for (conv->go_top(); !conv->eof() && !moved; conv->skip())
            moved = text::alltrim(field(*conv, "oud")) == code;
        // With no exact match, an old code sharing the first four digits also counts as moved:
        // "123499" in the table does so for "123456". `candidates` compares whole codes, so an
        // item that matched this way ends up refused.
        for (conv->go_top(); !conv->eof() && !moved; conv->skip())
            moved = field(*conv, "oud").rfind(text::left(code, 4), 0) == 0;
    }
    if (moved) {
        const auto passing = candidates(r);
        if (passing.size() > 1) {
            r.vlag = 2;
            // The empty code marks the open choice, and `verwerken` stops on it.
            r.nieuw.clear();
            r.opmerking = "Hoofdcode is verplaatst. Kies een hoofdcode.";
            r.vmutatie = r.vdatum = "2015-01-01";
            r.jaarmaand = "201501";
        } else if (passing.size() == 1) {
            const catalogue_entry e = catalogue(passing.front().first);
            if (e.found) {
                r.vmutatie = e.mutatie;
                r.vdatum = e.datum;
                r.jaarmaand = e.jaarmaand;
                r.nieuw = passing.front().first;
                r.opmerking = "Hoofdcode is verplaatst.";
            }
        } else {
            r.vlag = 1;
            r.opmerking = refused_changed;
        }
        return;
    }
    // The stamps are compared first; the walk over the clipboard in `controleerhoofdcode` runs
    // when both the month and the mutation differ from the catalogue's.
    const catalogue_entry e = catalogue(code);
    if (!e.found) {
        r.vlag = 1;
        r.opmerking = "Hoofdcode bestaat niet meer.";
    } else if (r.jaarmaand == e.jaarmaand) {
        r.jaarmaand = "201501";
    } else if (r.vmutatie == e.mutatie) {
        r.vmutatie = r.vdatum = "2015-01-01";
        r.jaarmaand = "201501";
    } else if (controleerhoofdcode(r.post, code)) {
        r.vlag = 1;
        r.opmerking = refused_changed;
    }
}

void conversie2015::classify(conversion_row& r)
{
    if (r.heading()) {
        r.origineel.clear();
        r.nieuw.clear();
        return;
    }
    const bool item_2015 = year_of(r.jaarmaand) >= 2015;
    const bool target_2015 = ctx_.target_year >= 2015;
    // Items on the target's side of 2015 pass unchanged with flag 0. A stamp "201501" with target
    // 2010 is refused below, and "201001" with target 2015 goes on to `convert`.
    if (item_2015 == target_2015) return;
    if (item_2015) {
        r.vlag = 1;
        r.opmerking = "Een 2015-hoofdcode mag niet in een 2010-bestek.";
        return;
    }
    r.omschr = text::left(rtf::rtf2tekst(r.tekstrtf), 50);
    convert(r);
}

bool conversie2015::vullen()
{
    rows_.clear();
    xbase::table& c = ctx_.clipboard;
    const std::string order = c.order();
    c.set_order("");
    for (c.go_top(); !c.eof(); c.skip()) {
        const std::string k = key_of(c);
        if (!part23(c) || text::right(k, 2) != "00" || c.get("regelnr").as_number() != 0) continue;
        conversion_row r;
        r.post = text::left(k, 6);
        if (!r.heading()) r.origineel = r.nieuw = text::left(field(c, "hoofdcode"), 6);
        r.tekstrtf = field(c, "tekstrtf");
        // The pasted stamp is kept twice because `convert` may overwrite `jaarmaand`, and
        // `verwerken` compares the two.
        r.jaarmaand = r.old_jaarmaand = field(c, "jaarmaand");
        r.vmutatie = field(c, "vmutatie");
        r.vdatum = field(c, "vdatum");
        rows_.push_back(std::move(r));
    }
    c.set_order(order);
    std::stable_sort(
        rows_.begin(), rows_.end(),
        [](const conversion_row& a, const conversion_row& b) { return a.post < b.post; });
    // Classifying waits until the walk is over, since `controleerhoofdcode` moves the clipboard's
    // record pointer.
    for (auto& r : rows_)
        classify(r);
    const bool needs_user = std::any_of(rows_.begin(), rows_.end(),
                                        [](const conversion_row& r) { return r.vlag != 0; });
    if (needs_user) return true;
    // No row has flag 2 here, so the call cannot stop at the message about an open choice.
    verwerken();
    answer = true;
    return false;
}

bool conversie2015::verwerken()
{
    // The choices are checked before the first change, so a false return leaves the clipboard rows
    // as they were.
    for (const auto& r : rows_)
        if (r.vlag == 2 && r.nieuw.empty()) {
            xakkoord("Kies bij bestekspost " + r.post + " een hoofdcode.", "Besteksposten plakken",
                     64);
            return false;
        }
    xbase::table& c = ctx_.clipboard;
    const std::string order = c.order();
    // Without an active order, writing a field that an index is built on cannot move rows under
    // the loops below.
    c.set_order("");
    std::string log;
    for (const auto& r : rows_) {
        if (r.heading()) continue;
        if (r.vlag == 1) {
            // A refused item goes with all its part "23" rows, lettered ones included.
            for (c.go_top(); !c.eof(); c.skip())
                if (part23(c) && key_of(c).rfind(r.post, 0) == 0) c.remove();
            log += "Bestekspost " + r.post + " met hoofdcode " + r.origineel +
                   " kan niet overgenomen worden.\r";
            continue;
        }
        // Text and deficode rows take the new code; calculation and other lettered rows
        // keep theirs.
        long text_row = 0;
        for (c.go_top(); !c.eof(); c.skip()) {
            const std::string k = key_of(c);
            if (!part23(c) || k.rfind(r.post, 0) != 0) continue;
            const std::string pos = text::right(text::rtrim(k), 2);
            // "01" passes and "CC" does not. The cast is needed because `isdigit` is undefined for
            // negative char values.
            if (pos.size() != 2 || !std::isdigit(static_cast<unsigned char>(pos[0])) ||
                !std::isdigit(static_cast<unsigned char>(pos[1])))
                continue;
            set(c, "hoofdcode", r.nieuw);
            const double line = c.get("regelnr").as_number();
            if (pos == "00" && line == 0) {
                set(c, "vmutatie", r.vmutatie);
                set(c, "vdatum", r.vdatum);
                set(c, "jaarmaand", r.jaarmaand);
            }
            if (pos == "00" && line == 1 && text_row == 0) text_row = c.recno();
        }
        // A paste within one catalogue year keeps the user's text: only a changed code or
        // year takes the catalogue's.
        const bool changed = r.nieuw != r.origineel || r.jaarmaand != r.old_jaarmaand;
        const catalogue_entry e = catalogue(r.nieuw);
        if (changed && e.found && text_row > 0) {
            c.go(text_row);
            const std::string pasted = rtf::rtf2tekst(field(c, "tekstrtf"));
            const std::string from_cat = rtf::rtf2tekst(e.text);
            // The catalogue supplies the text up to its first brace, the pasted item what follows
            // its own: "Old {12 m}" and "New {..}" become "New {12 m}". If either has no brace,
            // the catalogue text replaces the whole.
            const std::size_t p = pasted.find('{'), q = from_cat.find('{');
            const std::string now = p != std::string::npos && q != std::string::npos
                                        ? from_cat.substr(0, q + 1) + pasted.substr(p + 1)
                                        : from_cat;
            set(c, "tekstrtf", now);
        }
        if (r.nieuw != r.origineel)
            log += "Bestekspost " + r.post + ": hoofdcodenummer is gewijzigd van " + r.origineel +
                   " in " + r.nieuw + ".\r";
    }
    c.set_order(order);
    if (!log.empty() && ctx_.frmmemo) ctx_.frmmemo("Besteksposten plakken", log);
    answer = true;
    return true;
}

bool frmconversie2015(conversion_context ctx,
                      const std::function<bool(conversie2015& dialog)>& show)
{
    conversie2015 dialog(ctx);
    if (!dialog.vullen()) return dialog.answer;
    dialog.answer = false;
    // A missing `show` stops the paste, and so does a true answer from it while `answer` is still
    // false, as after a `verwerken` that failed.
    return show && show(dialog) && dialog.answer;
}

} // namespace tarnok::raw

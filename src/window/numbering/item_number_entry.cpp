// The rules of the number dialog.

#include "window/numbering/item_number_entry.h"

#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/numbering/numbering_p.h"

#include <vector>

namespace tarnok {

using namespace numbering;

namespace {

constexpr const char* not_allowed = "Dit bestekspostnummer is niet toegestaan.";
constexpr const char* cannot_add = "Dit bestekspostnummer kan niet worden toegevoegd.";

// Splits on points: "3.12" gives 3 and 12, "3." gives 3 and 0. Even empty input yields one level,
// 0, so callers may read the first without checking.
std::vector<long> levels(const std::string& typed)
{
    std::vector<long> out;
    std::string rest = text::alltrim(typed);
    while (true) {
        const std::size_t point = rest.find('.');
        out.push_back(long(text::val(rest.substr(0, point))));
        if (point == std::string::npos) break;
        rest = rest.substr(point + 1);
    }
    return out;
}

} // namespace

// Answers either the number to use, which may differ from the one typed, or an empty number with
// the message to show. The first rule that refuses wins.
item_number_entry check_item_number(xbase::table& doc, const tarnok::locals& l,
                                    bool bestekswijziging, const std::string& typed)
{
    std::string n = typed;
    // Anything after the first blank is dropped but that blank itself stays in `n`; `s` is the
    // trimmed form the rules test.
    if (const std::size_t blank = n.find(' '); blank != std::string::npos) n.resize(blank + 1);
    const std::string s = text::rtrim(n);
    auto exists = [&doc](const std::string& prefix) { return in_use(doc, "23", prefix); };
    auto refused = [](const char* message) { return item_number_entry{{}, message}; };
    // The value 0 is accepted only when the text starts with '0'; letters, empty input and a
    // leading blank are refused here.
    if (text::val(n) == 0 && !n.starts_with('0')) return refused("Bestekspostnummer is ongeldig.");
    if (n.find('.') != std::string::npos)
        return refused("Er mag geen '.' in het bestekspostnummer voorkomen.");
    for (const char* reserved : {"918880", "919990", "929990", "939990", "949990"})
        if (s == reserved && exists(s)) return refused(cannot_add);
    if (s.starts_with("90")) return refused(not_allowed);
    if (s.starts_with("92") || s.starts_with("93") || s.starts_with("94")) {
        if (exists(text::left(s, 2))) return refused(not_allowed);
        // These chapters hold one item each, with a fixed number: "92" or "920010" becomes
        // "929990". Only `n` changes, so the later rules still judge what was typed, and "92001"
        // is refused for its five characters.
        n = text::left(s, 2) + "9990";
    }
    const bool agreement = l.s_overeenkomst || l.s_inschr_raamovereenkomst;
    if ((s.starts_with("91") || s.starts_with("95")) && agreement && l.s_versie >= 2015)
        return refused(not_allowed);
    if (s.starts_with("91") && l.s_deelopdracht) return refused(cannot_add);
    if (s.starts_with("918") || s.starts_with("919")) {
        if (exists(text::left(s, 3))) return refused(not_allowed);
        // The same for 918 and 919, one item per three digits: "918" becomes "918990".
        n = text::left(s, 3) + "990";
    }
    if (s == "99") return refused(not_allowed);
    if (s.size() == 5) return refused("Een bestekspostnummer met 5 tekens is niet toegestaan.");
    if (s.find('-') != std::string::npos)
        return refused("Het min-teken is niet toegestaan in het bestekspostnummer.");
    if (bestekswijziging && s.size() == 6 && s[5] != '0')
        return refused("Het postnummer voor een bestekswijziging moet eindigen op een 0.");
    return {n, {}};
}

std::string paragraph_number(const std::string& typed)
{
    const std::vector<long> l = levels(typed);
    // Always three pairs of digits: "3.2" becomes "030200", and a fourth level is ignored.
    std::string out;
    for (std::size_t i = 0; i < 3; ++i)
        out += digits(i < l.size() ? l[i] : 0, 2);
    return out;
}

std::string document_number(xbase::table& doc, const std::string& part, bool new_document,
                            const std::string& typed)
{
    xbase::position_guard keep(doc);
    if (new_document) {
        long last = 0;
        // One above the highest leading pair in the part: with 04 as the highest the answer is
        // "05", and a part without rows starts at "01".
        for (long r : rows_where(doc, part, [](const std::string&) { return true; })) {
            doc.go(r);
            last = std::max(last, long(text::val(text::left(key_of(doc), 2))));
        }
        return digits(last + 1, 2);
    }
    const std::string current = text::left(key_of(doc), 2);
    const std::vector<long> l = levels(typed);
    // The current row supplies the first pair and the typed text the other two: in document 04,
    // "3.1" becomes "040301".
    return current + digits(l[0], 2) + digits(l.size() > 1 ? l[1] : 0, 2);
}

std::string shown_proposal(const std::string& part, const std::string& proposal)
{
    auto level = [&proposal](long at) { return long(text::val(text::substr(proposal, at, 2))); };
    // In these parts the first pair is the document's own number and is not shown: "040301" shows
    // as "3.1", "040300" as "3".
    if (part == "48" || part == "68") {
        std::string out = std::to_string(level(3));
        if (level(5)) out += "." + std::to_string(level(5));
        return out;
    }
    std::string out = std::to_string(level(1));
    // The third level shows only under a filled second one: "030200" gives "3.2", but "030005"
    // just "3".
    if (level(3)) {
        out += "." + std::to_string(level(3));
        if (level(5)) out += "." + std::to_string(level(5));
    }
    return out;
}

} // namespace tarnok

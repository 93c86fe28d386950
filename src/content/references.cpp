/*
 * Carries a change in one place of a document through to the rows that depend on it. The
 * renumbering walks the rows the filter shows, passes each text holding the old number to
 * rewrite_row, and stops as soon as the user declines the stars. The mode is handed on by
 * reference, so an answer holds for the later rows and for later calls with the same variable.
 * gelijk60 reads one form into memory, deletes the lines of the other two and appends copies under
 * their keys. Both write to an undo step the caller has opened, before they change the rows.
 */
#include "content/references.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <array>
#include <cctype>
#include <set>
#include <vector>

namespace tarnok {

namespace {

bool is_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The last two characters of the key tell the kind of row; kinds on the list are left out even
// when their text holds the number.
bool searched_row(const xbase::table& doc)
{
    static constexpr std::array<std::string_view, 6> skipped{"CC", "VG", "KP", "QQ", "ZZ", "FF"};
    const std::string part = text::rtrim(doc.get("bestekdeel").as_string());
    if (part != "23" && part != "30") return false;
    const std::string position = text::right(text::rtrim(doc.get("indicatief").as_string()), 2);
    for (auto s : skipped)
        if (position == s) return false;
    return true;
}

// Rewrites the row's references; false when the user declined the stars (stop).
bool rewrite_row(xbase::table& doc, undo_interface& journal, const std::string& old,
                 const std::string& replacement, int& mode)
{
    std::string rtf = doc.get("tekstrtf").as_string();
    bool recorded = false;
    std::size_t from = 0;
    // The work is done on a copy of the text, which goes back into the row only if something was
    // replaced.
    while ((from = rtf.find(old, from)) != std::string::npos) {
        const std::size_t end = from + old.size();
        // A digit in front means the match is the tail of a longer number: 101010 inside "9101010"
        // is stepped over.
        if (from > 0 && is_digit(rtf[from - 1])) {
            from = end;
            continue;
        }
        // The question waits until a match turns up, so a removal without references asks nothing.
        // After the answer the mode is no longer verwijzing_vragen, and this branch is not entered
        // again.
        if (mode == verwijzing_vragen && replacement.starts_with("*")) {
            const std::string answer =
                xakkoord("Moeten verwijzingen naar de verwijderde post(en) vervangen worden door "
                         "sterretjes (******)?",
                         "Verwijzingen", 4 + 48);
            if (answer != "J") {
                mode = verwijzing_niet;
                return false;
            }
            mode = verwijzing_vervangen;
        }
        if (end < rtf.size() && is_digit(rtf[end])) {
            from = end;
            continue;
        }
        // The row is recorded once, at its first replacement and before the new text is set,
        // however many references it holds.
        if (!recorded) {
            journal.nieuweactie("VERVANGTEKST", text::rtrim(doc.get("bestekdeel").as_string()),
                                text::left(doc.get("indicatief").as_string(), 6));
            recorded = true;
        }
        rtf.replace(from, old.size(), replacement);
        // The search goes on behind the inserted text, so a replacement is never searched again,
        // even if it contains the old number.
        from += replacement.size();
    }
    if (recorded) doc.set("tekstrtf", rtf);
    return true;
}

} // namespace

void verwijzingenomnummeren(xbase::table& doc, undo_interface& journal, std::string_view tcoud,
                            std::string_view tcnieuw, int& tnomnummeren)
{
    const std::string old = text::alltrim(tcoud);
    // Nothing happens after an earlier refusal, for a blank number on either side, or for a
    // heading such as "1010", which would match inside many other numbers.
    if (tnomnummeren == verwijzing_niet || old.empty() || text::alltrim(tcnieuw).empty() ||
        text::len(old) < 6)
        return;
    // The replacement is no longer than the number it replaces, so with a six-character number
    // only the first six characters are used.
    const std::string replacement = text::left(tcnieuw, long(text::len(old)));
    xbase::position_guard keep(doc);
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        if (!searched_row(doc)) continue;
        if (doc.get("tekstrtf").as_string().find(old) == std::string::npos) continue;
        if (!rewrite_row(doc, journal, old, replacement, tnomnummeren)) return;
    }
}

void verwijzingenomnummeren(xbase::table& doc, undo_interface& journal, std::string_view tcoud,
                            std::string_view tcnieuw)
{
    // Without a mode argument the question is never put, and references are replaced straight
    // away.
    int mode = verwijzing_vervangen;
    verwijzingenomnummeren(doc, journal, tcoud, tcnieuw, mode);
}

void gelijk60(xbase::table& doc, undo_interface& journal)
{
    if (doc.eof() || doc.bof() || text::rtrim(doc.get("bestekdeel").as_string()) != "60") return;
    const std::string form = text::left(doc.get("indicatief").as_string(), 2);
    std::array<std::string, 2> others;
    if (form == "10")
        others = {"15", "20"};
    else if (form == "15")
        others = {"10", "20"};
    else if (form == "20")
        others = {"10", "15"};
    else
        return;

    xbase::position_guard keep(doc);
    // Both forms are recorded while their rows are still unchanged.
    for (const auto& other : others)
        journal.nieuweactie("DIVERSE", "60", other);
    // Lines hidden by a filter would otherwise be left behind in the other forms or be missing
    // from the copies.
    doc.clear_filter();
    std::vector<std::vector<xbase::value>> lines;
    // Line number 1 and up leaves the head rows, with line number 0, out of both the deleting and
    // the copying.
    auto in_form = [&](std::string_view code) {
        return text::rtrim(doc.get("bestekdeel").as_string()) == "60" &&
               text::left(doc.get("indicatief").as_string(), 2) == code &&
               doc.get("regelnr").as_number() >= 1;
    };
    // Holds every key of part "60" found before the change, including keys of the rows deleted in
    // this same loop.
    std::set<std::string> present;
    for (doc.go_top(); !doc.eof(); doc.skip()) {
        if (text::rtrim(doc.get("bestekdeel").as_string()) == "60")
            present.insert(text::rtrim(doc.get("indicatief").as_string()));
        if (in_form(others[0]) || in_form(others[1])) {
            doc.remove();
        } else if (in_form(form)) {
            // The lines are held in memory because append_blank makes a new record current.
            // Appending only after the walk also keeps the new rows from being walked over.
            std::vector<xbase::value> row;
            for (int f = 0; f < doc.field_count(); ++f)
                row.push_back(doc.get(f));
            lines.push_back(std::move(row));
        }
    }
    const int ind_field = doc.require_field("indicatief");
    // A form that gains a key is also recorded as new (undone: the whole form goes before
    // its image comes back), since an image only gives back the keys it holds.
    for (const auto& other : others) {
        bool gains = false;
        // The first two characters are the form: a line under "1003" goes to form "15" as "1503".
        // If that key was not there before, form "15" gains one.
        for (const auto& row : lines)
            gains = gains || !present.contains(
                                 text::rtrim(other + text::substr(row[ind_field].as_string(), 3)));
        if (gains) journal.nieuweactie("NIEUWPOST", "60", other);
    }
    for (const auto& other : others) {
        for (const auto& row : lines) {
            doc.append_blank();
            // Every column is copied as it is except the key, which gets the other form's number
            // in front.
            for (int f = 0; f < doc.field_count(); ++f)
                doc.set(f, f == ind_field
                               ? xbase::value(other + text::substr(row[f].as_string(), 3))
                               : row[f]);
        }
    }
    doc.flush();
}

} // namespace tarnok

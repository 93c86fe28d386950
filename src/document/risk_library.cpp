/*
 * Opens the tables of risks and of their links and edits single rows in them. The two tables are
 * joined by the text in nummer, so a new number for a risk is carried through to its links.
 * Callers address rows by record number; appending a row returns the number that later calls need.
 * A phase or link code already used by another row of the same number is refused and nothing is
 * written. Some writers commit at once, while store_risk_text, store_link_code and store_link_text
 * leave the change uncommitted here.
 */
#include "document/risk_library.h"

#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <vector>

namespace tarnok::document {

namespace {

// Opens the file under the given alias, closing what held that alias before, and puts the caller's
// selected table back. The file name is matched without regard to case. When no file is found the
// result is null and the alias stays closed, so the former table is gone in that case too.
xbase::table* reopen(xbase::session& s, const std::filesystem::path& file, const char* alias,
                     const xbase::open_options& options)
{
    const std::string selected = s.selected_alias();
    if (s.used(alias)) s.close(alias);
    xbase::table* t = nullptr;
    if (const auto found = files::find_nocase(file)) t = &s.open(*found, alias, options);
    if (!selected.empty() && selected != alias && s.used(selected)) s.select(selected);
    return t;
}

// Character fields come padded with spaces, so they are trimmed on the right before being compared
// with typed values.
std::string field_of(const xbase::table& t, const char* name)
{
    return text::rtrim(t.get(name).as_string());
}

// Writes the buffered rows and stands on `rec` again.
void write_at(xbase::table& t, long rec)
{
    t.commit(true);
    t.go(rec);
}

} // namespace

// Both libraries use the alias vgplan, so opening one in a session replaces the other.
xbase::table* open_risk_library(xbase::session& s, const std::filesystem::path& folder,
                                bool outside, const xbase::open_options& options)
{
    return reopen(s, folder / (outside ? "vgaboma31.dbf" : "vgplan31.dbf"), "vgplan", options);
}

xbase::table* open_risk_links(xbase::session& s, const std::filesystem::path& folder, bool outside,
                              const xbase::open_options& options)
{
    return reopen(s, folder / (outside ? "vgaboma32.dbf" : "vgplan32.dbf"), "vgplan32", options);
}

bool outside_library_present(const std::filesystem::path& folder)
{
    return files::find_nocase(folder / "vgaboma31.dbf").has_value();
}

// "U" and "V" are the same phase. Other letters, and an empty one, give -1.
int risk_phase_index(const std::string& letter)
{
    if (letter == "O") return 0;
    if (letter == "U" || letter == "V") return 1;
    if (letter == "B") return 2;
    return -1;
}

// The row starts with the placeholder number "nieuw" and is committed before its record number is
// returned.
long append_new_risk(xbase::table& risks)
{
    risks.append_blank();
    risks.set("nummer", xbase::value("nieuw"));
    risks.set("kop", xbase::value(0.0));
    const long rec = risks.recno();
    write_at(risks, rec);
    return rec;
}

// Compares phases and not letters: if number 12 has a row with "U", then "V" is taken as well. A
// letter without a phase is not refused, and the row `except` does not count against itself.
bool risk_phase_taken(xbase::table& risks, const std::string& number, const std::string& letter,
                      long except)
{
    const int phase = risk_phase_index(letter);
    if (phase < 0) return false;
    const xbase::position_guard keep(risks);
    // A filter could hide the very row that holds the phase, so the search runs without one.
    risks.clear_filter();
    for (risks.go_top(); !risks.eof(); risks.skip(1))
        if (risks.recno() != except && field_of(risks, "nummer") == number &&
            risk_phase_index(field_of(risks, "fase")) == phase)
            return true;
    return false;
}

bool store_risk_phase(xbase::table& risks, long rec, const std::string& letter)
{
    risks.go(rec);
    // The write below has no go of its own: it relies on the guard in risk_phase_taken to put the
    // table back on rec.
    if (risk_phase_taken(risks, field_of(risks, "nummer"), letter, rec)) return false;
    risks.set("fase", xbase::value(letter));
    write_at(risks, rec);
    return true;
}

// Renames the risk and then the links with its old number: going from "nieuw" to "14" gives the
// links holding "nieuw" the number "14". The old number must be read before it is overwritten, and
// an unchanged number ends the call at once.
void store_risk_number(xbase::table& risks, xbase::table& links, long rec,
                       const std::string& number)
{
    risks.go(rec);
    const std::string old = field_of(risks, "nummer");
    const std::string now = text::rtrim(number);
    if (old == now) return;
    risks.set("nummer", xbase::value(now));
    write_at(risks, rec);
    const auto filter = links.filter();
    links.clear_filter();
    {
        const xbase::position_guard keep(links);
        // The records are collected first and changed afterwards, because changing nummer during
        // the walk could move a row within an order built on it and so skip or repeat rows.
        std::vector<long> moved;
        for (links.go_top(); !links.eof(); links.skip(1))
            if (field_of(links, "nummer") == old) moved.push_back(links.recno());
        for (long n : moved) {
            links.go(n);
            links.set("nummer", xbase::value(now));
        }
        links.commit(true);
    }
    // Set again after the guard's block has ended, and just when the caller had a filter.
    if (filter) links.set_filter(filter);
    risks.go(rec);
}

void store_risk_text(xbase::table& risks, long rec, const std::string& field,
                     const std::string& text)
{
    risks.go(rec);
    risks.set(field, xbase::value(text));
}

long append_risk_link(xbase::table& links, const std::string& number, const std::string& code,
                      const std::string& text)
{
    links.append_blank();
    links.set("nummer", xbase::value(number));
    links.set("hoofdcode", xbase::value(code));
    links.set("tekst", xbase::value(text::left(text, 50)));
    const long rec = links.recno();
    write_at(links, rec);
    return rec;
}

// Two links of one number may not share a code; for such a code the result is false and the row
// keeps its own. The guard's block ends before the write, so the go to rec decides which row is
// changed.
bool store_link_code(xbase::table& links, long rec, const std::string& code)
{
    const std::string typed = text::rtrim(code);
    {
        const xbase::position_guard keep(links);
        links.clear_filter();
        links.go(rec);
        const std::string number = field_of(links, "nummer");
        for (links.go_top(); !links.eof(); links.skip(1))
            if (links.recno() != rec && field_of(links, "nummer") == number &&
                field_of(links, "hoofdcode") == typed)
                return false;
    }
    links.go(rec);
    links.set("hoofdcode", xbase::value(typed));
    return true;
}

// The text is cut to 50 characters, as it is when a link is appended.
void store_link_text(xbase::table& links, long rec, const std::string& text)
{
    links.go(rec);
    links.set("tekst", xbase::value(text::left(text, 50)));
}

} // namespace tarnok::document

#pragma once
// The master data of the inspection plans as the master-data window edits it: the
// supervising authority's lines (plandir) with their main codes (plandirh), or the site
// inspector's (planopz, planopzh). The tables are opened buffered in the caller's session
// under their own names; a change is held in the buffer until a step here writes it (a new
// line, an accepted number, a new or deleted code, `write`).

#include "platform/xbase/session.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace tarnok {

// A field of the current row, trimmed; empty at the end of the table or for a field the
// table lacks.
std::string plan_text(const xbase::table& t, const char* field);

// The buffered rows of each of `tables` written, each table left on the row it was on;
// false when one refused.
bool commit_in_place(std::initializer_list<xbase::table*> tables);

class plan_master
{
public:
    // `opzichter`: the site inspector's tables, else the supervising authority's.
    plan_master(xbase::session& s, const std::filesystem::path& data, bool opzichter);

    xbase::table& lines() const;
    xbase::table& links() const;
    const std::string& lines_alias() const { return lines_alias_; }
    const std::string& links_alias() const { return links_alias_; }

    // The current line is a heading: its number has at most two characters.
    bool heading() const;
    // Fields a heading leaves empty: action, moment, frequency and reporting.
    static bool plan_field(const std::string& field);

    // "Nieuw": an empty line appended, written and made current.
    void new_line();
    // The current line removed and written; its main codes stay.
    void delete_line();
    // A number another line has is refused with the message (false); otherwise it is
    // stored and written, and the main codes of the old number move to the new one.
    bool accept_number(const std::string& typed);
    // A box's text stored on the current line; a plan field of a heading is not (false).
    bool set_field(const std::string& field, const std::string& text);
    // The action as typed in the list, upper case; nothing for a code the party lacks.
    std::optional<std::string> action_code(const std::string& typed) const;

    // A catalogue code dragged from the explorer, as its node reads ("code  text", a
    // six-character code's unit in parentheses after it), added to the current line once
    // and made the current code; false at the end of the lines or for an empty code.
    bool drop_code(const std::string& node);
    // "Nieuw" on the main codes: a code "nieuw" for the current line, written and current.
    void new_code();
    // The current main code removed and written; the one before it becomes current.
    void delete_code();
    // Both tables written, their rows kept current; false when a row could not be written.
    bool write();

private:
    xbase::session& s_;
    bool opzichter_;
    std::string lines_alias_, links_alias_;
};

} // namespace tarnok

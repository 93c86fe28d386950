/*
 * Keeps a plan in two buffered tables, the lines and the codes that hang on them, joined by the
 * text in volgnummer. The flag given at construction chooses which pair of tables is opened, and
 * also which action codes are accepted. Every method works on the current row, so the position is
 * put back after a commit or search. set_field and drop_code leave their change in the buffer
 * until a commit such as write(), while adding, deleting and renumbering commit at once.
 */
#include "plans/plan_master.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using xbase::table;
using xbase::value;

std::string plan_text(const table& t, const char* field)
{
    // The end of the table and an unknown field both give an empty text, so callers can compare
    // without testing first.
    if (t.eof() || !t.has_field(field)) return {};
    return text::rtrim(t.get(field).as_string());
}

bool commit_in_place(std::initializer_list<table*> tables)
{
    bool written = true;
    for (table* t : tables) {
        const long here = t->eof() ? 0 : t->recno();
        // commit stands before && so that each table is committed even after an earlier one
        // failed; the other way round, the first failure would skip the rest.
        written = t->commit(true).empty() && written;
        if (here > 0) t->go(here);
    }
    return written;
}

plan_master::plan_master(xbase::session& s, const std::filesystem::path& data, bool opzichter)
    : s_(s), opzichter_(opzichter), lines_alias_(opzichter ? "planopz" : "plandir"),
      links_alias_(opzichter ? "planopzh" : "plandirh")
{
    xbase::open_options by_code;
    // Only this variant gets an index on the links; the other keeps them in record order.
    if (opzichter) by_code.tags = {{"kp_code", "hoofdcode+volgnummer"}};
    table& k = s.open(data / (links_alias_ + ".dbf"), links_alias_, by_code);
    if (opzichter) k.set_order("kp_code");
    k.set_buffering(true);
    xbase::open_options by_number;
    by_number.tags = {{"kp_nummer", "volgnummer"}};
    table& l = s.open(data / (lines_alias_ + ".dbf"), lines_alias_, by_number);
    l.set_order("kp_nummer");
    l.set_buffering(true);
}

table& plan_master::lines() const
{
    return s_.get(lines_alias_);
}

table& plan_master::links() const
{
    return s_.get(links_alias_);
}

bool plan_master::heading() const
{
    // "01" is a heading and "01.1" is not. An empty number and the end of the table count as
    // headings too.
    return text::len(plan_text(lines(), "volgnummer")) <= 2;
}

bool plan_master::plan_field(const std::string& field)
{
    return field == "actie" || field == "tijdstip" || field == "frequentie" || field == "verslag";
}

void plan_master::new_line()
{
    // Pending edits in both tables are committed before the new row is added.
    write();
    table& t = lines();
    t.append_blank();
    const long row = t.recno();
    t.commit(true);
    t.go(row);
}

void plan_master::delete_line()
{
    table& t = lines();
    if (t.eof()) return;
    const long row = t.recno();
    t.remove();
    t.commit(true);
    t.go(row);
}

// Refuses a number that another line already has; otherwise renumbers the line and takes its codes
// along. Changing "01.1" to "01.2" rewrites each link that still says "01.1".
bool plan_master::accept_number(const std::string& typed)
{
    table& t = lines();
    if (t.eof()) return false;
    const long here = t.recno();
    const std::string number = text::rtrim(typed);
    bool taken = false;
    {
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof() && !taken; t.skip(1))
            taken = t.recno() != here && plan_text(t, "volgnummer") == number;
    }
    if (taken) {
        xakkoord("Dit nummer komt al een keer voor in het bestand.", "", 48);
        return false;
    }
    const std::string old = plan_text(t, "volgnummer");
    t.set("volgnummer", value(typed));
    t.commit(true);
    t.go(here);
    if (old == number) return true;
    table& k = links();
    // Links hidden by a filter must be renumbered too, or they would lose their line.
    const auto filter = k.filter();
    k.clear_filter();
    {
        xbase::position_guard keep(k);
        for (k.go_top(); !k.eof(); k.skip(1))
            if (plan_text(k, "volgnummer") == old) k.set("volgnummer", value(number));
        k.commit(true);
    }
    if (filter) k.set_filter(filter);
    return true;
}

bool plan_master::set_field(const std::string& field, const std::string& text)
{
    table& t = lines();
    // The four plan fields are closed on a heading; false means that nothing was stored.
    if (t.eof() || !t.has_field(field) || (plan_field(field) && heading())) return false;
    t.set(field, value(text));
    return true;
}

// No value means refused, whereas an empty text is a valid answer that clears the action. " d "
// gives "D".
std::optional<std::string> plan_master::action_code(const std::string& typed) const
{
    const std::string code = text::upper(text::alltrim(typed));
    if (!code.empty() && code != "A" && code != "D" && !(opzichter_ && code == "D/A"))
        return std::nullopt;
    return code;
}

bool plan_master::drop_code(const std::string& node)
{
    // "310011  Zand leveren  (m3)" gives the code "310011"; the text starts at position 6 + 3 = 9,
    // past two spaces, and loses the unit, leaving "Zand leveren".
    const std::string code = node.substr(0, node.find(' '));
    if (code.empty() || lines().eof()) return false;
    std::string rest = text::substr(node, text::len(code) + 3);
    // The unit in parentheses after a six-character code, when there is one.
    if (text::len(code) == 6 && rest.ends_with(")")) {
        const auto unit = rest.rfind("  (");
        if (unit != std::string::npos) rest = rest.substr(0, unit);
    }
    rest = text::rtrim(rest);
    const std::string number = plan_text(lines(), "volgnummer");
    table& k = links();
    // Record numbers start at 1, so 0 means not found. A code already on this line is only made
    // current, never added twice.
    long row = 0;
    {
        xbase::position_guard keep(k);
        for (k.go_top(); !k.eof() && row == 0; k.skip(1))
            if (plan_text(k, "volgnummer") == number && plan_text(k, "hoofdcode") == code)
                row = k.recno();
    }
    if (row == 0) {
        k.append_blank();
        k.set("volgnummer", value(number));
        k.set("hoofdcode", value(code));
        k.set("tekst", value(rest));
        row = k.recno();
    }
    k.go(row);
    return true;
}

void plan_master::new_code()
{
    table& k = links();
    k.append_blank();
    k.set("volgnummer", value(plan_text(lines(), "volgnummer")));
    k.set("hoofdcode", value("nieuw"));
    const long row = k.recno();
    k.commit(true);
    k.go(row);
}

void plan_master::delete_code()
{
    table& k = links();
    if (k.eof()) return;
    k.remove();
    k.commit(true);
    // Steps back to the row before the deleted one, or to the top when there is none.
    k.skip(-1);
    if (k.bof()) k.go_top();
}

bool plan_master::write()
{
    return commit_in_place({&lines(), &links()});
}

} // namespace tarnok

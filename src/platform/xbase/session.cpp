/*
 * Keeps a list of open tables, each under an upper-case alias and a numeric id, and remembers the
 * selected one by alias, not by pointer. Callers that name a table walk the list; a compiled
 * expression instead holds a handle from find_field, which field_value resolves through the id
 * map. Opening and closing therefore have to keep the list, the map and the selection in step.
 */
#include "platform/xbase/session.h"

#include "platform/text/strings.h"
#include "platform/xbase/error.h"

namespace xbase {

namespace {

// Field handles of a session: the work area's id above, the field's index below.
constexpr int field_bits = 12;

// Surrounding blanks are not part of an alias.
std::string alias_key(std::string_view s)
{
    return text::upper_ascii(text::alltrim(s));
}

} // namespace

session::session() = default;

session::~session()
{
    close_all();
}

const session::area* session::find_area(std::string_view alias) const noexcept
{
    // Asked at every look-up by alias: compared in place, the kept aliases being in
    // capitals already.
    std::string_view wanted = alias;
    const auto first = wanted.find_first_not_of(' ');
    // An alias of blanks alone becomes empty and matches nothing, since open refuses an empty
    // alias.
    wanted = first == std::string_view::npos
                 ? std::string_view()
                 : wanted.substr(first, wanted.find_last_not_of(' ') - first + 1);
    for (const auto& a : areas_)
        if (a->alias.size() == wanted.size() && text::same_nocase_ascii(a->alias, wanted))
            return a.get();
    return nullptr;
}

table& session::open(const std::filesystem::path& file, std::string_view alias,
                     const open_options& options)
{
    std::string name = alias.empty() ? file.stem().string() : std::string(alias);
    std::string u = alias_key(name);
    if (u.empty()) throw error(err_alias_not_found, "Alias is not found.");
    // Checked before the file is opened, so a refused alias leaves no table open.
    if (find_area(u)) throw error(err_alias_in_use, "Alias name is already in use: " + name);
    auto t = table::open(file, options);
    t->set_alias(name);
    auto a = std::make_unique<area>();
    // Ids are not used again: a handle into a closed table fails in field_value even if another
    // table has since been opened under the same alias.
    a->id = next_id_++;
    a->alias = u;
    a->t = std::move(t);
    // Taken before the area moves into the list; the table has its own heap storage, so the
    // reference survives growth of the list.
    table& ref = *a->t;
    by_id_[a->id] = &ref;
    areas_.push_back(std::move(a));
    selected_ = u;
    return ref;
}

bool session::used(std::string_view alias) const noexcept
{
    return find_area(alias) != nullptr;
}

table* session::find(std::string_view alias) const noexcept
{
    const area* a = find_area(alias);
    return a ? a->t.get() : nullptr;
}

table& session::get(std::string_view alias) const
{
    if (table* t = find(alias)) return *t;
    throw error(err_alias_not_found, "Alias '" + std::string(alias) + "' is not found.");
}

table& session::select(std::string_view alias)
{
    table& t = get(alias);
    selected_ = alias_key(alias);
    return t;
}

table& session::current() const
{
    if (selected_.empty()) throw error(err_no_table, "No table is open in the current work area.");
    return get(selected_);
}

std::string session::selected_alias() const
{
    if (selected_.empty()) return {};
    const area* a = find_area(selected_);
    return a ? a->t->alias() : std::string();
}

void session::close(std::string_view alias)
{
    std::string u = alias_key(alias);
    for (auto it = areas_.begin(); it != areas_.end(); ++it) {
        if ((*it)->alias == u) {
            // The map entry goes first, because its id is read from the area that the next line
            // destroys.
            by_id_.erase((*it)->id);
            areas_.erase(it);
            if (selected_ == u) selected_.clear();
            return;
        }
    }
}

void session::close_all()
{
    by_id_.clear();
    areas_.clear();
    selected_.clear();
}

std::vector<std::string> session::aliases() const
{
    std::vector<std::string> r;
    for (const auto& a : areas_)
        r.push_back(a->t->alias());
    return r;
}

int session::find_field(std::string_view alias, std::string_view name) const
{
    // An empty alias is resolved here, once: the handle stays with this table when another is
    // selected later.
    const area* a = find_area(alias.empty() ? std::string_view(selected_) : alias);
    if (!a) return -1;
    int f = a->t->field_index(name);
    // An index of 4096 or more would spill into the id's bits, so such a field counts as not
    // found.
    if (f < 0 || f >= (1 << field_bits)) return -1;
    // Field 5 of area 3 gives 3 * 4096 + 5 = 12293; field_value shifts that back to 3 and masks it
    // to 5.
    return (a->id << field_bits) | f;
}

value session::field_value(int handle) const
{
    auto it = by_id_.find(handle >> field_bits);
    if (it == by_id_.end()) throw error(err_alias_not_found, "Alias is not found.");
    return it->second->get(handle & ((1 << field_bits) - 1));
}

long session::recno(std::string_view alias) const
{
    // With no alias and nothing selected the answer is 0, but an alias that was named and is not
    // open is an error. deleted() follows the same rule with false.
    const table* t = alias.empty() ? (selected_.empty() ? nullptr : find(selected_)) : find(alias);
    if (!t) {
        if (alias.empty()) return 0;
        throw error(err_alias_not_found, "Alias '" + std::string(alias) + "' is not found.");
    }
    return t->recno();
}

bool session::deleted(std::string_view alias) const
{
    const table* t = alias.empty() ? (selected_.empty() ? nullptr : find(selected_)) : find(alias);
    if (!t) {
        if (alias.empty()) return false;
        throw error(err_alias_not_found, "Alias '" + std::string(alias) + "' is not found.");
    }
    return t->deleted();
}

} // namespace xbase

#include "platform/xbase/guard.h"

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "platform/text/strings.h"

#include <algorithm>

namespace xbase {

position_guard::position_guard(session& s, std::initializer_list<std::string_view> aliases)
    : session_(&s), selected_(s.selected_alias())
{
    if (!selected_.empty()) remember(s.current(), selected_);
    for (std::string_view alias : aliases)
        if (table* t = s.find(alias)) remember(*t, std::string(alias));
}

position_guard::position_guard(table& t)
{
    remember(t, {});
}

position_guard::~position_guard()
{
    restore();
}

void position_guard::remember(table& t, std::string alias)
{
    auto same = [&](const table_state& st) { return st.t == &t; };
    if (std::ranges::any_of(tables_, same)) return;
    // The file only tells a closed table from a new one in its place, which a guard of
    // one table never looks for.
    tables_.push_back({&t, std::move(alias), session_ ? t.path() : std::filesystem::path(),
                       t.recno(), t.eof(), t.bof(), t.order(), t.order_reversed(), t.filter()});
}

table* position_guard::still_open(const table_state& st) const noexcept
{
    if (!session_) return st.t;
    // The pointer alone could name a new table that took the closed one's place.
    table* now = session_->find(st.alias);
    return now == st.t && now->path() == st.file ? now : nullptr;
}

void position_guard::restore(table& t, const table_state& st)
{
    if (st.filter)
        t.set_filter(st.filter);
    else if (t.has_filter())
        t.clear_filter();

    const std::string now = t.order();
    const bool same_order =
        text::same_nocase_ascii(now, st.order) || text::upper(now) == text::upper(st.order);
    if (!same_order || t.order_reversed() != st.order_reversed) {
        try {
            t.set_order(st.order, st.order_reversed);
        } catch (const std::exception&) {
            // the tag was dropped meanwhile: keep the order there is
        }
    }

    if (st.eof || st.recno < 1 || st.recno > t.reccount()) {
        if (!t.eof()) {
            t.go_bottom();
            if (!t.eof()) t.skip(1);
        }
    } else if (st.bof) {
        t.go_top();
        if (!t.bof()) t.skip(-1);
    } else {
        t.go(st.recno);
    }
}

void position_guard::restore() noexcept
{
    for (const table_state& st : tables_) {
        try {
            if (table* t = still_open(st)) restore(*t, st);
        } catch (const std::exception&) {
            // best effort: one table that cannot be put back does not stop the others
        }
    }
    try {
        if (session_ && !selected_.empty() && session_->used(selected_))
            session_->select(selected_);
    } catch (const std::exception&) {
    }
}

} // namespace xbase

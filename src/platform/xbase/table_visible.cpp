// The filter condition, and the counts of visible records that give a scroll bar its
// place without a walk over the table.
#include "platform/text/strings.h"
#include "platform/xbase/record_scope_p.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_p.h"
#include "platform/xbase/table_store.h"

#include <algorithm>
#include <cctype>

namespace xbase {

namespace {

// DATE() answers what the clock says: a condition calling it is not one of the fields.
bool reads_the_clock(std::string_view source)
{
    const std::string upper = text::upper_ascii(source);
    for (std::size_t at = upper.find("DATE"); at != std::string::npos;
         at = upper.find("DATE", at + 1)) {
        const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(upper[at - 1])) ||
                                         upper[at - 1] == '_');
        std::size_t next = at + 4;
        while (next < upper.size() && upper[next] == ' ')
            ++next;
        if (starts && next < upper.size() && upper[next] == '(') return true;
    }
    return false;
}

} // namespace

void table::visible_counts::build(const std::vector<std::uint8_t>& visible)
{
    const std::size_t n = visible.size();
    tree.assign(n + 1, 0);
    total = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        tree[i] += visible[i - 1];
        total += visible[i - 1];
        const std::size_t up = i + (i & (~i + 1));
        if (up <= n) tree[up] += tree[i];
    }
}

long table::visible_counts::among_first(std::size_t n) const
{
    if (tree.empty()) return 0;
    long sum = 0;
    for (std::size_t i = std::min(n, tree.size() - 1); i > 0; i -= i & (~i + 1))
        sum += tree[i];
    return sum;
}

void table::set_filter_condition(std::string_view condition)
{
    detail::field_recorder compiling(*this);
    auto what = std::make_shared<detail::condition_hook::compiled>(
        detail::condition_hook::compiled{expression::compile(condition, compiling), {}, true});
    what->fields_read = std::move(compiling.fields);
    std::sort(what->fields_read.begin(), what->fields_read.end());
    what->fields_read.erase(std::unique(what->fields_read.begin(), what->fields_read.end()),
                            what->fields_read.end());
    what->reads_only_fields = !reads_the_clock(condition);
    filter_ = detail::condition_hook{std::move(what), this};
}

table::visible_counts& table::current_counts()
{
    store_->flush_pending();
    check_structure();
    if (order_tag()) store_->sync_index();
    if (!counts_) counts_ = std::make_unique<visible_counts>();
    visible_counts& c = *counts_;

    const auto* hook = filter_ ? filter_.target<detail::condition_hook>() : nullptr;
    const bool known = !filter_ || (hook && hook->on == this && hook->what->reads_only_fields);
    const std::shared_ptr<const void> filter =
        hook ? std::shared_ptr<const void>(hook->what) : nullptr;
    auto stamps = [&] {
        std::vector<std::uint64_t> s{store_->field_stamp(-1)};
        if (hook)
            for (const int f : hook->what->fields_read)
                s.push_back(store_->field_stamp(f));
        return s;
    };
    const std::uint64_t version = order_->t ? order_->t->version() : 0;
    if (known && c.valid && c.tag == order_->t && c.tag_version == version && c.filter == filter &&
        c.stamps == stamps())
        return c;

    count_visible(c);
    c.tag = order_->t;
    c.tag_version = order_->t ? order_->t->version() : 0;
    c.filter = filter;
    c.stamps = stamps();
    c.valid = known && !buffered_;
    return c;
}

void table::count_visible(visible_counts& c)
{
    const long recno = recno_;
    const bool at_eof = eof_;
    const bool at_bof = bof_;
    const std::size_t pos = order_->pos;
    const std::uint64_t version = order_->version;
    auto put_back = [&] {
        if (at_eof)
            set_eof();
        else
            position(recno);
        bof_ = at_bof;
        order_->pos = pos;
        order_->version = version;
    };
    const detail::tag* t = order_->t.get();
    const std::size_t n = t ? t->size() : static_cast<std::size_t>(store_->count());
    std::vector<std::uint8_t> visible(n);
    try {
        for (std::size_t i = 0; i < n; ++i) {
            if (t) {
                visible[i] = entry_visible(i);
            } else {
                position(static_cast<long>(i) + 1);
                visible[i] = passes();
            }
        }
    } catch (...) {
        c.valid = false;
        put_back();
        throw;
    }
    put_back();
    c.build(visible);
}

long table::visible_before()
{
    const visible_counts& c = current_counts();
    if (eof_) return c.total;
    if (!order_->t) return c.among_first(static_cast<std::size_t>(recno_ - 1));
    bool exact = false;
    const std::size_t cur = current_entry(exact);
    if (!order_->descending) return c.among_first(cur);
    // Descending, the entries after the current one come first.
    return c.total - c.among_first(exact ? cur + 1 : cur);
}

long table::visible_count()
{
    return current_counts().total;
}

} // namespace xbase

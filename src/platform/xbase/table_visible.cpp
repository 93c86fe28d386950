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
    // A function call is looked for in the text alone: DATE ( ) counts, a field named DATE or a
    // call of UPDATE( does not. The same characters inside a quoted literal count too, which only
    // costs a recount.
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

// Builds a binary indexed tree in one pass: tree[i] sums the flags of the i & -i places ending at
// i. Flags 1,0,1,1 give tree[1..4] = 1,1,1,3 and a total of 3.
void table::counted::build(const std::vector<std::uint8_t>& visible)
{
    const std::size_t n = visible.size();
    tree.assign(n + 1, 0);
    total = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        tree[i] += visible[i - 1];
        total += visible[i - 1];
        // Adding the lowest set bit gives the next node covering this one; tree[i] is already
        // complete, as its parts have smaller indexes.
        const std::size_t up = i + (i & (~i + 1));
        if (up <= n) tree[up] += tree[i];
    }
}

long table::counted::among_first(std::size_t n) const
{
    // Before any build, size() - 1 would wrap round.
    if (tree.empty()) return 0;
    long sum = 0;
    // Dropping the lowest set bit steps to the stretch before: for n = 3 it adds tree[3] and
    // tree[2].
    for (std::size_t i = std::min(n, tree.size() - 1); i > 0; i -= i & (~i + 1))
        sum += tree[i];
    return sum;
}

void table::set_filter_condition(std::string_view condition)
{
    detail::field_recorder compiling(*this);
    auto what = std::make_shared<detail::condition_hook::compiled>(
        detail::condition_hook::compiled{expression::compile(condition, compiling), {}, true});
    // Taken only after compiling, which is when the recorder collects them.
    what->fields_read = std::move(compiling.fields);
    std::sort(what->fields_read.begin(), what->fields_read.end());
    what->fields_read.erase(std::unique(what->fields_read.begin(), what->fields_read.end()),
                            what->fields_read.end());
    what->reads_only_fields = !reads_the_clock(condition);
    // Assigned last, so a condition that fails to compile leaves the old filter standing.
    // Narrowings on the old one go with it.
    filter_ = detail::condition_hook{std::move(what), this};
}

void table::narrow_filter(const filter_narrowing& by)
{
    // Narrowed by it already: the same test again hides nothing more.
    for (auto* n = filter_.target<detail::narrowed_hook>(); n;
         n = n->before.target<detail::narrowed_hook>())
        if (n->by == &by && n->on == this) return;
    // Only the address of the narrowing is kept: it must outlive this filter.
    filter_ = detail::narrowed_hook{std::move(filter_), &by, this};
}

namespace {

// What a hook's result depends on, when it is known: the condition, the narrowings on
// top of it and the fields they read.
struct filter_inputs
{
    std::shared_ptr<const void> condition;
    std::vector<const filter_narrowing*> narrowings;
    std::vector<int> fields;
};

// False means the result may depend on something untracked, and the caller must not keep a count;
// what was gathered so far may then be incomplete.
bool inputs_of(const std::function<bool()>& hook, const table& t, filter_inputs& in)
{
    if (!hook) return true;
    if (const auto* c = hook.target<detail::condition_hook>()) {
        // A hook bound to another table answers for that table's record, not this one's.
        if (c->on != &t || !c->what->reads_only_fields) return false;
        in.condition = c->what;
        in.fields = c->what->fields_read;
        return true;
    }
    const auto* n = hook.target<detail::narrowed_hook>();
    if (!n || n->on != &t || !inputs_of(n->before, t, in)) return false;
    in.narrowings.push_back(n->by);
    for (const std::string& name : n->by->fields_read) {
        const int f = t.field_index(name);
        if (f < 0) return false;
        in.fields.push_back(f);
    }
    return true;
}

} // namespace

// The reference holds until the next call, which may reorder, replace or drop kept counts.
table::counted& table::current_counts()
{
    // Pending writes go first, so that the stamps and the tag version below describe the data
    // being counted.
    store_->flush_pending();
    check_structure();
    if (order_tag()) store_->sync_index();
    if (!counts_) counts_ = std::make_unique<visible_counts>();
    visible_counts& all = *counts_;

    filter_inputs in;
    const bool known = inputs_of(filter_, *this, in) && !buffered_;
    std::sort(in.fields.begin(), in.fields.end());
    in.fields.erase(std::unique(in.fields.begin(), in.fields.end()), in.fields.end());
    std::vector<std::uint64_t> stamps{store_->field_stamp(-1)};
    for (const int f : in.fields)
        stamps.push_back(store_->field_stamp(f));
    const std::uint64_t version = order_->t ? order_->t->version() : 0;

    if (!known) {
        // With unknown inputs nothing can prove a count still valid, so it is made anew on each
        // call.
        count_visible(all.scratch);
        return all.scratch;
    }
    const auto same = [&](const counted& c) {
        // Conditions compare by identity: setting the same text again compiles a new one and
        // counts again.
        return c.tag == order_->t && c.filter == in.condition && c.narrowings == in.narrowings;
    };
    auto at = std::find_if(all.kept.begin(), all.kept.end(), same);
    if (at != all.kept.end() && at->tag_version == version && at->stamps == stamps) {
        // The latest used moves to the front, so the last is the one to drop: A,B,C becomes C,A,B
        // when C is asked for.
        std::rotate(all.kept.begin(), at, at + 1);
        return all.kept.front();
    }
    counted c;
    // Counted into a local, so an exception leaves the kept counts as they were.
    count_visible(c);
    c.tag = order_->t;
    c.tag_version = version;
    c.filter = std::move(in.condition);
    c.narrowings = std::move(in.narrowings);
    c.stamps = std::move(stamps);
    // A stale count for the same order and filter is replaced and pushes no other out.
    if (at != all.kept.end())
        all.kept.erase(at);
    else if (all.kept.size() == visible_counts::most)
        all.kept.pop_back();
    all.kept.insert(all.kept.begin(), std::move(c));
    return all.kept.front();
}

// Evaluates the filter by moving the table's own cursor, then restores it, also on an exception.
// Flags follow the tag's entries, or record numbers without a tag.
void table::count_visible(counted& c)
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
        // These come after the repositioning, so that whatever it sets is overwritten.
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
        put_back();
        throw;
    }
    put_back();
    c.build(visible);
}

long table::visible_before()
{
    const counted& c = current_counts();
    // Past the end, every visible record lies before the cursor.
    if (eof_) return c.total;
    // Without a tag, place follows record number: at record 5, the first 4 count.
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

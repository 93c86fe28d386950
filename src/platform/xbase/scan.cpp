/*
 * Walks a table in its current order, testing each record against a while condition, which ends
 * the walk, and then a for condition, which picks the record. A locator stops on a match and can
 * resume from it; a scan runs a body on the matches as it passes them. Both share the rules for
 * where to start, and the table's own record pointer is the only position kept between steps.
 */
#include "platform/xbase/scan.h"

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace xbase {

namespace {

scan_range range_of(const scan_options& o)
{
    return o.range.value_or(o.while_condition.empty() ? scan_range::all : scan_range::rest);
}

// Where a walk starts: the top, or the current record when it is visible, else the
// next visible one.
void start(table& t, scan_range range)
{
    if (range == scan_range::all)
        t.go_top();
    else if (!t.eof() && !t.visible())
        t.skip(1);
}

long run_scan(table& t, session* s, std::string_view alias, const scan_options& options,
              const std::function<bool()>& body)
{
    auto reselect = [&] {
        if (s) s->select(alias);
    };
    start(t, range_of(options));
    long count = 0;
    while (!t.eof()) {
        if (!options.while_condition()) break;
        const long scanned = t.recno();
        bool go_on = true;
        if (options.for_condition()) {
            ++count;
            go_on = body();
            reselect();
        }
        // The body may have moved the pointer (or packed the table away under it).
        if (t.eof() || t.recno() != scanned) {
            // If the body packs 10 records down to 4 while record 7 is being scanned, there is no
            // record 7 to return to, so the walk ends.
            if (scanned > t.reccount()) break;
            t.go(scanned);
        }
        // Tested after the pointer is back, so that an EXIT leaves the table on the scanned
        // record.
        if (!go_on) break;
        t.skip(1);
    }
    reselect();
    return count;
}

} // namespace

locator::locator(table& t, scan_options options) : table_(t), options_(std::move(options)) {}

bool locator::locate()
{
    start(table_, range_of(options_));
    return search();
}

bool locator::continue_on()
{
    if (!table_.eof()) table_.skip(1);
    return search();
}

bool locator::search()
{
    // Cleared first, so that a failed search does not leave the result of the last one.
    found_ = false;
    while (!table_.eof()) {
        if (!options_.while_condition()) return false;
        if (options_.for_condition()) return found_ = true;
        table_.skip(1);
    }
    return false;
}

bool locate(table& t, const scan_options& options)
{
    return locator(t, options).locate();
}

bool locate(table& t, std::string_view for_text)
{
    return locate(t, scan_options{.for_condition = condition(for_text, t)});
}

namespace detail {

long scan(table& t, const scan_options& options, const std::function<bool()>& body)
{
    return run_scan(t, nullptr, {}, options, body);
}

long scan(session& s, std::string_view alias, const scan_options& options,
          const std::function<bool()>& body)
{
    return run_scan(s.select(alias), &s, alias, options, body);
}

} // namespace detail

} // namespace xbase

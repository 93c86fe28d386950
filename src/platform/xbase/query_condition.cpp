/*
 * Turns expression text into a callable test and installs such tests as table filters.
 */
#include "platform/xbase/query_condition.h"

#include "platform/xbase/expression.h"
#include "platform/xbase/table.h"

namespace xbase {

condition::condition(std::string_view text, const eval_scope& scope)
{
    test_ = [e = expression::compile(text, scope), &scope] { return e.evaluate_logical(scope); };
}

void apply_filter(table& t, condition c)
{
    if (c.empty()) {
        t.clear_filter();
        return;
    }
    t.set_filter([c = std::move(c)] { return c(); });
}

// The table serves as the scope its own filter refers to, so that scope lasts as long as the
// filter.
void apply_filter(table& t, std::string_view text)
{
    apply_filter(t, condition(text, t));
}

} // namespace xbase

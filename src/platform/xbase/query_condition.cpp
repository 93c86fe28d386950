#include "xbase/query_condition.h"

#include "xbase/expression.h"
#include "xbase/table.h"

#include <map>
#include <memory>
#include <mutex>

namespace xbase {

namespace {

// A filter the table holds through a copy of this token: when the table drops the hook
// (another filter, clear_filter, close) the token dies and the record below expires.
struct filter_token
{
    condition c;
};

struct filter_registry
{
    std::mutex mutex;
    std::map<const table*, std::weak_ptr<const filter_token>> tokens;
};

filter_registry& registry()
{
    static filter_registry r;
    return r;
}

} // namespace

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
    auto token = std::make_shared<const filter_token>(filter_token{std::move(c)});
    {
        filter_registry& r = registry();
        std::lock_guard lock(r.mutex);
        std::erase_if(r.tokens, [](const auto& entry) { return entry.second.expired(); });
        r.tokens[&t] = token;
    }
    t.set_filter([token] { return token->c(); });
}

void apply_filter(table& t, std::string_view text)
{
    apply_filter(t, condition(text, t));
}

std::optional<condition> installed_filter(const table& t)
{
    if (!t.has_filter()) return std::nullopt;
    filter_registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.tokens.find(&t);
    if (it == r.tokens.end()) return std::nullopt;
    if (auto token = it->second.lock()) return token->c;
    return std::nullopt;
}

} // namespace xbase

#pragma once
// The procedures active on this thread, outermost first, as entry points and long
// operations name them. A run-time error takes a copy when it is raised, so that the
// error window can show where it happened after the stack has unwound.

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class call_scope
{
public:
    explicit call_scope(std::string_view name) { chain().emplace_back(name); }
    ~call_scope() { chain().pop_back(); }
    call_scope(const call_scope&) = delete;
    call_scope& operator=(const call_scope&) = delete;

    static std::vector<std::string>& chain()
    {
        thread_local std::vector<std::string> names;
        return names;
    }
};

inline std::vector<std::string> current_call_chain()
{
    return call_scope::chain();
}

} // namespace tarnok

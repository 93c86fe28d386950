#pragma once
// Remembers where a session stands (the selected alias and, for each guarded table, its
// record, order and filter) and puts it back when the guard goes out of scope, also
// when an exception leaves it. A table at eof (or bof) before is left at eof (or bof).
//
// Restoring is best effort and never throws: a table closed meanwhile is skipped, a
// record that no longer exists (pack, zap) leaves the table at eof, a dropped tag
// leaves the order as it is.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class session;
class table;

class position_guard
{
public:
    // The selected alias and its table, and also the tables under `aliases` (unknown
    // aliases are ignored).
    explicit position_guard(session& s, std::initializer_list<std::string_view> aliases = {});
    // One table outside a session; it must outlive the guard.
    explicit position_guard(table& t);
    ~position_guard();
    position_guard(const position_guard&) = delete;
    position_guard& operator=(const position_guard&) = delete;

    // Puts everything back now; the end of the scope does it again.
    void restore() noexcept;
    // Keeps things as they are now: the end of the scope restores nothing.
    void dismiss() noexcept
    {
        session_ = nullptr;
        tables_.clear();
    }

private:
    struct table_state
    {
        table* t;
        std::string alias; // empty: a table outside a session
        std::filesystem::path file;
        long recno;
        bool eof;
        bool bof;
        std::string order;
        bool order_reversed;
        std::function<bool()> filter;
    };
    void remember(table& t, std::string alias);
    table* still_open(const table_state& st) const noexcept;
    static void restore(table& t, const table_state& st);

    session* session_ = nullptr;
    std::string selected_;
    std::vector<table_state> tables_;
};

} // namespace xbase

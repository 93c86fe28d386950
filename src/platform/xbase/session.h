#pragma once
// A data session: the work areas of one part of the program, each an open table
// under an alias, one of them selected. Aliases are compared without regard to case.
// Expressions compiled against the session see the fields of every open table.

#include "platform/xbase/scope.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class session : public eval_scope
{
public:
    session();
    ~session() override; // closes every table
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // Opens `file` under `alias` (default: the file's stem) and selects it. Throws the
    // errors of table::open, and 24 when the alias is already in use.
    table& open(const std::filesystem::path& file, std::string_view alias = {},
                const open_options& options = {});
    bool used(std::string_view alias) const noexcept;
    // Throws `err_alias_not_found` (13) when no table is open under the alias.
    table& select(std::string_view alias);
    table& get(std::string_view alias) const;
    table* find(std::string_view alias) const noexcept;
    // The selected table; throws `err_no_table` (52) when none is selected.
    table& current() const;
    bool has_current() const noexcept { return !selected_.empty(); }
    // Alias of the selected table as it was given; empty when none.
    std::string selected_alias() const;
    // Closing the selected table leaves no table selected. Unknown aliases are ignored.
    void close(std::string_view alias);
    void close_all();
    std::vector<std::string> aliases() const; // in opening order

    // eval_scope: alias empty means the table selected when the expression is compiled.
    int find_field(std::string_view alias, std::string_view name) const override;
    value field_value(int handle) const override;
    long recno(std::string_view alias = {}) const override;
    bool deleted(std::string_view alias = {}) const override;

private:
    struct area
    {
        int id;
        std::string alias;
        std::unique_ptr<table> t;
    };
    const area* find_area(std::string_view alias) const noexcept;

    std::vector<std::unique_ptr<area>> areas_;
    std::map<int, table*> by_id_;
    std::string selected_; // upper-case alias
    int next_id_ = 1;
};

} // namespace xbase

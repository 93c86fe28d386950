#pragma once
// What an expression sees of the tables while it is compiled and evaluated: fields
// by (optional alias and) name, and the current record of the selected table. The
// data session implements it; tests may implement it over plain values.

#include "platform/xbase/value.h"

#include <string>
#include <string_view>

namespace xbase {

class eval_scope
{
public:
    virtual ~eval_scope() = default;

    // A handle for field `name` (of table `alias`, or of the selected table when
    // `alias` is empty), -1 when there is no such field or alias. Field names and
    // aliases are compared without regard to case. Handles stay valid while the
    // tables the compiled expression refers to stay open.
    virtual int find_field(std::string_view alias, std::string_view name) const = 0;
    // The field's value at its table's current record; a character field blank-padded
    // to its width, a memo its whole text.
    virtual value field_value(int handle) const = 0;
    // Appends a character or memo field's text to `out`; false when it is null. Scopes
    // over tables override it to spare the copy that field_value makes.
    virtual bool append_field_text(int handle, std::string& out) const
    {
        value v = field_value(handle);
        if (v.is_null()) return false;
        out += v.as_string();
        return true;
    }

    // Of the selected table (or `alias`), for RECNO() and DELETED().
    virtual long recno(std::string_view alias = {}) const = 0;
    virtual bool deleted(std::string_view alias = {}) const = 0;
};

} // namespace xbase

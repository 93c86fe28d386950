#pragma once
// Internal to the table store: the scope in which key and filter expressions of a tag
// see the fields of one record, and the scope that notes which fields an expression binds.

#include "platform/text/cp1252.h"
#include "platform/xbase/table_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace xbase::detail {

// What key and filter expressions of a tag see: the fields of one record of the store.
class record_scope : public eval_scope
{
public:
    record_scope(const table_store& s, const std::uint8_t* rec, long recno)
        : s_(s), rec(rec), recno_(recno)
    {
    }
    int find_field(std::string_view alias, std::string_view name) const override
    {
        if (!alias.empty()) return -1;
        return s_.layout().find(name);
    }
    value field_value(int handle) const override { return s_.field_value(handle, rec); }
    bool append_field_text(int handle, std::string& out) const override
    {
        const auto& l = s_.layout();
        if (handle < 0 || handle >= static_cast<int>(l.fields.size()))
            return eval_scope::append_field_text(handle, out);
        const auto& f = l.fields[handle];
        if (f.def.type != field_type::character && f.def.type != field_type::memo)
            return eval_scope::append_field_text(handle, out);
        if (f.null_bit >= 0 && is_null(l, f, rec)) return false;
        if (f.def.type == field_type::character)
            text::append_from_cp1252(
                out, std::string_view(reinterpret_cast<const char*>(rec + f.offset), f.def.width));
        else
            text::append_from_cp1252(out, s_.memo_bytes(f, rec));
        return true;
    }
    long recno(std::string_view) const override { return recno_; }
    bool deleted(std::string_view) const override { return rec[0] == '*'; }

    const table_store& s_;
    const std::uint8_t* rec;
    long recno_;
};

// Notes the fields an expression binds while it is compiled.
class field_recorder : public eval_scope
{
public:
    explicit field_recorder(const eval_scope& inner) : inner_(inner) {}
    int find_field(std::string_view alias, std::string_view name) const override
    {
        const int f = inner_.find_field(alias, name);
        if (f >= 0) fields.push_back(f);
        return f;
    }
    value field_value(int handle) const override { return inner_.field_value(handle); }
    long recno(std::string_view alias) const override { return inner_.recno(alias); }
    bool deleted(std::string_view alias) const override { return inner_.deleted(alias); }

    mutable std::vector<int> fields;

private:
    const eval_scope& inner_;
};

} // namespace xbase::detail

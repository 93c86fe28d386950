/*
 * Hands out the content of a value by its kind: each accessor asks the variant for its own
 * alternative and returns it, or throws the type-mismatch error. Nothing is converted, so a null,
 * or a number read as text, throws.
 */
#include "platform/xbase/value.h"

#include "platform/xbase/error.h"

namespace xbase {

namespace {
[[noreturn]] void mismatch()
{
    throw error(err_type_mismatch, "Operator/operand type mismatch.");
}
} // namespace

const std::string& value::as_string() const
{
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    mismatch();
}

double value::as_number() const
{
    if (auto p = std::get_if<double>(&v_)) return *p;
    mismatch();
}

bool value::as_logical() const
{
    if (auto p = std::get_if<bool>(&v_)) return *p;
    mismatch();
}

text::date value::as_date() const
{
    if (auto p = std::get_if<text::date>(&v_)) return *p;
    mismatch();
}

text::datetime value::as_datetime() const
{
    if (auto p = std::get_if<text::datetime>(&v_)) return *p;
    mismatch();
}

} // namespace xbase

#pragma once
// Private: short spellings of the field definitions of a document table.

#include "platform/xbase/dbf_format.h"

namespace tarnok::document::detail {

inline xbase::field_def c(const char* name, int width)
{
    return {name, xbase::field_type::character, width};
}
inline xbase::field_def n(const char* name, int width, int decimals = 0)
{
    return {name, xbase::field_type::numeric, width, decimals};
}
inline xbase::field_def l(const char* name)
{
    return {name, xbase::field_type::logical, 1};
}
inline xbase::field_def m(const char* name)
{
    return {name, xbase::field_type::memo, 10};
}

} // namespace tarnok::document::detail

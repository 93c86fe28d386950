#pragma once
// The import types of the master-data import dialog: by key the source label, the warning
// line and the module that the dialog starts with the chosen set.

#include <string>
#include <string_view>

namespace tarnok {

extern const char* const multi_user_warning;

struct import_type
{
    std::string key, source_label;
    std::string warning; // empty: the line is hidden
    std::string module;  // the procedure it starts
};

// The type of a key, compared exactly; nullptr for a key outside the table.
const import_type* find_import_type(std::string_view key);

} // namespace tarnok

#pragma once
// The two older Lorvik importers that write the per-folder layout of a calculation set
// (its own tables tari, pakk95 and pm95): `implorviktarieven` and `implorvikpakk`. No menu
// starts them. Each keeps a .bak copy of every table it empties, asks before it
// overwrites, and ends with its message; false when it did not run.

#include <filesystem>
#include <string>

namespace tarnok {

struct legacy_env
{
    std::filesystem::path data_folder; // empty: the import ends at once
    // `oapp.getcalcdir` and `oapp.getcalcdirname` of the active set; empty when the set
    // has no folder of its own, and the tables are then those of the data folder.
    std::filesystem::path calc_folder;
    std::string calc_name;
};

bool implorviktarieven(const legacy_env& env);
bool implorvikpakk(const legacy_env& env);

} // namespace tarnok

#pragma once
// `imp_zpcalculatie`: the import of the program's own master-data exchange file (root
// `tarnok-impex-v2.3`, as the element export writes it). Each calculation set of the
// file, asked one by one unless in batch, replaces the set of that number whole: its
// elements of every level, its build-up rows and its row in `calcsets`; the suppliers
// are replaced when the file defines some. Element names are read without their
// namespace prefix, the namespace itself is not checked. A part the format requires but
// the file lacks (a set without a whole-number id, an element without number, an item
// without set, level or number), a figure that does not fit its field and a free field
// whose value does not convert to its column are skipped and counted.

#include "imports/import_env.h"

#include <filesystem>
#include <string>

namespace tarnok {

extern const char* const zpcalculatie_title; // "Z&P Tarnok Stamgegevens-bestand importeren"

struct zpcalculatie_options
{
    std::filesystem::path file; // empty: the file question
    bool batch = false;         // no questions; the file is deleted afterwards
    // Where the file question starts; empty: the data folder.
    std::filesystem::path calculatordirectory;
};

// "" when the import ran or no file was chosen; "XML-bestand is niet correct." for a
// file that does not parse, "Het XML is leeg." for a root without children (nothing is
// changed then). Interactive, these two texts are also shown in a message box.
std::string imp_zpcalculatie(const import_env& env, const zpcalculatie_options& options);

} // namespace tarnok

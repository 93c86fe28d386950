#pragma once
// The codes that depend on the RAW catalogue year of the active document and on the
// newest general bestek file ("abb-…", Algemeen Besteksbestand) present.

#include "app/procedures/search_path.h"

#include <filesystem>
#include <string>

class QObject;

namespace tarnok {

// The catalogue year of a document window (its settings object's `s_versie`). Until the
// document window carries its settings object, the window publishes the year as its
// property "s_versie"; 0 when it has none.
int s_versie_of(const QObject& document);

// "07" for a catalogue year of 2005 or later, "11" before, two blanks without a
// document window. A document window carries the property "locals"; the active window
// (`getactivebestek()`) is asked first, then the one found by its current name
// (`getactivebestek(1)`). Either may be null.
std::string last_paragraaf_10(const QObject* active, const QObject* found_by_name);

// The newest general bestek file present in the current folder or on the search
// path ("abb-2010-12.bst"), "****" when there is none.
std::string abb_bestek(const search_folders& folders);
// Its template companion ("abb-2010-12.zpd"); "***d" when there is no file.
std::string abb_bestek_d(const search_folders& folders);
// The general bestek file the RAW XML reader makes record "0010" from: that newest one on
// the search path, else its template companion; empty when there is neither.
std::filesystem::path general_bestek_file(const search_folders& folders);
// The title of that file ("Algemeen Besteksbestand 2010-12"), "****" when there is none.
std::string abb_titel(const search_folders& folders);
// abb_titel and abb_bestek of one look-up.
struct abb_names
{
    std::string titel, bestek;
};
abb_names newest_abb_names(const search_folders& folders);

} // namespace tarnok

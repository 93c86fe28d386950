#pragma once
// The codes that depend on the RAW catalogue year of the active document and on the
// newest general bestek file ("abb-…", Algemeen Besteksbestand) present.

#include <string>

class QWidget;

namespace tarnok {

// The catalogue year of a document window (its settings object's `s_versie`). Until the
// document window carries its settings object, the window publishes the year as its
// property "s_versie"; 0 when it has none.
int s_versie_of(const QWidget& document);

// "07" for a catalogue year of 2005 or later, "11" before, two blanks without a
// document window.
std::string last_paragraaf_10();

// The newest general bestek file present in the current folder or on the search
// path ("abb-2010-12.bst"), "****" when there is none.
std::string abb_bestek();
// Its template companion ("abb-2010-12.zpd"); "***d" when there is no file.
std::string abb_bestek_d();
// The title of that file ("Algemeen Besteksbestand 2010-12"), "****" when there is none.
std::string abb_titel();

} // namespace tarnok

#pragma once
// `imp_archidat`: an Archidat cost database (an Access file) merged into one calculation
// set. The database is read from a private copy in the temp folder; the selection of its
// rows and the merge are plain C++ over the rows read, so that they are the same whatever
// read the file.

#include "imports/import_env.h"
#include "platform/access/database.h"
#include "platform/text/date.h"

#include <string>
#include <vector>

namespace tarnok {

// A row of the element selection: Element with the unit of its Eenheid row.
struct archidat_element
{
    std::string level, number, description, unit;
    double bedrag = 0;
    int kop = 0;
    double hoeveelhd = 0;
    text::date datum;
    std::string onderbouwd; // as the database gives it
};

struct archidat_link
{
    std::string level, composite, component, component_level, prodtype;
    double hoeveelhd = 0, productie = 0;
};

// Elements of levels up to "02", each paired with every Eenheid row of its unit or of
// Status 1, in code order; a heading (no price) gets price 0, no unit, quantity 0, every
// other element quantity 1.
std::vector<archidat_element> archidat_elements(const accessdb::table_data& element,
                                                const accessdb::table_data& eenheid);
// Links of levels up to "02", their figures converted by production type.
std::vector<archidat_link> archidat_links(const accessdb::table_data& koppeling);

// Into the data folder's master tables: merged into the set when `_element.dbf` is there
// (an element brought replaces its values and its whole build-up; others stay), else made
// from the rows as the first master tables, brought to the current layout and opened
// shared. False, after a message, when nothing was written.
bool archidat_into(const import_env& env, double set, const std::vector<archidat_element>& elements,
                   const std::vector<archidat_link>& links);

bool imp_archidat(const import_env& env, double set);

} // namespace tarnok

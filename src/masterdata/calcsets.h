#pragma once
// Calculation sets over the tables of a session: a new set's number, renumbering,
// emptying and copying a set with the elements (`tari`), build-ups (`pm`) and supplier
// prices (`levprijs`, when open) that name it. A cascade writes the `calcsets` row last,
// so that one that stopped halfway is completed by doing it again.

#include <string>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

// What a cascade did: done, or the message that says why not or how far it came.
struct set_change
{
    bool done = false;
    std::string message;
};

// 0 for an empty table, else the highest number plus 1.
double new_set_number(xbase::table& calcsets);

// Moves the set `from` to `to`: its elements, the build-up rows of its composites and
// every component reference, its supplier prices, then its `calcsets` row (the current
// row of `calcsets` when it has number `from`). Refused when another set has `to`.
set_change renumber_set(xbase::session& s, double from, double to);

// Deletes the elements, build-up rows and supplier prices of the set; rows of other sets
// that use its elements stay.
set_change empty_set(xbase::session& s, double set);

// Copies the elements and build-up rows of `from` into the new set `to` ("Kopie van "
// and the source's description); components in `from` point to their copies, components
// elsewhere stay. Refused when `to` exists or is the source.
set_change copy_set(xbase::session& s, double from, double to);

} // namespace tarnok

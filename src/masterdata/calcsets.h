#pragma once
// Calculation sets over the tables of a session: a new set's number, renumbering,
// emptying and copying a set with the elements (`tari`), build-ups (`pm`) and supplier
// prices (`levprijs`, when open) that name it. A cascade writes the `calcsets` row last,
// so that one that stopped halfway is completed by doing it again.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
// "Nieuw": a row appended with the new set's number; `calcsets` stands on it.
void append_new_set(xbase::table& calcsets);
// "Actief" ticked (`on`) or cleared on the set `calcsets` stands on; nothing at its end.
void store_set_active(xbase::table& calcsets, bool on);

// Moves the set `from` to `to`: its elements, the build-up rows of its composites and
// every component reference, its supplier prices, then its `calcsets` row (the current
// row of `calcsets` when it has number `from`). Refused when another set has `to`.
set_change renumber_set(xbase::session& s, double from, double to);

// Deletes the elements, build-up rows and supplier prices of the set; rows of other sets
// that use its elements stay.
set_change empty_set(xbase::session& s, double set);

// Copies the elements and build-up rows of `from` into the new set `to` ("Kopie van "
// and the source's description); components in `from` point to their copies, components
// elsewhere stay. Refused when `to` exists or is the source. A copy that stopped halfway
// leaves no `calcsets` row; done again it adds only the rows the target still lacks (by
// level and number, and for build-up rows also by component). `step` hears the status
// text of each of the two steps.
set_change copy_set(xbase::session& s, double from, double to,
                    const std::function<void(const std::string&)>& step = {});

// A part of a set as the "Subsets" page lists it: a set as its number, two blanks and its
// description (the number alone when the set is gone), or a document as its path.
struct subset_entry
{
    std::string text;
    bool set = false;
};

// subsets.dbf of the data folder under the alias `subsets`, made when the folder lacks it.
xbase::table& open_subsets(xbase::session& s, const std::filesystem::path& data_folder);
// The parts of `set`, sorted as the page lists them.
std::vector<subset_entry> read_subsets(xbase::table& subsets, xbase::table* calcsets, double set);
// Whether the list holds the candidate already: a set with the same number (up to the first
// blank), or the same document path, letter case ignored.
bool subset_listed(const std::vector<subset_entry>& list, const subset_entry& candidate);
// `schrijfsubsets`: the rows of `set` replaced by one per entry, in list order. A path
// longer than the field is refused before anything changes.
set_change schrijfsubsets(xbase::table& subsets, double set,
                          const std::vector<subset_entry>& list);

} // namespace tarnok

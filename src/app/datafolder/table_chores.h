#pragma once
// Table chores of the shared procedures: selecting a table by name, an open that falls
// back to the bare table when its index is missing, and writing a table back in the
// older table variant.

#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace tarnok {

// The file a table name stands for: a name with a folder as given, a bare name in the
// current folder, else in the data folder (found without regard to case); ".dbf" when
// the name has no extension. The first candidate when none exists.
std::filesystem::path table_file(std::string_view name);

// Opens the table under its own name (the stem) as alias unless that alias is open,
// selects it, sets the order `order` (physical order when it is empty or not a tag of the
// table) and clears its filter. True when the selected alias is the table name (without
// regard to case and surrounding blanks); false also when the table could not be opened.
bool tbselect(xbase::session& s, std::string_view table_name, std::string_view order = {});

// What the open guarded by errnoindex came to.
struct errnoindex_result
{
    enum outcome {
        opened,   // the open step went through
        reopened, // the index was missing: `file` is open exclusively without it
        failed    // another error, passed over; the caller goes on
    } what = opened;
    int error = 0; // the engine's number of the error met
};

// Runs `open_step`, which opens `file` under `alias` (empty: the file's stem). When it
// fails because an index tag or the index file is missing or damaged, the table is
// opened again, exclusively and without its index, under that alias and selected, so
// that the caller can rebuild its tags next. Any other run-time error is passed over.
errnoindex_result errnoindex(xbase::session& s, const std::filesystem::path& file,
                             std::string_view alias, const std::function<void()>& open_step);

// Rewrites the table of `alias` (opened by that name when no such alias is open) in the
// older table variant, with every live record: a copy goes to "_" + alias in its folder,
// the table file is kept as alias + ".!01" (the first free of ".!01", ".!02", ...) and
// the copy is written to the table's own file, which is opened again under the alias in
// its former mode, without index tags: the caller rebuilds them. The intermediate copy
// stays.
void copytooud(xbase::session& s, std::string_view alias);

} // namespace tarnok

#pragma once
// `implorvikcalc`: the older reader of a printed Lorvik calculation listing, which no
// command, menu or file type calls. It asks for the listing and for the name of a new
// document, makes that document from the empty calculation template in the data folder
// and reads the listing into it (the rows: `listing_rows`, w01_reader.h).

#include "platform/xbase/session.h"

#include <filesystem>

namespace tarnok::estimates {

struct listing_context
{
    xbase::session& session;
    std::filesystem::path data_folder;     // `dcalcraw` and index.dbf
    std::filesystem::path document_folder; // where the name of the new document is asked
};

// False when it is cancelled or refuses the new document; true otherwise. The new document
// is left closed, as a plain table with its memo and index beside it. The form without
// arguments, which first initialises the program when it has not been: forms/.
bool implorvikcalc(const listing_context& c);

} // namespace tarnok::estimates

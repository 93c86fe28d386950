#pragma once
// `impindexrisico`: the price-index codes (stanpl50, alias "stanpl") and monthly values
// (stanpl51) of the data folder refreshed from the index publisher's delivered stanpl40
// and stanpl41. The publisher's rows (codes below "50") are replaced, the user's own are
// kept. The delivered files are copied into a folder of the call's own and read whole
// before anything is changed, so a missing or damaged file leaves both tables as they
// were, and another user's import never meets this one's copies.

#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tarnok {

struct index_import_context
{
    xbase::session& session; // where "stanpl" and "stanpl51" are open, or are opened
    std::filesystem::path data_folder, temp_folder;
    // The choice of the delivered stanpl40.dbf; empty when cancelled.
    std::function<std::string()> choose;
};

// True when the tables were brought up to date; false when cancelled or refused (the
// user was told why).
bool impindexrisico(index_import_context& context);

} // namespace tarnok

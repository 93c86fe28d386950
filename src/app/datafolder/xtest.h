#pragma once
// The master-data schema upgrade `xtest`: creates missing master tables, brings the
// others to the current layout, rebuilds their tags and stamps version.dbf.

#include "app/procedures/versions.h"
#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class rawglobals;

// The version of the master-data layout this program expects.
inline constexpr std::string_view master_version = "8.0.60";

// The module switches and roles that decide which tables the upgrade looks after.
struct xtest_switches
{
    bool iscalc = true, isvgplan = true, issap = false, isadmibudget = true;
    bool levprijzen = false, isnacalculatie = true, isnacalculatie2 = true, isvorda = false;
    bool isbeheerder = false;
    std::string localdata_elementen; // INI [localdata] elementen
};
// The switches of the run's global settings and INI file.
xtest_switches xtest_switches_of(const rawglobals& global);

struct xtest_context
{
    std::filesystem::path data_folder;    // empty: files::data_folder()
    std::filesystem::path current_folder; // for the index rebuild's view file
    xtest_switches switches;
    // Receives what the upgrade leaves undone on purpose (a column kept wider).
    std::function<void(const std::string&)> log;
};

struct xtest_report
{
    std::string stored; // the stamp found
    std::string target; // the stamp written; empty when none was
    bool upgraded = false;
    std::vector<std::string> notes;
};

xtest_report xtest(xbase::session& s, const xtest_context& context);

// Writes `version` into version.dbf's record, opening it when needed, then closes all
// tables of `s`. Returns true.
bool setversion(xbase::session& s, std::string_view version,
                const std::filesystem::path& data_folder = {});
// The trimmed stamp; closes all tables of `s` before returning.
std::string getversion(xbase::session& s, const std::filesystem::path& data_folder = {});

} // namespace tarnok

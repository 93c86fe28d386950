#pragma once
// `imp_kramel`: the ERP link's article import. It fetches the article files ("*.txt") and
// the own exchange files ("*.xml") from the customer's FTP server, removes every
// calculation set from 10 up and rebuilds them from the article lines: a set per ERP set
// code and region, headings from the display groups, tariffs, work packages and their
// build-up. The exchange files are imported afterwards in batch. Sets 0 to 9 stay as they
// are.

#include "imports/import_env.h"
#include "platform/net/http.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tarnok {

struct kramel_settings
{
    std::string host; // sap_ftpadres: "host" or "host:port"
    std::string user, password;
    // The protected password did not unprotect under this account's key.
    bool password_unreadable = false;
    std::string article_folder;  // sap_ftpdir
    std::string exchange_folder; // xml_ftpdir; empty: no second visit
    std::filesystem::path local_folder; // sap_ftpdoel
    std::filesystem::path calculatordirectory;
    net::options net;
    bool require_tls = true; // sap_ftptls
};

extern const char* const kramel_unreadable_password; // "Het FTP-wachtwoord kan ..."

// The rebuild from lines already fetched (the data blocks of the article files) and the
// ignore list's codes; the element, build-up and set tables are held exclusively by the
// caller. Returns the closing note ("" when every line found its place).
struct kramel_counts
{
    long packages_without_set = 0; // package lines whose pair has no tariff lines
    long beyond_99 = 0;            // lines of pairs past set 99
};
kramel_counts kramel_rebuild(const import_env& env, const std::vector<std::string>& lines,
                             const std::set<std::string>& ignore, bool script);

// True when `lines` hold at least one line inside a BEGIN/END block.
bool kramel_has_data(const std::vector<std::string>& lines);

void imp_kramel(const import_env& env, const kramel_settings& settings, bool script = false);

} // namespace tarnok

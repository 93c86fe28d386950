#pragma once
// `exp_kramel`: the ERP link's estimate export. It checks the estimate's calculation lines,
// writes the SAP file ("vocaoperationeel<network>.txt") and the versioned BW file
// ("<network>_<version>.csv"), both in code page 1252 with CR LF, and stores them on the
// customer's FTP server. A BW file sent raises the version in the network record
// ("03000026").

#include "platform/net/http.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnok {

class backup_host;
class master_data;

struct kramel_export_settings
{
    std::string host, user, password; // sap_ftpadres, sap_ftpgebruiker, sap_ftpwachtwoord
    bool password_unreadable = false;
    std::string sap_folder, bw_folder; // sap_ftpdir, bw_ftpdir: the file name follows directly
    std::filesystem::path temp_folder;
    master_data* data = nullptr; // oapp.data: free lines are those it does not find
    net::options net;
    bool require_tls = true; // sap_ftptls
    // `frmmemo` with the check log; none: not shown.
    std::function<void(const std::string& log)> memo;
    // `frmkramelexport` with the stored version: 0, 1 (BW), 2 (SAP) or 3 (both).
    std::function<int(int stored_version)> choose;
};

extern const char* const kramel_bad_network; // "Het netwerknummer bevat tekens die ..."

void exp_kramel(backup_host& window, const kramel_export_settings& settings);

} // namespace tarnok

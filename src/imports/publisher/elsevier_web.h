#pragma once
// `imp_elsevierweb`: the publisher's cost data over the internet. It logs in, asks the
// maker's service for the account's products, downloads and unpacks the product archive
// in the temp folder and reads the products' files into one calculation set as the
// medium's reader does; at the end it offers to take the dots out of the numbers.

#include "imports/import_env.h"
#include "platform/net/http.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tarnok {

struct elsevierweb_settings
{
    std::string webservice;     // `reedwebservice`: the service's WSDL
    std::string name, password; // `reedname`, `reedpassword`
    // `frmdrawinloggen` with (name, password, caption).
    std::function<std::string(const std::string&, const std::string&, const std::string&)> log_in;
    // Keeps an accepted account in the settings and the user's settings.
    std::function<void(const std::string&, const std::string&)> store_account;
    // The proxy and CA of the service call and the download.
    std::function<net::options()> request_options;
    std::filesystem::path temp_folder; // Reed.rar and the work folder Reed
};

// "<product> inlezen".
std::string elsevierweb_title();

// False when it ended before changing the set (log-in cancelled or an error).
bool imp_elsevierweb(const import_env& env, const elsevierweb_settings& web, double set);

} // namespace tarnok

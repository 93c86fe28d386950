#pragma once
// The INI text as the settings dialog shows it: the proxy password of section
// `registratie`, the FTP password of section `sap` and the relay's of section `mail` masked,
// and put back unchanged when the mask was not edited. An FTP or relay password typed in the
// clear is written protected.

#include <string>
#include <string_view>

namespace tarnok {

inline constexpr std::string_view ini_password_mask = "********";

// The text with the values of `proxypassword` in section `registratie`,
// `sap_ftpwachtwoord` in section `sap` and `smtp_wachtwoord` in section `mail` (any case)
// masked.
std::string mask_ini_password(const std::string& text);
// The edited text with a still-masked value replaced by the one of `original`.
std::string unmask_ini_password(const std::string& edited, const std::string& original);

} // namespace tarnok

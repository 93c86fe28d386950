#pragma once
// Protected storage of credentials: values encrypted with AES-256-GCM under a key that is made
// once per installation and kept, owner-only, in the user's configuration folder.

#include "platform/crypto/error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace crypto {

// $XDG_CONFIG_HOME/tarnokv8/key, or ~/.config/tarnokv8/key.
std::filesystem::path default_key_file();

// True when the text has the form protect() gives; a clear value stored by an earlier
// installation answers false. It may still fail to unprotect (changed, or another key).
bool is_protected(std::string_view text);

// The value encrypted under a fresh random nonce, as printable text ("enc1:" and base64).
// Makes the key file (0600) when there is none. Throws crypto::error when the key file cannot
// be made or read, is not the user's own, or can be read or written by others.
std::string protect(std::string_view plain,
                    const std::filesystem::path& key_file = default_key_file());

// The plain value back; nullopt when the text is not protected, has been changed, or was made
// under another key (another user or machine, or no key file yet). Throws crypto::error for a
// key file that exists but cannot be used, as protect() does.
std::optional<std::string> unprotect(std::string_view text,
                                     const std::filesystem::path& key_file = default_key_file());

} // namespace crypto

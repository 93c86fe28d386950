#pragma once
// The check of a detached signature: a file, its signature in a file beside it, and the
// signer's public key (PEM). RSA and EC keys sign the SHA-256 digest; Ed25519 keys sign
// the bytes themselves.

#include <filesystem>

namespace crypto {

// True only when all three can be read and the signature is the key's over the file's
// bytes as they are; every failure is false.
bool verify_detached(const std::filesystem::path& file, const std::filesystem::path& signature,
                     const std::filesystem::path& public_key);

} // namespace crypto

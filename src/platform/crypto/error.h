#pragma once
// The crypto layer's exception: a key file that cannot be made, read or trusted, or a failing
// OpenSSL call. Never carries a key or a plain value.

#include "platform/base/runtime_error.h"

namespace crypto {

class error : public tarnok::runtime_error
{
public:
    // The number is the engine's `err_access_denied` (1705): callers treat it like an
    // unreadable file.
    explicit error(std::string message) : tarnok::runtime_error(1705, std::move(message), "crypto")
    {
    }
};

} // namespace crypto

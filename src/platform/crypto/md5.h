#pragma once
// MD5 digests as the program compares them: 32 lower-case hexadecimal digits.

#include <string>
#include <string_view>

namespace crypto {

// The MD5 digest of the bytes, in lower-case hex. Throws crypto::error when OpenSSL fails.
std::string md5_hex(std::string_view bytes);

} // namespace crypto

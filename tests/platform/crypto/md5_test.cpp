#include "platform/crypto/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct md5_case
{
    std::string input;
    std::string digest;
};

// The test suite of RFC 1321, appendix A.5.
const md5_case rfc1321_cases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(md5_hex, matches_rfc1321_test_suite)
{
    for (const auto& c : rfc1321_cases)
        EXPECT_EQ(crypto::md5_hex(c.input), c.digest) << "input \"" << c.input << "\"";
}

TEST(md5_hex, hashes_embedded_nul_bytes)
{
    using namespace std::string_literals;
    EXPECT_NE(crypto::md5_hex("a\0b"s), crypto::md5_hex("ab"));
    EXPECT_EQ(crypto::md5_hex("a\0b"s), "70350f6027bce3713f6b76473084309b");
}

} // namespace

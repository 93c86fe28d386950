/*
 * Reads the file and its signature whole into memory, loads the key through OpenSSL and checks the
 * signature in one call. The key and the digest context sit in unique_ptrs with the deleters
 * below, so an early return frees them too. Nothing is kept between calls.
 */
#include "platform/crypto/signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace crypto {

namespace {

std::optional<std::string> read_all(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct key_deleter
{
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct context_deleter
{
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::unique_ptr<EVP_PKEY, key_deleter> read_public_key(const std::filesystem::path& p)
{
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return nullptr;
    EVP_PKEY* key = PEM_read_PUBKEY(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    // The key is null when the PEM text does not parse; a unique_ptr skips its deleter on null.
    return std::unique_ptr<EVP_PKEY, key_deleter>(key);
}

} // namespace

bool verify_detached(const std::filesystem::path& file, const std::filesystem::path& signature,
                     const std::filesystem::path& public_key)
{
    const std::optional<std::string> data = read_all(file), sig = read_all(signature);
    auto key = read_public_key(public_key);
    // An empty file goes on to the check, since its zero bytes can be signed; an empty signature
    // is refused here.
    if (!data || !sig || sig->empty() || !key) return false;
    std::unique_ptr<EVP_MD_CTX, context_deleter> ctx(EVP_MD_CTX_new());
    const bool raw = EVP_PKEY_get_id(key.get()) == EVP_PKEY_ED25519;
    // Ed25519 hashes inside its own algorithm, and OpenSSL refuses a digest named for it, hence
    // the null.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, raw ? nullptr : EVP_sha256(), nullptr,
                                     key.get()) != 1)
        return false;
    // The call gives 1 for a match, 0 for a mismatch and possibly a negative number for an error,
    // so a plain truth test would accept errors.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()),
                            sig->size(), reinterpret_cast<const unsigned char*>(data->data()),
                            data->size()) == 1;
}

} // namespace crypto

#include "platform/crypto/protect.h"
#include "platform/base/config_folder.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crypto {

namespace {

constexpr std::string_view prefix = "enc1:";
// Binds the ciphertext to the format version, so a later format cannot be fed to this one.
constexpr std::string_view associated_data = "enc1";
constexpr std::size_t key_size = 32;
constexpr std::size_t nonce_size = 12;
constexpr std::size_t tag_size = 16;
// Far above any credential; keeps the lengths inside OpenSSL's int arguments.
constexpr std::size_t max_plain_size = 1 << 24;

// Wiped when it goes out of scope, so the key does not linger on the stack or heap.
struct key_bytes
{
    std::array<unsigned char, key_size> bytes{};
    ~key_bytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct fd_closer
{
    int fd;
    ~fd_closer()
    {
        if (fd >= 0) ::close(fd);
    }
};

using cipher_ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

cipher_ctx new_ctx()
{
    cipher_ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw error("cannot allocate a cipher context");
    return ctx;
}

std::string errno_text()
{
    return std::strerror(errno);
}

std::string base64_encode(const unsigned char* data, std::size_t size)
{
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data,
                            static_cast<int>(size));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// EVP_DecodeBlock skips blanks and keeps the padding as zero bytes, so the text is checked
// here and the padding taken off the result.
std::optional<std::string> base64_decode(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c == '=' && i + 2 >= text.size())
            ++padding;
        else if (padding > 0 || !(alnum || c == '+' || c == '/'))
            return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// Opens and checks the key file; false when it does not exist.
bool read_key(const std::filesystem::path& file, key_bytes& key)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        throw error("cannot open the key file " + file.string() + ": " + errno_text());
    }
    fd_closer closer{fd};
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        throw error("cannot read the key file " + file.string() + ": " + errno_text());
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        throw error("the key file " + file.string() + " is not a file of this user; refused");
    if ((st.st_mode & 077) != 0)
        throw error("the key file " + file.string() +
                    " can be used by other users; refused (allow only its owner: chmod 600)");
    if (st.st_size != static_cast<off_t>(key_size))
        throw error("the key file " + file.string() + " is damaged (wrong size)");
    std::size_t got = 0;
    while (got < key_size) {
        ssize_t n = ::read(fd, key.bytes.data() + got, key_size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw error("cannot read the key file " + file.string());
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a new key under a temporary name and links it into place, so that a reader never
// sees half a key and two programs starting at once end up with the same one.
void create_key(const std::filesystem::path& file)
{
    std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw error("cannot make the folder " + folder.string() + ": " + errno_text());
    }
    std::string temp = (folder / ".key.XXXXXX").string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw error("cannot make the key file in " + folder.string() + ": " + errno_text());
    fd_closer closer{fd};
    struct unlink_temp
    {
        const std::string& name;
        ~unlink_temp() { ::unlink(name.c_str()); }
    } cleanup{temp};

    key_bytes key;
    if (RAND_bytes(key.bytes.data(), static_cast<int>(key_size)) != 1)
        throw error("the random generator cannot make a key");
    if (::fchmod(fd, 0600) != 0 ||
        ::write(fd, key.bytes.data(), key_size) != static_cast<ssize_t>(key_size) ||
        ::fsync(fd) != 0)
        throw error("cannot write the key file " + file.string() + ": " + errno_text());
    if (::link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST)
        throw error("cannot make the key file " + file.string() + ": " + errno_text());
}

void load_or_create_key(const std::filesystem::path& file, key_bytes& key)
{
    if (read_key(file, key)) return;
    create_key(file);
    if (!read_key(file, key))
        throw error("the key file " + file.string() + " disappeared after it was made");
}

} // namespace

std::filesystem::path default_key_file()
{
    return tarnok::config_folder() / "key";
}

bool is_protected(std::string_view text)
{
    return text.starts_with(prefix) && text.size() > prefix.size();
}

std::string protect(std::string_view plain, const std::filesystem::path& key_file)
{
    if (plain.size() > max_plain_size) throw error("the value is too long to protect");
    key_bytes key;
    load_or_create_key(key_file, key);

    std::string sealed(nonce_size + plain.size() + tag_size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    if (RAND_bytes(out, static_cast<int>(nonce_size)) != 1)
        throw error("the random generator cannot make a nonce");

    cipher_ctx ctx = new_ctx();
    int n = 0;
    int total = 0;
    bool ok =
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), out) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &n,
                          reinterpret_cast<const unsigned char*>(associated_data.data()),
                          static_cast<int>(associated_data.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), out + nonce_size, &n,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) == 1;
    total = n;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), out + nonce_size + total, &n) == 1;
    total += n;
    ok = ok && static_cast<std::size_t>(total) == plain.size() &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag_size),
                             out + nonce_size + plain.size()) == 1;
    if (!ok) throw error("AES-GCM encryption failed");
    return std::string(prefix) + base64_encode(out, sealed.size());
}

std::optional<std::string> unprotect(std::string_view text, const std::filesystem::path& key_file)
{
    if (!is_protected(text)) return std::nullopt;
    std::optional<std::string> sealed = base64_decode(text.substr(prefix.size()));
    if (!sealed || sealed->size() < nonce_size + tag_size ||
        sealed->size() - nonce_size - tag_size > max_plain_size)
        return std::nullopt;
    key_bytes key;
    if (!read_key(key_file, key)) return std::nullopt;

    const auto* in = reinterpret_cast<const unsigned char*>(sealed->data());
    std::size_t size = sealed->size() - nonce_size - tag_size;
    std::string plain(size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // The tag is passed as non-const by the OpenSSL interface; copy it rather than cast.
    std::array<unsigned char, tag_size> tag{};
    std::memcpy(tag.data(), in + nonce_size + size, tag_size);

    cipher_ctx ctx = new_ctx();
    int n = 0;
    bool ok =
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), in) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &n,
                          reinterpret_cast<const unsigned char*>(associated_data.data()),
                          static_cast<int>(associated_data.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), out, &n, in + nonce_size, static_cast<int>(size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag_size),
                            tag.data()) == 1;
    int total = n;
    // Final fails when the tag does not match: changed text or another key.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), out + total, &n) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

} // namespace crypto

#include "platform/access/jet4_header.h"

#include "platform/access/jet4_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace jet4 {

namespace {

constexpr std::size_t page_size = 4096;
constexpr std::size_t hidden_at = 0x18, hidden_size = 128;
constexpr std::size_t code_page_at = 0x3c, password_at = 0x42,
                      password_size = 2 * most_password_characters, sort_order_at = 0x6e,
                      created_at = 0x72;
constexpr char signature[] = "Standard Jet DB";

// The RC4 stream under the page's middle; its key is the format's, the same in every file.
std::array<unsigned char, hidden_size> key_stream()
{
    const std::array<unsigned char, 4> key = {0xc7, 0xda, 0x39, 0x6b};
    std::array<unsigned char, 256> s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<unsigned char>(i);
    for (std::size_t i = 0, j = 0; i < s.size(); ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xff;
        std::swap(s[i], s[j]);
    }
    std::array<unsigned char, hidden_size> out{};
    for (std::size_t n = 0, i = 0, j = 0; n < out.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        out[n] = s[(s[i] + s[j]) & 0xff];
    }
    return out;
}

// The page's middle shown or hidden again: the same XOR both ways.
void toggle_hidden(std::string& page)
{
    const auto stream = key_stream();
    for (std::size_t i = 0; i < hidden_size; ++i)
        page[hidden_at + i] = static_cast<char>(page[hidden_at + i] ^ stream[i]);
}

// The whole days of the creation date, four bytes repeated over the password.
std::array<unsigned char, 4> password_mask(double created)
{
    const double whole = std::floor(created);
    const auto days = static_cast<std::uint32_t>(
        whole >= INT32_MIN && whole <= INT32_MAX ? static_cast<std::int32_t>(whole) : 0);
    return {static_cast<unsigned char>(days), static_cast<unsigned char>(days >> 8),
            static_cast<unsigned char>(days >> 16), static_cast<unsigned char>(days >> 24)};
}

void toggle_password(std::string& page, double created)
{
    const auto mask = password_mask(created);
    for (std::size_t i = 0; i < password_size; ++i)
        page[password_at + i] = static_cast<char>(page[password_at + i] ^ mask[i % 4]);
}

void put16(std::string& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

std::uint32_t get16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

[[noreturn]] void refuse_password()
{
    throw refusal({}, {},
                  "Het wachtwoord van de database past niet in het bestand: het mag ten hoogste " +
                      std::to_string(most_password_characters) +
                      " tekens hebben, zonder tekens buiten het basisvlak van Unicode.");
}

// The password's characters; refused when it is no UTF-8 of the first plane or too long.
std::vector<std::uint32_t> password_characters(const std::string& s)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : 0;
        if (n == 0 || i + n > s.size()) refuse_password();
        std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1fu) : (c & 0x0fu);
        for (std::size_t k = 1; k < n; ++k) {
            const auto f = static_cast<unsigned char>(s[i + k]);
            if ((f & 0xc0) != 0x80) refuse_password();
            cp = (cp << 6) | (f & 0x3fu);
        }
        out.push_back(cp);
        i += n;
    }
    if (out.size() > most_password_characters) refuse_password();
    return out;
}

void append_utf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// The shown password field: UCS-2 up to its first null, or Jet's compressed form (one
// byte a character after FF FE).
std::string password_text(std::string_view field)
{
    std::string out;
    if (field.size() >= 2 && static_cast<unsigned char>(field[0]) == 0xff &&
        static_cast<unsigned char>(field[1]) == 0xfe) {
        for (std::size_t i = 2; i < field.size() && field[i] != 0; ++i)
            append_utf8(out, static_cast<unsigned char>(field[i]));
        return out;
    }
    for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
        const std::uint32_t cp = get16(field, i);
        if (cp == 0) break;
        append_utf8(out, cp);
    }
    return out;
}

} // namespace

std::string header_page(const header& h)
{
    const auto password = password_characters(h.password);
    std::string p(page_size, '\0');
    p[1] = 1; // a database definition page
    std::memcpy(&p[4], signature, sizeof signature);
    p[0x14] = 1; // Jet 4
    put16(p, code_page_at, 1252);
    put16(p, sort_order_at, 0x0409); // general
    for (std::size_t i = 0; i < password.size(); ++i)
        put16(p, password_at + 2 * i, password[i]);
    toggle_password(p, h.created);
    std::memcpy(&p[created_at], &h.created, sizeof h.created);
    toggle_hidden(p);
    return p;
}

std::optional<header> read_header(std::string_view first_page)
{
    if (first_page.size() < hidden_at + hidden_size ||
        first_page.substr(4, sizeof signature) != std::string_view(signature, sizeof signature) ||
        first_page[0x14] != 1)
        return std::nullopt;
    std::string p(first_page.substr(0, hidden_at + hidden_size));
    toggle_hidden(p);
    header h;
    std::memcpy(&h.created, &p[created_at], sizeof h.created);
    if (!std::isfinite(h.created)) h.created = 0;
    toggle_password(p, h.created);
    h.password = password_text(std::string_view(p).substr(password_at, password_size));
    return h;
}

std::optional<header> read_header(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string page(hidden_at + hidden_size, '\0');
    if (!in.read(page.data(), static_cast<std::streamsize>(page.size()))) return std::nullopt;
    return read_header(std::string_view(page));
}

} // namespace jet4

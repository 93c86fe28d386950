#include "platform/net/ftp.h"

#include "platform/net/detail/transfer.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace net {

namespace fs = std::filesystem;

namespace {

std::string escaped(std::string_view segment)
{
    std::string out;
    static const char* const hex = "0123456789ABCDEF";
    for (const char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || std::strchr("-._~", ch)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string trimmed_folder(std::string_view folder)
{
    while (!folder.empty() && (folder.front() == '/' || folder.front() == '\\'))
        folder.remove_prefix(1);
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.remove_suffix(1);
    return std::string(folder);
}

size_t from_file(char* data, size_t size, size_t count, void* p)
{
    return std::fread(data, size, count, static_cast<std::FILE*>(p)) * size;
}

struct file_closer
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

} // namespace

bool matches_mask(std::string_view name, std::string_view mask)
{
    std::size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && same(mask[m], name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

ftp_client::ftp_client(options o, bool require_tls)
    : options_(std::move(o)), require_tls_(require_tls)
{
}

std::string ftp_client::url_of(std::string_view path, bool folder) const
{
    std::string url = "ftp://" + host_ + "/";
    const auto add = [&url](std::string_view p) {
        std::size_t at = 0;
        while (at <= p.size()) {
            const std::size_t end = std::min(p.find('/', at), p.size());
            if (end > at) url += escaped(p.substr(at, end - at)) + "/";
            at = end + 1;
        }
    };
    add(folder_);
    add(path);
    if (!folder && url.back() == '/') url.pop_back();
    return url;
}

bool ftp_client::fail(int code, std::string message)
{
    code_ = code;
    message_ = std::move(message);
    return false;
}

namespace {

// A transfer of the session: the log-in through libcurl's own options, over TLS (or, when
// the caller allows, plain where the server offers no TLS).
struct session_transfer
{
    session_transfer(const std::string& url, const options& o, const std::string& user,
                     const std::string& password, bool require_tls)
        : t(url, o, "ftp")
    {
        CURL* c = t.get();
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
        // Anything between program and server can strip the offer of TLS: only required
        // TLS keeps the password from going in the clear. Required for the control
        // connection that carries it; many servers refuse protected data connections.
        curl_easy_setopt(c, CURLOPT_USE_SSL,
                         static_cast<long>(require_tls ? CURLUSESSL_CONTROL : CURLUSESSL_TRY));
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    }
    // The libcurl code and text of the transfer.
    std::pair<int, std::string> perform()
    {
        const CURLcode code = curl_easy_perform(t.get());
        if (code == CURLE_OK) return {0, {}};
        if (code == CURLE_USE_SSL_FAILED)
            return {static_cast<int>(code),
                    "De FTP-server weigert een beveiligde verbinding (TLS); gebruikersnaam en "
                    "wachtwoord zijn daarom niet verstuurd."};
        return {static_cast<int>(code), curl_easy_strerror(code)};
    }
    detail::transfer t;
};

} // namespace

bool ftp_client::connect(std::string_view host, const std::string& user,
                         const std::string& password)
{
    disconnect();
    if (!detail::plain_host(host)) return fail(CURLE_URL_MALFORMAT, "Geen geldig FTP-adres.");
    detail::global_init();
    host_ = std::string(host);
    if (host_.find(':') == std::string::npos || host_.back() == ']') host_ += ":21";
    user_ = user;
    password_ = password;
    session_transfer s(url_of({}, true), options_, user_, password_, require_tls_);
    curl_easy_setopt(s.t.get(), CURLOPT_NOBODY, 1L);
    const auto [code, message] = s.perform();
    if (code != 0) {
        password_.clear();
        return fail(code, message);
    }
    connected_ = true;
    code_ = 0;
    message_.clear();
    return true;
}

bool ftp_client::change_folder(std::string_view folder)
{
    if (!connected_) return fail(CURLE_COULDNT_CONNECT, "Geen verbinding met de FTP-server.");
    const std::string before = folder_;
    const std::string wanted = trimmed_folder(folder);
    folder_ = folder_.empty() || wanted.empty() ? folder_ + wanted : folder_ + "/" + wanted;
    session_transfer s(url_of({}, true), options_, user_, password_, require_tls_);
    curl_easy_setopt(s.t.get(), CURLOPT_NOBODY, 1L);
    const auto [code, message] = s.perform();
    if (code != 0) {
        folder_ = before;
        return fail(code, message);
    }
    code_ = 0;
    return true;
}

std::optional<std::vector<std::string>> ftp_client::list(std::string_view mask)
{
    if (!connected_) {
        fail(CURLE_COULDNT_CONNECT, "Geen verbinding met de FTP-server.");
        return std::nullopt;
    }
    std::string body;
    detail::sink sink{&body, nullptr, max_listing_bytes};
    session_transfer s(url_of({}, true), options_, user_, password_, require_tls_);
    curl_easy_setopt(s.t.get(), CURLOPT_DIRLISTONLY, 1L);
    detail::bound_answer(s.t, sink);
    const auto [code, message] = s.perform();
    if (sink.over) {
        fail(CURLE_FILESIZE_EXCEEDED, "De lijst van bestanden op de FTP-server is groter dan " +
                                          std::to_string(max_listing_bytes >> 20) + " MB.");
        return std::nullopt;
    }
    if (code != 0) {
        fail(code, message);
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        std::string name = body.substr(at, end - at);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (!name.empty() && matches_mask(name, mask)) names.push_back(std::move(name));
        at = end + 1;
    }
    code_ = names.empty() ? no_match : 0;
    message_ = names.empty() ? "Geen bestanden gevonden." : "";
    return names;
}

bool ftp_client::fetch(std::string_view name, const fs::path& target, std::uint64_t max_bytes)
{
    if (!connected_) return fail(CURLE_COULDNT_CONNECT, "Geen verbinding met de FTP-server.");
    const fs::path part = fs::path(target).concat(".~part");
    bool written = false;
    std::pair<int, std::string> result;
    detail::sink sink{nullptr, nullptr, max_bytes};
    {
        file_ptr out(std::fopen(part.c_str(), "wb"));
        if (!out) return fail(CURLE_WRITE_ERROR, "Het bestand kan niet geschreven worden.");
        sink.file = out.get();
        // A name is one path segment here: a slash in it is sent as part of the name.
        session_transfer s(url_of({}, true) + escaped(name), options_, user_, password_,
                           require_tls_);
        detail::bound_answer(s.t, sink);
        result = s.perform();
        written = std::fflush(out.get()) == 0;
    }
    std::error_code ec;
    if (result.first == 0 && written) fs::rename(part, target, ec);
    if (result.first != 0 || !written || ec) {
        fs::remove(part, ec);
        if (sink.over || result.first == CURLE_FILESIZE_EXCEEDED)
            return fail(CURLE_FILESIZE_EXCEEDED,
                        "Het bestand " + std::string(name) + " op de FTP-server is groter dan " +
                            std::to_string(max_bytes) + " bytes en is niet opgehaald.");
        if (result.first != 0) return fail(result.first, result.second);
        return fail(CURLE_WRITE_ERROR, "Het bestand kan niet geschreven worden.");
    }
    code_ = 0;
    message_.clear();
    return true;
}

bool ftp_client::store(const fs::path& local, std::string_view remote_path)
{
    if (!connected_) return fail(CURLE_COULDNT_CONNECT, "Geen verbinding met de FTP-server.");
    file_ptr in(std::fopen(local.c_str(), "rb"));
    if (!in) return fail(CURLE_READ_ERROR, "Het bestand kan niet gelezen worden.");
    std::error_code ec;
    const auto size = fs::file_size(local, ec);
    const std::string saved = folder_;
    folder_.clear();
    session_transfer s(url_of(remote_path, false), options_, user_, password_, require_tls_);
    folder_ = saved;
    curl_easy_setopt(s.t.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(s.t.get(), CURLOPT_READFUNCTION, from_file);
    curl_easy_setopt(s.t.get(), CURLOPT_READDATA, in.get());
    if (!ec) curl_easy_setopt(s.t.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    const auto [code, message] = s.perform();
    if (code != 0) return fail(code, message);
    code_ = 0;
    message_.clear();
    return true;
}

void ftp_client::disconnect()
{
    connected_ = false;
    password_.clear();
    folder_.clear();
}

} // namespace net

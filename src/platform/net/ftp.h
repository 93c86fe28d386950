#pragma once
// An FTP client over libcurl, with the operations of a simple session: log in, change
// folder, list names by a mask, fetch, store. The log-in goes only over TLS (the server's
// certificate checked like any other peer's) unless the caller allows a server without it.
// Credentials go to libcurl as such: never into an address, a message or a log.

#include "platform/net/http.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class ftp_client
{
public:
    // The code a listing leaves when no name matched its mask.
    static constexpr int no_match = 18;
    // The most a listing may bring: far past the names of any folder a program exchanges
    // files through.
    static constexpr std::uint64_t max_listing_bytes = std::uint64_t(16) << 20;

    // `require_tls` false: plain FTP where the server will not protect the log-in, TLS
    // still where it does.
    explicit ftp_client(options o = {}, bool require_tls = true);

    // `host` is "host" or "host:port" (port 21 by default). True when the server accepted
    // the log-in.
    bool connect(std::string_view host, const std::string& user, const std::string& password);
    // A folder below the log-in folder ("a/b", with or without slashes around it).
    bool change_folder(std::string_view folder);
    // The names of the current folder that match `mask` ("*.txt"; "*" and "?" match case-blind),
    // in the server's order; nullopt when the listing failed or passed `max_listing_bytes`.
    // No match: an empty list and last_error_code() no_match.
    std::optional<std::vector<std::string>> list(std::string_view mask);
    // Fetches `name` of the current folder to `target`: under a temporary name beside it
    // first, then renamed over any file of that name. A failure, a file of more than
    // `max_bytes` among them, leaves `target` as it was and nothing beside it.
    bool fetch(std::string_view name, const std::filesystem::path& target,
               std::uint64_t max_bytes);
    // Stores `local` under `remote_path`, relative to the log-in folder.
    bool store(const std::filesystem::path& local, std::string_view remote_path);
    void disconnect();

    bool connected() const noexcept { return connected_; }
    int last_error_code() const noexcept { return code_; }
    const std::string& last_error() const noexcept { return message_; }

private:
    std::string url_of(std::string_view path, bool folder) const;
    bool fail(int code, std::string message);

    options options_;
    bool require_tls_ = true;
    std::string host_, user_, password_;
    std::string folder_; // below the log-in folder, without slashes around it
    bool connected_ = false;
    int code_ = 0;
    std::string message_;
};

// True when `name` matches `mask` ("*" any run, "?" one character), case-blind.
bool matches_mask(std::string_view name, std::string_view mask);

} // namespace net

#pragma once
// HTTP(S) over libcurl: GET, POST and downloads with progress. Every transfer checks the
// peer's certificate and host name against the system's CA store (or a CA file given),
// speaks only http and https, and reports failures as values. A GET follows redirects (from
// https only to https, credentials never to another host); a POST follows none, as its body
// may carry a user's name and password.
// Proxy credentials go to libcurl as such: never into an address, a message or a log.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct proxy
{
    std::string address; // "host:port" or "http://host:port"
    std::string user;    // empty: no credentials
    std::string password;
};

struct options
{
    std::filesystem::path ca_file; // trusted CAs instead of the system store; empty: system
    long connect_timeout_ms = 15000;
    long timeout_ms = 60000; // the whole transfer; 0: none
    std::optional<proxy> via;
    // Without `via`: the desktop's proxy settings (http_proxy, https_proxy, no_proxy of the
    // environment) instead of none.
    bool system_proxy = false;
    std::vector<std::string> headers; // "Name: value"
    // The largest answer `get` and `post` collect, and the largest file `download` writes;
    // a larger one, or one whose Content-Length says so, is refused as `too_large`.
    std::uint64_t max_answer = std::uint64_t(64) << 20;
    std::uint64_t max_download = std::uint64_t(4) << 30;
};

enum class failure {
    none,
    bad_address,   // not an http or https address
    no_connection, // the host cannot be resolved or reached
    untrusted,     // the certificate or host name check failed
    timed_out,
    proxy_refused, // the proxy wants other credentials (407)
    cancelled,     // the progress callback said stop
    file,          // the download target cannot be written
    too_large,     // the answer is larger than the bound of `options`
    redirected,    // a POST was answered with a redirect, which it does not follow
    no_tls,        // TLS was required and the server offers none
    other
};

struct response
{
    failure error = failure::none;
    long status = 0;     // the HTTP status when an answer came
    std::string body;    // empty for downloads
    std::string message; // a description of a failure (no credentials); our own in Dutch

    // An answer with a 2xx status.
    bool ok() const { return error == failure::none && status >= 200 && status < 300; }
};

// True for an address that begins with http:// or https:// (any case).
bool is_web_address(std::string_view url);
bool is_https_address(std::string_view url);

response get(const std::string& url, const options& o = {});
response post(const std::string& url, std::string_view body, std::string_view content_type,
              const options& o = {});

// (bytes received, bytes expected or 0 when unknown); false cancels.
using progress = std::function<bool(std::uint64_t, std::uint64_t)>;
// Writes the answer's body to `target`; a failed or non-2xx transfer leaves no file.
response download(const std::string& url, const std::filesystem::path& target,
                  const progress& on_progress = {}, const options& o = {});

} // namespace net

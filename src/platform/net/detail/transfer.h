#pragma once
// The libcurl transfer that every request of the layer shares: certificate and host
// checks, the protocols allowed, time-outs, proxy and headers. Private to the layer.

#include "platform/net/http.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace net::detail {

inline void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A host name, IPv4 or bracketed IPv6 address with an optional port: nothing that could
// change what the address means.
inline bool plain_host(std::string_view host)
{
    if (host.empty()) return false;
    for (const char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr(".-:[]", c)))
            return false;
    return true;
}

struct easy_deleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct list_deleter
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

inline failure failure_of(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return failure::none;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return failure::bad_address;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return failure::no_connection;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return failure::untrusted;
    case CURLE_OPERATION_TIMEDOUT:
        return failure::timed_out;
    case CURLE_ABORTED_BY_CALLBACK:
        return failure::cancelled;
    case CURLE_WRITE_ERROR:
        return failure::file;
    case CURLE_FILESIZE_EXCEEDED:
        return failure::too_large;
    case CURLE_USE_SSL_FAILED:
        return failure::no_tls;
    default:
        return failure::other;
    }
}

// A transfer set up with the options every request shares.
class transfer
{
public:
    transfer(const std::string& url, const options& o, const char* protocols = "http,https")
        : easy_(curl_easy_init())
    {
        CURL* c = easy_.get();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
        // What came over https never goes on in the clear.
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR,
                         is_https_address(url) ? "https" : "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_);
        if (!o.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, o.ca_file.c_str());
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, o.connect_timeout_ms);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, o.timeout_ms);
        if (o.via && !o.via->address.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXY, o.via->address.c_str());
            // The tunnel to an https address passes the same checks; the proxy's own
            // certificate (an https proxy) is checked against the same CAs.
            if (!o.ca_file.empty()) curl_easy_setopt(c, CURLOPT_PROXY_CAINFO, o.ca_file.c_str());
            if (!o.via->user.empty()) {
                curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, o.via->user.c_str());
                curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, o.via->password.c_str());
                curl_easy_setopt(c, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
            }
        } else if (!o.system_proxy) {
            curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy from the environment
        }
        for (const std::string& h : o.headers)
            headers_.reset(curl_slist_append(headers_.release(), h.c_str()));
        if (headers_) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers_.get());
    }

    CURL* get() const { return easy_.get(); }

    response perform()
    {
        response r;
        const CURLcode code = curl_easy_perform(easy_.get());
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &r.status);
        r.error = failure_of(code);
        if (code != CURLE_OK) r.message = error_[0] ? error_ : curl_easy_strerror(code);
        long proxy_status = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_HTTP_CONNECTCODE, &proxy_status);
        if (r.status == 407 || proxy_status == 407) r.error = failure::proxy_refused;
        return r;
    }

private:
    std::unique_ptr<CURL, easy_deleter> easy_;
    std::unique_ptr<curl_slist, list_deleter> headers_;
    char error_[CURL_ERROR_SIZE] = {};
};

// Where an answer goes, and how much of it may come.
struct sink
{
    std::string* body = nullptr;
    std::FILE* file = nullptr;
    std::uint64_t bound = 0, received = 0;
    bool over = false;
};

inline size_t to_sink(char* data, size_t size, size_t count, void* out)
{
    auto& s = *static_cast<sink*>(out);
    const std::size_t n = size * count;
    s.received += n;
    if (s.received > s.bound) {
        s.over = true;
        return 0;
    }
    if (s.body) {
        s.body->append(data, n);
        return n;
    }
    return std::fwrite(data, 1, n, s.file);
}

inline void bound_answer(const transfer& t, sink& s)
{
    curl_easy_setopt(t.get(), CURLOPT_WRITEFUNCTION, to_sink);
    curl_easy_setopt(t.get(), CURLOPT_WRITEDATA, &s);
    // A Content-Length past the bound is refused before any of the body comes.
    curl_easy_setopt(t.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.bound));
}

} // namespace net::detail

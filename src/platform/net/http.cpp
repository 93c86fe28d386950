#include "platform/net/http.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

namespace net {

namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct easy_deleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct list_deleter
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

failure failure_of(CURLcode code)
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
    default:
        return failure::other;
    }
}

size_t to_string(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

size_t to_file(char* data, size_t size, size_t count, void* out)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(out)) * size;
}

int on_transfer(void* p, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto& f = *static_cast<const progress*>(p);
    return f(static_cast<std::uint64_t>(now), static_cast<std::uint64_t>(total)) ? 0 : 1;
}

// A transfer set up with the options every request shares.
class transfer
{
public:
    transfer(const std::string& url, const options& o) : easy_(curl_easy_init())
    {
        CURL* c = easy_.get();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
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

response refused_address()
{
    response r;
    r.error = failure::bad_address;
    r.message = "not an http or https address";
    return r;
}

} // namespace

bool is_web_address(std::string_view url)
{
    return starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
}

bool is_https_address(std::string_view url)
{
    return starts_with_nocase(url, "https://");
}

response get(const std::string& url, const options& o)
{
    if (!is_web_address(url)) return refused_address();
    global_init();
    transfer t(url, o);
    std::string body;
    curl_easy_setopt(t.get(), CURLOPT_WRITEFUNCTION, to_string);
    curl_easy_setopt(t.get(), CURLOPT_WRITEDATA, &body);
    response r = t.perform();
    r.body = std::move(body);
    return r;
}

response post(const std::string& url, std::string_view body, std::string_view content_type,
              const options& o)
{
    if (!is_web_address(url)) return refused_address();
    global_init();
    options with_type = o;
    with_type.headers.push_back("Content-Type: " + std::string(content_type));
    transfer t(url, with_type);
    std::string answer;
    curl_easy_setopt(t.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(t.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(t.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(t.get(), CURLOPT_WRITEFUNCTION, to_string);
    curl_easy_setopt(t.get(), CURLOPT_WRITEDATA, &answer);
    response r = t.perform();
    r.body = std::move(answer);
    return r;
}

response download(const std::string& url, const std::filesystem::path& target,
                  const progress& on_progress, const options& o)
{
    if (!is_web_address(url)) return refused_address();
    global_init();
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) {
        response r;
        r.error = failure::file;
        r.message = "the file cannot be written";
        return r;
    }
    transfer t(url, o);
    curl_easy_setopt(t.get(), CURLOPT_WRITEFUNCTION, to_file);
    curl_easy_setopt(t.get(), CURLOPT_WRITEDATA, file);
    curl_easy_setopt(t.get(), CURLOPT_FAILONERROR, 1L);
    if (on_progress) {
        curl_easy_setopt(t.get(), CURLOPT_XFERINFOFUNCTION, on_transfer);
        curl_easy_setopt(t.get(), CURLOPT_XFERINFODATA, &on_progress);
        curl_easy_setopt(t.get(), CURLOPT_NOPROGRESS, 0L);
    }
    response r = t.perform();
    const bool closed = std::fclose(file) == 0;
    if (r.ok() && !closed) r.error = failure::file;
    if (!r.ok()) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
    }
    return r;
}

} // namespace net

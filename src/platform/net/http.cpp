/*
 * Runs GET, POST and download requests over libcurl and reports the outcome as a `response`. Each
 * request checks the scheme first, then sets up a `transfer` with a `sink` that receives the
 * answer and holds its bound, and goes through `performed`, which turns an overrun into
 * `too_large`. GET and POST collect into a string that reaches the response only when it stayed
 * within the bound. A download writes to a file, which is removed again unless both the transfer
 * and the closing succeeded.
 */
#include "platform/net/http.h"

#include "platform/net/detail/transfer.h"

#include <cstdio>
#include <system_error>

namespace net {

namespace {

using detail::bound_answer;
using detail::global_init;
using detail::sink;
using detail::transfer;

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

// Rounds up, so a small bound never reads as "0 MB": 1 byte gives 1 MB, 1.5 MB gives 2 MB, and
// exactly 64 << 20 stays 64 MB.
std::string in_megabytes(std::uint64_t bytes)
{
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

response performed(transfer& t, const sink& s)
{
    response r = t.perform();
    // An overrun replaces whatever error the transfer itself came back with, so the caller sees
    // one cause and one message.
    if (s.over || r.error == failure::too_large) {
        r.error = failure::too_large;
        r.message = "Het antwoord van de server is groter dan " + in_megabytes(s.bound) +
                    " en is daarom niet aangenomen.";
    }
    return r;
}

// libcurl aborts the transfer when this returns anything but 0, hence the reversed result. The
// last two counts concern the upload and are ignored.
int on_transfer(void* p, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto& f = *static_cast<const progress*>(p);
    return f(static_cast<std::uint64_t>(now), static_cast<std::uint64_t>(total)) ? 0 : 1;
}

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
    sink s{&body, nullptr, o.max_answer, 0, false};
    bound_answer(t, s);
    response r = performed(t, s);
    if (r.error != failure::too_large) r.body = std::move(body);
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
    // libcurl keeps this pointer and does not copy, so `body` must stay alive until the transfer
    // is done. The size is set apart because a string_view need not end in a nul and may contain
    // some.
    curl_easy_setopt(t.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(t.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // A redirect would carry the body (and the credentials in it) to another address, or
    // turn the request into a GET there.
    curl_easy_setopt(t.get(), CURLOPT_FOLLOWLOCATION, 0L);
    sink s{&answer, nullptr, o.max_answer, 0, false};
    bound_answer(t, s);
    response r = performed(t, s);
    // With following switched off a 302 arrives as an ordinary answer without an error, so it is
    // made a failure here.
    if (r.error == failure::none && r.status >= 300 && r.status < 400) {
        r.error = failure::redirected;
        r.message = "De server stuurt het verzoek door (status " + std::to_string(r.status) +
                    "); een verzoek met gegevens wordt niet doorgestuurd.";
        return r;
    }
    if (r.error != failure::too_large) r.body = std::move(answer);
    return r;
}

response download(const std::string& url, const std::filesystem::path& target,
                  const progress& on_progress, const options& o)
{
    if (!is_web_address(url)) return refused_address();
    global_init();
    // Opening empties an existing file before the request starts, so its old content is gone even
    // when the transfer then fails.
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) {
        response r;
        r.error = failure::file;
        r.message = "the file cannot be written";
        return r;
    }
    transfer t(url, o);
    sink s{nullptr, file, o.max_download, 0, false};
    bound_answer(t, s);
    // Makes a status of 400 or above an error, so the server's error page is not saved as the
    // download.
    curl_easy_setopt(t.get(), CURLOPT_FAILONERROR, 1L);
    if (on_progress) {
        curl_easy_setopt(t.get(), CURLOPT_XFERINFOFUNCTION, on_transfer);
        curl_easy_setopt(t.get(), CURLOPT_XFERINFODATA, &on_progress);
        curl_easy_setopt(t.get(), CURLOPT_NOPROGRESS, 0L);
    }
    response r = performed(t, s);
    // Buffered bytes may reach the disk only at closing, so a full disk can show up here first.
    // The error set below then makes `ok()` false, and the file is removed.
    const bool closed = std::fclose(file) == 0;
    if (r.ok() && !closed) r.error = failure::file;
    if (!r.ok()) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
    }
    return r;
}

} // namespace net

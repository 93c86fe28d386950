/*
 * Sends one message through a mail relay with libcurl and, after a failure, tells which step was
 * refused. libcurl pulls the text through `from_upload`, while `on_debug` follows the exchange and
 * keeps the last command with its reply in a `conversation`. When the transfer is over,
 * `refused_step` turns that command into a Dutch phrase for the result.
 */
#include "platform/net/smtp.h"

#include "platform/net/detail/transfer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace net {

namespace {

// A reading position in a text it does not own; `at` never passes `data.size()`, which keeps the
// subtraction in `from_upload` from wrapping around.
struct upload
{
    std::string_view data;
    std::size_t at = 0;
};

// With 100 bytes left and room for 64 the calls return 64, 36 and then 0; the 0 tells libcurl that
// the text has ended.
size_t from_upload(char* buffer, size_t size, size_t count, void* p)
{
    auto& u = *static_cast<upload*>(p);
    const std::size_t n = std::min(size * count, u.data.size() - u.at);
    std::memcpy(buffer, u.data.data() + u.at, n);
    u.at += n;
    return n;
}

// What the conversation came to: the last command sent and the relay's answer to it.
struct conversation
{
    std::string command, reply;
    bool quit = false;
};

// libcurl passes each piece of its trace with a length and no closing nul. A new command clears
// the reply, so that the two kept always belong together.
int on_debug(CURL*, curl_infotype type, char* data, size_t size, void* p)
{
    auto& c = *static_cast<conversation*>(p);
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // The farewell after a refusal must not hide the refused step.
    if (c.quit || line.rfind("QUIT", 0) == 0) {
        c.quit = true;
        return 0;
    }
    if (type == CURLINFO_HEADER_OUT) {
        // What answers the relay's 334 belongs to the log-in, and is not kept.
        const bool log_in = c.command.rfind("AUTH", 0) == 0 && c.reply.rfind("334", 0) == 0;
        // Keeping "AUTH" as the command lets a second 334 be recognised too, when the log-in takes
        // several rounds.
        c.command = log_in ? "AUTH" : line;
        c.reply.clear();
    } else if (type == CURLINFO_DATA_OUT) {
        // The message text itself comes by here; only the fact that it was being sent is kept.
        c.command = "DATA";
        c.reply.clear();
    } else if (type == CURLINFO_HEADER_IN) {
        // A reply of several lines is joined with spaces: "250-a" and "250 b" become "250-a 250
        // b".
        c.reply += (c.reply.empty() ? "" : " ") + line;
    }
    return 0;
}

std::string refused_step(const std::string& command)
{
    const auto starts = [&](const char* p) { return command.rfind(p, 0) == 0; };
    // Nothing was sent yet, so the conversation ended before the first command.
    if (command.empty()) return "de verbinding";
    if (starts("EHLO") || starts("HELO") || starts("STARTTLS")) return "de begroeting";
    if (starts("AUTH")) return "de aanmelding";
    if (starts("MAIL FROM")) return "de afzender";
    if (starts("RCPT TO:")) {
        // "RCPT TO:" is 8 characters long: "RCPT TO:<x> NOTIFY=NEVER" leaves "<x> NOTIFY=NEVER",
        // then "x> NOTIFY=NEVER", then "x".
        std::string address = command.substr(8);
        if (address.size() >= 2 && address.front() == '<') address = address.substr(1);
        if (const auto end = address.find('>'); end != std::string::npos) address.resize(end);
        return "de geadresseerde " + address;
    }
    return "het bericht";
}

} // namespace

smtp_result send_mail(std::string_view relay, const std::string& from,
                      const std::vector<std::string>& recipients, std::string_view message,
                      const options& o, const smtp_login& login)
{
    smtp_result r;
    if (!detail::plain_host(relay)) {
        r.error = failure::bad_address;
        r.message = "not a relay address";
        return r;
    }
    detail::global_init();
    std::string url = "smtp://" + std::string(relay);
    // A bracketed IPv6 host has colons without having a port: "[::1]" gets ":25", "[::1]:2525"
    // stays as it is.
    if (relay.find(':') == std::string_view::npos || relay.back() == ']') url += ":25";
    // What the transfer's callbacks and list point at outlives it: its clean-up still
    // says QUIT.
    std::unique_ptr<curl_slist, detail::list_deleter> to;
    // Appending returns the head of the list, so ownership is released for the call and taken back
    // from its result.
    for (const std::string& address : recipients)
        to.reset(curl_slist_append(to.release(), ("<" + address + ">").c_str()));
    upload body{message};
    conversation said;
    detail::transfer t(url, o, "smtp");
    CURL* c = t.get();
    const std::string mail_from = "<" + from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mail_from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, to.get());
    // Anything between program and relay can strip the offer of STARTTLS: only required
    // TLS keeps a password from going in the clear.
    const bool log_in = !login.user.empty();
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(log_in ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (log_in) {
        curl_easy_setopt(c, CURLOPT_USERNAME, login.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, login.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, from_upload);
    curl_easy_setopt(c, CURLOPT_READDATA, &body);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, on_debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &said);
    // libcurl calls the debug function only in verbose mode; without this `said` would stay empty
    // and each refusal would read "de verbinding".
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    const response answer = t.perform();
    r.error = answer.error;
    r.message = answer.message;
    r.sent = answer.error == failure::none;
    // In these two cases there is no refused command to name, so `refused` and `reply` stay empty.
    if (!r.sent && answer.error != failure::no_connection && answer.error != failure::no_tls) {
        r.refused = refused_step(said.command);
        r.reply = said.reply;
    }
    return r;
}

} // namespace net

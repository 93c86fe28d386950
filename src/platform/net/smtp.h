#pragma once
// Mail to an SMTP relay over libcurl: one message, STARTTLS whenever the relay offers it
// (its certificate then checked like any other peer's), plain otherwise. With a log-in
// TLS is required: a relay that offers none gets no user name and no password.

#include "platform/net/http.h"

#include <string>
#include <string_view>
#include <vector>

namespace net {

struct smtp_result
{
    bool sent = false;
    failure error = failure::none;
    // The step the relay refused: "de verbinding", "de begroeting", "de aanmelding",
    // "de afzender",
    // "de geadresseerde <address>" or "het bericht"; empty when it did not answer.
    std::string refused;
    std::string reply;   // the relay's last answer ("550 no such user")
    std::string message; // libcurl's description of a failure
};

// The relay's user and password; no log-in when `user` is empty.
struct smtp_login
{
    std::string user, password;
};

// Sends `message` (an RFC 5322 text with CR LF line ends) from `from` to `recipients`
// through `relay` ("host" or "host:port", port 25 by default). The text travels as it
// stands; lines that begin with a point are escaped on the way.
smtp_result send_mail(std::string_view relay, const std::string& from,
                      const std::vector<std::string>& recipients, std::string_view message,
                      const options& o = {}, const smtp_login& login = {});

} // namespace net

#pragma once
// Mail to an SMTP relay over libcurl: one message, no log-in, STARTTLS whenever the relay
// offers it (its certificate then checked like any other peer's), plain otherwise.

#include "platform/net/http.h"

#include <string>
#include <string_view>
#include <vector>

namespace net {

struct smtp_result
{
    bool sent = false;
    failure error = failure::none;
    // The step the relay refused: "de verbinding", "de begroeting", "de afzender",
    // "de geadresseerde <address>" or "het bericht"; empty when it did not answer.
    std::string refused;
    std::string reply;   // the relay's last answer ("550 no such user")
    std::string message; // libcurl's description of a failure
};

// Sends `message` (an RFC 5322 text with CR LF line ends) from `from` to `recipients`
// through `relay` ("host" or "host:port", port 25 by default). The text travels as it
// stands; lines that begin with a point are escaped on the way.
smtp_result send_mail(std::string_view relay, const std::string& from,
                      const std::vector<std::string>& recipients, std::string_view message,
                      const options& o = {});

} // namespace net

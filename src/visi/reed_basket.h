#pragma once
// The publisher's online cost-data library: the address of its page for an account, the
// page's signal that the basket is ready, and the SOAP service that empties and hands
// over the basket. Calls are synchronous; the caller shows the busy pointer.

#include "platform/net/http.h"
#include "platform/net/soap.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

// This program's identifier at the publisher's service, sent with every basket call and
// in the page address.
inline constexpr std::string_view reed_identifier = "ZPRAW";

// `reedurl` + "?username=…&password=…&swh_identifier=ZPRAW", each value percent-encoded;
// empty when `reedurl` is no http or https address.
std::string reed_page_address(std::string_view reedurl, std::string_view name,
                              std::string_view password);

// A completed navigation to an address that holds "basketready=1", in any letter case
// and with blanks anywhere.
bool is_basket_ready(std::string_view address);

class reed_basket
{
public:
    // The service described by the WSDL at `wsdl_url`; nothing when it cannot be read.
    static std::optional<reed_basket> open(const std::string& wsdl_url, const net::options& o);

    // Empties the account's basket; the answer is not used.
    void clearbasket(const std::string& name, const net::options& o) const;
    // The XML of the basket's first node; nothing when the answer is no list of nodes.
    std::optional<std::string> getbasket(const std::string& name, const net::options& o) const;

private:
    explicit reed_basket(net::soap_service s) : service_(std::move(s)) {}
    net::soap_service service_;
};

} // namespace tarnok

/*
 * Builds the address of the basket page, recognises the address that reports a finished basket,
 * and empties or fetches that basket over SOAP. `open` reads the service description first, and
 * the later calls use it.
 */
#include "visi/reed_basket.h"

#include "platform/text/strings.h"

#include <QByteArray>
#include <QUrl>

namespace tarnok {

namespace {

// Keeps a value from breaking the query: "a&b" becomes "a%26b" instead of starting a new
// parameter.
std::string encoded(std::string_view value)
{
    return QUrl::toPercentEncoding(QByteArray(value.data(), static_cast<qsizetype>(value.size())))
        .toStdString();
}

net::soap_parameters basket_parameters(const std::string& name)
{
    return {{"swh_identifier", std::string(reed_identifier)}, {"username", name}};
}

} // namespace

// Gives an empty string for anything but http or https, in upper or lower case. The "?" is always
// added, so `reedurl` must have no query of its own.
std::string reed_page_address(std::string_view reedurl, std::string_view name,
                              std::string_view password)
{
    const std::string lower = text::lower(reedurl);
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) return {};
    return std::string(reedurl) + "?username=" + encoded(name) + "&password=" + encoded(password) +
           "&swh_identifier=" + std::string(reed_identifier);
}

bool is_basket_ready(std::string_view address)
{
    std::string s = text::lower(address);
    // With blanks gone and case lowered, "BasketReady = 1" matches too.
    std::erase(s, ' ');
    return s.find("basketready=1") != std::string::npos;
}

std::optional<reed_basket> reed_basket::open(const std::string& wsdl_url, const net::options& o)
{
    const net::response wsdl = net::get(wsdl_url, o);
    if (!wsdl.ok()) return std::nullopt;
    auto service = net::read_wsdl(wsdl.body);
    if (!service) return std::nullopt;
    return reed_basket(std::move(*service));
}

// The answer is dropped, so a failed call goes unreported.
void reed_basket::clearbasket(const std::string& name, const net::options& o) const
{
    net::soap_call(service_, "clearbasket", basket_parameters(name), o);
}

std::optional<std::string> reed_basket::getbasket(const std::string& name,
                                                  const net::options& o) const
{
    const net::soap_answer a = net::soap_call(service_, "getbasket", basket_parameters(name), o);
    if (!a.result || a.elements.empty()) return std::nullopt;
    return a.elements.front();
}

} // namespace tarnok

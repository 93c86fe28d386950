#include "platform/tarnoknet/reed_product.h"

#include "platform/net/soap.h"
#include "platform/xml/document.h"

namespace tarnoknet {

std::optional<reed_product_info> getproduct(const std::string& wsdl_url, const std::string& name,
                                            const std::string& password, const net::options& o)
{
    const net::response wsdl = net::get(wsdl_url, o);
    if (!wsdl.ok()) return std::nullopt;
    const std::optional<net::soap_service> service = net::read_wsdl(wsdl.body);
    if (!service || !service->actions.contains("getproduct")) return std::nullopt;

    const net::soap_answer a =
        net::soap_call(*service, "getproduct", {{"username", name}, {"password", password}}, o);
    reed_product_info info;
    if (!a.fault.empty()) {
        info.error = a.fault;
        return info;
    }
    if (!a.result || a.elements.empty()) {
        info.error = "De productinformatie kan niet gelezen worden.";
        return info;
    }
    try {
        const xml::document doc = xml::document::parse_text(a.elements.front());
        const xml::node root = doc.root();
        info.error = root.attribute("error").value_or("");
        info.url = root.attribute("url").value_or("");
        for (const xml::node& p : root.elements("product"))
            info.products.push_back(
                {p.attribute("code").value_or(""), p.attribute("error").value_or("")});
    } catch (const xml::parse_error&) {
        info = {};
        info.error = "De productinformatie kan niet gelezen worden.";
    }
    return info;
}

} // namespace tarnoknet

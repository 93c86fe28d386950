/*
 * Calls SOAP operations with what a WSDL tells about the service. `read_wsdl` gathers endpoint,
 * namespace and actions into a `soap_service`; `soap_call` looks up the action there, posts what
 * `soap_envelope` builds and picks fault and result out of the answer. Elements of an answer are
 * found by local name, so its choice of prefixes does not matter.
 */
#include "platform/net/soap.h"

#include "platform/text/strings.h"
#include "platform/xml/document.h"

namespace net {

namespace {

// Every element under `n` (itself included) in document order.
template <class Visit> void walk(const xml::node& n, Visit&& visit)
{
    if (!n.is_element()) return;
    visit(n);
    for (const xml::node& c : n.children())
        walk(c, visit);
}

// The walk cannot stop early; the test of `found` makes the first match in document order win.
std::optional<xml::node> first_named(const xml::node& root, const std::string& local)
{
    std::optional<xml::node> found;
    walk(root, [&](const xml::node& n) {
        if (!found && n.local_name() == local) found = n;
    });
    return found;
}

} // namespace

std::optional<soap_service> read_wsdl(std::string_view wsdl)
{
    try {
        const xml::document doc = xml::document::parse_text(wsdl);
        const xml::node root = doc.root();
        if (root.local_name() != "definitions") return std::nullopt;
        soap_service s;
        s.target_namespace = root.attribute("targetNamespace").value_or("");
        walk(root, [&](const xml::node& n) {
            const std::string name = n.local_name();
            // The prefix is compared literally: "soap:address" counts, "soap12:address" does not.
            // The first location that is not empty is kept.
            if (name == "address" && s.endpoint.empty() && n.name().starts_with("soap:"))
                s.endpoint = n.attribute("location").value_or("");
            if (name != "operation") return;
            // The SOAPAction stands on an "operation" nested in the one that carries the name, so
            // only an outer element with such a child adds an entry. A later one with the same
            // name overwrites the earlier.
            for (const xml::node& c : n.children())
                if (c.is_element() && c.local_name() == "operation")
                    if (auto action = c.attribute("soapAction"))
                        s.actions[n.attribute("name").value_or("")] = *action;
        });
        if (s.endpoint.empty()) return std::nullopt;
        return s;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Values and namespace are escaped, but the operation and parameter names go in as they stand and
// must be valid XML names. Parameters keep the order of the list.
std::string soap_envelope(const soap_service& service, std::string_view operation,
                          const soap_parameters& parameters)
{
    std::string body = "<" + std::string(operation) + " xmlns=\"" +
                       text::xml_escaped(service.target_namespace) + "\">";
    for (const auto& [name, value] : parameters)
        body += "<" + name + ">" + text::xml_escaped(value) + "</" + name + ">";
    body += "</" + std::string(operation) + ">";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}

soap_answer soap_call(const soap_service& service, std::string_view operation,
                      const soap_parameters& parameters, const options& o)
{
    options with_action = o;
    const auto action = service.actions.find(std::string(operation));
    // Without an action in the WSDL the namespace and name are joined with nothing between:
    // "urn:x/" and "Get" give "urn:x/Get".
    const std::string soap_action = action == service.actions.end()
                                        ? service.target_namespace + std::string(operation)
                                        : action->second;
    with_action.headers.push_back("SOAPAction: \"" + soap_action + "\"");
    soap_answer a;
    a.http = post(service.endpoint, soap_envelope(service, operation, parameters),
                  "text/xml; charset=utf-8", with_action);
    // The HTTP status is not tested, because a SOAP 1.1 fault comes with status 500 and a body
    // that explains it.
    if (a.http.error != failure::none || a.http.body.empty()) return a;
    try {
        const xml::document doc = xml::document::parse_text(a.http.body);
        if (auto fault = first_named(doc.root(), "faultstring")) a.fault = fault->text();
        if (auto result = first_named(doc.root(), std::string(operation) + "Result")) {
            a.result = result->text();
            for (const xml::node& c : result->children())
                if (c.is_element()) a.elements.push_back(c.markup());
        }
    } catch (const std::exception&) {
        // The exception may come halfway through the elements; clearing both keeps a partial
        // result from passing for a whole one. A fault already read is kept.
        a.result.reset();
        a.elements.clear();
    }
    return a;
}

} // namespace net

/*
 * Turns each member into one SOAP operation on the service found through the WSDL. All of them
 * pass through `call`, which adds the stored log-in and project to the operation's own parameters.
 * `login` and `openproject` set that state, so they belong before the calls that depend on it.
 */
#include "platform/visi/helper.h"

namespace visi_component {

std::optional<helper> helper::create(const std::string& webserviceurl, const net::options& o)
{
    // An unreachable address and a WSDL that cannot be read both yield no component.
    const net::response wsdl = net::get(webserviceurl, o);
    if (!wsdl.ok()) return std::nullopt;
    auto service = net::read_wsdl(wsdl.body);
    if (!service) return std::nullopt;
    return helper(webserviceurl, std::move(*service), o);
}

helper::helper(std::string url, net::soap_service s, net::options o)
    : url_(std::move(url)), service_(std::move(s)), options_(std::move(o))
{
}

std::optional<std::string> helper::call(const char* operation, net::soap_parameters p) const
{
    net::soap_parameters all{
        {"gebruiker", name_}, {"wachtwoord", password_}, {"project", project_}};
    all.insert(all.end(), p.begin(), p.end());
    return net::soap_call(service_, operation, all, options_).result;
}

std::optional<std::string> helper::login(const std::string& name, const std::string& password,
                                         const std::string& application)
{
    // Stored before the call because `call` reads the members, and cleared again unless the log-in
    // succeeds. The open project is dropped either way.
    name_ = name;
    password_ = password;
    project_.clear();
    auto answer = call("login", {{"toepassing", application}});
    // Only an answer that is present and empty is success: no answer is a failed call, and text is
    // the store's error.
    if (!answer || !answer->empty()) {
        name_.clear();
        password_.clear();
    }
    return answer;
}

std::optional<std::string> helper::openproject(const std::string& project_id)
{
    // `call` sends `project_`, so the new id must be in place first. If the store refuses it or
    // the call fails, the former project stays the open one.
    const std::string before = project_;
    project_ = project_id;
    auto answer = call("openproject", {});
    if (!answer || !answer->empty()) project_ = before;
    return answer;
}

std::optional<std::string> helper::projectenlijst()
{
    return call("projectenlijst", {});
}

std::optional<std::string> helper::bestandenintransactie(const std::string& transaction_id)
{
    return call("bestandenintransactie", {{"transactie", transaction_id}});
}

std::optional<std::string> helper::bijlageophalen(const std::string& file,
                                                  const std::string& message_number)
{
    return call("bijlageophalen", {{"bestand", file}, {"bericht", message_number}});
}

std::optional<std::string> helper::overzicht(const std::string& name)
{
    return call("overzicht", {{"naam", name}});
}

std::optional<std::string> helper::transacties(const std::string& filter)
{
    return call("transacties", {{"filter", filter}});
}

std::optional<std::string> helper::berichttype(const std::string& message_type)
{
    return call("berichttype", {{"type", message_type}});
}

std::optional<std::string> helper::berichtverzenden(const std::string& message_xml)
{
    return call("berichtverzenden", {{"bericht", message_xml}});
}

} // namespace visi_component

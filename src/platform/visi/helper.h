#pragma once
// The VISI component: the project store's client that the program reaches only through
// these members. It speaks SOAP 1.1 to the project-store service whose WSDL is at
// `webserviceurl`; a store that cannot be reached there is a component that is not
// installed. Every answer is text, or nothing for a failed call. The log-in is kept in
// memory and goes only into the SOAP bodies.

#include "platform/net/http.h"
#include "platform/net/soap.h"

#include <optional>
#include <string>

namespace visi_component {

class helper
{
public:
    // The component over the service at `webserviceurl` (its WSDL); nothing when there is
    // no such service. Proxy settings of the options are kept for every call.
    static std::optional<helper> create(const std::string& webserviceurl,
                                        const net::options& o = {});

    const std::string& webserviceurl() const noexcept { return url_; }

    // Empty on success, else the store's error text.
    std::optional<std::string> login(const std::string& name, const std::string& password,
                                     const std::string& application);
    std::optional<std::string> openproject(const std::string& project_id);
    // XML: a `project` element (`id`, `name`) per project under the root.
    std::optional<std::string> projectenlijst();
    // XML: `resultcode` ("0" is success), `resultmessage`, `files/file` with `name` and
    // `messnr`, newest first.
    std::optional<std::string> bestandenintransactie(const std::string& transaction_id);
    // The file's content as Base64.
    std::optional<std::string> bijlageophalen(const std::string& file,
                                              const std::string& message_number);
    std::optional<std::string> overzicht(const std::string& name);

    // What the controls need: the open project's transactions (XML: `transaction`
    // elements with `id`, `name`, `type` and `message` elements with `messnr`, `name`),
    // the typed elements of a message type, and storing a message with its attachment
    // (the transaction it was stored in).
    std::optional<std::string> transacties(const std::string& filter);
    std::optional<std::string> berichttype(const std::string& message_type);
    std::optional<std::string> berichtverzenden(const std::string& message_xml);

private:
    helper(std::string url, net::soap_service s, net::options o);
    std::optional<std::string> call(const char* operation, net::soap_parameters p) const;

    std::string url_;
    net::soap_service service_;
    net::options options_;
    std::string name_, password_, project_;
};

} // namespace visi_component

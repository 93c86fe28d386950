#pragma once
// SOAP 1.1 calls of a service described by a WSDL: the endpoint, the target namespace and
// each operation's SOAPAction are read from the WSDL; an operation is posted with its
// parameters as text elements, and the answer's "<operation>Result" is its result. An
// answer that is not well-formed XML, or carries a DOCTYPE or entities, gives no result.

#include "platform/net/http.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

struct soap_service
{
    std::string endpoint;
    std::string target_namespace;
    std::map<std::string, std::string> actions; // operation -> SOAPAction
};

using soap_parameters = std::vector<std::pair<std::string, std::string>>;

// Nothing when the text is no WSDL with a SOAP address.
std::optional<soap_service> read_wsdl(std::string_view wsdl);

std::string soap_envelope(const soap_service& service, std::string_view operation,
                          const soap_parameters& parameters);

struct soap_answer
{
    response http;
    std::optional<std::string> result; // the text of <operation>Result; nothing: no answer
    std::vector<std::string> elements; // its child elements, each written as XML
    std::string fault;                 // the faultstring of a SOAP fault
};

soap_answer soap_call(const soap_service& service, std::string_view operation,
                      const soap_parameters& parameters, const options& o = {});

} // namespace net

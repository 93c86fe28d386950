#pragma once
// The maker's cost-data service client: the operation `getproduct` of the SOAP service
// described by the WSDL at `reedwebservice`, beside the library's basket operations. Its
// answer is the account's product information: an error text, the address of the product
// archive, and the products with their codes and error texts. Proxy and CA come in the
// options of the caller.

#include "platform/net/http.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnoknet {

struct reed_product
{
    std::string product_code;
    std::string product_error; // empty: the product is available
};

struct reed_product_info
{
    std::string error; // empty on success
    std::string url;   // the account's product archive
    std::vector<reed_product> products;
};

// The service's answer; nothing when the WSDL cannot be read or names no `getproduct`
// (the component cannot be made). A call that brings no readable answer gives an error.
std::optional<reed_product_info> getproduct(const std::string& wsdl_url, const std::string& name,
                                            const std::string& password, const net::options& o);

} // namespace tarnoknet

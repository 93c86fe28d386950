#pragma once
// libxml2 reports in English. A user reads a Dutch reason; libxml2's own text stays for
// the program log.

#include <string>

struct _xmlError;

namespace xml {

// The Dutch reason of a parse or schema error, naming the element and value concerned.
std::string dutch_reason(const _xmlError& e);

// libxml2's own message, without its trailing line break.
std::string english_message(const _xmlError& e);

} // namespace xml

#pragma once
// The full name of a document's tender rules as its tender form states them, from the short
// name that the record "03000003" holds ("ARW 2012", "EG", "1986", "Ander: …").

#include <string>

namespace tarnok {

std::string tender_rules_name(const std::string& rules);

} // namespace tarnok

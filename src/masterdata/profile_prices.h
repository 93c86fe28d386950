#pragma once
// The profile-price workbook: the text cells of columns K to AD in rows 1 to 300 that
// start with an element code ("IPE200/1000") become formulas with the element's net price
// in place of the code ("=12.50000/1000"). The filled workbook is a new .xlsx file; the
// chosen one is left as it is.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace xbase {
class session;
}

namespace tarnok {

// The net prices of the set's elements by number, every level, the first in number order.
std::map<std::string, double> profile_price_list(xbase::session& s, double calcset);

// The formula (with its "=") a cell text becomes; none when its code names no element or
// the text, codes replaced, is not plain arithmetic.
std::optional<std::string> profile_formula(const std::map<std::string, double>& prices,
                                           const std::string& cell_text);

// Reads the first sheet of `source` and writes it, profile cells filled, to `target`.
// The error text when it failed.
std::string fill_profile_workbook(xbase::session& s, double calcset,
                                  const std::filesystem::path& source,
                                  const std::filesystem::path& target);

} // namespace tarnok

#pragma once
// The operations of the element window's page "Extra" that work on many elements at once:
// the mass change of net prices by a percentage or a fixed amount, and the recalculation
// of every composite price of a calculation set with its log. The elements are those of
// `tari` in a session that also holds `pm`; the caller's filter on `tari` is the scope.

#include <filesystem>
#include <string>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

enum class mass_kind { percentage, amount };

// The four lines of the question the mass change asks first.
std::string mass_change_question(mass_kind kind, double value, bool selection);

// Every element that `tari` shows, without build-up rows and not a heading, gets the new
// net price, today's date and its gross price from the surcharge. Returns how many.
long mass_change(xbase::session& s, mass_kind kind, double value);

// The gross price that goes with a net price: ROUND(net / (1 + surcharge / 100), 6), 0 at
// a surcharge of -100.
double gross_from_net(double net, double surcharge);

// Before a recalculation: the elements `tari` shows copied to `_element` followed by the
// time stamp, the whole build-up table to `_koppeling` with it, both in `data_folder`
// with their memo files; a name in use gets a counter. Returns the element copy's stem.
std::string write_recalculation_copies(xbase::session& s, const std::filesystem::path& data_folder,
                                       const std::string& stamp);

// Recalculates every composite of the set, all levels, in element-key order, storing the
// full-depth price and today's date; answers the log of the composites whose price moved
// (rounded to 3 decimals), "Klaar met herberekenen. Er zijn geen afwijkingen gevonden"
// when none did. The filter and position of `tari` are kept.
std::string herberekenen(xbase::session& s, double calcset);

} // namespace tarnok

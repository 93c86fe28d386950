#pragma once
// The rules that hold an element row together, over the tables `tari` (elements), `pm`
// (build-ups) and, when open, `levprijs` (supplier prices) of a session: the price
// relation of gross price, surcharge and net price, the price of a composite element, the
// propagation of a changed price up to the composites that use it, the full-depth price,
// and the checks and cascades of a renamed, moved, copied or deleted element. The
// propagation and the full-depth price keep the path they are on: a composite already on
// it is not followed again, and the cycle is reported once. The edited element is the
// current row of `tari`; look-ups leave it current.

#include <string>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

struct element_key_parts
{
    double calcset = 0;
    std::string nivo, nummer; // nummer without trailing blanks
};

// The current row of `t` as a key; `set_field`, `level_field`, `number_field` name the side.
element_key_parts key_of(const xbase::table& t, const char* set_field = "calcset",
                         const char* level_field = "nivo", const char* number_field = "nummer");
// Positions `tari` on the element; false (and eof) when it does not exist.
bool seek_element(xbase::table& tari, const element_key_parts& key);

// Price edits of a simple element (the current row of `tari`); each marks it for the
// propagation. A net price whose surcharge falls outside -99.999 to 999.999 is refused:
// the message, and nothing is stored.
void set_gross_price(xbase::table& tari, double gross);
void set_surcharge(xbase::table& tari, double surcharge);
std::string set_net_price(xbase::table& tari, double net);
// The surcharge a gross and a net price give (0 without a gross price), and whether it lies
// in the range above, which the surcharge field's three decimals hold.
double derived_surcharge(double gross, double net);
bool surcharge_in_range(double surcharge);

// The price of a composite element from the stored net prices of its direct components;
// 0 without build-up rows or with quantity 0.
double calctariefbedrag(xbase::session& s, const element_key_parts& key, double quantity,
                        double annual, double life);
// Whether the current element of `tari` has build-up rows and a quantity.
bool iscalculated(xbase::session& s);

// What a propagation or a full-depth price met: the cycles, once each, as their numbers.
struct price_walk
{
    std::vector<std::string> cycles;
    std::string report() const; // a message naming each cycle; empty when none
};

// Carries the element's stored net price to every composite that uses it, depth-first.
void recalc(xbase::session& s, const element_key_parts& key, price_walk& walk);
// Marks the current element of `tari`; recalc2 propagates every marked element across all
// sets and levels, clears its mark and dates it today.
void bedragvalid(xbase::table& tari);
price_walk recalc2(xbase::session& s);
// The full-depth price; each build-up row appends a trace line to `log` when given.
double calctariefbubbledown(xbase::session& s, const element_key_parts& key, double quantity,
                            double annual, double life, std::string* log, price_walk& walk);

// Renames the current element's build-up references (both sides) and supplier prices from
// `old_number` to `new_number`; the message when refused (nothing changes).
std::string nummervalid(xbase::session& s, const element_key_parts& old_key,
                        const std::string& new_number);
// Moves the current element to another set or level with its build-up references and
// supplier prices; the message when the number is there already.
std::string move_element(xbase::session& s, double calcset, const std::string& nivo);
// Copies the current element as its number followed by "K", with the build-up rows of its
// own; the message when refused. `tari` stands on the copy.
std::string copy_element(xbase::session& s);
// Deletes the current element with its supplier prices unless a build-up uses it or it has
// one; the message when refused.
std::string delete_element(xbase::session& s);

} // namespace tarnok

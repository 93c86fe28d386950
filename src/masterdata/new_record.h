#pragma once
// The "Nieuw" action of the master-data windows without its window: the number a new
// record gets from the record the table stands on, and the record added with it.

#include <optional>
#include <string>

namespace xbase {
class table;
}

namespace tarnok {

// What the window gives a new record besides its number.
struct new_record_values
{
    std::optional<double> calcset; // the window's calculation-set box, when it has one
    std::string elementsoort;      // into `elementsoo`
    std::string nivo;              // into `nivo`
};

struct new_record_result
{
    bool added = false;
    std::string number;  // the new text number ("Nieuw" when none could be made)
    std::string refusal; // why nothing was added
};

// The number a new record of `t` gets from its current record in its current order: a
// text, or for a numeric `nummer` the number written as text; nullopt when `t` has no
// `nummer`. Moves the record pointer (it walks the following records). An empty answer
// from a number that no longer fits: see add_new_record.
std::optional<std::string> new_number(xbase::table& t);

// Adds the record: with the new number, "Nieuw" as its description and the values of a
// new record; a table without `nummer` gets a blank record. A number wider than its field,
// or than the run of codes it continues, adds nothing and says
// "Het nieuwe nummer past niet in het veld.". `t` stands on the new record, or where the
// number was made from after a refusal.
new_record_result add_new_record(xbase::table& t, const new_record_values& values = {});

} // namespace tarnok

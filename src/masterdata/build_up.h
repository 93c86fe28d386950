#pragma once
// The build-up rows of a composite element (`pm`) as its build-up page edits them: the
// reciprocal rules of quantity and production through the quantity basis and the frame,
// the row types "L" and "T", and the checks on a component that is added or typed. The
// edited row is the current row of `pm`; every change is written at once.

#include "masterdata/element_rules.h"

#include <string>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

enum class build_up_cell { quantity, production, basis, frame, type };

struct build_up_edit
{
    bool accepted = true; // false: a type other than blank, "L" or "T"; nothing changed
    bool changed = false; // the recomputed value changed (always for a type)
};

// Stores the typed value in the cell of the current row of `pm` and recomputes the other
// figure; `element_quantity` is the composite's own quantity.
build_up_edit edit_build_up(xbase::table& pm, double element_quantity, build_up_cell cell,
                            const std::string& typed);

// Why `component` may not be a component of `composite`: a free tariff (number ending in
// "99"), the element itself, or an element whose build-up already leads back to it (a
// cycle); empty when it may. `tari` and `pm` of the session are looked in.
std::string component_refusal(xbase::session& s, const element_key_parts& composite,
                              const element_key_parts& component, bool dropped);

// A cell of a build-up row as the build-up page types it: the component's set, level and
// number, the remark, or one of the figures and the type.
enum class build_up_field { set, level, number, remark, figure };

struct typed_build_up
{
    bool stored = false;
    bool changed = false; // the component or a figure changed: the element's price follows
    std::string refusal;  // what the user is told when a component is refused
};

// `typed` stored in the current row of `pm`, a build-up row of the element `tari` stands on.
// `cell` names the figure when `field` is one. A set, level or number that makes a component
// `component_refusal` refuses is not stored.
typed_build_up store_build_up(xbase::session& s, xbase::table& tari, build_up_field field,
                              const std::string& typed,
                              build_up_cell cell = build_up_cell::quantity);

// The build-up rows of `composite` in composite-key order; the position of `pm` is kept.
std::vector<long> composite_rows(xbase::table& pm, const element_key_parts& composite);

// Appends a build-up row of `composite` with `component`, every figure 0; `pm` stands on it.
long add_build_up_row(xbase::table& pm, const element_key_parts& composite,
                      const element_key_parts& component, const std::string& elementsoo);

// Deletes the current row of `pm` when it belongs to `composite`, and stands on the row of
// the same element before it, else on the one after (eof when none); false when it did not
// belong.
bool delete_build_up_row(xbase::table& pm, const element_key_parts& composite);

} // namespace tarnok

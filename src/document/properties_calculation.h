#pragma once
// The calculation properties of a document as the properties dialog shows them, read
// from `locals`, and what its OK writes back and sets going: the price decimals with the
// rounding of prices to 2 decimals, the calculation set with the window caption, the
// conversion to more than two layers and the question after a changed rounding step.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "platform/xbase/table.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// The rounding steps of unit prices, in list order.
inline constexpr std::array<std::pair<const char*, double>, 10> afronding_steps = {{
    {"0,1 cent", 0.001},
    {"0,5 cent", 0.005},
    {"1 cent", 0.01},
    {"5 cent", 0.05},
    {"10 cent", 0.1},
    {"50 cent", 0.5},
    {"1 euro", 1},
    {"5 euro", 5},
    {"10 euro", 10},
    {"100 euro", 100},
}};

struct calculation_properties
{
    int iscalcauto = 1; // 1 tender prices not adjusted, 2 adjusted
    bool project = false;
    std::string s_projekt;
    bool niet929394 = false, subpostafprijzen = false;
    int decimals = 2;
    std::vector<int> decimal_choices{2, 3};
    // The chosen calculation set; none when the document's set is not in the list.
    std::optional<double> calcset;
    bool meer_lagen = false, lagen_enabled = true;
    std::optional<double> afronding; // none when no step matches
    bool afrondingboven = false;
};

// What OK asks of the window.
class calculation_window
{
public:
    virtual ~calculation_window() = default;
    virtual void set_caption(const std::string& caption) = 0;
    // `scope` with 0: the view filter applied again.
    virtual void scope(int repaint) = 0;
    // `oapp.getcalcdirname`: the set's number, a blank and its description; empty when
    // unknown.
    virtual std::string getcalcdirname(double calcset) = 0;
};

// `calcsets`: the numbers of the table `calcsets`, in its order.
calculation_properties read_calculation_properties(const locals& l,
                                                   const std::vector<double>& calcsets);

// The OK step, with the document table `t` at the record OK remembered. True when the
// rounding question changed prices (a repaint is asked).
bool write_calculation(xbase::table& t, locals& l, const calculation_properties& p,
                       calc_interface& calc, calculation_window& w,
                       const std::string& originalfilename);

// A business unit's surcharges as the page "Opslag" edits them (Kramel mode).
struct surcharge_row
{
    std::string nummer, omschrijf;
    double vast1 = 0, opslag1 = 0, opslag2 = 0, opslag3 = 0;
};

// The rows of `locals.opslagen`, in its order.
std::vector<surcharge_row> read_surcharges(const locals& l);

// Stores the edited values into `locals.opslagen`. When any changed, `normalise` (the
// window's `testbestek` for a document that is not new, without progress) runs with the
// table's filter kept, then `calc.recalcall`; true then (a repaint is asked).
bool write_surcharges(xbase::table& t, locals& l, const std::vector<surcharge_row>& rows,
                      const std::function<void()>& normalise, calc_interface& calc);

} // namespace tarnok

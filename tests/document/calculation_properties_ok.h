#pragma once
// The calculation properties of a document as its dialog's OK writes them, where no window
// shows them: read from the settings object with the calculation sets of the master data
// `data` that the window hands the dialog (a set it does not list cannot be chosen), changed
// by the caller, written back on the calculation engine; the caption and the repaint that OK
// asks of the window are left out. True, as OK's own answer, when the rounding question it
// asked changed prices.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/properties_calculation.h"
#include "document/properties_ok.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

inline bool
calculation_properties_ok(xbase::table& doc, tarnok::locals& l, tarnok::calc_interface& calc,
                          tarnok::master_data& data, const std::string& originalfilename,
                          const std::function<void(tarnok::calculation_properties&)>& edit)
{
    struct quiet_frame : tarnok::calculation_window
    {
        void set_caption(const std::string&) override {}
        void scope(int) override {}
        std::string getcalcdirname(double) override { return {}; }
    } frame;
    std::vector<double> calcsets;
    for (const auto& [number, name] : tarnok::calcsets_of(data))
        calcsets.push_back(number);
    tarnok::calculation_properties p = tarnok::read_calculation_properties(l, calcsets);
    edit(p);
    // The page's list holds only those sets: a test cannot choose another.
    if (p.calcset && std::find(calcsets.begin(), calcsets.end(), *p.calcset) == calcsets.end())
        throw std::logic_error("the calculation page lists no set " + std::to_string(*p.calcset));
    return tarnok::write_calculation(doc, l, p, calc, frame, originalfilename);
}

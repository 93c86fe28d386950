#pragma once
// The calculation properties of a document as its dialog's OK writes them, where no window
// shows them: read from the settings object, changed by the caller, written back on the
// calculation engine; the caption and the repaint that OK asks of the window are left out.
// True, as OK's own answer, when the rounding question it asked changed prices.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/properties_calculation.h"
#include "platform/xbase/table.h"

#include <functional>
#include <string>

inline bool
calculation_properties_ok(xbase::table& doc, tarnok::locals& l, tarnok::calc_interface& calc,
                          const std::string& originalfilename,
                          const std::function<void(tarnok::calculation_properties&)>& edit)
{
    struct quiet_frame : tarnok::calculation_window
    {
        void set_caption(const std::string&) override {}
        void scope(int) override {}
        std::string getcalcdirname(double) override { return {}; }
    } frame;
    tarnok::calculation_properties p = tarnok::read_calculation_properties(l, {});
    edit(p);
    return tarnok::write_calculation(doc, l, p, calc, frame, originalfilename);
}

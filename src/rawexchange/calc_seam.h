#pragma once
// The calculation engine as the exchange calls it, until subsystem 11 provides the
// document's `calc` object; tests answer it with a recording double.

#include <string_view>

namespace tarnok::raw {

class calc_seam
{
public:
    virtual ~calc_seam() = default;
    // `calc.addfromelement`: the element of the master data added to the item; line
    // number -99 means the call comes from the SVH import (works on the selected table,
    // records no undo step).
    virtual void addfromelement(int calcset, std::string_view level, std::string_view element,
                                std::string_view item, double line, std::string_view tekst) = 0;
};

} // namespace tarnok::raw

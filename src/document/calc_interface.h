#pragma once
// The calls that document operations make into the window's `calc` member (the
// calculation engine). The window installs the engine's implementation; until that
// exists, `no_calc` stands in and does nothing (no amount is written, nothing is
// recalculated), and tests record the calls with a double.

#include <string>

namespace xbase {
class table;
}

namespace tarnok {

class calc_interface
{
public:
    virtual ~calc_interface() = default;

    // `calc.setinschrijfbedrag`: the tender amount of the item whose head row is the
    // current row of `document`.
    virtual void setinschrijfbedrag(xbase::table& document, double amount) = 0;
    // `calc.recalcopslagelemententarief`: the surcharge elements of a tariff recalculated;
    // an empty tariff: of all tariffs.
    virtual void recalcopslagelemententarief(const std::string& tariff) = 0;
};

class no_calc : public calc_interface
{
public:
    void setinschrijfbedrag(xbase::table&, double) override {}
    void recalcopslagelemententarief(const std::string&) override {}
};

} // namespace tarnok

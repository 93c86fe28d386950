#pragma once
// The calls that document operations make into the window's `calc` member (the
// calculation engine). The window installs the engine's implementation; until that
// exists, `no_calc` stands in and does nothing (no amount is written, nothing is
// recalculated, prices and quantities are 0), and tests record the calls with a double.

#include <string>
#include <string_view>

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
    // `calc.addfromelement`: the element of the master data added to the item; line
    // number -99 means the call comes from the SVH import (works on the selected table,
    // records no undo step).
    virtual void addfromelement(int calcset, std::string_view level, std::string_view element,
                                std::string_view item, double line, std::string_view tekst) = 0;
    // `calc.gettariefbedrag2`: the unit price of the tariff of the current calculation
    // line; the current record and filter are the same afterwards.
    virtual double gettariefbedrag2() = 0;
    // `calc.gethoeveelhd` with "hoeveelhd": the quantity of the item the current row
    // belongs to.
    virtual double gethoeveelhd(std::string_view field, bool flag) = 0;
    // `calc.gettariefbedrag`: the tariff amount of a calculation set, number and level,
    // from the start value `price`; the document table is selected. Until the engine is
    // there the start value stands.
    virtual double gettariefbedrag(double calcset, std::string_view number, std::string_view level,
                                   double price)
    {
        (void)calcset, (void)number, (void)level;
        return price;
    }
};

class no_calc : public calc_interface
{
public:
    void setinschrijfbedrag(xbase::table&, double) override {}
    void recalcopslagelemententarief(const std::string&) override {}
    void addfromelement(int, std::string_view, std::string_view, std::string_view, double,
                        std::string_view) override
    {
    }
    double gettariefbedrag2() override { return 0; }
    double gethoeveelhd(std::string_view, bool) override { return 0; }
};

} // namespace tarnok

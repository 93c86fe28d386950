#pragma once
// `calc`, the calculation engine of a document window, as the grid and the columns call
// it; its own subsystem implements it. Until then `neutral_calc` answers 0.

#include <string_view>

namespace tarnok {

class calc
{
public:
    virtual ~calc() = default;
    // The unit price of the tariff of the current calculation line; the current record
    // and filter are the same afterwards.
    virtual double gettariefbedrag2() = 0;
    // With "hoeveelhd": the quantity of the item the current row belongs to.
    virtual double gethoeveelhd(std::string_view field, bool flag = false) = 0;
};

class neutral_calc : public calc
{
public:
    double gettariefbedrag2() override { return 0; }
    double gethoeveelhd(std::string_view, bool) override { return 0; }
};

} // namespace tarnok

#pragma once
// `oapp.data`, the cost master data, as the document operations, the grid and the
// columns call it; its own subsystem implements it. Until then `neutral_master_data`
// finds no element.

#include <string_view>

namespace xbase {
class table;
}

namespace tarnok {

class master_data
{
public:
    virtual ~master_data() = default;
    // Positions the element table on the element of that set, level and number; whether
    // it was found.
    virtual bool zoekelement(double calcset, std::string_view level, std::string_view number,
                             bool external = false) = 0;
    // A master table the application keeps open for the run (calcsets, prijsidx,
    // tsoort, kostsoort, planfreq, planvers, stanpl), by alias; nullptr when not open.
    virtual xbase::table* master_table(std::string_view /*alias*/) { return nullptr; }
};

class neutral_master_data : public master_data
{
public:
    bool zoekelement(double, std::string_view, std::string_view, bool) override { return false; }
};

} // namespace tarnok

#pragma once
// `oapp.data`, the lookup of the cost master data, as the document operations, the grid
// and the columns call it. The master-data library's `data` answers in the program;
// `neutral_master_data` (a window without the program around it) finds nothing.

#include "platform/text/number.h"

#include <optional>
#include <string>
#include <string_view>

namespace xbase {
class table;
}

namespace tarnok {

// A calculation set as callers pass it: a number, a text holding one (read as xBase VAL
// reads it), or left out, which finds nothing.
class calcset_argument
{
public:
    calcset_argument() = default;
    calcset_argument(double set) : set_(set) {}
    calcset_argument(int set) : set_(set) {}
    calcset_argument(std::string_view text) : set_(text::val(text)) {}
    calcset_argument(const char* text) : set_(text::val(text)) {}
    calcset_argument(const std::string& text) : set_(text::val(text)) {}

    bool given() const noexcept { return set_.has_value(); }
    double number() const noexcept { return set_.value_or(0); }

private:
    std::optional<double> set_;
};

class master_data
{
public:
    virtual ~master_data() = default;
    // Whether the element of that set, level and number is in an active calculation set;
    // the element table then stands on it. `external` left out: the program-wide switch
    // `extelementnr` decides whether numbers are compared from their sixth character.
    virtual bool zoekelement(calcset_argument calcset, std::string_view level,
                             std::string_view number,
                             std::optional<bool> external = std::nullopt) = 0;
    // Whether the composite element has build-up rows; the build-up table then stands on
    // the first of them.
    virtual bool zoekkoppeling(calcset_argument calcset, std::string_view level,
                               std::string_view number) = 0;
    // A master table the application keeps open for the run (calcsets, prijsidx,
    // tsoort, kostsoort, planfreq, planvers, stanpl), by alias; nullptr when not open.
    virtual xbase::table* master_table(std::string_view /*alias*/) { return nullptr; }
};

class neutral_master_data : public master_data
{
public:
    bool zoekelement(calcset_argument, std::string_view, std::string_view,
                     std::optional<bool>) override
    {
        return false;
    }
    bool zoekkoppeling(calcset_argument, std::string_view, std::string_view) override
    {
        return false;
    }
};

} // namespace tarnok

#pragma once
// The one run-time error type of the program: every layer throws a subclass, the
// event loop and command entry points hand it to the error handler. It keeps what the
// handler reports from the moment it was raised: the call chain, the table selected
// then and the place in the source.

#include "platform/base/call_chain.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnok {

class runtime_error : public std::runtime_error
{
public:
    // The place is the caller's: the builtins (GCC and clang alike; clang 14 with
    // libstdc++ has no std::source_location) take the line of the call.
    runtime_error(int number, std::string message, std::string where = {},
                  int line = __builtin_LINE(), const char* function = __builtin_FUNCTION())
        : std::runtime_error(std::move(message)), number_(number), where_(std::move(where)),
          line_(line), function_(function), chain_(current_call_chain()),
          alias_(selected_alias_probe() ? selected_alias_probe()() : std::string())
    {
    }

    // The error number as the engine or procedure reports it (for example the engine's
    // `err_access_denied`, 1705).
    int number() const noexcept { return number_; }
    // The operation or procedure in which it happened; may be empty.
    const std::string& where() const noexcept { return where_; }
    // The name the message is about (a file, an alias); empty when none.
    const std::string& parameter() const noexcept { return parameter_; }
    runtime_error& with_parameter(std::string p)
    {
        parameter_ = std::move(p);
        return *this;
    }
    // The source line and function that raised it.
    int line() const noexcept { return line_; }
    const std::string& function() const noexcept { return function_; }
    const std::vector<std::string>& call_chain() const noexcept { return chain_; }
    // The alias selected in the program's data session when it was raised.
    const std::string& selected_alias() const noexcept { return alias_; }

    // Set once by the program: tells the alias selected in its data session.
    static std::function<std::string()>& selected_alias_probe()
    {
        static std::function<std::string()> probe;
        return probe;
    }

private:
    int number_;
    std::string where_;
    std::string parameter_;
    int line_;
    std::string function_;
    std::vector<std::string> chain_;
    std::string alias_;
};

} // namespace tarnok

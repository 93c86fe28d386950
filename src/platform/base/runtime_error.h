#pragma once
// The one run-time error type of the program: every layer throws a subclass, the
// event loop and command entry points hand it to the error handler.

#include <stdexcept>
#include <string>

namespace tarnok {

class runtime_error : public std::runtime_error
{
public:
    runtime_error(int number, std::string message, std::string where = {})
        : std::runtime_error(std::move(message)), number_(number), where_(std::move(where))
    {
    }

    // The error number as the engine or procedure reports it (for example the engine's
    // `err_access_denied`, 1705).
    int number() const noexcept { return number_; }
    // The operation or procedure in which it happened; may be empty.
    const std::string& where() const noexcept { return where_; }

private:
    int number_;
    std::string where_;
};

} // namespace tarnok

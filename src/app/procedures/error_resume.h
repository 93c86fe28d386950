#pragma once
// The program's current run-time error handler, and `errorresume`, the empty handler that
// an operation which may ignore errors installs for its span. The error handler of the
// program installs itself here; until it does, no handler is installed.

#include "platform/base/runtime_error.h"

#include <functional>

namespace tarnok {

using error_handler = std::function<void(const runtime_error&)>;

// The handler installed now; empty when none is.
const error_handler& current_error_handler();
// Installs `handler` and gives back the one it replaces, to be put back later.
error_handler set_error_handler(error_handler handler);

// Runs `step`; a run-time error leaving it goes to the current handler, and on up to the
// caller when none is installed.
void run_handled(const std::function<void()>& step);

// Installs the empty handler for as long as it lives and then puts the previous one back.
class errorresume
{
public:
    errorresume();
    ~errorresume();
    errorresume(const errorresume&) = delete;
    errorresume& operator=(const errorresume&) = delete;

private:
    error_handler previous_;
};

} // namespace tarnok

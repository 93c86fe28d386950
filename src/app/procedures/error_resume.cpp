/*
 * Keeps one process-wide error handler that run_handled consults when a step throws. errorresume
 * swaps in an empty one for its lifetime, so nested instances must end in reverse order, as locals
 * do.
 */
#include "app/procedures/error_resume.h"

#include <utility>

namespace tarnok {

namespace {

error_handler& installed()
{
    static error_handler handler;
    return handler;
}

} // namespace

const error_handler& current_error_handler()
{
    return installed();
}

error_handler set_error_handler(error_handler handler)
{
    return std::exchange(installed(), std::move(handler));
}

void run_handled(const std::function<void()>& step)
{
    try {
        step();
    } catch (const runtime_error& e) {
        // A copy: the handler may install another one while it runs.
        const error_handler handler = installed();
        // Rethrows the original exception; other exception types are never caught here.
        if (!handler) throw;
        handler(e);
    }
}

errorresume::errorresume() : previous_(set_error_handler([](const runtime_error&) {})) {}

errorresume::~errorresume()
{
    set_error_handler(std::move(previous_));
}

} // namespace tarnok

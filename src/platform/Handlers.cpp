/*
 * Keeps the one error display of the program and passes handler exceptions to it.
 */
#include "platform/Handlers.h"

#include <QtGlobal>

#include <utility>

namespace {

std::function<void(std::exception_ptr)>& Display()
{
    // Built on first use, so it is ready whatever the order of static initialization.
    static std::function<void(std::exception_ptr)> display;
    return display;
}

}  // namespace

void SetHandlerErrorDisplay(std::function<void(std::exception_ptr)> display)
{
    Display() = std::move(display);
}

void ShowHandlerError(std::exception_ptr exception)
{
    if (Display())
        Display()(exception);
    else
        qCritical("An event handler failed before the application object existed");
}

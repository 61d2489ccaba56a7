#pragma once

#include <QObject>

#include <exception>
#include <functional>

// Where an exception that escapes an event handler is shown: the application object's error
// display, which it sets while it exists. Kept apart from the application object, so that the
// dialogs that the platform runs reach the one error path without depending on it.
void SetHandlerErrorDisplay(std::function<void(std::exception_ptr)> display);
void ShowHandlerError(std::exception_ptr exception);

// Runs the work of an event handler that can fail and shows its exception in the error display,
// as the message loop would. Qt is built without exception support: an exception passing through
// its code on the way to the loop would skip Qt's own clean-up. False when the work failed.
template <class Work>
bool RunHandler(Work&& work)
{
    try {
        work();
        return true;
    } catch (...) {
        ShowHandlerError(std::current_exception());
        return false;
    }
}

// Wires a signal to an event handler that runs inside RunHandler, so that every command has the one
// error path and a handler's name is checked when the program is built. The handler takes the
// signal's first arguments.
template <class Sender, class Signal, class Receiver, class Owner, class Result, class... Args>
QMetaObject::Connection ConnectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       Result (Owner::*handler)(Args...))
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler](Args... args) { RunHandler([&] { (receiver->*handler)(args...); }); });
}

// Exceptions that escape a message handler. Qt lets no exception pass through its event
// handling, so every place where a Qt event, a timer, a posted message or a Qt signal becomes a
// message catches what the handler let through, reports it once and goes on.
#pragma once

#include <functional>

namespace platform::ui {

// Told of an exception that reached the event loop; what describes it. The default writes one
// line to stderr; the application installs one that shows it to the user.
using HandlerExceptionReporter = std::function<void(const char* what)>;
// Installs a reporter (an empty one: the default) and returns the one before.
HandlerExceptionReporter SetHandlerExceptionReporter(HandlerExceptionReporter reporter);

// Inside a catch block: reports the exception being handled. A CUserException (the user has
// been told already, as by a failed dialog data exchange) is dropped without a report;
// exceptions thrown as CException* are deleted.
void ReportCurrentException() noexcept;

// Runs fn at an event boundary; false when it threw (the exception is reported).
template <typename F>
bool RunAtEventBoundary(F&& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

}  // namespace platform::ui

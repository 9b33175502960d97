/*
 * Turns an exception caught at the edge of the event loop into one line of text and hands it to a
 * replaceable reporter. ReportCurrentException rethrows the exception in flight to sort it by
 * type, Describe and TypeName build the text, and Report delivers it. The reporter lives in one
 * function-local static, which SetHandlerExceptionReporter swaps without a lock.
 */
#include "platform/ui/queue/EventBoundary.h"

#include "platform/base/Exception.h"
#include "platform/base/File.h"

#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

namespace platform::ui {

namespace {

HandlerExceptionReporter& Reporter()
{
    static HandlerExceptionReporter reporter;
    return reporter;
}

std::string TypeName(const std::type_info& t)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the owner releases it with std::free. On
    // failure the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

std::string Describe(CException* e)
{
    std::string what = TypeName(typeid(*e));
    if (auto* fe = dynamic_cast<CFileException*>(e)) {
        what += " (cause " + std::to_string(fe->m_cause);
        if (!fe->m_strFileName.IsEmpty())
            what += std::string(", ") + static_cast<const char*>(fe->m_strFileName);
        what += ")";
    }
    return what;
}

void Report(const std::string& what) noexcept
{
    try {
        if (const HandlerExceptionReporter& r = Reporter())
            r(what.c_str());
        else
            std::fprintf(stderr, "Exception in a message handler: %s\n", what.c_str());
    } catch (...) {
        // A reporter that throws must not let its exception leave this noexcept function, which
        // would end the program.
        std::fprintf(stderr, "Exception in a message handler (its report failed): %s\n", what.c_str());
    }
}

}  // namespace

HandlerExceptionReporter SetHandlerExceptionReporter(HandlerExceptionReporter reporter)
{
    HandlerExceptionReporter old = std::move(Reporter());
    Reporter() = std::move(reporter);
    return old;
}

void ReportCurrentException() noexcept
{
    try {
        // Valid only while an exception is being handled; with none, a bare throw calls
        // std::terminate. CUserException must be caught before its base CException, or it would be
        // reported.
        throw;
    } catch (CUserException* e) {
        if (e) e->Delete();
    } catch (CException* e) {
        Report(e ? Describe(e) : std::string("CException"));
        if (e) e->Delete();
    } catch (const std::exception& e) {
        Report(TypeName(typeid(e)) + ": " + e.what());
    } catch (...) {
        Report("an exception of unknown type");
    }
}

}  // namespace platform::ui

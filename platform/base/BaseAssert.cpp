/*
 * Sends failed checks to one replaceable handler, kept in an atomic pointer. SetAssertHandler
 * turns null into DefaultHandler, so the pointer is never null and AssertFailed calls it untested.
 */
#include "platform/base/BaseAssert.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

void DefaultHandler(const char* expr, const char* file, int line)
{
    char num[16];
    const auto end = std::to_chars(num, num + sizeof num, line).ptr;
    const std::string text =
        std::string(file) + ":" + std::string(num, end) + ": check failed: " + expr + "\n";
    std::fputs(text.c_str(), stderr);
    // Ends the process, so with this handler the code after a failed check does not run.
    std::abort();
}

std::atomic<AssertHandler> g_handler{&DefaultHandler};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler)
{
    return g_handler.exchange(handler ? handler : &DefaultHandler);
}

void AssertFailed(const char* expr, const char* file, int line)
{
    g_handler.load()(expr, file, line);
}

}  // namespace platform

/*
 * Answers Windows-version checks from one cached query and holds two process-wide settings, each
 * read and written through one function.
 */
#include "core/text/Look.h"

#include "platform/base/System.h"

namespace {

const OSVERSIONINFO& Version()
{
    static const OSVERSIONINFO info = [] {
        // GetVersionEx needs the size field filled in before the call.
        OSVERSIONINFO v{};
        v.dwOSVersionInfoSize = sizeof v;
        GetVersionEx(&v);
        return v;
    }();
    return info;
}

int g_visualStyleLevel = 1;
int g_dialogControlConversion = 1;

}  // namespace

BOOL IsWindowsVistaOrLater()
{
    return Version().dwMajorVersion > 5;
}

BOOL IsWindowsXP()
{
    return Version().dwMajorVersion == 5 && Version().dwMinorVersion == 1;
}

int VisualStyleLevel(int level)
{
    // An argument of 0 only reads, so the level cannot be set back to 0.
    if (level > 0) g_visualStyleLevel = level;
    return g_visualStyleLevel;
}

int DialogControlConversion(int value)
{
    if (value >= 0) g_dialogControlConversion = value;
    return g_dialogControlConversion;
}

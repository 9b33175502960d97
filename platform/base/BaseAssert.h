// Debug checks of the platform layer. A failed check calls the handler (by default: report on
// stderr and abort) in debug builds only; the code after the check always continues safely.
#pragma once

namespace platform {

using AssertHandler = void (*)(const char* expr, const char* file, int line);

// Installs a handler and returns the previous one; nullptr restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* expr, const char* file, int line);

}  // namespace platform

#ifdef NDEBUG
#define PLATFORM_ASSERT(expr) ((void)0)
#else
#define PLATFORM_ASSERT(expr) ((expr) ? (void)0 : ::platform::AssertFailed(#expr, __FILE__, __LINE__))
#endif

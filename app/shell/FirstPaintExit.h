// For start-up measurements: with QUENDAL_QUIT_AFTER_FIRST_PAINT=1 the program prints the moment
// its main window was first painted and ends.
#pragma once

#include "platform/ui/afxwin.h"

// The line printed: "first-paint-monotonic-ns " and CLOCK_MONOTONIC in nanoseconds.
inline constexpr char kFirstPaintLinePrefix[] = "first-paint-monotonic-ns ";

// Whether the environment asks for the measurement.
BOOL IsFirstPaintExitWanted();
// After the main window's next paint (asked for here): prints the line to stdout and closes the main window,
// so the program ends as after the user's exit. FALSE when there is no main window.
BOOL ArmFirstPaintExit(CWinApp& app);

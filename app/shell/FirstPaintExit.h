// For start-up measurements: with QUENDAL_QUIT_AFTER_FIRST_PAINT=1 the program prints the moment
// its main window was first painted, and the moment the first view was painted showing what the
// start-up read, and ends.
#pragma once

#include "platform/ui/afxwin.h"

// The lines printed: the prefix and CLOCK_MONOTONIC in nanoseconds.
inline constexpr char kFirstPaintLinePrefix[] = "first-paint-monotonic-ns ";
inline constexpr char kViewFilledLinePrefix[] = "view-filled-monotonic-ns ";

// Whether the environment asks for the measurement.
BOOL IsFirstPaintExitWanted();
// After the main window's next paint (asked for here): prints the first line, and closes the main
// window, so the program ends as after the user's exit; with bWaitForView only once the first
// view's line has been printed too. FALSE when there is no main window.
BOOL ArmFirstPaintExit(CWinApp& app, BOOL bWaitForView = FALSE);
// The first view shows what the start-up read: after its next paint (asked for here) the second
// line is printed (once, and only when the measurement is wanted).
void NoteFirstViewFilled(HWND hView);

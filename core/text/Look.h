// The Windows-version checks and the two process-wide look switches of the control library.
#pragma once

#include "platform/base/types.h"

// TRUE when the Windows major version is above 5 (asked once).
BOOL IsWindowsVistaOrLater();
// TRUE on Windows 5.1 (asked once).
BOOL IsWindowsXP();
// Sets the look level when the argument is above 0; returns it (1 at start).
int VisualStyleLevel(int level = 0);
// Sets the dialog-control conversion switch when the argument is 0 or more; returns it (1 at
// start).
int DialogControlConversion(int value = -1);

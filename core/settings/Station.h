// This station's name: the computer name, read once per run, for the per-station settings keys.
#pragma once

#include "platform/base/afx.h"

CString GetStationName();
// Replaces the name for the rest of the run (a test standing for a second station).
void SetStationName(LPCTSTR name);

// System colours and metrics: the fixed values of a current Windows in its default scheme at
// 96 dpi (docs/platform-drawing.md lists them). Screen sizes come from the primary screen.
#pragma once

#include "platform/ui/gdi/GdiDefs.h"

// 0 for an index that names no colour.
COLORREF GetSysColor(int nIndex);
// A stock brush of the colour; nullptr for an index that names no colour.
HBRUSH GetSysColorBrush(int nIndex);
// 0 for an unknown index.
int GetSystemMetrics(int nIndex);

// The seven background colours that list columns can be given by index.
#pragma once

#include "platform/base/types.h"

// 0 white, 1 blue, 2 green, 3 yellow, 4 red, 5 purple, 6 grey.
extern const COLORREF g_listColumnColors[7];
// The colour of a column colour index; any index outside 0-6 (a combo without a choice gives -1)
// is white.
COLORREF ListColumnColor(int index);

/*
 * Looks up a column's background colour by index, with entry 0 as the fallback.
 */
#include "controls/look/ListColumnColors.h"

const COLORREF g_listColumnColors[7] = {
    0xFFFFFF, 0xFFF4EA, 0xF4FFEA, 0xEAFFFF, 0xEAEAFF, 0xFFE6FF, 0xF5F5F5,
};

COLORREF ListColumnColor(int index)
{
    return index >= 0 && index < 7 ? g_listColumnColors[index] : g_listColumnColors[0];
}

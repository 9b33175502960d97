// Drawing helpers shared by the library's controls: the vertical gradient of dialog backgrounds,
// labels and tab strips, and the owner-drawn menu item.
#pragma once

#include "platform/base/types.h"

class CDC;
class CMenu;
struct RECT;

// Paints rect from startColor at the top to endColor at the bottom row; the top bandHeight rows
// are a solid band of startColor. Drawn off-screen first and copied in one piece.
void DrawGradientRect(CDC* pDC, const RECT& rect, COLORREF startColor, COLORREF endColor, int bandHeight);

// Makes the item of the command owner-drawn with the text (at most 199 characters) and the
// command's icon from the menu-icon map in the high 16 bits of its item data. FALSE when the
// menu, the command or the text is missing.
BOOL SetMenuItemOwnerDrawn(CMenu* pMenu, UINT commandId, LPCTSTR text);
// The same with the translated string-table text.
BOOL SetMenuItemOwnerDrawnById(CMenu* pMenu, UINT commandId, UINT stringId);

// What the dialog-base and converter tests share: templates given in code, one item at a time.
#pragma once

#include "platform/ui/afxwin.h"

inline DIALOG_ITEM_MODEL Item(const char* className, const char* text, int id, DWORD style, short x, short y,
                              short cx, short cy)
{
    DIALOG_ITEM_MODEL item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

inline DIALOG_TEMPLATE_MODEL DialogModel(std::vector<DIALOG_ITEM_MODEL> items, short cx = 240, short cy = 160)
{
    DIALOG_TEMPLATE_MODEL t;
    t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    t.pointSize = 8;
    t.faceName = "MS Shell Dlg";
    t.items = std::move(items);
    return t;
}

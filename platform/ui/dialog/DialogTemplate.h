// Dialog templates as the resource compiler stores them (RT_DIALOG), read into a model that
// CDialog builds its windows from. Coordinates are dialog units.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

#include <cstddef>
#include <vector>

struct DIALOG_ITEM_MODEL
{
    CString
        className;    // "Button", "Edit", "Static", "ComboBox", "ListBox", "ScrollBar", or a registered class
    CString text;     // caption; for SS_BITMAP/SS_ICON statics the resource id as "#209"
    int id = 0;       // -1 for IDC_STATIC
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE as the script's defaults give them
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct DIALOG_TEMPLATE_MODEL
{
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    CString caption;
    UINT menuId = 0;     // 0: none
    CString className;   // empty: the dialog class
    WORD pointSize = 0;  // with DS_SETFONT (the script's FONT line)
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    CString faceName;
    std::vector<DIALOG_ITEM_MODEL> items;  // template order, which is the tab order
};

// Reads an RT_DIALOG blob; FALSE when it is cut or malformed (out is then unspecified).
BOOL ParseDialogTemplate(const void* data, std::size_t size, DIALOG_TEMPLATE_MODEL& out);
// The dialog template with this id from the registered resources; FALSE when there is none.
BOOL LoadDialogTemplate(UINT id, DIALOG_TEMPLATE_MODEL& out);

// The converter's row of the report lists: a dialog's "SysListView32" becomes a CNewListCtrl3.
#pragma once

#include "controls/converter/DialogConverter.h"

ConvertResult MakeListView(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);

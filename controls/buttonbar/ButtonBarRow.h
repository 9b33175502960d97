// The converter's factory for "<buttonbar>".
#pragma once

#include "controls/converter/DialogConverter.h"

ConvertResult MakeButtonBar(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);

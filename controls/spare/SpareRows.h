// The converter's factories for the spare widgets: "<line>", "<grayline>", "<h1>", "<h2>",
// "<lbutton>", owner-draw list boxes and the list views of dialogs that ask for picture lists.
#pragma once

#include "controls/converter/DialogConverter.h"

ConvertResult MakeLine(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);
ConvertResult MakeGrayLine(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);
ConvertResult MakeHeadlineLarge(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);
ConvertResult MakeHeadline(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);
ConvertResult MakeLinkButton(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);
ConvertResult MakeBitmapList(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);
// A picture list (CNewJpgListCtrl) with 40-pixel rows; paired with a column strip as any list.
ConvertResult MakePictureList(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);

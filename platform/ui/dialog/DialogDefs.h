// Constants of dialogs and the dialog manager.
#pragma once

#include "platform/ui/defs/WinDef.h"
#include "platform/ui/defs/WinMessages.h"

// Dialog styles: WinStyles.h

// Dialog manager messages
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr UINT DM_REPOSITION = WM_USER + 2;
inline constexpr WORD DC_HASDEFID = 0x534B;  // high word of DM_GETDEFID's answer
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;

// The window class of dialogs.
inline constexpr const char* WC_DIALOG = "#32770";

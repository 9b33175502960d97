// Everything of the platform layer with windows (and, through afx.h, everything without).
#pragma once

#include "platform/base/afx.h"

#include "platform/ui/win/CommandIds.h"
#include "platform/ui/win/Geometry.h"
#include "platform/ui/win/WinDef.h"
#include "platform/ui/win/WinInput.h"
#include "platform/ui/win/WinMessages.h"
#include "platform/ui/win/WinStyles.h"
#include "platform/ui/win/WinUiErrors.h"

#include "platform/ui/rtti/RuntimeClass.h"
#include "platform/ui/msgmap/CmdTarget.h"
#include "platform/ui/msgmap/MessageMap.h"
#include "platform/ui/gdi/DC.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/window/WinApi.h"
#include "platform/ui/window/Wnd.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ScrollBar.h"
#include "platform/ui/controls/Static.h"
#include "platform/ui/frame/FrameWnd.h"
#include "platform/ui/app/Accelerators.h"
#include "platform/ui/app/WinApp.h"

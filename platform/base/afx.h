// Everything of the platform layer without windows.
#pragma once

#include "platform/base/types.h"
#include "platform/base/codepage.h"
#include "platform/base/AnsiCase.h"
#include "platform/base/AnsiNumber.h"
#include "platform/base/CString.h"
#include "platform/base/Arrays.h"
#include "platform/base/WinError.h"
#include "platform/base/File.h"
#include "platform/base/Time.h"
#include "platform/base/Sync.h"
#include "platform/base/System.h"
#include "platform/base/WinUser.h"
#include "platform/base/ProfileFile.h"
#include "platform/base/Registry.h"
#include "platform/base/Resources.h"
#include "platform/base/Locale.h"

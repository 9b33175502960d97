#include "platform/ui/controls/ScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

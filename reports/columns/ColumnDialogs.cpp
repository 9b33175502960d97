// Stand-in until the column dialogs are built: nothing is changed.
#include "core/settings/Settings.h"

BOOL EditTimeListColumns(CWnd*)
{
    return FALSE;
}

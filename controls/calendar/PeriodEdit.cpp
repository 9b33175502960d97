// CPeriod::Edit of the core, over the period dialog.
#include "controls/calendar/KalenderDlg.h"
#include "core/values/Period.h"

// The dialog works on copies, so Cancel changes nothing. After OK an empty start date keeps the
// old start.
BOOL CPeriod::Edit(CWnd* parent)
{
    CMyZeitraumDlg dlg(parent);
    dlg.m_dateVon = m_start;
    dlg.m_dateBis = m_end;
    if (dlg.DoModal() != IDOK) return FALSE;
    if (!dlg.m_dateVon.IsEmpty())
        SetStart(dlg.m_dateVon.m_nDay, dlg.m_dateVon.m_nMonth, dlg.m_dateVon.m_nYear);
    SetEnd(dlg.m_dateBis);
    return TRUE;
}

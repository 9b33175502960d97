// "SysMonthCal32" windows and CMonthCalCtrl: one month with a title (month, year, arrows to the
// months before and after), the weekdays from Monday, six weeks of days and a line for today.
// The selection is one day, or with MCS_MULTISELECT a run of days (at most the maximal count).
// Changes by code send no notification; the user's click on a day sends MCN_SELCHANGE (when the
// selection changed) at the press and MCN_SELECT at the release over the same day; a key that
// moves the selection, or a click on today's line, sends both; the arrows move the month and the
// selection with it (MCN_SELCHANGE). Days outside the range cannot be chosen.
#pragma once

#include "platform/base/Time.h"
#include "platform/ui/defs/ControlDefs.h"
#include "platform/ui/window/Wnd.h"

inline constexpr const char* MONTHCAL_CLASS = "SysMonthCal32";

// Styles
inline constexpr DWORD MCS_DAYSTATE = 0x0001;
inline constexpr DWORD MCS_MULTISELECT = 0x0002;
inline constexpr DWORD MCS_WEEKNUMBERS = 0x0004;
inline constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
inline constexpr DWORD MCS_NOTODAY = 0x0010;

// Messages
inline constexpr UINT MCM_FIRST = 0x1000;
inline constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
inline constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
inline constexpr UINT MCM_GETMAXSELCOUNT = MCM_FIRST + 3;
inline constexpr UINT MCM_SETMAXSELCOUNT = MCM_FIRST + 4;
inline constexpr UINT MCM_GETSELRANGE = MCM_FIRST + 5;
inline constexpr UINT MCM_SETSELRANGE = MCM_FIRST + 6;
inline constexpr UINT MCM_GETMINREQRECT = MCM_FIRST + 9;
inline constexpr UINT MCM_SETTODAY = MCM_FIRST + 12;
inline constexpr UINT MCM_GETTODAY = MCM_FIRST + 13;
inline constexpr UINT MCM_GETRANGE = MCM_FIRST + 17;
inline constexpr UINT MCM_SETRANGE = MCM_FIRST + 18;

// Which limits MCM_SETRANGE sets and MCM_GETRANGE reports
inline constexpr DWORD GDTR_MIN = 0x0001;
inline constexpr DWORD GDTR_MAX = 0x0002;

// Notifications (WM_NOTIFY)
inline constexpr UINT MCN_FIRST = 0U - 746U;
inline constexpr UINT MCN_SELECT = MCN_FIRST;
inline constexpr UINT MCN_GETDAYSTATE = MCN_FIRST - 1;
inline constexpr UINT MCN_SELCHANGE = MCN_FIRST - 3;

struct NMSELCHANGE
{
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;
using NMSELECT = NMSELCHANGE;
using LPNMSELECT = NMSELCHANGE*;

// The texts the calendars draw. The layer's own are German ("März", "Mo", "Heute: 15.03.2012"); a
// program in another language hands in a source of its own, asked at every paint, so a change of
// language shows at the next one.
struct MonthCalTexts
{
    CString months[12];   // January first
    CString weekdays[7];  // the column heads, Monday first
    CString today;        // the line of today, with the date
};
using MonthCalTextSource = void (*)(MonthCalTexts& texts, const SYSTEMTIME& today);
// Null: the layer's own texts again.
void AfxSetMonthCalTextSource(MonthCalTextSource source);
// The texts a calendar draws now, for the day given as today.
MonthCalTexts AfxGetMonthCalTexts(const SYSTEMTIME& today);

class CMonthCalCtrl : public CWnd
{
    DECLARE_DYNAMIC(CMonthCalCtrl)

public:
    CMonthCalCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL GetCurSel(SYSTEMTIME* pDateTime) const
    {
        return static_cast<BOOL>(SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
    }
    BOOL SetCurSel(const SYSTEMTIME* pDateTime)
    {
        return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
    }
    int GetMaxSelCount() const { return static_cast<int>(SendMessage(MCM_GETMAXSELCOUNT)); }
    BOOL SetMaxSelCount(int nMax)
    {
        return static_cast<BOOL>(SendMessage(MCM_SETMAXSELCOUNT, static_cast<WPARAM>(nMax)));
    }
    BOOL GetSelRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
    BOOL SetSelRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    // The limits set (GDTR_MIN, GDTR_MAX); an unset limit is given as zeros.
    DWORD GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
    // A null limit is no limit.
    BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    BOOL GetToday(SYSTEMTIME* pDateTime) const
    {
        return static_cast<BOOL>(SendMessage(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)));
    }
    // Null: the clock's day again.
    void SetToday(const SYSTEMTIME* pDateTime)
    {
        SendMessage(MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime));
    }
    BOOL GetMinReqRect(RECT* pRect) const
    {
        return static_cast<BOOL>(SendMessage(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(pRect)));
    }
};

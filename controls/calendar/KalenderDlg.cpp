/*
 * Runs two modal date dialogs, one taking a single day from a month calendar, the other editing a
 * start and an end date. The period dialog opens the calendar for either field and copies the date
 * back only on IDOK; its month pop-up sets both dates and closes it at once. Building that menu
 * and handling its commands rest on the same order of kPeriodMonthCommands and must change
 * together. Results stay in the public date members, which the caller reads after DoModal. The
 * calendars' texts come from a callback that is registered separately.
 */
#include "controls/calendar/KalenderDlg.h"

#include "controls/calendar/CalendarIds.h"
#include "controls/ddx/ValueExchange.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "platform/ui/controls/MonthCalCtrl.h"
#include "platform/ui/menu/Menu.h"

#include <algorithm>
#include <iterator>

namespace {

CDate Today()
{
    CDate d;
    d.SetToday();
    return d;
}

// Month and year of the month that lies n months before the given one.
void MonthsBefore(int month, int year, int n, int& outMonth, int& outYear)
{
    // Counting whole months makes a step over the turn of the year an ordinary subtraction: one
    // month before January 2024 is 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and month 11 +
    // 1 = 12.
    const int index = year * 12 + (month - 1) - n;
    outYear = index / 12;
    outMonth = index % 12 + 1;
}

constexpr UINT IDS_TODAY_LINE = 251;  // "Heute: %s"

void ProgramMonthCalTexts(MonthCalTexts& texts, const SYSTEMTIME& today)
{
    static const char* const kWeekdays[7] = {LangText("Mo"), LangText("Di"), LangText("Mi"), LangText("Do"),
                                             LangText("Fr"), LangText("Sa"), LangText("So")};
    for (int m = 0; m < 12; ++m) texts.months[m] = GetMonthName(m);
    // Index 0 is Monday. The words are translated on each call, so the result follows the language
    // that is current at that moment.
    for (int d = 0; d < 7; ++d) texts.weekdays[d] = GetLanguageTable().Translate(kWeekdays[d], CurrentLanguage());
    CLangString line;
    line.Format(IDS_TODAY_LINE, CDate(today.wDay, today.wMonth, today.wYear).Format().GetString());
    texts.today = line;
}

}  // namespace

void InstallMonthCalTexts()
{
    AfxSetMonthCalTextSource(&ProgramMonthCalTexts);
}

// ---- CMyKalenderDlg ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMyKalenderDlg, CNewDialog)
ON_NOTIFY(MCN_SELECT, kCalendarCtrlId, &CMyKalenderDlg::OnSelect)
END_MESSAGE_MAP()

CMyKalenderDlg::CMyKalenderDlg(CWnd* pParentWnd) : CNewDialog(kCalendarDialogId, pParentWnd), m_date(Today())
{
}

BOOL CMyKalenderDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // An empty m_date stays empty here; only a selection that is taken writes to it.
    const CDate shown = m_date.IsEmpty() ? Today() : m_date;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(shown.GetYear());
    st.wMonth = static_cast<WORD>(shown.Month());
    st.wDay = static_cast<WORD>(shown.Day());
    if (CWnd* cal = GetDlgItem(kCalendarCtrlId))
        cal->SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    return TRUE;
}

// A day chosen with the mouse ends the dialog at once; one reached by the keyboard only moves
// the choice, which Enter then takes.
void CMyKalenderDlg::OnSelect(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    if (pResult) *pResult = 0;
    // The handler tells mouse from keyboard by the keys themselves: the high bit of GetKeyState is
    // set while a key is held down.
    for (int vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END})
        if (::GetKeyState(vk) & 0x8000) return;
    if (TakeSelection()) EndDialog(IDOK);
}

// The base class is not called, so the dialog stays open when no selection can be read.
void CMyKalenderDlg::OnOK()
{
    if (TakeSelection()) EndDialog(IDOK);
}

// Leaves m_date as it was when the control is missing or the message returns zero; both callers
// then keep the dialog open.
BOOL CMyKalenderDlg::TakeSelection()
{
    SYSTEMTIME st{};
    CWnd* cal = GetDlgItem(kCalendarCtrlId);
    if (!cal || !cal->SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) return FALSE;
    m_date.SetDate(st.wDay, st.wMonth, st.wYear);
    return TRUE;
}

// ---- CMyZeitraumDlg ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMyZeitraumDlg, CNewDialog)
ON_BN_CLICKED(kPeriodFromButtonId, &CMyZeitraumDlg::OnFromCalendar)
ON_BN_CLICKED(kPeriodToButtonId, &CMyZeitraumDlg::OnToCalendar)
ON_BN_CLICKED(kPeriodMonthButtonId, &CMyZeitraumDlg::OnMonthButton)
ON_COMMAND_RANGE(53253, 53277, &CMyZeitraumDlg::OnMonthCommand)
END_MESSAGE_MAP()

CMyZeitraumDlg::CMyZeitraumDlg(CWnd* pParentWnd) : CNewDialog(kPeriodDialogId, pParentWnd), m_dateBis(Today())
{
    m_dateVon.SetDate(1, m_dateBis.Month(), m_dateBis.GetYear());
}

void CMyZeitraumDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Date(pDX, kPeriodFromEditId, m_dateVon);
    DDX_Date(pDX, kPeriodToEditId, m_dateBis);
}

void CMyZeitraumDlg::PickInto(CDate& field)
{
    // Stores what was typed in both fields first; otherwise the UpdateData(FALSE) below would
    // overwrite an edit in the field that was not picked.
    UpdateData(TRUE);
    CMyKalenderDlg calendar(this);
    if (!field.IsEmpty()) calendar.m_date = field;  // opens on the field's date
    if (calendar.DoModal() != IDOK) return;
    field = calendar.m_date;
    UpdateData(FALSE);
}

void CMyZeitraumDlg::OnFromCalendar()
{
    PickInto(m_dateVon);
}

void CMyZeitraumDlg::OnToCalendar()
{
    PickInto(m_dateBis);
}

HMENU CMyZeitraumDlg::BuildMonthMenu(const CDate& today)
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return nullptr;
    int previousYear = 0;
    for (int i = 0; i < 12; ++i) {
        int month = 0, year = 0;
        // Entry i lies 11 - i months back, which OnMonthCommand reverses. For March 2024 the menu
        // starts with April 2023 and the separator comes before January 2024, at i = 9.
        MonthsBefore(today.Month(), today.GetYear(), 11 - i, month, year);
        if (i > 0 && year != previousYear) ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        previousYear = year;
        CString text;
        text.Format("%s %04d", GetMonthName(month - 1).GetString(), year);
        ::AppendMenu(menu, MF_STRING, kPeriodMonthCommands[i], text);
    }
    return menu;
}

void CMyZeitraumDlg::OnMonthButton()
{
    CWnd* button = GetDlgItem(kPeriodMonthButtonId);
    if (!button) return;
    CRect r;
    button->GetWindowRect(&r);
    HMENU menu = BuildMonthMenu(Today());
    if (!menu) return;
    // The chosen command is posted to the dialog (OnMonthCommand).
    ::TrackPopupMenu(menu, TPM_LEFTBUTTON, r.left, r.bottom, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

void CMyZeitraumDlg::OnMonthCommand(UINT nID)
{
    const auto* found = std::find(std::begin(kPeriodMonthCommands), std::end(kPeriodMonthCommands), nID);
    // The message map forwards a whole range of ids, so one that is not in the table is dropped
    // here.
    if (found == std::end(kPeriodMonthCommands)) return;
    const int monthsBack = 11 - static_cast<int>(found - std::begin(kPeriodMonthCommands));
    const CDate today = Today();
    int month = 0, year = 0;
    MonthsBefore(today.Month(), today.GetYear(), monthsBack, month, year);
    m_dateVon = CDate(1, month, year);
    m_dateBis = CDate(31, month, year);  // clipped to the month's length
    UpdateData(FALSE);
    // Ends the dialog directly, so the two dates set above are the result without another click on
    // OK.
    EndDialog(IDOK);
}

/*
 * Edits one time entry in a dialog: dates, times, break, employee, wage and note. CZeitItem::Edit
 * copies the entry into the dialog's members, and DoDataExchange moves them to and from the
 * controls. The focus and button handlers exchange first and then call UpdateSummary, which
 * calculates from the members and not from the controls. OnOK lets the dialog end only when the
 * entry is complete, in order and free of clashes; only then does Edit copy the members back.
 */
#include "app/timeentry/ZeitEditDlg.h"

#include "app/booking/Booking.h"

#include "controls/combos/BitmapCombo.h"
#include "controls/ddx/ValueExchange.h"
#include "controls/launchers/Launchers.h"
#include "controls/messagebox/MessageBox.h"
#include "controls/panels/TextWnd.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/groups/Pausenregeln.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/TimeClash.h"
#include "core/records/WorkingDays.h"
#include "core/records/ZeitItem.h"
#include "core/text/Money.h"

#include <algorithm>

namespace {

constexpr UINT kTemplate = 139;
constexpr int kPickFrom = 1014;
constexpr int kPickTo = 1015;
constexpr int kDateFrom = 1016;
constexpr int kTimeFrom = 1017;
constexpr int kDateTo = 1018;
constexpr int kTimeTo = 1019;
constexpr int kNote = 1021;
constexpr int kBreak = 1022;
constexpr int kEmployee = 1023;
constexpr int kWageFlag = 1029;
constexpr int kWage = 1030;
constexpr int kWorkedPanel = 1044;
constexpr int kWagePanel = 1045;

constexpr UINT kWorkedText = 149;
constexpr UINT kMinutesUnit = 170;
constexpr UINT kDateMissing = 229;
constexpr UINT kTimeMissing = 230;
constexpr UINT kStartAfterEnd = 231;

constexpr COLORREF kPanelBack = 0xFFDCC0;
constexpr COLORREF kPanelOff = 0xF0F0F0;

// Puts the focus back where it is now once the handler's exchanges and boxes are done.
class CKeepFocus
{
public:
    CKeepFocus() : m_hWnd(::GetFocus()) {}
    ~CKeepFocus()
    {
        // The window may have been destroyed while a message box was open, so it is tested before
        // it gets the focus.
        if (m_hWnd && ::IsWindow(m_hWnd)) ::SetFocus(m_hWnd);
    }

private:
    HWND m_hWnd;
};

}  // namespace

BEGIN_MESSAGE_MAP(CZeitEditDlg, CNewDialog)
    ON_BN_CLICKED(kPickFrom, &CZeitEditDlg::OnPickFrom)
    ON_BN_CLICKED(kPickTo, &CZeitEditDlg::OnPickTo)
    ON_EN_KILLFOCUS(kDateFrom, &CZeitEditDlg::OnKillFocusDateFrom)
    ON_EN_KILLFOCUS(kTimeFrom, &CZeitEditDlg::OnKillFocusField)
    ON_EN_KILLFOCUS(kDateTo, &CZeitEditDlg::OnKillFocusField)
    ON_EN_KILLFOCUS(kWage, &CZeitEditDlg::OnKillFocusField)
    ON_EN_KILLFOCUS(kTimeTo, &CZeitEditDlg::OnKillFocusTimeTo)
    ON_EN_KILLFOCUS(kBreak, &CZeitEditDlg::OnKillFocusBreak)
    ON_BN_CLICKED(kWageFlag, &CZeitEditDlg::OnWageFlag)
END_MESSAGE_MAP()

CZeitEditDlg::CZeitEditDlg(CWnd* pParent) : CNewDialog(kTemplate, pParent) {}

// Widened to 64 bits before multiplying, since the product of two ints can overflow. The division
// drops fractions of a cent: 90 minutes at 1250 cents give 1875, 1 minute gives 20.
LONGLONG CZeitEditDlg::WageCents(int minutes, int centsPerHour)
{
    return static_cast<LONGLONG>(minutes) * centsPerHour / 60;
}

CString CZeitEditDlg::FormatMoney64(LONGLONG cents)
{
    CString text;
    text.Format(cents < 0 ? "%04lld " : "%03lld ", cents);
    text.Insert(text.GetLength() - 3, DecimalSeparator());
    text += CurrencySymbol();
    return text;
}

// Returns the string id of the first problem found, or 0 when there is none. Missing dates are
// looked for before missing times, so the comparison at the end sees four filled values. 22:00 to
// 06:00 passes with the next day as end date and is refused on the same date; equal start and end
// pass.
UINT CZeitEditDlg::CheckEntry(const CDate& dateVon, const CDate& dateBis, const CTimeOfDay& timeVon,
                              const CTimeOfDay& timeBis, int* pFocusId)
{
    int focus = 0;
    UINT text = 0;
    if (dateVon.IsEmpty()) {
        text = kDateMissing;
        focus = kDateFrom;
    } else if (dateBis.IsEmpty()) {
        text = kDateMissing;
        focus = kDateTo;
    } else if (timeVon.IsEmpty()) {
        text = kTimeMissing;
        focus = kTimeFrom;
    } else if (timeBis.IsEmpty()) {
        text = kTimeMissing;
        focus = kTimeTo;
    } else if (dateVon > dateBis || (dateVon == dateBis && timeVon > timeBis)) {
        // The focus id stays 0 here, because no single field is at fault.
        text = kStartAfterEnd;
    }
    if (pFocusId) *pFocusId = focus;
    return text;
}

// Looks in the permanent map only, so the result is null unless a CTextWnd object is attached to
// the control; callers must test it.
CTextWnd* CZeitEditDlg::Panel(int id)
{
    CWnd* item = GetDlgItem(id);
    return item ? dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(item->m_hWnd)) : nullptr;
}

BOOL CZeitEditDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    for (int id : {kWorkedPanel, kWagePanel})
        if (CTextWnd* panel = Panel(id)) panel->SetBackColor(kPanelBack);

    CWnd* item = GetDlgItem(kEmployee);
    auto* combo = item ? dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(item->m_hWnd)) : nullptr;
    CMitarbeiter employee;
    while (employee.GetNext()) {
        const int id = static_cast<int>(employee.GetRecordId());
        if (combo) combo->AddItem(employee.GetNameFirstLast(), PersonPictureOf(employee.m_nSalutation), id);
        // The break suggestion is switched off when the employee the entry was opened with has no
        // automatic break.
        if (m_bPauseVorschlag && id == m_nMitarbeiter && !employee.m_bAutoBreak) m_bPauseVorschlag = 0;
    }

    // Must follow the loop: the exchange sets the combo to m_nMitarbeiter, whose item has to exist
    // by then.
    UpdateData(FALSE);
    ShowWageState();
    UpdateSummary();
    return TRUE;
}

void CZeitEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Date(pDX, kDateFrom, m_dateVon);
    DDX_Date(pDX, kDateTo, m_dateBis);
    DDX_TimeOfDay(pDX, kTimeFrom, m_timeVon);
    DDX_TimeOfDay(pDX, kTimeTo, m_timeBis);
    DDX_BitmapComboValue(pDX, kEmployee, m_nMitarbeiter);
    DDX_NewCheckBox(pDX, kWageFlag, m_bLohn);
    DDX_Money(pDX, kWage, m_nLohn, CurrencySymbol());
    DDX_Text(pDX, kNote, m_strNotiz);
    CLangString unit;
    unit.LoadString(kMinutesUnit);
    UINT minutes = static_cast<UINT>(m_nPause);
    DDX_UIntUnit(pDX, kBreak, minutes, unit);
    // A number too large for an int turns negative in the cast and ends as 0.
    m_nPause = std::max(static_cast<int>(minutes), 0);
}

// Goes by m_bLohn, so the check box must have been exchanged before the call.
void CZeitEditDlg::ShowWageState()
{
    if (CWnd* wage = GetDlgItem(kWage)) wage->EnableWindow(m_bLohn != 0);
    if (CTextWnd* panel = Panel(kWagePanel)) {
        panel->SetBackColor(m_bLohn ? kPanelBack : kPanelOff);
        panel->Invalidate();
    }
}

void CZeitEditDlg::UpdateSummary()
{
    CString worked, money;
    // Two dates or two times are enough for a sum. Otherwise both strings stay empty and the
    // panels are cleared.
    if ((m_dateVon.GetDay() > 0 && m_dateBis.GetDay() > 0) || (!m_timeVon.IsEmpty() && !m_timeBis.IsEmpty())) {
        CZeitItem entry;
        entry.m_dateFrom = m_dateVon;
        entry.m_dateTo = m_dateBis;
        entry.m_timeFrom = m_timeVon;
        entry.m_timeTo = m_timeBis;
        entry.m_nBreak = m_nPause;
        // A temporary entry does the sum, so the panel follows the entry's own rule for net time.
        // A net of 465 minutes shows as 7 and 45, and at 1200 cents an hour as 9300 cents.
        const int net = entry.GetNetMinutes();
        CLangString text;
        text.Format(kWorkedText, net / 60, net % 60);
        worked = text;
        if (m_bLohn) money = FormatMoney64(WageCents(net, m_nLohn));
    }
    if (CTextWnd* panel = Panel(kWorkedPanel)) panel->SetText(worked);
    if (CTextWnd* panel = Panel(kWagePanel)) panel->SetText(money);
}

// True while the end date is empty or equals the start date. It compares the members, so it must
// be asked before UpdateData(TRUE) brings in a new start date.
bool CZeitEditDlg::EndDateFollows() const
{
    return m_dateBis.IsEmpty() || m_dateBis == m_dateVon;
}

void CZeitEditDlg::OnPickFrom()
{
    const bool follows = EndDateFollows();
    UpdateData(TRUE);
    // The picker works on a copy, so a cancelled pick leaves the date as it was.
    CDate picked = m_dateVon;
    if (PickDate(picked)) {
        m_dateVon = picked;
        if (follows) m_dateBis = picked;
    }
    UpdateData(FALSE);
    UpdateSummary();
}

void CZeitEditDlg::OnPickTo()
{
    UpdateData(TRUE);
    CDate picked = m_dateBis;
    if (PickDate(picked)) m_dateBis = picked;
    UpdateData(FALSE);
    UpdateSummary();
}

void CZeitEditDlg::OnKillFocusDateFrom()
{
    CKeepFocus keep;
    // With both dates on the 3rd and the 5th typed as start, this gives true and the end moves to
    // the 5th as well. Asked after the exchange it would compare the 5th with the 3rd, and the end
    // would stay behind.
    const bool follows = EndDateFollows();
    if (UpdateData(TRUE)) {
        if (follows) m_dateBis = m_dateVon;
        UpdateData(FALSE);
    }
    UpdateSummary();
}

void CZeitEditDlg::OnKillFocusField()
{
    CKeepFocus keep;
    // Writing back shows accepted input in its standard form; refused input is left in the field.
    if (UpdateData(TRUE)) UpdateData(FALSE);
    UpdateSummary();
}

void CZeitEditDlg::OnKillFocusTimeTo()
{
    CKeepFocus keep;
    if (!UpdateData(TRUE)) return;
    if (m_bPauseVorschlag) {
        const int worked = MinutesBetween(m_dateVon, m_timeVon, m_dateBis, m_timeBis);
        CPausenregeln& rules = *GetPausenregeln();
        rules.LoadIfChanged();
        // The break cannot exceed the time worked: 20 minutes under a rule of 30 give 20.
        m_nPause = std::min(worked, rules.GetBreakMinutes(worked));
    }
    UpdateData(FALSE);
    UpdateSummary();
}

void CZeitEditDlg::OnKillFocusBreak()
{
    CKeepFocus keep;
    if (UpdateData(TRUE)) UpdateData(FALSE);
    UpdateSummary();
}

void CZeitEditDlg::OnWageFlag()
{
    // Brings the new check state into m_bLohn, which both calls below read.
    UpdateData(TRUE);
    ShowWageState();
    UpdateSummary();
}

void CZeitEditDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    int focus = 0;
    if (const UINT text = CheckEntry(m_dateVon, m_dateBis, m_timeVon, m_timeBis, &focus)) {
        ShowMessageBoxId(text, 0);
        if (focus)
            if (CWnd* item = GetDlgItem(focus)) GotoDlgCtrl(item);
        return;
    }
    // A time of one employee is worked once: two entries over it, or an entry over the stay the
    // check-out is going to book, would pay it twice. The store checks again as it stores.
    TimeClash clash;
    // The entry's own id goes along so that its stored record can be told from other entries; it
    // is 0 for a new one.
    if (FindTimeClash(ThreadStore(), static_cast<DWORD>(m_nMitarbeiter), m_nOwnId,
                      {m_dateVon, m_timeVon, m_dateBis, m_timeBis}, clash)) {
        ShowMessageBox(TimeClashText(clash), 0);
        if (CWnd* item = GetDlgItem(kDateFrom)) GotoDlgCtrl(item);
        return;
    }
    EndDialog(IDOK);
}

// Returns TRUE after OK with the fields changed in memory; storing the entry is left to the
// caller. Any other ending leaves the entry untouched.
BOOL CZeitItem::Edit(CWnd* parent)
{
    CZeitEditDlg dlg(parent);
    dlg.m_dateVon = m_dateFrom;
    dlg.m_dateBis = m_dateTo;
    dlg.m_timeVon = m_timeFrom;
    dlg.m_timeBis = m_timeTo;
    dlg.m_nMitarbeiter = static_cast<int>(m_nEmployeeId);
    dlg.m_bLohn = m_bWage ? 1 : 0;
    dlg.m_nLohn = m_nWage;
    dlg.m_strNotiz = m_strNote;
    dlg.m_nPause = m_nBreak;
    // Only a new entry, with record id 0, gets a suggested break; a stored one keeps its own.
    dlg.m_bPauseVorschlag = GetRecordId() == 0 ? 1 : 0;
    dlg.m_nOwnId = GetRecordId();
    if (dlg.DoModal() != IDOK) return FALSE;
    m_dateFrom = dlg.m_dateVon;
    m_dateTo = dlg.m_dateBis;
    m_timeFrom = dlg.m_timeVon;
    m_timeTo = dlg.m_timeBis;
    m_nEmployeeId = static_cast<DWORD>(dlg.m_nMitarbeiter);
    m_bWage = dlg.m_bLohn != 0;
    m_nWage = dlg.m_nLohn;
    m_strNote = dlg.m_strNotiz;
    m_nBreak = dlg.m_nPause;
    return TRUE;
}

/*
 * Runs the dialog that enters or changes one absence and shows its cost in working days while the
 * user edits. CUrlaubItem::Edit copies the record's fields into the dialog's members, runs it, and
 * copies them back after OK. In between, DoDataExchange moves values between members and controls.
 * Handlers read the controls with UpdateData(TRUE) before they change a member and write back,
 * because UpdateData(FALSE) overwrites what the user typed. The day count and the half-day box
 * depend on the dates, so they are refreshed after a date change. OnOK holds the checks that
 * decide whether the dialog may close.
 */
#include "app/absence/UrlaubEditDlg.h"

#include "app/booking/Booking.h"
#include "app/employeesheet/SheetSupport.h"
#include "controls/combos/BitmapCombo.h"
#include "controls/ddx/ValueExchange.h"
#include "controls/launchers/Launchers.h"
#include "controls/panels/TextWnd.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/VacationAccount.h"
#include "core/settings/Settings.h"
#include "core/text/Tenths.h"
#include "core/ui/UiServices.h"

namespace {

constexpr UINT kTemplate = 161;
constexpr int kPickFrom = 1013, kPickTo = 1014, kNote = 1021, kEmployee = 1023;
constexpr int kVacation = 1039, kAbsence = 1040, kDateFrom = 1041, kDateTo = 1042;
constexpr int kDayCount = 1043, kHalfDay = 1141;
// Indexed by weekday, Monday first, like m_bTage. The ids are not consecutive, so they have to be
// looked up here and cannot be computed; the message map lists the same ids as literals, and both
// places must change together.
constexpr int kWeekdays[7] = {1077, 1078, 1079, 1044, 1045, 1046, 1047};

constexpr UINT kDateMissing = 144;
constexpr UINT kNoEmployee = 145;
constexpr UINT kFromAfterTo = 146;
constexpr UINT kDayCountText = 147;  // "%s Arbeitstag(e)"
constexpr UINT kHalfDayRemoved = 264;
constexpr UINT kOverlap = 29979;  // "... vom %s bis %s bereits eingetragen: %s ..."
// The weekdays' initials, Monday first: "M\nMontag", the initial and the day it stands for, so
// that each has a record of its own in the translation table.
constexpr UINT kWeekdayInitials = 29961;

// A COLORREF keeps blue in the high byte and red in the low one: FF is blue 255, DC green 220, C0
// red 192.
constexpr COLORREF kPanelBack = 0xFFDCC0;  // RGB(192, 220, 255)

CString WeekdayInitial(int day)
{
    // Cuts the text at the line break, so "M\nMontag" gives "M". A text without a break is
    // returned whole.
    CLangString text;
    text.LoadString(kWeekdayInitials + static_cast<UINT>(day));
    const int end = text.Find('\n');
    return end >= 0 ? text.Left(end) : CString(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUrlaubEditDlg, CNewDialog)
    ON_BN_CLICKED(kVacation, &CUrlaubEditDlg::OnVacation)
    ON_BN_CLICKED(kAbsence, &CUrlaubEditDlg::OnAbsence)
    ON_EN_KILLFOCUS(kDateFrom, &CUrlaubEditDlg::OnKillFocusDate)
    ON_EN_KILLFOCUS(kDateTo, &CUrlaubEditDlg::OnKillFocusDate)
    ON_BN_CLICKED(kPickFrom, &CUrlaubEditDlg::OnPickFrom)
    ON_BN_CLICKED(kPickTo, &CUrlaubEditDlg::OnPickTo)
    ON_BN_CLICKED(1077, &CUrlaubEditDlg::OnDayOption)
    ON_BN_CLICKED(1078, &CUrlaubEditDlg::OnDayOption)
    ON_BN_CLICKED(1079, &CUrlaubEditDlg::OnDayOption)
    ON_BN_CLICKED(1044, &CUrlaubEditDlg::OnDayOption)
    ON_BN_CLICKED(1045, &CUrlaubEditDlg::OnDayOption)
    ON_BN_CLICKED(1046, &CUrlaubEditDlg::OnDayOption)
    ON_BN_CLICKED(1047, &CUrlaubEditDlg::OnDayOption)
    ON_BN_CLICKED(kHalfDay, &CUrlaubEditDlg::OnDayOption)
    ON_CBN_SELCHANGE(kEmployee, &CUrlaubEditDlg::OnSelChangeEmployee)
END_MESSAGE_MAP()

CUrlaubEditDlg::CUrlaubEditDlg(CWnd* pParent) : CNewDialog(kTemplate, pParent) {}

int CUrlaubEditDlg::GetDayTenths() const
{
    // A missing or reversed range counts as 0, which UpdateDayCount shows as an empty panel.
    if (m_dateVon.IsEmpty() || m_dateBis.IsEmpty() || m_dateBis < m_dateVon) return 0;
    // The count of a stored absence with these values.
    CUrlaubItem absence;
    // The count is left to a temporary CUrlaubItem, so the dialog needs no counting rule of its
    // own that could drift from the record's.
    absence.m_dateFrom = m_dateVon;
    absence.m_dateTo = m_dateBis;
    for (int day = 0; day < 7; ++day) absence.m_bWeekdays[day] = m_bTage[day] != 0;
    absence.m_bHalfDay = m_bHalberTag != 0;
    return absence.GetDayTenths();
}

BOOL CUrlaubEditDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (auto* panel = DlgItemObject<CTextWnd>(this, kDayCount)) panel->SetBackColor(kPanelBack);

    // Filled before the UpdateData(FALSE) below, so that the employee's entry is there to be
    // selected. Each item carries the record id, the value exchanged with m_nMitarbeiter.
    if (auto* combo = DlgItemObject<CBitmapCombo>(this, kEmployee)) {
        CMitarbeiter employee;
        while (employee.GetNext())
            combo->AddItem(employee.GetNameFirstLast(), PersonPictureOf(employee.m_nSalutation),
                           static_cast<int>(employee.GetRecordId()));
    }
    // The boxes are derived from the kind, not the other way round. A kind that is neither of the
    // two leaves both unticked, and m_nArt keeps it through OK unless a box is clicked.
    m_bUrlaub = m_nArt == CUrlaubItem::KIND_VACATION;
    m_bFehltage = m_nArt == CUrlaubItem::KIND_OTHER;
    UpdateData(FALSE);
    // A new absence takes its weekdays from the employee, replacing those passed in. A stored one
    // keeps its own, and only the count is filled in.
    if (m_bNew)
        LoadEmployeeWeek();
    else
        UpdateDayCount();
    EnableHalfDay();
    for (int day = 0; day < 7; ++day) SetDlgItemText(kWeekdays[day], WeekdayInitial(day));
    return TRUE;
}

void CUrlaubEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNote, m_strNotiz);
    DDX_NewCheckBox(pDX, kVacation, m_bUrlaub);
    DDX_NewCheckBox(pDX, kAbsence, m_bFehltage);
    DDX_Date(pDX, kDateFrom, m_dateVon);
    DDX_Date(pDX, kDateTo, m_dateBis);
    DDX_BitmapComboValue(pDX, kEmployee, m_nMitarbeiter);
    for (int day = 0; day < 7; ++day) DDX_NewCheckBox(pDX, kWeekdays[day], m_bTage[day]);
    DDX_NewCheckBox(pDX, kHalfDay, m_bHalberTag);
}

void CUrlaubEditDlg::UpdateDayCount()
{
    const int tenths = GetDayTenths();
    CLangString text;
    // The text stays empty for 0, so setting it also clears a count shown before.
    if (tenths != 0) text.Format(kDayCountText, FormatTenths(tenths, FALSE));
    if (auto* panel = DlgItemObject<CTextWnd>(this, kDayCount)) panel->SetText(text);
}

void CUrlaubEditDlg::EnableHalfDay()
{
    // Half a day makes sense only for a single date. Disabling the box does not untick it; OnOK
    // removes a tick left over from a one-day range.
    const BOOL oneDay = !m_dateVon.IsEmpty() && !m_dateBis.IsEmpty() && m_dateVon == m_dateBis;
    if (CWnd* box = GetDlgItem(kHalfDay)) box->EnableWindow(oneDay);
}

// Takes the counted weekdays from the employee's own week or, without one, from the general
// settings. With no employee chosen, or one that cannot be loaded, the weekdays stay as they are.
// The write to the controls covers all fields, so a caller reacting to user input must read them
// first, as OnSelChangeEmployee does.
void CUrlaubEditDlg::LoadEmployeeWeek()
{
    CMitarbeiter employee;
    if (m_nMitarbeiter > 0 && employee.LoadById(static_cast<DWORD>(m_nMitarbeiter))) {
        if (employee.m_bOwnWeek) {
            for (int day = 0; day < 7; ++day) m_bTage[day] = employee.m_bWeek[day] ? 1 : 0;
        } else {
            CGlobalDaten settings;
            GetArbeitstage(settings, m_bTage);
        }
    }
    UpdateData(FALSE);
    UpdateDayCount();
}

// Makes the two boxes act like radio buttons. The kind comes from which box was clicked, not from
// its new state: clicking a ticked "Urlaubszeit" reads it as 0, and the assignment below sets it
// to 1 again.
void CUrlaubEditDlg::SetKind(int kind, int otherBox)
{
    UpdateData(TRUE);
    m_nArt = kind;
    m_bUrlaub = kind == CUrlaubItem::KIND_VACATION;
    m_bFehltage = kind == CUrlaubItem::KIND_OTHER;
    UpdateData(FALSE);
    // Invalidate only marks the box for painting; UpdateWindow paints it at once, so both boxes
    // change together.
    if (CWnd* other = GetDlgItem(otherBox)) {
        other->Invalidate();
        other->UpdateWindow();
    }
}

void CUrlaubEditDlg::OnVacation()
{
    SetKind(CUrlaubItem::KIND_VACATION, kAbsence);
}

void CUrlaubEditDlg::OnAbsence()
{
    SetKind(CUrlaubItem::KIND_OTHER, kVacation);
}

void CUrlaubEditDlg::OnKillFocusDate()
{
    // Noted before the exchange, which may move the focus, and given back at the end so that the
    // user lands on the control they went to.
    const HWND focus = ::GetFocus();
    // Writing back shows the dates as the members hold them. When reading fails nothing is
    // written, so the typed text is not overwritten.
    if (UpdateData(TRUE)) UpdateData(FALSE);
    EnableHalfDay();
    UpdateDayCount();
    RefocusControl(this, focus);
}

void CUrlaubEditDlg::OnPickFrom()
{
    // The end date follows the start while it is empty or equal to it. With both on 3 May, picking
    // 10 May sets both to the 10th; with an end of 12 May, only the start moves.
    const bool toFollows = m_dateBis.IsEmpty() || m_dateBis == m_dateVon;
    UpdateData(TRUE);
    CDate picked = m_dateVon;
    if (!PickDate(picked)) return;
    m_dateVon = picked;
    if (toFollows) m_dateBis = picked;
    UpdateData(FALSE);
    EnableHalfDay();
    UpdateDayCount();
}

void CUrlaubEditDlg::OnPickTo()
{
    UpdateData(TRUE);
    CDate picked = m_dateBis;
    if (!PickDate(picked)) return;
    m_dateBis = picked;
    UpdateData(FALSE);
    EnableHalfDay();
    UpdateDayCount();
}

void CUrlaubEditDlg::OnDayOption()
{
    UpdateData(TRUE);
    UpdateDayCount();
}

void CUrlaubEditDlg::OnSelChangeEmployee()
{
    // Reads the new employee into m_nMitarbeiter, and the other fields with it, before the week is
    // loaded. The employee's week then replaces weekdays ticked by hand, for a stored absence too.
    UpdateData(TRUE);
    LoadEmployeeWeek();
}

void CUrlaubEditDlg::FocusControl(int id)
{
    if (CWnd* item = GetDlgItem(id)) GotoDlgCtrl(item);
}

void CUrlaubEditDlg::OnOK()
{
    // Each failed check returns without EndDialog, so the dialog stays open with its values.
    if (!UpdateData(TRUE)) return;
    if (m_dateVon.IsEmpty() || m_dateBis.IsEmpty()) {
        ShowTextId(kDateMissing, MB_ICONINFORMATION);
        return FocusControl(kDateFrom);
    }
    // The only check that corrects and carries on: after the message the tick is gone and the
    // remaining checks run, so the absence can still be accepted with whole days.
    if (m_bHalberTag && m_dateVon != m_dateBis) {
        ShowTextId(kHalfDayRemoved, MB_ICONINFORMATION);
        m_bHalberTag = 0;
        UpdateData(FALSE);
    }
    if (m_dateVon > m_dateBis) {
        ShowTextId(kFromAfterTo, MB_ICONINFORMATION);
        return FocusControl(kDateFrom);
    }
    if (m_nMitarbeiter == 0) {
        ShowTextId(kNoEmployee, MB_ICONINFORMATION);
        return FocusControl(kEmployee);
    }
    // A day of one employee is absent once: two absences on it would count it twice.
    CUrlaubItem other;
    if (FindOverlappingAbsence(static_cast<DWORD>(m_nMitarbeiter), m_nOwnId, m_dateVon, m_dateBis, m_bHalberTag, other)) {
        // The other absence is named by its note or, when that is empty, by its kind; anything but
        // vacation reads "Fehltage".
        CString what = other.GetNote();
        if (what.IsEmpty())
            what = GetLanguageTable().Translate(other.m_nKind == CUrlaubItem::KIND_VACATION ? "Urlaubszeit" : "Fehltage",
                                                CurrentLanguage());
        CLangString text;
        text.Format(kOverlap, other.m_dateFrom.Format().GetString(), other.m_dateTo.Format().GetString(), what.GetString());
        GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
        return FocusControl(kDateFrom);
    }
    // The members already hold the values just checked, so the dialog can close with the IDOK that
    // Edit waits for.
    EndDialog(IDOK);
}

// Edits this object only; inserting or updating the record is left to the caller. On cancel it
// returns before the first field is copied back, so the object is unchanged.
BOOL CUrlaubItem::Edit(CWnd* parent)
{
    CUrlaubEditDlg dlg(parent);
    dlg.m_bNew = IsUsed() ? 0 : 1;
    dlg.m_nOwnId = IsUsed() ? GetRecordId() : 0;
    dlg.m_dateVon = m_dateFrom;
    dlg.m_dateBis = m_dateTo;
    dlg.m_nArt = m_nKind;
    dlg.m_strNotiz = m_strNote;
    dlg.m_nMitarbeiter = static_cast<int>(m_nEmployeeId);
    for (int day = 0; day < 7; ++day) dlg.m_bTage[day] = m_bWeekdays[day] ? 1 : 0;
    dlg.m_bHalberTag = m_bHalfDay ? 1 : 0;
    if (dlg.DoModal() != IDOK) return FALSE;
    m_dateFrom = dlg.m_dateVon;
    m_dateTo = dlg.m_dateBis;
    m_nKind = dlg.m_nArt;
    m_strNote = dlg.m_strNotiz;
    m_nEmployeeId = static_cast<DWORD>(dlg.m_nMitarbeiter);
    for (int day = 0; day < 7; ++day) m_bWeekdays[day] = dlg.m_bTage[day] != 0;
    m_bHalfDay = dlg.m_bHalberTag != 0;
    return TRUE;
}

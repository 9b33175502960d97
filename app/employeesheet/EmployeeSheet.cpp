/*
 * Edits an employee record by copying its values into five page objects, running them in a modal
 * sheet and copying them back after OK. For a record already stored, the result is then merged
 * with what the store holds by now, using a copy taken before the sheet opened as the base.
 * Editing and storing are separate steps: EditMitarbeiter changes the record in memory, and
 * EditAndStoreMitarbeiter goes on to StoreMitarbeiter when it returned TRUE.
 */
#include "app/employeesheet/EmployeeSheet.h"

#include "app/employeesheet/AdressNamePage.h"
#include "app/employeesheet/GruppenPage.h"
#include "app/employeesheet/SheetSupport.h"
#include "app/employeesheet/StundenPage.h"
#include "app/employeesheet/UrlaubPage.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"

namespace {

constexpr UINT kSheetCaption = 132;  // "Mitarbeiter"
constexpr UINT kMemoTemplate = 189;
constexpr int kMemo = 1070;

}  // namespace

CMemoPage::CMemoPage() : CBgPropertyPage(kMemoTemplate) {}

void CMemoPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kMemo, m_strMemo);
}

BOOL EditMitarbeiter(CWnd* parent, CMitarbeiter& employee, int nStartPage)
{
    CBgPropertySheet sheet(kSheetCaption, parent, static_cast<UINT>(nStartPage));
    // The record as the sheet opened on it, for what another station changes meanwhile.
    const bool stored = employee.IsUsed() && employee.GetRecordId() != 0;
    // This copy has to be taken before the sheet runs: it is the base for both merges and the
    // state put back when the record turns out to be deleted.
    CMitarbeiter opened;
    if (stored) CopyStoredRecord(opened, employee);

    CAdressNamePage address;
    // An id of 0 makes the address page propose a number and makes the number and card checks
    // treat every stored employee as another one.
    address.m_nOwnId = employee.IsUsed() ? employee.GetRecordId() : 0;
    address.m_nAnrede = employee.m_nSalutation;
    address.m_strNummer = employee.m_strFields[MA_NUMBER];
    address.m_strName = employee.m_strFields[MA_NAME];
    address.m_strStrasse = employee.m_strFields[MA_STREET];
    address.m_strStadt = employee.m_strFields[MA_CITY];
    address.m_strTelefon = employee.m_strFields[MA_PHONE];
    address.m_strHandy = employee.m_strFields[MA_MOBILE];
    address.m_strEmail = employee.m_strFields[MA_EMAIL];
    address.m_strInternet = employee.m_strFields[MA_WEB];
    address.m_dateGeburtstag = employee.m_dateBirthday;

    CGruppenPage groups;
    // The pages keep their flags as int while the record has its own flag types, so flags are
    // turned into 0 or 1 on the way in and compared with 0 on the way out.
    for (int i = 0; i < MA_GROUP_COUNT; ++i) groups.m_nGruppen[i] = employee.m_bGroups[i] ? 1 : 0;
    groups.m_strZusatz1 = employee.m_strFields[MA_EXTRA1];
    groups.m_strZusatz2 = employee.m_strFields[MA_EXTRA2];
    groups.m_strZusatz3 = employee.m_strFields[MA_EXTRA3];

    CStundenPage hours;
    hours.m_bLohn = employee.m_bWage ? 1 : 0;
    hours.m_nLohn = employee.m_nWage;
    hours.m_strNotiz = employee.m_strDefaultNote;
    hours.m_strAusweis = employee.m_strCardNumber;
    hours.m_bEigeneWoche = employee.m_bOwnWeek ? 1 : 0;
    for (int day = 0; day < 7; ++day) hours.m_bWoche[day] = employee.m_bWeek[day] ? 1 : 0;
    hours.m_bAutoPause = employee.m_bAutoBreak ? 1 : 0;
    hours.m_nOwnId = address.m_nOwnId;

    CUrlaubPage vacation;
    vacation.m_nEmployeeId = employee.GetRecordId();
    // The first year and the entitlement list belong together: entry i holds the days of year
    // m_nFirstYear + i. Copying one without the other would shift the days to other years.
    vacation.m_nFirstYear = employee.m_nFirstYear;
    vacation.m_aEntitlement.Copy(employee.m_aEntitlement);

    CMemoPage memo;
    memo.m_strMemo = employee.m_strFields[MA_MEMO];

    // The order of these calls must match EmployeeSheetPage, because nStartPage is an index into
    // it. The sheet gets the addresses of local objects, which have to live until DoModal has
    // returned.
    sheet.AddPage(&address);
    sheet.AddPage(&groups);
    sheet.AddPage(&hours);
    sheet.AddPage(&vacation);
    sheet.AddPage(&memo);
    // On Cancel nothing has been written to employee yet, so it leaves as it came.
    if (sheet.DoModal() != IDOK) return FALSE;

    // A page the user did not open still holds the values it was given above, so all pages can be
    // copied back without asking which were shown.
    employee.m_nSalutation = address.m_nAnrede;
    employee.m_strFields[MA_NUMBER] = address.m_strNummer;
    employee.m_strFields[MA_NAME] = address.m_strName;
    employee.m_strFields[MA_STREET] = address.m_strStrasse;
    employee.m_strFields[MA_CITY] = address.m_strStadt;
    employee.m_strFields[MA_PHONE] = address.m_strTelefon;
    employee.m_strFields[MA_MOBILE] = address.m_strHandy;
    employee.m_strFields[MA_EMAIL] = address.m_strEmail;
    employee.m_strFields[MA_WEB] = address.m_strInternet;
    employee.m_dateBirthday = address.m_dateGeburtstag;

    for (int i = 0; i < MA_GROUP_COUNT; ++i) employee.m_bGroups[i] = groups.m_nGruppen[i] != 0;
    employee.m_strFields[MA_EXTRA1] = groups.m_strZusatz1;
    employee.m_strFields[MA_EXTRA2] = groups.m_strZusatz2;
    employee.m_strFields[MA_EXTRA3] = groups.m_strZusatz3;

    employee.m_bWage = hours.m_bLohn != 0;
    employee.m_nWage = hours.m_nLohn;
    employee.m_strDefaultNote = hours.m_strNotiz;
    employee.m_strCardNumber = hours.m_strAusweis;
    employee.m_bOwnWeek = hours.m_bEigeneWoche != 0;
    for (int day = 0; day < 7; ++day) employee.m_bWeek[day] = hours.m_bWoche[day] != 0;
    employee.m_bAutoBreak = hours.m_bAutoPause != 0;

    employee.m_nFirstYear = vacation.m_nFirstYear;
    // The list is emptied first, because Add appends and the old years would otherwise stay in
    // front.
    employee.m_aEntitlement.RemoveAll();
    for (INT_PTR i = 0; i < vacation.m_aEntitlement.GetSize(); ++i)
        employee.m_aEntitlement.Add(vacation.m_aEntitlement.GetAt(i));

    employee.m_strFields[MA_MEMO] = memo.m_strMemo;

    // A new employee has no stored counterpart to merge with.
    if (!stored) return TRUE;
    // What another station (or a booking) stored while the sheet was open is kept wherever the
    // user changed nothing here; the check-in stamp always comes from the store.
    CMitarbeiter edited;
    // Keeps the record as the user left it, so that a second merge can start from the user's
    // values and not from the result of the first.
    CopyStoredRecord(edited, employee);
    EmployeeMergeResult merged = MergeStoredMitarbeiter(opened, employee);
    if (merged == MERGE_CHANGED) {
        ShowTextId(IDS_EMPLOYEE_CHANGED_ELSEWHERE, MB_ICONINFORMATION);
        // Once more after the box, for what was stored while it was open; unreadable now, the
        // first comparison stands.
        CMitarbeiter first;
        // The result of the first merge is put aside before employee is reset to the user's
        // values; it is the fallback when the second merge fails. A second MERGE_CHANGED brings no
        // further box.
        CopyStoredRecord(first, employee);
        CopyStoredRecord(employee, edited);
        merged = MergeStoredMitarbeiter(opened, employee);
        if (merged == MERGE_FAILED) CopyStoredRecord(employee, first);
    }
    // Tested after the block above because either merge can report the deletion. The record goes
    // back to its state at opening, and FALSE keeps EditAndStoreMitarbeiter from storing it.
    if (merged == MERGE_GONE) {
        ShowTextId(IDS_EMPLOYEE_DELETED_ELSEWHERE, MB_ICONEXCLAMATION);
        CopyStoredRecord(employee, opened);
        return FALSE;
    }
    return TRUE;
}

// Prepares the record and edits it on the address page, but does not call StoreMitarbeiter; TRUE
// means the sheet ended with OK.
BOOL CMitarbeiter::EditNew(CWnd* parent)
{
    PrepareNew();
    return EditMitarbeiter(parent, *this, SHEET_PAGE_ADDRESS);
}

BOOL EditAndStoreMitarbeiter(CWnd* parent, CMitarbeiter& employee, int nStartPage)
{
    if (!EditMitarbeiter(parent, employee, nStartPage)) return FALSE;
    return StoreMitarbeiter(employee);
}

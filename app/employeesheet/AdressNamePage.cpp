/*
 * Runs the address page: it fills the salutation and city lists, proposes a number for a new
 * employee and checks the number when the page is left. Values travel between the controls and the
 * public members through DoDataExchange, so a member set in code reaches the screen with
 * UpdateData(FALSE). The proposal on opening and the check on leaving each walk the stored
 * employees anew and share NoteNumber for finding the next number.
 */
#include "app/employeesheet/AdressNamePage.h"

#include "app/employeesheet/SheetSupport.h"
#include "controls/ddx/ValueExchange.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"

#include <climits>

namespace {

constexpr UINT kTemplate = 132;
constexpr int kName = 1004, kStreet = 1005, kSalutation = 1007, kCity = 1008, kBirthday = 1009;
constexpr int kNumber = 1010, kPhone = 1011, kMobile = 1012, kEmail = 1013, kWeb = 1014;
constexpr UINT kSalutationTexts[] = {1304, 1305, 1306};
constexpr UINT kNumberTaken = 176;

CString WithoutBlanks(CString text)
{
    text.Remove(' ');
    return text;
}

CString Trimmed(CString text)
{
    text.Trim(" ");
    return text;
}

// next := the number + 1 when the number read as a whole number is at least next.
void NoteNumber(LONGLONG& next, LPCTSTR number)
{
    // Starting from 1, the numbers "7" and "3" leave next at 8: 7 raises it, 3 is below it. A text
    // without leading digits counts as 0 and changes nothing.
    const LONGLONG value = CAdressNamePage::NumberValue(number);
    if (value >= next) next = value == LLONG_MAX ? LLONG_MAX : value + 1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAdressNamePage, CBgPropertyPage)
    ON_EN_KILLFOCUS(kBirthday, &CAdressNamePage::OnKillFocusBirthday)
END_MESSAGE_MAP()

CAdressNamePage::CAdressNamePage() : CBgPropertyPage(kTemplate) {}

LONGLONG CAdressNamePage::NumberValue(LPCTSTR text)
{
    if (!text) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    ULONGLONG value = 0;
    const ULONGLONG limit = negative ? static_cast<ULONGLONG>(LLONG_MAX) + 1 : static_cast<ULONGLONG>(LLONG_MAX);
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) {
            value = limit;
            break;
        }
    }
    // The magnitude of LLONG_MIN does not fit a positive LONGLONG, so that value is returned
    // directly instead of by negation.
    if (negative) return value > static_cast<ULONGLONG>(LLONG_MAX) ? LLONG_MIN : -static_cast<LONGLONG>(value);
    return static_cast<LONGLONG>(value);
}

CAdressNamePage::NumberCheck CAdressNamePage::CheckNumber(LPCTSTR entered, DWORD ownId)
{
    NumberCheck check;
    // An empty entry is compared like any other, so it clashes with another employee whose number
    // is empty.
    const CString mine = WithoutBlanks(entered ? entered : "");
    CMitarbeiter employee;
    while (employee.GetNext()) {
        check.bAnyEmployee = TRUE;
        const CString number = employee.GetField(MA_NUMBER);
        if (employee.GetRecordId() != ownId && Trimmed(number).CompareNoCase(mine) == 0) check.bClash = TRUE;
        // The employee's own number is counted here too, although it is left out of the clash
        // test.
        NoteNumber(check.nNext, number);
    }
    return check;
}

void CAdressNamePage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kNumber, m_strNummer);
    DDX_CBIndex(pDX, kSalutation, m_nAnrede);
    DDX_Text(pDX, kName, m_strName);
    DDX_Text(pDX, kStreet, m_strStrasse);
    DDX_Text(pDX, kCity, m_strStadt);  // the edit part as it stands: no list item is chosen for it
    DDX_Text(pDX, kPhone, m_strTelefon);
    DDX_Text(pDX, kMobile, m_strHandy);
    DDX_Date(pDX, kBirthday, m_dateGeburtstag);
    DDX_Text(pDX, kEmail, m_strEmail);
    DDX_Text(pDX, kWeb, m_strInternet);
}

BOOL CAdressNamePage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    if (CWnd* salutation = GetDlgItem(kSalutation)) {
        auto* combo = static_cast<CComboBox*>(salutation);
        combo->ResetContent();
        // The texts go in at fixed positions because m_nAnrede is exchanged as the list index.
        for (int i = 0; i < 3; ++i) {
            CLangString text;
            text.LoadString(kSalutationTexts[i]);
            combo->InsertString(i, text);
        }
    }
    // The city combo must be attached before the walk below, which searches and fills it through
    // m_comboCity.
    m_comboCity.SubclassDlgItem(kCity, this);

    // The cities of all employees, once each whatever their case; the list keeps them sorted.
    LONGLONG next = 1;
    CMitarbeiter employee;
    while (employee.GetNext()) {
        const CString city = employee.GetField(MA_CITY);
        if (!city.IsEmpty() && m_comboCity.m_hWnd && m_comboCity.FindStringExact(-1, city) < 0)
            m_comboCity.AddString(city);
        NoteNumber(next, employee.GetField(MA_NUMBER));
    }
    if (m_nOwnId == 0) m_strNummer.Format("%lld", next);
    // Comes after the lists are filled, since selecting the salutation by index needs its items.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CAdressNamePage::OnKillActive()
{
    if (!UpdateData(TRUE)) return FALSE;
    // With 5 and 8 stored, entering the 5 of another employee is a clash; Yes replaces it with 9,
    // while any other answer returns to the field and keeps the page active.
    const NumberCheck check = CheckNumber(m_strNummer, m_nOwnId);
    if (check.bAnyEmployee && check.bClash) {
        if (ShowTextId(kNumberTaken, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            if (CWnd* number = GetDlgItem(kNumber)) GotoDlgCtrl(number);
            return FALSE;
        }
        m_strNummer.Format("%lld", check.nNext);
        // The new number must reach the control as well, or the next read of the fields would
        // bring back the one just rejected.
        UpdateData(FALSE);
    }
    return CBgPropertyPage::OnKillActive();
}

void CAdressNamePage::OnKillFocusBirthday()
{
    RereadFields(this);
}

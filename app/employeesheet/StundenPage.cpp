/*
 * Edits wage, note, card number and work week, and receives card swipes while the page is active.
 * OnSetActive takes over the router's receiver and remembers the previous one; OnKillActive and
 * OnDestroy hand it back. Leaving the page is refused while another employee holds the same card
 * number, and a refused exit takes the receiver again.
 */
#include "app/employeesheet/StundenPage.h"

#include "app/booking/CardRouter.h"
#include "app/cardreader/CardReader.h"
#include "app/employeesheet/SheetSupport.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/text/Money.h"
#include "core/ui/UiServices.h"

namespace {

constexpr UINT kTemplate = 168;
constexpr int kWageFlag = 1029, kWage = 1030, kNote = 1031, kCard = 1032;
constexpr int kOwnWeek = 1075, kAutoBreak = 1126;
constexpr int kWeekdays[7] = {1036, 1037, 1038, 1039, 1040, 1041, 1042};
constexpr UINT kCardTaken = 29975;

}  // namespace

BEGIN_MESSAGE_MAP(CStundenPage, CBgPropertyPage)
    ON_BN_CLICKED(kWageFlag, &CStundenPage::OnCheckBox)
    ON_BN_CLICKED(kOwnWeek, &CStundenPage::OnCheckBox)
    ON_EN_KILLFOCUS(kWage, &CStundenPage::OnKillFocusWage)
    ON_MESSAGE(WM_CARDNUMBER, &CStundenPage::OnCardNumber)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStundenPage::CStundenPage() : CBgPropertyPage(kTemplate) {}

void CStundenPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    DDX_NewCheckBox(pDX, kWageFlag, m_bLohn);
    DDX_Money(pDX, kWage, m_nLohn, CurrencySymbol());
    DDX_Text(pDX, kNote, m_strNotiz);
    DDX_Text(pDX, kCard, m_strAusweis);
    DDX_NewCheckBox(pDX, kOwnWeek, m_bEigeneWoche);
    for (int day = 0; day < 7; ++day) DDX_NewCheckBox(pDX, kWeekdays[day], m_bWoche[day]);
    DDX_NewCheckBox(pDX, kAutoBreak, m_bAutoPause);
}

BOOL CStundenPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    UpdateData(FALSE);
    UpdateEnables();
    return TRUE;
}

// Works from the members, not the controls, so the fields must have been read or shown just
// before, as both callers do.
void CStundenPage::UpdateEnables()
{
    if (CWnd* wage = GetDlgItem(kWage)) wage->EnableWindow(m_bLohn != 0);
    for (int id : kWeekdays)
        if (CWnd* box = GetDlgItem(id)) box->EnableWindow(m_bEigeneWoche != 0);
}

void CStundenPage::OnCheckBox()
{
    UpdateData(TRUE);
    UpdateEnables();
}

void CStundenPage::OnKillFocusWage()
{
    RereadFields(this);
}

BOOL CStundenPage::OnSetActive()
{
    if (!CBgPropertyPage::OnSetActive()) return FALSE;
    TakeCardReceiver();
    return TRUE;
}

void CStundenPage::TakeCardReceiver()
{
    CCardRouter& router = GetCardRouter();
    // The previous receiver is saved only on the first call. Saving it again while this page is
    // the receiver would make the page its own predecessor, and releasing would then leave the
    // router pointing at it.
    if (!m_bReceiving) {
        m_pPreviousReceiver = router.m_pCardReceiver;
        m_bReceiving = TRUE;
    }
    router.m_pCardReceiver = this;
}

void CStundenPage::ReleaseCardReceiver()
{
    if (!m_bReceiving) return;
    CCardRouter& router = GetCardRouter();
    // If someone else has become the receiver meanwhile, that one is left in place.
    if (router.m_pCardReceiver == this) router.m_pCardReceiver = m_pPreviousReceiver;
    m_pPreviousReceiver = nullptr;
    m_bReceiving = FALSE;
}

BOOL CStundenPage::FindCardHolder(LPCTSTR entered, DWORD ownId, CString& holder)
{
    const CString digits = CardNumberDigits(entered);
    // Employees without a card number would otherwise match each other.
    if (digits.IsEmpty()) return FALSE;
    CMitarbeiter employee;
    while (employee.GetNext()) {
        // Both numbers go through CardNumberDigits, so they are compared in the same form. The
        // employee's own record is skipped, so keeping one's own card is no clash.
        if (employee.GetRecordId() == ownId || CardNumberDigits(employee.GetCardNumber()) != digits) continue;
        holder = employee.GetNameFirstLast();
        const CString number = employee.GetField(MA_NUMBER);
        if (!number.IsEmpty()) holder += " (" + number + ")";
        employee.SkipToEnd();
        return TRUE;
    }
    return FALSE;
}

BOOL CStundenPage::OnKillActive()
{
    // Released before the check, so the page is not the receiver while the message box is open;
    // both exits that return FALSE take it back.
    ReleaseCardReceiver();
    // A card books the first employee that holds its number, so a number is one employee's.
    CString holder;
    // When the fields cannot be read, the card check is skipped and the base class decides whether
    // the page may be left.
    if (UpdateData(TRUE) && FindCardHolder(m_strAusweis, m_nOwnId, holder)) {
        CLangString text;
        text.Format(kCardTaken, CardNumberDigits(m_strAusweis).GetString(), holder.GetString());
        GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
        if (CWnd* card = GetDlgItem(kCard)) GotoDlgCtrl(card);
        TakeCardReceiver();
        return FALSE;
    }
    if (CBgPropertyPage::OnKillActive()) return TRUE;
    // The page stays: it keeps receiving the swipes.
    TakeCardReceiver();
    return FALSE;
}

LRESULT CStundenPage::OnCardNumber(WPARAM, LPARAM lParam)
{
    // Reads the other fields first; otherwise showing the new card number would overwrite what was
    // typed but not read yet.
    UpdateData(TRUE);
    m_strAusweis.Format("%llu", static_cast<ULONGLONG>(lParam));
    UpdateData(FALSE);
    return 0;
}

// The sheet can close while this page is active, for instance by Cancel. Without this the router
// would keep a pointer to a destroyed page.
void CStundenPage::OnDestroy()
{
    ReleaseCardReceiver();
    CBgPropertyPage::OnDestroy();
}

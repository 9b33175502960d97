/*
 * Lets the user edit the ten check-in and check-out settings in a modal dialog. EditCheckinOptions
 * fills the dialog's members through the kKeys table and, after OK, writes them back through the
 * same table. While the dialog is open, DoDataExchange moves the values between members and
 * controls, and UpdateControls disables the fields whose check box is off. The combo boxes
 * exchange plain indexes, so they have to be filled before the first UpdateData(FALSE).
 */
#include "app/options/CheckinOptionDlg.h"

#include "app/options/OptionSupport.h"

#include "app/booking/Booking.h"

#include <algorithm>

#include "controls/ddx/ValueExchange.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/lang/LangString.h"
#include "core/settings/GlobalDaten.h"

namespace {

constexpr UINT kTemplate = 183;
constexpr int kDblClkList = 1059;
constexpr int kMeldenCheck = 1060;
constexpr int kSecondsEdit = 1054;
constexpr int kInCheck = 1062;
constexpr int kInTypeList = 1063;
constexpr int kInStepEdit = 1064;
constexpr int kOutCheck = 1065;
constexpr int kOutTypeList = 1066;
constexpr int kOutStepEdit = 1067;
constexpr int kNoteCheck = 1021;

constexpr UINT kIdsSeconds = 169;
constexpr UINT kIdsMinutes = 170;
constexpr UINT kIdsDblClkBook = 259;
constexpr UINT kIdsDblClkShow = 260;
constexpr UINT kIdsRoundTypes[] = {1104, 1105, 1106};


// Refills a combo box with translated texts so that the position in the argument list is the
// index, and that index is what the settings store. InsertString keeps this order even if the box
// has the sort style, which AddString would not. A missing control is passed over.
void FillList(CWnd* dlg, int id, std::initializer_list<UINT> texts)
{
    auto* list = static_cast<CComboBox*>(dlg->GetDlgItem(id));
    if (!list) return;
    list->ResetContent();
    int index = 0;
    for (UINT textId : texts) {
        CLangString text;
        text.LoadString(textId);
        list->InsertString(index++, text);
    }
}

// The settings in the order they are read and written, with their members and defaults.
struct Key
{
    const char* name;
    // The pointer to member lets one loop read or write all the fields as dlg.*key.member, so a
    // new setting needs a new row here and no new code in the loops.
    int CCheckinOptionDlg::*member;
    int defaultValue;
};

// These defaults count in EditCheckinOptions, not the initial values in the class, because the
// loop there overwrites every listed member: the rounding types start at 2 here although the class
// sets 0.
constexpr Key kKeys[] = {
    {"CheckinMelden", &CCheckinOptionDlg::m_bMelden, 1},
    {"CheckinSekunden", &CCheckinOptionDlg::m_nMeldenSekunden, 5},
    {"CheckinDblClk", &CCheckinOptionDlg::m_nDblClkAktion, 1},
    {"AnmeldenRunden", &CCheckinOptionDlg::m_bAnmeldenRunden, 0},
    {"AnmeldenRundenTyp", &CCheckinOptionDlg::m_nAnmeldenRundenTyp, 2},
    {"AnmeldenRundenMinuten", &CCheckinOptionDlg::m_nAnmeldenRundenMinuten, 5},
    {"AbmeldenRunden", &CCheckinOptionDlg::m_bAbmeldenRunden, 0},
    {"AbmeldenRundenTyp", &CCheckinOptionDlg::m_nAbmeldenRundenTyp, 2},
    {"AbmeldenRundenMinuten", &CCheckinOptionDlg::m_nAbmeldenRundenMinuten, 5},
    {"CheckoutNotiz", &CCheckinOptionDlg::m_bCheckoutNotiz, 0},
};

}  // namespace

BEGIN_MESSAGE_MAP(CCheckinOptionDlg, CNewDialog)
ON_BN_CLICKED(kMeldenCheck, &CCheckinOptionDlg::OnCheckClicked)
ON_BN_CLICKED(kInCheck, &CCheckinOptionDlg::OnCheckClicked)
ON_BN_CLICKED(kOutCheck, &CCheckinOptionDlg::OnCheckClicked)
ON_EN_KILLFOCUS(kSecondsEdit, &CCheckinOptionDlg::OnNumberKillFocus)
ON_EN_KILLFOCUS(kInStepEdit, &CCheckinOptionDlg::OnNumberKillFocus)
ON_EN_KILLFOCUS(kOutStepEdit, &CCheckinOptionDlg::OnNumberKillFocus)
END_MESSAGE_MAP()

CCheckinOptionDlg::CCheckinOptionDlg(CWnd* pParent) : CNewDialog(kTemplate, pParent) {}

BOOL CCheckinOptionDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    FillList(this, kDblClkList, {kIdsDblClkBook, kIdsDblClkShow});
    FillList(this, kInTypeList, {kIdsRoundTypes[0], kIdsRoundTypes[1], kIdsRoundTypes[2]});
    FillList(this, kOutTypeList, {kIdsRoundTypes[0], kIdsRoundTypes[1], kIdsRoundTypes[2]});
    UpdateData(FALSE);
    UpdateControls();
    return TRUE;
}

// Runs in both directions. The unit text handed to DDX_IntUnit is the same for showing and for
// reading a number field.
void CCheckinOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    const CString seconds = LoadText(kIdsSeconds), minutes = LoadText(kIdsMinutes);
    DDX_CBIndex(pDX, kDblClkList, m_nDblClkAktion);
    ExchangeCheck(pDX, kMeldenCheck, m_bMelden);
    DDX_IntUnit(pDX, kSecondsEdit, m_nMeldenSekunden, seconds);
    ExchangeCheck(pDX, kInCheck, m_bAnmeldenRunden);
    DDX_CBIndex(pDX, kInTypeList, m_nAnmeldenRundenTyp);
    DDX_IntUnit(pDX, kInStepEdit, m_nAnmeldenRundenMinuten, minutes);
    ExchangeCheck(pDX, kOutCheck, m_bAbmeldenRunden);
    DDX_CBIndex(pDX, kOutTypeList, m_nAbmeldenRundenTyp);
    DDX_IntUnit(pDX, kOutStepEdit, m_nAbmeldenRundenMinuten, minutes);
    ExchangeCheck(pDX, kNoteCheck, m_bCheckoutNotiz);
}

void CCheckinOptionDlg::UpdateControls()
{
    auto enable = [this](int id, int on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on != 0);
    };
    enable(kSecondsEdit, m_bMelden);
    enable(kInTypeList, m_bAnmeldenRunden);
    enable(kInStepEdit, m_bAnmeldenRunden);
    enable(kOutTypeList, m_bAbmeldenRunden);
    enable(kOutStepEdit, m_bAbmeldenRunden);
}

void CCheckinOptionDlg::OnCheckClicked()
{
    // The members have to take over the clicked state first, since UpdateControls looks at them
    // and not at the check boxes.
    UpdateData(TRUE);
    UpdateControls();
}

void CCheckinOptionDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (m_nMeldenSekunden < 0 || m_nMeldenSekunden > kMaxConfirmSeconds) {
        // A field the user can reach is corrected by the user; a disabled one is bounded.
        if (m_bMelden) {
            ShowRangeError(this, kSecondsEdit, 0, kMaxConfirmSeconds);
            return;
        }
        // With the confirmation switched off its field is disabled, so an error message would
        // leave the user stuck: a stored -3 becomes 0 and the dialog can close.
        m_nMeldenSekunden = std::clamp(m_nMeldenSekunden, 0, kMaxConfirmSeconds);
    }
    // Closes directly: CDialog::OnOK would run UpdateData(TRUE) once more and read the field's old
    // text over the bounded value.
    EndDialog(IDOK);
}

void CCheckinOptionDlg::OnNumberKillFocus()
{
    ReformatFields(this);
}

BOOL EditCheckinOptions(CWnd* pParent)
{
    CGlobalDaten settings;
    CCheckinOptionDlg dlg(pParent);
    for (const Key& key : kKeys) dlg.*key.member = settings.GetInt(key.name, key.defaultValue);
    if (dlg.DoModal() != IDOK) return FALSE;
    for (const Key& key : kKeys) settings.SetInt(key.name, dlg.*key.member);
    // After OK the result is the one TellUnsavedChange gives for the settings just written.
    return TellUnsavedChange(settings);
}

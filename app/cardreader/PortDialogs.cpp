/*
 * Lets the user choose the card reader's port, from a list or by swiping a card.
 * ChooseCardReaderPort frees the station's port, runs the list dialog and opens the reader on the
 * result. The detection dialog opens a reader on each port and registers itself with the card
 * router; the readers post to the main window, and the router passes their messages on to the
 * dialog. m_nPort carries the result from there to the list and on to the settings, with 0 for
 * none.
 */
#include "app/cardreader/PortDialogs.h"

#include "app/booking/CardRouter.h"
#include "controls/panels/TextWnd.h"
#include "core/lang/LangString.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/ui/UiServices.h"

namespace {

constexpr UINT kPortTemplate = 188;
constexpr UINT kDetectTemplate = 211;
constexpr int kPortList = 1065;
constexpr int kDetectButton = 1014;
constexpr int kStatusPanel = 1005;
constexpr int kFoundLabel = 1107;

constexpr UINT kIdsComPort = 171;     // "COM %d"
constexpr UINT kIdsNoReader = 172;    // "Kein Leser angeschlossen"
constexpr UINT kIdsNoSignal = 211;    // "Kein Signal empfangen"
constexpr UINT kIdsFoundAt = 212;     // "Gefunden an COM %d"
constexpr UINT kIdsNoPortFound = 213; // none of the ten ports opens

constexpr COLORREF kWaitingBack = 0xEBEBEB;
constexpr COLORREF kWaitingText = 0x505050;
constexpr COLORREF kFoundBack = 0xFFDCC0;
constexpr COLORREF kFoundText = 0x000000;

}  // namespace

BEGIN_MESSAGE_MAP(CMagnetkartenDlg, CNewDialog)
ON_BN_CLICKED(kDetectButton, &CMagnetkartenDlg::OnAutomatisch)
END_MESSAGE_MAP()

CMagnetkartenDlg::CMagnetkartenDlg(CWnd* pParent) : CNewDialog(kPortTemplate, pParent) {}

BOOL CMagnetkartenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kPortList))) {
        CLangString none;
        none.LoadString(kIdsNoReader);
        list->InsertString(0, none);
        // Entry 0 is "no reader", so the index of each further entry equals its port number, and
        // DDX_CBIndex can exchange m_nPort without converting it.
        for (int port = 1; port <= kCardReaderPorts; ++port) {
            CLangString text;
            text.Format(kIdsComPort, port);
            list->InsertString(port, text);
        }
    }
    // Selects the stored port now, since an index can only be selected once the list has its
    // entries.
    UpdateData(FALSE);
    return TRUE;
}

void CMagnetkartenDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kPortList, m_nPort);
}

void CMagnetkartenDlg::OnAutomatisch()
{
    CAutomatischDlg detect(this);
    // Only the list's selection changes here; the port is stored when this dialog, too, is closed
    // with OK.
    if (detect.DoModal() == IDOK && detect.m_nPort > 0) {
        m_nPort = detect.m_nPort;
        UpdateData(FALSE);
    }
}

BEGIN_MESSAGE_MAP(CAutomatischDlg, CNewDialog)
ON_WM_DESTROY()
ON_MESSAGE(WM_CARDNUMBER, &CAutomatischDlg::OnCardNumber)
END_MESSAGE_MAP()

CAutomatischDlg::CAutomatischDlg(CWnd* pParent) : CNewDialog(kDetectTemplate, pParent) {}

BOOL CAutomatischDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The frame hands card numbers to this dialog instead of booking them; a receiver that was
    // registered before (an open employee sheet) gets them back afterwards.
    CCardRouter& router = GetCardRouter();
    m_pPreviousReceiver = router.m_pCardReceiver;
    // Registered before the ports open, so that a card swiped right afterwards comes here and is
    // not booked.
    router.m_pCardReceiver = this;
    m_bRegistered = true;
    UpdateStatus();

    int opened = 0;
    // Opened silently, because a port that is missing or in use is normal here; one that opens is
    // enough to go on.
    for (int i = 0; i < kCardReaderPorts; ++i)
        if (m_readers[i].Open(i + 1, TRUE)) ++opened;
    if (opened == 0) {
        CLangString text;
        text.LoadString(kIdsNoPortFound);
        GetUiServices().ShowMessageBox(text, 0);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CAutomatischDlg::CloseReaders()
{
    for (CMagnetLeser& reader : m_readers) reader.Close();
}

void CAutomatischDlg::OnDestroy()
{
    // The readers are closed first, so none of them posts any more when the former receiver gets
    // the cards back. Their ports are then free for the station's reader.
    CloseReaders();
    if (m_bRegistered) {
        CCardRouter& router = GetCardRouter();
        // Restored only while this dialog is still the receiver; one that was set in the meantime
        // stays.
        if (router.m_pCardReceiver == this) router.m_pCardReceiver = m_pPreviousReceiver;
        m_bRegistered = false;
    }
    CNewDialog::OnDestroy();
}

LRESULT CAutomatischDlg::OnCardNumber(WPARAM wParam, LPARAM)
{
    // The card number is ignored, as only the port counts. With swipes on several ports, the last
    // one wins.
    m_nPort = static_cast<int>(wParam);
    UpdateStatus();
    return 0;
}

void CAutomatischDlg::UpdateStatus()
{
    const bool found = m_nPort > 0;
    CLangString text;
    if (found)
        text.Format(kIdsFoundAt, m_nPort);
    else
        text.LoadString(kIdsNoSignal);
    // A panel of another class still gets its text through the branch below, only without the
    // colours.
    if (auto* panel = dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kStatusPanel)))) {
        panel->SetBackColor(found ? kFoundBack : kWaitingBack);
        panel->SetTextColor(found ? kFoundText : kWaitingText);
        panel->SetText(text);
        panel->Invalidate();
    } else {
        SetDlgItemText(kStatusPanel, text);
    }
    if (CWnd* label = GetDlgItem(kFoundLabel)) label->ShowWindow(found ? SW_SHOW : SW_HIDE);
    // OK is disabled until a card has been swiped, so a result of IDOK normally comes with a port
    // above 0.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(found);
}

BOOL ChooseCardReaderPort(CWnd* pParent)
{
    CGlobalDaten settings;
    CMagnetLeser& reader = GetCardReader();
    // Close also clears the wanted port, so CheckCardReader does not take the port back while the
    // dialogs are open.
    reader.Close();  // the detection needs the station's port too
    const int stored = GetMagCOM(settings);
    CMagnetkartenDlg dlg(pParent);
    dlg.m_nPort = stored;
    if (dlg.DoModal() != IDOK) {
        // A station left without its reader would stop booking cards without a word.
        if (stored > 0) reader.Open(stored, FALSE);
        return FALSE;
    }
    SetMagCOM(settings, dlg.m_nPort);
    // Opened after the choice is stored: if the port fails to open, the choice stays, and the
    // reader counts as lost and can be reconnected later. With 0 the reader simply stays closed.
    if (dlg.m_nPort > 0) reader.Open(dlg.m_nPort, FALSE);
    return TellUnsavedChange(settings);
}

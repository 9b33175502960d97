/*
 * Shows the welcome and the information dialog, which differ in their text but share the handling
 * of page and picture. On opening, ShowPage loads the theme's picture into the dialog's
 * m_bmpHeader and lends its handle to the mark-up page. On WM_DESTROY, ReleasePicture takes the
 * handle back before the bitmap is deleted, so the dialog remains the owner throughout.
 */
#include "controls/info/InfoDialogs.h"

#include "controls/info/InfoIds.h"
#include "controls/launchers/Launchers.h"
#include "controls/look/LookTables.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/lang/LangString.h"

namespace {

constexpr int kWelcomePictureSlot = 2;

CNewHtmlCtrl* PageOf(CWnd& dlg)
{
    // GetDlgItem may return a temporary wrapper, which the cast could not recognise; the permanent
    // map gives the real object. The result is null if the control is absent or of another class.
    CWnd* w = dlg.GetDlgItem(kInfoPageId);
    return w ? dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(w->m_hWnd)) : nullptr;
}

// Loads the welcome picture and shows it with the text in the dialog's mark-up page.
void ShowPage(CWnd& dlg, CBitmap& picture, const CString& text)
{
    // The bitmap object must be empty before LoadBitmap attaches a new handle to it.
    picture.DeleteObject();
    picture.LoadBitmap(GetThemeBitmapId(kWelcomePictureSlot));
    if (CNewHtmlCtrl* page = PageOf(dlg)) {
        // The handle is in place before the text is set, so the page already has its picture when
        // the new text arrives.
        page->m_hBitmap = static_cast<HBITMAP>(picture.GetSafeHandle());
        page->SetWindowText(text);
    } else {
        dlg.SetDlgItemText(kInfoPageId, text);
    }
}

// The page forgets the picture before it is deleted.
void ReleasePicture(CWnd& dlg, CBitmap& picture)
{
    if (CNewHtmlCtrl* page = PageOf(dlg)) page->m_hBitmap = nullptr;
    picture.DeleteObject();
}

CString Translated(UINT id)
{
    CLangString s;
    s.LoadString(id);
    return s;
}

}  // namespace

CString GetWelcomeText()
{
    CLangString text;
    // The temporary string lives until the end of the statement, long enough for Format to read
    // its buffer.
    text.Format(kIdsWelcomeText1, Translated(kIdsAppTitle).GetString());
    return text + Translated(kIdsWelcomeText2) + Translated(kIdsWelcomeText3);
}

CString GetInfoText()
{
    CString text;
    text.Format("<hbmp><tab40><strong>%s</strong><br><tab40>%s", Translated(kIdsAppTitle).GetString(),
                GetVersionText().GetString());
    return text;
}

// ---- CMyWelcomeDlg ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMyWelcomeDlg, CNewDialog)
ON_BN_CLICKED(kWelcomeCheckBoxId, &CMyWelcomeDlg::OnCheckBox)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyWelcomeDlg::CMyWelcomeDlg(CWnd* pParentWnd) : CNewDialog(kWelcomeDialogId, pParentWnd) {}

void CMyWelcomeDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_NewCheckBox(pDX, kWelcomeCheckBoxId, m_bNichtWiederAnzeigen);
}

BOOL CMyWelcomeDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    ShowPage(*this, m_bmpHeader, GetWelcomeText());
    return TRUE;
}

void CMyWelcomeDlg::OnCheckBox()
{
    // Stores the check mark at each click, so m_bNichtWiederAnzeigen is current even when the
    // dialog is closed without OK.
    UpdateData(TRUE);
}

void CMyWelcomeDlg::OnDestroy()
{
    // Runs before the base class handles the message, while the page control still exists and
    // PageOf can find it.
    ReleasePicture(*this, m_bmpHeader);
    CNewDialog::OnDestroy();
}

// ---- CMyInfoDlg -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMyInfoDlg, CNewDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyInfoDlg::CMyInfoDlg(CWnd* pParentWnd) : CNewDialog(kInfoDialogId, pParentWnd) {}

BOOL CMyInfoDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    ShowPage(*this, m_bmpHeader, GetInfoText());
    return TRUE;
}

void CMyInfoDlg::OnDestroy()
{
    ReleasePicture(*this, m_bmpHeader);
    CNewDialog::OnDestroy();
}

/*
 * Gives property pages the look tables' colours, a flat background, and translated and converted
 * controls. Both constructors copy the colours, because OnInitDialog hands them to the conversion
 * and the painting reads them later. OnInitDialog keeps a fixed order: base, translation,
 * conversion, data.
 */
#include "controls/dialogs/BgPropertyPage.h"

#include "controls/converter/DialogConverter.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"

IMPLEMENT_DYNAMIC(CBgPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CBgPropertyPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
constexpr DWORD kPageDescriptionSize = 48;
}

CBgPropertyPage::CBgPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption, kPageDescriptionSize)
{
    TakeColours();
}

CBgPropertyPage::CBgPropertyPage(const DIALOG_TEMPLATE_MODEL& dialogTemplate, UINT nIDCaption)
    : CPropertyPage(dialogTemplate, nIDCaption)
{
    TakeColours();
}

void CBgPropertyPage::TakeColours()
{
    // Entry 4 is what CNewDialog takes for its box, so a page matches the inside of a header box,
    // not the surround.
    m_backColor = GetThemeColor(4);
    m_textColor = GetThemeColor(5);
    m_headColor1 = GetThemeColor(39);
    m_headColor2 = GetThemeColor(40);
}

void CBgPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
}

BOOL CBgPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (DialogTranslationOn()) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        // With the last flag FALSE, mark-up tags count in the measured width, so a tagged text can
        // ask for more room than in CNewDialog.
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
            TranslateDialogChild(this, child, dc, FALSE, FALSE);
        if (old) dc.SelectObject(old);
    }
    ConvertDialogControls(this, m_backColor, m_textColor, m_headColor1, m_headColor2, m_bConvertLists, FALSE,
                          FALSE, nullptr, m_bConvertCombos);
    // The base already loaded the data once; this load reaches the controls as the conversion left
    // them.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CBgPropertyPage::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_backColor);
    return TRUE;
}

void CBgPropertyPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
}

void CBgPropertyPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType != ODT_STATIC) {
        CPropertyPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    DrawOwnerDrawnStatic(lpDrawItemStruct, m_backColor, m_textColor, FALSE);
}

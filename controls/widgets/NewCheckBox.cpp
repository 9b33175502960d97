#include "controls/widgets/NewCheckBox.h"

#include "controls/look/LookTables.h"

namespace {
constexpr int kStripRole = 1;
constexpr int kDisabledTextRole = 24;
constexpr int kImageSize = 13;
constexpr int kTextLeft = 20;
constexpr COLORREF kStripMask = 0xFF00FF;
}  // namespace

BEGIN_MESSAGE_MAP(CNewCheckBox, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, &CNewCheckBox::OnClicked)
ON_MESSAGE(WM_NEWCHECKBOX_IDENTIFY, &CNewCheckBox::OnIdentify)
ON_WM_GETDLGCODE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CNewCheckBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!m_imageList.GetSafeHandle()) {
        const UINT stripId = GetThemeBitmapId(kStripRole);
        if (stripId == 0) return;
        CBitmap strip;
        if (!strip.LoadBitmap(stripId)) return;
        if (!m_imageList.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 4, 4)) return;
        m_imageList.Add(&strip, kStripMask);
    }
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const BOOL disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    const int image = disabled ? m_nState + 3 : m_nState;
    const COLORREF textColor = disabled ? GetThemeColor(kDisabledTextRole) : m_textColor;
    m_imageList.Draw(pDC, image, CPoint(0, 0), ILD_TRANSPARENT);

    CString text;
    GetWindowText(text);
    CRect client;
    GetClientRect(&client);
    CRect textRect(kTextLeft, client.top, client.right, client.bottom);
    const int saved = pDC->SaveDC();
    if (CFont* own = GetFont()) pDC->SelectObject(own);
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(m_backColor);
    pDC->SetTextColor(textColor);
    pDC->DrawText(text, &textRect, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
    // The keyboard focus: a dotted frame around the text, a column of background between them
    // on either side (the first and the last letter may fill their advance to its edge).
    if ((lpDrawItemStruct->itemState & ODS_FOCUS) && !text.IsEmpty()) {
        CRect inked = textRect;
        pDC->DrawText(text, &inked, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_CALCRECT);
        inked.InflateRect(2, 0);
        inked.IntersectRect(&inked, &client);
        pDC->DrawFocusRect(&inked);
    }
    pDC->RestoreDC(saved);
}

void CNewCheckBox::OnClicked()
{
    if (m_bThreeStates)
        m_nState = m_nState >= 2 ? 0 : m_nState + 1;
    else
        m_nState = m_nState == 0 ? 1 : 0;  // a third state loaded by an exchange goes to 0
    RepaintNow(this);
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

LRESULT CNewCheckBox::OnIdentify(WPARAM, LPARAM)
{
    return 1;
}

UINT CNewCheckBox::OnGetDlgCode()
{
    return DLGC_BUTTON;
}

BOOL CNewCheckBox::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CNewCheckBox::OnDestroy()
{
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
    CButton::OnDestroy();
}

void ExchangeNewCheckBox(HWND hCtrl, BOOL bSave, int& value)
{
    if (!hCtrl || ::SendMessage(hCtrl, WM_NEWCHECKBOX_IDENTIFY, 0, 0) == 0) return;
    auto* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(hCtrl));
    if (!box) return;
    if (bSave) {
        value = box->m_nState;
        return;
    }
    const BOOL changed = box->m_nState != value;
    box->m_nState = value;
    // A box converted from a "<check>" caption keeps the system drawing: its own check follows,
    // or it shows a state the exchange did not load.
    if ((box->GetStyle() & 0xF) != BS_OWNERDRAW)
        box->SendMessage(BM_SETCHECK, value == 2 ? BST_INDETERMINATE : (value ? BST_CHECKED : BST_UNCHECKED));
    if (changed) RepaintNow(box);
}

/*
 * Paints a button as a flat two-colour separator and swallows its clicks: DrawItem covers the
 * whole client area, so erasing is skipped, and the mouse handlers do not call the base class.
 */
#include "controls/spare/LineCtrl.h"

#include "controls/look/LookTables.h"

BEGIN_MESSAGE_MAP(CLineCtrl, CButton)
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CLineCtrl::CLineCtrl() : m_backColor(GetThemeColor(4)), m_lineColor(GetThemeColor(58)) {}

void CLineCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_backColor);
    pDC->FillSolidRect(client.left, client.top + client.Height() / 2, client.Width(), 1, m_lineColor);
}

BOOL CLineCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CLineCtrl::OnLButtonDown(UINT, CPoint) {}
void CLineCtrl::OnLButtonUp(UINT, CPoint) {}
void CLineCtrl::OnLButtonDblClk(UINT, CPoint) {}

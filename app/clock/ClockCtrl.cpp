/*
 * Draws the local time from two strips of digit pictures. Setup loads the strips, takes over the
 * button and starts a timer whose ticks only invalidate; DrawItem then reads the time itself and
 * has PicturesOf turn it into picture numbers. No time is stored between ticks, so a late tick is
 * made good by the next drawing.
 */
#include "app/clock/ClockCtrl.h"

#include "platform/base/Time.h"

namespace {

constexpr UINT kDigitsBitmap = 176;
constexpr UINT kSmallDigitsBitmap = 177;
constexpr COLORREF kMask = 0x800080;
constexpr int kWidth = 140;
constexpr int kHeight = 36;
// The pictures fit the width of 140: 4 on the left, 5 x 20 large, a gap of 6 and 2 x 13 small make
// 136.
constexpr int kLargeWidth = 20;
constexpr int kLargeHeight = 28;
constexpr int kSmallWidth = 13;
constexpr int kSmallHeight = 18;

// After a failure the list has no handle, which DrawItem tests before drawing.
BOOL LoadStrip(CImageList& list, UINT bitmapId, int cx, int cy)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
    if (!list.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 4, 4)) return FALSE;
    if (list.Add(&bitmap, kMask) < 0) {
        list.DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CClockCtrl, CButton)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CClockCtrl::Setup(UINT nID, CWnd* pParent)
{
    m_nMode = 2;
    if (!LoadStrip(m_ilDigits, kDigitsBitmap, kLargeWidth, kLargeHeight)) return FALSE;
    // Both strips or none: the first is released when the second fails.
    if (!LoadStrip(m_ilSmallDigits, kSmallDigitsBitmap, kSmallWidth, kSmallHeight)) {
        m_ilDigits.DeleteImageList();
        return FALSE;
    }
    if (!pParent || !SubclassDlgItem(nID, pParent)) return FALSE;
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetTimer(kTimerId, kTimerMs);
    return TRUE;
}

void CClockCtrl::PicturesOf(int hour, int minute, int second, int large[5], int small[2])
{
    CString text;
    text.Format("%02d:%02d:%02d", hour, minute, second);
    // 09:41:07 gives 0, 9, 10, 4, 1 and the small 0, 7; the second colon, text[5], is left out.
    // Each part must have two digits, or the positions shift.
    for (int i = 0; i < 5; ++i) large[i] = text[i] == ':' ? 10 : text[i] - '0';
    small[0] = text[6] - '0';
    small[1] = text[7] - '0';
}

void CClockCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect r = lpDrawItemStruct->rcItem;
    int x = r.left + 4;
    const int y = r.top + (r.Height() - kLargeHeight) / 2;

    SYSTEMTIME now{};
    GetLocalTime(&now);
    int large[5], small[2];
    PicturesOf(now.wHour, now.wMinute, now.wSecond, large, small);

    if (!m_ilDigits.GetSafeHandle() || !m_ilSmallDigits.GetSafeHandle()) return;
    pDC->FillSolidRect(r, m_crBack);
    CPen pen(PS_SOLID, 1, m_crFrame);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(r);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);

    for (int picture : large) {
        m_ilDigits.Draw(pDC, picture, CPoint(x, y), ILD_TRANSPARENT);
        x += kLargeWidth;
    }
    x += 6;
    for (int picture : small) {
        // In a height of 36 the large digits span 4 to 32 and the small ones, 9 lower, 13 to 31.
        m_ilSmallDigits.Draw(pDC, picture, CPoint(x, y + 9), ILD_TRANSPARENT);
        x += kSmallWidth;
    }
}

void CClockCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId) Invalidate(TRUE);
    CButton::OnTimer(nIDEvent);
}

void CClockCtrl::OnDestroy()
{
    KillTimer(kTimerId);
    m_ilDigits.DeleteImageList();
    m_ilSmallDigits.DeleteImageList();
    CButton::OnDestroy();
}

/*
 * Builds and paints translated dialogs. OnInitDialog runs the base, translates the caption, walks
 * the children to note and hide the header placeholder and to widen controls whose text grew, then
 * converts the controls and loads the data again. Widening is split: WidenedControlWidth decides
 * how much, WidenSideOf in which direction and WidenedControlRect where there is room;
 * TranslateDialogChild joins the three. OnEraseBkgnd paints from the colours copied at
 * construction and from m_headerRect, which OnInitDialog fills. It loads the picture and the
 * header icon on demand, and OnDestroy releases both.
 */
#include "controls/dialogs/NewDialog.h"

#include "controls/converter/DialogConverter.h"
#include "controls/look/DrawHelpers.h"
#include "controls/look/LookTables.h"
#include "controls/notebox/NoteBox.h"
#include "core/lang/LanguageTable.h"
#include "core/text/Look.h"

#include <algorithm>
#include <cstdlib>

BOOL g_bClassicLook = FALSE;
BOOL g_bViewEdgeLine = TRUE;

namespace {

bool IsCheckBoxButton(const CString& className, DWORD style)
{
    const DWORD type = style & 0xF;
    return className.CompareNoCase("button") == 0 && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
}

CString WithoutTags(CString text)
{
    for (const char* tag :
         {"<text>", "<html>", "<line>", "<strong>", "</strong>", "</big>", "<link>", "</link>"})
        text.Replace(tag, "");
    return text;
}

bool TranslationOn()
{
    // Language 0 is that of the template texts themselves, which serve as the lookup keys, so it
    // needs no table.
    return CurrentLanguage() != 0 && GetLanguageTable().IsLoaded();
}

CString ClassNameOf(HWND h)
{
    char name[200] = {};
    ::GetClassName(h, name, sizeof name);
    return name;
}

}  // namespace

int WidenedControlWidth(CDC& dc, const CString& className, DWORD style, const CString& german,
                        const CString& translated, const CRect& windowRect, BOOL bMainView, BOOL bStripTags)
{
    if (bMainView || german.IsEmpty() || translated.GetLength() <= german.GetLength()) return 0;
    if (windowRect.Height() >= 25 || className.CompareNoCase("ComboBox") == 0) return 0;
    const CString shown = bStripTags ? WithoutTags(translated) : translated;
    // The width of a "0" is spare room beside the text. A check box text 90 wide with a "0" 6 wide
    // needs 90 + 6 + 15 = 111: a control 100 wide gets 111, one 120 wide gets 0 and stays.
    int needed = dc.GetTextExtent(shown, shown.GetLength()).cx + dc.GetTextExtent("0", 1).cx;
    if (IsCheckBoxButton(className, style)) needed += 15;
    return windowRect.Width() < needed ? needed : 0;
}

IMPLEMENT_DYNAMIC(CNewDialog, CDialog)

BEGIN_MESSAGE_MAP(CNewDialog, CDialog)
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CNewDialog::CNewDialog()
    : m_backColor(GetThemeColor(3)),
      m_boxColor(GetThemeColor(4)),
      m_frameColor(GetThemeColor(6)),
      m_textColor(GetThemeColor(5)),
      m_headColor1(GetThemeColor(39)),
      m_headColor2(GetThemeColor(40))
{
}

CNewDialog::CNewDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
    m_backColor = GetThemeColor(3);
    m_boxColor = GetThemeColor(4);
    m_frameColor = GetThemeColor(6);
    m_textColor = GetThemeColor(5);
    m_headColor1 = GetThemeColor(39);
    m_headColor2 = GetThemeColor(40);
}

CNewDialog::~CNewDialog() = default;

void CNewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

// The siblings first narrow the free span lo to hi, then side picks the edges within it. Each
// limit is bounded by the control's own edge, so the result is never narrower than rect. Say rect
// spans 10 to 60, width is 80, the client is 0 to 200 and a neighbour in the same row starts at
// 80: hi becomes 76 and lo is 4. kRight gives 10 to 76; kRightThenLeft gives 4 to 76, still short
// of 80.
CRect WidenedControlRect(const CRect& rect, int width, const std::vector<CRect>& siblings,
                         const CRect& client, WidenSide side)
{
    if (width <= rect.Width()) return rect;
    // The room: from lo to hi, never less than the control already takes.
    int lo = std::min<int>(rect.left, client.left + kWidenedGap);
    int hi = std::max<int>(rect.right, client.right - kWidenedGap);
    for (const CRect& s : siblings) {
        if (s.IsRectEmpty()) continue;
        // Only the top left corner and the right edge are tested, so a control reaching below its
        // frame still counts as held.
        if (s.PtInRect(rect.TopLeft()) && rect.right <= s.right) {
            // It holds the control (a frame, the header box): the control stays inside it.
            lo = std::max<int>(lo, std::min<int>(rect.left, s.left + kWidenedGap));
            hi = std::min<int>(hi, std::max<int>(rect.right, s.right - kWidenedGap));
            continue;
        }
        CRect common;
        if (common.IntersectRect(&s, &rect)) continue;  // overlapping as the template places them
        if (s.top >= rect.bottom || s.bottom <= rect.top) continue;  // above or below
        if (s.left >= rect.right) hi = std::min<int>(hi, std::max<int>(rect.right, s.left - kWidenedGap));
        if (s.right <= rect.left) lo = std::max<int>(lo, std::min<int>(rect.left, s.right + kWidenedGap));
    }
    CRect out = rect;
    switch (side) {
        case WidenSide::kRight:
            out.right = std::min<long>(hi, rect.left + width);
            break;
        case WidenSide::kRightThenLeft:
            out.right = std::min<long>(hi, rect.left + width);
            // What the right side could not give is taken on the left; with full room on the right
            // this is rect.left again.
            out.left = std::max<long>(lo, out.right - width);
            break;
        case WidenSide::kLeftThenRight:
            out.left = std::max<long>(lo, rect.right - width);
            out.right = std::min<long>(hi, out.left + width);
            break;
    }
    return out;
}

namespace {

// Whether a control above or below rect, beside it in the same column, ends where it ends.
bool SharesRightEdgeInColumn(const CRect& rect, const std::vector<CRect>& siblings)
{
    for (const CRect& s : siblings) {
        // One pixel of difference still counts as aligned: for a button spanning 200 to 260, a
        // control below it spanning 180 to 261 makes the answer true.
        if (s.IsRectEmpty() || std::abs(s.right - rect.right) > 1) continue;
        if (s.top < rect.bottom && s.bottom > rect.top) continue;  // in its row, or holding it
        if (s.left < rect.right && s.right > rect.left) return true;
    }
    return false;
}

}  // namespace

WidenSide WidenSideOf(const CString& className, DWORD style, const CRect& rect, const std::vector<CRect>& siblings)
{
    if (className.CompareNoCase("Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            return SharesRightEdgeInColumn(rect, siblings) ? WidenSide::kLeftThenRight : WidenSide::kRightThenLeft;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
            type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return WidenSide::kRightThenLeft;
        return WidenSide::kRight;
    }
    if (className.CompareNoCase("Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        if (type == SS_CENTER) return WidenSide::kRightThenLeft;
        if (type == SS_RIGHT) return WidenSide::kLeftThenRight;
    }
    return WidenSide::kRight;
}

void TranslateDialogChild(CWnd* pDialog, CWnd* pChild, CDC& dc, BOOL bMainView, BOOL bStripTags)
{
    CString german;
    pChild->GetWindowText(german);
    // The present window text is the lookup key, so this has to run while the control still holds
    // its German text.
    const CString translated = GetLanguageTable().Translate(german, CurrentLanguage());
    CRect r;
    pChild->GetWindowRect(&r);
    pDialog->ScreenToClient(&r);
    const CString className = ClassNameOf(pChild->m_hWnd);
    const int width =
        WidenedControlWidth(dc, className, pChild->GetStyle(), german, translated, r, bMainView, bStripTags);
    if (width > 0) {
        std::vector<CRect> siblings;
        // Positions are read afresh for each control, so one widened earlier already takes up its
        // new room for those that follow. Hidden siblings count too.
        for (CWnd* s = pDialog->GetWindow(GW_CHILD); s; s = s->GetWindow(GW_HWNDNEXT)) {
            if (s == pChild) continue;
            CRect sr;
            s->GetWindowRect(&sr);
            pDialog->ScreenToClient(&sr);
            siblings.push_back(sr);
        }
        CRect client;
        pDialog->GetClientRect(&client);
        const CRect widened =
            WidenedControlRect(r, width, siblings, client, WidenSideOf(className, pChild->GetStyle(), r, siblings));
        // The z-order must stay as it is, since the callers step from child to child by
        // GW_HWNDNEXT while this moves them.
        if (widened != r)
            pChild->SetWindowPos(nullptr, widened.left, widened.top, widened.Width(), widened.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (translated != german) pChild->SetWindowText(translated);
}

BOOL DrawBackgroundPicture(CDC* pDC, CImage& image, const CRect& c)
{
    const CString picture = GetBackgroundPicture();
    // A loaded picture stays in image until it is destroyed; after a failed load the next paint
    // tries again.
    if (!picture.IsEmpty() && image.IsNull()) image.Load(picture);
    if (image.IsNull() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return FALSE;
    const int pw = image.GetWidth(), ph = image.GetHeight();
    const double wx = double(c.Width()) / pw, wy = double(c.Height()) / ph;
    // The smaller ratio decides, and stretching fits both sides to the client without keeping the
    // proportions. In a client of 800 x 600, a picture of 1000 x 500 has the ratios 0.8 and 1.2
    // and is drawn 800 x 600; one of 400 x 300 has 2 and 2, keeps its size and starts at 200, 150.
    const bool stretch = (wy >= wx && wx <= 1) || (wy < wx && wy < 1);
    const int dw = stretch ? c.Width() : pw, dh = stretch ? c.Height() : ph;
    const int left = std::max(0, (c.Width() - dw) / 2), top = std::max(0, (c.Height() - dh) / 2);
    const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
    image.StretchBlt(pDC->m_hDC, left, top, dw, dh, SRCCOPY);
    pDC->SetStretchBltMode(oldMode);
    return TRUE;
}

BOOL DialogTranslationOn()
{
    return TranslationOn();
}

void DrawOwnerDrawnStatic(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF fill, COLORREF textColor, BOOL bBare)
{
    const HWND hItem = lpDrawItemStruct->hwndItem;
    CString text;
    CWnd::FromHandle(hItem)->GetWindowText(text);
    const COLORREF ink = ::IsWindowEnabled(hItem) ? textColor : ::GetSysColor(COLOR_GRAYTEXT);
    LOGFONT lf{};
    const HFONT hFont = reinterpret_cast<HFONT>(::SendMessage(hItem, WM_GETFONT, 0, 0));
    const bool hasFont = hFont && ::GetObject(hFont, sizeof lf, &lf) != 0;
    DrawNoteBox(CDC::FromHandle(lpDrawItemStruct->hDC), lpDrawItemStruct->rcItem, text, fill, ink, 0, 8,
                "MS Sans Serif", hasFont ? &lf : nullptr, FALSE, bBare);
}

BOOL CNewDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool translate = TranslationOn();
    if (translate) {
        CString caption;
        GetWindowText(caption);
        SetWindowText(GetLanguageTable().Translate(caption, CurrentLanguage()));
    }
    {
        // The block releases the client DC, with the dialog's font taken out again, before the
        // conversion starts.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            if (child->GetDlgCtrlID() == kHeaderPlaceholderId) {
                CRect r;
                child->GetClientRect(&r);
                // Taken from the placeholder's client area, so a border of its own is not part of
                // the box.
                child->MapWindowPoints(this, &r);
                m_headerRect = r;
                child->ShowWindow(SW_HIDE);
            }
            if (translate) TranslateDialogChild(this, child, dc, m_bMainView, TRUE);
        }
        if (old) dc.SelectObject(old);
    }
    if (DialogControlConversion())
        ConvertDialogControls(this, m_boxColor, m_textColor, m_headColor1, m_headColor2, m_bConvertLists,
                              m_bMainView, m_bPictureLists, &m_nPictureListId, m_bConvertCombos);
    // Still FALSE during the load inside the base's OnInitDialog and TRUE for the one below, so a
    // derived DoDataExchange can tell the two apart.
    m_bInitialised = TRUE;
    UpdateData(FALSE);
    return TRUE;
}

void CNewDialog::PaintBackground(CDC* pDC, const CRect& c)
{
    const CRect& h = m_headerRect;
    const int level = VisualStyleLevel();
    if (level >= 2) {
        pDC->SaveDC();
        CRect inner = h;
        // The hole left for the box is 8 pixels smaller on each side, so the background also
        // reaches under the rounded corners: a box from 10 to 310 leaves 18 to 302 unpainted.
        // RoundRect fills the box after RestoreDC has lifted the clipping.
        inner.DeflateRect(8, 8);
        pDC->ExcludeClipRect(&inner);
    } else {
        pDC->Rectangle(&h);
        pDC->ExcludeClipRect(&h);
    }
    const BOOL pictured = DrawBackgroundPicture(pDC, m_backImage, c);
    // Flat at level 2; from level 3 on a gradient towards white, except where m_backColor is white
    // already and would show none.
    if (!pictured && (level == 2 || (level >= 3 && m_backColor == 0xFFFFFF))) {
        pDC->FillSolidRect(&c, m_backColor);
    } else if (!pictured && level >= 3) {
        DrawGradientRect(pDC, c, m_backColor, 0xFFFFFF, 0);
    }
    if (level >= 2) {
        pDC->RestoreDC(-1);
        pDC->RoundRect(&h, CPoint(10, 10));
    }
}

BOOL CNewDialog::OnEraseBkgnd(CDC* pDC)
{
    CRect c;
    GetClientRect(&c);
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, 1, m_frameColor);
    CBrush brush(m_boxColor);
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    if (m_headerRect.IsRectEmpty()) {
        if (!m_bMainView) {
            pDC->FillSolidRect(&c, m_boxColor);
        } else if (g_bClassicLook || !IsWindowsVistaOrLater()) {
            pDC->Rectangle(&c);
        } else if (g_bViewEdgeLine) {
            // The first pixel column is left to the line drawn next in the frame colour.
            pDC->FillSolidRect(c.left + 1, c.top, c.Width() - 1, c.Height(), m_boxColor);
            pDC->MoveTo(c.left, c.top);
            pDC->LineTo(c.left, c.bottom);
        } else {
            pDC->FillSolidRect(&c, m_boxColor);
        }
    } else {
        PaintBackground(pDC, c);
    }
    // The whole bitmap becomes the single image of the list, built on the first paint that finds
    // no list. If the bitmap does not load, the next paint tries again.
    if (m_nHeaderIconBitmap && !m_headerIcons.GetSafeHandle()) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(m_nHeaderIconBitmap)) {
            BITMAP bm{};
            bitmap.GetBitmap(&bm);
            if (m_headerIcons.Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 1))
                m_headerIcons.Add(&bitmap, kImageMaskColor);
        }
    }
    if (m_headerIcons.GetSafeHandle()) m_headerIcons.Draw(pDC, 0, CPoint(8, 6), ILD_NORMAL);
    pDC->RestoreDC(saved);
    return TRUE;
}

void CNewDialog::OnDestroy()
{
    CDialog::OnDestroy();
    m_backImage.Destroy();
    if (m_headerIcons.GetSafeHandle()) m_headerIcons.DeleteImageList();
}

void CNewDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType != ODT_STATIC) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    DrawOwnerDrawnStatic(lpDrawItemStruct, m_boxColor, m_textColor, m_bBareStatics);
}

void CNewDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Picture lists answer their own row height once they are converted; until then the default.
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

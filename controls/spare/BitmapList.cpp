/*
 * Draws a list box whose rows carry a small image, a text and a number. AddItem and InsertItem
 * pack image and number into the one item data value a row has, and DrawItem, GetItemImage and
 * GetItemValue unpack it again. The item data therefore belongs to this class: setting it directly
 * in another layout would break both drawing and lookup.
 */
#include "controls/spare/BitmapList.h"

#include "controls/widgets/ImageStrip.h"

namespace {
constexpr int kImageSize = 16;
constexpr int kTextIndent = 18;
constexpr int kFocusIndent = 17;
constexpr COLORREF kDisabledText = 0x808080;
}  // namespace

CBitmapList::CBitmapList() = default;

CBitmapList::~CBitmapList() = default;

// The low 8 bits hold the image, the rest the value: image 3 with value -2 gives -512 + 3 = -509,
// from which ValueOf gets -2 and ImageOf 3. The value must fit into the width of LONG_PTR less 8
// bits, and an image of -1 comes back as 255.
DWORD_PTR CBitmapList::PackItemData(int nImage, LONG_PTR nValue)
{
    // The value is shifted as a signed number, so negative values come back as they went in.
    return static_cast<DWORD_PTR>(nValue * 256) | static_cast<DWORD_PTR>(nImage & 0xFF);
}

LONG_PTR CBitmapList::ValueOf(DWORD_PTR data)
{
    return static_cast<LONG_PTR>(data) >> 8;
}

int CBitmapList::ImageOf(DWORD_PTR data)
{
    return static_cast<int>(data & 0xFF);
}

BOOL CBitmapList::LoadImages(UINT nBitmapId)
{
    if (m_images.GetSafeHandle()) m_images.DeleteImageList();
    // A failed load leaves the list without images and the row height as it was.
    if (!AddImageStrip(m_images, nBitmapId, kImageSize)) return FALSE;
    m_nItemHeight = 18;
    // Without a window yet, the height reaches the list through MeasureItem instead.
    if (m_hWnd) SetItemHeight(0, static_cast<UINT>(m_nItemHeight));
    return TRUE;
}

int CBitmapList::AddItem(LPCTSTR lpszText, int nImage, LONG_PTR nValue)
{
    const int index = AddString(lpszText);
    // A negative index is the list box's error code, and then there is no row to carry the data.
    if (index >= 0) SetItemData(index, PackItemData(nImage, nValue));
    return index;
}

int CBitmapList::InsertItem(int nIndex, LPCTSTR lpszText, int nImage, LONG_PTR nValue)
{
    const int index = InsertString(nIndex, lpszText);
    if (index >= 0) SetItemData(index, PackItemData(nImage, nValue));
    return index;
}

LONG_PTR CBitmapList::GetItemValue(int nIndex) const
{
    return ValueOf(GetItemData(nIndex));
}

int CBitmapList::GetItemImage(int nIndex) const
{
    return ImageOf(GetItemData(nIndex));
}

void CBitmapList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nItemHeight);
}

void CBitmapList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int item = static_cast<int>(lpDrawItemStruct->itemID);
    // An empty list with the focus can be drawn with itemID -1, which stops here.
    if (item < 0 || item >= GetCount()) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect r = lpDrawItemStruct->rcItem;
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const int saved = pDC->SaveDC();

    pDC->FillSolidRect(&r, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (m_images.GetSafeHandle()) {
        const int image = ImageOf(lpDrawItemStruct->itemData);
        // An image of -1, packed as 255, lies beyond a shorter image list and draws nothing.
        if (image < m_images.GetImageCount())
            m_images.Draw(pDC, image, CPoint(r.left, r.top + (r.Height() - kImageSize) / 2), ILD_TRANSPARENT);
    }

    CString text;
    GetText(item, text);
    CFont* font = GetFont();
    CFont bold;
    if (font) pDC->SelectObject(font);
    if (item == m_nCurrent) {
        text += "*";
        if (font) {
            CreateBoldTwin(*font, bold);
            pDC->SelectObject(&bold);
        }
    }
    COLORREF ink = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // Grey wins even on a selected row.
    if (!IsWindowEnabled()) ink = kDisabledText;
    pDC->SetTextColor(ink);
    pDC->SetBkMode(TRANSPARENT);
    CRect textRect(r.left + kTextIndent, r.top, r.right, r.bottom);
    pDC->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        CRect focus(r.left + kFocusIndent, r.top, r.right, r.bottom);
        pDC->DrawFocusRect(&focus);
    }
    pDC->RestoreDC(saved);
}

/*
 * Draws combo box items with an image and marked-up text, and lets letter keys move between them.
 * Image index and value share the item data, packed when an item is added and taken apart by the
 * getters and by DrawItem. Tags stay in the stored texts: DrawItem turns them into indent and
 * bold, while the key search compares texts without them. The image list belongs to the control;
 * LoadImages replaces it, and both OnDestroy and the destructor release it.
 */
#include "controls/combos/BitmapCombo.h"

#include "controls/converter/ConverterTakeOver.h"
#include "controls/look/LookTables.h"

#include <cctype>

namespace {

constexpr int kImageSize = 16;
constexpr int kImageBox = 18;   // the box before the text with an image list
constexpr int kTextIndent = 8;  // text without images, and the "<tab>" indent
constexpr int kItemHeight = 18;
constexpr COLORREF kDisabledText = 0x808080;

void RemoveAll(CString& text, const char* tag)
{
    text.Replace(tag, "");
}

}  // namespace

// The shift is done unsigned and the result widened with its sign. Value 5 with image 3 gives
// 0x503, value -1 with image 2 gives 0xFFFFFF02 in the low 32 bits. The top 8 bits of a value are
// lost, and image -1 is stored as 255.
DWORD_PTR PackBitmapComboData(int nImage, int nValue)
{
    const auto packed = static_cast<UINT>(nValue) << 8 | (static_cast<UINT>(nImage) & 0xFF);
    return static_cast<DWORD_PTR>(static_cast<INT_PTR>(static_cast<int>(packed)));
}

// The cast to int before the shift brings the sign back: 0xFFFFFF02 gives -1, and 0x503 gives 5.
int BitmapComboValueOf(DWORD_PTR data)
{
    return static_cast<int>(static_cast<UINT>(data)) >> 8;
}

CString BitmapComboPlainText(const CString& text)
{
    CString plain = text;
    RemoveAll(plain, "<b>");
    RemoveAll(plain, "<tab>");
    RemoveAll(plain, "<n>");
    return plain;
}

BEGIN_MESSAGE_MAP(CBitmapCombo, CComboBox)
ON_WM_DESTROY()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CBitmapCombo::~CBitmapCombo()
{
    DeleteImages();
}

BOOL CBitmapCombo::LoadImages(UINT nBitmapId, int nColorDepth)
{
    CBitmap bitmap;
    // Loading comes before DeleteImages, so the old images survive a bitmap that does not load.
    if (nBitmapId == 0 || !bitmap.LoadBitmap(nBitmapId)) return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    UINT depth = nColorDepth == 256 ? ILC_COLOR8 : nColorDepth == 24 ? ILC_COLOR24 : ILC_COLOR4;
    // The bitmap's own depth outranks nColorDepth: 16 with a 32-bit bitmap gives 24-bit images.
    if (info.bmBitsPixel >= 24) depth = ILC_COLOR24;
    DeleteImages();
    if (!m_imageList.Create(kImageSize, kImageSize, depth | ILC_MASK, 4, 4)) return FALSE;
    m_imageList.Add(&bitmap, kImageMaskColor);
    // Index 0 sets the height of the list items; the closed field would be -1.
    if (m_hWnd) SetItemHeight(0, kItemHeight);
    return TRUE;
}

void CBitmapCombo::DeleteImages()
{
    // The check lets this run again after the list is gone, as it does in the destructor after
    // OnDestroy.
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
}

int CBitmapCombo::InsertItem(int nIndex, LPCTSTR text, int nImage, int nValue)
{
    const int at = InsertString(nIndex, text);
    // For nIndex -1 InsertString appends, so the data goes to the position it reports, not to
    // nIndex.
    if (at >= 0) SetItemData(at, PackBitmapComboData(nImage, nValue));
    return nIndex;
}

int CBitmapCombo::AddItem(LPCTSTR text, int nImage, int nValue)
{
    const int at = AddString(text);
    if (at >= 0) SetItemData(at, PackBitmapComboData(nImage, nValue));
    return at;
}

int CBitmapCombo::GetItemValue(int nIndex) const
{
    // A stored value of -1 cannot be told from an invalid index.
    if (nIndex < 0 || nIndex >= GetCount()) return -1;
    return BitmapComboValueOf(GetItemData(nIndex));
}

int CBitmapCombo::GetItemImageIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) return -1;
    return static_cast<int>(GetItemData(nIndex) & 0xFF);
}

void CBitmapCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    const CRect item(dis.rcItem);
    const bool images = m_imageList.GetSafeHandle() != nullptr;
    const int item_id = static_cast<int>(dis.itemID);

    if (item_id >= 0 && (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        const bool enabled = IsWindowEnabled() != FALSE;
        const COLORREF ground = ::GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        pDC->FillSolidRect(CRect(item.left, item.top, item.left + kImageBox, item.bottom), ground);

        const int image = static_cast<int>(dis.itemData & 0xFF);
        // An index past the end of the list, such as 255 from image -1 in a shorter list, leaves
        // the box empty.
        if (images && image < m_imageList.GetImageCount()) {
            // ILD_NORMAL fills the masked pixels with the list's background colour, so it has to
            // match the box.
            m_imageList.SetBkColor(ground);
            m_imageList.Draw(pDC, image, CPoint(item.left, item.top + (item.Height() - kImageSize) / 2),
                             ILD_NORMAL);
        }

        COLORREF ink = enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : kDisabledText;
        COLORREF paper = ground;
        if (enabled && (dis.itemState & ODS_SELECTED)) {
            ink = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            paper = ::GetSysColor(COLOR_HIGHLIGHT);
        }

        CString text;
        GetLBText(item_id, text);
        // "<n>" goes first and from any position, so that a "<tab>" or "<b>" behind it is still
        // found at the start.
        RemoveAll(text, "<n>");
        CRect area(item.left + (images ? kImageBox : kTextIndent), item.top, item.right, item.bottom);
        // With images an indented text starts 18 + 8 = 26 pixels from the left, without them at
        // 16.
        if (CutLeadingTag(text, "<tab>")) area.left += kTextIndent;
        const BOOL bold = CutLeadingTag(text, "<b>");

        CFont* font = GetFont();
        CFont boldFont;
        CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
        if (bold && font) {
            CreateBoldTwin(*font, boldFont);
            pDC->SelectObject(&boldFont);
        }
        const COLORREF oldInk = pDC->SetTextColor(ink);
        const COLORREF oldPaper = pDC->SetBkColor(paper);
        const int oldMode = pDC->SetBkMode(OPAQUE);
        pDC->FillSolidRect(&area, paper);
        pDC->DrawText(text, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->SetBkMode(oldMode);
        pDC->SetBkColor(oldPaper);
        pDC->SetTextColor(oldInk);
        // Must run before the block ends, because boldFont is destroyed there and may still be
        // selected.
        if (oldFont) pDC->SelectObject(oldFont);
    }

    // The layer draws the focused closed field in one pass with ODS_FOCUS, as item -1 while
    // nothing is chosen: the focus shows there too.
    const bool focus = (dis.itemAction & ODA_FOCUS) ||
                       ((dis.itemAction & ODA_DRAWENTIRE) && (dis.itemState & ODS_FOCUS));
    if (focus) {
        CRect r = item;
        r.left += images ? kImageBox - 1 : kTextIndent - 1;
        // DrawFocusRect inverts pixels, so a second call on the same rectangle removes it. It
        // starts one pixel left of the unindented text.
        pDC->DrawFocusRect(&r);
    }
}

void CBitmapCombo::OnDestroy()
{
    DeleteImages();
    CComboBox::OnDestroy();
}

void CBitmapCombo::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Virtual key codes of letters equal the capitals with or without Shift. Other keys, arrows
    // included, keep their normal handling; a letter that matches nothing changes nothing.
    if (nChar < 'A' || nChar > 'Z') {
        CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const int count = GetCount();
    const int current = GetCurSel();
    // From the item after the selection to the end, then from the top up to the selection; with
    // nothing selected every item from the top.
    for (int step = 1; step <= count; ++step) {
        // With 5 items and item 3 selected the order is 4, 0, 1, 2, and 3 ends the search; with no
        // selection it is 0 to 4.
        const int i = current < 0 ? step - 1 : (current + step) % count;
        if (i == current) break;
        CString text;
        GetLBText(i, text);
        const CString plain = BitmapComboPlainText(text);
        if (!plain.IsEmpty() &&
            std::toupper(static_cast<unsigned char>(plain[0])) == static_cast<int>(nChar)) {
            // SetCurSel sends no CBN_SELCHANGE of its own, hence the message below.
            SetCurSel(i);
            // The owner hears the choice as from the arrow keys or the plain combo's search, so a
            // view that follows its combo shows what the combo shows.
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE),
                                    reinterpret_cast<LPARAM>(m_hWnd));
            return;
        }
    }
}

ConvertResult MakeBitmapCombo(HWND hCtrl, DWORD, const CString&, CONVERT_CONTEXT& ctx)
{
    ConvertResult failure;
    auto* combo = TakeOverDlgItem<CBitmapCombo>(hCtrl, ctx, failure);
    if (!combo) return failure;
    // The result is not checked: without images the combo still counts as converted and draws its
    // texts alone. Depth 16 selects 4-bit colour unless the bitmap has 24 bits or more.
    combo->LoadImages(GetThemeBitmapId(3), 16);
    return ConvertResult::kConverted;
}

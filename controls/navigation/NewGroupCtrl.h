// CNewGroupCtrl: one collapsible group of the navigation list, an owner-drawn button with a header
// (bold title, expand/collapse image) and up to 50 items, each a 16 x 16 image and a word-wrapped
// text that is underlined and coloured while the mouse is over it. It posts WM_USER+10 to its
// parent when the header's toggle box is pressed and WM_USER+11 (lParam the item) when an item is
// clicked; the list (CNewGroupList) does the rest.
#pragma once

#include "controls/widgets/WidgetSupport.h"

inline constexpr int kMaxGroupItems = 50;
inline constexpr UINT WM_GROUP_TOGGLE = WM_USER + 10;
inline constexpr UINT WM_GROUP_ITEM_CLICKED = WM_USER + 11;
inline constexpr int kGroupHeaderHeight = 24;

class CNewGroupCtrl : public CSelfDeleting<CButton>
{
public:
    CNewGroupCtrl();
    ~CNewGroupCtrl() override;

    // Replaces the item images by the 16 x 16 images of a strip (mask colour 0x800080): depth 256
    // makes 8-bit colour, 24 makes 24-bit, anything else 4-bit; a strip of more than 23 bits per
    // pixel always 24-bit. Nothing when the bitmap does not load.
    void SetItemImages(UINT nBitmapId, int nColorDepth);
    // The hand cursor shown over items and the header images (0 collapsed, 1 expanded).
    void SetHeaderResources(UINT nCursorId, UINT nBitmapId);
    // The new item's index, -1 when 50 items exist.
    int AddItem(const CString& text, int nImage, int nCommand);
    int AddItemById(UINT nStringId, int nImage, int nCommand);
    // FALSE for an index outside the items; the following items move up.
    BOOL RemoveItem(int nItem);
    // 0 without a window, 24 collapsed, else the items' heights + 36 (measured first when dirty).
    int GetHeight();
    // Moves the control within its parent so that its top is at y (kept for -1), its height
    // GetHeight().
    void SetTop(int y);
    // The item at a client point, -1 none.
    int HitTest(CPoint point);
    // Stores the hot item and draws the control again at once when it changed.
    void SetHot(int nItem);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    HCURSOR m_hHandCursor = nullptr;
    UINT m_nHandCursorId = 0;
    CImageList m_itemImages;
    CImageList m_headerImages;
    CString m_strTitle;
    int m_itemImage[kMaxGroupItems];
    CString m_itemText[kMaxGroupItems];
    int m_itemCommand[kMaxGroupItems] = {};
    int m_itemHeight[kMaxGroupItems] = {};
    int m_nItemsHeight = 0;
    CSize m_charSize{0, 0};
    CSize m_imageSize{16, 16};
    int m_bDirty = 1;
    int m_nCount = 0;
    int m_nHot = -1;
    int m_bCollapsed = 0;
    int m_nPressed = -1;
    COLORREF m_itemBackColor;    // 11
    COLORREF m_frameColor;       // 12
    COLORREF m_unusedColor;      // 13
    COLORREF m_itemTextColor;    // 14
    COLORREF m_hotTextColor;     // 15
    COLORREF m_headerBackColor;  // 16
    COLORREF m_headerTextColor;  // 17

protected:
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool ValidItem(int nItem) const { return nItem >= 0 && nItem < m_nCount; }
    void Measure(CDC* pDC, const CRect& client);
    void MeasureIfDirty();
    void DrawItems(CDC* pDC, const CRect& client);
    void PostToParent(UINT message, WPARAM wParam, LPARAM lParam);
};

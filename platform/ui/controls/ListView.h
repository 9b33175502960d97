// "SysListView32" windows in report mode and CListCtrl. Rows and cells are drawn by the layer
// or, with LVS_OWNERDRAWFIXED, by the parent (WM_DRAWITEM, ODT_LISTVIEW, one per row; the row
// height from WM_MEASUREITEM). Every change of an item's state, by code or by the user, sends
// LVN_ITEMCHANGING (TRUE refuses) and LVN_ITEMCHANGED; a user's new selection first takes the
// old one away. Clicks send NM_CLICK, NM_DBLCLK and NM_RCLICK; a click on a column title
// LVN_COLUMNCLICK; keys LVN_KEYDOWN first.
#pragma once

#include "platform/ui/controls/HeaderCtrl.h"
#include "platform/ui/defs/ListViewDefs.h"
#include "platform/ui/window/Wnd.h"

class CImageList;

class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)

public:
    CListCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Columns
    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return static_cast<int>(Send(LVM_INSERTCOLUMN, nCol, pColumn));
    }
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol)
    {
        return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
    }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const
    {
        return static_cast<BOOL>(Send(LVM_GETCOLUMN, nCol, pColumn));
    }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return static_cast<BOOL>(Send(LVM_SETCOLUMN, nCol, pColumn));
    }
    int GetColumnWidth(int nCol) const
    {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
    }
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return static_cast<BOOL>(
            SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
    }
    BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
    BOOL SetColumnOrderArray(int iCount, LPINT piArray)
    {
        return static_cast<BOOL>(Send(LVM_SETCOLUMNORDERARRAY, iCount, piArray));
    }
    CHeaderCtrl* GetHeaderCtrl() const;

    // Items
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    int InsertItem(const LVITEM* pItem) { return static_cast<int>(Send(LVM_INSERTITEM, 0, pItem)); }
    // The row and the texts of its sub-items 1 .. subItems at once (LVM_INSERTROW).
    int InsertRow(const LVITEM* pItem, const LPCTSTR* subItemTexts, int subItems)
    {
        const LVINSERTROW row{*pItem, subItemTexts, subItems, nullptr};
        return static_cast<int>(Send(LVM_INSERTROW, 0, &row));
    }
    // rows[0 .. count) inserted in turn (LVM_INSERTROWS); the number that went in.
    int InsertRows(const LVINSERTROW* rows, int count)
    {
        return static_cast<int>(Send(LVM_INSERTROWS, static_cast<WPARAM>(std::max(count, 0)), rows));
    }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    BOOL DeleteItem(int nItem)
    {
        return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    BOOL GetItem(LVITEM* pItem) const { return static_cast<BOOL>(Send(LVM_GETITEM, 0, pItem)); }
    BOOL SetItem(const LVITEM* pItem) { return static_cast<BOOL>(Send(LVM_SETITEM, 0, pItem)); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    // The texts of sub-items 0 .. nSubItems - 1 of nRows rows from nFirst, row by row, appended to
    // texts (a vector of CString), each as GetItemText gives it into a buffer of nLen
    // (LVM_GETITEMTEXTS); answers the rows read.
    template <class Texts>
    int GetItemTexts(int nFirst, int nRows, int nSubItems, int nLen, Texts& texts) const
    {
        const auto put = [](void* context, LPCSTR text, int length) {
            static_cast<Texts*>(context)->emplace_back(text, length);
        };
        const LVGETITEMTEXTS in{nFirst, nRows, nSubItems, nLen, put, &texts};
        return static_cast<int>(Send(LVM_GETITEMTEXTS, 0, &in));
    }
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(
            SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(
            SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nFlags)));
    }
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int iIndex)
    {
        return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(iIndex)));
    }
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const
    {
        return static_cast<int>(Send(LVM_FINDITEM, nStart, pFindInfo));
    }
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        return static_cast<BOOL>(
            SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
    }

    // Looks
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return static_cast<DWORD>(
            SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
    }
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF cr)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
    }
    int GetStringWidth(LPCTSTR lpsz) const
    {
        return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(lpsz)));
    }

    // Geometry and scrolling
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // LVIR_BOUNDS of sub-item 0 is the whole row, as on Windows.
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    {
        return static_cast<int>(Send(LVM_HITTEST, 0, pHitTestInfo));
    }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LPLVHITTESTINFO pInfo) { return static_cast<int>(Send(LVM_SUBITEMHITTEST, 0, pInfo)); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return static_cast<BOOL>(
            SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(bPartialOK)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL Scroll(CSize size)
    {
        return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
    }
    BOOL RedrawItems(int nFirst, int nLast)
    {
        return static_cast<BOOL>(
            SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), static_cast<LPARAM>(nLast)));
    }
    BOOL Update(int nItem) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(nItem))); }

    // Owner drawing (LVS_OWNERDRAWFIXED), reached through the parent's WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    LRESULT Send(UINT message, int w, const void* p) const
    {
        return SendMessage(message, static_cast<WPARAM>(static_cast<INT_PTR>(w)),
                           reinterpret_cast<LPARAM>(const_cast<void*>(p)));
    }
};

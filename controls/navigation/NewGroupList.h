// CNewGroupList: the scrolling navigation pane, a stack of up to 20 collapsible groups
// (CNewGroupCtrl) on an owner-drawn button. It is filled from a menu resource (one group per
// pop-up, one item per command) and a click on an item posts the item's command to the pane's
// parent. The groups are placed lazily, in the owner-draw call after a change.
#pragma once

#include "controls/converter/DialogConverter.h"
#include "controls/navigation/NewGroupCtrl.h"

inline constexpr int kMaxGroups = 20;
inline constexpr int kGroupMargin = 10;
inline constexpr int kGroupScrollStep = 10;

class CNewGroupList : public CSelfDeleting<CButton>
{
public:
    CNewGroupList();
    ~CNewGroupList() override;

    void SetItemBitmap(UINT nBitmapId) { m_nItemBitmap = nBitmapId; }
    void SetHeaderResources(UINT nCursorId, UINT nBitmapId)
    {
        m_nHeaderCursor = nCursorId;
        m_nHeaderBitmap = nBitmapId;
    }
    // The new group's index; -1 when 20 groups exist or it cannot be made.
    int AddGroup(const CString& title);
    int AddGroupById(UINT nStringId);
    // The item's index in the group; -1 for a bad group or a full one.
    int AddItem(int nGroup, const CString& text, int nImage, int nCommand);
    int AddItemById(int nGroup, UINT nStringId, int nImage, int nCommand);
    // One group per pop-up of the menu (its translated title), one item per command in it
    // (translated text, menu icon, command); then Refresh. TRUE.
    BOOL LoadFromMenu(UINT nMenuId);
    BOOL RemoveItem(int nGroup, int nItem, BOOL bRefresh);
    BOOL RemoveGroup(int nGroup);
    void RemoveAll();
    // 10, plus every group's height and 10.
    int GetContentHeight();
    // With a window: layout dirty, the whole window invalidated with erasing and painted at once.
    void Refresh();
    BOOL SubclassWithScrollBar(UINT nID, CWnd* pParent);
    // Places the groups when the layout is dirty (the owner-draw call does it before drawing).
    void RecalcLayout();
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    int GetGroupCount() const { return m_nGroups; }
    CNewGroupCtrl* GetGroup(int nGroup) const { return ValidGroup(nGroup) ? m_groups[nGroup] : nullptr; }

    CNewGroupCtrl* m_groups[kMaxGroups] = {};
    CRect m_groupRects[kMaxGroups];
    int m_nGroups = 0;
    BOOL m_bLayoutDirty = TRUE;
    int m_nScrollPos = 0;
    UINT m_nItemBitmap = 0;
    UINT m_nHeaderCursor = 0;
    UINT m_nHeaderBitmap = 0;
    int m_nMaxScroll = 0;
    COLORREF m_backColor;
    BOOL m_bPostItemCommands = TRUE;  // FALSE: a click posts the pane's own id

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnGroupToggle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGroupItemClicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool ValidGroup(int nGroup) const { return nGroup >= 0 && nGroup < m_nGroups && m_groups[nGroup]; }
    void ScrollTo(int nPos);
    // Moves by delta pixels within 0 ... maximum; TRUE when the position changed.
    bool ScrollBy(int delta);
};

// The converter's "<group>" row: the button becomes a self-deleting CNewGroupList (owner-drawn).
ConvertResult MakeGroupList(HWND hCtrl, DWORD style, const CString& text, CONVERT_CONTEXT& ctx);

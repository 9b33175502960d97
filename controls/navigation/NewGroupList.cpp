/*
 * Stacks the group windows down a scrolling pane and turns their posted messages into layout
 * changes and commands. Adding, removing, toggling and resizing only mark the layout dirty; the
 * next owner-draw call runs RecalcLayout, which moves the child windows and sets the scroll range.
 * Scrolling skips that step and shifts the stored rectangles. A group's control id is its index in
 * m_groups, which is how a posted message finds its group, so every removal has to renumber. A
 * group with a window deletes itself when that window is destroyed, so the pane drops its pointer
 * instead of deleting it.
 */
#include "controls/navigation/NewGroupList.h"

#include "controls/converter/ConverterTakeOver.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"

#include <algorithm>
#include <new>
#include <utility>

BEGIN_MESSAGE_MAP(CNewGroupList, CButton)
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(WM_GROUP_TOGGLE, &CNewGroupList::OnGroupToggle)
ON_MESSAGE(WM_GROUP_ITEM_CLICKED, &CNewGroupList::OnGroupItemClicked)
END_MESSAGE_MAP()

namespace {

// Neither 256 nor 24, so SetItemImages makes a 4-bit list unless the strip itself has more than 23
// bits per pixel.
constexpr int kGroupItemDepth = 16;

// A menu text in the current language (as it stands in German or without a table).
CString TranslatedMenuText(const CString& text)
{
    return DialogTranslationOn() ? GetLanguageTable().Translate(text, CurrentLanguage()) : text;
}

}  // namespace

CNewGroupList::CNewGroupList() : m_backColor(GetThemeColor(10)) {}

CNewGroupList::~CNewGroupList()
{
    // While the handlers of this class still run: the groups go with their windows.
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

// The pane needs its window first, because the group is created as its child. The item bitmap and
// header resources must also be set beforehand: each group loads its images here, and a later
// change of the ids does not reach it. The new group is not laid out until the pane is next drawn,
// so callers finish with Refresh.
int CNewGroupList::AddGroup(const CString& title)
{
    if (m_nGroups >= kMaxGroups || !m_hWnd) return -1;
    auto* group = new (std::nothrow) CNewGroupCtrl;
    if (!group) return -1;
    group->m_strTitle = title;
    group->SetItemImages(m_nItemBitmap, kGroupItemDepth);
    group->SetHeaderResources(m_nHeaderCursor, m_nHeaderBitmap);
    CRect client;
    GetClientRect(&client);
    const int index = m_nGroups;
    // A provisional place at the top, one header high; RecalcLayout gives the real one.
    const CRect place(client.left + kGroupMargin, client.top + kGroupMargin, client.right - kGroupMargin,
                      client.top + kGroupMargin + kGroupHeaderHeight);
    if (!group->Create(title, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place, this, index)) {
        delete group;
        return -1;
    }
    // From here on the group is freed along with its window; after a failed Create the explicit
    // delete does that.
    group->m_bAutoDelete = TRUE;
    m_groups[index] = group;
    m_groupRects[index] = place;
    m_nGroups = index + 1;
    m_bLayoutDirty = TRUE;
    return index;
}

int CNewGroupList::AddGroupById(UINT nStringId)
{
    CLangString title;
    title.LoadString(nStringId);
    return AddGroup(title);
}

int CNewGroupList::AddItem(int nGroup, const CString& text, int nImage, int nCommand)
{
    if (!ValidGroup(nGroup)) return -1;
    const int item = m_groups[nGroup]->AddItem(text, nImage, nCommand);
    m_bLayoutDirty = TRUE;
    return item;
}

int CNewGroupList::AddItemById(int nGroup, UINT nStringId, int nImage, int nCommand)
{
    CLangString text;
    text.LoadString(nStringId);
    return AddItem(nGroup, text, nImage, nCommand);
}

// Adds to the groups already present. Top-level entries without a pop-up are skipped, and a menu
// that does not load adds nothing, yet the pane is still refreshed and the result is TRUE.
BOOL CNewGroupList::LoadFromMenu(UINT nMenuId)
{
    CMenu menu;
    if (menu.LoadMenu(nMenuId)) {
        const int top = static_cast<int>(menu.GetMenuItemCount());
        for (int i = 0; i < top; ++i) {
            CMenu* popup = menu.GetSubMenu(i);
            if (!popup) continue;
            CString title;
            menu.GetMenuString(i, title, MF_BYPOSITION);
            const int group = AddGroup(TranslatedMenuText(title));
            const int items = static_cast<int>(popup->GetMenuItemCount());
            // When the pane is full AddGroup gives -1, and the condition then skips that pop-up's
            // items.
            for (int j = 0; j < items && ValidGroup(group); ++j) {
                const int id = static_cast<int>(popup->GetMenuItemID(j));
                if (id <= 0) continue;  // separators and nested pop-ups
                CString text;
                popup->GetMenuString(j, text, MF_BYPOSITION);
                AddItem(group, TranslatedMenuText(text), GetMenuIcon(static_cast<UINT>(id)), id);
            }
        }
    }
    Refresh();
    return TRUE;
}

// Passing FALSE for bRefresh lets a caller remove several items and repaint once. Later items move
// up after each removal, so removing from the highest index down keeps the remaining indices
// right.
BOOL CNewGroupList::RemoveItem(int nGroup, int nItem, BOOL bRefresh)
{
    if (!ValidGroup(nGroup)) return FALSE;
    const BOOL removed = m_groups[nGroup]->RemoveItem(nItem);
    m_bLayoutDirty = TRUE;
    if (bRefresh) Refresh();
    return removed;
}

// The arrays are closed up and the ids renumbered before the window is destroyed, so whatever the
// destruction triggers in the pane already finds a consistent list. Removing group 1 of 4 turns
// groups 2 and 3 into 1 and 2, and their ids must follow or their clicks would reach the wrong
// group.
BOOL CNewGroupList::RemoveGroup(int nGroup)
{
    if (!ValidGroup(nGroup)) return FALSE;
    CNewGroupCtrl* removed = m_groups[nGroup];
    for (int i = nGroup; i + 1 < m_nGroups; ++i) {
        m_groups[i] = m_groups[i + 1];
        m_groupRects[i] = m_groupRects[i + 1];
    }
    --m_nGroups;
    m_groups[m_nGroups] = nullptr;
    m_groupRects[m_nGroups].SetRectEmpty();
    for (int i = nGroup; i < m_nGroups; ++i) m_groups[i]->SetDlgCtrlID(i);
    if (removed->m_hWnd)
        removed->DestroyWindow();  // it deletes itself
    else
        delete removed;
    Refresh();
    return TRUE;
}

void CNewGroupList::RemoveAll()
{
    const int count = m_nGroups;
    // Emptied before the first window goes, so that a handler running during the loop sees no
    // groups.
    m_nGroups = 0;
    for (int i = 0; i < count; ++i) {
        CNewGroupCtrl* group = std::exchange(m_groups[i], nullptr);
        m_groupRects[i].SetRectEmpty();
        if (group && group->m_hWnd)
            group->DestroyWindow();
        else
            delete group;
    }
    Refresh();
}

// Groups of 80 and 24 give 10 + 90 + 34 = 134, the same sum RecalcLayout reaches in y. GetHeight
// may measure a group on the way.
int CNewGroupList::GetContentHeight()
{
    int height = kGroupMargin;
    for (int i = 0; i < m_nGroups; ++i)
        if (m_groups[i]) height += m_groups[i]->GetHeight() + kGroupMargin;
    return height;
}

void CNewGroupList::Refresh()
{
    if (!m_hWnd) return;
    m_bLayoutDirty = TRUE;
    Invalidate(TRUE);
    // The immediate paint reaches DrawItem and so RecalcLayout. If nothing is painted, as with a
    // hidden window, the layout stays dirty until it is.
    UpdateWindow();
}

BOOL CNewGroupList::SubclassWithScrollBar(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    // A changed window style shows in the frame only after SWP_FRAMECHANGED makes Windows
    // recalculate it.
    ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
    return TRUE;
}

// Here y runs in content coordinates and the scroll position is subtracted only for the window
// rectangles. With content 434 high in a client of 300, the largest scroll position is 134.
void CNewGroupList::RecalcLayout()
{
    if (!m_bLayoutDirty || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    int y = kGroupMargin;
    for (int i = 0; i < m_nGroups; ++i) {
        CNewGroupCtrl* group = m_groups[i];
        if (!group) continue;
        auto place = [&](int h) {
            m_groupRects[i].SetRect(client.left + kGroupMargin, client.top + y - m_nScrollPos,
                                    client.right - kGroupMargin, client.top + y + h - m_nScrollPos);
            group->MoveWindow(&m_groupRects[i], TRUE);
        };
        // Still based on the old width. If the move resizes the group, its OnSize marks it dirty
        // and the second GetHeight measures again.
        int h = group->GetHeight();
        place(h);
        // A new width may wrap the item texts differently.
        const int measured = group->GetHeight();
        if (measured != h) {
            h = measured;
            place(h);
        }
        y += h + kGroupMargin;
    }
    m_nMaxScroll = std::max(0, y - client.Height());
    // Cleared before the scroll bar calls, so that an OnSize they cause can mark the layout dirty
    // again for the next draw.
    m_bLayoutDirty = FALSE;
    // Content that shrank can leave the position past the end: at 120 with a new maximum of 50,
    // the groups move down by 70.
    if (m_nScrollPos > m_nMaxScroll) ScrollTo(m_nMaxScroll);
    SetScrollRange(SB_VERT, 0, m_nMaxScroll, FALSE);
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNewGroupList::DrawItem(LPDRAWITEMSTRUCT)
{
    // Nothing is painted here: the background comes from OnEraseBkgnd and the groups are windows
    // that draw themselves.
    RecalcLayout();
}

// Neither limits nPos nor moves the scroll bar; callers do both. Going from 0 to 10 gives a delta
// of -10, which moves the groups up.
void CNewGroupList::ScrollTo(int nPos)
{
    const int delta = m_nScrollPos - nPos;
    for (int i = 0; i < m_nGroups; ++i) {
        if (!m_groups[i]) continue;
        m_groupRects[i].OffsetRect(0, delta);
        m_groups[i]->MoveWindow(&m_groupRects[i], TRUE);
    }
    m_nScrollPos = nPos;
}

bool CNewGroupList::ScrollBy(int delta)
{
    // At 95 with a maximum of 100, a step of 10 ends at 100. RecalcLayout keeps the maximum at 0
    // or more, as std::clamp requires.
    const int pos = std::clamp(m_nScrollPos + delta, 0, m_nMaxScroll);
    if (pos == m_nScrollPos) return false;
    SetScrollPos(SB_VERT, pos, TRUE);
    ScrollTo(pos);
    return true;
}

void CNewGroupList::OnSize(UINT nType, int cx, int cy)
{
    m_bLayoutDirty = TRUE;
    CButton::OnSize(nType, cx, cy);
}

void CNewGroupList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    switch (nSBCode) {
        case SB_LINEUP:
        case SB_PAGEUP:
            ScrollBy(-kGroupScrollStep);
            break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN:
            ScrollBy(kGroupScrollStep);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb reports an absolute position, so the difference is passed on: 40 while at
            // 25 gives 15.
            ScrollBy(std::clamp(static_cast<int>(nPos), 0, m_nMaxScroll) - m_nScrollPos);
            if (nSBCode == SB_THUMBPOSITION) Refresh();
            break;
        default:
            break;
    }
}

// One step per message whatever the size of zDelta: -120 and -240 both scroll 10 pixels down.
BOOL CNewGroupList::OnMouseWheel(UINT, short zDelta, CPoint)
{
    if (zDelta < 0)
        ScrollBy(kGroupScrollStep);
    else if (zDelta > 0)
        ScrollBy(-kGroupScrollStep);
    return TRUE;
}

BOOL CNewGroupList::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&client);
    pDC->FillSolidRect(&client, m_backColor);
    pDC->RestoreDC(saved);
    return TRUE;
}

void CNewGroupList::OnDestroy()
{
    // A parent gets WM_DESTROY before its child windows are destroyed, so clearing the pointers
    // here leaves none pointing at a deleted group.
    CButton::OnDestroy();
    // The group windows go next and delete themselves.
    for (int i = 0; i < m_nGroups; ++i) m_groups[i] = nullptr;
    m_nGroups = 0;
}

LRESULT CNewGroupList::OnGroupToggle(WPARAM wParam, LPARAM)
{
    const int group = static_cast<int>(wParam);
    // The message was posted, so the group may have been removed since; an index that is no longer
    // valid is ignored.
    if (!ValidGroup(group)) return 0;
    m_groups[group]->m_bCollapsed = !m_groups[group]->m_bCollapsed;
    m_groups[group]->m_bDirty = 1;
    Refresh();
    return 0;
}

LRESULT CNewGroupList::OnGroupItemClicked(WPARAM wParam, LPARAM lParam)
{
    const int group = static_cast<int>(wParam);
    const int item = static_cast<int>(lParam);
    if (!ValidGroup(group) || item < 0 || item >= m_groups[group]->m_nCount) return 0;
    const int command = m_bPostItemCommands ? m_groups[group]->m_itemCommand[item] : GetDlgCtrlID();
    // With a zero lParam and a plain id in wParam, the parent sees the same message as for a menu
    // choice.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
    return 0;
}

// TakeOverDlgItem reports through failure why there is no list. BM_SETSTYLE carries the button
// style in the low word, hence the mask.
ConvertResult MakeGroupList(HWND hCtrl, DWORD style, const CString&, CONVERT_CONTEXT& ctx)
{
    ConvertResult failure;
    auto* list = TakeOverDlgItem<CNewGroupList>(hCtrl, ctx, failure);
    if (!list) return failure;
    ::SendMessage(hCtrl, BM_SETSTYLE, (style | BS_OWNERDRAW) & 0xFFFF, TRUE);
    return ConvertResult::kConverted;
}

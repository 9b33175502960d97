/*
 * Finds and runs message map entries, and applies the results of command updates to menu items and
 * controls. A lookup starts at the map of the object's most derived class and follows
 * pfnGetBaseMap until it is null: FindMessageEntry does so for window messages, OnCmdMsg for
 * commands, notifications and updates. CCmdUI::DoUpdate sends itself through OnCmdMsg as pExtra,
 * the update handler calls back into Enable, SetCheck, SetRadio or SetText, and m_bEnableChanged
 * tells DoUpdate whether the enabled state still has to be chosen.
 */
#include "platform/ui/msgmap/CmdTarget.h"

#include "platform/ui/afxwin.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root of the chains: no entries but the End marker, and a null base function that stops
    // the walks.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxEntryKind::End, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    const AFX_MSGMAP* first = GetMessageMap();
    // Message maps are constant, so the answer for a class's map and a message is kept: every
    // message sent would otherwise search the maps of the class and all its bases.
    struct Cached
    {
        const AFX_MSGMAP* map;
        UINT message;
        const AFX_MSGMAP_ENTRY* entry;
    };
    // A slot is picked by hash and overwritten on a clash, which costs a new search but not a
    // wrong answer, since map and message are both compared. Each thread has its own slots, so no
    // lock is needed. A message without an entry is remembered too, as a null entry.
    thread_local Cached cache[512] = {};
    const auto key = (reinterpret_cast<std::uintptr_t>(first) >> 3) ^ (static_cast<std::uintptr_t>(message) * 2654435761u);
    Cached& cached = cache[(key ^ (key >> 9)) & 511];
    if (first && cached.map == first && cached.message == message) return cached.entry;
    const AFX_MSGMAP_ENTRY* found = nullptr;
    for (const AFX_MSGMAP* map = first; map && !found; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != AfxEntryKind::End; ++e)
            if (e->kind == AfxEntryKind::Message && e->nMessage == message) {
                found = e;
                break;
            }
    cached = Cached{first, message, found};
    return found;
}

namespace {

bool InRange(const AFX_MSGMAP_ENTRY& e, UINT nID)
{
    return nID >= e.nID && nID <= e.nLastID;
}
bool SameCode(const AFX_MSGMAP_ENTRY& e, int nCode)
{
    // Codes can be negative and the entry keeps 32 bits, while nCode has 16 for the code: -2 is
    // 0xFFFFFFFE in the entry and 0xFFFE in the low word of MAKELONG(-2, WM_NOTIFY).
    return LOWORD(e.nCode) == LOWORD(static_cast<UINT>(nCode));
}

// Whether an entry answers OnCmdMsg(nID, nCode).
bool Matches(const AFX_MSGMAP_ENTRY& e, UINT nID, int nCode)
{
    const UINT high = HIWORD(static_cast<UINT>(nCode));
    // The high word of -1 is 0xFFFF, so this code must be recognised before the high word sorts
    // the rest.
    if (nCode == CN_UPDATE_COMMAND_UI)
        return (e.kind == AfxEntryKind::UpdateUI || e.kind == AfxEntryKind::UpdateUIRange) && InRange(e, nID);
    if (high == WM_NOTIFY)
        return (e.kind == AfxEntryKind::Notify || e.kind == AfxEntryKind::NotifyEx ||
                e.kind == AfxEntryKind::NotifyRange) &&
               SameCode(e, nCode) && InRange(e, nID);
    if (high == WM_REFLECT_BASE + WM_COMMAND)
        return (e.kind == AfxEntryKind::ControlReflect || e.kind == AfxEntryKind::ControlReflectEx) &&
               SameCode(e, nCode);
    if (high == WM_REFLECT_BASE + WM_NOTIFY)
        return (e.kind == AfxEntryKind::NotifyReflect || e.kind == AfxEntryKind::NotifyReflectEx) &&
               SameCode(e, nCode);
    if (high != 0) return false;
    // Code 0 is BN_CLICKED as well as CN_COMMAND, so other kinds of entry fall through to the
    // Control test and ON_BN_CLICKED can answer.
    if (nCode == CN_COMMAND && (e.kind == AfxEntryKind::Command || e.kind == AfxEntryKind::CommandEx ||
                                e.kind == AfxEntryKind::CommandRange))
        return InRange(e, nID);
    return (e.kind == AfxEntryKind::Control || e.kind == AfxEntryKind::ControlRange) && SameCode(e, nCode) &&
           InRange(e, nID);
}

}  // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != AfxEntryKind::End; ++e) {
            if (!Matches(*e, nID, nCode)) continue;
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = e;
                return TRUE;
            }
            AFX_MSGCALL call{WM_COMMAND, 0, 0, nID, nCode, pExtra};
            if (nCode == CN_UPDATE_COMMAND_UI) {
                auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
                // Cleared first, so this branch returns FALSE only when the handler calls
                // ContinueRouting; the base class maps are not tried after it.
                pCmdUI->m_bContinueRouting = FALSE;
                e->pfn(this, call);
                return !pCmdUI->m_bContinueRouting;
            }
            // The handler may destroy this object: nothing of it is touched afterwards.
            if (e->pfn(this, call)) return TRUE;
        }
    }
    return FALSE;
}

void CCmdUI::Enable(BOOL bOn)
{
    // Set even when nothing below changes, as for a sub-menu, so that DoUpdate does not decide the
    // state again.
    m_bEnableChanged = TRUE;
    if (m_pMenu) {
        // A sub-menu's item is not changed through its first command.
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
        return;
    }
    if (!m_pOther) return;
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
        // Do not leave the focus on a window that is being disabled.
        HWND parent = ::GetParent(m_pOther->m_hWnd);
        ::SetFocus(parent);
    }
    m_pOther->EnableWindow(bOn);
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    if (!m_pOther) return;
    // A button gets nCheck itself, so 2 can reach it as a third state, where a menu item is just
    // checked or not.
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu && !m_pSubMenu) {
        // A bullet instead of the check mark.
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE;
        // Read first because setting MIIM_FTYPE replaces the whole type, and bits such as owner
        // drawing must survive.
        if (!m_pMenu->GetMenuItemInfo(m_nIndex, &mii, TRUE)) return;
        mii.fType = bOn ? (mii.fType | MFT_RADIOCHECK) : (mii.fType & ~MFT_RADIOCHECK);
        m_pMenu->SetMenuItemInfo(m_nIndex, &mii, TRUE);
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu) {
        // Only the text changes: the item keeps its id, state, owner drawing and data.
        if (m_pSubMenu) return;
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = const_cast<LPTSTR>(lpszText ? lpszText : "");
        m_pMenu->SetMenuItemInfo(m_nIndex, &mii, TRUE);
        return;
    }
    if (m_pOther) m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget) return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // Passing info makes the second OnCmdMsg a search that calls no handler.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        // An item with a command handler is enabled, one without is disabled.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bResult;
}

// CCmdTarget (message maps and command routing) and CCmdUI (enabling and checking commands).
#pragma once

#include "platform/ui/msgmap/MessageMap.h"
#include "platform/ui/rtti/RuntimeClass.h"

class CWnd;
class CMenu;

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Offers a command to this object's message map. nCode is CN_COMMAND, a control
    // notification code, CN_UPDATE_COMMAND_UI, MAKELONG(code, WM_NOTIFY) or a reflected form
    // (MAKELONG(code, WM_REFLECT_BASE + WM_COMMAND or WM_NOTIFY)). With pHandlerInfo the handler
    // is only looked for, not called. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first entry for a window message in this object's map chain, or nullptr.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;  // the control or bar item the state is for
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // From an update handler: let the next target in the route decide as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Runs the update handlers of pTarget for m_nID; with bDisableIfNoHndler, an item that no
    // update handler enabled or disabled is enabled when a command handler exists, else
    // disabled. With m_pMenu the state goes to the menu item at m_nIndex, else to m_pOther.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Records what the update handlers said, without touching any item: used to test whether a
// command is enabled before it is dispatched.
class CTestCmdUI : public CCmdUI
{
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn = TRUE) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

// Control bars of a frame: the base CControlBar, CDialogBar, CToolBar, CReBar and CStatusBar.
// Every bar is a child window drawn by the layer; its owner (the frame it was created in) gets
// its commands and notifications, and its CCmdUI updates run through the owner's route at idle.
#pragma once

#include "platform/base/Arrays.h"
#include "platform/ui/defs/BarDefs.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/window/Wnd.h"

#include <vector>

class CFrameWnd;
class CCmdUI;

class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar() = default;

    // The bar's size in a frame: bStretch takes the whole width (bHorz) or height of the frame,
    // otherwise the bar's own extent along it.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the state of the bar's items through pTarget's command route (idle time).
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    void EnableDocking(DWORD) {}
    BOOL IsVisible() const { return IsWindowVisible(); }
    int GetCount() const;
    // The window that gets the bar's commands and notifications (the frame it was created in).
    CWnd* GetBarOwner() const;
    void SetBarOwner(CWnd* pOwner) { m_hWndOwner = pOwner ? pOwner->m_hWnd : nullptr; }
    // The tooltip text of a command: TTN_NEEDTEXT to this bar (an override of OnNotify may
    // answer), else the command's string after its "\n".
    CString RequestToolTipText(UINT nID);

    int m_cxLeftBorder = 6, m_cxRightBorder = 0, m_cyTopBorder = 2, m_cyBottomBorder = 2;
    DWORD m_dwStyle = 0;

protected:
    // Creates the window (the CBRS_ bits of dwStyle are the bar's, the rest the window's).
    BOOL CreateBar(LPCTSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwExStyle = 0);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // A control's notification first reaches the control and this bar's map; the commands of the
    // bar's controls then go on to its owner (the frame).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // Sends WM_SETMESSAGESTRING for the command under the mouse (CBRS_FLYBY), 0 when none.
    void SetFlyBy(UINT nID);

    HWND m_hWndOwner = nullptr;
    UINT m_nFlyBy = 0;
    bool m_bAutoDelete = false;

    DECLARE_MESSAGE_MAP()
};

class CDialogBar : public CControlBar
{
    DECLARE_DYNAMIC(CDialogBar)

public:
    CDialogBar() = default;
    ~CDialogBar() override;
    // A bar holding the controls of a dialog template; its size is the template's.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault;

private:
    std::vector<HGDIOBJ> m_pictures;  // bitmaps the template's statics show
};

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar() = default;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // The buttons of a TOOLBAR resource and, when a bitmap of the same id exists, its images
    // (one per button, light grey transparent).
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // ID_SEPARATOR entries become separators; the others take the next image. lpIDArray null
    // makes nIDCount empty buttons.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight) { m_cyFixed = cyHeight; }
    void SetImageList(CImageList* pList);
    CImageList* GetImageList() { return m_pImages; }

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    DWORD GetToolBarStyle() const { return m_dwCtrlStyle; }
    void SetToolBarStyle(DWORD dwStyle)
    {
        m_dwCtrlStyle = dwStyle;
        Invalidate();
    }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The button at a point of the client area, -1 for none.
    int HitTest(CPoint pt) const;

protected:
    struct Button
    {
        UINT id = 0;
        BYTE style = 0;
        BYTE state = TBSTATE_ENABLED;
        int image = -1;
        int cxSep = 0;  // a separator's width (0: the default)
        CString text;
        DWORD_PTR data = 0;
    };
    void Layout() const;
    int ButtonWidth(const Button& b) const;
    bool HasArrow(const Button& b) const;
    void DrawButton(CDC& dc, int i) const;
    void SendDropDown(int i);

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnToolbarMessage(WPARAM wParam, LPARAM lParam);

    std::vector<Button> m_buttons;
    mutable std::vector<CRect> m_rects;
    mutable bool m_layoutDirty = true;
    DWORD m_dwCtrlStyle = 0;
    DWORD m_dwExStyle = 0;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    int m_cxMin = 0, m_cxMax = 0;  // TB_SETBUTTONWIDTH
    int m_cyFixed = 0;
    CImageList m_ownImages;
    CImageList* m_pImages = nullptr;
    int m_hot = -1;
    int m_pressed = -1;  // the button held down by the mouse
    bool m_tipShown = false;

    DECLARE_MESSAGE_MAP()
};

class CReBar : public CControlBar
{
    DECLARE_DYNAMIC(CReBar)

public:
    CReBar() = default;
    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT nID = AFX_IDW_REBAR);
    // A band holding pBar (made a child of the rebar), one row each, in the order added.
    BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    BOOL AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS);
    // The control face is the bar itself: one window holds both.
    CReBar& GetReBarCtrl() { return *this; }
    UINT GetBandCount() const { return static_cast<UINT>(m_bands.size()); }
    BOOL DeleteBand(UINT uBand);
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBack; }
    // The band holding a child, -1 for none.
    int IdToIndex(UINT uBandID) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    struct Band
    {
        HWND child = nullptr;
        DWORD style = 0;
        CString text;
        COLORREF back = CLR_INVALID;
    };
    std::vector<Band> m_bands;
    COLORREF m_clrBack = CLR_INVALID;
    DWORD m_dwCtrlStyle = 0;

    // Places the bands' children (each row the height of its child's fixed layout).
    void LayoutBands();
    int BandHeight(const Band& b) const;
    static constexpr int kGripperWidth = 10;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnReBarMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// The rebar's control face, as GetReBarCtrl() gives it.
using CReBarCtrl = CReBar;

class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar() = default;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR is the stretched message pane, any other shows the id's
    // string and is as wide as it (FALSE when an id has no string: that pane stays empty).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    int GetCount() const { return static_cast<int>(m_panes.size()); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Pane
    {
        UINT id = 0;
        UINT style = 0;
        int cx = 0;
        CString text;
    };
    void Layout() const;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);

    std::vector<Pane> m_panes;
    mutable std::vector<CRect> m_rects;
    mutable CSize m_laidOut{-1, -1};

    DECLARE_MESSAGE_MAP()
};

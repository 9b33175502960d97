// CMyDlgBar: the main frame's navigation bar at its left edge: the search box ("Suchen nach:", the
// search field, "Los"), the line of weekday, date and time (refreshed every minute) and the
// navigation list filled from menu 138. Its commands go on to its owner, the frame.
#pragma once

#include "controls/markup/HtmlTextCtrl.h"
#include "controls/navigation/NewGroupList.h"
#include "controls/notebox/FlatButton.h"
#include "controls/notebox/NoteBox.h"

inline constexpr UINT IDD_NAVIGATION_BAR = 190;
inline constexpr UINT IDR_NAVIGATION_MENU = 138;
inline constexpr UINT IDW_NAVIGATION_BAR = 59397;  // AFX_IDW_DIALOGBAR
inline constexpr UINT ID_JETZTSUCHEN = 32873;
inline constexpr UINT IDC_SEARCH_LABEL = 1044;
inline constexpr UINT IDC_SEARCH_FIELD = 1047;
inline constexpr UINT IDC_DATE_TIME = 1122;
inline constexpr UINT IDC_LIST_PLACE = 1050;
inline constexpr UINT IDC_SEARCH_BOX = 1000;
inline constexpr UINT IDC_LIST_BOX = 1001;
inline constexpr UINT IDC_NAVIGATION_LIST = 40002;
inline constexpr UINT_PTR kDateTimeTimer = 1;
inline constexpr UINT kDateTimePeriod = 60000;  // ms

// The search field: Return posts its command to the parent (the bar).
class CSearchEdit : public CEdit
{
public:
    CSearchEdit() = default;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nCommand = 57664;
};

class CMyDlgBar : public CDialogBar
{
public:
    CMyDlgBar();
    ~CMyDlgBar() override;

    // The translated texts of the search label and the button, the first group's title in
    // French, then the date line.
    void UpdateTexts();
    // "weekday, day.month   hh:mm Uhr" into control 1122, when it has a window.
    void UpdateDateTime();

    COLORREF m_boxFill;   // look colour 4
    COLORREF m_barColor;  // look colour 7
    COLORREF m_boxFrame;  // look colour 9
    CNewGroupList m_wndGroups;
    CHtmlTextCtrl m_wndSearchLabel;
    CNewTextCtrl m_wndDateTime;
    CNewButtonCtrl2 m_btnLos;
    CString m_strSearch;  // the search field's text, read by the frame
    CSearchEdit m_wndSearch;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnChangeSearch();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};

// The main frame's part: creates the bar in the frame from template 190, docked left, visible,
// with id 59397, owned by the frame. FALSE when it cannot be made (the frame's creation fails).
BOOL CreateNavigationBar(CMyDlgBar& bar, CFrameWnd* pFrame);

// Gives the main frame this bar as its navigation bar.
void InstallNavigationBar();

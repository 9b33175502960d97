// The welcome dialog (picture, greeting, "&Handbuch", a check box to stop showing it) and the
// program's information box (picture, title, version), both over a mark-up page.
#pragma once

#include "controls/dialogs/NewDialog.h"

class CMyWelcomeDlg : public CNewDialog
{
public:
    explicit CMyWelcomeDlg(CWnd* pParentWnd = nullptr);

    BOOL m_bNichtWiederAnzeigen = FALSE;  // the check box
    CBitmap m_bmpHeader;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckBox();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CMyInfoDlg : public CNewDialog
{
public:
    explicit CMyInfoDlg(CWnd* pParentWnd = nullptr);

    CBitmap m_bmpHeader;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The welcome text with the application's title, translated.
CString GetWelcomeText();
// The information text: the picture, the title in bold and the version below it.
CString GetInfoText();

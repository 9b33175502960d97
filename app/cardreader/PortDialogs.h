// The choice of the card reader's port: CMagnetkartenDlg (no reader or COM1-COM10, with the
// detection), CAutomatischDlg (opens all ten ports and reports the one a card is swiped on) and
// ChooseCardReaderPort, the options view's card-reader command.
#pragma once

#include "app/cardreader/CardReader.h"
#include "controls/dialogs/NewDialog.h"

inline constexpr int kCardReaderPorts = 10;

class CMagnetkartenDlg : public CNewDialog
{
public:
    explicit CMagnetkartenDlg(CWnd* pParent = nullptr);

    int m_nPort = 0;  // 0 no reader, 1-10 COM1-COM10; the list's index

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAutomatisch();
    DECLARE_MESSAGE_MAP()
};

class CAutomatischDlg : public CNewDialog
{
public:
    explicit CAutomatischDlg(CWnd* pParent = nullptr);

    int m_nPort = 0;  // the port a card was swiped on; 0 none yet
    CMagnetLeser m_readers[kCardReaderPorts];  // COM1-COM10, open while the dialog is shown

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnCardNumber(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateStatus();
    void CloseReaders();
    CWnd* m_pPreviousReceiver = nullptr;
    bool m_bRegistered = false;
};

// Closes the station's reader, runs CMagnetkartenDlg on the stored port and, on OK, stores the
// choice and opens the reader on it (errors shown). On cancel the stored port is opened again,
// so the station goes on reading cards. TRUE after OK.
BOOL ChooseCardReaderPort(CWnd* pParent);

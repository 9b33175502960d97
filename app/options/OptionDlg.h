// COptionDlg: the options view (main view 1). Its link panel and its menu run the settings
// dialogs: basic settings, employee groups, card reader, check-in/out options, station settings,
// holidays and company days off, backup, restore and the language. The view keeps no settings:
// every command reads what it needs and writes it back before it returns.
#pragma once

#include "app/options/OptionCtrl.h"
#include "controls/mainview/MainChildDlg.h"

class COptionDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(COptionDlg)

public:
    COptionDlg();
    ~COptionDlg() override;

    COptionCtrl m_optionCtrl;

    afx_msg void OnGrundeinstellungen();
    afx_msg void OnMitarbeitergruppen();
    afx_msg void OnArbeitsgruppen();
    afx_msg void OnMagnetkarten();
    afx_msg void OnCheckinOptionen();
    afx_msg void OnLokaleEinstellungen();
    afx_msg void OnFeiertage();
    afx_msg void OnDatenSichern();
    afx_msg void OnDatenWiederherstellen();
    afx_msg void OnSpracheWaehlen();

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};

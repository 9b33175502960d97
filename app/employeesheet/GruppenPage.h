// CGruppenPage (dialog 163): the second page of the employee sheet: the employee groups as a list
// with check boxes, and the three extra fields named in the settings.
#pragma once

#include "controls/dialogs/BgPropertyPage.h"
#include "core/records/Mitarbeiter.h"

class CGruppenPage : public CBgPropertyPage
{
public:
    CGruppenPage();

    int m_nGruppen[MA_GROUP_COUNT];  // by group slot; non-zero = member
    CString m_strZusatz1;
    CString m_strZusatz2;
    CString m_strZusatz3;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The flags from the list: only rows of existing groups can stay set.
    void OnOK() override;
};

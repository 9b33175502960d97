// CMySpracheDlg: the choice of the user interface's language and of the date format (dialog
// 24584). The caller sets which languages may be chosen and the current choices, runs it and
// reads the choices back after IDOK; ChooseLanguage (core/lang/Language.h) does all of that.
#pragma once

#include "controls/combos/BitmapCombo.h"
#include "controls/dialogs/NewDialog.h"
#include "core/lang/Language.h"

class CMySpracheDlg : public CNewDialog
{
public:
    explicit CMySpracheDlg(CWnd* pParentWnd = nullptr);

    BOOL m_bAvailable[kLanguageCount];  // German is offered whatever its flag says
    int m_nLanguage = 0;                // 0-6; 0 after OK with no language chosen
    int m_nDateFormat = 0;              // 0-5; kept after OK with no format chosen

    CBitmapCombo m_comboLanguage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void FillLanguages();
    void FillDateFormats();
};

// The text of date-format item i on the given day: the pattern with "dd", "mm" and "yyyy"
// replaced, then " (", the pattern and ")".
CString DateFormatItemText(const CString& pattern, int day, int month, int year);

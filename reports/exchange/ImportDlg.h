// CImportDlg (dialog 215): the time import. The user picks a file, its first line gives the field
// names, the user assigns them to the fields of a time entry, and the import stores every line
// not yet stored as a time entry of the employee.
#pragma once

#include "controls/dialogs/NewDialog.h"
#include "controls/panels/TextWnd.h"
#include "core/lang/LanguageTable.h"
#include "core/values/Date.h"
#include "reports/exchange/TimeExchange.h"

#include <vector>

class CImportDlg : public CNewDialog
{
public:
    explicit CImportDlg(CWnd* pParent = nullptr);

    unsigned int m_nMitarbeiterId = 0;
    CString m_strMitarbeiter;
    CString m_strDefaultNote;
    std::vector<CString> m_arrFieldNames;
    CString m_strSeparator;
    BOOL m_bQuoted = FALSE;
    int m_nColumns[kImportColumns] = {-1, -1, -1, -1, -1, -1, -1};
    CDate m_dateEarliest;
    CString m_strFile;
    // What the last import did (for the caller and tests).
    ImportResult m_result;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse();
    afx_msg void OnReadFields();
    afx_msg void OnStartImport();
    afx_msg void OnReset();
    afx_msg void OnFieldChanged();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateControls();
    void FillFieldCombos();
    void ReportResult();

    CTextWnd m_wndMitarbeiter;
};

// Beside the import file, the list of its refused lines when they are too many for the box; its
// name in the user's language (TranslateText).
inline constexpr const char* kRefusedLinesSuffix = LangText(".nicht-gelesen.txt");

// Command ids of the dialog.
inline constexpr UINT IDD_IMPORT = 215;
inline constexpr int IDC_IMPORT_FILE = 1109;
inline constexpr int IDC_IMPORT_BROWSE = 1110;
inline constexpr int IDC_IMPORT_READ = 1111;
inline constexpr int IDC_IMPORT_START = 1112;
inline constexpr int IDC_IMPORT_RESET = 1014;

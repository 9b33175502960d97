/*
 * Offers the interface languages and the date formats and puts the choice into effect.
 * ChooseLanguage works out which languages can be offered, runs the dialog and, after OK, sets the
 * language and format, saves them, reads them back and applies them to the interface. Inside the
 * dialog both boxes are filled before UpdateData(FALSE) selects the current values. Language 0 is
 * German and needs no language file.
 */
#include "controls/language/MySpracheDlg.h"

#include "controls/ddx/ValueExchange.h"
#include "controls/language/LanguageIds.h"
#include "controls/services/WindowUiServices.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "platform/base/System.h"
#include "platform/base/Time.h"

CMySpracheDlg::CMySpracheDlg(CWnd* pParentWnd) : CNewDialog(IDD_LANGUAGE, pParentWnd)
{
    // The array has no initial values of its own; a caller that leaves the flags alone offers
    // every language.
    for (BOOL& available : m_bAvailable) available = TRUE;
    m_boxColor = 0xFFFFFF;
}

void CMySpracheDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANGUAGE_COMBO, m_comboLanguage);
    DDX_BitmapCombo(pDX, IDC_LANGUAGE_COMBO, m_nLanguage);
    // The box reports -1 when nothing is selected. The local catches that, so m_nDateFormat keeps
    // its earlier value.
    int format = m_nDateFormat;
    DDX_CBIndex(pDX, IDC_DATE_FORMAT_COMBO, format);
    if (format >= 0) m_nDateFormat = format;
}

BOOL CMySpracheDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    FillLanguages();
    FillDateFormats();
    UpdateData(FALSE);
    return TRUE;
}

void CMySpracheDlg::FillLanguages()
{
    m_comboLanguage.ResetContent();
    m_comboLanguage.LoadImages(IDB_LANGUAGE_FLAGS, 16);
    int index = 0;
    for (int language = 0; language < kLanguageCount; ++language) {
        if (language != 0 && !m_bAvailable[language]) continue;
        CLangString name;
        name.LoadString(IDS_LANGUAGE_NAME_FIRST + static_cast<UINT>(language));
        // index counts the rows without gaps while language keeps its number. With only 0 and 3
        // available, language 3 goes into row 1 but is still passed on as 3.
        m_comboLanguage.InsertItem(index++, name, language, language);
    }
}

void CMySpracheDlg::FillDateFormats()
{
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DATE_FORMAT_COMBO));
    if (!combo) return;
    combo->ResetContent();
    SYSTEMTIME today{};
    GetLocalTime(&today);
    for (int i = 0; i < kDateFormatCount; ++i) {
        CLangString pattern;
        pattern.LoadString(IDS_DATE_PATTERN_FIRST + static_cast<UINT>(i));
        // InsertString keeps item i at row i even in a sorted box, and DDX_CBIndex relies on the
        // row being the format number.
        combo->InsertString(i, DateFormatItemText(pattern, today.wDay, today.wMonth, today.wYear));
    }
}

CString DateFormatItemText(const CString& pattern, int day, int month, int year)
{
    CString dd, mm, yyyy;
    dd.Format("%02d", day);
    mm.Format("%02d", month);
    yyyy.Format("%04d", year);
    // "dd.mm.yyyy" with 5, 3, 2024 gives "05.03.2024 (dd.mm.yyyy)". The inserted parts are digits,
    // so a later replacement cannot hit an earlier one.
    CString text = pattern;
    text.Replace("dd", dd);
    text.Replace("mm", mm);
    text.Replace("yyyy", yyyy);
    return text + " (" + pattern + ")";
}

BOOL ChooseLanguage(LPCTSTR languageFile, CWnd* parent)
{
    const CLanguageTable& table = GetLanguageTable();
    CMySpracheDlg dlg(parent);
    // A language the file has no texts for would show German: it is not offered. A file that
    // cannot be read leaves the choice as it is, so that choosing names the missing file.
    CLanguageTable file;
    // The file is probed into a table of its own, so the table in use stays unchanged if the user
    // cancels.
    const BOOL read = file.Probe(languageFile, platform::GetProgramFolder().c_str());
    for (int language = 0; language < kLanguageCount; ++language)
        dlg.m_bAvailable[language] = table.IsAvailable(language) && (!read || file.HasTexts(language));
    dlg.m_nLanguage = CurrentLanguage();
    dlg.m_nDateFormat = GetDateFormatIndex();
    if (dlg.DoModal() != IDOK) return FALSE;
    // Only a language the dialog offers is taken (German always), and only when its file can be
    // read: the table's box names the file, and German stays.
    int language = CurrentLanguage();
    // The range is tested before the number is used as an index. A number that fails the test
    // keeps the current language.
    if (dlg.m_nLanguage == 0 ||
        (dlg.m_nLanguage > 0 && dlg.m_nLanguage < kLanguageCount && dlg.m_bAvailable[dlg.m_nLanguage]))
        language = dlg.m_nLanguage;
    // German skips the load altogether; for any other language a failed load falls back to 0.
    if (language != 0 && !GetLanguageTable().Load(languageFile)) language = 0;
    CurrentLanguage(language);
    if (dlg.m_nDateFormat >= 0 && dlg.m_nDateFormat < kDateFormatCount) SetDateFormatIndex(dlg.m_nDateFormat);
    // Takes no arguments, so the language and date format have to be set before this call.
    SaveLanguageSettings();
    LoadLanguageSettings(languageFile);
    ApplyUiLanguage();
    return TRUE;
}

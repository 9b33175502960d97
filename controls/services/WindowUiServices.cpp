/*
 * Answers the core's requests for message boxes, dialogs, shell opening and progress by forwarding
 * them to the platform toolkit and the program's own functions. InstallWindowUiServices registers
 * one shared table, then sets the calendar texts and the toolkit language. ApplyUiLanguage can be
 * called again on its own after a language change.
 */
#include "controls/services/WindowUiServices.h"

#include "controls/bars/NewStatusBar.h"
#include "controls/calendar/KalenderDlg.h"

#include "controls/messagebox/MessageBox.h"
#include "core/lang/Language.h"
#include "platform/ui/afxwin.h"

int CWindowUiServices::MessageBox(const CString& text, const CString& caption, UINT type)
{
    return AfxStandardMessageBox(text, caption, type);
}

int CWindowUiServices::ShowMessageBox(const CString& text, UINT type)
{
    // The :: picks the global function; without it the method would call itself.
    return ::ShowMessageBox(text, type);
}

int CWindowUiServices::ShowChoiceBox(const CString& text, UINT type, const std::vector<CString>& buttons)
{
    return ::ShowChoiceBox(text, type, buttons);
}

BOOL CWindowUiServices::FileDialog(BOOL bOpen, const CString& filter, const CString& initialFolder,
                                   const CString& defaultExt, const CString& title, CString& path)
{
    const DWORD flags = OFN_EXPLORER | OFN_HIDEREADONLY | (bOpen ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    // path is the proposed file name going in, and it changes only when the user confirms.
    CFileDialog dialog(bOpen, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(), path, flags,
                       filter.IsEmpty() ? nullptr : filter.GetString());
    if (!initialFolder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = initialFolder;
    if (!title.IsEmpty()) dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

BOOL CWindowUiServices::ChooseFolder(const CString& title, CString& folder)
{
    return AfxChooseFolder(nullptr, title.IsEmpty() ? nullptr : title.GetString(), folder);
}

BOOL CWindowUiServices::ShellOpen(const CString& target)
{
    const HINSTANCE result = ShellExecute(nullptr, "open", target, nullptr, nullptr, SW_SHOWMAXIMIZED);
    // ShellExecute reports success by a value above 32; it is not a real instance handle.
    return reinterpret_cast<std::intptr_t>(result) > 32 ? TRUE : FALSE;
}

// The status bar's progress pane (FALSE until the status bar exists).
BOOL CWindowUiServices::BeginProgress(int total, BOOL bSmooth)
{
    return ::BeginProgress(total, bSmooth);
}

void CWindowUiServices::StepProgress(int step)
{
    ::StepProgress(step);
}

void CWindowUiServices::EndProgress()
{
    ::EndProgress();
}

LPCTSTR LanguageCode(int language)
{
    // Indexed by language number, so the order must stay: 2 gives "en", while -1 falls back to
    // "de".
    static const char* const codes[kLanguageCount] = {"de", "nl", "en", "fr", "es", "it", "pl"};
    return language >= 0 && language < kLanguageCount ? codes[language] : codes[0];
}

void InstallWindowUiServices()
{
    // Static, because SetUiServices is given its address and the table must outlive this call.
    static CWindowUiServices table;
    SetUiServices(&table);
    InstallMonthCalTexts();
    ApplyUiLanguage();
}

void ApplyUiLanguage()
{
    AfxSetUiLanguage(LanguageCode(CurrentLanguage()));
}

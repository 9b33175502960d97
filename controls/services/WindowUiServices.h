// The real table of UI services: the core's calls reach the user through the platform layer's
// standard message box, file and folder dialogs and the desktop's "open", and the program's own
// mark-up message box (ShowMessageBox, so also the file-error box of ShowLastFileError); the
// progress functions do nothing until the status bar exists.
#pragma once

#include "core/ui/UiServices.h"

class CWindowUiServices : public CUiServices
{
public:
    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    int ShowMessageBox(const CString& text, UINT type) override;
    int ShowChoiceBox(const CString& text, UINT type, const std::vector<CString>& buttons) override;
    BOOL FileDialog(BOOL bOpen, const CString& filter, const CString& initialFolder,
                    const CString& defaultExt, const CString& title, CString& path) override;
    BOOL ChooseFolder(const CString& title, CString& folder) override;
    BOOL ShellOpen(const CString& target) override;
    BOOL BeginProgress(int total, BOOL bSmooth) override;
    void StepProgress(int step) override;
    void EndProgress() override;
};

// Called by the application at start-up, once the Qt application exists: installs the real
// table (it lives to the end of the program) and loads the standard dialogs' texts for the
// current language.
void InstallWindowUiServices();
// Gives the toolkit's own dialogs (file, print, standard boxes) the current language; called
// whenever the language is set.
void ApplyUiLanguage();
// The two-letter code of a language of the program (0 German ... 6 Polish; "de" for others).
LPCTSTR LanguageCode(int language);

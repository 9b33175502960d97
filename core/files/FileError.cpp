/*
 * Builds and shows the message for a refused file; a number above 14 still appears in the text, so
 * error 32 reads "(Fehler Nr.32)" with no reason before it.
 */
#include "core/files/FileError.h"

#include "core/lang/LanguageTable.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"

CString LastFileErrorText(LPCTSTR fileName, DWORD error)
{
    CString reason = error <= 14 ? FileErrorCauseText(static_cast<int>(error)) : CString();
    CString text;
    text.Format(
        TranslateText("<strong>Dateifehler</strong><br>Beim Zugriff auf die Datei:<br>%s<br>ist ein Fehler aufgetreten."
                      "<br><br>%s (Fehler Nr.%ld)")
            .GetString(),
        fileName ? fileName : "", reason.GetString(), static_cast<LONG>(error));
    return text;
}

void ShowLastFileError(LPCTSTR fileName)
{
    // Taken before anything else, because building the text or showing the box may change the last
    // error.
    const DWORD error = GetLastError();
    GetUiServices().ShowMessageBox(LastFileErrorText(fileName, error), MB_ICONEXCLAMATION);
}

void ShowFileExceptionError(const CFileException& e)
{
    GetUiServices().ShowMessageBox(LastFileErrorText(e.m_strFileName, static_cast<DWORD>(e.m_cause)),
                                   MB_ICONEXCLAMATION);
}

/*
 * Reports file and store failures as warning boxes through the UI services; without an exception
 * the text is built from cause 0.
 */
#include "core/store/VarBase.h"

#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"

void ShowFileError(const CString& path, const CFileException* e)
{
    const int cause = e ? e->m_cause : 0;
    GetUiServices().MessageBox(FileErrorText(path, cause), CString(), MB_OK | MB_ICONWARNING);
}

void ShowStoreDamage()
{
    CLangString text;
    text.LoadString(IDS_STORE_DAMAGED);
    GetUiServices().ShowMessageBox(text, MB_OK | MB_ICONWARNING);
}

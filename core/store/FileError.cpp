#include "core/store/VarBase.h"

#include "core/ui/UiServices.h"

void ShowFileError(const CString& path, const CFileException* e)
{
    const int cause = e ? e->m_cause : 0;
    GetUiServices().MessageBox(FileErrorText(path, cause), CString(), MB_OK | MB_ICONWARNING);
}

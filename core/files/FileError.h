// The file-error box that a part shows when the operating system refuses a file of its own.
#pragma once

#include "platform/base/afx.h"

// The box's mark-up text for a file and a Win32 error number (0-14 have a reason, others none).
CString LastFileErrorText(LPCTSTR fileName, DWORD error);
// Shows the box for the last error through the UI services (warning image, one OK button).
void ShowLastFileError(LPCTSTR fileName);
// Shows the same box for a file exception: the text by its cause (0-14 have a reason) and its file.
void ShowFileExceptionError(const CFileException& e);

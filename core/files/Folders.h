// Where the program's files are: the base folder, with the shared data folder "daten" and the
// picture folder "bilder" under it. Paths use "/".
#pragma once

#include "platform/base/afx.h"

// The base folder; when still empty it becomes the current folder. Ends in "/" (or in "\" when
// it was set so).
CString GetBaseFolder();
// Sets the base folder, adding "/" unless it ends in "/" or "\".
void SetBaseFolder(LPCTSTR folder);
// The base folder + "daten/" + name.
CString GetDataFilePath(LPCTSTR fileName);
// The base folder + "bilder/" + name.
CString GetPictureFilePath(LPCTSTR fileName);

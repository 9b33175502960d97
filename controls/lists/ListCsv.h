// The quoted CSV file of a list with the cell texts a caller chooses (the list CSV format of
// docs/reports.md): written whole through the safe rewrite; FALSE, with the file-error box, when it
// cannot be written.
#pragma once

#include "platform/ui/afxwin.h"

#include <functional>

class CNewListCtrl3;

BOOL WriteListCsv(CNewListCtrl3& list, LPCTSTR path, const std::function<CString(int row, int column)>& cell);

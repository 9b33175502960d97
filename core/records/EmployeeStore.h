// Storing an employee after its sheet returned OK: the one place that tells the user when the
// record could not be written, so no caller shows edited values as saved when they were not.
#pragma once

#include "platform/base/afx.h"

class CMitarbeiter;

// Insert for an employee without a record id, else Update. FALSE when it failed: a file error
// has been shown by the store, any other failure is told with text 29950.
BOOL StoreMitarbeiter(CMitarbeiter& employee);

inline constexpr UINT IDS_EMPLOYEE_NOT_STORED = 29950;

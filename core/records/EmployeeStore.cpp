#include "core/records/EmployeeStore.h"

#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/ui/UiServices.h"

BOOL StoreMitarbeiter(CMitarbeiter& employee)
{
    const BOOL stored = employee.IsUsed() && employee.GetRecordId() != 0 ? employee.Update() : employee.Insert();
    if (stored) return TRUE;
    if (employee.GetLastStatus() != VAR_FILE_ERROR) {
        CLangString text;
        text.LoadString(IDS_EMPLOYEE_NOT_STORED);
        GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
    }
    return FALSE;
}

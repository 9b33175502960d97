/*
 * Fills the core's dialog table with small forwarding functions, so that callers reach these
 * dialogs through the table alone.
 */
#include "app/shell/ShellDialogs.h"

#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/ui/ShellDialogs.h"

void InstallShellDialogs()
{
    // Built up locally and handed over in one call, after its four entries are set.
    CShellDialogs dialogs;
    dialogs.editEmployee = [](CWnd* parent, CMitarbeiter& employee, int startPage) {
        return EditMitarbeiter(parent, employee, startPage);
    };
    dialogs.newEmployee = [](CWnd* parent, CMitarbeiter& employee) { return employee.EditNew(parent); };
    dialogs.editTimeEntry = [](CWnd* parent, CZeitItem& entry) { return entry.Edit(parent); };
    dialogs.editAbsence = [](CWnd* parent, CUrlaubItem& absence) { return absence.Edit(parent); };
    SetShellDialogs(dialogs);
}

/*
 * Forwards requests for dialogs to function pointers held in one process-wide set. SetShellDialogs
 * fills the set, and each forwarding function looks up its own pointer at the time of the call,
 * answering FALSE while it is null.
 */
#include "core/ui/ShellDialogs.h"

#include <utility>

int g_nCurrentMitarbeiter = 0;

namespace {

CShellDialogs& Registered()
{
    // Created on first use, with null pointers until a set is registered.
    static CShellDialogs dialogs;
    return dialogs;
}

}  // namespace

CShellDialogs SetShellDialogs(const CShellDialogs& dialogs)
{
    // The set is replaced as a whole, so a pointer left null switches that dialog off; passing the
    // returned set back restores the former state.
    return std::exchange(Registered(), dialogs);
}

BOOL ShellEditEmployee(CWnd* parent, CMitarbeiter& employee, int startPage)
{
    const auto edit = Registered().editEmployee;
    return edit ? edit(parent, employee, startPage) : FALSE;
}

BOOL ShellNewEmployee(CWnd* parent, CMitarbeiter& employee)
{
    const auto edit = Registered().newEmployee;
    return edit ? edit(parent, employee) : FALSE;
}

BOOL ShellEditTimeEntry(CWnd* parent, CZeitItem& entry)
{
    const auto edit = Registered().editTimeEntry;
    return edit ? edit(parent, entry) : FALSE;
}

BOOL ShellEditAbsence(CWnd* parent, CUrlaubItem& absence)
{
    const auto edit = Registered().editAbsence;
    return edit ? edit(parent, absence) : FALSE;
}

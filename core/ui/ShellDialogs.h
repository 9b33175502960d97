// The shell's dialogs that the views below it open: the employee sheet, the time-entry dialog and
// the absence dialog. The shell registers them at start-up (InstallShellDialogs), so the views
// call them without linking the shell; until then each answers FALSE, as a cancelled dialog.
#pragma once

#include "platform/base/types.h"

class CWnd;
class CMitarbeiter;
class CZeitItem;
class CUrlaubItem;

struct CShellDialogs
{
    BOOL (*editEmployee)(CWnd* parent, CMitarbeiter& employee, int startPage) = nullptr;
    BOOL (*newEmployee)(CWnd* parent, CMitarbeiter& employee) = nullptr;  // prepared and edited
    BOOL (*editTimeEntry)(CWnd* parent, CZeitItem& entry) = nullptr;
    BOOL (*editAbsence)(CWnd* parent, CUrlaubItem& absence) = nullptr;
};

// Replaces the registered dialogs; returns the ones before.
CShellDialogs SetShellDialogs(const CShellDialogs& dialogs);

BOOL ShellEditEmployee(CWnd* parent, CMitarbeiter& employee, int startPage);
BOOL ShellNewEmployee(CWnd* parent, CMitarbeiter& employee);
BOOL ShellEditTimeEntry(CWnd* parent, CZeitItem& entry);
BOOL ShellEditAbsence(CWnd* parent, CUrlaubItem& absence);

// The employee the employee view shows (record id, 0 none); the shell's views and the report
// views below it read and set it.
extern int g_nCurrentMitarbeiter;

// Registers the shell's employee sheet, time-entry and absence dialogs for the views below the
// shell (the report views and the planner open them through the core's table).
#pragma once

void InstallShellDialogs();

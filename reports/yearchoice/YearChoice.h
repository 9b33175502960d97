// The year choice of the year planner and the statistics.
#pragma once

class CWnd;

// The chosen year after OK, else the year given (0 starts on the current year).
int ChooseYear(int year, CWnd* parent);

// The public holidays: 65 numbered holidays with their rules, 43 regions with default sets, and
// the program's calendar of one region and an ordered selection.
#pragma once

#include "core/holidays/DateArray.h"
#include "core/values/Date.h"
#include "platform/base/Arrays.h"
#include "platform/base/CString.h"

class CWnd;

const int kHolidayCount = 65;
const int kHolidayRegionCount = 43;

class CHolidayCalendar
{
public:
    // Region 0-42; any other value behaves like region 20 (all holidays).
    int m_nRegion = 0;
    // Selected holiday numbers in display order; duplicates are kept.
    CDWordArray m_aSelection;
    // Dates of the selection for the year of the last ComputeDates, index for index.
    CDateArray m_aDates;

    // The default region of the user's locale with its default set.
    CHolidayCalendar();

    // Empties selection and dates, then appends the region's default set.
    void SetRegionDefaults();
    // "region,number,number,..."
    CString Format() const;
    // Reads the text form; an empty text gives the locale's default region with its defaults.
    void Parse(LPCTSTR text);
    void ComputeDates(int year);
    // The date of a holiday in a year (by this calendar's region where it matters); an empty
    // date for a number outside 0-64.
    CDate GetHolidayDate(int number, int year) const;

    int GetCount() const { return static_cast<int>(m_aSelection.GetSize()); }
    // -1, an empty text or an empty date outside the selection (or the dates).
    int GetNumber(int i) const;
    CString GetName(int i) const;
    CDate GetDate(int i) const;
    // Appends without a check for duplicates; the dates are not touched.
    void Add(int number);
    // Removes the first occurrence (and its date when dates are computed).
    BOOL Remove(int number);
    // Runs the holiday dialog on this calendar; defined with the dialog in the controls library.
    BOOL EditDialog(CWnd* parent);

    // The translated name of a holiday number; empty outside 0-64.
    static CString GetHolidayName(int number);
};

// Region of a locale country number (CLocaleDefaults); 9 for any country not in the table.
int GetHolidayRegionForCountry(int country);
// The default region of new calendars, from the user's locale, worked out once per run.
int GetDefaultHolidayRegion();

// The program's calendar, built on first use.
CHolidayCalendar* GetHolidayCalendar();

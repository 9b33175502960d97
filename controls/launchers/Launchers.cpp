/*
 * Runs reusable dialogs and turns their outcome into plain values, and finds and opens the manual
 * of the current language. The two amount pickers run the calculator and pass its text to one of
 * the converters; a FALSE at either step leaves the caller's value untouched. ShowWelcome and
 * ShowManual both end in ShowManualFrom, which does the searching.
 */
#include "controls/launchers/Launchers.h"

#include "controls/calculator/MyRechnerDlg.h"
#include "controls/calendar/KalenderDlg.h"
#include "controls/info/InfoDialogs.h"
#include "controls/info/InfoIds.h"
#include "core/files/Folders.h"
#include "core/files/Shell.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/ui/UiServices.h"
#include "platform/base/Registry.h"
#include "platform/base/Resources.h"
#include "platform/base/System.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr UINT kIdsManualNotFound = 29982;

BOOL FitInt(double v, int& value)
{
    // The test comes before the cast because converting a double outside the range of int is
    // undefined. Written as a negation it also turns away NaN, which fails both comparisons.
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return FALSE;
    value = static_cast<int>(v);
    return TRUE;
}

BOOL RunCalculator(CString& result)
{
    CMyRechnerDlg dlg;
    if (dlg.DoModal() != IDOK) return FALSE;
    result = dlg.m_strAccumulator;
    return TRUE;
}

}  // namespace

BOOL PickDate(CDate& date)
{
    CMyKalenderDlg dlg(nullptr);
    if (!date.IsEmpty()) {
        dlg.m_date.m_nDay = date.m_nDay;
        dlg.m_date.m_nMonth = date.m_nMonth;
        dlg.m_date.m_nYear = date.m_nYear;
    }
    if (dlg.DoModal() != IDOK) return FALSE;
    date.m_nDay = dlg.m_date.m_nDay;
    date.m_nMonth = dlg.m_date.m_nMonth;
    date.m_nYear = dlg.m_date.m_nYear;
    return TRUE;
}

LPCTSTR ManualSuffix(int language)
{
    // The position is the language number, so a new language needs its suffix at the matching
    // place; an entry left out would be a null pointer.
    static constexpr LPCTSTR kSuffixes[kLanguageCount] = {"", "_nl", "_com", "_fr", "_es", "_it", "_pl"};
    return language >= 0 && language < kLanguageCount ? kSuffixes[language] : "";
}

BOOL ShowManual()
{
    return ShowManualFrom(platform::GetProgramFolder().c_str());
}

BOOL ShowManualFrom(LPCTSTR programFolder)
{
    CString folder = "handbuch";
    folder += ManualSuffix(CurrentLanguage());
    CString program = programFolder ? programFolder : "";
    // "/opt/app" becomes "/opt/app/", while an empty folder stays empty and is skipped below. The
    // base folder is used as it comes and so must bring its own final slash.
    if (!program.IsEmpty() && program.Right(1) != "/") program += "/";
    const CString base = GetBaseFolder();
    for (const CString& where : {program, base}) {
        if (where.IsEmpty()) continue;
        CString path;
        path.Format("%s%s/index.htm", where.GetString(), folder.GetString());
        CFileStatus status;
        // GetStatus serves only to test whether the file exists; the first folder that has it
        // wins.
        if (!CFile::GetStatus(path, status)) continue;
        OpenWithShell(path);
        return TRUE;
    }
    CLangString text;
    text.Format(kIdsManualNotFound, folder.GetString(), program.GetString(), base.GetString());
    GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
    return FALSE;
}

CString FormatVersion(int number)
{
    CString text;
    // Three digits at least guarantee one before the point: 114 gives "1.14" and 5 gives "005",
    // then "0.05".
    text.Format("%03d", number);
    text.Insert(text.GetLength() - 2, '.');
    return text;
}

CString GetVersionText()
{
    const char* stored = FindResourceString(kIdsVersionNumber);
    return FormatVersion(stored ? std::atoi(stored) : 0);
}

BOOL ShowWelcome(CWnd* parent)
{
    CMyWelcomeDlg dlg(parent);
    const INT_PTR result = dlg.DoModal();
    // The check box counts however the dialog was closed, whereas the manual opens only on IDOK.
    if (dlg.m_bNichtWiederAnzeigen) {
        const char* title = FindResourceString(kIdsAppTitle);
        AfxGetProfileStore().WriteProfileInt(title ? title : "", "Welcome", 0);
    }
    if (result == IDOK) ShowManual();
    return TRUE;
}

BOOL ResultToCents(const CString& text, int& value)
{
    CString digits = text;
    const int point = digits.Find('.');
    if (point < 0)
        digits += "00";
    else
        digits = digits.Left(point) + (digits.Mid(point + 1) + "00").Left(2);
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(digits, &end, 10);
    // Refuses overflow, text without digits and anything left over after the number, such as an
    // exponent.
    if (errno == ERANGE || end == digits.GetString() || *end) return FALSE;
    return FitInt(static_cast<double>(v), value);
}

BOOL ResultToThousandths(const CString& text, int& value)
{
    // One digit more than needed is kept for rounding: "1.2346" gives 12346, plus 5 is 12351, and
    // a tenth of that cut off is 1235. Subtracting 5 from negative values makes them mirror this.
    // Text that is not a number counts as 0.
    double v = std::atof(text) * 10000;
    v += v < 0 ? -5 : 5;
    return FitInt(std::trunc(v / 10), value);
}

BOOL PickAmountCents(int& value)
{
    CString result;
    return RunCalculator(result) && ResultToCents(result, value);
}

BOOL PickAmountThousandths(int& value)
{
    CString result;
    return RunCalculator(result) && ResultToThousandths(result, value);
}

/*
 * Sorts in two steps: a cell's text is parsed into a key once, and the keys are then compared as
 * often as the sort needs. Both steps must be given the same column type, because a key has only
 * the parsed fields of its own type filled. Descending types swap the two keys instead of having
 * comparisons of their own.
 */
#include "controls/lists/ListSortKeys.h"

#include "controls/lists/NewListCtrl2.h"
#include "core/text/Money.h"
#include "core/text/Tokenizer.h"
#include "platform/base/AnsiCollate.h"

#include <cstdlib>
#include <cstring>

namespace {

// Texts sort as in the list and combo boxes: ä as a, without regard to case.
int CompareTexts(const ListSortKey& a, const ListSortKey& b)
{
    return AnsiCollateKeys(a.letters, a.text, b.letters, b.text);
}

int CompareData(const ListSortKey& a, const ListSortKey& b, BOOL tieBreak)
{
    // Equal item data gives 0 even when a tie break is asked for.
    if (!tieBreak || a.data == b.data) return 0;
    return a.data < b.data ? -1 : 1;
}

int CompareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareDates(const CDate& a, const CDate& b)
{
    if (a == b) return 0;
    return a < b ? -1 : 1;
}

int CompareTimes(const CTimeOfDay& a, const CTimeOfDay& b)
{
    if (a.GetHour() != b.GetHour()) return a.GetHour() < b.GetHour() ? -1 : 1;
    return CompareNumbers(a.GetMinute(), b.GetMinute());
}

// Ascending by date, then time; 0 when either text is not "date time".
int CompareDateTimes(const ListSortKey& a, const ListSortKey& b)
{
    if (a.parts < 2 || b.parts < 2) return 0;
    if (const int d = CompareDates(a.date, b.date)) return d;
    return CompareTimes(a.time, b.time);
}

}  // namespace

ListSortKey MakeListSortKey(const CString& plainText, int type, LPARAM data)
{
    ListSortKey key;
    key.text = plainText;
    key.text.MakeUpper();
    key.letters = AnsiSortLetters(plainText);
    key.data = data;
    switch (type) {
        case kColNumber:
        case kColNumberDesc: {
            CString number = plainText;
            // atof expects a point: "12,5 kg" becomes "12.5 kg" and gives 12.5. A text without a
            // leading number gives 0 and sorts among the zeros.
            number.Replace(",", ".");
            key.number = std::atof(number);
            break;
        }
        case kColDate:
        case kColDateDesc:
        case kColMonthDay:
            key.date.Parse(plainText);
            break;
        case kColTime:
            key.time.Parse(plainText);
            break;
        case kColTrailingNum:
        case kColTrailingNumDesc:
            key.trailing = ParseTrailingNumber(plainText);
            break;
        case kColDateTime:
        case kColDateTimeDesc: {
            CTokenizer parts(plainText, " ");
            key.parts = parts.m_nCount;
            // With fewer than two parts, date and time keep their defaults, and the stored count
            // tells CompareDateTimes not to use them.
            if (key.parts >= 2) {
                key.date.Parse(parts.GetAt(0));
                key.time.Parse(parts.GetAt(1));
            }
            break;
        }
        default:
            break;
    }
    return key;
}

int CompareListSortKeys(const ListSortKey& a, const ListSortKey& b, int type, int columnCount, BOOL tieBreak)
{
    // Without columns the type is ignored and the texts decide.
    if (columnCount <= 0) return CompareTexts(a, b);
    switch (type) {
        case kColText:
            return CompareTexts(a, b);
        case kColNumber:
            if (const int r = CompareNumbers(a.number, b.number)) return r;
            return CompareData(a, b, tieBreak);
        case kColNumberDesc:
            if (const int r = CompareNumbers(b.number, a.number)) return r;
            // The tie break is swapped as well: for equal numbers with data 1 and 2, the ascending
            // order puts 1 first and this one 2.
            return CompareData(b, a, tieBreak);
        case kColDate:
            if (a.date.IsEmpty()) return -1;
            if (b.date.IsEmpty()) return 1;
            if (const int r = CompareDates(a.date, b.date)) return r;
            return CompareData(a, b, tieBreak);
        case kColDateDesc:
            if (a.date.IsEmpty()) return 1;
            if (b.date.IsEmpty()) return -1;
            if (const int r = CompareDates(b.date, a.date)) return r;
            return CompareData(b, a, tieBreak);
        case kColTime:
            if (const int r = CompareTimes(a.time, b.time)) return r;
            return CompareData(a, b, tieBreak);
        case kColMonthDay:
            // The year is left out, so 24.12.1990 comes before 25.12.1980.
            if (const int r = CompareNumbers(a.date.GetMonth(), b.date.GetMonth())) return r;
            if (const int r = CompareNumbers(a.date.GetDay(), b.date.GetDay())) return r;
            return CompareData(a, b, tieBreak);
        case kColTrailingNum:
            if (const int r = CompareNumbers(a.trailing, b.trailing)) return r;
            return CompareTexts(a, b);
        case kColTrailingNumDesc:
            if (const int r = CompareNumbers(b.trailing, a.trailing)) return r;
            // Equal numbers fall back to the texts, which ascend here too, whatever tieBreak says.
            return CompareTexts(a, b);
        case kColDateTime:
            // Blank texts go last here and first in the descending case, the opposite of the plain
            // date columns.
            if (a.text.IsEmpty()) return 1;
            if (b.text.IsEmpty()) return -1;
            return CompareDateTimes(a, b);
        case kColDateTimeDesc:
            if (a.text.IsEmpty()) return -1;
            if (b.text.IsEmpty()) return 1;
            return CompareDateTimes(b, a);
        default:
            // An unknown type calls all rows equal.
            return 0;
    }
}

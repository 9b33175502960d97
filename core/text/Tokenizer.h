// Splits a text into fields: at a separator text, at quoted fields, or as a CSV line.
#pragma once

#include "platform/base/afx.h"

class CTokenizer
{
public:
    CTokenizer() = default;
    // With a text: Split(text, separator).
    CTokenizer(LPCTSTR text, LPCTSTR separator);

    // The fields between the occurrences of the separator (a case-sensitive text, not empty):
    // n separators give n + 1 fields, an empty text one empty field. Returns the count.
    int Split(LPCTSTR text, LPCTSTR separator);
    // Splits a line of fields each written in double quotes and separated by c: at every
    // quote-c-quote, then the first field loses its leading and the last its trailing quotes.
    int SplitQuoted(LPCTSTR line, char c);
    // Splits at every c outside double quotes (a quote toggles inside); every field then loses
    // all double quotes at both ends.
    int SplitCsv(LPCTSTR text, char c);
    // Field i, or an empty text when out of range.
    CString GetAt(int index) const;
    // The first field equal to the text without regard to case, -1 when none.
    int Find(LPCTSTR text) const;

    int m_nCount = 0;
    CStringArray m_fields;
};

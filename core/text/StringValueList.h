// Lists of display texts: texts with a 32-bit value each (employee names with their record ids),
// text pairs, and the index sort of a text array.
#pragma once

#include "platform/base/afx.h"

#include <string_view>

// The indices of the texts in order, compared without regard to case; equal texts keep their
// order. A new array of the same length that the caller frees with delete[]; null for fewer than
// two texts or when memory is short.
int* SortIndexByText(const CStringArray& texts);

class CStringValueList
{
public:
    void RemoveAll();
    BOOL Add(LPCTSTR text, DWORD value);
    BOOL AddNumber(DWORD number, DWORD value);
    int FindValue(DWORD value) const;
    int FindText(LPCTSTR text) const;
    int FindNumber(DWORD number) const;
    // Sorts by text; each value stays with its text.
    BOOL Sort();
    CString GetText(int index) const;
    // The text without a copy; empty for an index out of range.
    std::string_view TextView(int index) const
    {
        return Valid(index) ? m_texts.GetAt(index).View() : std::string_view();
    }
    DWORD GetValue(int index) const;
    void SetText(int index, LPCTSTR text);
    void SetValue(int index, DWORD value);
    BOOL RemoveAt(int index);
    int GetCount() const { return static_cast<int>(m_values.GetSize()); }

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }

    CStringArray m_texts;
    CDWordArray m_values;
};

class CStringPairList
{
public:
    void RemoveAll();
    BOOL Add(LPCTSTR first, LPCTSTR second);
    int FindFirst(LPCTSTR text) const;
    int FindSecond(LPCTSTR text) const;
    // Sorts by the first text.
    BOOL Sort();
    CString GetFirst(int index) const;
    CString GetSecond(int index) const;
    void SetFirst(int index, LPCTSTR text);
    void SetSecond(int index, LPCTSTR text);
    BOOL RemoveAt(int index);
    int GetCount() const { return static_cast<int>(m_first.GetSize()); }

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }

    CStringArray m_first;
    CStringArray m_second;
};

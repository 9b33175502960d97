/*
 * Keeps two kinds of list, each as a pair of parallel arrays in which one index names one entry.
 * Adding, removing and sorting therefore change both arrays in step. Sorting first computes an
 * order of indices from the texts and then applies it to each array; searches scan from the front,
 * so they work on unsorted lists and give the first of several matches.
 */
#include "core/text/StringValueList.h"

#include <algorithm>
#include <new>

int* SortIndexByText(const CStringArray& texts)
{
    const INT_PTR n = texts.GetSize();
    if (n < 2) return nullptr;
    int* index = new (std::nothrow) int[static_cast<size_t>(n)];
    if (!index) return nullptr;
    // Starts as 0, 1, 2 and so on; the sort moves these positions, not the texts, so that one
    // result can reorder several arrays. Texts c, a, b give 1, 2, 0.
    for (INT_PTR i = 0; i < n; ++i) index[i] = static_cast<int>(i);
    std::stable_sort(index, index + n,
                     [&texts](int a, int b) { return texts.GetAt(a).CompareNoCase(texts.GetAt(b)) < 0; });
    return index;
}

namespace {

// Reorders an array by an index array.
void Permute(CStringArray& a, const int* index)
{
    // Place i receives the entry that stood at index[i]. The result is built in a second array
    // because writing in place would overwrite entries still to be read. The index must hold as
    // many positions as the array has entries.
    CStringArray sorted;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) sorted.Add(a.GetAt(index[i]));
    a.Copy(sorted);
}

void Permute(CDWordArray& a, const int* index)
{
    CDWordArray sorted;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) sorted.Add(a.GetAt(index[i]));
    a.Copy(sorted);
}

CString Number(DWORD number)
{
    CString text;
    text.Format("%lu", number);
    return text;
}

int FindNoCase(const CStringArray& a, LPCTSTR text)
{
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a.GetAt(i).CompareNoCase(text) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace

void CStringValueList::RemoveAll()
{
    m_texts.RemoveAll();
    m_values.RemoveAll();
}

BOOL CStringValueList::Add(LPCTSTR text, DWORD value)
{
    m_texts.Add(CString(text));
    m_values.Add(value);
    return TRUE;
}

BOOL CStringValueList::AddNumber(DWORD number, DWORD value)
{
    // The number is stored as decimal text, so Sort orders it as text: "10" comes before "9".
    return Add(Number(number), value);
}

int CStringValueList::FindValue(DWORD value) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_values.GetAt(i) == value) return i;
    return -1;
}

int CStringValueList::FindText(LPCTSTR text) const
{
    return FindNoCase(m_texts, text);
}

int CStringValueList::FindNumber(DWORD number) const
{
    // Compares against the same decimal form that AddNumber stores; 7 finds "7" but not "007".
    return FindText(Number(number));
}

BOOL CStringValueList::Sort()
{
    int* index = SortIndexByText(m_texts);
    // A null index leaves both arrays in their present order. Otherwise the same index must
    // reorder both, or values would end up beside other texts.
    if (index) {
        Permute(m_texts, index);
        Permute(m_values, index);
        delete[] index;
    }
    return TRUE;
}

CString CStringValueList::GetText(int index) const
{
    return Valid(index) ? m_texts.GetAt(index) : CString();
}

DWORD CStringValueList::GetValue(int index) const
{
    // An index out of range gives 0, which a stored value of 0 gives as well; check against
    // GetCount where the difference matters.
    return Valid(index) ? m_values.GetAt(index) : 0;
}

void CStringValueList::SetText(int index, LPCTSTR text)
{
    // The entry keeps its place, so a sorted list may need Sort again after a change of text.
    if (Valid(index)) m_texts.SetAt(index, CString(text));
}

void CStringValueList::SetValue(int index, DWORD value)
{
    if (Valid(index)) m_values.SetAt(index, value);
}

BOOL CStringValueList::RemoveAt(int index)
{
    if (!Valid(index)) return FALSE;
    // Entries behind the removed one move down by one in both arrays; a loop that removes while
    // counting upwards would skip the next entry.
    m_texts.RemoveAt(index);
    m_values.RemoveAt(index);
    return TRUE;
}

void CStringPairList::RemoveAll()
{
    m_first.RemoveAll();
    m_second.RemoveAll();
}

BOOL CStringPairList::Add(LPCTSTR first, LPCTSTR second)
{
    m_first.Add(CString(first));
    m_second.Add(CString(second));
    return TRUE;
}

int CStringPairList::FindFirst(LPCTSTR text) const
{
    return FindNoCase(m_first, text);
}

int CStringPairList::FindSecond(LPCTSTR text) const
{
    return FindNoCase(m_second, text);
}

BOOL CStringPairList::Sort()
{
    int* index = SortIndexByText(m_first);
    // Only the first texts decide the order; the second texts follow through the same index.
    if (index) {
        Permute(m_first, index);
        Permute(m_second, index);
        delete[] index;
    }
    return TRUE;
}

CString CStringPairList::GetFirst(int index) const
{
    return Valid(index) ? m_first.GetAt(index) : CString();
}

CString CStringPairList::GetSecond(int index) const
{
    return Valid(index) ? m_second.GetAt(index) : CString();
}

void CStringPairList::SetFirst(int index, LPCTSTR text)
{
    if (Valid(index)) m_first.SetAt(index, CString(text));
}

void CStringPairList::SetSecond(int index, LPCTSTR text)
{
    if (Valid(index)) m_second.SetAt(index, CString(text));
}

BOOL CStringPairList::RemoveAt(int index)
{
    if (!Valid(index)) return FALSE;
    m_first.RemoveAt(index);
    m_second.RemoveAt(index);
    return TRUE;
}

/*
 * Cuts a text into fields by one of three rules and keeps them in m_fields, with their number in
 * m_nCount. Each split replaces the earlier result, and GetAt and Find rely on m_nCount matching
 * the array.
 */
#include "core/text/Tokenizer.h"

#include <cstring>

CTokenizer::CTokenizer(LPCTSTR text, LPCTSTR separator)
{
    // A null text leaves the object without fields, with a count of 0.
    if (text) Split(text, separator);
}

int CTokenizer::Split(LPCTSTR text, LPCTSTR separator)
{
    m_fields.RemoveAll();
    CString s(text);
    CString sep(separator);
    if (sep.IsEmpty()) {
        m_fields.Add(s);  // callers always pass a separator; without one the text is one field
        m_nCount = 1;
        return m_nCount;
    }
    int pos = 0;
    for (;;) {
        int next = s.Find(sep, pos);
        if (next < 0) {
            // The rest after the last separator is a field too, even when empty: "a;b;" at ";"
            // gives "a", "b" and "".
            m_fields.Add(s.Mid(pos));
            break;
        }
        m_fields.Add(s.Mid(pos, next - pos));
        pos = next + sep.GetLength();
    }
    m_nCount = static_cast<int>(m_fields.GetSize());
    return m_nCount;
}

int CTokenizer::SplitQuoted(LPCTSTR line, char c)
{
    const char separator[4] = {'"', c, '"', 0};
    Split(line, separator);
    // Split yields at least one field, so the first and last exist. The line "a";"b" arrives here
    // as "a and b" with the outer quotes left.
    CString first = m_fields[0];
    first.TrimLeft('"');
    m_fields[0] = first;
    // Read only after the first field is written back: with a single field both are the same
    // entry, and the left trim would otherwise be lost.
    CString last = m_fields[m_nCount - 1];
    last.TrimRight('"');
    m_fields[m_nCount - 1] = last;
    return m_nCount;
}

int CTokenizer::SplitCsv(LPCTSTR text, char c)
{
    m_fields.RemoveAll();
    CString field;
    bool inside = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Quotes stay in the field while scanning and are trimmed at the end, so a;"b;c";d split
        // at ; gives a, b;c and d.
        if (*p == '"') inside = !inside;
        if (*p == c && !inside) {
            m_fields.Add(field);
            field.Empty();
        } else {
            field += *p;
        }
    }
    m_fields.Add(field);
    m_nCount = static_cast<int>(m_fields.GetSize());
    for (int i = 0; i < m_nCount; ++i) {
        CString f = m_fields[i];
        f.Trim('"');
        m_fields[i] = f;
    }
    return m_nCount;
}

CString CTokenizer::GetAt(int index) const
{
    if (index < 0 || index >= m_nCount) return CString();
    return m_fields.GetAt(index);
}

int CTokenizer::Find(LPCTSTR text) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_fields.GetAt(i).CompareNoCase(text) == 0) return i;
    return -1;
}

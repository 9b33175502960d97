// CString: a string of Windows-1252 bytes with the class library's interface.
//
// Indexes and lengths are bytes. Arguments out of range are clamped as the class library does
// (Mid, Left, Right, Insert, Delete, Find); GetAt and operator[] out of range give 0 and SetAt
// out of range changes nothing (a debug build reports it through PLATFORM_ASSERT).
#pragma once

#include "platform/base/AnsiFormat.h"
#include "platform/base/types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// Narrow text throughout: the program's _T("...") literals are cp1252 bytes.
#ifndef _T
#define _T(x) x
#endif
#ifndef _TEXT
#define _TEXT(x) x
#endif

class CString
{
public:
    CString() = default;
    CString(const char* text);  // nullptr gives an empty string
    CString(const char* text, int length);
    CString(const unsigned char* text);
    CString(std::nullptr_t) {}
    CString(char ch, int repeat = 1);
    CString(std::string_view text) : m_s(text) {}
    explicit CString(std::string text) : m_s(std::move(text)) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);
    CString& operator=(std::string_view text);

    // Length and access
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCTSTR() const { return m_s.c_str(); }
    LPCTSTR GetString() const { return m_s.c_str(); }
    std::string_view View() const { return m_s; }
    const std::string& Std() const { return m_s; }

    // Direct buffer access: GetBuffer(n) gives room for at least n bytes and a terminating zero;
    // ReleaseBuffer(-1) takes the length up to the first zero byte.
    LPTSTR GetBuffer(int minLength = 0);
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length);
    void FreeExtra() { m_s.shrink_to_fit(); }

    // Concatenation
    void Append(const CString& text) { m_s += text.m_s; }
    void Append(const char* text);
    void Append(const char* text, int length);
    void AppendChar(char ch) { m_s += ch; }
    CString& operator+=(const CString& text)
    {
        m_s += text.m_s;
        return *this;
    }
    CString& operator+=(const char* text)
    {
        Append(text);
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_s += ch;
        return *this;
    }
    CString& operator+=(std::string_view text)
    {
        m_s += text;
        return *this;
    }

    // Comparison: byte-wise unsigned (strcmp); NoCase through the cp1252 case tables.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const { return Compare(text); }
    int CollateNoCase(const char* text) const { return CompareNoCase(text); }

    // Searching; -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Extraction
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;
    // Skips leading delimiters and returns the next token, advancing pos past its delimiter;
    // at the end returns an empty string and sets pos to -1.
    CString Tokenize(const char* delimiters, int& pos) const;

    // Changing
    CString& Trim();
    CString& Trim(char target);
    CString& Trim(const char* targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);
    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // Formatting with printf rules (see AnsiFormat.h); the arguments may include this string.
    template <typename... Args>
    void Format(const char* format, const Args&... args)
    {
        std::string out;
        ansi_format::AppendFormatted(out, format, args...);
        m_s = std::move(out);
    }
    template <typename... Args>
    void AppendFormat(const char* format, const Args&... args)
    {
        std::string out;
        ansi_format::AppendFormatted(out, format, args...);
        m_s += out;
    }

private:
    std::string m_s;
};

// Byte-wise unsigned comparison of two zero-terminated texts (nullptr counts as empty).
int AnsiCompare(const char* a, const char* b);
int AnsiCompareNoCase(const char* a, const char* b);

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);
CString operator+(CString&& a, const CString& b);
CString operator+(CString&& a, const char* b);
CString operator+(CString&& a, char b);

inline bool operator==(const CString& a, const CString& b)
{
    return a.View() == b.View();
}
inline bool operator==(const CString& a, const char* b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(const char* a, const CString& b)
{
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}
inline bool operator!=(const CString& a, const char* b)
{
    return !(a == b);
}
inline bool operator!=(const char* a, const CString& b)
{
    return !(a == b);
}
inline bool operator<(const CString& a, const CString& b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, const char* b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(const char* a, const CString& b)
{
    return b.Compare(a) > 0;
}
inline bool operator>(const CString& a, const CString& b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(const CString& a, const char* b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(const char* a, const CString& b)
{
    return b.Compare(a) < 0;
}
inline bool operator<=(const CString& a, const CString& b)
{
    return a.Compare(b) <= 0;
}
inline bool operator<=(const CString& a, const char* b)
{
    return a.Compare(b) <= 0;
}
inline bool operator<=(const char* a, const CString& b)
{
    return b.Compare(a) >= 0;
}
inline bool operator>=(const CString& a, const CString& b)
{
    return a.Compare(b) >= 0;
}
inline bool operator>=(const CString& a, const char* b)
{
    return a.Compare(b) >= 0;
}
inline bool operator>=(const char* a, const CString& b)
{
    return b.Compare(a) <= 0;
}

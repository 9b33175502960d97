/*
 * Implements a byte string on top of one std::string, m_s. Null text is turned into empty text by
 * OrEmpty, and positions are clamped or rejected before they reach std::string, whose own
 * functions would throw or misbehave on bad ones. Left, Right, the Span functions and Tokenize
 * work out a range and let Mid cut it, while the changing functions edit m_s in place and return
 * either the string for chaining or a count or length.
 */
#include "platform/base/CString.h"

#include "platform/base/AnsiCase.h"
#include "platform/base/BaseAssert.h"

#include <algorithm>
#include <cstring>

namespace {

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

bool InSet(const char* set, char ch)
{
    // strchr also finds the terminating zero of the set, so without the first test a zero byte
    // would belong to every set.
    return ch != '\0' && std::strchr(set, ch) != nullptr;
}

}  // namespace

int AnsiCompare(const char* a, const char* b)
{
    const int r = std::strcmp(OrEmpty(a), OrEmpty(b));  // strcmp compares as unsigned char
    // strcmp promises only the sign of its result; this reduces it to -1, 0 or 1.
    return (r > 0) - (r < 0);
}

int AnsiCompareNoCase(const char* a, const char* b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(OrEmpty(a));
    const auto* q = reinterpret_cast<const unsigned char*>(OrEmpty(b));
    for (;; ++p, ++q) {
        // Both sides are folded to lower case, which also decides the order: "_" (95) sorts before
        // "A", compared as "a" (97). A shorter text meets its zero first, so "ab" comes before
        // "ABC".
        const unsigned char x = AnsiToLower(*p);
        const unsigned char y = AnsiToLower(*q);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

CString::CString(const char* text) : m_s(OrEmpty(text)) {}

CString::CString(const char* text, int length)
{
    // Exactly length bytes are copied, zero bytes included, so text must have that many readable
    // bytes.
    if (text && length > 0) m_s.assign(text, static_cast<std::size_t>(length));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}

CString::CString(char ch, int repeat)
{
    if (repeat > 0) m_s.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(const char* text)
{
    m_s = OrEmpty(text);  // std::string::operator= copes with text pointing into m_s
    return *this;
}

CString& CString::operator=(char ch)
{
    m_s.assign(1, ch);
    return *this;
}

CString& CString::operator=(std::string_view text)
{
    m_s = text;
    return *this;
}

char CString::GetAt(int index) const
{
    PLATFORM_ASSERT(index >= 0 && index < GetLength());
    if (index < 0 || index >= GetLength()) return '\0';
    return m_s[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    PLATFORM_ASSERT(index >= 0 && index < GetLength());
    if (index >= 0 && index < GetLength()) m_s[static_cast<std::size_t>(index)] = ch;
}

LPTSTR CString::GetBuffer(int minLength)
{
    // This changes the length, not just the capacity: after GetBuffer(260) on "abc", GetLength
    // gives 260 until ReleaseBuffer cuts it back. The pointer holds only until the string is next
    // changed.
    if (minLength > GetLength()) m_s.resize(static_cast<std::size_t>(minLength), '\0');
    return m_s.data();
}

LPTSTR CString::GetBufferSetLength(int length)
{
    // Unlike GetBuffer, this also shortens a longer string.
    m_s.resize(static_cast<std::size_t>(std::max(length, 0)), '\0');
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    std::size_t len = m_s.size();
    // The search is bounded by the size, so a buffer filled without a zero byte keeps its full
    // length. An explicit newLength can shorten the string but not extend it.
    if (newLength < 0)
        len = ::strnlen(m_s.data(), m_s.size());
    else
        len = std::min(len, static_cast<std::size_t>(newLength));
    m_s.resize(len);
}

void CString::Preallocate(int length)
{
    if (length > 0) m_s.reserve(static_cast<std::size_t>(length));
}

void CString::Append(const char* text)
{
    m_s += OrEmpty(text);
}

void CString::Append(const char* text, int length)
{
    if (text && length > 0) m_s.append(text, static_cast<std::size_t>(length));
}

int CString::Compare(const char* text) const
{
    // The comparison stops at the first zero byte on either side, whereas operator== on two
    // CStrings compares the full lengths.
    return AnsiCompare(m_s.c_str(), text);
}

int CString::CompareNoCase(const char* text) const
{
    return AnsiCompareNoCase(m_s.c_str(), text);
}

int CString::Find(char ch, int start) const
{
    if (start < 0) start = 0;
    if (start >= GetLength()) return -1;
    const auto pos = m_s.find(ch, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const
{
    if (start < 0) start = 0;
    // A start equal to the length is allowed, unlike in the character search, because empty text
    // is found there: Find("", 3) on "abc" gives 3.
    if (start > GetLength()) return -1;
    const auto pos = m_s.find(OrEmpty(sub), static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    const auto pos = m_s.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* charSet) const
{
    const char* set = OrEmpty(charSet);
    if (!*set) return -1;
    const auto pos = m_s.find_first_of(set);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int first) const
{
    // The full length is more than can remain after a positive first; the other overload trims it.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    const int len = GetLength();
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first > len) first = len;
    // Comparing with len - first avoids an overflow in first + count. For length 5, Mid(3, 10)
    // becomes first 3, count 2.
    if (count > len - first) count = len - first;
    return CString(
        std::string_view(m_s).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    const int len = GetLength();
    // Clamping comes first so that len - count stays within the string: Right(3) of "abcde"
    // becomes Mid(2, 3), and Right(9) the whole string.
    count = std::clamp(count, 0, len);
    return Mid(len - count, count);
}

CString CString::SpanIncluding(const char* charSet) const
{
    const char* set = OrEmpty(charSet);
    std::size_t n = 0;
    while (n < m_s.size() && InSet(set, m_s[n])) ++n;
    return Left(static_cast<int>(n));
}

CString CString::SpanExcluding(const char* charSet) const
{
    // An empty set stops nothing, so the whole string is returned; a zero byte does not stop the
    // scan either.
    const char* set = OrEmpty(charSet);
    std::size_t n = 0;
    while (n < m_s.size() && !InSet(set, m_s[n])) ++n;
    return Left(static_cast<int>(n));
}

// Walking "a,,b" with "," from pos 0 gives "a" and pos 2, then "b" and pos 5, then an empty string
// and pos -1. Runs of delimiters yield no empty tokens, so an empty result means the end.
CString CString::Tokenize(const char* delimiters, int& pos) const
{
    const int len = GetLength();
    if (pos < 0 || pos >= len) {
        pos = -1;
        return CString();
    }
    const char* set = OrEmpty(delimiters);
    if (!*set) {
        // Without delimiters the rest is the last token (and the next call ends the walk).
        CString rest = Mid(pos);
        pos = len;
        return rest;
    }
    int from = pos;
    while (from < len && InSet(set, m_s[static_cast<std::size_t>(from)])) ++from;
    if (from >= len) {
        pos = -1;
        return CString();
    }
    int until = from;
    while (until < len && !InSet(set, m_s[static_cast<std::size_t>(until)])) ++until;
    // May be one past the length when the token ends the string; the test at the top of the next
    // call handles that.
    pos = until + 1;
    return Mid(from, until - from);
}

CString& CString::Trim()
{
    // Cutting the tail first leaves TrimLeft fewer bytes to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char target)
{
    return TrimRight(target).TrimLeft(target);
}

CString& CString::Trim(const char* targets)
{
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_s.size() && IsAnsiSpace(static_cast<unsigned char>(m_s[n]))) ++n;
    // The scan finishes before the erase, so the remaining bytes move only once.
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char target)
{
    std::size_t n = 0;
    while (n < m_s.size() && m_s[n] == target) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* targets)
{
    const char* set = OrEmpty(targets);
    std::size_t n = 0;
    while (n < m_s.size() && InSet(set, m_s[n])) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_s.size();
    while (n > 0 && IsAnsiSpace(static_cast<unsigned char>(m_s[n - 1]))) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimRight(char target)
{
    std::size_t n = m_s.size();
    while (n > 0 && m_s[n - 1] == target) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* targets)
{
    const char* set = OrEmpty(targets);
    std::size_t n = m_s.size();
    while (n > 0 && InSet(set, m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s) c = AnsiToLower(c);
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& c : m_s) c = AnsiToUpper(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Replace(char oldCh, char newCh)
{
    // Returns 0 here even if the character occurs, since nothing would change.
    if (oldCh == newCh) return 0;
    int count = 0;
    for (char& c : m_s)
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    const std::string from = OrEmpty(oldText);  // copies: either may point into this string
    const std::string to = OrEmpty(newText);
    // Empty text matches at every position without moving pos forward, so the loop below would not
    // end.
    if (from.empty()) return 0;
    int count = 0;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = m_s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(m_s, pos, hit - pos);
        out += to;
        // The search resumes after the match in the old text, so inserted text is not searched
        // again: replacing "a" with "aa" in "aaa" gives six letters and returns 3.
        pos = hit + from.size();
        ++count;
    }
    if (count) {
        out.append(m_s, pos, std::string::npos);
        m_s = std::move(out);
    }
    return count;
}

int CString::Remove(char ch)
{
    const auto old = m_s.size();
    // std::remove only packs the kept characters to the front; the erase then drops the leftover
    // tail.
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(old - m_s.size());
}

int CString::Insert(int index, char ch)
{
    // A negative index inserts at the front and one past the end appends. The new length is
    // returned.
    index = std::clamp(index, 0, GetLength());
    m_s.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    // The copy keeps the piece intact if text points into this string.
    const std::string piece = OrEmpty(text);
    m_s.insert(static_cast<std::size_t>(index), piece);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const int len = GetLength();
    if (index < 0) index = 0;
    // For length 5, index 3 with count 10 removes 2 characters. An index of 7 makes count -2, so
    // nothing is removed.
    if (count > len - index) count = len - index;
    if (count > 0) m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

// The overloads taking a temporary on the left append to its buffer and pass it on, so a chain
// such as a + b + c copies a once and then extends that result.
CString operator+(CString&& a, const CString& b)
{
    a += b;
    return std::move(a);
}

CString operator+(CString&& a, const char* b)
{
    a += b;
    return std::move(a);
}

CString operator+(CString&& a, char b)
{
    a += b;
    return std::move(a);
}

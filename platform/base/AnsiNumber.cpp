/*
 * Reads integers and doubles from zero-terminated text through std::from_chars, which takes no
 * notice of the locale. Both paths first step over blanks and one sign, since from_chars does
 * neither in the way needed here. The integer functions share ReadInteger, which returns sign,
 * magnitude and overflow apart, and then each narrows that result to its own type.
 */
#include "platform/base/AnsiNumber.h"

#include "platform/base/AnsiCase.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// When overflow is set, magnitude is still 0, because from_chars leaves its output alone in that
// case. Test overflow before using magnitude.
struct IntRead
{
    std::uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;
    const char* end = nullptr;  // nullptr: nothing read
};

bool IsDigitOf(char c, int base)
{
    // 99 is above every accepted base, so a character that is neither digit nor letter fails.
    int v = 99;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        v = c - 'A' + 10;
    return v < base;
}

const char* SkipBlanksAndSign(const char* p, bool& negative)
{
    while (IsAnsiSpace(static_cast<unsigned char>(*p))) ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    return p;
}

IntRead ReadInteger(const char* text, int base)
{
    IntRead r;
    // from_chars requires a base from 2 to 36. Other bases except 0 count as nothing read.
    if (!text || base < 0 || base == 1 || base > 36) return r;
    const char* p = SkipBlanksAndSign(text, r.negative);
    // The prefix is skipped only if a hexadecimal digit follows. "0x1F" gives 31, while "0xg"
    // reads just the 0 and stops at the x.
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsDigitOf(p[2], 16)) {
        p += 2;
        base = 16;
    } else if (base == 0)
        base = p[0] == '0' ? 8 : 10;
    const auto res = std::from_chars(p, p + std::strlen(p), r.magnitude, base);
    // A fresh result drops the sign already seen and leaves end null, so SetEnd reports the start
    // of text, before the blanks.
    if (res.ec == std::errc::invalid_argument) return IntRead{};
    r.overflow = res.ec == std::errc::result_out_of_range;
    r.end = res.ptr;
    return r;
}

void SetEnd(char** end, const char* text, const char* stop)
{
    if (end) *end = const_cast<char*>(stop ? stop : text);
}

// The signed result of a read, saturated to [-(limit + 1), limit].
std::int64_t Saturate(const IntRead& r, std::uint64_t limit)
{
    if (!r.negative)
        return r.overflow || r.magnitude > limit ? static_cast<std::int64_t>(limit)
                                                 : static_cast<std::int64_t>(r.magnitude);
    // The negative side reaches one further: with limit 2147483647, a magnitude of 2147483648
    // still fits.
    if (r.overflow || r.magnitude > limit + 1) return -static_cast<std::int64_t>(limit) - 1;
    return static_cast<std::int64_t>(0 - r.magnitude);
}

// For a decimal number out of double's range: whether it is too large (else too small).
bool TooLarge(const char* p)
{
    long long position = 0;  // decimal exponent of the first significant digit, roughly
    bool significant = false;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (significant || *p != '0') {
            significant = true;
            ++position;
        }
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            if (!significant) {
                if (*p == '0')
                    --position;
                else
                    significant = true;
            }
    long long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        // The cap keeps a very long exponent from overflowing. "0.001e400" gives position -2 and
        // exponent 400, so 398, too large; "1e-400" gives 1 - 400, too small.
        for (; *p >= '0' && *p <= '9'; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
    }
    return position + exponent > 0;
}

}  // namespace

int AnsiToInt(const char* text)
{
    return AnsiStrToLong(text, nullptr, 10);
}

LONGLONG AnsiToInt64(const char* text)
{
    return AnsiStrToInt64(text, nullptr, 10);
}

double AnsiToDouble(const char* text)
{
    return AnsiStrToDouble(text, nullptr);
}

LONG AnsiStrToLong(const char* text, char** end, int base)
{
    const IntRead r = ReadInteger(text, base);
    SetEnd(end, text, r.end);
    return static_cast<LONG>(Saturate(r, std::numeric_limits<LONG>::max()));
}

LONGLONG AnsiStrToInt64(const char* text, char** end, int base)
{
    const IntRead r = ReadInteger(text, base);
    SetEnd(end, text, r.end);
    return Saturate(r, std::numeric_limits<LONGLONG>::max());
}

ULONG AnsiStrToULong(const char* text, char** end, int base)
{
    const IntRead r = ReadInteger(text, base);
    SetEnd(end, text, r.end);
    if (r.overflow || r.magnitude > std::numeric_limits<ULONG>::max())
        return std::numeric_limits<ULONG>::max();
    const auto v = static_cast<ULONG>(r.magnitude);
    // A minus sign wraps modulo the type's range, so "-1" gives the largest ULONG. Overflow was
    // handled above and ignores the sign.
    return r.negative ? static_cast<ULONG>(0u - v) : v;
}

double AnsiStrToDouble(const char* text, char** end)
{
    SetEnd(end, text, nullptr);
    if (!text) return 0.0;
    bool negative = false;
    const char* p = SkipBlanksAndSign(text, negative);
    // from_chars accepts a minus of its own for doubles, so without this test "--5" would be read
    // as 5.
    if (*p == '-' || *p == '+') return 0.0;
    double value = 0.0;
    const auto res = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (res.ec == std::errc::invalid_argument) return 0.0;
    // from_chars reports both overflow and underflow with this one code and leaves value unset, so
    // the text itself must decide.
    if (res.ec == std::errc::result_out_of_range) value = TooLarge(p) ? HUGE_VAL : 0.0;
    SetEnd(end, text, res.ptr);
    return negative ? -value : value;
}

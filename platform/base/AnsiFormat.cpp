/*
 * Walks a format string once, copies plain text through and parses each conversion into a Spec,
 * then takes the next argument and hands both to the formatter for its kind. The formatters build
 * a sign and a body and leave the padding to Emit. Arguments are used strictly in order, with a
 * width or precision given as * taken before the value it belongs to. A mismatch is remembered in
 * the result but does not stop the walk, so the rest of the text still appears.
 */
#include "platform/base/AnsiFormat.h"

#include "platform/base/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ansi_format {
namespace {

// kDefault and kLong both read 32 bits; kLongLong and kPointer read all 64.
enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kPointer };

// The parsed form of one conversion, built anew for each, so no flag carries over to the next.
struct Spec
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    int precision = -1;  // -1: none given
    Size size = Size::kDefault;
};

// Accepts null, so the result of take() can be tested directly.
bool IsInteger(const Arg* a)
{
    return a && (a->kind == Arg::kSigned || a->kind == Arg::kUnsigned);
}

// The integer argument as the conversion reads it: sign-extended or zero-extended from its width.
std::int64_t SignedAt(std::uint64_t bits, Size size)
{
    // The narrowing cast drops the upper bits and the return type extends the sign again: bits
    // 0xFF read as kChar give -1, as kShort 255.
    switch (size) {
        case Size::kChar:
            return static_cast<std::int8_t>(bits);
        case Size::kShort:
            return static_cast<std::int16_t>(bits);
        case Size::kLongLong:
        case Size::kPointer:
            return static_cast<std::int64_t>(bits);
        default:
            return static_cast<std::int32_t>(bits);
    }
}

// An int of -1 arrives as 64 set bits; cut to 32 it prints as 4294967295 with %u, and only the
// 64-bit sizes show the full value.
std::uint64_t UnsignedAt(std::uint64_t bits, Size size)
{
    switch (size) {
        case Size::kChar:
            return static_cast<std::uint8_t>(bits);
        case Size::kShort:
            return static_cast<std::uint16_t>(bits);
        case Size::kLongLong:
        case Size::kPointer:
            return bits;
        default:
            return static_cast<std::uint32_t>(bits);
    }
}

// Writes sign + prefix + body padded to the width; zeros go between prefix and body.
void Emit(std::string& out, const Spec& spec, std::string_view sign, std::string_view body, bool zeroPad)
{
    const std::size_t used = sign.size() + body.size();
    // The width is compared before subtracting, because the unsigned difference would wrap to a
    // huge count when the text is longer than the field.
    const std::size_t pad = spec.width > 0 && static_cast<std::size_t>(spec.width) > used
                                ? static_cast<std::size_t>(spec.width) - used
                                : 0;
    if (spec.left) {
        out += sign;
        out += body;
        out.append(pad, ' ');
    } else if (zeroPad) {
        out += sign;
        out.append(pad, '0');
        out += body;
    } else {
        out.append(pad, ' ');
        out += sign;
        out += body;
    }
}

void FormatInteger(std::string& out, const Spec& spec, char conv, const Arg& arg)
{
    std::uint64_t magnitude = 0;
    bool negative = false;
    if (conv == 'd' || conv == 'i') {
        const std::int64_t v = SignedAt(arg.bits, spec.size);
        negative = v < 0;
        // Negated as unsigned, since the lowest 64-bit value has no positive counterpart and
        // negating it as signed would overflow.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    } else {
        magnitude = UnsignedAt(arg.bits, spec.size);
    }
    const int base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
    // Digits on the stack: one leading zero of the alternative octal form and the number's digits
    // (64 in binary at most); a precision beyond them is padded as it is written.
    char buf[72];
    char* const first = buf + 1;
    char* end = std::to_chars(first, buf + sizeof buf, magnitude, base).ptr;
    char* begin = first;
    if (conv == 'X')
        std::transform(begin, end, begin,
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    // With precision 0 the value 0 has no digits at all; a sign and the padding can still be
    // written.
    if (spec.precision == 0 && magnitude == 0) end = begin;
    std::size_t precisionZeros = 0;
    const std::size_t digitCount = static_cast<std::size_t>(end - begin);
    // The precision is a minimum number of digits: %.5d of 42 has two, so three zeros are added
    // and it prints 00042.
    if (spec.precision > 0 && digitCount < static_cast<std::size_t>(spec.precision))
        precisionZeros = static_cast<std::size_t>(spec.precision) - digitCount;
    std::string_view sign;
    if (negative)
        sign = "-";
    else if ((conv == 'd' || conv == 'i') && spec.plus)
        sign = "+";
    else if ((conv == 'd' || conv == 'i') && spec.space)
        sign = " ";
    // The octal form needs one leading zero and adds it only when neither the precision nor the
    // number itself supplies it: 8 gives 010, 0 stays 0. Hexadecimal puts its prefix into the
    // sign, so that zero padding lands behind it; the value 0 gets no prefix.
    if (spec.alt) {
        if (conv == 'o' && precisionZeros == 0 && (begin == end || *begin != '0'))
            *--begin = '0';
        else if ((conv == 'x' || conv == 'X') && magnitude != 0)
            sign = conv == 'x' ? "0x" : "0X";
    }
    const std::string_view digits(begin, static_cast<std::size_t>(end - begin));
    if (precisionZeros == 0) {
        // A given precision switches the zero flag off, so %05.3d of 1234 is padded with a blank.
        Emit(out, spec, sign, digits, spec.zero && !spec.left && spec.precision < 0);
        return;
    }
    // The precision zeros become part of the body so that they follow the sign, while the field
    // around them is filled with blanks.
    std::string padded(precisionZeros, '0');
    padded += digits;
    Emit(out, spec, sign, padded, false);
}

std::string ToChars(double v, std::chars_format fmt, int precision)
{
    // The largest double has 309 digits before the point, so 400 characters beyond the precision
    // hold every form and to_chars does not run out of room.
    std::string buf(static_cast<std::size_t>(precision) + 400, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
    return buf;
}

// Removes trailing zeros of the fraction, and the point when no fraction is left.
void StripZeros(std::string& s)
{
    const std::size_t point = s.find('.');
    if (point == std::string::npos) return;
    // The exponent is still in lower case here, as FormatReal changes it to upper case last. The
    // zeros are cut in front of it: "1.500e+10" becomes "1.5e+10", and "2.000" becomes "2".
    const std::size_t expPos = s.find('e');
    const std::size_t fracEnd = expPos == std::string::npos ? s.size() : expPos;
    std::size_t cut = fracEnd;
    while (cut > point + 1 && s[cut - 1] == '0') --cut;
    if (cut == point + 1) cut = point;
    s.erase(cut, fracEnd - cut);
}

void FormatReal(std::string& out, const Spec& spec, char conv, double v)
{
    const bool upper = conv == 'F' || conv == 'E' || conv == 'G';
    const char lowerConv = static_cast<char>(conv | 0x20);
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss; -0.0
    // prints as -0.000000.
    const bool negative = std::signbit(v);
    const double a = std::fabs(v);
    std::string sign = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
    std::string body;
    if (!std::isfinite(a)) {
        body = std::isnan(a) ? "nan" : "inf";
        if (upper) body = std::isnan(a) ? "NAN" : "INF";
        // Infinity and NaN are padded with blanks even under the zero flag, because zeros in front
        // of a word would make no number.
        Emit(out, spec, sign, body, false);
        return;
    }
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    if (lowerConv == 'f') {
        body = ToChars(a, std::chars_format::fixed, precision);
        if (spec.alt && precision == 0) body += '.';
    } else if (lowerConv == 'e') {
        body = ToChars(a, std::chars_format::scientific, precision);
        // The point belongs behind the single digit, in front of the exponent, not at the end of
        // the text.
        if (spec.alt && precision == 0) body.insert(body.find('e'), 1, '.');
    } else {
        const int p = precision == 0 ? 1 : precision;
        // The exponent is read from the rounded text, since rounding can raise it: 9.9996 with
        // %.4g gives 1.000e+01, so the exponent is 1. The fixed form then gets 4 - 1 - 1 = 2
        // decimals, "10.00", which is stripped to "10".
        const std::string sci = ToChars(a, std::chars_format::scientific, p - 1);
        int exponent = 0;
        const std::size_t e = sci.find('e');
        const char* expBegin = sci.data() + e + 1;
        // from_chars accepts a minus sign but not a plus sign.
        if (*expBegin == '+') ++expBegin;
        std::from_chars(expBegin, sci.data() + sci.size(), exponent);
        if (exponent < p && exponent >= -4)
            body = ToChars(a, std::chars_format::fixed, p - 1 - exponent);
        else
            body = sci;
        if (!spec.alt)
            StripZeros(body);
        else if (body.find('.') == std::string::npos) {
            const std::size_t at = body.find('e');
            body.insert(at == std::string::npos ? body.size() : at, 1, '.');
        }
    }
    if (upper) std::replace(body.begin(), body.end(), 'e', 'E');
    // Unlike with integers, a precision leaves the zero flag in force: %08.2f of -3.14159 prints
    // -0003.14.
    Emit(out, spec, sign, body, spec.zero && !spec.left);
}

void FormatString(std::string& out, const Spec& spec, const Arg& arg)
{
    std::string_view text;
    // The precision is the largest number of bytes taken from the text. It also bounds the search
    // for the end, so a text without a terminating zero can be printed when its precision stays
    // within the buffer.
    const std::size_t limit =
        spec.precision < 0 ? std::string_view::npos : static_cast<std::size_t>(spec.precision);
    if (!arg.text)
        text = "(null)";
    else if (arg.length == Arg::npos)
        text = std::string_view(arg.text,
                                spec.precision < 0 ? std::strlen(arg.text) : ::strnlen(arg.text, limit));
    else
        text = std::string_view(arg.text, arg.length);
    // The cut applies to texts of known length and to the replacement for null as well: %.3s of a
    // null text prints "(nu".
    Emit(out, spec, {}, text.substr(0, limit), false);
}

void FormatPointer(std::string& out, const Spec& spec, std::uint64_t value)
{
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf, value, 16).ptr;
    std::string digits(buf, end);
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    // Two hexadecimal digits for each byte of a pointer, so addresses have one length on a given
    // platform: 16 digits with 64-bit pointers, 8 with 32-bit ones.
    const std::size_t full = 2 * sizeof(void*);
    if (digits.size() < full) digits.insert(0, full - digits.size(), '0');
    Emit(out, spec, {}, digits, false);
}

int ReadNumber(const char*& p)
{
    long long n = 0;
    while (*p >= '0' && *p <= '9') {
        // Capped after each digit, so a long run of digits cannot overflow, while the loop still
        // consumes all of it. Without any digit the result is 0 and p stays where it is.
        n = std::min<long long>(n * 10 + (*p - '0'), kMaxField);
        ++p;
    }
    return static_cast<int>(n);
}

}  // namespace

bool FormatTo(std::string& out, const char* format, const Arg* args, std::size_t count)
{
    if (!format) return true;
    bool ok = true;
    std::size_t next = 0;
    // An argument of the wrong kind is used up all the same, which keeps the following conversions
    // on their own arguments. When none is left, ok is cleared here, so callers report only a
    // wrong kind.
    auto take = [&]() -> const Arg* {
        if (next < count) return &args[next++];
        ok = false;
        return nullptr;
    };

    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* q = std::strchr(p, '%');
            const std::size_t n = q ? static_cast<std::size_t>(q - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }

        Spec spec;
        // Flags may come in any order and repeat. A 0 counts as a flag only before the width:
        // %010d has the zero flag and width 10.
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == '#')
                spec.alt = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            const Arg* a = take();
            if (IsInteger(a)) {
                // Held in 64 bits so that the lowest int can be negated. A negative width means
                // left alignment: -8 is a field of 8 with the blanks behind.
                long long w = SignedAt(a->bits, Size::kDefault);
                if (w < 0) {
                    spec.left = true;
                    w = -w;
                }
                spec.width = static_cast<int>(std::min<long long>(w, kMaxField));
            } else if (a)
                ok = false;
        } else
            spec.width = ReadNumber(p);
        if (*p == '.') {
            ++p;
            // A point without digits means precision 0, not the default.
            spec.precision = 0;
            if (*p == '*') {
                ++p;
                const Arg* a = take();
                if (IsInteger(a)) {
                    const long long v = SignedAt(a->bits, Size::kDefault);
                    // A negative precision counts as none given, so %.*f with -1 prints six
                    // decimals.
                    spec.precision = v < 0 ? -1 : static_cast<int>(std::min<long long>(v, kMaxField));
                } else {
                    if (a) ok = false;
                    spec.precision = -1;
                }
            } else
                spec.precision = ReadNumber(p);
        }

        bool wide = false;
        if (p[0] == 'h') {
            spec.size = p[1] == 'h' ? Size::kChar : Size::kShort;
            p += p[1] == 'h' ? 2 : 1;
        } else if (p[0] == 'l') {
            spec.size = p[1] == 'l' ? Size::kLongLong : Size::kLong;
            // Only %c looks at this; for the other conversions a single l changes nothing but the
            // size.
            wide = p[1] != 'l';
            p += p[1] == 'l' ? 2 : 1;
        } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            spec.size = Size::kLongLong;
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            spec.size = Size::kLong;
            p += 3;
        } else if (p[0] == 'I') {
            spec.size = Size::kPointer;
            ++p;
        } else if (p[0] == 'L')
            ++p;

        const char conv = *p;
        // The format ends inside a conversion, as in "50%": the text before it stays and the call
        // reports failure.
        if (!conv) {
            ok = false;
            break;
        }
        ++p;
        switch (conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                const Arg* a = take();
                if (IsInteger(a))
                    FormatInteger(out, spec, conv, *a);
                else if (a)
                    ok = false;
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G': {
                const Arg* a = take();
                if (a && a->kind == Arg::kDouble)
                    FormatReal(out, spec, conv, a->real);
                else if (a)
                    ok = false;
                break;
            }
            case 'c': {
                const Arg* a = take();
                if (IsInteger(a)) {
                    char ch = static_cast<char>(a->bits);
                    // The low 16 bits are taken as a Unicode character and converted, such as
                    // 0x20AC for the euro sign; without the l the low byte is written as it is.
                    if (wide)
                        ch = codepage::UnicodeToCp1252(
                            static_cast<char32_t>(UnsignedAt(a->bits, Size::kShort)));
                    // Passed with its length, so a character of value 0 is written too.
                    Emit(out, spec, {}, std::string_view(&ch, 1), false);
                } else if (a)
                    ok = false;
                break;
            }
            case 's':
            case 'S': {
                const Arg* a = take();
                if (a && a->kind == Arg::kString)
                    FormatString(out, spec, *a);
                else if (a)
                    ok = false;
                break;
            }
            case 'p': {
                const Arg* a = take();
                // A string argument prints its address here, not its text.
                if (a && (a->kind == Arg::kPointer || a->kind == Arg::kString))
                    FormatPointer(out, spec, reinterpret_cast<std::uintptr_t>(a->address));
                else if (IsInteger(a))
                    FormatPointer(out, spec, UnsignedAt(a->bits, Size::kPointer));
                else if (a)
                    ok = false;
                break;
            }
            case 'n':
                // The argument is used up so that later conversions do not shift by one.
                take();  // never written: the count is not handed back
                break;
            default:
                ok = false;  // unknown conversion: nothing written, no argument used
                break;
        }
    }
    // On false, out keeps what the fitting conversions and the plain text appended.
    return ok;
}

}  // namespace ansi_format

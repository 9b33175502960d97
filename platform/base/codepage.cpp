/*
 * Converts text between cp1252, UTF-8 and UTF-16 bytes, with Unicode code points as the middle
 * step. Bytes 0x80-0x9F go through kHigh in both directions; the rest of cp1252 has the same
 * numbers as Unicode. Conversions to cp1252 do not stop at a character that is malformed or has no
 * place there: they write '?' and go on. Utf8ToCp1252 can report this through ok,
 * Utf16BytesToCp1252 does not.
 */
#include "platform/base/codepage.h"

namespace codepage {
namespace {

// Code points of bytes 0x80-0x9F; the five undefined bytes keep their C1 value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: the euro sign 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool IsCp1252Letter(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F) return true;
    // From 0xC0 up, only the multiplication sign 0xD7 and the division sign 0xF7 are not letters.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

char32_t Cp1252ToUnicode(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
    return c;
}

char UnicodeToCp1252(char32_t cp, bool* ok)
{
    if (ok) *ok = true;
    // 0x80-0x9F is left out here because those code points are cp1252 characters only where kHigh
    // lists them, as with 0x81.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // The position in the table gives the byte: 0x20AC is at index 0 and becomes 0x80.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    if (ok) *ok = false;
    return '?';
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // Reading each byte as unsigned matters: a negative char would become a huge code point.
    for (unsigned char c : text) AppendUtf8(out, Cp1252ToUnicode(c));
    return out;
}

std::string Utf8ToCp1252(std::string_view text, bool* ok)
{
    std::string out;
    // Each output character uses up at least one input byte, so the result is never longer than
    // the input.
    out.reserve(text.size());
    bool all = true;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        // len stays 0 for a byte that cannot start a sequence, and a sequence cut off by the end
        // of the text is refused before its missing bytes are read.
        bool valid = len > 0 && i + len <= text.size();
        for (size_t k = 1; valid && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out += '?';
            all = false;
            // Moves on by one byte only, so a good character right after a broken sequence is
            // still read. A lone E2 82 at the end gives two '?'.
            ++i;
            continue;
        }
        bool fits = true;
        out += UnicodeToCp1252(cp, &fits);
        all = all && fits;
        // A well-formed character that cp1252 lacks is skipped whole and gives one '?'.
        i += len;
    }
    if (ok) *ok = all;
    return out;
}

std::string Utf16BytesToCp1252(std::string_view bytes, bool bigEndian)
{
    std::string text;
    text.reserve(bytes.size() / 2);
    // An odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t unit = bigEndian ? char32_t(b0 << 8 | b1) : char32_t(b1 << 8 | b0);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const auto c0 = static_cast<unsigned char>(bytes[i + 2]), c1 = static_cast<unsigned char>(bytes[i + 3]);
            const char32_t next = bigEndian ? char32_t(c0 << 8 | c1) : char32_t(c1 << 8 | c0);
            // Skips the second half of a surrogate pair, so the pair gives one '?'. A high
            // surrogate without its partner also gives one, and the unit after it is read
            // normally.
            if (next >= 0xDC00 && next <= 0xDFFF) i += 2;
        }
        text += unit >= 0xD800 && unit <= 0xDFFF ? '?' : codepage::UnicodeToCp1252(unit);
    }
    return text;
}

}  // namespace codepage

/*
 * Text is converted between Windows-1252, UTF-16 and UTF-8, with UTF-16 as the middle form for the
 * two direct ANSI and UTF-8 conversions. The helpers work on whole code points, so surrogate pairs
 * and multi-byte sequences are handled in one place each. Bad input is treated differently by
 * direction: malformed UTF-8 yields replacement characters, while an unpaired surrogate in UTF-16
 * makes the whole result empty.
 */
#include "core/text/Convert.h"

#include "platform/base/codepage.h"

namespace {

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD, as the Windows conversion
// without its strict flag does.
void DecodeUtf8(std::string_view s, std::u32string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        // Stays -1 for a byte that cannot start a sequence: a continuation byte, C0, C1, or F5 and
        // above.
        int extra = -1;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
        }
        // The last continuation byte must lie inside the text: with i = 4, extra = 2 and 6 bytes,
        // 6 < 6 fails and the lead byte counts as malformed.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses overlong forms, surrogates and values above U+10FFFF; E0 80 80, for example,
        // decodes to 0, which is below 0x800.
        if (ok && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        if (!ok) {
            out += 0xFFFD;
            // Advances by one byte only, so valid text behind a broken sequence survives: E2 82 41
            // gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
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

bool DecodeUtf16(const CWideString& w, std::u32string& out)
{
    out.clear();
    for (size_t i = 0; i < w.size(); ++i) {
        char32_t u = w[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= w.size() || w[i + 1] < 0xDC00 || w[i + 1] > 0xDFFF) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
        out += u;
    }
    return true;
}

CWideString EncodeUtf16(const std::u32string& cps)
{
    CWideString w;
    for (char32_t cp : cps) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            w += static_cast<char16_t>(0xD800 + (cp >> 10));
            w += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            w += static_cast<char16_t>(cp);
        }
    }
    return w;
}

}  // namespace

CWideString AnsiToWide(const CString& text)
{
    CWideString w;
    // The cast to unsigned char keeps bytes from 0x80 up from turning negative where char is
    // signed.
    for (char c : text.View())
        w += static_cast<char16_t>(codepage::Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return w;
}

CString WideToAnsi(const CWideString& text)
{
    std::u32string cps;
    // An empty result can therefore mean empty or ill-formed input.
    if (!DecodeUtf16(text, cps)) return CString();
    std::string out;
    for (char32_t cp : cps) out += codepage::UnicodeToCp1252(cp);
    return CString(std::move(out));
}

CString WideToUtf8(const CWideString& text)
{
    std::u32string cps;
    if (!DecodeUtf16(text, cps)) return CString();
    std::string out;
    for (char32_t cp : cps) AppendUtf8(out, cp);
    return CString(std::move(out));
}

CWideString Utf8ToWide(const CString& text)
{
    std::u32string cps;
    DecodeUtf8(text.View(), cps);
    // DecodeUtf8 lets no surrogate through, so the UTF-16 built here is well formed.
    return EncodeUtf16(cps);
}

CString AnsiToUtf8(const CString& text)
{
    return WideToUtf8(AnsiToWide(text));
}

CString Utf8ToAnsi(const CString& text)
{
    return WideToAnsi(Utf8ToWide(text));
}

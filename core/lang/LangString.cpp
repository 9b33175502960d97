/*
 * Loads resource strings in the current language, with the German resource text as source and
 * fallback. Plain text takes what the language table returns, while a format string is replaced
 * only if its translation reads the same arguments in the same order. That check reduces each
 * format to a list of argument letters and compares the lists, because a printf-style call whose
 * arguments do not fit its format has undefined behaviour.
 */
#include "core/lang/LangString.h"

#include "core/lang/LanguageTable.h"
#include "platform/base/Resources.h"

#include <string>

namespace {

// The arguments a format reads, one letter per argument: i (32-bit integer), I (64-bit), P
// (pointer-sized integer), f (floating point), s (text), p (pointer), n (%n); '?' marks an
// unknown conversion, which never matches.
std::string Conversions(const char* f)
{
    std::string out;
    if (!f) return out;
    for (const char* p = f; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#') ++p;
        // A width or precision written as * takes an int argument of its own, so "%*d" gives "ii";
        // digits take none, so "%5.2f" gives just "f".
        if (*p == '*') {
            out += 'i';
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                out += 'i';
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') ++p;
            }
        }
        // The prefixes h, l and L keep this letter, l because long has 32 bits on Windows: "%ld"
        // equals "%d", while "%lld" and "%I64d" both give "I".
        char width = 'i';
        if (p[0] == 'h') {
            p += p[1] == 'h' ? 2 : 1;
        } else if (p[0] == 'l') {
            if (p[1] == 'l') {
                width = 'I';
                p += 2;
            } else {
                ++p;
            }
        } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            width = 'I';
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (p[0] == 'I') {
            width = 'P';
            ++p;
        } else if (p[0] == 'L') {
            ++p;
        }
        switch (*p) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
            case 'c':
                out += width;
                break;
            case 's':
            case 'S':
                out += 's';
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
                out += 'f';
                break;
            case 'p':
                out += 'p';
                break;
            case 'n':
                out += 'n';
                break;
            default:
                out += '?';
                break;
        }
        // After a lone % at the end, stopping here keeps the loop's ++p from stepping past the
        // terminator.
        if (!*p) break;
    }
    return out;
}

}  // namespace

BOOL SameFormatConversions(const char* a, const char* b)
{
    std::string ca = Conversions(a), cb = Conversions(b);
    return ca == cb && ca.find('?') == std::string::npos;
}

BOOL SameConversionList(const char* a, const char* b)
{
    // Unlike in SameFormatConversions, lists with "?" in the same places count as equal.
    return Conversions(a) == Conversions(b);
}

BOOL CLangString::LoadString(UINT id)
{
    LPCTSTR german = FindResourceString(id);
    if (!german) return FALSE;
    const CLanguageTable& table = GetLanguageTable();
    int language = CurrentLanguage();
    if (language != 0 && table.IsLoaded())
        *static_cast<CString*>(this) = table.Translate(german, language);
    else
        *static_cast<CString*>(this) = german;
    return TRUE;
}

const CString* CLangString::LoadFormat(UINT id)
{
    // All calls share this buffer: the next LoadFormat overwrites the text behind a pointer
    // returned earlier.
    static CString buffer;
    LPCTSTR german = FindResourceString(id);
    if (!german) return nullptr;
    const CLanguageTable& table = GetLanguageTable();
    int language = CurrentLanguage();
    buffer = german;
    if (language != 0 && table.IsLoaded()) {
        CString translated = table.Translate(german, language);
        // "%s: %d" gives "si" and "%d: %s" gives "is", so a translation that swaps the two is
        // dropped and the German text stays.
        if (SameFormatConversions(translated, german)) buffer = translated;
    }
    return &buffer;
}

/*
 * Turns each text into a string of base letters and compares those first; the texts themselves,
 * without case, decide only a tie. A caller that sorts many texts can build the letters once per
 * text and compare with the prepared strings.
 */
#include "platform/base/AnsiCollate.h"

#include "platform/base/AnsiCase.h"
#include "platform/base/CString.h"

namespace {

// The letters a cp1252 character sorts as: accented letters as their base letter (ä as a, ß as
// ss), others as their lower case.
const char* SortLetters(unsigned char c, char* one)
{
    static const char* const kHigh[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c",    "e", "e", "e", "e", "i", "i", "i",  "i",   // C0
        "d", "n", "o", "o", "o", "o", "o",  "\xD7", "o", "u", "u", "u", "u", "y", "th", "ss",  // D0
        "a", "a", "a", "a", "a", "a", "ae", "c",    "e", "e", "e", "e", "i", "i", "i",  "i",   // E0
        "d", "n", "o", "o", "o", "o", "o",  "\xF7", "o", "u", "u", "u", "u", "y", "th", "y",   // F0
    };
    // These accented letters and ligatures lie below 0xC0, where the table does not reach.
    switch (c) {
        case 0x8A:
        case 0x9A:
            return "s";
        case 0x8C:
        case 0x9C:
            return "oe";
        case 0x8E:
        case 0x9E:
            return "z";
        case 0x9F:
            return "y";
        default:
            break;
    }
    if (c >= 0xC0) return kHigh[c - 0xC0];
    // The result points into the caller's buffer and holds only until the next call with it;
    // AnsiSortLetters appends it at once.
    one[0] = static_cast<char>(AnsiToLower(c));
    one[1] = 0;
    return one;
}

}  // namespace

std::string AnsiSortLetters(const char* text)
{
    std::string letters;
    char one[2];
    for (const char* p = text ? text : ""; *p; ++p) letters += SortLetters(static_cast<unsigned char>(*p), one);
    return letters;
}

int AnsiCollateKeys(const std::string& lettersA, const char* a, const std::string& lettersB, const char* b)
{
    const int c = lettersA.compare(lettersB);
    if (c != 0) return c < 0 ? -1 : 1;
    // "Bär" and "bar" both give "bar", so this comparison has to separate them.
    return AnsiCompareNoCase(a ? a : "", b ? b : "");
}

int AnsiCollateNoCase(const char* a, const char* b)
{
    return AnsiCollateKeys(AnsiSortLetters(a), a, AnsiSortLetters(b), b);
}

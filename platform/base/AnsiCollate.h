// The order of texts in sorted list and combo boxes and in the report lists: Windows-1252 texts
// compared by their letters without accents or case (ä as a, ß as ss), then without case only.
#pragma once

#include <string>

// The letters a text sorts by: accented letters as their base letters, all in lower case.
std::string AnsiSortLetters(const char* text);
// -1, 0 or +1: by the sort letters, then by the texts without case.
int AnsiCollateNoCase(const char* a, const char* b);
// As AnsiCollateNoCase for texts whose sort letters were taken before.
int AnsiCollateKeys(const std::string& lettersA, const char* a, const std::string& lettersB, const char* b);

// Conversion between the Windows-1252 ("ANSI") bytes the program keeps and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace codepage {

// The Unicode code point of a cp1252 byte (bytes undefined in cp1252 map to their C1 code point).
char32_t Cp1252ToUnicode(unsigned char c);
// The cp1252 byte of a code point, or '?' when cp1252 cannot hold it.
char UnicodeToCp1252(char32_t cp, bool* ok = nullptr);

// TRUE for the letters of cp1252: A-Z, a-z and the accented and other letters beyond ASCII
// (\x8A \x8C \x8E \x9A \x9C \x9E \x9F and \xC0-\xFF without \xD7 and \xF7).
bool IsCp1252Letter(unsigned char c);

std::string Cp1252ToUtf8(std::string_view text);
// Invalid UTF-8 sequences and characters outside cp1252 become '?'; ok tells whether all fit.
std::string Utf8ToCp1252(std::string_view text, bool* ok = nullptr);
// UTF-16 bytes (without their mark) as cp1252: a surrogate pair and a lone surrogate become one
// '?' each (the unit after a lone one stays what it is), as do characters outside cp1252; an odd
// last byte is dropped.
std::string Utf16BytesToCp1252(std::string_view bytes, bool bigEndian);

}  // namespace codepage

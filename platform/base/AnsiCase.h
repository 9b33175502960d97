// Character classes and case folding of the Windows-1252 code page, indexed by unsigned char.
#pragma once

#include <array>

namespace ansi_detail {

enum : unsigned char { kAlpha = 1, kDigit = 2, kSpace = 4, kUpperCase = 8, kLowerCase = 16 };

struct Tables
{
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> cls{};
};

constexpr Tables BuildTables()
{
    Tables t;
    for (int c = 0; c < 256; ++c) {
        t.lower[c] = static_cast<unsigned char>(c);
        t.upper[c] = static_cast<unsigned char>(c);
    }
    auto pair = [&t](int up, int low) {
        t.lower[up] = static_cast<unsigned char>(low);
        t.upper[low] = static_cast<unsigned char>(up);
        t.cls[up] |= kAlpha | kUpperCase;
        t.cls[low] |= kAlpha | kLowerCase;
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)  // the multiplication sign; 0xF7 is the division sign
            pair(c, c + 0x20);
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE ligature
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
    // Lower-case letters without an upper-case form in cp1252: f hook, ordinals, micro, sharp s.
    for (int c : {0x83, 0xAA, 0xB5, 0xBA, 0xDF}) t.cls[c] |= kAlpha | kLowerCase;
    for (int c = '0'; c <= '9'; ++c) t.cls[c] |= kDigit;
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) t.cls[c] |= kSpace;
    return t;
}

inline constexpr Tables kTables = BuildTables();

}  // namespace ansi_detail

// ä<->Ä, à..þ<->À..Þ (not ×/÷), š<->Š, œ<->Œ, ž<->Ž, ÿ<->Ÿ; ß and ƒ keep their case.
constexpr unsigned char AnsiToLower(unsigned char c)
{
    return ansi_detail::kTables.lower[c];
}
constexpr unsigned char AnsiToUpper(unsigned char c)
{
    return ansi_detail::kTables.upper[c];
}
constexpr char AnsiToLower(char c)
{
    return static_cast<char>(AnsiToLower(static_cast<unsigned char>(c)));
}
constexpr char AnsiToUpper(char c)
{
    return static_cast<char>(AnsiToUpper(static_cast<unsigned char>(c)));
}

// Letters of cp1252, including ß, ƒ, ª, µ and º.
constexpr bool IsAnsiAlpha(unsigned char c)
{
    return ansi_detail::kTables.cls[c] & ansi_detail::kAlpha;
}
constexpr bool IsAnsiUpper(unsigned char c)
{
    return ansi_detail::kTables.cls[c] & ansi_detail::kUpperCase;
}
constexpr bool IsAnsiLower(unsigned char c)
{
    return ansi_detail::kTables.cls[c] & ansi_detail::kLowerCase;
}
// '0'..'9' only.
constexpr bool IsAnsiDigit(unsigned char c)
{
    return ansi_detail::kTables.cls[c] & ansi_detail::kDigit;
}
constexpr bool IsAnsiAlnum(unsigned char c)
{
    return IsAnsiAlpha(c) || IsAnsiDigit(c);
}
// Blank, tab, line feed, vertical tab, form feed, carriage return (isspace of the C locale).
constexpr bool IsAnsiSpace(unsigned char c)
{
    return ansi_detail::kTables.cls[c] & ansi_detail::kSpace;
}

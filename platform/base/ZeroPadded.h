// Integers written as printf's "%0*d" writes them, without parsing a format.
#pragma once


namespace ansi_format {

// Room WriteZeroPadded needs beyond the width: a sign and the 19 digits of the widest number.
constexpr int kZeroPaddedRoom = 21;

// Writes value at p as "%0*d" writes it with that width (the sign first, then zeros up to the
// width) and answers the end; p has room for width + kZeroPaddedRoom characters.
inline char* WriteZeroPadded(char* p, long long value, int width)
{
    if (width == 2 && value >= 0 && value < 100) {  // days, months, hours, minutes
        p[0] = static_cast<char>('0' + value / 10);
        p[1] = static_cast<char>('0' + value % 10);
        return p + 2;
    }
    unsigned long long magnitude =
        value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[20];
    char* const end = digits + sizeof digits;
    char* d = end;
    do {
        *--d = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *p++ = '-';
    for (int used = static_cast<int>(end - d) + (value < 0 ? 1 : 0); used < width; ++used) *p++ = '0';
    while (d != end) *p++ = *d++;
    return p;
}

}  // namespace ansi_format

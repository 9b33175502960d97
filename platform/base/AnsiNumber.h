// Number readers with the Windows C runtime's rules, whatever the process locale: leading
// blanks, an optional sign, then as many digits as fit; the point is the decimal separator.
// A null pointer reads as 0. Results out of range saturate (INT_MAX, LONG_MIN, HUGE_VAL, 0.0).
#pragma once

#include "platform/base/types.h"

int AnsiToInt(const char* text);         // atoi
LONGLONG AnsiToInt64(const char* text);  // _atoi64
double AnsiToDouble(const char* text);   // atof
// strtol / strtoul / strtod: end (may be null) receives the first byte not read, or text when
// nothing could be read. base 0 reads 0x.. as hexadecimal and 0.. as octal.
LONG AnsiStrToLong(const char* text, char** end, int base);
ULONG AnsiStrToULong(const char* text, char** end, int base);
LONGLONG AnsiStrToInt64(const char* text, char** end, int base);
double AnsiStrToDouble(const char* text, char** end);

// The names the program's code uses.
inline int _ttoi(const char* text)
{
    return AnsiToInt(text);
}
inline int _tstoi(const char* text)
{
    return AnsiToInt(text);
}
inline LONG _ttol(const char* text)
{
    return AnsiToInt(text);
}
inline LONG _tstol(const char* text)
{
    return AnsiToInt(text);
}
inline LONGLONG _ttoi64(const char* text)
{
    return AnsiToInt64(text);
}
inline LONGLONG _tstoi64(const char* text)
{
    return AnsiToInt64(text);
}
inline LONGLONG _atoi64(const char* text)
{
    return AnsiToInt64(text);
}
inline double _ttof(const char* text)
{
    return AnsiToDouble(text);
}
inline double _tstof(const char* text)
{
    return AnsiToDouble(text);
}
inline LONG _tcstol(const char* text, char** end, int base)
{
    return AnsiStrToLong(text, end, base);
}
inline ULONG _tcstoul(const char* text, char** end, int base)
{
    return AnsiStrToULong(text, end, base);
}
inline LONGLONG _tcstoi64(const char* text, char** end, int base)
{
    return AnsiStrToInt64(text, end, base);
}
inline double _tcstod(const char* text, char** end)
{
    return AnsiStrToDouble(text, end);
}

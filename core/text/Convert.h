// Conversions between the ANSI code page (cp1252), UTF-16 and UTF-8. A character that cp1252
// cannot hold becomes "?"; a malformed UTF-8 byte becomes U+FFFD (so "?" in cp1252); UTF-16 with
// a broken surrogate pair fails, giving an empty result.
#pragma once

#include "platform/base/afx.h"

#include <string>

using CWideString = std::u16string;

CWideString AnsiToWide(const CString& text);
CString WideToAnsi(const CWideString& text);
CString WideToUtf8(const CWideString& text);
CWideString Utf8ToWide(const CString& text);
CString AnsiToUtf8(const CString& text);
CString Utf8ToAnsi(const CString& text);

// Text between the program's cp1252 bytes and Qt's QString, through the cp1252 table of
// platform/base/codepage.h. The only place where narrow text becomes Qt text.
#pragma once

#include "platform/base/CString.h"

#include <QString>
#include <string_view>

namespace platform::ui {

QString ToQString(std::string_view cp1252);
inline QString ToQString(const char* cp1252)
{
    return ToQString(std::string_view(cp1252 ? cp1252 : ""));
}
inline QString ToQString(const CString& text)
{
    return ToQString(text.View());
}

// Characters that cp1252 cannot hold become '?' (one per character, also for surrogate pairs);
// *ok tells whether all fitted.
CString FromQString(const QString& text, bool* ok = nullptr);

}  // namespace platform::ui

// The leading number of a piece of text, read as the C runtime's atoi reads it.
#pragma once

#include "platform/base/AnsiNumber.h"

#include <string>
#include <string_view>

inline int ReadLeadingInt(std::string_view s)
{
    return AnsiToInt(std::string(s).c_str());
}

// Copying a text into a fixed buffer, cut to fit and always terminated (internal).
#pragma once

#include <algorithm>
#include <cstring>

namespace platform::ui {

inline void CopyTextCut(char* dst, const char* src, std::size_t size)
{
    if (!size) return;
    const std::size_t n = src ? std::min(std::strlen(src), size - 1) : 0;
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

}  // namespace platform::ui

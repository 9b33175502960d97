// Helpers for tests of the file classes.
#pragma once

#include "platform/base/File.h"

#include <utility>

// The cause and OS error of the CFileException* that f throws; {-1, -1} when it throws none.
template <typename F>
std::pair<int, LONG> ThrownFileError(F&& f)
{
    try {
        f();
    } catch (CFileException* e) {
        const auto result = std::make_pair(e->m_cause, e->m_lOsError);
        e->Delete();
        return result;
    }
    return {-1, -1};
}

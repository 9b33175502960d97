/*
 * Holds one station name for the run: the first call of either function reads the computer name,
 * left empty if that fails.
 */
#include "core/settings/Station.h"

namespace {

CString& StationName()
{
    static CString name = [] {
        char buffer[MAX_COMPUTERNAME_LENGTH + 1];
        DWORD size = sizeof buffer;
        return GetComputerName(buffer, &size) ? CString(buffer) : CString();
    }();
    return name;
}

}  // namespace

CString GetStationName()
{
    return StationName();
}

void SetStationName(LPCTSTR name)
{
    StationName() = name;
}

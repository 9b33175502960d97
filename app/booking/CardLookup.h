// The station's answer to "whose card is this": the first employee in record order whose card
// number is the number, as a walk of the employees gives it, without walking the record file at
// every swipe. The employees' ids come from the store's last rebuild of its owner map (start-up's
// read of the file makes one), else from a walk that notes them. A later lookup loads just those
// by id (one read each through the store's id table), takes in the employees stored since (the
// header's id counter tells which ids are new) and orders them by their place in the file.
// Whatever does not check out (an employee gone, a read that fails, a counter that went back or
// jumped far, a card no employee holds) walks the file again and notes the employees afresh.
#pragma once

#include "platform/base/afx.h"

#include <vector>

class CCardLookup
{
public:
    CCardLookup();
    // FALSE when no employee holds the number (or the walk failed).
    BOOL Find(ULONGLONG number, DWORD& employeeId);
    // Forgets what the last walk noted; the next lookup walks.
    void Reset();
    // TRUE after a lookup that walked the file (for tests and the benchmark).
    BOOL LastLookupWalked() const { return m_bWalked; }

private:
    enum class Known { FOUND, MISSING, STALE };
    Known FindKnown(ULONGLONG number, DWORD& employeeId);
    BOOL Walk(ULONGLONG number, DWORD& employeeId);
    void TakeStoreIds();
    void Note(DWORD id);

    BOOL m_bValid = FALSE;
    BOOL m_bWalked = FALSE;
    CString m_strPath;    // the record file the ids belong to
    DWORD m_nNextId = 0;  // the header's counter before the ids were noted: later ids are new
    std::vector<DWORD> m_ids;
};

// The break rules: up to 100 ranges of worked minutes, each with the break to deduct, kept in
// "pausen.txt" in the data folder.
#pragma once

#include "platform/base/FileStamp.h"
#include "platform/base/afx.h"

constexpr int PAUSEN_RULE_COUNT = 100;

class CPausenregeln
{
public:
    CPausenregeln();

    // Every rule free, then below 240 minutes no break, 240-479 minutes 30, from 480 on 60.
    void SetDefaults();
    // The defaults, then the rules of "pausen.txt" when it exists. FALSE when it exists but
    // cannot be read: the rules in memory then stay as they were.
    BOOL Load();
    // Load when the file is not as the last Load or Save saw it (another station wrote it).
    BOOL LoadIfChanged();
    // Writes all 100 rules through a safe rewrite. FALSE when the file cannot be written, and
    // when the last load found the file unreadable (it is then never replaced by the defaults).
    BOOL Save();
    // The first free rule (both bounds negative); -1 when none is free.
    int FindFreeRow() const;
    // The break of the first rule that matches the worked minutes; 0 when none matches. Never
    // more than the minutes themselves.
    int GetBreakMinutes(int minutes) const;

    // Negative bounds mean "none"; a rule with neither bound is free.
    int m_nFrom[PAUSEN_RULE_COUNT];
    int m_nTo[PAUSEN_RULE_COUNT];
    int m_nBreak[PAUSEN_RULE_COUNT];
    int m_nFourth[PAUSEN_RULE_COUNT];  // stored and not otherwise used

private:
    BOOL m_bUnreadFile = FALSE;  // the file exists, but the last load could not read it
    platform::FileWatch m_file;
};

// The program's break rules, loaded on first use.
CPausenregeln* GetPausenregeln();

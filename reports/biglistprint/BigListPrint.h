// The title block of the check-in list's printout and the tags it understands.
#pragma once

#include "platform/base/afx.h"
#include "platform/ui/defs/Geometry.h"

// Flags of StripPrintTags, in the order of the tags.
enum PrintTag {
    kTagBig = 0,
    kTagSmall,
    kTagBold,
    kTagStrikeOut,
    kTagGray,
    kTagLine,
    kTagPage,
    kTagBgGray,
    kTagBottom,
    kTagRight,
    kPrintTagCount,
};

// Removes every occurrence of the ten print tags (exact case) and sets the flag of each found.
void StripPrintTags(CString& text, int flags[kPrintTagCount]);

// A block of "\n"-lines of "\t"-separated fields across rect at size points; returns its height
// (0.1 mm). Unless bMeasureOnly it is recorded into g_PageDocument; "<page>" shows text 245 with
// page and pageCount.
int PrintTabbedText(const CString& text, int size, const CRect& rect, BOOL bMeasureOnly, int page, int pageCount);

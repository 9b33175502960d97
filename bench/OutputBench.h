// Shared by the output benchmarks: a long list printout recorded into a page document, and the
// median of repeated timings.
#pragma once

#include "reports/pagedoc/PageDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace outputbench {

using Clock = std::chrono::steady_clock;

// Milliseconds of the median run of fn.
inline double MedianMs(int runs, const std::function<void()>& fn)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

inline size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// pages pages of a list: a title, a grey band with four column titles, rows lines of four cells
// each under a rule, as the list printers record them.
inline void RecordList(CPageDocument& doc, int pages, int rows)
{
    static const char* const kTitles[] = {"Nr.", "Mitarbeiter", "Anwesend seit", "Stunden"};
    static const int kLeft[] = {150, 400, 1100, 1600, 1950};
    const int lh = CPageDocument::GetLineHeight(10);
    for (int p = 0; p < pages; ++p) {
        if (p) doc.AddPageBreak();
        doc.AddText("Check-In/Out     15.06.2012", CRect(150, 100, 1950, 160), DT_SINGLELINE, 12, TRUE, 0);
        doc.AddFilledRect(150, 200, 1950, 200 + 2 * lh, 0xC0C0C0);
        for (int c = 0; c < 4; ++c)
            doc.AddText(kTitles[c], CRect(kLeft[c], 200, kLeft[c + 1], 200 + 2 * lh),
                        DT_SINGLELINE | DT_VCENTER | DT_CENTER, 10, TRUE, 0);
        for (int r = 0; r < rows; ++r) {
            const int top = 200 + 2 * lh + r * 2 * lh;
            const std::string n = std::to_string(p * rows + r + 1);
            const std::string name = "Müller-Lüdenscheidt, Hans " + n;
            const char* cells[] = {n.c_str(), name.c_str(), "08:15 Uhr", "1:45"};
            for (int c = 0; c < 4; ++c)
                doc.AddText(cells[c], CRect(kLeft[c], top, kLeft[c + 1], top + 2 * lh),
                            DT_SINGLELINE | DT_VCENTER | (c >= 2 ? DT_CENTER : 0), 10, FALSE, 0);
            doc.SetLineColor(0xC0C0C0);
            doc.AddLine(150, top + 2 * lh, 1950, top + 2 * lh);
        }
    }
}

}  // namespace outputbench
